#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi_fixture.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

using orvix::device::Screen;
using orvix::test::Table222;
using orvix::test::TestDib;

struct Conversion {
  int screenDepth;
  int dibBits;
  uint32_t drawn;     // colour drawn on the screen
  uint32_t expected;  // the captured pixel's bytes, little-endian
};

// What a capture of the screen into a DIB section holds, per screen depth.
TEST(BitBlt, CapturesTheScreenInTheSectionsFormat) {
  const Conversion cases[] = {
      // 5-6-5 screen: a 5-5-5 section keeps the top 5 bits of each channel.
      {16, 16, 0xFF0000, 0x7C00}, {16, 16, 0x00FF00, 0x03E0}, {16, 16, 0x0000FF, 0x001F},
      {16, 16, 0x123456, 0x08CA}, {16, 16, 0xFFFFFF, 0x7FFF}, {16, 32, 0x123456, 0x00103452},
      {16, 8, 0xFF0000, 0x30},    {16, 8, 0x00FF00, 0x03},    {16, 8, 0x0000FF, 0x0C},
      {16, 8, 0xFFFFFF, 0x3F},
      // 32 and 24 bits: blue, green, red, and a fourth byte of 0.
      {32, 32, 0xABCDEF, 0x00ABCDEF}, {32, 16, 0xABCDEF, 0x573D}, {32, 8, 0x55AAFF, 0x1E},
      {24, 32, 0xABCDEF, 0x00ABCDEF}, {24, 16, 0xABCDEF, 0x573D},
      // Palette displays: the colour behind the index is matched.
      {8, 8, 0xFF0000, 0x30}, {8, 32, 0xFF0000, 0x00FF0000}, {8, 16, 0x0000FF, 0x001F},
      {4, 32, 0x888888, 0x00888888},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screenDepth << " section " << c.dibBits << " colour "
                                    << std::hex << c.drawn);
    ASSERT_TRUE(Screen::Instance().Configure({8, 4, c.screenDepth}));
    Screen::Instance().FillRect(0, 0, 8, 4, c.drawn);
    TestDib dib(8, 4, c.dibBits, c.dibBits == 8 ? Table222() : std::vector<uint32_t>{});
    ASSERT_TRUE(BitBlt(dib.dc(), 0, 0, 8, 4, GetDC(nullptr), 0, 0, SRCCOPY));
    EXPECT_EQ(dib.Pixel(0, 0), c.expected);
    EXPECT_EQ(dib.Pixel(7, 3), c.expected);
    // Capturing twice and XORing gives zero: nothing in a capture varies.
    ASSERT_TRUE(BitBlt(dib.dc(), 0, 0, 8, 4, GetDC(nullptr), 0, 0, SRCINVERT));
    EXPECT_EQ(dib.Pixel(3, 2), 0u);
  }
}

