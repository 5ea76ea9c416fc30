#include "platform/text/cstring.h"

#include <algorithm>
#include <cstdarg>

#include "platform/text/unicode.h"
#include "platform/text/wide.h"

using orvix::platform::FromNarrow;

CString::CString(const char* text) {
  if (text && *text) m_text = std::make_shared<std::u16string>(FromNarrow(text));
}

CString::CString(LPCWSTR text) {
  if (text && *text) m_text = std::make_shared<std::u16string>(text);
}

CString::CString(LPCWSTR text, int length) {
  if (text && length > 0) m_text = std::make_shared<std::u16string>(text, size_t(length));
}

CString::CString(WCHAR c, int repeat) {
  if (repeat > 0) m_text = std::make_shared<std::u16string>(size_t(repeat), c);
}

CString& CString::operator=(LPCWSTR text) {
  // The text may point into this string's own buffer: copy it first.
  CString copy(text);
  m_text = std::move(copy.m_text);
  return *this;
}

CString& CString::operator=(const char* text) {
  CString copy(text);
  m_text = std::move(copy.m_text);
  return *this;
}

std::u16string& CString::Own() {
  if (!m_text) {
    m_text = std::make_shared<std::u16string>();
  } else if (m_text.use_count() > 1) {
    m_text = std::make_shared<std::u16string>(*m_text);
  }
  return *m_text;
}

void CString::SetAt(int index, WCHAR c) {
  if (index >= 0 && index < GetLength()) Own()[size_t(index)] = c;
}

CString& CString::operator+=(const CString& other) {
  if (other.GetLength()) {
    std::u16string tail(other.c_str(), size_t(other.GetLength()));
    Own() += tail;
  }
  return *this;
}

CString& CString::operator+=(LPCWSTR text) { return *this += CString(text); }

CString& CString::operator+=(WCHAR c) {
  Own().push_back(c);
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCWSTR b) { return a + CString(b); }
CString operator+(LPCWSTR a, const CString& b) { return CString(a) + b; }

int CString::Compare(LPCWSTR text) const { return wcscmp(c_str(), text ? text : u""); }

int CString::CompareNoCase(LPCWSTR text) const { return _wcsicmp(c_str(), text ? text : u""); }

CString& CString::MakeLower() {
  if (GetLength()) CharLowerBuffW(Own().data(), DWORD(GetLength()));
  return *this;
}

CString& CString::MakeUpper() {
  if (GetLength()) CharUpperBuffW(Own().data(), DWORD(GetLength()));
  return *this;
}

CString CString::Mid(int first, int count) const {
  int length = GetLength();
  first = std::clamp(first, 0, length);
  if (count < 0 || count > length - first) count = length - first;
  return CString(c_str() + first, count);
}

CString CString::Left(int count) const { return Mid(0, std::max(count, 0)); }

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

int CString::Find(WCHAR c, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const WCHAR* p = wcschr(c_str() + start, c);
  return (p && *p) ? int(p - c_str()) : -1;
}

int CString::Find(LPCWSTR text, int start) const {
  if (start < 0 || start > GetLength() || !text) return -1;
  const WCHAR* p = wcsstr(c_str() + start, text);
  return p ? int(p - c_str()) : -1;
}

CString& CString::Trim() {
  std::u16string_view view(c_str(), size_t(GetLength()));
  size_t begin = view.find_first_not_of(u" \t\r\n");
  if (begin == std::u16string_view::npos) {
    Empty();
    return *this;
  }
  size_t end = view.find_last_not_of(u" \t\r\n");
  *this = CString(view.data() + begin, int(end - begin + 1));
  return *this;
}

void CString::Format(LPCWSTR fmt, ...) {
  std::u16string out;
  va_list ap;
  va_start(ap, fmt);
  orvix::platform::FormatWide(out, size_t(-1), fmt, ap);
  va_end(ap);
  m_text = out.empty() ? nullptr : std::make_shared<std::u16string>(std::move(out));
}

LPWSTR CString::GetBuffer(int minLength) {
  std::u16string& text = Own();
  // The caller writes up to minLength characters and a NUL; keep the text's
  // own characters and give zeros after them.
  if (minLength > int(text.size())) text.resize(size_t(minLength), u'\0');
  return text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (!m_text) return;
  std::u16string& text = Own();
  size_t room = text.size();
  size_t length = newLength < 0 ? wcsnlen(text.c_str(), room) : std::min(size_t(newLength), room);
  text.resize(length);
  if (text.empty()) m_text.reset();
}
