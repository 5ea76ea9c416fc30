// The simulated device's keyboard: which keys are down, by key code (the
// device numbers its keys with the same codes the platform calls virtual
// keys). Injected events and the device's own user (tests, the device
// control) press and release keys here; a press of a key that is down, or a
// release of one that is up, changes nothing. Thread-safe; never destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvix::device {

class Keyboard {
 public:
  static Keyboard& Instance();

  void Press(uint8_t key);
  void Release(uint8_t key);
  void Set(uint8_t key, bool down);
  bool IsDown(uint8_t key) const;
  // Every key that is down, in ascending order of its code.
  std::vector<uint8_t> KeysDown() const;
  // Releases every key (tests start from a keyboard with nothing held).
  void ReleaseAll();

 private:
  Keyboard() = default;
  mutable std::mutex m_mutex;
  std::array<bool, 256> m_down{};
};

}  // namespace orvix::device
