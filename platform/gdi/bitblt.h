// Block transfers between device contexts, synchronous: when BitBlt returns
// the destination holds the result.
//
// SRCCOPY stores the source, SRCINVERT XORs it into the destination; pixels
// are first converted to the destination's format (the screen's format, or
// the bitmap's, see dib_section.h and device/screen.h), matching colour
// tables to the nearest colour. Between two surfaces of the same format the
// bytes pass unchanged. The screen as a source never shows the cursor.
//
// The rectangle is clipped to the source and to the destination: nothing
// outside either is read or written, and destination pixels that have no
// source pixel stay as they were. Other raster operations fail.
#pragma once

#include "platform/gdi/bitmap_types.h"

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
