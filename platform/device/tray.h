// The simulated device's notification tray: the icons that programs put
// there, each known by the window that receives its callbacks and an id.
// Knows nothing of the platform's API: windows and icons are opaque values.
// Thread-safe; never destroyed.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvix::device {

struct TrayIcon {
  uintptr_t window = 0;
  uint32_t id = 0;
  uint32_t callbackMessage = 0;  // 0: the program asked for no callbacks
  uintptr_t icon = 0;
  std::u16string tip;
  bool operator==(const TrayIcon&) const = default;
};

class Tray {
 public:
  static Tray& Instance();

  // False (nothing changed) when an icon of that window and id is there.
  bool Add(const TrayIcon& icon);
  // False when there is no such icon.
  bool Replace(const TrayIcon& icon);
  bool Remove(uintptr_t window, uint32_t id);
  // Icons in the order they were added.
  std::vector<TrayIcon> Icons() const;
  // The first icon with that id, of any window.
  std::optional<TrayIcon> Find(uint32_t id) const;
  void Clear();

 private:
  Tray() = default;
  mutable std::mutex m_mutex;
  std::vector<TrayIcon> m_icons;
};

// The shell's bars: the taskbar and the input-panel button.
struct ShellBars {
  bool taskbarVisible = true;
  bool inputPanelButtonVisible = true;
};

class Shell {
 public:
  static Shell& Instance();
  ShellBars Bars() const;
  void SetTaskbarVisible(bool visible);
  void SetInputPanelButtonVisible(bool visible);
  void Reset();

 private:
  Shell() = default;
  mutable std::mutex m_mutex;
  ShellBars m_bars;
};

}  // namespace orvix::device
