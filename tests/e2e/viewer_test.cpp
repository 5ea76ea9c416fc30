#include <gtest/gtest.h>

#include <memory>

#include "platform/device/cursor.h"
#include "platform/device/input_record.h"
#include "platform/device/keyboard.h"
#include "platform/device/mouse.h"
#include "platform/device/screen.h"
#include "platform/platform.h"
#include "server_fixture.h"
#include "viewer_fixture.h"

namespace {

using namespace std::chrono_literals;
using namespace orvix::device;

constexpr char kDesktopName[] = "Orvix Svr PPC";
constexpr uint32_t kKeysymA = 0x41;
constexpr uint32_t kKeysymF5 = 0xFFC2;

// A colour of the 5-5-5 pixels the server sends at 16 bits.
uint16_t To555(uint32_t rgb) {
  return uint16_t(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}

// Channels may differ by one step of 5 bits: the device keeps 6 bits of green.
bool Near(uint16_t a, uint16_t b) {
  for (int shift : {10, 5, 0}) {
    int d = int((a >> shift) & 0x1F) - int((b >> shift) & 0x1F);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

// What the viewer should see at x, y: the screen, with the cursor's image
// drawn at `cursor` (its top-left corner) when there is one.
uint16_t Expected(int x, int y, const CursorPosition* cursor) {
  uint16_t screen = To555(Screen::Instance().GetPixel(x, y).value_or(0));
  if (!cursor) return screen;
  int cx = x - cursor->x, cy = y - cursor->y;
  if (cx < 0 || cy < 0 || cx >= CursorImage::kSize || cy >= CursorImage::kSize) return screen;
  CursorImage image = CursorImage::Arrow();
  uint16_t bit = uint16_t(0x8000 >> cx);
  bool andBit = image.andMask[cy] & bit, xorBit = image.xorMask[cy] & bit;
  if (andBit) return xorBit ? uint16_t(~screen & 0x7FFF) : screen;
  return xorBit ? 0x7FFF : 0;
}

// Draws a pattern that tells every column and row apart over the screen.
void DrawPattern() {
  ScreenGeometry g = Screen::Instance().Geometry();
  std::vector<uint32_t> pattern;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      pattern.push_back(uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + 2 * y) & 0xFF)));
  Screen::Instance().LoadPixels(0, 0, g.width, g.height, pattern);
}

class ViewerEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Screen::Instance().Configure(ScreenGeometry{240, 320, 16}));
    DrawPattern();
    Keyboard::Instance().ReleaseAll();
    Mouse::Instance().ReleaseAll();
    InputRecord::Instance().Clear();
    Cursor::Instance().SetPosition(200, 20);
    m_server = std::make_unique<e2e::RunningServer>(kDesktopName);
  }

  void TearDown() override {
    m_viewer.reset();
    m_server.reset();
  }

  // Connects the viewer and waits until it holds the whole screen.
  void ConnectAndSeeScreen() {
    m_viewer = std::make_unique<e2e::VncViewer>();
    ASSERT_TRUE(m_viewer->Connect(m_server->Port()));
    ASSERT_TRUE(m_viewer->PumpUntil([&] { return m_viewer->SawWholeScreen(); }));
  }

  // Whether the viewer shows the rectangle as Expected() says.
  bool Shows(int x, int y, int width, int height, const CursorPosition* cursor, std::string* first = nullptr) {
    for (int row = y; row < y + height; ++row)
      for (int col = x; col < x + width; ++col)
        if (!Near(m_viewer->Pixel16(col, row), Expected(col, row, cursor))) {
          if (first) *first = std::to_string(col) + "," + std::to_string(row);
          return false;
        }
    return true;
  }

  std::unique_ptr<e2e::RunningServer> m_server;
  std::unique_ptr<e2e::VncViewer> m_viewer;
};

TEST_F(ViewerEndToEndTest, SeesTheNameSizeAndWholeScreen) {
  Cursor::Instance().Hide();
  ConnectAndSeeScreen();
  EXPECT_EQ(m_viewer->DesktopName(), kDesktopName);
  EXPECT_EQ(m_viewer->Width(), 240);
  EXPECT_EQ(m_viewer->Height(), 320);
  EXPECT_EQ(m_viewer->BitsPerPixel(), 16);
  std::string where;
  EXPECT_TRUE(Shows(0, 0, 240, 320, nullptr, &where)) << "first difference at " << where;

  // A change on the device reaches the viewer.
  Screen::Instance().FillRect(10, 20, 30, 40, 0xFF0000);
  EXPECT_TRUE(m_viewer->PumpUntil([&] { return Shows(10, 20, 30, 40, nullptr); }));
}

