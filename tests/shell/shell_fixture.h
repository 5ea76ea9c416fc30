// Running the program in the test process: a registry of the test's own, the
// command line, WinMain on a thread of its own (which then owns the hidden
// window and the dialog, as the main thread does).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"
#include "platform/windows/device_user.h"

namespace shell_test {

using namespace std::chrono_literals;

// Waits until the condition holds; false when it did not within the bound.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 10s);

// Values as the registry file holds them now.
std::optional<DWORD> SavedDword(HKEY root, std::u16string_view key, std::u16string_view name);
std::optional<std::u16string> SavedString(HKEY root, std::u16string_view key,
                                          std::u16string_view name);

// Whether the tray holds icon id of the window.
bool TrayIconShown(HWND window, UINT id);
// The shell's taskbar and input-panel button.
bool TaskbarShown();
bool SipButtonShown();

inline constexpr std::u16string_view kSettingsKey = u"\\SOFTWARE\\Kestrane\\Orvix Svr";
inline constexpr std::u16string_view kIdentKey = u"\\Ident";

// A registry of the test's own, holding the three keys that the program's
// global objects create at start, and none of their values. The shell's
// variables are set back to their values at start.
class FreshStart {
 public:
  FreshStart();
  ~FreshStart();
  FreshStart(const FreshStart&) = delete;
  FreshStart& operator=(const FreshStart&) = delete;

 private:
  struct Impl;
  Impl* m_impl;
};

// WinMain with the given command-line arguments (as a shell hands them to the
// program, one per argument), run on a thread of its own until Exit.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> arguments);
  ~RunningProgram();  // Exit, if the test did not
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The settings dialog, once its modal loop runs; NULL when it never came.
  HWND Dialog() const { return m_dialog; }
  // Waits until the server thread has cleared the stop request.
  bool WaitForServerStart() const;
  // Handles everything posted to the dialog's thread before.
  void Sync() const;
  // Presses Exit and waits for WinMain; its result, or -1 when it did not end.
  int Exit();
  bool Ended() const { return m_ended; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_ended{false};
  std::atomic<int> m_result{-1};
  HWND m_dialog = nullptr;
};

}  // namespace shell_test
