#include "platform/windows/window_table.h"

#include <algorithm>

#include "platform/windows/controls.h"

namespace orvix::platform {

std::u16string LowerName(std::u16string_view name) {
  std::u16string lower(name);
  for (auto& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

WindowTable& WindowTable::Instance() {
  static WindowTable* table = new WindowTable;
  return *table;
}

WindowTable::WindowTable() {
  auto builtIn = [this](const char16_t* name, WNDPROC proc, ControlKind kind) {
    WindowClass c;
    c.name = name;
    c.proc = proc;
    c.kind = kind;
    m_classes[LowerName(name)] = c;
  };
  builtIn(kDialogClass, DialogWindowProc, ControlKind::kDialog);
  builtIn(u"STATIC", ControlWindowProc, ControlKind::kStatic);
  builtIn(u"BUTTON", ControlWindowProc, ControlKind::kButton);
  builtIn(u"EDIT", ControlWindowProc, ControlKind::kEdit);
}

ATOM WindowTable::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || !windowClass.proc) return 0;
  std::lock_guard lock(m_mutex);
  auto [it, added] = m_classes.emplace(LowerName(windowClass.name), windowClass);
  if (!added) return 0;
  return m_nextAtom++;
}

std::optional<WindowClass> WindowTable::FindClass(std::u16string_view name) const {
  std::lock_guard lock(m_mutex);
  auto it = m_classes.find(LowerName(name));
  if (it == m_classes.end()) return std::nullopt;
  return it->second;
}

HWND WindowTable::Add(WindowInfo info) {
  std::lock_guard lock(m_mutex);
  info.handle = reinterpret_cast<HWND>(m_nextHandle);
  m_nextHandle += 0x10;
  info.queue = &MessageQueue::Current();
  HWND handle = info.handle;
  m_windows.emplace(handle, std::move(info));
  m_order.push_back(handle);
  return handle;
}

void WindowTable::Remove(HWND window) {
  std::lock_guard lock(m_mutex);
  m_windows.erase(window);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), window), m_order.end());
  if (m_foreground == window) m_foreground = nullptr;
}

std::optional<WindowInfo> WindowTable::Find(HWND window) const {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return std::nullopt;
  return it->second;
}

bool WindowTable::Exists(HWND window) const {
  std::lock_guard lock(m_mutex);
  return m_windows.count(window) != 0;
}

bool WindowTable::IsSelfOrDescendant(HWND window, HWND child) const {
  std::lock_guard lock(m_mutex);
  while (child) {
    if (child == window) return true;
    auto it = m_windows.find(child);
    if (it == m_windows.end()) return false;
    child = it->second.parent;
  }
  return false;
}

HWND WindowTable::FindTopLevel(LPCWSTR className, LPCWSTR title) const {
  std::u16string wantedClass = className ? LowerName(className) : u"";
  std::lock_guard lock(m_mutex);
  for (HWND handle : m_order) {
    const WindowInfo& w = m_windows.at(handle);
    if (w.parent) continue;
    if (className && LowerName(w.className) != wantedClass) continue;
    if (title && w.text != title) continue;
    return handle;
  }
  return nullptr;
}

std::vector<WindowInfo> WindowTable::Children(HWND parent) const {
  std::vector<WindowInfo> children;
  std::lock_guard lock(m_mutex);
  for (HWND handle : m_order) {
    const WindowInfo& w = m_windows.at(handle);
    if (w.parent == parent) children.push_back(w);
  }
  return children;
}

HWND WindowTable::ChildById(HWND parent, int id) const {
  std::lock_guard lock(m_mutex);
  for (HWND handle : m_order) {
    const WindowInfo& w = m_windows.at(handle);
    if (w.parent == parent && w.controlId == id) return handle;
  }
  return nullptr;
}

bool WindowTable::SetText(HWND window, std::u16string text) {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return false;
  it->second.text = std::move(text);
  return true;
}

std::optional<std::u16string> WindowTable::Text(HWND window) const {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return std::nullopt;
  return it->second.text;
}

bool WindowTable::SetVisible(HWND window, bool visible, bool minimized) {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return false;
  bool was = it->second.visible;
  it->second.visible = visible;
  it->second.minimized = minimized;
  return was;
}

void WindowTable::SetShellLayout(HWND window, bool fullScreen, bool doneButton) {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  it->second.fullScreen = it->second.fullScreen || fullScreen;
  it->second.doneButton = it->second.doneButton || doneButton;
}

void WindowTable::SetIcon(HWND window, HICON icon) {
  std::lock_guard lock(m_mutex);
  auto it = m_windows.find(window);
  if (it != m_windows.end()) it->second.icon = icon;
}

void WindowTable::SetForeground(HWND window) {
  std::lock_guard lock(m_mutex);
  if (m_windows.count(window)) m_foreground = window;
}

HWND WindowTable::Foreground() const {
  std::lock_guard lock(m_mutex);
  return m_foreground;
}

}  // namespace orvix::platform
