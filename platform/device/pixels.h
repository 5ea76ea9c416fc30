// Pixel layouts of the device's screen and of bitmaps, and the conversions
// between them. Colours are passed as 0xRRGGBB. A surface is a view of pixel
// memory: it owns nothing, and callers keep the memory alive and guarded.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orvix::device {

enum class PixelLayout : uint8_t {
  Indexed8,  // one byte, an index into the surface's colour table
  Rgb555,    // little-endian word: red 10-14, green 5-9, blue 0-4, bit 15 clear
  Rgb565,    // little-endian word: red 11-15, green 5-10, blue 0-4
  Bgr888,    // bytes blue, green, red
  Bgrx8888,  // bytes blue, green, red, then one byte that is always written 0
};

inline int BytesPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Indexed8: return 1;
    case PixelLayout::Rgb555:
    case PixelLayout::Rgb565: return 2;
    case PixelLayout::Bgr888: return 3;
    case PixelLayout::Bgrx8888: return 4;
  }
  return 1;
}

// Finds the nearest entry of a colour table. Colours are matched at 5 bits
// per channel; results are cached, and the cache may be filled from several
// threads at once.
class ColourMatcher {
 public:
  // The table must outlive the matcher's use; size 1 to 256.
  void SetTable(const uint32_t* rgb, int size);
  uint8_t Match(uint32_t rgb) const;

 private:
  const uint32_t* m_table = nullptr;
  int m_size = 0;
  mutable std::array<std::atomic<int16_t>, 32768> m_cache{};
};

struct PixelSurface {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;         // bytes from one memory row to the next
  bool bottomUp = false;  // memory row 0 is the bottom row
  PixelLayout layout = PixelLayout::Rgb565;
  const uint32_t* palette = nullptr;       // Indexed8: the colour table
  int paletteSize = 0;
  const ColourMatcher* matcher = nullptr;  // Indexed8: nearest entry of palette

  // Start of the row at y (0 = top), whatever the row order in memory.
  uint8_t* Row(int y) const {
    return bits + static_cast<intptr_t>(bottomUp ? height - 1 - y : y) * stride;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The native value of a colour in a layout, and back.
uint32_t Encode(const PixelSurface& surface, uint32_t rgb);
uint32_t Decode(const PixelSurface& surface, uint32_t value);
uint32_t LoadValue(PixelLayout layout, const uint8_t* p);
void StoreValue(PixelLayout layout, uint8_t* p, uint32_t value);

uint32_t ReadRgb(const PixelSurface& surface, int x, int y);
void WriteRgb(const PixelSurface& surface, int x, int y, uint32_t rgb);

// The bits of a layout that carry colour (all ones inverts a pixel).
uint32_t ColourBits(PixelLayout layout);

// Converts pixels from one surface's layout into another's; with exclusive,
// the converted pixels are XORed into the destination instead of stored.
// Made once per copy (it looks at both colour tables). Source and
// destination must not overlap.
class RowConverter {
 public:
  RowConverter(const PixelSurface& src, const PixelSurface& dst, bool exclusive);
  // n pixels of each of `rows` rows; the steps lead from one row's start to
  // the next (negative for rows bottom-up in memory).
  void Run(const uint8_t* sp, ptrdiff_t sStep, uint8_t* dp, ptrdiff_t dStep, int n, int rows) const;
  // Steps between the rows of a surface, top to bottom.
  static ptrdiff_t Step(const PixelSurface& s) { return s.bottomUp ? -ptrdiff_t(s.stride) : s.stride; }

 private:
  enum class Path : uint8_t { Copy, Xor, Rgb565To555, IndexMap, Generic };
  const PixelSurface& m_src;
  const PixelSurface& m_dst;
  bool m_exclusive;
  Path m_path;
  std::array<uint32_t, 256> m_indexMap;  // IndexMap: source index -> destination value
};

// Fills a rectangle, clipped to the surface.
void FillRect(const PixelSurface& surface, int x, int y, int w, int h, uint32_t rgb);

}  // namespace orvix::device
