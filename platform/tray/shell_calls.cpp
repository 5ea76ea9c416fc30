#include "platform/tray/shell_calls.h"

#include "platform/device/tray.h"
#include "platform/windows/window.h"
#include "platform/windows/window_table.h"

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg)) return FALSE;
  orvix::platform::WindowTable::Instance().SetShellLayout(
      info->hDlg, (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) != 0,
      (info->dwFlags & SHIDIF_DONEBUTTON) != 0);
  return TRUE;
}

BOOL SHFullScreen(HWND requester, DWORD state) {
  if (!IsWindow(requester)) return FALSE;
  auto& shell = orvix::device::Shell::Instance();
  if (state & SHFS_SHOWTASKBAR) shell.SetTaskbarVisible(true);
  if (state & SHFS_HIDETASKBAR) shell.SetTaskbarVisible(false);
  if (state & SHFS_SHOWSIPBUTTON) shell.SetInputPanelButtonVisible(true);
  if (state & SHFS_HIDESIPBUTTON) shell.SetInputPanelButtonVisible(false);
  return TRUE;
}
