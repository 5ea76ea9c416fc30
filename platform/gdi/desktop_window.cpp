#include "platform/gdi/desktop_window.h"

#include "platform/device/screen.h"
#include "platform/gdi/desktop_handle.h"

HWND GetDesktopWindow(void) { return orvix::platform::DesktopWindowHandle(); }

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (window != orvix::platform::DesktopWindowHandle() || !rect) return FALSE;
  auto g = orvix::device::Screen::Instance().Geometry();
  *rect = {0, 0, g.width, g.height};
  return TRUE;
}
