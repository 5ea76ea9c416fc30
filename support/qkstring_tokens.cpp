// CQKString: tokens, prefix and suffix tests, containment.
#include "support/qkstring.h"

#include "platform/platform.h"

namespace {

// Equal texts when ASCII letters are folded, and the same null state. Two
// texts equal this way have the same upper-cased copy, which is what the
// containment cache keeps.
bool SameUpperCase(const CQKString& a, const CQKString& b) {
  const LPCWSTR x = a, y = b;
  if (!x || !y) return !x && !y;
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i) {
    WCHAR cx = x[i], cy = y[i];
    if (cx >= u'a' && cx <= u'z') cx -= 32;
    if (cy >= u'a' && cy <= u'z') cy -= 32;
    if (cx != cy) return false;
  }
  return true;
}

}  // namespace

BOOL CQKString::ExtractToken(CQKString& source, const CQKString& delimiters) {
  source.TrimLeft();
  if (source.GetLength() == 0) return FALSE;

  WCHAR quote = 0;
  if (source.GetAt(0) == u'"' || source.GetAt(0) == u'\'') quote = source.GetAt(0);
  bool taken = false;
  for (int i = quote ? 1 : 0; i < source.GetLength() && !taken; ++i) {
    const WCHAR c = source.GetAt(UINT(i));
    if (quote) {
      if (c != quote) continue;
      // The closing quote and the one character after it are dropped.
      *this = source.Mid(1, UINT(i - 1));
      source = source.Mid(UINT(i + 2), UINT(-1));
      taken = true;
    } else if (delimiters.Find(c, 0) != -1) {
      *this = source.Left(UINT(i));
      source = source.Mid(UINT(i + 1), UINT(-1));
      taken = true;
    }
  }
  if (!taken) {
    *this = source;
    source = u"";
  }
  TrimLeft();
  TrimRight();
  return TRUE;
}

BOOL CQKString::StartsWith(LPCWSTR prefix, BOOL matchCase) const {
  if (!prefix) return FALSE;
  CQKString strPrefix(prefix);
  CQKString piece = Left(UINT(strPrefix.GetLength()));
  if (matchCase) {
    const LPCWSTR text = piece;
    return text ? wcscmp(text, strPrefix) == 0 : strPrefix.GetLength() == 0;
  }
  return piece.CompareNoCase(strPrefix) == 0;
}

BOOL CQKString::EndsWith(LPCWSTR suffix, BOOL matchCase) const {
  if (!suffix) return FALSE;
  CQKString strSuffix(suffix);
  CQKString piece = Right(strSuffix.GetLength());
  if (matchCase) {
    const LPCWSTR text = piece;
    return text ? wcscmp(text, strSuffix) == 0 : strSuffix.GetLength() == 0;
  }
  return piece.CompareNoCase(strSuffix) == 0;
}

BOOL CQKString::Contains(LPCWSTR text, BOOL matchCase) const {
  if (!text) return FALSE;
  if (matchCase) return Find(text, 0) != -1;

  // One entry, shared by the whole process: the text last searched and its
  // upper-cased copy. It is kept only for a text with the same upper-cased
  // copy; a comparison that folds more than ASCII letters, or that takes an
  // empty text for a null one, would keep a copy that does not match.
  static CQKString s_strLast(u"");
  static CQKString s_strLastUpper(u"");
  if (!SameUpperCase(s_strLast, *this)) {
    s_strLast = *this;
    s_strLastUpper = *this;
    s_strLastUpper.MakeUpper();
  }
  CQKString searched(text);
  searched.MakeUpper();
  return s_strLastUpper.Find(searched, 0) != -1;
}
