#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

using orvix::device::Screen;
using orvix::device::ScreenGeometry;

struct DrawCase {
  int depth;
  uint32_t drawn;
  uint32_t native;  // as stored in the framebuffer
  uint32_t shown;   // as read back
};

TEST(Screen, DrawsAndReadsBackInTheDevicesFormat) {
  const DrawCase cases[] = {
      {16, 0xFF0000, 0xF800, 0xFF0000},   {16, 0x00FF00, 0x07E0, 0x00FF00},
      {16, 0x0000FF, 0x001F, 0x0000FF},   {16, 0x123456, 0x11AA, 0x103452},
      {32, 0x123456, 0x123456, 0x123456}, {24, 0xABCDEF, 0xABCDEF, 0xABCDEF},
      {8, 0xFF0000, 0xE0, 0xFF0000},      {8, 0xFFFFFF, 0xFF, 0xFFFFFF},
      {8, 0x000000, 0x00, 0x000000},      {4, 0xFFFFFF, 0x0F, 0xFFFFFF},
      {4, 0x888888, 0x08, 0x888888},
  };
  auto& screen = Screen::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " colour " << std::hex << c.drawn);
    ASSERT_TRUE(screen.Configure({20, 10, c.depth}));
    screen.SetPixel(3, 4, c.drawn);
    EXPECT_EQ(screen.NativePixel(3, 4), c.native);
    EXPECT_EQ(screen.GetPixel(3, 4), c.shown);
    screen.FillRect(0, 0, 2, 2, c.drawn);
    EXPECT_EQ(screen.ReadPixels(0, 0, 2, 2), std::vector<uint32_t>(4, c.shown));
  }
}

TEST(Screen, DrawingIsClippedToTheScreen) {
  auto& screen = Screen::Instance();
  ASSERT_TRUE(screen.Configure({4, 3, 16}));
  screen.FillRect(0, 0, 4, 3, 0);
  screen.FillRect(-5, 2, 7, 100, 0xFFFFFF);  // covers x 0..1 of the last row
  screen.SetPixel(4, 0, 0xFFFFFF);
  screen.SetPixel(-1, 0, 0xFFFFFF);
  const uint32_t picture[] = {1, 2, 3, 4};
  EXPECT_TRUE(screen.LoadPixels(3, -1, 2, 2, picture));  // only (3, 0) lands
  EXPECT_FALSE(screen.LoadPixels(0, 0, 3, 3, picture));  // too few pixels
  const uint32_t w = 0xFFFFFF, p = screen.GetPixel(3, 0).value();
  EXPECT_EQ(screen.ReadPixels(0, 0, 4, 3), (std::vector<uint32_t>{0, 0, 0, p, 0, 0, 0, 0, w, w, 0, 0}));
  EXPECT_EQ(screen.GetPixel(4, 0), std::nullopt);
  EXPECT_EQ(screen.ReadPixels(3, 2, 2, 1), (std::vector<uint32_t>{0, 0}));
}

TEST(Screen, ShowsTheDesktopUntilSomethingDraws) {
  auto& screen = Screen::Instance();
  for (int depth : {4, 8, 16, 24, 32}) {
    SCOPED_TRACE(depth);
    ASSERT_TRUE(screen.Configure({240, 320, depth}));
    auto pixels = screen.ReadPixels(0, 0, 240, 320);
    // No tile of the smallest tile size is black, and the picture has colours.
    for (int ty = 0; ty < 320; ty += 16) {
      for (int tx = 0; tx < 240; tx += 16) {
        bool lit = false;
        for (int y = ty; y < ty + 16 && !lit; ++y)
          for (int x = tx; x < tx + 16 && !lit; ++x) lit = pixels[y * 240 + x] != 0;
        ASSERT_TRUE(lit) << "tile at " << tx << "," << ty;
      }
    }
    EXPECT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 4u);
  }
}

TEST(Screen, TurnSwapsTheSizeEverywhere) {
  auto& screen = Screen::Instance();
  ASSERT_TRUE(screen.Configure({240, 320, 16}));
  screen.FillRect(0, 0, 240, 320, 0);
  screen.Turn();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 320);
  EXPECT_EQ(rect.bottom, 240);
  EXPECT_NE(screen.GetPixel(319, 239), std::nullopt);
  EXPECT_EQ(screen.GetPixel(239, 319), std::nullopt);
  EXPECT_NE(screen.GetPixel(160, 120), 0u) << "the desktop is painted anew";
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 16);
  EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(uintptr_t{0x1234}), &rect));
}

