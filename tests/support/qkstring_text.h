// Helpers for the string tests: a CQKString's state as a comparable value.
#pragma once

#include <optional>
#include <string>

#include "support/qkstring.h"

// The text of a string, or nullopt for a null string (no buffer).
inline std::optional<std::u16string> TextOf(const CQKString& s) {
  const LPCWSTR text = s;
  if (!text) return std::nullopt;
  return std::u16string(text, size_t(s.GetLength()));
}

// A string made from text; NULL makes a null string.
inline CQKString Str(LPCWSTR text) { return CQKString(text); }

// A string whose text holds a NUL: the characters of text, length chars long.
inline CQKString WithNul(const std::u16string& text) {
  CQKString s(u"");
  LPWSTR buffer = s.GetBuffer(int(text.size()));
  text.copy(buffer, text.size());
  s.ReleaseBuffer(int(text.size()));
  return s;
}

constexpr std::nullopt_t kNull = std::nullopt;