TEST(BitBlt, InvertXorsTheBytesOfSectionsOfOneFormat) {
  for (int bits : {8, 16, 32}) {
    SCOPED_TRACE(bits);
    TestDib a(4, 2, bits, bits == 8 ? Table222() : std::vector<uint32_t>{});
    TestDib b(4, 2, bits, bits == 8 ? Table222() : std::vector<uint32_t>{});
    a.SetPixel(1, 1, 0x00A5A5A5 & ((1ull << bits) - 1));
    b.SetPixel(1, 1, 0x000F0F0F & ((1ull << bits) - 1));
    ASSERT_TRUE(BitBlt(b.dc(), 0, 0, 4, 2, a.dc(), 0, 0, SRCINVERT));
    EXPECT_EQ(b.Pixel(1, 1), 0x00AAAAAA & ((1ull << bits) - 1));
    ASSERT_TRUE(BitBlt(b.dc(), 0, 0, 4, 2, a.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(b.Pixel(1, 1), 0x00A5A5A5 & ((1ull << bits) - 1));
    EXPECT_FALSE(BitBlt(b.dc(), 0, 0, 4, 2, a.dc(), 0, 0, 0x00EE0086));  // no other operation
  }
}

TEST(BitBlt, RowsArePaddedAndOrderedAsTheHeaderSays) {
  ASSERT_TRUE(Screen::Instance().Configure({3, 2, 16}));
  Screen::Instance().FillRect(0, 0, 3, 2, 0);
  Screen::Instance().SetPixel(0, 0, 0xFF0000);  // top-left
  Screen::Instance().SetPixel(2, 1, 0x0000FF);  // bottom-right
  for (int height : {2, -2}) {
    SCOPED_TRACE(height);
    TestDib dib(3, height, 16);
    ASSERT_EQ(dib.stride(), 8);
    std::memset(dib.bits(), 0xEE, 16);
    ASSERT_TRUE(BitBlt(dib.dc(), 0, 0, 3, 2, GetDC(nullptr), 0, 0, SRCCOPY));
    const uint8_t* top = dib.bits() + (height > 0 ? 8 : 0);
    const uint8_t* bottom = dib.bits() + (height > 0 ? 0 : 8);
    EXPECT_EQ(top[0] | top[1] << 8, 0x7C00);
    EXPECT_EQ(bottom[4] | bottom[5] << 8, 0x001F);
    EXPECT_EQ(top[6], 0xEE) << "the padding is not written";
    EXPECT_EQ(bottom[7], 0xEE);
  }
}

struct Clip {
  const char* name;
  int x, y, w, h, srcX, srcY;
};

// The screen is 6 x 5 and the section 4 x 4; every pixel of the section is
// either a copy of the screen pixel that the rectangle puts there, or its
// old marker value.
TEST(BitBlt, ClipsToSourceAndDestination) {
  const Clip cases[] = {
      {"inside", 1, 1, 2, 2, 3, 2},          {"negative destination", -2, -1, 4, 4, 0, 0},
      {"negative source", 0, 0, 4, 4, -3, -2}, {"past the screen", 0, 0, 4, 4, 4, 3},
      {"past the section", 2, 3, 9, 9, 0, 0},  {"outside both", 10, 0, 4, 4, 0, 0},
      {"empty", 0, 0, 0, 3, 0, 0},             {"huge", -1000000, -1000000, 2000000, 2000000, 0, 0},
  };
  ASSERT_TRUE(Screen::Instance().Configure({6, 5, 32}));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) Screen::Instance().SetPixel(x, y, 0x010000 * (x + 1) + 0x000100 * (y + 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDib dib(4, 4, 32);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) dib.SetPixel(x, y, 0xFFEEEEEE);
    ASSERT_TRUE(BitBlt(dib.dc(), c.x, c.y, c.w, c.h, GetDC(nullptr), c.srcX, c.srcY, SRCCOPY));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        long sx = long(x) - c.x + c.srcX, sy = long(y) - c.y + c.srcY;
        bool covered = x >= c.x && y >= c.y && x < long(c.x) + c.w && y < long(c.y) + c.h;
        bool sourced = sx >= 0 && sy >= 0 && sx < 6 && sy < 5;
        uint32_t expected = covered && sourced ? 0x010000 * (sx + 1) + 0x000100 * (sy + 1) : 0xFFEEEEEE;
        EXPECT_EQ(dib.Pixel(x, y), expected) << x << "," << y;
      }
    }
  }
  // The other way round: a section drawn onto the screen stays inside it.
  TestDib dib(4, 4, 32);
  ASSERT_TRUE(BitBlt(GetDC(nullptr), 4, 3, 4, 4, dib.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(Screen::Instance().GetPixel(5, 4), 0u);
  EXPECT_EQ(Screen::Instance().GetPixel(3, 4), 0x040500u);
}

TEST(BitBlt, OverlappingCopyWithinOneSection) {
  TestDib dib(4, 1, 32);
  for (int x = 0; x < 4; ++x) dib.SetPixel(x, 0, x + 1);
  ASSERT_TRUE(BitBlt(dib.dc(), 1, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ((std::vector<uint32_t>{dib.Pixel(0, 0), dib.Pixel(1, 0), dib.Pixel(2, 0), dib.Pixel(3, 0)}),
            (std::vector<uint32_t>{1, 1, 2, 3}));
}

TEST(GdiObjects, SelectionAndDeletionFollowTheDevicesRules) {
  const size_t live = orvix::platform::LiveGdiObjects();
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDC(GetDesktopWindow()), screen);
  HDC one = CreateCompatibleDC(screen), two = CreateCompatibleDC(nullptr);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  BITMAPINFO info{};
  info.bmiHeader = {40, 4, 4, 1, 16, BI_RGB, 32, 3780, 3780, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(one, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + 32),
            std::vector<uint8_t>(32, 0));

  HGDIOBJ stock = SelectObject(one, bitmap);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(two, bitmap), nullptr) << "held by another context";
  EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
  EXPECT_EQ(SelectObject(one, stock), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)) << "already gone";
  EXPECT_EQ(SelectObject(one, bitmap), nullptr);

  EXPECT_TRUE(DeleteDC(one));
  EXPECT_FALSE(DeleteDC(one));
  EXPECT_FALSE(BitBlt(one, 0, 0, 1, 1, screen, 0, 0, SRCCOPY)) << "stale context";
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_TRUE(DeleteDC(two));
  EXPECT_EQ(orvix::platform::LiveGdiObjects(), live);
}

