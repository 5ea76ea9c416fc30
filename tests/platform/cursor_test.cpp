/*
 * Sets the device cursor through Cursor::Instance() and checks what GetCursorPos, GetCursor and
 * DrawIconEx make of it. The cursor and the screen are single objects shared by the tests, so each
 * test first sets the screen size or cursor image it relies on. Drawing goes into a TestDib, whose
 * pixels are then read back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "gdi_fixture.h"
#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

using orvix::device::Cursor;
using orvix::device::CursorImage;
using orvix::device::Screen;
using orvix::test::TestDib;

TEST(Cursor, PositionStaysOnTheScreen) {
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {{10, 20, 10, 20}, {-5, 400, 0, 319}, {239, 319, 239, 319}, {100000, -100000, 239, 0}};
  for (const auto& c : cases) {
    Cursor::Instance().SetPosition(c.x, c.y);
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, c.wantX);
    EXPECT_EQ(p.y, c.wantY);
  }
  EXPECT_FALSE(GetCursorPos(nullptr));
  // An x of 300 becomes 239 at once. Turn then makes the screen 320 wide, where 300 would fit, so
  // still reading 239 shows that the raw value was not kept.
  Cursor::Instance().SetPosition(300, 10);  // taken to the edge when set
  Screen::Instance().Turn();
  EXPECT_EQ(Cursor::Instance().Position(), (orvix::device::CursorPosition{239, 10}));
  Screen::Instance().Turn();
}

TEST(Cursor, MovesFromSeveralThreads) {
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  std::thread mover([] {
    // The positions reach at most 199 and 299, inside 240x320 without clamping, so the reader
    // expects coordinates on the screen however the threads interleave.
    for (int i = 0; i < 1000; ++i) Cursor::Instance().SetPosition(i % 200, i % 300);
  });
  for (int i = 0; i < 1000; ++i) {
    POINT p;
    GetCursorPos(&p);
    EXPECT_TRUE(p.x >= 0 && p.x < 240 && p.y >= 0 && p.y < 320);
  }
  // Destroying a thread that is still joinable would terminate the process.
  mover.join();
}

TEST(DrawIconEx, CombinesTheMasksPerPixel) {
  // Row 0: black, white, transparent, inverted; the rest transparent.
  CursorImage image;
  image.andMask.fill(0xFFFF);
  // The highest bit is the leftmost pixel. 0x3FFF clears the AND bit of pixels 0 and 1, and 0x5000
  // sets the XOR bit of pixels 1 and 3. The AND and XOR pairs are thus 0,0 for black, 0,1 for
  // white, 1,0 for transparent and 1,1 for inverted.
  image.andMask[0] = 0x3FFF;
  image.xorMask[0] = 0x5000;
  int id = Cursor::Instance().SetImage(image);
  HCURSOR handle = GetCursor();
  ASSERT_NE(handle, nullptr);
  for (int bits : {16, 32, 8}) {
    SCOPED_TRACE(bits);
    TestDib dib(20, 20, bits, bits == 8 ? orvix::test::Table222() : std::vector<uint32_t>{});
    const uint32_t grey = bits == 16 ? 0x1084 : bits == 32 ? 0x00404040 : 0x15;  // 0x404040 (8 bits: 1,1,1)
    const uint32_t white = bits == 16 ? 0x7FFF : bits == 32 ? 0x00FFFFFF : 0x3F;
    // Inverting is an XOR with white: 0x1084 ^ 0x7FFF = 0x6F7B, and 0x15 ^ 0x3F = 0x2A for the
    // 8-bit index.
    const uint32_t inverted = bits == 16 ? 0x6F7B : bits == 32 ? 0x00BFBFBF : 0x2A;
    for (int x = 0; x < 20; ++x) dib.SetPixel(x, 0, grey), dib.SetPixel(x, 1, grey);
    // Drawn at x = 2, mask pixels 0 to 3 land in columns 2 to 5; columns 1 and 6 must keep the
    // grey.
    ASSERT_TRUE(DrawIconEx(dib.dc(), 2, 0, handle, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(dib.Pixel(1, 0), grey);
    EXPECT_EQ(dib.Pixel(2, 0), 0u);
    EXPECT_EQ(dib.Pixel(3, 0), white);
    EXPECT_EQ(dib.Pixel(4, 0), grey);
    EXPECT_EQ(dib.Pixel(5, 0), inverted);
    EXPECT_EQ(dib.Pixel(6, 0), grey);
    EXPECT_EQ(dib.Pixel(2, 1), grey);
  }
  // The handle keeps its image after the cursor changes.
  Cursor::Instance().SetImage(CursorImage::Arrow());
  CursorImage kept;
  ASSERT_TRUE(Cursor::Instance().Image(id, &kept));
  EXPECT_EQ(kept.andMask, image.andMask);
}

TEST(DrawIconEx, DrawsTheArrowClippedToTheBitmap) {
  Cursor::Instance().SetImage(CursorImage::Arrow());
  HCURSOR arrow = GetCursor();
  TestDib dib(10, 10, 32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) dib.SetPixel(x, y, 0x00808080);
  ASSERT_TRUE(DrawIconEx(dib.dc(), 0, 0, arrow, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dib.Pixel(0, 0), 0u) << "the tip is at the position";
  EXPECT_EQ(dib.Pixel(1, 2), 0x00FFFFFFu) << "white inside";
  EXPECT_EQ(dib.Pixel(5, 1), 0x00808080u) << "clear beside";
  // Partly or wholly off the bitmap: the rest is clipped, nothing else changes.
  for (POINT at : {POINT{-8, -8}, POINT{8, 8}, POINT{-20, 3}, POINT{40, 40}})
    EXPECT_TRUE(DrawIconEx(dib.dc(), at.x, at.y, arrow, 0, 0, 0, nullptr, DI_NORMAL));
  // The draw at (8, 8) puts the tip here, and only the arrow's first two rows and columns fit.
  EXPECT_EQ(dib.Pixel(8, 8), 0u);
  EXPECT_EQ(dib.Pixel(9, 9), 0u);
}

TEST(DrawIconEx, FailsWithoutACursor) {
  TestDib dib(4, 4, 16);
  Cursor::Instance().Hide();
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(DrawIconEx(dib.dc(), 0, 0, GetCursor(), 0, 0, 0, nullptr, DI_NORMAL));
  Cursor::Instance().SetImage(CursorImage::Arrow());
  EXPECT_FALSE(DrawIconEx(dib.dc(), 0, 0, reinterpret_cast<HICON>(uintptr_t{0x40}), 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(dib.dc(), 0, 0, GetCursor(), 32, 32, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dib.Pixel(0, 0), 0u);
}

}  // namespace
