#include "engine/band_copy.h"

#include <cstring>

BYTE* CopyBandRow(const BYTE* shadowRow, int width, int bytesPerPixel, BYTE* out) {
  size_t bytes = size_t(width) * bytesPerPixel;
  std::memcpy(out, shadowRow, bytes);
  return out + bytes;
}
