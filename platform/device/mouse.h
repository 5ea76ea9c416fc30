// The simulated device's mouse buttons: which of left, middle and right are
// held. Injected mouse events press and release them. Thread-safe; never
// destroyed.
#pragma once

#include <mutex>

namespace orvix::device {

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

class Mouse {
 public:
  static Mouse& Instance();

  void Set(MouseButton button, bool down);
  bool IsDown(MouseButton button) const;
  void ReleaseAll();

 private:
  Mouse() = default;
  mutable std::mutex m_mutex;
  bool m_down[3] = {};
};

}  // namespace orvix::device
