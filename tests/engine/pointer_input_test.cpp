#include <gtest/gtest.h>

#include <string>

#include "engine/pointer_input.h"
#include "input_fixture.h"
#include "platform/device/mouse.h"
#include "platform/device/cursor.h"
#include "platform/platform.h"

namespace {

// Where GetCursorPos says the pointer is.
POINT CursorAt() {
  POINT at{-1, -1};
  EXPECT_TRUE(GetCursorPos(&at));
  return at;
}

constexpr DWORD kAbs = MOUSEEVENTF_ABSOLUTE;
constexpr DWORD kMove = MOUSEEVENTF_MOVE;

struct Pointer {
  int x, y, mask;
};

struct Expected {
  DWORD flags;
  DWORD x, y;
};

struct PointerCase {
  std::string name;
  std::vector<Pointer> events;
  std::vector<Expected> expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerEventTest : public DeviceInputTest, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerEventTest, IssuesWhatChanged) {
  CPointerInput pointer;
  for (const Pointer& p : GetParam().events) pointer.PointerEvent(nullptr, p.x, p.y, p.mask);

  auto recorded = MouseEvents();
  const auto& expected = GetParam().expected;
  ASSERT_EQ(recorded.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorded[i].flags, expected[i].flags) << "event " << i;
    EXPECT_EQ(recorded[i].dx, expected[i].x) << "event " << i;
    EXPECT_EQ(recorded[i].dy, expected[i].y) << "event " << i;
    EXPECT_EQ(recorded[i].data, 0u);
    EXPECT_EQ(recorded[i].extra, 0u);
  }
}

const PointerCase kPointerCases[] = {
    {"FirstEventMoves", {{0, 0, 0}}, {{kAbs | kMove, 0, 0}}},
    {"SameEventTwice", {{10, 20, 0}, {10, 20, 0}}, {{kAbs | kMove, 10, 20}}},
    {"LeftAndRightTogether",
     {{10, 20, 0}, {10, 20, 0x05}},
     {{kAbs | kMove, 10, 20}, {kAbs | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN, 10, 20}}},
    {"HighBitsOnly", {{10, 20, 0}, {10, 20, 0xF8}, {10, 20, 0x08}}, {{kAbs | kMove, 10, 20}}},
    {"MoveWithLeftHeld",
     {{10, 20, 1}, {30, 40, 1}},
     {{kAbs | kMove | MOUSEEVENTF_LEFTDOWN, 10, 20}, {kAbs | kMove, 30, 40}}},
    {"ReleaseInPlace",
     {{10, 20, 1}, {10, 20, 0}},
     {{kAbs | kMove | MOUSEEVENTF_LEFTDOWN, 10, 20}, {kAbs | MOUSEEVENTF_LEFTUP, 10, 20}}},
    {"MiddleAndSwap",
     {{10, 20, 0x02}, {10, 20, 0x04}},
     {{kAbs | kMove | MOUSEEVENTF_MIDDLEDOWN, 10, 20},
      {kAbs | MOUSEEVENTF_MIDDLEUP | MOUSEEVENTF_RIGHTDOWN, 10, 20}}},
    {"OnlyXChanges", {{10, 20, 0}, {11, 20, 0}}, {{kAbs | kMove, 10, 20}, {kAbs | kMove, 11, 20}}},
};

INSTANTIATE_TEST_SUITE_P(Pointer, PointerEventTest, testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return info.param.name; });

class PointerDeviceTest : public DeviceInputTest {};

TEST_F(PointerDeviceTest, MovesAndPressesOnTheDevice) {
  using orvix::device::Mouse;
  using orvix::device::MouseButton;
  CPointerInput pointer;
  pointer.PointerEvent(nullptr, 32767, 32767, 0x01);  // (120, 160) on 240 x 320
  auto at = CursorAt();
  EXPECT_EQ(at.x, 120);
  EXPECT_EQ(at.y, 160);
  EXPECT_TRUE(Mouse::Instance().IsDown(MouseButton::Left));

  pointer.PointerEvent(nullptr, 65261, 65330, 0x04);  // (239, 319)
  at = CursorAt();
  EXPECT_EQ(at.x, 239);
  EXPECT_EQ(at.y, 319);
  EXPECT_FALSE(Mouse::Instance().IsDown(MouseButton::Left));
  EXPECT_TRUE(Mouse::Instance().IsDown(MouseButton::Right));
}

}  // namespace
