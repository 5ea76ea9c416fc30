#include "engine/pointer_input.h"

namespace {

struct ButtonFlags {
  int bit;
  DWORD down;
  DWORD up;
};

constexpr ButtonFlags kButtons[] = {
    {0x01, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {0x02, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
    {0x04, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
};

}  // namespace

// No scaled position is -1, so the first event always moves the pointer.
CPointerInput::CPointerInput() : m_lastButtons(0), m_lastY(-1), m_lastX(-1) {}

CPointerInput::~CPointerInput() = default;

void CPointerInput::PointerEvent(HWND, int x, int y, int buttonMask) {
  DWORD flags = MOUSEEVENTF_ABSOLUTE;
  bool changed = false;

  if (x != m_lastX || y != m_lastY) {
    flags |= MOUSEEVENTF_MOVE;
    m_lastX = x;
    m_lastY = y;
    changed = true;
  }
  for (const ButtonFlags& button : kButtons) {
    bool pressed = (buttonMask & button.bit) != 0;
    if (pressed == ((m_lastButtons & button.bit) != 0)) continue;
    flags |= pressed ? button.down : button.up;
    changed = true;
  }

  if (!changed) return;
  mouse_event(flags, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
  m_lastButtons = buttonMask;
}

void CPointerInput::ReleaseButtons(HWND window) {
  if ((m_lastButtons & 0x07) == 0) return;
  PointerEvent(window, m_lastX, m_lastY, 0);
}
