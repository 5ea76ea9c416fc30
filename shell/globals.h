// The program's global objects and the settings and state variables that the
// main thread, the server thread and the message-pump threads share.
//
// The seven objects are built before main, in this order, and destroyed in
// the reverse order at exit: g_strPort, g_strServerName, g_strDeviceName,
// g_server, g_regOwner, g_regIdent, g_regSettings.
//
// Every variable that more than one thread touches is atomic; the threads
// take no lock.
#pragma once

#include <atomic>

#include "engine/rfb_server.h"
#include "platform/platform.h"
#include "support/qkregistry.h"

// The port as text: option "port", field 1004, or the decimal text of g_nPort.
extern CString g_strPort;
// The server name: option "name", saved "Server Name" or field 1003. Shown and
// saved, never sent to a viewer.
extern CString g_strServerName;
// The device name, value "Name" under HKEY_LOCAL_MACHINE "\Ident"; the server
// thread makes it the desktop name.
extern CString g_strDeviceName;

extern CRfbServer g_server;

extern CQKRegistry g_regOwner;     // HKEY_CURRENT_USER "\ControlPanel\Owner"
extern CQKRegistry g_regIdent;     // HKEY_LOCAL_MACHINE "\Ident"
extern CQKRegistry g_regSettings;  // HKEY_LOCAL_MACHINE "\SOFTWARE\Kestrane\Orvix Svr"

// The port to listen on. Written by the main thread (options, saved value,
// field 1004), read by the server thread before every listen.
extern std::atomic<int> g_nPort;
// The stop request: 1 until the server thread clears it as it starts; Exit and
// Restart set it. The dialog applies field edits only while it is 0.
extern std::atomic<int> g_bStopServer;
// 1 when option "hidetray" was "true": no tray icon this run. Main thread.
extern int g_bHideTray;
// The hidden window; set by WinMain before the threads start.
extern std::atomic<HWND> g_hWndServer;
// The program's instance, set by WinMain just before the dialog. Main thread.
extern HINSTANCE g_hInstance;
// The running server thread and the newest message-pump thread. Main thread.
extern HANDLE g_hServerThread;
extern HANDLE g_hPumpThread;
// Message-pump threads run while it is nonzero; nothing clears it.
extern std::atomic<int> g_bPumpRunning;
// 1 while the settings dialog is hidden. Main thread.
extern int g_bDialogHidden;
