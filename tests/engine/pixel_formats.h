// Pixel formats the translation tests use, and a table holder that frees.
#pragma once

#include <cstdlib>

#include "engine/pixel_format.h"

namespace orvix::test {

inline PixelFormat MakeFormat(int bpp, int redMax, int greenMax, int blueMax, int redShift,
                              int greenShift, int blueShift, bool bigEndian = false) {
  PixelFormat f{};
  f.bitsPerPixel = static_cast<BYTE>(bpp);
  f.depth = static_cast<BYTE>(bpp == 32 ? 24 : bpp);
  f.bigEndian = bigEndian ? 1 : 0;
  f.trueColour = 1;
  f.redMax = static_cast<WORD>(redMax);
  f.greenMax = static_cast<WORD>(greenMax);
  f.blueMax = static_cast<WORD>(blueMax);
  f.redShift = static_cast<BYTE>(redShift);
  f.greenShift = static_cast<BYTE>(greenShift);
  f.blueShift = static_cast<BYTE>(blueShift);
  return f;
}

inline PixelFormat Rgb565(bool bigEndian = false) {
  return MakeFormat(16, 31, 63, 31, 11, 5, 0, bigEndian);
}
inline PixelFormat Rgb555(bool bigEndian = false) {
  return MakeFormat(16, 31, 31, 31, 10, 5, 0, bigEndian);
}
inline PixelFormat Rgb888(bool bigEndian = false) {
  return MakeFormat(32, 255, 255, 255, 16, 8, 0, bigEndian);
}
inline PixelFormat Bgr888(bool bigEndian = false) {
  return MakeFormat(32, 255, 255, 255, 0, 8, 16, bigEndian);
}
inline PixelFormat Bgr233() { return MakeFormat(8, 7, 7, 3, 0, 3, 6); }

// Owns a table that the builders allocate with malloc.
struct Table {
  void* p = nullptr;
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() { free(p); }
  template <typename T>
  const T* As() const {
    return static_cast<const T*>(p);
  }
};

}  // namespace orvix::test
