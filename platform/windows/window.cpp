#include "platform/windows/window.h"

#include <algorithm>

#include "platform/process/last_error.h"
#include "platform/windows/messages.h"
#include "platform/windows/window_table.h"

using orvix::platform::WindowClass;
using orvix::platform::WindowInfo;
using orvix::platform::WindowTable;

namespace {

constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorClassAlreadyExists = 1410;
constexpr DWORD kErrorCannotFindClass = 1407;

LPCWSTR OrEmpty(LPCWSTR text) { return text ? text : u""; }

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass c;
  c.name = wc->lpszClassName;
  c.proc = wc->lpfnWndProc;
  c.style = wc->style;
  c.instance = wc->hInstance;
  c.background = wc->hbrBackground;
  ATOM atom = WindowTable::Instance().RegisterClass(c);
  if (!atom) SetLastError(kErrorClassAlreadyExists);
  return atom;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  WindowTable& table = WindowTable::Instance();
  if (!className || IS_INTRESOURCE(className)) {
    SetLastError(kErrorCannotFindClass);
    return nullptr;
  }
  auto windowClass = table.FindClass(className);
  if (!windowClass) {
    SetLastError(kErrorCannotFindClass);
    return nullptr;
  }
  if (parent && !table.Exists(parent)) {
    SetLastError(kErrorInvalidWindowHandle);
    return nullptr;
  }
  WindowInfo info;
  info.className = windowClass->name;
  info.text = OrEmpty(windowName);
  info.proc = windowClass->proc;
  info.kind = windowClass->kind;
  info.parent = parent;
  info.controlId = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<uintptr_t>(menu)) : 0;
  info.style = style;
  info.exStyle = exStyle;
  info.visible = (style & WS_VISIBLE) != 0;
  info.minimized = (style & WS_MINIMIZE) != 0;
  HWND window = table.Add(std::move(info));

  CREATESTRUCTW create{param,  instance, menu,  parent,    height,   width,
                       y,      x,        static_cast<LONG>(style), windowName, className, exStyle};
  if (windowClass->proc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    table.Remove(window);
    return nullptr;
  }
  return window;
}

BOOL ShowWindow(HWND window, int command) {
  bool visible = command != SW_HIDE;
  bool minimized = command == SW_MINIMIZE;
  WindowTable& table = WindowTable::Instance();
  if (!table.Exists(window)) {
    SetLastError(kErrorInvalidWindowHandle);
    return FALSE;
  }
  return table.SetVisible(window, visible, minimized) ? TRUE : FALSE;
}

BOOL IsWindow(HWND window) { return WindowTable::Instance().Exists(window) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
  auto info = WindowTable::Instance().Find(window);
  return info && info->visible ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window) {
  WindowTable& table = WindowTable::Instance();
  if (!table.Exists(window)) return FALSE;
  table.SetForeground(window);
  return TRUE;
}

HWND GetForegroundWindow() { return WindowTable::Instance().Foreground(); }

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowTable& table = WindowTable::Instance();
  switch (message) {
    case WM_SETTEXT:
      return table.SetText(window, OrEmpty(reinterpret_cast<LPCWSTR>(lParam))) ? TRUE : FALSE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      auto text = table.Text(window);
      if (!text || !buffer || wParam == 0) return 0;
      size_t n = std::min<size_t>(text->size(), static_cast<size_t>(wParam) - 1);
      std::copy_n(text->data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      auto text = table.Text(window);
      return text ? static_cast<LRESULT>(text->size()) : 0;
    }
    default:
      return 0;
  }
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  return WindowTable::Instance().FindTopLevel(className, windowName);
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!IsWindow(window)) {
    SetLastError(kErrorInvalidWindowHandle);
    return FALSE;
  }
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  if (!IsWindow(window)) {
    buffer[0] = 0;
    SetLastError(kErrorInvalidWindowHandle);
    return 0;
  }
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

HWND GetParent(HWND window) {
  auto info = WindowTable::Instance().Find(window);
  return info ? info->parent : nullptr;
}
