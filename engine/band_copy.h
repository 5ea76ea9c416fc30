// How a band's rows go into an outgoing FramebufferUpdate: the one place
// that turns rows of the shadow image into the rectangle's pixel bytes.
// Called on the send thread only.
#pragma once

#include "platform/platform.h"

// Appends `width` pixels of one shadow-image row, `bytesPerPixel` each, at
// `out`, and returns the end of what it wrote. The pixels go out as the
// shadow image holds them.
BYTE* CopyBandRow(const BYTE* shadowRow, int width, int bytesPerPixel, BYTE* out);
