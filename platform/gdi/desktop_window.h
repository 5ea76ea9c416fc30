// The desktop window: the whole screen. Its rectangle is 0, 0 and the
// screen's current width and height, so it follows a turn at once.
// GetWindowRect knows only the desktop window here; it fails for others.
#pragma once

#include "platform/text/types.h"

HWND GetDesktopWindow(void);
BOOL GetWindowRect(HWND window, RECT* rect);
