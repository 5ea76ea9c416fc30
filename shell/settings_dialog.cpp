#include "shell/settings_dialog.h"

#include "shell/globals.h"
#include "shell/resources/resource.h"
#include "shell/server_thread.h"
#include "shell/tray_icon.h"
#include "shell/win_main.h"

namespace {

// Field limits in characters, the terminator included.
constexpr int kServerNameRoom = 16;
constexpr int kPortRoom = 6;

HICON LoadServerIcon() {
  return LoadIconW(g_hInstance, MAKEINTRESOURCEW(IDI_SERVER_ICON));
}

void HideAfterOk(HWND hDlg) {
  SHFullScreen(hDlg, SHFS_HIDETASKBAR);
  SHFullScreen(hDlg, SHFS_HIDESIPBUTTON);
  ShowWindow(hDlg, SW_HIDE);
  g_bDialogHidden = 1;
}

void HideAfterTap(HWND hDlg) {
  g_bDialogHidden = 1;
  SetForegroundWindow(hDlg);
  SHFullScreen(hDlg, SHFS_HIDETASKBAR);
  SHFullScreen(hDlg, SHFS_HIDESIPBUTTON);
  ShowWindow(hDlg, SW_HIDE);
}

void ShowAfterTap(HWND hDlg) {
  ShowWindow(hDlg, SW_SHOW);
  SetForegroundWindow(hDlg);
  SHFullScreen(hDlg, SHFS_SHOWTASKBAR);
  SHFullScreen(hDlg, SHFS_SHOWSIPBUTTON);
  g_bDialogHidden = 0;
}

void OnInitDialog(HWND hDlg) {
  SHINITDLGINFO info = {};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = hDlg;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
  SHInitDialog(&info);

  if (!g_bHideTray) {
    AddTrayIcon(hDlg, ID_TRAY_ICON, LoadServerIcon());
  }

  SetDlgItemTextW(hDlg, IDC_DEVICE_NAME, g_strDeviceName);
  SetDlgItemTextW(hDlg, IDC_SERVER_NAME, g_strServerName);
  g_strPort.Format(u"%d", g_nPort.load());
  SetDlgItemTextW(hDlg, IDC_PORT, g_strPort);

  // Hide as soon as the modal loop runs.
  PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
}

// Ends the server thread's work with g_server: the stop request, then the
// sockets closed (which drops a viewer and ends a pending accept), then the
// send thread stopped.
void StopServer() {
  g_server.CloseSockets();
  g_server.m_sendThread.Stop();
}

void OnExit(HWND hDlg) {
  g_bStopServer = 1;
  DeleteTrayIcon(hDlg, ID_TRAY_ICON, LoadServerIcon());
  StopServer();
  g_bDialogHidden = 1;
  SetForegroundWindow(hDlg);
  SHFullScreen(hDlg, SHFS_HIDETASKBAR);
  SHFullScreen(hDlg, SHFS_HIDESIPBUTTON);
  EndDialog(hDlg, IDOK);
}

void OnRestart() {
  g_bStopServer = 1;
  StopServer();
  // No two server threads may work with g_server at once.
  WaitForServerThread();
  g_hServerThread = CreateThread(nullptr, 0, ServerThread, nullptr, 0, nullptr);
  g_hPumpThread = CreateThread(nullptr, 0, MessagePumpThread, nullptr, 0, nullptr);
}

void OnServerNameEdit(HWND hDlg) {
  if (g_bStopServer) {
    return;
  }
  WCHAR text[kServerNameRoom] = {};
  GetDlgItemTextW(hDlg, IDC_SERVER_NAME, text, kServerNameRoom);
  g_strServerName = text;
  g_regSettings.WriteString(u"Server Name", g_strServerName);
}

void OnPortEdit(HWND hDlg) {
  if (g_bStopServer) {
    return;
  }
  WCHAR text[kPortRoom] = {};
  GetDlgItemTextW(hDlg, IDC_PORT, text, kPortRoom);
  g_strPort = text;
  ApplyPortText();
}

// Every notification of an edit field runs its handler: only the id counts.
BOOL OnCommand(HWND hDlg, WORD id) {
  switch (id) {
    case IDOK:
      if (!g_bDialogHidden) {
        HideAfterOk(hDlg);
      }
      return TRUE;
    case IDCANCEL:
      OnExit(hDlg);
      return TRUE;
    case IDC_RESTART:
      OnRestart();
      return TRUE;
    case IDC_SERVER_NAME:
      OnServerNameEdit(hDlg);
      return TRUE;
    case IDC_PORT:
      OnPortEdit(hDlg);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL CALLBACK SettingsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(hDlg);
      return TRUE;
    case WM_CLOSE:
      return TRUE;
    case WM_COMMAND:
      return OnCommand(hDlg, LOWORD(wParam));
    case WM_TRAY_NOTIFY:
      if (wParam == ID_TRAY_ICON && lParam == WM_LBUTTONDOWN) {
        if (g_bDialogHidden == 1) {
          ShowAfterTap(hDlg);
        } else {
          HideAfterTap(hDlg);
        }
      }
      return FALSE;
    default:
      return FALSE;
  }
}
