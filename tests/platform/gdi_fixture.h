// Helpers for the GDI tests: DIB sections in memory contexts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace orvix::test {

// A DIB section selected into its own memory context; undone on destruction.
class TestDib {
 public:
  // height > 0: bottom-up rows; < 0: top-down. With a table, an 8-bit
  // section gets those colours (DIB_RGB_COLORS).
  TestDib(int width, int height, int bits, const std::vector<uint32_t>& table = {});
  ~TestDib();
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }
  uint8_t* bits() const { return static_cast<uint8_t*>(m_bits); }
  int stride() const { return m_stride; }
  // The bytes of the pixel at x, y (0 = top row) as a little-endian value.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t value);

 private:
  int m_width, m_height, m_bytes, m_stride;
  bool m_bottomUp;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  void* m_bits = nullptr;
};

// The colour table under which a byte means 2 bits each of red (bits 4-5),
// green (0-1) and blue (2-3).
std::vector<uint32_t> Table222();

}  // namespace orvix::test
