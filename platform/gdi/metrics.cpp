#include "platform/gdi/metrics.h"

#include "platform/device/screen.h"

using orvix::device::Screen;

int GetSystemMetrics(int index) {
  auto g = Screen::Instance().Geometry();
  switch (index) {
    case SM_CXSCREEN: return g.width;
    case SM_CYSCREEN: return g.height;
    default: return 0;
  }
}

int GetDeviceCaps(HDC, int index) {
  auto g = Screen::Instance().Geometry();
  switch (index) {
    case BITSPIXEL: return g.depth;
    case PLANES: return 1;
    case HORZRES: return g.width;
    case VERTRES: return g.height;
    default: return 0;
  }
}
