#include "platform/gdi/cursor_draw.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// The image as two masks of whole pixels, for the layouts where black is 0
// and white is every colour bit: each pixel becomes (pixel & and) ^ xor,
// which paints, inverts and leaves alone in one pass without a branch per
// pixel. Made again only when the image or the white changes.
template <typename Pixel>
struct PixelMasks {
  CursorImage image;
  Pixel white = 0;
  bool made = false;
  Pixel andBits[CursorImage::kSize][CursorImage::kSize];
  Pixel xorBits[CursorImage::kSize][CursorImage::kSize];
};

template <typename Pixel>
const PixelMasks<Pixel>& MasksFor(const CursorImage& image, Pixel white) {
  thread_local PixelMasks<Pixel> masks;
  if (masks.made && masks.white == white && masks.image.andMask == image.andMask &&
      masks.image.xorMask == image.xorMask)
    return masks;
  for (int row = 0; row < CursorImage::kSize; ++row)
    for (int col = 0; col < CursorImage::kSize; ++col) {
      const unsigned bit = 0x8000u >> col;
      masks.andBits[row][col] = (image.andMask[row] & bit) ? Pixel(~Pixel(0)) : Pixel(0);
      masks.xorBits[row][col] = (image.xorMask[row] & bit) ? white : Pixel(0);
    }
  masks.image = image;
  masks.white = white;
  masks.made = true;
  return masks;
}

template <typename Pixel>
void PaintMasked(const PixelSurface& s, int x0, int y0, const CursorImage& image, Pixel white) {
  const PixelMasks<Pixel>& masks = MasksFor(image, white);
  auto inBox = [](long n) { return int(std::clamp<long>(n, 0, CursorImage::kSize)); };
  const int firstRow = inBox(-long(y0)), endRow = inBox(long(s.height) - y0);
  const int firstCol = inBox(-long(x0)), endCol = inBox(long(s.width) - x0);
  if (firstCol >= endCol) return;
  for (int row = firstRow; row < endRow; ++row) {
    uint8_t* line0 = s.Row(y0 + row);
    if (firstCol == 0 && endCol == CursorImage::kSize) {  // the whole row lies on the surface
      uint8_t* at = line0 + long(x0) * long(sizeof(Pixel));
      Pixel line[CursorImage::kSize];
      std::memcpy(line, at, sizeof line);
      for (int col = 0; col < CursorImage::kSize; ++col)
        line[col] = Pixel((line[col] & masks.andBits[row][col]) ^ masks.xorBits[row][col]);
      std::memcpy(at, line, sizeof line);
      continue;
    }
    for (int col = firstCol; col < endCol; ++col) {
      uint8_t* at = line0 + (long(x0) + col) * long(sizeof(Pixel));
      Pixel p;
      std::memcpy(&p, at, sizeof p);
      p = Pixel((p & masks.andBits[row][col]) ^ masks.xorBits[row][col]);
      std::memcpy(at, &p, sizeof p);
    }
  }
}

// The word layouts go through the masks; palette and 3-byte pixels, pixel
// by pixel.
void DrawCursor(const PixelSurface& s, int x0, int y0, const CursorImage& image) {
  using orvix::device::PixelLayout;
  switch (s.layout) {
    case PixelLayout::Rgb555: return PaintMasked<uint16_t>(s, x0, y0, image, 0x7FFF);
    case PixelLayout::Rgb565: return PaintMasked<uint16_t>(s, x0, y0, image, 0xFFFF);
    case PixelLayout::Bgrx8888: return PaintMasked<uint32_t>(s, x0, y0, image, 0xFFFFFF);
    case PixelLayout::Indexed8: return Paint<1>(s, x0, y0, image);
    case PixelLayout::Bgr888: return Paint<3>(s, x0, y0, image);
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
