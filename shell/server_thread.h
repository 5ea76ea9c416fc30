// The background side of the program: the server thread that serves one
// viewer after another, the message-pump threads, and the hidden window
// through which other programs mark changed screen rectangles.
#pragma once

#include "platform/platform.h"

// Class and title by which other programs find the hidden window.
inline constexpr LPCWSTR kServerWindowClass = u"RFB";
inline constexpr LPCWSTR kServerWindowTitle = u"RFB Server";

// Posted to the hidden window: wParam = left << 16 | top, lParam = right << 16
// | bottom, in screen pixels, inclusive. The right edge is signed.
#define WM_MARK_CHANGED 0x7FFF

// Server thread: clears the stop request, gives g_server the device name and
// listens, handshakes and serves on g_nPort until the stop request is seen
// after a connection or a failed listen. A failed listen is tried again after
// 100 ms; a port that another program holds is said once on standard error
// for each run of such failures. Returns 0.
DWORD WINAPI ServerThread(LPVOID);

// Message-pump thread: a message loop filtered on the hidden window, for the
// life of the process. The window belongs to the main thread, so this loop
// receives none of its messages; the dialog's modal loop dispatches them.
DWORD WINAPI MessagePumpThread(LPVOID);

// Window procedure of the hidden window; runs on the main thread.
LRESULT CALLBACK ServerWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Main thread: waits for the server thread in g_hServerThread to end. The stop
// request and the closing of the sockets are repeated while it runs, since the
// thread may clear the request as it starts, or open a new listening socket
// just after the sockets were closed.
void WaitForServerThread();
