// The RFB pixel-format record. In memory its fields keep the wire order; the
// three maxima are 16-bit values in the machine's own byte order (the wire
// form is big-endian: see rfb::WritePixelFormat / rfb::ReadPixelFormat).
#pragma once

#include <cstddef>

#include "platform/platform.h"

struct PixelFormat {
  BYTE bitsPerPixel;
  BYTE depth;
  BYTE bigEndian;   // 0: pixels are little-endian
  BYTE trueColour;  // 1: pixels hold colour values, not palette indexes
  WORD redMax;
  WORD greenMax;
  WORD blueMax;
  BYTE redShift;
  BYTE greenShift;
  BYTE blueShift;
  BYTE padding[3];
};

static_assert(sizeof(PixelFormat) == 16, "PixelFormat is its 16 wire bytes");
static_assert(offsetof(PixelFormat, redMax) == 4 && offsetof(PixelFormat, redShift) == 10,
              "PixelFormat keeps the wire order");
