// The device's own desktop: what the screen shows when nothing has drawn on
// it. A title bar, a menu bar and a grid of icons over a blue gradient; the
// same picture for every size, laid out in proportion to it.
#pragma once

#include "platform/device/pixels.h"

namespace orvix::device {

void PaintDesktop(const PixelSurface& surface);

}  // namespace orvix::device
