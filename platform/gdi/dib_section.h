// Device-independent bitmap sections: pixel memory the caller reads and
// writes directly. BI_RGB only, at 8, 16, 24 or 32 bits per pixel:
//   16 bits: little-endian 5-5-5 words (red 10-14, green 5-9, blue 0-4, bit 15 clear);
//   24 bits: bytes blue, green, red; 32 bits: bytes blue, green, red, 0;
//   8 bits: indices into the bitmap's colour table, which follows the header
//   (biClrUsed entries, 256 when 0): RGBQUADs with DIB_RGB_COLORS, 16-bit
//   indices into the system palette with DIB_PAL_COLORS.
// Rows are bottom-up for a positive height, top-down for a negative one, and
// padded to a multiple of 4 bytes. The memory is all zero at creation and
// lives until DeleteObject.
#pragma once

#include "platform/gdi/bitmap_types.h"

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

namespace orvix::platform {

// Test hook: after `after` more sections have been made, the next `count`
// calls of CreateDIBSection fail (NULL, with ERROR_NOT_ENOUGH_MEMORY), as
// they would when memory runs out. A count of 0 ends it.
void FailNextDibSections(int count, int after = 0);

}  // namespace orvix::platform