TEST(Screen, RejectsSizesAndDepthsTheDeviceHasNot) {
  auto& screen = Screen::Instance();
  ASSERT_TRUE(screen.Configure({240, 320, 16}));
  for (ScreenGeometry bad : {ScreenGeometry{0, 320, 16}, {240, 4097, 16}, {240, 320, 15}, {240, 320, 1}})
    EXPECT_FALSE(screen.Configure(bad));
  EXPECT_EQ(screen.Geometry().width, 240);
  EXPECT_EQ(screen.Geometry().depth, 16);
}

// $ORVIX_SCREEN: a geometry the device has is used; any other setting is
// reported (naming what the device has, when it is only out of range) and
// the default is used.
TEST(Screen, TheSettingChoosesTheGeometryOrIsReported) {
  struct Case {
    const char* setting;
    ScreenGeometry used;
    const char* report;  // a part of the line reported; empty: nothing
  } cases[] = {
      {nullptr, {240, 320, 16}, ""},
      {"", {240, 320, 16}, ""},
      {"320x240x32", {320, 240, 32}, ""},
      {"4096x1x4", {4096, 1, 4}, ""},
      {"240x320x15", {240, 320, 16}, "out of range"},
      {"5000x5000x16", {240, 320, 16}, "out of range"},
      {"0x320x16", {240, 320, 16}, "out of range"},
      {"-240x320x16", {240, 320, 16}, "out of range"},
      {"240x320x99999999999", {240, 320, 16}, "out of range"},
      {"big", {240, 320, 16}, "is not WIDTHxHEIGHTxDEPTH"},
      {"240x320", {240, 320, 16}, "is not WIDTHxHEIGHTxDEPTH"},
      {"240x320x16x2", {240, 320, 16}, "is not WIDTHxHEIGHTxDEPTH"},
      {"240x320x16 ", {240, 320, 16}, "is not WIDTHxHEIGHTxDEPTH"},
      {"240X320X16", {240, 320, 16}, "is not WIDTHxHEIGHTxDEPTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    std::string report = "stale";
    ScreenGeometry g = Screen::FromSetting(c.setting, &report);
    EXPECT_EQ(g.width, c.used.width);
    EXPECT_EQ(g.height, c.used.height);
    EXPECT_EQ(g.depth, c.used.depth);
    if (!*c.report) {
      EXPECT_EQ(report, "");
      continue;
    }
    EXPECT_EQ(report.rfind("ORVIX_SCREEN: '" + std::string(c.setting) + "' ", 0), 0u) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
    EXPECT_NE(report.find("using 240x320x16"), std::string::npos) << report;
    if (std::string(c.report) == "out of range") {
      EXPECT_NE(report.find("1 to 4096"), std::string::npos) << report;
      EXPECT_NE(report.find("4, 8, 16, 24 or 32"), std::string::npos) << report;
    }
  }
}

TEST(Screen, PaletteDisplaysReportTheirPalette) {
  auto& screen = Screen::Instance();
  PALETTEENTRY entries[256];
  ASSERT_TRUE(screen.Configure({16, 16, 8}));
  EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 256u);
  EXPECT_EQ(entries[0xE0].peRed, 255);
  EXPECT_EQ(entries[0xE0].peGreen, 0);
  EXPECT_EQ(entries[0xFF].peBlue, 255);
  EXPECT_EQ(GetSystemPaletteEntries(nullptr, 250, 256, entries), 6u);
  EXPECT_EQ(entries[5].peRed, 255);
  ASSERT_TRUE(screen.Configure({16, 16, 4}));
  EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 16u);
  EXPECT_EQ(entries[15].peGreen, 255);
  ASSERT_TRUE(screen.Configure({16, 16, 16}));
  entries[0].peRed = 7;
  EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 0u);
  EXPECT_EQ(entries[0].peRed, 7);
}

TEST(Screen, DrawingTurningAndReadingFromSeveralThreads) {
  auto& screen = Screen::Instance();
  ASSERT_TRUE(screen.Configure({64, 48, 16}));
  std::thread painter([&] {
    for (int i = 0; i < 200; ++i) screen.FillRect(i % 64, 0, 8, 48, 0x00FF00);
  });
  std::thread turner([&] {
    for (int i = 0; i < 20; ++i) screen.Turn();
  });
  for (int i = 0; i < 200; ++i) {
    auto g = screen.Geometry();
    EXPECT_TRUE((g.width == 64 && g.height == 48) || (g.width == 48 && g.height == 64));
    screen.ReadPixels(0, 0, 64, 64);
    orvix::device::Cursor::Instance().SetPosition(i, i);
  }
  painter.join();
  turner.join();
  EXPECT_EQ(screen.Geometry().width, 64);
}

}  // namespace
