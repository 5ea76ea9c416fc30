#include "platform/input/mouse_input.h"

#include <algorithm>

#include "platform/device/cursor.h"
#include "platform/device/input_record.h"
#include "platform/device/mouse.h"
#include "platform/device/screen.h"

namespace {

using orvix::device::MouseButton;

// Maps an absolute coordinate (0 to 65535 across the screen) to a pixel so
// that a pixel scaled with p * 65535 / extent comes back as p.
int AbsoluteToPixel(DWORD value, int extent) {
  int64_t pixel = (static_cast<int64_t>(value) * extent + 32767) / 65535;
  return static_cast<int>(std::min<int64_t>(pixel, extent - 1));
}

int Clamp(int64_t value, int extent) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, extent - 1));
}

void Move(DWORD flags, DWORD dx, DWORD dy) {
  auto screen = orvix::device::Screen::Instance().Geometry();
  auto& cursor = orvix::device::Cursor::Instance();
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    cursor.SetPosition(AbsoluteToPixel(dx, screen.width), AbsoluteToPixel(dy, screen.height));
  } else {
    auto at = cursor.Position();
    cursor.SetPosition(Clamp(int64_t{at.x} + static_cast<int32_t>(dx), screen.width),
                       Clamp(int64_t{at.y} + static_cast<int32_t>(dy), screen.height));
  }
}

}  // namespace

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  if (flags & MOUSEEVENTF_MOVE) Move(flags, dx, dy);

  struct Transition {
    DWORD flag;
    MouseButton button;
    bool down;
  };
  static constexpr Transition kTransitions[] = {
      {MOUSEEVENTF_LEFTDOWN, MouseButton::Left, true},     {MOUSEEVENTF_LEFTUP, MouseButton::Left, false},
      {MOUSEEVENTF_MIDDLEDOWN, MouseButton::Middle, true}, {MOUSEEVENTF_MIDDLEUP, MouseButton::Middle, false},
      {MOUSEEVENTF_RIGHTDOWN, MouseButton::Right, true},   {MOUSEEVENTF_RIGHTUP, MouseButton::Right, false},
  };
  auto& mouse = orvix::device::Mouse::Instance();
  for (const auto& t : kTransitions) {
    if (flags & t.flag) mouse.Set(t.button, t.down);
  }

  // Recorded last, so that whoever waits for the event finds its effect.
  orvix::device::InputRecord::Instance().Add(orvix::device::MouseEventRecord{flags, dx, dy, data, extraInfo});
}
