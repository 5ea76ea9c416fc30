// The desktop window's handle, shared by the GDI layer's files.
#pragma once

#include <cstdint>

#include "platform/text/types.h"

namespace orvix::platform {

inline HWND DesktopWindowHandle() { return reinterpret_cast<HWND>(uintptr_t{0xDE5C0}); }

}  // namespace orvix::platform
