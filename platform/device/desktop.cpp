#include "platform/device/desktop.h"

#include <algorithm>

namespace orvix::device {

namespace {

uint32_t Mix(uint32_t a, uint32_t b, int num, int den) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= uint32_t(ca + (cb - ca) * num / den) << shift;
  }
  return out;
}

}  // namespace

void PaintDesktop(const PixelSurface& s) {
  const int w = s.width, h = s.height;
  for (int y = 0; y < h; ++y) FillRect(s, 0, y, w, 1, Mix(0x2A6F97, 0x0E3B5C, y, std::max(h - 1, 1)));

  const int bar = std::max(h / 16, 6);
  FillRect(s, 0, 0, w, bar, 0x1B2A3A);
  FillRect(s, bar / 4, bar / 4, bar - bar / 2, bar - bar / 2, 0x3FA34D);  // start button
  FillRect(s, w - 3 * bar, bar / 4, 2 * bar + bar / 2, bar - bar / 2, 0xD8DEE9);  // clock
  FillRect(s, 0, h - bar, w, bar, 0x3B4252);
  FillRect(s, bar / 2, h - bar + bar / 4, w / 4, bar - bar / 2, 0x88C0D0);  // soft keys
  FillRect(s, w - bar / 2 - w / 4, h - bar + bar / 4, w / 4, bar - bar / 2, 0x88C0D0);

  static const uint32_t kIcons[] = {0xE07A5F, 0xF2CC8F, 0x81B29A, 0x98C1D9, 0xB388EB, 0xF4A261,
                                    0xEDEDED, 0x6D9DC5, 0xC9ADA7};
  const int cell = std::max(w / 4, 4), icon = cell / 2;
  int i = 0;
  for (int row = 0, y = bar + cell / 4; row < 3 && y + icon < h - bar; ++row, y += cell) {
    for (int x = cell / 2; x + icon <= w; x += cell, ++i) {
      FillRect(s, x, y, icon, icon, kIcons[i % 9]);
      FillRect(s, x + icon / 4, y + icon / 4, icon / 2, icon / 2, Mix(kIcons[i % 9], 0xFFFFFF, 1, 2));
    }
  }
}

}  // namespace orvix::device
