#include "shell/win_main.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "shell/globals.h"
#include "shell/resources/resource.h"
#include "shell/server_thread.h"
#include "shell/settings_dialog.h"
#include "support/cmdline_parser.h"

namespace {

// The settings key as WinMain opens it itself, to learn whether the saved
// settings can be read.
constexpr LPCWSTR kSettingsKey = u"Software\\Kestrane\\Orvix Svr";

void ApplyOption(CString& key, const CString& value, bool& portGiven, bool& nameGiven) {
  key.MakeLower();
  if (key == u"port") {
    g_strPort = value;
    ApplyPortText();
    portGiven = true;
  } else if (key == u"name") {
    g_strServerName = value;
    g_regSettings.WriteString(u"Server Name", g_strServerName);
    nameGiven = true;
  } else if (key == u"hidetray") {
    CString lowered = value;
    lowered.MakeLower();
    if (lowered == u"true") {
      g_bHideTray = 1;
    }
  }
}

void ReadSavedSettings(bool portGiven, bool nameGiven) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, 0,
                      nullptr, &key, &disposition) != ERROR_SUCCESS) {
    return;
  }
  if (!nameGiven) {
    g_strServerName = (LPCWSTR)g_regSettings.ReadString(u"Server Name", g_strDeviceName);
  }
  if (!portGiven) {
    g_nPort = int(g_regSettings.ReadDword(u"Port", 5900));
    g_strPort.Format(u"%d", g_nPort.load());
  }
  RegCloseKey(key);
}

void CreateServerWindow(HINSTANCE hInstance) {
  WNDCLASSW wc = {};
  wc.style = 0;
  wc.lpfnWndProc = ServerWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = nullptr;
  wc.hCursor = nullptr;
  wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW | 0x40000000);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kServerWindowClass;
  RegisterClassW(&wc);

  HWND hWnd = CreateWindowExW(WS_EX_DLGMODALFRAME, kServerWindowClass, kServerWindowTitle, 0, 0, 0,
                              20, 20, nullptr, nullptr, hInstance, nullptr);
  g_hWndServer = hWnd;
  ShowWindow(hWnd, SW_MINIMIZE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  CCmdLineParser parser(GetCommandLineW(), false);
  COptionMap::const_iterator pos = parser.Begin();
  CString key;
  CString value;
  bool portGiven = false;
  bool nameGiven = false;

  Sleep(2000);

  while (!parser.IsEnd(pos)) {
    parser.GetNext(pos, key, value);
    wprintf(u"Key: [%s], Val: [%s]\n", (LPCWSTR)key, (LPCWSTR)value);
    ApplyOption(key, value, portGiven, nameGiven);
  }

  g_strDeviceName = (LPCWSTR)g_regIdent.ReadString(u"Name", u"Pocket PC");
  ReadSavedSettings(portGiven, nameGiven);

  CreateServerWindow(hInstance);

  g_bPumpRunning = 1;
  g_hServerThread = CreateThread(nullptr, 0, ServerThread, nullptr, 0, nullptr);
  g_hPumpThread = CreateThread(nullptr, 0, MessagePumpThread, nullptr, 0, nullptr);

  g_hInstance = hInstance;
  InitCommonControls();
  HRSRC resource = FindResourceW(g_hInstance, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG);
  HGLOBAL dialog = LoadResource(g_hInstance, resource);
  DialogBoxIndirectParamW(g_hInstance, (LPCDLGTEMPLATEW)dialog, nullptr, SettingsDlgProc, 0);

  // The server thread may still be ending the connection that Exit dropped;
  // it must be done with g_server before exit destroys it.
  WaitForServerThread();
  g_hServerThread = nullptr;
  g_hPumpThread = nullptr;
  return 0;
}

void ApplyPortText() {
  std::string bytes;
  bytes.reserve(size_t(g_strPort.GetLength()));
  for (int i = 0; i < g_strPort.GetLength(); ++i) {
    bytes.push_back(char(g_strPort[i] & 0xFF));
  }
  // atoi's reading, without its undefined result on overflow: a number beyond
  // int's range is taken as the nearest int.
  long number = std::strtol(bytes.c_str(), nullptr, 10);
  if (number > INT_MAX) {
    number = INT_MAX;
  } else if (number < INT_MIN) {
    number = INT_MIN;
  }
  g_nPort = int(number);
  g_regSettings.WriteDword(u"Port", DWORD(g_nPort.load()));
}

CString ReadOwnerName() {
  constexpr DWORD kOwnerBytes = 768;
  WCHAR owner[kOwnerBytes / sizeof(WCHAR)] = {};
  if (!g_regOwner.ReadBinary(u"Owner", reinterpret_cast<BYTE*>(owner), kOwnerBytes)) {
    return CString();
  }
  return CString(owner, int(wcsnlen(owner, kOwnerBytes / sizeof(WCHAR))));
}
