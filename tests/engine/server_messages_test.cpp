#include <gtest/gtest.h>

#include <vector>

#include "engine/server_messages.h"

namespace {

using Bytes = std::vector<BYTE>;

TEST(ServerMessages, FramebufferUpdateHeaderCarriesOneRectangle) {
  struct Case {
    int x, y, width, height, encoding;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, 0, 48, 64, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0x30, 0, 0x40, 0, 0, 0, 0}},
      {192, 256, 48, 1, 0, {0, 0, 0, 1, 0, 0xC0, 1, 0, 0, 0x30, 0, 1, 0, 0, 0, 0}},
      {1, 2, 3, 4, -239, {0, 0, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0xFF, 0xFF, 0xFF, 0x11}},
  };
  for (const auto& c : cases) {
    Bytes out(rfb::kFramebufferUpdateHeaderSize);
    rfb::WriteFramebufferUpdateHeader(out.data(), c.x, c.y, c.width, c.height, c.encoding);
    EXPECT_EQ(out, c.bytes) << c.x << "," << c.y;
  }
}

TEST(ServerMessages, PixelFormatKeepsWireOrderWithMachineOrderMaxima) {
  const Bytes wire = {32, 24, 1, 1, 0x01, 0x02, 0x00, 0xFF, 0x12, 0x34, 16, 8, 0, 0, 0, 0};
  PixelFormat f = rfb::ReadPixelFormat(wire.data());
  EXPECT_EQ(f.bitsPerPixel, 32);
  EXPECT_EQ(f.depth, 24);
  EXPECT_EQ(f.bigEndian, 1);
  EXPECT_EQ(f.redMax, 0x0102);
  EXPECT_EQ(f.greenMax, 0x00FF);
  EXPECT_EQ(f.blueMax, 0x1234);
  EXPECT_EQ(f.redShift, 16);
  Bytes back(rfb::kPixelFormatSize);
  rfb::WritePixelFormat(back.data(), f);
  EXPECT_EQ(back, wire);
}

}  // namespace