TEST_F(ViewerEndToEndTest, PointerMovesTheDevicesCursor) {
  Cursor::Instance().SetImage(CursorImage::Arrow());
  ConnectAndSeeScreen();
  const CursorPosition before{200, 20};
  EXPECT_TRUE(m_viewer->PumpUntil([&] { return Shows(192, 12, 40, 32, &before); }));

  ASSERT_TRUE(m_viewer->SendPointer(100, 150, 0));
  ASSERT_TRUE(InputRecord::Instance().WaitFor([](const auto& events) { return !events.empty(); }, 10s));
  POINT at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 150);
  auto mouse = InputRecord::Instance().MouseEvents();
  ASSERT_EQ(mouse.size(), 1u);
  EXPECT_EQ(mouse[0].flags, DWORD(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE));

  // Later updates show the cursor at its new place and no longer at its old.
  const CursorPosition after{100, 150};
  std::string where;
  EXPECT_TRUE(m_viewer->PumpUntil([&] { return Shows(92, 142, 32, 32, &after) && Shows(192, 12, 40, 32, nullptr); }))
      << (Shows(92, 142, 32, 32, &after, &where), "first difference near the new place at " + where);

  // A press where the pointer is.
  ASSERT_TRUE(m_viewer->SendPointer(100, 150, 1));
  ASSERT_TRUE(InputRecord::Instance().WaitFor([](const auto& events) { return events.size() == 2; }, 10s));
  EXPECT_EQ(InputRecord::Instance().MouseEvents()[1].flags, DWORD(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN));
  EXPECT_TRUE(Mouse::Instance().IsDown(MouseButton::Left));
}

TEST_F(ViewerEndToEndTest, TurnGivesTheViewerTheNewSizeAndRescalesPointers) {
  Cursor::Instance().Hide();
  ConnectAndSeeScreen();

  Screen::Instance().Turn();
  DrawPattern();
  std::string where;
  ASSERT_TRUE(m_viewer->PumpUntil([&] {
    return m_viewer->Width() == 320 && m_viewer->Height() == 240 && m_viewer->SawWholeScreen() &&
           Shows(0, 0, 320, 240, nullptr);
  })) << m_viewer->Width() << "x" << m_viewer->Height()
      << (m_viewer->Width() == 320 && !Shows(0, 0, 320, 240, nullptr, &where) ? ", first difference at " + where : "");

  ASSERT_TRUE(m_viewer->SendPointer(80, 60, 0));
  ASSERT_TRUE(InputRecord::Instance().WaitFor([](const auto& events) { return !events.empty(); }, 10s));
  auto mouse = InputRecord::Instance().MouseEvents();
  EXPECT_EQ(mouse[0].dx, 16383u);  // 80 of 320
  EXPECT_EQ(mouse[0].dy, 16383u);  // 60 of 240
  POINT at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 80);
  EXPECT_EQ(at.y, 60);
}

TEST_F(ViewerEndToEndTest, KeysReachTheDevice) {
  ConnectAndSeeScreen();
  ASSERT_TRUE(m_viewer->SendKey(kKeysymA, true));
  ASSERT_TRUE(m_viewer->SendKey(kKeysymA, false));
  ASSERT_TRUE(m_viewer->SendKey(kKeysymF5, true));
  ASSERT_TRUE(InputRecord::Instance().WaitFor([](const auto& events) { return events.size() == 7; }, 10s));
  std::vector<std::pair<int, uint32_t>> keys;
  for (const auto& e : InputRecord::Instance().KeyEvents()) keys.emplace_back(e.key, e.flags);
  const uint32_t up = KEYEVENTF_KEYUP;
  EXPECT_EQ(keys, (std::vector<std::pair<int, uint32_t>>{
                      {VK_SHIFT, 0}, {'A', 0}, {VK_SHIFT, up}, {VK_SHIFT, 0}, {'A', up}, {VK_SHIFT, up}, {VK_F5, 0}}));
  EXPECT_TRUE(Keyboard::Instance().IsDown(VK_F5));
  EXPECT_FALSE(Keyboard::Instance().IsDown(VK_LSHIFT));
}

}  // namespace
