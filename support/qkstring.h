// The support library's wide string: one heap buffer of WCHARs per object,
// never shared. A string is null (no buffer) or has a buffer, also when it
// is empty; the comparisons tell the two apart.
//
// Growth is linear: a buffer is only ever replaced by one of exactly the
// requested room plus 16 characters, zeroed before the old buffer's whole
// capacity is copied to its start, and never shrinks. One request for room
// covers at most QKSTRING_MAX_REQUEST characters plus the terminator; a
// larger request, or one the heap cannot supply, refuses the whole operation
// and leaves the string as it was.
//
// Used by one thread at a time.
#pragma once

#include "platform/platform.h"

class CQKString {
 public:
  // The most characters one request for room may ask for (terminator not counted).
  static constexpr DWORD QKSTRING_MAX_REQUEST = 65536;
  // Room added beyond every request.
  static constexpr DWORD QKSTRING_GROWTH_SLACK = 16;

  // NULL makes a null string; any other text (the empty one too) a string
  // with a buffer holding a copy of it.
  CQKString(LPCWSTR pszText);
  // Null when other is null; otherwise a buffer of its own with other's text
  // up to its first NUL.
  CQKString(const CQKString& other);
  virtual ~CQKString();

  // NULL or a null string makes this string null; any other text replaces
  // the contents (a large enough buffer is reused). The text may point into
  // this string's own buffer.
  void operator=(LPCWSTR pszText);
  void operator=(const CQKString& other);

  // Appends the text; on a null string the same as assigning it. NULL adds
  // nothing. Returns the buffer.
  LPCWSTR operator+=(LPCWSTR pszText);
  // Appends one character (asks for room for one more than that). Returns
  // the buffer.
  LPCWSTR AppendChar(WCHAR ch);
  // A copy of this string with the text appended.
  CQKString operator+(LPCWSTR pszText) const;

  // Direct writing: makes room for nCount + 1 characters and a terminator
  // and hands out the buffer; text and length are left as they were. The
  // caller writes at most capacity - 1 characters and a NUL, and calls no
  // other operation until ReleaseBuffer. NULL when the room is refused.
  LPWSTR GetBuffer(int nCount);
  // Ends a direct write: -1 counts the length up to the first NUL; any
  // other value (as an unsigned count, cut to capacity - 1) becomes the
  // length, with a NUL written there. Returns the length; 0 on a null string.
  int ReleaseBuffer(int nLength);

  // The growth rule: room for dwCount characters and a terminator. FALSE,
  // with nothing changed, when dwCount is above QKSTRING_MAX_REQUEST or the
  // heap has no buffer to give.
  BOOL AllocBuffer(DWORD dwCount);

  int GetLength() const { return m_nLength; }
  // The buffer; NULL for a null string.
  operator LPCWSTR() const { return m_pszData; }

  // Equality ignoring case (as _wcsicmp). A null string equals NULL and the
  // empty text; a string with a buffer takes NULL as the empty text.
  BOOL EqualsNoCase(LPCWSTR pszText) const;
  // As EqualsNoCase, except that a string with a buffer never equals a null
  // one: null == empty holds, empty == null does not.
  BOOL operator==(const CQKString& other) const;
  BOOL operator!=(const CQKString& other) const;

 protected:
  // Whether text lies inside this string's buffer, so that growth would
  // free it before it is copied.
  bool PointsIntoBuffer(LPCWSTR pszText) const;

  WCHAR* m_pszData;       // NULL for a null string
  int m_nLength;          // characters before the terminator
  DWORD m_nAllocLength;   // capacity in characters, terminator included
};
