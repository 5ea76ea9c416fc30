#include "platform/device/mouse.h"

namespace orvix::device {

Mouse& Mouse::Instance() {
  static Mouse* mouse = new Mouse;
  return *mouse;
}

void Mouse::Set(MouseButton button, bool down) {
  std::lock_guard lock(m_mutex);
  m_down[static_cast<int>(button)] = down;
}

bool Mouse::IsDown(MouseButton button) const {
  std::lock_guard lock(m_mutex);
  return m_down[static_cast<int>(button)];
}

void Mouse::ReleaseAll() {
  std::lock_guard lock(m_mutex);
  for (bool& down : m_down) down = false;
}

}  // namespace orvix::device
