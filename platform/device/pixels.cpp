#include "platform/device/pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace orvix::device {

namespace {

uint32_t Red(uint32_t rgb) { return (rgb >> 16) & 0xFF; }
uint32_t Green(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
uint32_t Blue(uint32_t rgb) { return rgb & 0xFF; }
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// The two conversions that every capture and compare of the screen runs,
// written over 32-byte vectors; on x86-64 a second version for AVX2 is
// chosen at load time where the processor has it.
typedef uint8_t Bytes32 __attribute__((vector_size(32)));
typedef uint16_t Words16 __attribute__((vector_size(32)));
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define ORVIX_PIXEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORVIX_PIXEL_CLONES
#endif

// Rows of whole 32-byte vectors (every tile row at 16 and 32 bits) take a
// loop without a tail: rows are short, so what runs once per row counts.
template <bool tail>
inline void XorEach(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, size_t n, int rows) {
  const size_t whole = n & ~size_t(31);
  for (int row = 0; row < rows; ++row, d += dStep, s += sStep) {
    for (size_t i = 0; i < whole; i += 32) {
      Bytes32 a, b;
      std::memcpy(&a, d + i, 32);
      std::memcpy(&b, s + i, 32);
      a ^= b;
      std::memcpy(d + i, &a, 32);
    }
    if constexpr (tail)
      for (size_t i = whole; i < n; ++i) d[i] ^= s[i];
  }
}

ORVIX_PIXEL_CLONES void XorRows(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, size_t n,
                                int rows) {
  if (n % 32 == 0)
    XorEach<false>(d, dStep, s, sStep, n, rows);
  else
    XorEach<true>(d, dStep, s, sStep, n, rows);
}

void CopyRows(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, size_t n, int rows) {
  for (int row = 0; row < rows; ++row, d += dStep, s += sStep) std::memcpy(d, s, n);
}

// Red and green keep their top 5 bits; the low green bit is dropped.
template <bool exclusive, bool tail>
inline void Rgb565To555Each(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n, int rows) {
  const int whole = n & ~15;
  for (int row = 0; row < rows; ++row, d += dStep, s += sStep) {
    for (int i = 0; i < whole; i += 16) {
      Words16 v, out;
      std::memcpy(&v, s + 2 * i, 32);
      out = ((v >> 1) & 0x7FE0) | (v & 0x1F);
      if constexpr (exclusive) {
        Words16 old;
        std::memcpy(&old, d + 2 * i, 32);
        out ^= old;
      }
      std::memcpy(d + 2 * i, &out, 32);
    }
    if constexpr (tail) {
      for (int i = whole; i < n; ++i) {
        uint16_t v;
        std::memcpy(&v, s + 2 * i, 2);
        uint16_t out = static_cast<uint16_t>(((v >> 1) & 0x7FE0) | (v & 0x1F));
        if constexpr (exclusive) {
          uint16_t old;
          std::memcpy(&old, d + 2 * i, 2);
          out ^= old;
        }
        std::memcpy(d + 2 * i, &out, 2);
      }
    }
  }
}

ORVIX_PIXEL_CLONES void Rgb565To555Rows(uint8_t* d, ptrdiff_t dStep, const uint8_t* s, ptrdiff_t sStep, int n,
                                        int rows, bool exclusive) {
  const bool tail = n % 16 != 0;
  if (exclusive)
    tail ? Rgb565To555Each<true, true>(d, dStep, s, sStep, n, rows)
         : Rgb565To555Each<true, false>(d, dStep, s, sStep, n, rows);
  else
    tail ? Rgb565To555Each<false, true>(d, dStep, s, sStep, n, rows)
         : Rgb565To555Each<false, false>(d, dStep, s, sStep, n, rows);
}

}  // namespace

uint32_t ColourBits(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Indexed8: return 0xFF;
    case PixelLayout::Rgb555: return 0x7FFF;
    case PixelLayout::Rgb565: return 0xFFFF;
    case PixelLayout::Bgr888:
    case PixelLayout::Bgrx8888: return 0xFFFFFF;
  }
  return 0;
}

void ColourMatcher::SetTable(const uint32_t* rgb, int size) {
  m_table = rgb;
  m_size = std::clamp(size, 0, 256);
  for (auto& entry : m_cache) entry.store(0, std::memory_order_relaxed);
}

uint8_t ColourMatcher::Match(uint32_t rgb) const {
  if (m_size == 0) return 0;
  uint32_t key = ((Red(rgb) >> 3) << 10) | ((Green(rgb) >> 3) << 5) | (Blue(rgb) >> 3);
  int16_t cached = m_cache[key].load(std::memory_order_relaxed);
  if (cached != 0) return static_cast<uint8_t>(cached - 1);
  // Match the colour as the key stands for it, so that every colour with the
  // same key gets the same entry whichever came first.
  int r = static_cast<int>(Expand5(key >> 10));
  int g = static_cast<int>(Expand5((key >> 5) & 31));
  int b = static_cast<int>(Expand5(key & 31));
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < m_size; ++i) {
    int dr = r - static_cast<int>(Red(m_table[i]));
    int dg = g - static_cast<int>(Green(m_table[i]));
    int db = b - static_cast<int>(Blue(m_table[i]));
    long distance = long(dr) * dr + long(dg) * dg + long(db) * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  m_cache[key].store(static_cast<int16_t>(best + 1), std::memory_order_relaxed);
  return static_cast<uint8_t>(best);
}

