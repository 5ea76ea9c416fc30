// Viewers that ask for their own pixel format get the device's screen in it:
// the library's default 32 bits, 16 bits of 5-6-5, and a switch from one to
// the other in the middle of a connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"
#include "server_fixture.h"
#include "viewer_fixture.h"

namespace {

using namespace orvix::device;

// The screen is 5-6-5 and the server's shadow image 5-5-5: a channel may
// differ by a little more than one step of 5 bits on the way.
constexpr int kTolerance = 10;

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -kTolerance || d > kTolerance) return false;
  }
  return true;
}

class PixelFormatEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Screen::Instance().Configure(ScreenGeometry{240, 320, 16}));
    // Red, green and blue each vary on their own, so that a channel in the
    // wrong place or bytes in the wrong order show.
    std::vector<uint32_t> pattern;
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 240; ++x)
        pattern.push_back(uint32_t(x & 0xFF) << 16 | uint32_t((y * 4 / 5) & 0xFF) << 8 |
                          uint32_t((255 - x) & 0xFF));
    ASSERT_TRUE(Screen::Instance().LoadPixels(0, 0, 240, 320, pattern));
    Cursor::Instance().Hide();
    m_server = std::make_unique<e2e::RunningServer>("Orvix");
  }

  void TearDown() override {
    m_viewer.reset();
    m_server.reset();
  }

  void Connect(const e2e::ViewerFormat& format) {
    m_viewer = std::make_unique<e2e::VncViewer>();
    ASSERT_TRUE(m_viewer->Connect(m_server->Port(), format));
    ASSERT_EQ(m_viewer->Width(), 240);
  }

  // Whether the viewer holds what the device shows in the rectangle.
  bool Shows(int x, int y, int width, int height, std::string* first = nullptr) const {
    for (int row = y; row < y + height; ++row)
      for (int col = x; col < x + width; ++col)
        if (!Near(m_viewer->Colour(col, row), Screen::Instance().GetPixel(col, row).value_or(0))) {
          if (first) *first = std::to_string(col) + "," + std::to_string(row);
          return false;
        }
    return true;
  }

  void SeeWholeScreen() {
    std::string where;
    EXPECT_TRUE(m_viewer->PumpUntil([&] {
      return m_viewer->SawWholeScreen() && Shows(0, 0, 240, 320);
    })) << (Shows(0, 0, 240, 320, &where), "first difference at " + where);
  }

  // A change on the device reaches the viewer.
  void SeeChange(uint32_t colour) {
    Screen::Instance().FillRect(50, 70, 60, 90, colour);
    EXPECT_TRUE(m_viewer->PumpUntil([&] { return Shows(50, 70, 60, 90); }));
  }

  // Waits until the server has nothing left to send: a change in the last
  // tile that the sweep visits, twice. Every tile marked before the first
  // change was served before the second arrived, and the screen stands still.
  void WaitUntilQuiet() {
    for (uint32_t colour : {0x00FF00u, 0xFF00FFu}) {
      Screen::Instance().FillRect(232, 312, 8, 8, colour);
      ASSERT_TRUE(m_viewer->PumpUntil([&] { return Shows(232, 312, 8, 8); }));
    }
  }

  std::unique_ptr<e2e::RunningServer> m_server;
  std::unique_ptr<e2e::VncViewer> m_viewer;
};

TEST_F(PixelFormatEndToEndTest, LibraryDefaultThirtyTwoBits) {
  Connect(e2e::kLibraryDefault);
  SeeWholeScreen();
  SeeChange(0x3060C0);
}

TEST_F(PixelFormatEndToEndTest, SixteenBitsFiveSixFive) {
  Connect(e2e::kRgb565);
  SeeWholeScreen();
  SeeChange(0xC06030);
}

TEST_F(PixelFormatEndToEndTest, SwitchInTheMiddleOfTheConnection) {
  Connect(e2e::kLibraryDefault);
  SeeWholeScreen();
  WaitUntilQuiet();
  m_viewer->ForgetUpdates();
  ASSERT_TRUE(m_viewer->Switch(e2e::kRgb565));
  // The whole screen again, in the new format, and the stream still in step.
  SeeWholeScreen();
  SeeChange(0x20E040);
  EXPECT_FALSE(m_viewer->Failed());
}

TEST_F(PixelFormatEndToEndTest, AColourMapEndsTheConnection) {
  Connect(e2e::kLibraryDefault);
  SeeWholeScreen();
  WaitUntilQuiet();
  orvix::platform::DebugCapture debug;
  e2e::ViewerFormat colourMap{8, 8, false, 7, 7, 3, 0, 3, 6, false};
  ASSERT_TRUE(m_viewer->Switch(colourMap));
  EXPECT_TRUE(m_viewer->PumpUntil([&] { return m_viewer->Failed(); }) || m_viewer->Failed());
  EXPECT_TRUE(debug.Contains(u"colour map requested")) << debug.Joined();
}

}  // namespace
