#include "platform/gdi/bitblt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/device/screen.h"
#include "platform/gdi/gdi_objects.h"

namespace {

using orvix::device::BytesPerPixel;
using orvix::device::PixelSurface;
using orvix::device::RowConverter;

void Convert(const PixelSurface& dst, long x, long y, long w, long h, const PixelSurface& src, long sx, long sy,
             bool exclusive) {
  RowConverter converter(src, dst, exclusive);
  converter.Run(src.Row(int(sy)) + sx * BytesPerPixel(src.layout), RowConverter::Step(src),
                dst.Row(int(y)) + x * BytesPerPixel(dst.layout), RowConverter::Step(dst), int(w), int(h));
}

// Within one surface: take the source out first so that overlapping
// rectangles read what was there before. Kept apart from the common case,
// a transfer between two surfaces, which then needs no buffer.
__attribute__((noinline)) void ConvertWithin(const PixelSurface& surface, long x, long y, long w, long h,
                                             long sx, long sy, bool exclusive) {
  const int sb = BytesPerPixel(surface.layout);
  std::vector<uint8_t> copy(size_t(w) * sb * h);
  for (long r = 0; r < h; ++r)
    std::memcpy(&copy[size_t(r) * w * sb], surface.Row(int(sy + r)) + sx * sb, size_t(w) * sb);
  PixelSurface from = surface;
  from.bits = copy.data();
  from.width = int(w);
  from.height = int(h);
  from.stride = int(w * sb);
  from.bottomUp = false;
  Convert(surface, x, y, w, h, from, 0, 0, exclusive);
}

void Transfer(const PixelSurface& dst, long x, long y, long w, long h, const PixelSurface& src, long sx,
              long sy, bool exclusive) {
  // Clip to both surfaces: move the top-left corner in until it lies inside
  // both, then cut the size to what is left of each.
  long shiftX = std::max({0L, -x, -sx}), shiftY = std::max({0L, -y, -sy});
  x += shiftX, sx += shiftX, w -= shiftX;
  y += shiftY, sy += shiftY, h -= shiftY;
  w = std::min({w, long(dst.width) - x, long(src.width) - sx});
  h = std::min({h, long(dst.height) - y, long(src.height) - sy});
  if (w <= 0 || h <= 0) return;
  if (src.bits == dst.bits)
    ConvertWithin(dst, x, y, w, h, sx, sy, exclusive);
  else
    Convert(dst, x, y, w, h, src, sx, sy, exclusive);
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  if ((rop != SRCCOPY && rop != SRCINVERT) || width < 0 || height < 0) return FALSE;
  using orvix::platform::GdiBitmap;
  const bool exclusive = rop == SRCINVERT;
  // One lookup and one lock per call, whatever its size.
  bool resolved = orvix::platform::GdiObjects::Instance().WithTargets(dest, src, [&](GdiBitmap* to, GdiBitmap* from) {
    if (to && from) {
      Transfer(to->surface, x, y, width, height, from->surface, srcX, srcY, exclusive);
      return;
    }
    orvix::device::Screen::Instance().WithPixels([&](const PixelSurface& screen) {
      Transfer(to ? to->surface : screen, x, y, width, height, from ? from->surface : screen, srcX, srcY,
               exclusive);
    });
  });
  return resolved ? TRUE : FALSE;
}
