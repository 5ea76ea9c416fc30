// Layer-internal text helpers: UTF-8 <-> UTF-16, the case map, and the
// formatter behind wsprintfW, usable with an unbounded result.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/text/types.h"

namespace orvix::platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// 8-bit text as the device's narrow-to-wide conversion sees it (Latin-1).
std::u16string FromNarrow(const char* text);

WCHAR LowerUnit(WCHAR c);
WCHAR UpperUnit(WCHAR c);

// Appends the formatted text to out; stops after max characters.
void FormatWide(std::u16string& out, size_t max, LPCWSTR fmt, va_list ap);
std::u16string FormatWide(LPCWSTR fmt, ...);

}  // namespace orvix::platform
