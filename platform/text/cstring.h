// The class library's CString: a reference-counted UTF-16 string.
//
// Copies share one buffer until either side changes it (the count is atomic,
// so copying from a string that another thread only reads is safe). Works in
// static initialisers: an empty string owns no buffer. Out of memory throws
// std::bad_alloc.
#pragma once

#include <memory>
#include <string>

#include "platform/text/types.h"

class CString {
 public:
  CString() = default;
  CString(const char* text);   // 8-bit text, widened unit by unit
  CString(LPCWSTR text);       // NULL gives the empty string
  CString(LPCWSTR text, int length);
  CString(WCHAR c, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(const char* text);

  operator LPCWSTR() const { return c_str(); }
  LPCWSTR GetString() const { return c_str(); }

  int GetLength() const { return m_text ? int(m_text->size()) : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  void Empty() { m_text.reset(); }
  WCHAR GetAt(int index) const { return c_str()[index]; }
  WCHAR operator[](int index) const { return GetAt(index); }
  void SetAt(int index, WCHAR c);

  CString& operator+=(const CString& other);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(WCHAR c);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);

  // Exact comparison of code units: <0, 0 or >0.
  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
  friend bool operator!=(const CString& a, LPCWSTR b) { return a.Compare(b) != 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

  CString& MakeLower();
  CString& MakeUpper();
  CString Mid(int first, int count = -1) const;
  CString Left(int count) const;
  CString Right(int count) const;
  int Find(WCHAR c, int start = 0) const;
  int Find(LPCWSTR text, int start = 0) const;
  CString& Trim();

  // Formats with the device's format language (see wsprintfW), unbounded.
  void Format(LPCWSTR fmt, ...);

  // Direct writing: the buffer holds at least minLength characters and a NUL
  // and is the string's own; ReleaseBuffer(-1) counts up to the first NUL.
  LPWSTR GetBuffer(int minLength);
  LPWSTR GetBuffer() { return GetBuffer(GetLength()); }
  void ReleaseBuffer(int newLength = -1);

 private:
  LPCWSTR c_str() const { return m_text ? m_text->c_str() : u""; }
  std::u16string& Own();

  std::shared_ptr<std::u16string> m_text;
};
