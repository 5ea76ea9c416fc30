// The device's user and other programs, for tests and the device control:
// what someone holding the device does with its windows.
//
// Actions on a window run on the thread that owns it, in order with the
// messages posted to it before, while that thread is in a message loop
// (GetMessageW); from the owning thread itself they run at once. Each waits
// at most `timeout` for the owner and is then given up (it never runs late).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/window_types.h"

namespace orvix::platform {

inline constexpr std::chrono::milliseconds kUserTimeout{10000};

// Runs action on the window's thread; false when the window does not exist
// or its thread did not take the action in time.
bool RunOnWindowThread(HWND window, const std::function<void()>& action,
                       std::chrono::milliseconds timeout = kUserTimeout);
// Waits until the window's thread has handled everything posted to it before.
bool SyncWindow(HWND window, std::chrono::milliseconds timeout = kUserTimeout);

// The innermost modal dialog whose loop runs (on any thread), waiting for one
// up to timeout; NULL when none came.
HWND WaitForModalDialog(std::chrono::milliseconds timeout = kUserTimeout);
// The innermost running modal dialog that is visible, or NULL.
HWND VisibleDialog();

// How a window looks to the user: what the window system keeps of it.
struct WindowView {
  std::u16string className;
  std::u16string text;
  int controlId = 0;
  bool visible = false;
  bool minimized = false;
  bool fullScreen = false;  // sized to the screen by SHInitDialog
  bool doneButton = false;  // the caption's ok button (template or SHInitDialog)
  HICON icon = nullptr;     // the picture of an SS_ICON static
};
// Nothing for a window that does not exist.
std::optional<WindowView> ViewWindow(HWND window);
// A window's child windows (a dialog's controls), in creation order.
std::vector<HWND> ChildWindows(HWND parent);

struct DialogField {
  int id;
  std::u16string className;  // STATIC, BUTTON or EDIT
  std::u16string text;
};
// The dialog's controls that have an id, in template order.
std::vector<DialogField> DialogFields(HWND dialog);

// The user replaces an edit field's text: one change notification.
bool SetFieldText(HWND dialog, int id, std::u16string_view text,
                  std::chrono::milliseconds timeout = kUserTimeout);
// The user types text at the end of an edit field: one change notification
// per character.
bool TypeIntoField(HWND dialog, int id, std::u16string_view text,
                   std::chrono::milliseconds timeout = kUserTimeout);
// The user presses a button of the dialog.
bool PressButton(HWND dialog, int id, std::chrono::milliseconds timeout = kUserTimeout);

}  // namespace orvix::platform
