// The support library's diagnostics: a line formatted with the device's
// format language ("%s" a wide string, "%ld" a signed 32-bit number) and
// written to the debugger output as it is, at most WSPRINTF_MAX characters.
#pragma once

#include "platform/platform.h"

void DebugTrace(LPCWSTR pszFormat, ...);
