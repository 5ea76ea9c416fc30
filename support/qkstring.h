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

  // --- Substrings, search, trimming, case, formatting ---
  // Positions and counts are in characters from 0; a search that finds
  // nothing answers -1. Substrings are new strings made from the characters
  // as a text, so a NUL among them ends the result there.

  // The character at nIndex; 0 at or past the end.
  WCHAR GetAt(UINT nIndex) const;
  // The first nCount characters; a copy of the whole string (null for null)
  // when nCount is not less than the length.
  CQKString Left(UINT nCount) const;
  // nCount characters from nStart (-1 or a larger count: to the end); an
  // empty string when nStart is past the end.
  CQKString Mid(UINT nStart, UINT nCount = UINT(-1)) const;
  // The last nCount characters; the whole string when nCount exceeds the
  // length, an empty string for 0 or less.
  CQKString Right(int nCount) const;
  // The first exact occurrence at or after nStart (a negative start is 0);
  // -1 on a null string or with nStart past the end. NULL is the empty text,
  // which occurs at nStart itself.
  int Find(LPCWSTR pszText, int nStart = 0) const;
  int Find(WCHAR ch, int nStart = 0) const;
  // The last occurrence (occurrences may overlap); the empty text (or NULL)
  // answers the length.
  int ReverseFind(LPCWSTR pszText) const;
  // The first character that is in the set; -1 for none, for a NULL or
  // empty set and on a null string.
  int FindOneOf(LPCWSTR pszSet) const;
  // Remove leading / trailing blanks (U+0020 only).
  CQKString& TrimLeft();
  CQKString& TrimRight();
  CQKString& Trim();
  // Change the ASCII letters only.
  void MakeLower();
  void MakeUpper();
  // Raises the first letter of the first word of each sentence and of every
  // word that is not a small word ("a", "the", "of", ...), lowers the rest;
  // a word is a run of ASCII letters.
  void MakeTitleCase();
  // Ordering ignoring case: a null string sorts before every text, the empty
  // one included; NULL sorts before every string with a buffer.
  int CompareNoCase(LPCWSTR pszText) const;
  // Replaces the text with the formatted result (wsprintfW's format
  // language), cut at 2,048 characters; returns the new length. The
  // arguments may point into this string; a NULL format gives the empty text.
  int Format(LPCWSTR pszFormat, ...);

  // --- Replacing, escaping, tokens ---

  // Replaces every occurrence of pszOld, left to right, by pszNew (NULL
  // counts as the empty text) and returns how many; 0 without a change when
  // pszNew holds pszOld (an empty pszOld always), or when the result would
  // be longer than a string may hold.
  int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
  // chQuote, the text with every '"' written as "%22", chQuote.
  static CQKString Quote(LPCWSTR pszText, WCHAR chQuote);
  // Removes one pair of surrounding '"' and turns "%22" back into '"'. A
  // NULL text gives a null string.
  static CQKString Unquote(LPCWSTR pszText);
  // Two upper-case hexadecimal digits per character, of its low 8 bits.
  static CQKString ToHex(LPCWSTR pszText);
  // One character per pair of digits (either case; other characters count
  // as 0); the empty text for an odd length. A decoded 0 ends the text.
  static CQKString FromHex(LPCWSTR pszHex);
  // Takes the next token off strSource into this string: up to the first
  // character of strDelimiters, or between a pair of double quotes or of
  // apostrophes, trimmed of blanks. FALSE, nothing changed, when only blanks are left.
  BOOL ExtractToken(CQKString& strSource, const CQKString& strDelimiters);
  // Prefix and suffix tests; bCase TRUE makes letter case count. NULL: FALSE.
  BOOL StartsWith(LPCWSTR pszPrefix, BOOL bCase) const;
  BOOL EndsWith(LPCWSTR pszSuffix, BOOL bCase) const;
  // Whether the text occurs; without bCase ASCII letters are folded. The
  // folding path keeps the last searched string's upper-cased copy in one
  // process-wide cache: those calls must not run on two threads at once.
  BOOL Contains(LPCWSTR pszText, BOOL bCase) const;
  // Letters and digits as they are, every other character as '%' and its
  // 16-bit code in lower-case hexadecimal of at least two digits. A result
  // longer than a string may hold is cut behind the last piece that fits.
  CQKString UrlEncode() const;
  // This string becomes strText with &quot; &gt; &lt; decoded. TRUE.
  BOOL HtmlDecode(CQKString strText);

  // --- System texts, dates, resources ---

  // The system's message text for the calling thread's last error, as the
  // system gives it (line break included); empty when it has none.
  static CQKString GetLastErrorText();
  // Reads the text as a date in the user's locale into *pTime; FALSE (with a
  // line on the debugger output, *pTime untouched) when it is no date.
  BOOL ToSystemTime(SYSTEMTIME* pTime, DWORD dwFlags) const;
  // Replaces the text with *pTime as a date in the user's locale; FALSE,
  // text unchanged, when *pTime is no valid date.
  BOOL FromSystemTime(const SYSTEMTIME* pTime, DWORD dwFlags);
  // Loads string resource nID of the module (at most 1,023 characters); TRUE
  // when a non-empty string came. Otherwise FALSE and the text is empty.
  BOOL LoadString(HINSTANCE hInstance, UINT nID);

 protected:
  // Whether text lies inside this string's buffer, so that growth would
  // free it before it is copied.
  bool PointsIntoBuffer(LPCWSTR pszText) const;

  WCHAR* m_pszData;       // NULL for a null string
  int m_nLength;          // characters before the terminator
  DWORD m_nAllocLength;   // capacity in characters, terminator included
};
