/*
 * Builds a DIB section, selects it into a memory context of its own, and reads and writes its
 * pixels straight in the bitmap's memory. The constructor works out row size and row direction,
 * and Pixel and SetPixel turn x, y into an address from them.
 */
#include "gdi_fixture.h"

#include <cstdlib>
#include <cstring>

namespace orvix::test {

TestDib::TestDib(int width, int height, int bits, const std::vector<uint32_t>& table)
    : m_width(width), m_height(height < 0 ? -height : height), m_bytes(bits / 8), m_stride(0), m_bottomUp(height > 0) {
  // Room for the header and 256 colours, so the table may not hold more than 256 entries.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * 256, 0);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biClrUsed = static_cast<DWORD>(table.size());
  std::memcpy(info.data(), &h, sizeof h);
  for (size_t i = 0; i < table.size(); ++i) {
    // Table entries are 0xRRGGBB, while RGBQUAD stores blue first.
    RGBQUAD q{BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0};
    std::memcpy(info.data() + sizeof h + 4 * i, &q, 4);
  }
  HDC screen = GetDC(nullptr);
  m_dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  m_bitmap = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &m_bits,
                              nullptr, 0);
  if (!m_bitmap) std::abort();
  m_old = SelectObject(m_dc, m_bitmap);
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  m_stride = (width * bits + 31) / 32 * 4;
}

TestDib::~TestDib() {
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(m_dc, m_old);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

uint32_t TestDib::Pixel(int x, int y) const {
  // In a bottom-up section the top row is last in memory: with height 4, y = 0 reads row 3.
  const uint8_t* p = bits() + (m_bottomUp ? m_height - 1 - y : y) * m_stride + x * m_bytes;
  uint32_t v = 0;
  for (int i = 0; i < m_bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

void TestDib::SetPixel(int x, int y, uint32_t value) {
  uint8_t* p = bits() + (m_bottomUp ? m_height - 1 - y : y) * m_stride + x * m_bytes;
  for (int i = 0; i < m_bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

std::vector<uint32_t> Table222() {
  std::vector<uint32_t> table;
  for (uint32_t i = 0; i < 256; ++i) {
    // Multiplying by 85 spreads 0 to 3 over 0 to 255. Byte 0x1B has red 1, blue 2 and green 3,
    // which gives 0x55FFAA.
    uint32_t r = ((i >> 4) & 3) * 85, g = (i & 3) * 85, b = ((i >> 2) & 3) * 85;
    table.push_back((r << 16) | (g << 8) | b);
  }
  return table;
}

}  // namespace orvix::test
