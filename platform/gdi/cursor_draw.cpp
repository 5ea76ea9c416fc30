#include "platform/gdi/cursor_draw.h"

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

void DrawCursor(const PixelSurface& s, int x0, int y0, const CursorImage& image) {
  using namespace orvix::device;
  const int bpp = BytesPerPixel(s.layout);
  const uint32_t black = Encode(s, 0x000000), white = Encode(s, 0xFFFFFF);
  for (int row = 0; row < CursorImage::kSize; ++row) {
    for (int col = 0; col < CursorImage::kSize; ++col) {
      int x = x0 + col, y = y0 + row;
      if (!s.Contains(x, y)) continue;
      bool andBit = (image.andMask[row] >> (15 - col)) & 1, xorBit = (image.xorMask[row] >> (15 - col)) & 1;
      uint8_t* p = s.Row(y) + x * bpp;
      if (!andBit) {
        StoreValue(s.layout, p, xorBit ? white : black);
      } else if (xorBit) {
        uint32_t old = LoadValue(s.layout, p);
        uint32_t inverted = s.layout == PixelLayout::Indexed8 ? Encode(s, Decode(s, old) ^ 0xFFFFFF)
                                                              : old ^ ColourBits(s.layout);
        StoreValue(s.layout, p, inverted);
      }
    }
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
