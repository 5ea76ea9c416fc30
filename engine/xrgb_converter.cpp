#include "engine/xrgb_converter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// (c * max + 127) / 255 for c, max <= 255, exactly, without a division:
// (y * 257) >> 16 with y = c * max + 128, which stays below 65,536, so that
// 16-bit vector lanes compute it with one high multiply.
inline DWORD Nearest(DWORD c, DWORD max) {
  const DWORD y = c * max + 128;
  return (y * 257) >> 16;
}

inline DWORD ShiftLeft(DWORD v, unsigned s) { return s >= 32 ? 0 : v << s; }

struct Output {
  DWORD maxR, maxG, maxB;
  unsigned shiftR, shiftG, shiftB;
  bool swap;  // the output is big-endian: the machine is not
  int bytes;
  explicit Output(const PixelFormat& f)
      : maxR(f.redMax),
        maxG(f.greenMax),
        maxB(f.blueMax),
        shiftR(f.redShift),
        shiftG(f.greenShift),
        shiftB(f.blueShift),
        swap(f.bigEndian != 0),
        bytes(f.bitsPerPixel / 8) {}

  DWORD Pixel(DWORD p) const {
    const DWORD v = ShiftLeft(Nearest((p >> 16) & 255, maxR), shiftR) |
                    ShiftLeft(Nearest((p >> 8) & 255, maxG), shiftG) |
                    ShiftLeft(Nearest(p & 255, maxB), shiftB);
    if (bytes == 2) return swap ? __builtin_bswap16(static_cast<WORD>(v)) : (v & 0xFFFF);
    if (bytes == 4) return swap ? __builtin_bswap32(v) : v;
    return v & 0xFF;
  }
};

// Scalar pixels: the row tails, and machines without the vector unit.
void Scalar(const Output& o, const DWORD* in, BYTE* out, int count) {
  for (int i = 0; i < count; ++i) {
    const DWORD v = o.Pixel(in[i]);
    memcpy(out + i * o.bytes, &v, static_cast<size_t>(o.bytes));  // little-endian machine
  }
}

#if defined(__SSE2__)

struct Lanes {
  __m128i maxR, maxG, maxB;
  __m128i shiftR, shiftG, shiftB;
  explicit Lanes(const Output& o)
      : maxR(_mm_set1_epi16(static_cast<short>(o.maxR))),
        maxG(_mm_set1_epi16(static_cast<short>(o.maxG))),
        maxB(_mm_set1_epi16(static_cast<short>(o.maxB))),
        shiftR(_mm_cvtsi32_si128(static_cast<int>(o.shiftR))),
        shiftG(_mm_cvtsi32_si128(static_cast<int>(o.shiftG))),
        shiftB(_mm_cvtsi32_si128(static_cast<int>(o.shiftB))) {}
};

// One channel of eight pixels in 16-bit lanes, scaled to the output maximum.
inline __m128i Scale(__m128i c, __m128i max) {
  const __m128i y = _mm_add_epi16(_mm_mullo_epi16(c, max), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(y, _mm_set1_epi16(257));
}

// Shift counts of 16 (32) or more give 0 in the vector shifts, as they do in
// the tables.
inline __m128i Combine16(const Lanes& l, __m128i r, __m128i g, __m128i b) {
  return _mm_or_si128(_mm_or_si128(_mm_sll_epi16(r, l.shiftR), _mm_sll_epi16(g, l.shiftG)),
                      _mm_sll_epi16(b, l.shiftB));
}

inline __m128i Combine32(const Lanes& l, __m128i r, __m128i g, __m128i b) {
  return _mm_or_si128(_mm_or_si128(_mm_sll_epi32(r, l.shiftR), _mm_sll_epi32(g, l.shiftG)),
                      _mm_sll_epi32(b, l.shiftB));
}

inline __m128i Swap16(__m128i v) {
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

inline __m128i Swap32(__m128i v) {
  return Swap16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1));
}

template <int bytes>
void Vector(const Output& o, const Lanes& l, const DWORD* in, BYTE* out, int count) {
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= count; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
    // The low and the high halves of the eight pixels, each in 16-bit lanes
    // (arithmetic shifts keep the packing exact).
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16),
                                        _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
    const __m128i byte = _mm_set1_epi16(255);
    const __m128i r = Scale(_mm_and_si128(high, byte), l.maxR);
    const __m128i g = Scale(_mm_srli_epi16(low, 8), l.maxG);
    const __m128i b = Scale(_mm_and_si128(low, byte), l.maxB);
    if constexpr (bytes == 4) {
      __m128i first = Combine32(l, _mm_unpacklo_epi16(r, zero), _mm_unpacklo_epi16(g, zero),
                                _mm_unpacklo_epi16(b, zero));
      __m128i second = Combine32(l, _mm_unpackhi_epi16(r, zero), _mm_unpackhi_epi16(g, zero),
                                 _mm_unpackhi_epi16(b, zero));
      if (o.swap) {
        first = Swap32(first);
        second = Swap32(second);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), first);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), second);
    } else if constexpr (bytes == 2) {
      __m128i v = Combine16(l, r, g, b);
      if (o.swap) v = Swap16(v);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), v);
    } else {
      const __m128i v = _mm_and_si128(Combine16(l, r, g, b), _mm_set1_epi16(255));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
    }
  }
  Scalar(o, in + i, out + i * bytes, count - i);
}

#endif

}  // namespace

bool CanConvertXrgb8888(const PixelFormat& in, const PixelFormat& out) {
  return in.bitsPerPixel == 32 && in.redMax == 255 && in.greenMax == 255 && in.blueMax == 255 &&
         in.redShift == 16 && in.greenShift == 8 && in.blueShift == 0 && in.bigEndian == 0 &&
         (out.bitsPerPixel == 8 || out.bitsPerPixel == 16 || out.bitsPerPixel == 32) &&
         out.redMax <= 255 && out.greenMax <= 255 && out.blueMax <= 255;
}

void ConvertXrgb8888(const PixelFormat& out, const void* src, void* dst, int srcStride, int width,
                     int rows) {
  const Output o(out);
  const DWORD* in = static_cast<const DWORD*>(src);
  BYTE* to = static_cast<BYTE*>(dst);
  const int step = srcStride / 4;
  if (width <= 0) return;
#if defined(__SSE2__)
  const Lanes lanes(o);
#endif
  for (; rows > 0; --rows) {
#if defined(__SSE2__)
    if (o.bytes == 4)
      Vector<4>(o, lanes, in, to, width);
    else if (o.bytes == 2)
      Vector<2>(o, lanes, in, to, width);
    else
      Vector<1>(o, lanes, in, to, width);
#else
    Scalar(o, in, to, width);
#endif
    in += step;
    to += width * o.bytes;
  }
}
