#include "platform/device/pointer_position.h"

#include <mutex>

namespace orvix::device {
namespace {

struct Position {
  std::mutex mutex;
  PointerPoint point;
};

Position& State() {
  static Position* position = new Position;
  return *position;
}

}  // namespace

PointerPoint PointerPosition() {
  std::lock_guard lock(State().mutex);
  return State().point;
}

void MovePointer(int x, int y) {
  std::lock_guard lock(State().mutex);
  State().point = {x, y};
}

}  // namespace orvix::device
