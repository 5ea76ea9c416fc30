// The system palette: on a palette display (8 bits, or 4 bits with 16
// greys) the screen's colours by index. GetSystemPaletteEntries copies up to
// `count` entries from `start` and returns how many it copied; with no
// buffer it returns the palette's size. On a display without a palette it
// returns 0 and writes nothing.
#pragma once

#include "platform/gdi/bitmap_types.h"

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
