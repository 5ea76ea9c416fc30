#include "engine/pixel_translator.h"

#include <cstdlib>

#include "engine/xrgb_converter.h"

namespace {

// Index of a depth in the converter table's groups: 8, 16, 32 bits.
int DepthIndex(int bitsPerPixel) { return bitsPerPixel == 8 ? 0 : bitsPerPixel == 16 ? 1 : 2; }

constexpr int kPackedBuilders = 0;
constexpr int kChannelBuilders = 6;
constexpr int kLookupConverters = 9;
constexpr int kChannelConverters = 18;

}  // namespace

CPixelTranslator::~CPixelTranslator() { free(m_table); }

bool CPixelTranslator::SetFormats(const PixelFormat& in, const PixelFormat& out) {
  free(m_table);
  m_table = nullptr;
  m_convert = nullptr;
  m_vector = false;
  m_outBytes = 0;
  if (!IsServablePixelFormat(in) || !IsServablePixelFormat(out)) return false;
  m_in = in;
  m_out = out;
  const int i = DepthIndex(in.bitsPerPixel), o = DepthIndex(out.bitsPerPixel);
  PixelRowConverter convert;
  if (SamePixelLayout(in, out)) {
    convert = CopyPixelRows;
  } else if (CanConvertXrgb8888(in, out)) {
    // Computed eight pixels at a time, the same pixels the channel lookups give.
    m_vector = true;
    m_outBytes = out.bitsPerPixel / 8;
    return true;
  } else if (in.bitsPerPixel <= 16) {
    // 256 or 65,536 entries: one load per pixel.
    PixelConverterTable[kPackedBuilders + o].build(&m_table, &m_in, &m_out);
    convert = PixelConverterTable[kLookupConverters + 3 * i + o].convert;
  } else {
    // A 32-bit pixel has too many values for a packed table.
    PixelConverterTable[kChannelBuilders + o].build(&m_table, &m_in, &m_out);
    convert = PixelConverterTable[kChannelConverters + 3 * i + o].convert;
  }
  if (convert != CopyPixelRows && m_table == nullptr) return false;
  m_convert = convert;
  m_outBytes = out.bitsPerPixel / 8;
  return true;
}

void CPixelTranslator::Translate(const void* src, int srcStride, int width, int rows,
                                 void* dst) const {
  if (m_vector) {
    ConvertXrgb8888(m_out, src, dst, srcStride, width, rows);
  } else if (m_convert != nullptr) {
    m_convert(m_table, &m_in, &m_out, src, dst, srcStride, width, rows);
  }
}

bool SamePixelLayout(const PixelFormat& a, const PixelFormat& b) {
  return a.bitsPerPixel == b.bitsPerPixel && a.redMax == b.redMax && a.greenMax == b.greenMax &&
         a.blueMax == b.blueMax && a.redShift == b.redShift && a.greenShift == b.greenShift &&
         a.blueShift == b.blueShift &&
         (a.bitsPerPixel == 8 || (a.bigEndian != 0) == (b.bigEndian != 0));
}

bool IsServablePixelFormat(const PixelFormat& format, LPCWSTR* reason) {
  LPCWSTR fault = nullptr;
  const int bits = format.bitsPerPixel;
  // The largest value each channel may take at its shift within the pixel.
  auto fits = [bits](WORD max, BYTE shift) {
    return shift < bits && max <= (((uint64_t{1} << bits) - 1) >> shift);
  };
  if (bits != 8 && bits != 16 && bits != 32) {
    fault = u"bits per pixel not 8, 16 or 32";
  } else if (format.trueColour == 0) {
    fault = u"colour map requested";
  } else if (format.redMax == 0 || format.greenMax == 0 || format.blueMax == 0) {
    fault = u"a colour maximum of 0";
  } else if (format.redShift >= bits || format.greenShift >= bits || format.blueShift >= bits) {
    fault = u"a colour shift outside the pixel";
  } else if (!fits(format.redMax, format.redShift) || !fits(format.greenMax, format.greenShift) ||
             !fits(format.blueMax, format.blueShift)) {
    fault = u"a colour maximum too large for the pixel";
  }
  if (reason != nullptr) *reason = fault;
  return fault == nullptr;
}
