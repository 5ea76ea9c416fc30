/*
 * Injects input with mouse_event and keybd_event and reads the effect back through the public
 * queries, the device objects and the record of events. Screen, cursor, buttons, keys and record
 * are shared by the whole process, so the fixture resets them before and after each test. The last
 * test only looks up scan codes and injects nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/device/input_record.h"
#include "platform/device/keyboard.h"
#include "platform/device/mouse.h"
#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

// Where GetCursorPos says the pointer is.
POINT CursorAt() {
  POINT at{-1, -1};
  EXPECT_TRUE(GetCursorPos(&at));
  return at;
}

using namespace orvix::device;

class InputTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The default geometry set here is the one behind the edge values 239 and 319 in the tests
  // below.
  static void Reset() {
    Keyboard::Instance().ReleaseAll();
    Mouse::Instance().ReleaseAll();
    InputRecord::Instance().Clear();
    Screen::Instance().Configure(ScreenGeometry{});
    Cursor::Instance().SetPosition(0, 0);
  }
  // The high bit of the key state means that the key is down now.
  static bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
};

// 32767 * 240 / 65535 is just under 120, so plain truncation would land on 119. At the other end
// 65535 scales to 240, one past the last pixel, and must be held at 239.
TEST_F(InputTest, AbsoluteCoordinatesSpanTheScreen) {
  struct {
    DWORD dx, dy;
    int x, y;
  } const cases[] = {
      {0, 0, 0, 0},
      {32767, 32767, 120, 160},
      {65261, 65330, 239, 319},
      {65535, 65535, 239, 319},
      {65536, 100000, 239, 319},            // past the scale: the far edge
      {0xFFFFFFFF, 0xFFFFFFFF, 239, 319},
  };
  for (const auto& c : cases) {
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, c.dx, c.dy, 0, 0);
    auto at = CursorAt();
    EXPECT_EQ(at.x, c.x) << c.dx;
    EXPECT_EQ(at.y, c.y) << c.dy;
  }
}

TEST_F(InputTest, EveryScaledPixelComesBackAsItself) {
  for (ScreenGeometry g : {ScreenGeometry{240, 320, 16}, ScreenGeometry{800, 480, 32}, ScreenGeometry{7, 3, 8}}) {
    ASSERT_TRUE(Screen::Instance().Configure(g));
    for (int x = 0; x < g.width; ++x) {
      // Wraps y so that one pass over x also visits the rows; at 7 by 3 it runs 0, 1, 2, 0, 1, 2,
      // 0.
      int y = x % g.height;
      // The sender rounds down: pixel 1 of 240 is sent as 273, which scales back to 0.9998. Only a
      // conversion that makes up for this returns pixel 1.
      mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, static_cast<DWORD>(x * 65535 / g.width),
                  static_cast<DWORD>(y * 65535 / g.height), 0, 0);
      auto at = CursorAt();
      ASSERT_EQ(at.x, x) << g.width;
      ASSERT_EQ(at.y, y) << g.height;
    }
  }
}

TEST_F(InputTest, RelativeMoveStopsAtTheEdges) {
  Cursor::Instance().SetPosition(10, 10);
  // Negative steps travel as wrapped unsigned values and must be read as signed: 10 + 5 = 15 and
  // 10 - 3 = 7.
  mouse_event(MOUSEEVENTF_MOVE, 5, static_cast<DWORD>(-3), 0, 0);
  EXPECT_EQ(CursorAt().x, 15);
  EXPECT_EQ(CursorAt().y, 7);
  // 15 - 100 stops at 0, and 7 + 1000 stops at 319, the last row.
  mouse_event(MOUSEEVENTF_MOVE, static_cast<DWORD>(-100), 1000, 0, 0);
  EXPECT_EQ(CursorAt().x, 0);
  EXPECT_EQ(CursorAt().y, 319);
}

TEST_F(InputTest, ButtonsFollowTheirFlags) {
  struct {
    DWORD flags;
    bool left, middle, right;
  } const steps[] = {
      {MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN, true, false, true},
      {MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_RIGHTUP, true, true, false},
      {MOUSEEVENTF_LEFTUP, false, true, false},
      {MOUSEEVENTF_MIDDLEUP, false, false, false},
  };
  // The steps build on each other: a button that a step does not mention keeps its state, as the
  // left one does in the second step.
  for (const auto& s : steps) {
    mouse_event(MOUSEEVENTF_ABSOLUTE | s.flags, 0, 0, 0, 0);
    EXPECT_EQ(Mouse::Instance().IsDown(MouseButton::Left), s.left) << s.flags;
    EXPECT_EQ(Mouse::Instance().IsDown(MouseButton::Middle), s.middle) << s.flags;
    EXPECT_EQ(Mouse::Instance().IsDown(MouseButton::Right), s.right) << s.flags;
  }
}

TEST_F(InputTest, RecordKeepsEveryEventInOrderWithItsArguments) {
  // 70000 lies past the absolute scale. The cursor is held at the edge, but the record must keep
  // the raw argument.
  mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 70000, 2, 3, 4);
  keybd_event(VK_SHIFT, 0x2A, 0, 9);
  keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
  auto events = InputRecord::Instance().Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(std::get<MouseEventRecord>(events[0]),
            (MouseEventRecord{MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 70000, 2, 3, 4}));
  EXPECT_EQ(std::get<KeyEventRecord>(events[1]), (KeyEventRecord{VK_SHIFT, 0x2A, 0, 9}));
  EXPECT_EQ(std::get<KeyEventRecord>(events[2]), (KeyEventRecord{'A', 0x1E, KEYEVENTF_KEYUP, 0}));
}

TEST_F(InputTest, RecordIsBounded) {
  // The data argument numbers the events. Ten more than the limit push out numbers 0 to 9, so the
  // oldest one left is 10 and the newest is the limit plus 9.
  for (size_t i = 0; i < kInputRecordLimit + 10; ++i) mouse_event(MOUSEEVENTF_MOVE, 0, 0, static_cast<DWORD>(i), 0);
  auto events = InputRecord::Instance().MouseEvents();
  ASSERT_EQ(events.size(), kInputRecordLimit);
  EXPECT_EQ(events.front().data, 10u);
  EXPECT_EQ(events.back().data, kInputRecordLimit + 9);
}

TEST_F(InputTest, WaitForWakesOnAnEventFromAnotherThread) {
  std::thread injector([] { keybd_event('Q', 0, 0, 0); });
  // The event may arrive before or during the wait. The condition looks at the whole record, so
  // the test holds in either order.
  bool seen = InputRecord::Instance().WaitFor([](const auto& events) { return !events.empty(); },
                                              std::chrono::seconds(10));
  // Joined before the key is read, so the injecting call has fully returned by then.
  injector.join();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Down('Q'));
}

TEST_F(InputTest, GenericModifiersReadEitherSideAndPressTheLeft) {
  struct {
    int generic, left, right;
  } const kinds[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                     {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                     {VK_MENU, VK_LMENU, VK_RMENU}};
  for (const auto& k : kinds) {
    EXPECT_FALSE(Down(k.generic));
    // With only the right key down, the generic code reads as down and the left one does not.
    keybd_event(static_cast<BYTE>(k.right), 0, 0, 0);
    EXPECT_TRUE(Down(k.generic));
    EXPECT_FALSE(Down(k.left));
    // Pressing the generic code presses the left key, so both sides are now down and must be
    // released separately.
    keybd_event(static_cast<BYTE>(k.generic), 0, 0, 0);
    EXPECT_TRUE(Down(k.left));
    keybd_event(static_cast<BYTE>(k.right), 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(Down(k.generic));  // the left one is still down
    keybd_event(static_cast<BYTE>(k.generic), 0, KEYEVENTF_KEYUP, 0);
    EXPECT_FALSE(Down(k.generic));
    EXPECT_FALSE(Down(k.left));
  }
}

TEST_F(InputTest, KeyStateIsTheDevicesOwn) {
  EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
  // Pressed on the device directly and F5 below through keybd_event, to show that both routes
  // reach the same state.
  Keyboard::Instance().Press(VK_CAPITAL);
  // Exactly 0x8000: the low bit, which Windows uses for a press since the last call, stays clear.
  EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_CAPITAL)), 0x8000);
  keybd_event(VK_F5, 0, 0, 0);
  EXPECT_TRUE(Keyboard::Instance().IsDown(VK_F5));
  EXPECT_EQ(Keyboard::Instance().KeysDown(), (std::vector<uint8_t>{VK_CAPITAL, VK_F5}));
  // Codes outside the range of a byte read as not pressed.
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(0x1A0), 0);
}

TEST_F(InputTest, ScanCodesOfAUsKeyboard) {
  struct {
    UINT vk, scan;
  } const cases[] = {
      {VK_ESCAPE, 0x01}, {'1', 0x02}, {'0', 0x0B}, {'Q', 0x10}, {'A', 0x1E}, {'Z', 0x2C}, {VK_RETURN, 0x1C},
      {VK_SHIFT, 0x2A},  {VK_RSHIFT, 0x36}, {VK_SPACE, 0x39}, {VK_F1, 0x3B}, {VK_F5, 0x3F}, {VK_F12, 0x58},
      {0xBA, 0x27},      {0xC0, 0x29},
  };
  for (const auto& c : cases) EXPECT_EQ(MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC), c.scan) << c.vk;
  // Every letter and digit has a scan code of its own.
  std::set<UINT> seen;
  // The virtual key codes of digits and capital letters equal their ASCII values, so the
  // characters can be passed as they are.
  for (UINT vk : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    EXPECT_NE(scan, 0u) << vk;
    EXPECT_TRUE(seen.insert(scan).second) << vk;
  }
  EXPECT_EQ(MapVirtualKeyW(0x07, MAPVK_VK_TO_VSC), 0u);  // no such key
  // Cut to a byte, 0x141 would be 0x41, the letter A. The lookup must refuse it and not return A's
  // scan code.
  EXPECT_EQ(MapVirtualKeyW(0x141, MAPVK_VK_TO_VSC), 0u);
  EXPECT_EQ(MapVirtualKeyW('A', 1), 0u);  // only virtual key to scan code
}

}  // namespace
