#include "platform/device/keyboard.h"

namespace orvix::device {

Keyboard& Keyboard::Instance() {
  static Keyboard* keyboard = new Keyboard;
  return *keyboard;
}

void Keyboard::Press(uint8_t key) { Set(key, true); }

void Keyboard::Release(uint8_t key) { Set(key, false); }

void Keyboard::Set(uint8_t key, bool down) {
  std::lock_guard lock(m_mutex);
  m_down[key] = down;
}

bool Keyboard::IsDown(uint8_t key) const {
  std::lock_guard lock(m_mutex);
  return m_down[key];
}

std::vector<uint8_t> Keyboard::KeysDown() const {
  std::lock_guard lock(m_mutex);
  std::vector<uint8_t> keys;
  for (size_t key = 0; key < m_down.size(); ++key) {
    if (m_down[key]) keys.push_back(static_cast<uint8_t>(key));
  }
  return keys;
}

void Keyboard::ReleaseAll() {
  std::lock_guard lock(m_mutex);
  m_down.fill(false);
}

}  // namespace orvix::device
