// Translation of pixel rows from one true-colour PixelFormat (the input, whose
// pixels are in machine order, so its big-endian flag is the machine's: 0)
// into another (the output, in its own byte order), through the table that
// fits the pair, built once when the formats are set:
//  - equal formats: the rows are copied (CopyPixelRows);
//  - input of 8 or 16 bits: the packed lookup, one load per pixel;
//  - input of 32 bits: the channel lookups, or for the screen's own 32-bit
//    layout into channels of at most 8 bits the vector routine of
//    xrgb_converter.h, which gives the same pixels.
// One thread uses an instance; Translate allocates nothing.
#pragma once

#include "engine/pixel_converters.h"

class CPixelTranslator {
 public:
  CPixelTranslator() = default;
  ~CPixelTranslator();
  CPixelTranslator(const CPixelTranslator&) = delete;
  CPixelTranslator& operator=(const CPixelTranslator&) = delete;

  // Chooses the routine for the pair and builds its table. Both formats must
  // be true colour of 8, 16 or 32 bits with every maximum at least 1 (see
  // IsServablePixelFormat). Returns false, with nothing to translate with,
  // when they are not or the table cannot be allocated.
  bool SetFormats(const PixelFormat& in, const PixelFormat& out);

  // Writes rows * width output pixels to dst, rows packed; input rows begin
  // srcStride bytes apart (negative for a bottom-up image read top down).
  void Translate(const void* src, int srcStride, int width, int rows, void* dst) const;

  // The output's bytes per pixel: 1, 2 or 4 (0 before SetFormats succeeded).
  int OutputBytesPerPixel() const { return m_outBytes; }
  bool Copies() const { return !m_vector && m_convert == CopyPixelRows; }

 private:
  void* m_table = nullptr;
  PixelRowConverter m_convert = nullptr;
  bool m_vector = false;
  PixelFormat m_in{};
  PixelFormat m_out{};
  int m_outBytes = 0;
};

// True when two formats describe the same pixels: same bits per pixel,
// channel maxima and shifts, and (above 8 bits) the same byte order.
bool SamePixelLayout(const PixelFormat& a, const PixelFormat& b);

// True for what the translator serves: true colour, 8, 16 or 32 bits per
// pixel, every maximum at least 1 and fitting within the pixel at its shift.
// When it is false and reason is given, *reason names the field at fault.
bool IsServablePixelFormat(const PixelFormat& format, LPCWSTR* reason = nullptr);
