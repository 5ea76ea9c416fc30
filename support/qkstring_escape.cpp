// CQKString: replacing, quoting, hexadecimal, URL and HTML escaping.
#include <algorithm>
#include <cstdint>

#include "support/qkstring.h"

#include "platform/platform.h"

namespace {

const WCHAR kHexDigits[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                              u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F'};

// The value of an upper-case hexadecimal digit; anything else counts as 0.
int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

bool IsUrlSafe(WCHAR c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The most room one request may ask for.
constexpr int kMaxRoom = 65535;

}  // namespace

int CQKString::Replace(LPCWSTR searched, LPCWSTR replacement) {
  // A NULL text counts as the empty one, so a NULL searched text is refused.
  CQKString strSearched(searched ? searched : u"");
  CQKString strReplacement(replacement ? replacement : u"");
  // Refused when the replacement holds the searched text (the empty text
  // included), since every replacement would then bring a new occurrence.
  if (strReplacement.Find(strSearched, 0) != -1) return 0;

  // Occurrences do not overlap and the search goes on behind each inserted
  // replacement, so they are those of the text as it is now. A result longer
  // than one string may hold is refused as a whole: rebuilt piece by piece,
  // the text would lose its rest at the first append that the class refuses.
  int64_t occurrences = 0;
  for (int at = Find(strSearched, 0); at != -1; at = Find(strSearched, at + strSearched.GetLength())) ++occurrences;
  const int64_t newLength =
      GetLength() + occurrences * (int64_t(strReplacement.GetLength()) - strSearched.GetLength());
  if (newLength > int64_t(QKSTRING_MAX_REQUEST)) return 0;

  int count = 0;
  int pos = 0;
  for (;;) {
    const int at = Find(strSearched, pos);
    if (at == -1) return count;
    CQKString rest = Mid(UINT(at + strSearched.GetLength()), UINT(-1));
    *this = Left(UINT(at));
    *this += strReplacement;
    *this += rest;
    ++count;
    pos = at + strReplacement.GetLength();
  }
}

CQKString CQKString::Quote(LPCWSTR text, WCHAR quote) {
  CQKString escaped(text ? text : u"");
  escaped.Replace(u"\"", u"%22");
  CQKString result(u"");
  result.AppendChar(quote);
  result += escaped;
  result.AppendChar(quote);
  return CQKString(result);  // a copy: a NUL quote character ends the text
}

CQKString CQKString::Unquote(LPCWSTR text) {
  CQKString result(text);
  const int length = result.GetLength();
  if (length < 2) return result;
  if (result.GetAt(0) == u'"' && result.GetAt(UINT(length - 1)) == u'"') result = result.Mid(1, UINT(length - 2));
  result.Replace(u"%22", u"\"");
  return result;
}

CQKString CQKString::ToHex(LPCWSTR text) {
  CQKString result(u"");
  if (!text) return result;
  for (const WCHAR* p = text; *p; ++p) {
    const unsigned byte = *p & 0xFFu;
    result.AppendChar(kHexDigits[byte >> 4]);
    result.AppendChar(kHexDigits[byte & 15]);
  }
  return result;
}

CQKString CQKString::FromHex(LPCWSTR text) {
  CQKString digits(text);
  digits.MakeUpper();
  CQKString result(u"");
  if (digits.GetLength() % 2 != 0) return result;
  for (int i = 0; i < digits.GetLength(); i += 2) {
    unsigned byte = unsigned(HexValue(digits.GetAt(UINT(i))));
    byte = (byte << 4) & 0xFFu;
    byte += unsigned(HexValue(digits.GetAt(UINT(i + 1))));
    result.AppendChar(WCHAR(byte));
  }
  return CQKString(result);  // a copy: a decoded 0 ends the text
}

CQKString CQKString::UrlEncode() const {
  CQKString result(u"");
  // The reservation only saves growth steps; it stays within one request.
  result.GetBuffer(std::min(2 * GetLength(), kMaxRoom));
  // An encoding longer than one string may hold is cut behind the last
  // piece that fits, so that no piece goes missing in the middle.
  bool full = false;
  auto append = [&result, &full](const CQKString& piece) {
    const int before = result.GetLength();
    result += piece;
    full = result.GetLength() != before + piece.GetLength();
  };
  CQKString escape(u"");  // one buffer for every escape
  int runStart = -1;
  for (int i = 0; i < GetLength() && !full; ++i) {
    const WCHAR c = GetAt(UINT(i));
    if (IsUrlSafe(c)) {
      if (runStart < 0) runStart = i;
      continue;
    }
    if (runStart >= 0) {
      append(Mid(UINT(runStart), UINT(i - runStart)));
      runStart = -1;
      if (full) break;
    }
    escape.Format(u"%%%02x", unsigned(c));
    append(escape);
  }
  if (runStart >= 0 && !full) append(Mid(UINT(runStart), UINT(-1)));
  result.ReleaseBuffer(-1);
  return result;
}

BOOL CQKString::HtmlDecode(CQKString text) {
  text.Replace(u"&quot;", u"\"");
  text.Replace(u"&gt;", u">");
  text.Replace(u"&lt;", u"<");
  *this = text;
  return TRUE;
}
