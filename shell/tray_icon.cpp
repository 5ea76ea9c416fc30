#include "shell/tray_icon.h"

BOOL NotifyTrayIcon(HWND hWnd, DWORD operation, UINT id, HICON icon) {
  NOTIFYICONDATA data = {};
  data.cbSize = sizeof(data);
  data.hWnd = hWnd;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON;
  data.uCallbackMessage = WM_TRAY_NOTIFY;
  data.hIcon = icon;
  data.szTip[0] = 0;
  return Shell_NotifyIcon(operation, &data);
}

BOOL AddTrayIcon(HWND hWnd, UINT id, HICON icon) {
  return NotifyTrayIcon(hWnd, NIM_ADD, id, icon);
}

BOOL DeleteTrayIcon(HWND hWnd, UINT id, HICON icon) {
  return NotifyTrayIcon(hWnd, NIM_DELETE, id, icon);
}

BOOL ModifyTrayIcon(HWND hWnd, UINT id, HICON icon) {
  return NotifyTrayIcon(hWnd, NIM_MODIFY, id, icon);
}