uint32_t Encode(const PixelSurface& s, uint32_t rgb) {
  switch (s.layout) {
    case PixelLayout::Indexed8: return s.matcher ? s.matcher->Match(rgb) : 0;
    case PixelLayout::Rgb555: return ((Red(rgb) >> 3) << 10) | ((Green(rgb) >> 3) << 5) | (Blue(rgb) >> 3);
    case PixelLayout::Rgb565: return ((Red(rgb) >> 3) << 11) | ((Green(rgb) >> 2) << 5) | (Blue(rgb) >> 3);
    case PixelLayout::Bgr888:
    case PixelLayout::Bgrx8888: return rgb & 0xFFFFFF;
  }
  return 0;
}

uint32_t Decode(const PixelSurface& s, uint32_t v) {
  switch (s.layout) {
    case PixelLayout::Indexed8:
      return (s.palette && static_cast<int>(v) < s.paletteSize) ? s.palette[v] & 0xFFFFFF : 0;
    case PixelLayout::Rgb555:
      return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
    case PixelLayout::Rgb565:
      return (Expand5((v >> 11) & 31) << 16) | (Expand6((v >> 5) & 63) << 8) | Expand5(v & 31);
    case PixelLayout::Bgr888:
    case PixelLayout::Bgrx8888: return v & 0xFFFFFF;
  }
  return 0;
}

uint32_t LoadValue(PixelLayout layout, const uint8_t* p) {
  switch (layout) {
    case PixelLayout::Indexed8: return p[0];
    case PixelLayout::Rgb555:
    case PixelLayout::Rgb565: return p[0] | (uint32_t(p[1]) << 8);
    case PixelLayout::Bgr888: return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    case PixelLayout::Bgrx8888:
      return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  return 0;
}

void StoreValue(PixelLayout layout, uint8_t* p, uint32_t v) {
  int n = BytesPerPixel(layout);
  for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t ReadRgb(const PixelSurface& s, int x, int y) {
  if (!s.Contains(x, y)) return 0;
  return Decode(s, LoadValue(s.layout, s.Row(y) + x * BytesPerPixel(s.layout)));
}

void WriteRgb(const PixelSurface& s, int x, int y, uint32_t rgb) {
  if (!s.Contains(x, y)) return;
  StoreValue(s.layout, s.Row(y) + x * BytesPerPixel(s.layout), Encode(s, rgb));
}

void FillRect(const PixelSurface& s, int x, int y, int w, int h, uint32_t rgb) {
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min<long>(long(x) + w, s.width), bottom = std::min<long>(long(y) + h, s.height);
  if (left >= right || top >= bottom) return;
  uint32_t value = Encode(s, rgb);
  int bpp = BytesPerPixel(s.layout);
  for (int row = top; row < bottom; ++row) {
    uint8_t* p = s.Row(row) + left * bpp;
    for (int col = left; col < right; ++col, p += bpp) StoreValue(s.layout, p, value);
  }
}

RowConverter::RowConverter(const PixelSurface& src, const PixelSurface& dst, bool exclusive)
    : m_src(src), m_dst(dst), m_exclusive(exclusive), m_path(Path::Generic) {
  bool samePalette = src.paletteSize == dst.paletteSize &&
                     (src.paletteSize == 0 || src.palette == dst.palette ||
                      std::memcmp(src.palette, dst.palette, sizeof(uint32_t) * src.paletteSize) == 0);
  if (src.layout == dst.layout && (src.layout != PixelLayout::Indexed8 || samePalette)) {
    m_path = exclusive ? Path::Xor : Path::Copy;
  } else if (src.layout == PixelLayout::Indexed8) {
    m_path = Path::IndexMap;
    m_indexMap.fill(0);
    for (uint32_t i = 0; i < 256; ++i) m_indexMap[i] = Encode(dst, Decode(src, i));
  } else if (src.layout == PixelLayout::Rgb565 && dst.layout == PixelLayout::Rgb555) {
    m_path = Path::Rgb565To555;
  }
}

void RowConverter::Run(const uint8_t* sp, ptrdiff_t sStep, uint8_t* dp, ptrdiff_t dStep, int n,
                       int rows) const {
  if (n <= 0 || rows <= 0) return;
  const size_t bytes = size_t(n) * BytesPerPixel(m_dst.layout);
  switch (m_path) {
    case Path::Copy: CopyRows(dp, dStep, sp, sStep, bytes, rows); return;
    case Path::Xor: XorRows(dp, dStep, sp, sStep, bytes, rows); return;
    case Path::Rgb565To555: Rgb565To555Rows(dp, dStep, sp, sStep, n, rows, m_exclusive); return;
    case Path::IndexMap:
    case Path::Generic: break;
  }
  const int sb = BytesPerPixel(m_src.layout), db = BytesPerPixel(m_dst.layout);
  for (int row = 0; row < rows; ++row, sp += sStep, dp += dStep) {
    const uint8_t* s = sp;
    uint8_t* d = dp;
    for (int i = 0; i < n; ++i, s += sb, d += db) {
      uint32_t v = LoadValue(m_src.layout, s);
      uint32_t out = m_path == Path::IndexMap ? m_indexMap[v & 0xFF] : Encode(m_dst, Decode(m_src, v));
      if (m_exclusive) out ^= LoadValue(m_dst.layout, d);
      StoreValue(m_dst.layout, d, out);
    }
  }
}

}  // namespace orvix::device
