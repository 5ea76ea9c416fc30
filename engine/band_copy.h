// How a band's rows go into an outgoing FramebufferUpdate: the one place
// that turns rows of the shadow image into the rectangle's pixel bytes.
// Called on the send thread only.
#pragma once

#include "engine/pixel_translator.h"
#include "platform/platform.h"

// Appends `width` pixels of one shadow-image row at `out`, translated into
// the viewer's format by `pixels` (copied as they are when the formats are
// the same), and returns the end of what it wrote.
BYTE* CopyBandRow(const BYTE* shadowRow, int width, const CPixelTranslator& pixels, BYTE* out);
