// The program's icon in the notification tray. Main thread.
#pragma once

#include "platform/platform.h"

#define ID_TRAY_ICON 5000
// Callback message of the tray icon, sent to the window that added it with
// wParam = the icon id and lParam = the mouse message.
#define WM_TRAY_NOTIFY 3025

// Fills the tray-icon record (callback message and icon, no tip) and hands it
// to the shell with the operation (NIM_ADD, NIM_MODIFY, NIM_DELETE). Returns
// the shell's result.
BOOL NotifyTrayIcon(HWND hWnd, DWORD operation, UINT id, HICON icon);

BOOL AddTrayIcon(HWND hWnd, UINT id, HICON icon);
BOOL DeleteTrayIcon(HWND hWnd, UINT id, HICON icon);
BOOL ModifyTrayIcon(HWND hWnd, UINT id, HICON icon);
