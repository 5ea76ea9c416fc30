// CQKString: substrings, search, trimming, case and formatting.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/qkstring.h"

#include "platform/platform.h"

namespace {

// A new string from count characters as a text: a NUL among them ends it.
CQKString FromRange(const WCHAR* text, size_t count) {
  if (count == 0) return CQKString(u"");
  std::u16string copy(text, count);
  return CQKString(copy.c_str());
}

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

constexpr std::u16string_view kSmallWords[] = {u"a",    u"an",   u"the", u"and",  u"but", u"or", u"nor",
                                               u"at",   u"by",   u"for", u"from", u"in",  u"into", u"of",
                                               u"off",  u"on",   u"onto", u"out", u"to",  u"up", u"with"};

// The length of a format's result; longer results are cut there.
constexpr int kFormatLimit = 2048;

}  // namespace

WCHAR CQKString::GetAt(UINT index) const { return index < UINT(m_nLength) ? m_pszData[index] : WCHAR(0); }

CQKString CQKString::Left(UINT count) const {
  if (count >= UINT(m_nLength)) return CQKString(*this);
  return FromRange(m_pszData, count);
}

CQKString CQKString::Mid(UINT start, UINT count) const {
  const UINT length = UINT(m_nLength);
  if (start > length) return CQKString(u"");
  if (count == UINT(-1) || count > length - start) count = length - start;
  return FromRange(m_pszData + start, count);
}

CQKString CQKString::Right(int count) const {
  if (count > GetLength()) return CQKString(*this);
  // A count of 0 or less puts the start at or past the end: an empty string.
  return Mid(UINT(int64_t(GetLength()) - count), UINT(-1));
}

int CQKString::Find(LPCWSTR text, int start) const {
  if (start < 0) start = 0;
  if (!m_pszData || start > GetLength()) return -1;
  const std::u16string_view haystack(m_pszData, size_t(m_nLength));
  const size_t at = haystack.find(text ? text : u"", size_t(start));
  return at == std::u16string_view::npos ? -1 : int(at);
}

int CQKString::Find(WCHAR c, int start) const {
  const WCHAR text[2] = {c, 0};
  return Find(text, start);
}

int CQKString::ReverseFind(LPCWSTR text) const {
  // Occurrences may overlap, so the last one is the last start position at
  // which the text matches; the empty text matches at the very end.
  if (!m_pszData) return -1;
  const std::u16string_view haystack(m_pszData, size_t(m_nLength));
  const size_t at = haystack.rfind(text ? text : u"");
  return at == std::u16string_view::npos ? -1 : int(at);
}

int CQKString::FindOneOf(LPCWSTR set) const {
  if (!m_pszData || !set) return -1;
  const std::u16string_view chars(set);
  for (int i = 0; i < GetLength(); ++i) {
    if (chars.find(m_pszData[i]) != std::u16string_view::npos) return i;
  }
  return -1;
}

CQKString& CQKString::TrimLeft() {
  int blanks = 0;
  while (blanks < GetLength() && m_pszData[blanks] == u' ') ++blanks;
  if (blanks > 0) *this = Mid(UINT(blanks), UINT(-1));
  return *this;
}

CQKString& CQKString::TrimRight() {
  int keep = GetLength();
  while (keep > 0 && m_pszData[keep - 1] == u' ') --keep;
  if (keep < GetLength()) *this = Left(UINT(keep));
  return *this;
}

CQKString& CQKString::Trim() {
  TrimLeft();
  return TrimRight();
}

void CQKString::MakeLower() {
  for (int i = 0; i < GetLength(); ++i) {
    if (m_pszData[i] >= u'A' && m_pszData[i] <= u'Z') m_pszData[i] += 32;
  }
}

void CQKString::MakeUpper() {
  for (int i = 0; i < GetLength(); ++i) {
    if (m_pszData[i] >= u'a' && m_pszData[i] <= u'z') m_pszData[i] -= 32;
  }
}

void CQKString::MakeTitleCase() {
  bool sentenceStart = true;
  int pos = 0;
  while (pos < GetLength()) {
    WCHAR* word = m_pszData + pos;
    if (IsAsciiLetter(*word)) {
      int length = 0;
      while (pos + length < GetLength() && IsAsciiLetter(word[length])) ++length;
      for (int i = 0; i < length; ++i) {
        if (word[i] <= u'Z') word[i] += 32;
      }
      const std::u16string_view lowered(word, size_t(length));
      const bool small = std::find(std::begin(kSmallWords), std::end(kSmallWords), lowered) != std::end(kSmallWords);
      if (sentenceStart || !small) word[0] -= 32;
      sentenceStart = false;
      pos += length;
    } else {
      if (*word == u'.' || *word == u'?' || *word == u'!') sentenceStart = true;
      ++pos;
    }
  }
}

int CQKString::CompareNoCase(LPCWSTR text) const {
  if (!m_pszData) return text ? -1 : 0;
  if (!text) return 1;
  return _wcsicmp(m_pszData, text);
}

int CQKString::Format(LPCWSTR format, ...) {
  // Formatted aside first: an argument may be this string's own text, which
  // the growth below would free and the formatting would overwrite.
  WCHAR result[kFormatLimit + 1];
  va_list args;
  va_start(args, format);
  wvnsprintfW(result, kFormatLimit + 1, format, args);
  va_end(args);
  LPWSTR buffer = GetBuffer(kFormatLimit);
  if (!buffer) return GetLength();  // no room: the text stays
  std::copy_n(result, wcslen(result) + 1, buffer);
  return ReleaseBuffer(-1);
}
