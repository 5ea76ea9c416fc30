// Notification tray icons. Icons are held by window and id on the device
// (device::Tray). While an icon with NIF_MESSAGE is there, the device's user
// taps it: its callback message is posted to its window (handled on the
// window's own thread) with wParam the id and lParam the mouse message,
// WM_LBUTTONDOWN for a tap.
#pragma once

#include "platform/text/types.h"

typedef struct _NOTIFYICONDATAW {
  DWORD cbSize;  // sizeof(NOTIFYICONDATA); other sizes are refused
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[64];
} NOTIFYICONDATA, *PNOTIFYICONDATA;

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// NIM_ADD fails when the window already has an icon of that id, NIM_MODIFY
// and NIM_DELETE when it has none; a failure changes nothing.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);

namespace orvix::platform {

// The user taps the first icon with this id (any window). False when there
// is none or it takes no callbacks.
bool TapTrayIcon(UINT id, UINT mouseMessage = 0x0201 /* WM_LBUTTONDOWN */);

}  // namespace orvix::platform
