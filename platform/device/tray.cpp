#include "platform/device/tray.h"

#include <algorithm>

namespace orvix::device {

Tray& Tray::Instance() {
  static Tray* tray = new Tray;
  return *tray;
}

bool Tray::Add(const TrayIcon& icon) {
  std::lock_guard lock(m_mutex);
  for (const TrayIcon& i : m_icons) {
    if (i.window == icon.window && i.id == icon.id) return false;
  }
  m_icons.push_back(icon);
  return true;
}

bool Tray::Replace(const TrayIcon& icon) {
  std::lock_guard lock(m_mutex);
  for (TrayIcon& i : m_icons) {
    if (i.window == icon.window && i.id == icon.id) {
      i = icon;
      return true;
    }
  }
  return false;
}

bool Tray::Remove(uintptr_t window, uint32_t id) {
  std::lock_guard lock(m_mutex);
  auto it = std::find_if(m_icons.begin(), m_icons.end(),
                         [&](const TrayIcon& i) { return i.window == window && i.id == id; });
  if (it == m_icons.end()) return false;
  m_icons.erase(it);
  return true;
}

std::vector<TrayIcon> Tray::Icons() const {
  std::lock_guard lock(m_mutex);
  return m_icons;
}

std::optional<TrayIcon> Tray::Find(uint32_t id) const {
  std::lock_guard lock(m_mutex);
  for (const TrayIcon& i : m_icons) {
    if (i.id == id) return i;
  }
  return std::nullopt;
}

void Tray::Clear() {
  std::lock_guard lock(m_mutex);
  m_icons.clear();
}

Shell& Shell::Instance() {
  static Shell* shell = new Shell;
  return *shell;
}

ShellBars Shell::Bars() const {
  std::lock_guard lock(m_mutex);
  return m_bars;
}

void Shell::SetTaskbarVisible(bool visible) {
  std::lock_guard lock(m_mutex);
  m_bars.taskbarVisible = visible;
}

void Shell::SetInputPanelButtonVisible(bool visible) {
  std::lock_guard lock(m_mutex);
  m_bars.inputPanelButtonVisible = visible;
}

void Shell::Reset() {
  std::lock_guard lock(m_mutex);
  m_bars = ShellBars{};
}

}  // namespace orvix::device
