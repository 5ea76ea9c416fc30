#include "shell/server_thread.h"

#include <string>

#include "shell/globals.h"

namespace {

// Pause after a failed listen, so that a port held by another program does
// not keep a core busy.
constexpr DWORD kListenRetryMs = 100;
// How often WaitForServerThread repeats the stop while the thread runs.
constexpr DWORD kStopRepeatMs = 100;
constexpr DWORD kPumpErrorPauseMs = 100;

// A port that another program holds is said once, on standard error, while
// the retries go on quietly; otherwise the program would look as if it served.
void ReportPortInUse(int port) {
  orvix::platform::WriteToConsole(
      stderr, "orvix-server: port " + std::to_string(port & 0xFFFF) +
                  " is in use by another program; trying again until it is free\n");
}

}  // namespace

DWORD WINAPI ServerThread(LPVOID) {
  g_bStopServer = 0;
  g_server.m_name = g_strDeviceName;

  // The port whose being taken was said last; -1 after a listen that served
  // or failed otherwise, so that the next run of such failures is said again.
  int reportedPort = -1;
  while (!g_bStopServer) {
    // The port is read anew for every listen, so a port changed in the dialog
    // takes effect at the next one.
    int port = g_nPort;
    while (!g_bStopServer && g_server.Listen(port) == 0) {
      reportedPort = -1;
      if (g_server.Handshake() == 0) {
        g_server.m_sendThread.Start();
        g_server.ProcessClientMessages(g_hWndServer);
        g_server.m_sendThread.Stop();
      }
      // The listening socket stays open for the viewers queued behind this
      // one; Exit and Restart close it.
      g_server.CloseClientSocket();
      port = g_nPort;
    }
    if (!g_bStopServer) {
      if (WSAGetLastError() != WSAEADDRINUSE) {
        reportedPort = -1;
      } else if (port != reportedPort) {
        ReportPortInUse(port);
        reportedPort = port;
      }
      Sleep(kListenRetryMs);
    }
  }
  // No viewer may queue on a port that nobody serves any more.
  g_server.CloseSockets();
  return 0;
}

DWORD WINAPI MessagePumpThread(LPVOID) {
  MSG msg;
  while (g_bPumpRunning) {
    // A quit (0) only ends the inner loop. An error (-1) is no message; it is
    // not dispatched, and the next try waits a little so that a lasting error
    // does not spin.
    BOOL result;
    while ((result = GetMessageW(&msg, g_hWndServer, 0, 0)) != 0 && result != -1) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (result == -1) {
      Sleep(kPumpErrorPauseMs);
    }
  }
  return 0;
}

LRESULT CALLBACK ServerWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      return 0;
    case WM_MARK_CHANGED: {
      int left = HIWORD(wParam);
      int top = LOWORD(wParam);
      int right = SHORT(HIWORD(lParam));
      int bottom = LOWORD(lParam);
      g_server.m_sendThread.MarkDirty(left, top, right, bottom);
      return 0;
    }
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

void WaitForServerThread() {
  while (WaitForSingleObject(g_hServerThread, kStopRepeatMs) == WAIT_TIMEOUT) {
    g_bStopServer = 1;
    g_server.CloseSockets();
  }
}
