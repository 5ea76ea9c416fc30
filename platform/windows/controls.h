// Layer internals: the window procedures of the built-in classes (the
// dialog class and the STATIC, BUTTON and EDIT controls).
#pragma once

#include "platform/windows/window_types.h"

namespace orvix::platform {

// Class name of dialogs.
inline constexpr const char16_t* kDialogClass = u"#32770";

LRESULT CALLBACK DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace orvix::platform
