// All of the program's global objects live in this one file, so that they are
// built in the order they are defined here and destroyed in the reverse
// order.
#include "shell/globals.h"

CString g_strPort;
CString g_strServerName;
CString g_strDeviceName;

CRfbServer g_server(0, CString("Orvix Svr PPC"));

CQKRegistry g_regOwner(HKEY_CURRENT_USER, u"\\ControlPanel\\Owner", TRUE);
CQKRegistry g_regIdent(HKEY_LOCAL_MACHINE, u"\\Ident", TRUE);
CQKRegistry g_regSettings(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrane\\Orvix Svr", TRUE);

// Constant-initialised: ready before any object above is built.
std::atomic<int> g_nPort{5900};
std::atomic<int> g_bStopServer{1};
int g_bHideTray = 0;
std::atomic<HWND> g_hWndServer{nullptr};
HINSTANCE g_hInstance = nullptr;
HANDLE g_hServerThread = nullptr;
HANDLE g_hPumpThread = nullptr;
std::atomic<int> g_bPumpRunning{0};
int g_bDialogHidden = 0;
