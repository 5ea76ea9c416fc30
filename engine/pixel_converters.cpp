#include "engine/pixel_converters.h"

#include <cstring>

namespace {

// Walks the rows: input rows begin srcStride / sizeof(In) pixels apart (the
// one division of a call), output rows follow one another without a gap.
template <typename In, typename Out, typename Pixel>
inline void ForEachRow(const void* src, void* dst, int srcStride, int width, int rows,
                       Pixel convert) {
  const In* in = static_cast<const In*>(src);
  Out* out = static_cast<Out*>(dst);
  const int step = srcStride / static_cast<int>(sizeof(In));
  for (; rows > 0; --rows) {
    const In* p = in;
    Out* const end = out + (width > 0 ? width : 0);
    // Four at a time: independent loads overlap their latency.
    while (end - out >= 4) {
      out[0] = convert(p[0]);
      out[1] = convert(p[1]);
      out[2] = convert(p[2]);
      out[3] = convert(p[3]);
      out += 4;
      p += 4;
    }
    while (out < end) *out++ = convert(*p++);
    in += step;
  }
}

template <typename In, typename Out>
void ByLookup(const void* table, const void* src, void* dst, int srcStride, int width, int rows) {
  const Out* entries = static_cast<const Out*>(table);
  ForEachRow<In, Out>(src, dst, srcStride, width, rows, [entries](In p) { return entries[p]; });
}

// A channel's index: (p >> shift) & max. A shift of 32 or more makes
// every index 0, which shift 0 with mask 0 gives without a test per pixel.
struct ChannelIndex {
  unsigned shift;
  DWORD mask;
  ChannelIndex(BYTE s, WORD max) : shift(s >= 32 ? 0 : s), mask(s >= 32 ? 0 : max) {}
};

template <typename In, typename Out, typename Index>
void ByChannelsWith(const void* table, const PixelFormat* fmt, const void* src, void* dst,
                    int srcStride, int width, int rows, Index index) {
  const Out* red = static_cast<const Out*>(table);
  const Out* green = red + fmt->redMax + 1;
  const Out* blue = green + fmt->greenMax + 1;
  ForEachRow<In, Out>(src, dst, srcStride, width, rows, [=](In p) {
    const DWORD v = p;
    return static_cast<Out>(red[index.Red(v)] | green[index.Green(v)] | blue[index.Blue(v)]);
  });
}

// Any channel layout: shifts and masks read from the format.
struct AnyLayout {
  ChannelIndex r, g, b;
  explicit AnyLayout(const PixelFormat* f)
      : r(f->redShift, f->redMax), g(f->greenShift, f->greenMax), b(f->blueShift, f->blueMax) {}
  DWORD Red(DWORD v) const { return (v >> r.shift) & r.mask; }
  DWORD Green(DWORD v) const { return (v >> g.shift) & g.mask; }
  DWORD Blue(DWORD v) const { return (v >> b.shift) & b.mask; }
};

// Eight bits each at 16, 8 and 0, the 32-bit layout of the screen's images:
// the same shifts and masks, known to the compiler.
struct Xrgb8888 {
  static bool Matches(const PixelFormat* f) {
    return f->redMax == 255 && f->greenMax == 255 && f->blueMax == 255 && f->redShift == 16 &&
           f->greenShift == 8 && f->blueShift == 0;
  }
  static DWORD Red(DWORD v) { return (v >> 16) & 255; }
  static DWORD Green(DWORD v) { return (v >> 8) & 255; }
  static DWORD Blue(DWORD v) { return v & 255; }
};

template <typename In, typename Out>
void ByChannels(const void* table, const PixelFormat* fmt, const void* src, void* dst,
                int srcStride, int width, int rows) {
  if (sizeof(In) == 4 && Xrgb8888::Matches(fmt)) {
    ByChannelsWith<In, Out>(table, fmt, src, dst, srcStride, width, rows, Xrgb8888{});
  } else {
    ByChannelsWith<In, Out>(table, fmt, src, dst, srcStride, width, rows, AnyLayout(fmt));
  }
}

}  // namespace

#define ORVIX_BY_LOOKUP(name, In, Out)                                                             \
  void name(const void* table, const PixelFormat*, const PixelFormat*, const void* src, void* dst, \
            int srcStride, int width, int rows) {                                                  \
    ByLookup<In, Out>(table, src, dst, srcStride, width, rows);                                    \
  }
