#include "platform/gdi/palette.h"

#include "platform/device/screen.h"

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  std::vector<uint32_t> palette = orvix::device::Screen::Instance().Palette();
  if (palette.empty()) return 0;
  if (!entries) return static_cast<UINT>(palette.size());
  UINT copied = 0;
  for (UINT i = start; i < palette.size() && copied < count; ++i, ++copied) {
    uint32_t rgb = palette[i];
    entries[copied] = {BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0};
  }
  return copied;
}
