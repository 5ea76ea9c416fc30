#include "engine/band_copy.h"

BYTE* CopyBandRow(const BYTE* shadowRow, int width, const CPixelTranslator& pixels, BYTE* out) {
  pixels.Translate(shadowRow, 0, width, 1, out);
  return out + size_t(width) * pixels.OutputBytesPerPixel();
}