#define ORVIX_BY_CHANNELS(name, In, Out)                                                   \
  void name(const void* table, const PixelFormat* in, const PixelFormat*, const void* src, \
            void* dst, int srcStride, int width, int rows) {                               \
    ByChannels<In, Out>(table, in, src, dst, srcStride, width, rows);                      \
  }

ORVIX_BY_LOOKUP(ConvertByLookup8to8, BYTE, BYTE)
ORVIX_BY_LOOKUP(ConvertByLookup8to16, BYTE, WORD)
ORVIX_BY_LOOKUP(ConvertByLookup8to32, BYTE, DWORD)
ORVIX_BY_LOOKUP(ConvertByLookup16to8, WORD, BYTE)
ORVIX_BY_LOOKUP(ConvertByLookup16to16, WORD, WORD)
ORVIX_BY_LOOKUP(ConvertByLookup16to32, WORD, DWORD)
ORVIX_BY_LOOKUP(ConvertByLookup32to8, DWORD, BYTE)
ORVIX_BY_LOOKUP(ConvertByLookup32to16, DWORD, WORD)
ORVIX_BY_LOOKUP(ConvertByLookup32to32, DWORD, DWORD)

ORVIX_BY_CHANNELS(ConvertByChannelLookups8to8, BYTE, BYTE)
ORVIX_BY_CHANNELS(ConvertByChannelLookups8to16, BYTE, WORD)
ORVIX_BY_CHANNELS(ConvertByChannelLookups8to32, BYTE, DWORD)
ORVIX_BY_CHANNELS(ConvertByChannelLookups16to8, WORD, BYTE)
ORVIX_BY_CHANNELS(ConvertByChannelLookups16to16, WORD, WORD)
ORVIX_BY_CHANNELS(ConvertByChannelLookups16to32, WORD, DWORD)
ORVIX_BY_CHANNELS(ConvertByChannelLookups32to8, DWORD, BYTE)
ORVIX_BY_CHANNELS(ConvertByChannelLookups32to16, DWORD, WORD)
ORVIX_BY_CHANNELS(ConvertByChannelLookups32to32, DWORD, DWORD)

#undef ORVIX_BY_LOOKUP
#undef ORVIX_BY_CHANNELS

void CopyPixelRows(const void*, const PixelFormat*, const PixelFormat* out, const void* src,
                   void* dst, int srcStride, int width, int rows) {
  const BYTE* in = static_cast<const BYTE*>(src);
  BYTE* to = static_cast<BYTE*>(dst);
  const size_t length = width > 0 ? static_cast<size_t>(width) * (out->bitsPerPixel / 8) : 0;
  for (; rows > 0; --rows) {
    memcpy(to, in, length);
    in += srcStride;
    to += length;
  }
}

constexpr PixelRoutine PixelConverterTable[kPixelConverterCount] = {
    {.build = BuildPackedLookup8},
    {.build = BuildPackedLookup16},
    {.build = BuildPackedLookup32},
    {.build = BuildPaletteLookup8},
    {.build = BuildPaletteLookup16},
    {.build = BuildPaletteLookup32},
    {.build = BuildChannelLookups8},
    {.build = BuildChannelLookups16},
    {.build = BuildChannelLookups32},
    {.convert = ConvertByLookup8to8},
    {.convert = ConvertByLookup8to16},
    {.convert = ConvertByLookup8to32},
    {.convert = ConvertByLookup16to8},
    {.convert = ConvertByLookup16to16},
    {.convert = ConvertByLookup16to32},
    {.convert = ConvertByLookup32to8},
    {.convert = ConvertByLookup32to16},
    {.convert = ConvertByLookup32to32},
    {.convert = ConvertByChannelLookups8to8},
    {.convert = ConvertByChannelLookups8to16},
    {.convert = ConvertByChannelLookups8to32},
    {.convert = ConvertByChannelLookups16to8},
    {.convert = ConvertByChannelLookups16to16},
    {.convert = ConvertByChannelLookups16to32},
    {.convert = ConvertByChannelLookups32to8},
    {.convert = ConvertByChannelLookups32to16},
    {.convert = ConvertByChannelLookups32to32},
};
