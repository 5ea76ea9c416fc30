// Layer internals: the window classes and every window of the process.
//
// Handles are never reused. All state is guarded by one mutex, which is
// never held while a window procedure runs. Never destroyed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/thread_queue.h"
#include "platform/windows/window_types.h"

namespace orvix::platform {

enum class ControlKind { kWindow, kDialog, kStatic, kButton, kEdit };

struct WindowClass {
  std::u16string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
  ControlKind kind = ControlKind::kWindow;
};

// A copy of one window's state, as taken under the table's lock.
struct WindowInfo {
  HWND handle = nullptr;
  std::u16string className;
  std::u16string text;
  WNDPROC proc = nullptr;
  DLGPROC dialogProc = nullptr;
  MessageQueue* queue = nullptr;
  HWND parent = nullptr;
  int controlId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  ControlKind kind = ControlKind::kWindow;
  bool visible = false;
  bool minimized = false;
  bool fullScreen = false;    // sized to the screen by the shell
  bool doneButton = false;    // the caption's ok button
  HICON icon = nullptr;       // SS_ICON statics
};

class WindowTable {
 public:
  static WindowTable& Instance();

  // Returns 0 when the name is taken or the class is incomplete.
  ATOM RegisterClass(const WindowClass& windowClass);
  std::optional<WindowClass> FindClass(std::u16string_view name) const;

  // Adds a window owned by the calling thread; fills in handle and queue.
  HWND Add(WindowInfo info);
  void Remove(HWND window);
  std::optional<WindowInfo> Find(HWND window) const;
  bool Exists(HWND window) const;
  // True when child is window or lies below it.
  bool IsSelfOrDescendant(HWND window, HWND child) const;
  // Top-level windows matching class and title (NULL matches any; class
  // without regard to case, title exactly), oldest first.
  HWND FindTopLevel(LPCWSTR className, LPCWSTR title) const;
  // Children of a window in creation order.
  std::vector<WindowInfo> Children(HWND parent) const;
  HWND ChildById(HWND parent, int id) const;

  bool SetText(HWND window, std::u16string text);
  std::optional<std::u16string> Text(HWND window) const;
  // Sets visibility; returns whether the window was visible before.
  bool SetVisible(HWND window, bool visible, bool minimized);
  void SetShellLayout(HWND window, bool fullScreen, bool doneButton);
  void SetIcon(HWND window, HICON icon);
  void SetForeground(HWND window);
  HWND Foreground() const;

 private:
  WindowTable();
  mutable std::mutex m_mutex;
  std::map<std::u16string, WindowClass> m_classes;  // keyed by lower-case name
  std::map<HWND, WindowInfo> m_windows;
  std::vector<HWND> m_order;
  uintptr_t m_nextHandle = 0x100010;  // above the desktop window's handle
  ATOM m_nextAtom = 0xC000;
  HWND m_foreground = nullptr;
};

std::u16string LowerName(std::u16string_view name);

}  // namespace orvix::platform