TEST(GdiObjects, DeletingTheContextFirstFreesItsBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {40, 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0};
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(SelectObject(dc, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(CreateDIBSection, RejectsWhatItCannotMake) {
  struct Bad {
    const char* name;
    BITMAPINFOHEADER header;
    UINT usage;
  };
  const BITMAPINFOHEADER good{40, 4, 4, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  auto with = [&](auto change) {
    BITMAPINFOHEADER h = good;
    change(h);
    return h;
  };
  const Bad cases[] = {
      {"short header", with([](auto& h) { h.biSize = 12; }), DIB_RGB_COLORS},
      {"two planes", with([](auto& h) { h.biPlanes = 2; }), DIB_RGB_COLORS},
      {"compressed", with([](auto& h) { h.biCompression = 3; }), DIB_RGB_COLORS},
      {"4 bits", with([](auto& h) { h.biBitCount = 4; }), DIB_RGB_COLORS},
      {"no width", with([](auto& h) { h.biWidth = 0; }), DIB_RGB_COLORS},
      {"no height", with([](auto& h) { h.biHeight = 0; }), DIB_RGB_COLORS},
      {"too large", with([](auto& h) { h.biWidth = 100000; }), DIB_RGB_COLORS},
      {"unknown usage", good, 7},
      {"too many colours", with([](auto& h) { h.biBitCount = 8, h.biClrUsed = 300; }), DIB_RGB_COLORS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> info(40 + 4 * 256, 0);
    std::memcpy(info.data(), &c.header, 40);
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), c.usage, &bits, nullptr, 0),
              nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  BITMAPINFO info{};
  info.bmiHeader = good;
  orvix::platform::FailNextDibSections(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  EXPECT_NE(made, nullptr);
  DeleteObject(made);
}

TEST(CreateDIBSection, PaletteIndicesReferToTheSystemPalette) {
  ASSERT_TRUE(Screen::Instance().Configure({2, 1, 32}));
  Screen::Instance().SetPixel(0, 0, 0xFF0000);
  Screen::Instance().SetPixel(1, 0, 0xFFFFFF);
  // Two entries: 0 names palette index 0xFF (white), 1 names 0xE0 (red).
  std::vector<uint8_t> info(40 + 4, 0);
  BITMAPINFOHEADER h{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  std::memcpy(info.data(), &h, 40);
  const WORD indices[2] = {0xFF, 0xE0};
  std::memcpy(info.data() + 40, indices, 4);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_PAL_COLORS, &bits,
                                    nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 2, 1, GetDC(nullptr), 0, 0, SRCCOPY));
  EXPECT_EQ(static_cast<uint8_t*>(bits)[0], 1);
  EXPECT_EQ(static_cast<uint8_t*>(bits)[1], 0);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
