// Window classes and windows.
//
// A window belongs to the thread that creates it: its messages are queued to
// that thread (see messages.h). Windows paint nothing and get no WM_PAINT.
// DefWindowProcW keeps the window's text (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH) and answers every other message with 0; in particular it
// does not destroy a window on WM_CLOSE. All functions are thread-safe.
#pragma once

#include "platform/windows/window_types.h"

ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Sends WM_CREATE on the calling thread before it returns; a procedure that
// answers -1 makes creation fail (NULL).
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// SW_HIDE hides, SW_MINIMIZE shows minimised, the others show. Returns
// nonzero when the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A top-level window by class (without regard to case) and title; NULL for
// either matches any.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most maxCount - 1 characters and a NUL; returns the number copied.
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
HWND GetParent(HWND window);
