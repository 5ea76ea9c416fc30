// Where the device's pointer is, in screen pixels. Thread-safe; never
// destroyed.
#pragma once

namespace orvix::device {

struct PointerPoint {
  int x = 0;
  int y = 0;
};

PointerPoint PointerPosition();
void MovePointer(int x, int y);

}  // namespace orvix::device
