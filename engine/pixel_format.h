// The RFB pixel-format record, fields in wire order, maxima in machine order.
#pragma once

#include "platform/platform.h"

struct PixelFormat {
  BYTE bitsPerPixel;
  BYTE depth;
  BYTE bigEndian;
  BYTE trueColour;
  WORD redMax;
  WORD greenMax;
  WORD blueMax;
  BYTE redShift;
  BYTE greenShift;
  BYTE blueShift;
  BYTE padding[3];
};
static_assert(sizeof(PixelFormat) == 16, "wire size");
