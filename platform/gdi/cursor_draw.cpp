#include "platform/gdi/cursor_draw.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/gdi/gdi_objects.h"

namespace {

using orvix::device::Cursor;
using orvix::device::CursorImage;
using orvix::device::PixelSurface;

// Cursor handles are the image ids above this base.
constexpr uintptr_t kCursorBase = 0xC0500000;

// Draws the image's pixels of `Bytes` bytes each, visiting only those that
// it paints and that lie on the surface: most of a cursor's box is
// transparent, and a cursor may be drawn many times a second.
template <int Bytes>
void Paint(const PixelSurface& s, int x0, int y0, const CursorImage& image) {
  using namespace orvix::device;
  const uint32_t black = Encode(s, 0x000000), white = Encode(s, 0xFFFFFF);
  auto inBox = [](long n) { return int(std::clamp<long>(n, 0, CursorImage::kSize)); };
  const int firstRow = inBox(-long(y0)), endRow = inBox(long(s.height) - y0);
  const int firstCol = inBox(-long(x0)), endCol = inBox(long(s.width) - x0);
  const unsigned onSurface = (0xFFFFu >> firstCol) & ~(0xFFFFu >> endCol);  // bit 15 is column 0
  for (int row = firstRow; row < endRow; ++row) {
    const unsigned andBits = image.andMask[row], xorBits = image.xorMask[row];
    unsigned painted = (~andBits | xorBits) & onSurface;
    uint8_t* line = painted ? s.Row(y0 + row) : nullptr;
    while (painted) {
      const int col = std::countl_zero(uint16_t(painted));
      const unsigned bit = 0x8000u >> col;
      painted &= ~bit;
      uint8_t* p = line + (x0 + col) * Bytes;
      if (!(andBits & bit)) {
        const uint32_t value = (xorBits & bit) ? white : black;
        for (int i = 0; i < Bytes; ++i) p[i] = uint8_t(value >> (8 * i));
      } else {
        uint32_t old = LoadValue(s.layout, p);
        StoreValue(s.layout, p, s.layout == PixelLayout::Indexed8 ? Encode(s, Decode(s, old) ^ 0xFFFFFF)
                                                                  : old ^ ColourBits(s.layout));
      }
    }
  }
}

void DrawCursor(const PixelSurface& s, int x0, int y0, const CursorImage& image) {
  switch (orvix::device::BytesPerPixel(s.layout)) {
    case 1: return Paint<1>(s, x0, y0, image);
    case 2: return Paint<2>(s, x0, y0, image);
    case 3: return Paint<3>(s, x0, y0, image);
    default: return Paint<4>(s, x0, y0, image);
  }
}

}  // namespace

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  auto position = Cursor::Instance().Position();
  point->x = position.x;
  point->y = position.y;
  return TRUE;
}

HCURSOR GetCursor(void) {
  int id = Cursor::Instance().CurrentImage();
  return id == 0 ? nullptr : reinterpret_cast<HCURSOR>(kCursorBase + uintptr_t(id));
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  uintptr_t value = reinterpret_cast<uintptr_t>(icon);
  CursorImage image;
  if (value <= kCursorBase || value - kCursorBase > 0x7FFFFFFF ||
      !Cursor::Instance().Image(int(value - kCursorBase), &image))
    return FALSE;
  if (flags != DI_NORMAL || (width != 0 && width != 16) || (height != 0 && height != 16)) return FALSE;
  bool resolved = orvix::platform::GdiObjects::Instance().WithTarget(dc, [&](orvix::platform::GdiBitmap* target) {
    if (target)
      DrawCursor(target->surface, x, y, image);
    else
      orvix::device::Screen::Instance().WithPixels([&](const PixelSurface& s) { DrawCursor(s, x, y, image); });
  });
  return resolved ? TRUE : FALSE;
}
