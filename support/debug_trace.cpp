#include "support/debug_trace.h"

#include <cstdarg>

void DebugTrace(LPCWSTR pszFormat, ...) {
  WCHAR line[WSPRINTF_MAX + 1];
  va_list args;
  va_start(args, pszFormat);
  wvsprintfW(line, pszFormat, args);
  va_end(args);
  OutputDebugStringW(line);
}
