#include "platform/text/wide.h"

#include "platform/text/unicode.h"

using orvix::platform::LowerUnit;
using orvix::platform::UpperUnit;

size_t wcslen(const WCHAR* s) {
  const WCHAR* p = s;
  while (*p) ++p;
  return size_t(p - s);
}

size_t wcsnlen(const WCHAR* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
  WCHAR* d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
  wcscpy(dst + wcslen(dst), src);
  return dst;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return int(uint16_t(*a)) - int(uint16_t(*b));
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    if (*a != *b || !*a) return int(uint16_t(*a)) - int(uint16_t(*b));
  }
  return 0;
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    int ca = LowerUnit(*a), cb = LowerUnit(*b);
    if (ca != cb || !ca) return ca - cb;
  }
  return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, size_t(-1)); }

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(const_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(const_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
  size_t n = wcslen(find);
  if (n == 0) return s;
  for (; *s; ++s) {
    if (*s == *find && wcsncmp(s, find, n) == 0) return s;
  }
  return nullptr;
}
WCHAR* wcsstr(WCHAR* s, const WCHAR* find) {
  return const_cast<WCHAR*>(wcsstr(const_cast<const WCHAR*>(s), find));
}

namespace {

// Parses like strtoul; sets *negative and returns the magnitude, saturating.
unsigned long long ParseNumber(const WCHAR* s, WCHAR** end, int base, bool* negative) {
  const WCHAR* p = s;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  *negative = false;
  if (*p == u'+' || *p == u'-') *negative = (*p++ == u'-');
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = (p[0] == u'0') ? 8 : 10;
  }
  unsigned long long value = 0;
  const WCHAR* digits = p;
  for (;; ++p) {
    int d;
    if (*p >= u'0' && *p <= u'9') d = *p - u'0';
    else if (*p >= u'a' && *p <= u'z') d = *p - u'a' + 10;
    else if (*p >= u'A' && *p <= u'Z') d = *p - u'A' + 10;
    else break;
    if (d >= base) break;
    if (value <= (~0ULL - d) / base) value = value * base + d;
    else value = ~0ULL;
  }
  if (end) *end = const_cast<WCHAR*>(p == digits ? s : p);
  return value;
}

}  // namespace

long wcstol(const WCHAR* s, WCHAR** end, int base) {
  bool neg;
  unsigned long long v = ParseNumber(s, end, base, &neg);
  const unsigned long long limit = neg ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL;
  if (v > limit) v = limit;
  return neg ? static_cast<long>(0 - v) : static_cast<long>(v);
}

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base) {
  bool neg;
  unsigned long long v = ParseNumber(s, end, base, &neg);
  return neg ? static_cast<unsigned long>(0 - v) : static_cast<unsigned long>(v);
}

int _wtoi(const WCHAR* s) { return static_cast<int>(wcstol(s, nullptr, 10)); }

DWORD CharLowerBuffW(LPWSTR s, DWORD cch) {
  for (DWORD i = 0; i < cch; ++i) s[i] = LowerUnit(s[i]);
  return cch;
}

DWORD CharUpperBuffW(LPWSTR s, DWORD cch) {
  for (DWORD i = 0; i < cch; ++i) s[i] = UpperUnit(s[i]);
  return cch;
}

LPWSTR CharLowerW(LPWSTR s) {
  CharLowerBuffW(s, DWORD(wcslen(s)));
  return s;
}

LPWSTR CharUpperW(LPWSTR s) {
  CharUpperBuffW(s, DWORD(wcslen(s)));
  return s;
}

BOOL IsCharAlphaW(WCHAR c) { return LowerUnit(c) != UpperUnit(c) || c == 0x00DF; }

BOOL IsCharAlphaNumericW(WCHAR c) { return IsCharAlphaW(c) || (c >= u'0' && c <= u'9'); }
