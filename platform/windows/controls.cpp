#include "platform/windows/controls.h"

#include "platform/windows/window.h"
#include "platform/windows/window_table.h"

namespace orvix::platform {

LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto info = WindowTable::Instance().Find(dialog);
  if (info && info->dialogProc) {
    BOOL handled = info->dialogProc(dialog, message, wParam, lParam);
    if (handled) return handled;
  }
  // The dialog procedure left it: closing is the procedure's decision alone.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(dialog, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(control, message, wParam, lParam);
}

}  // namespace orvix::platform
