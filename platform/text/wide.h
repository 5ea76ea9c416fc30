// The device's wide run-time functions, on 16-bit UTF-16 units.
//
// These are char16_t overloads beside the C library's wchar_t functions; they
// never depend on the C locale. Case folding is the device's own Unicode
// mapping (see case_map.h), shared by _wcsicmp and CharLowerBuffW.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cwchar>  // first, so that std:: sees only the C library's own

#include "platform/text/types.h"

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t max);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
long wcstol(const WCHAR* s, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);
int _wtoi(const WCHAR* s);

// Lowers / raises exactly cch units in place (NULs included); returns cch.
DWORD CharLowerBuffW(LPWSTR s, DWORD cch);
DWORD CharUpperBuffW(LPWSTR s, DWORD cch);
LPWSTR CharLowerW(LPWSTR s);
LPWSTR CharUpperW(LPWSTR s);
BOOL IsCharAlphaW(WCHAR c);
BOOL IsCharAlphaNumericW(WCHAR c);

// The device's formatter: %s is a wide string, %S / %hs an 8-bit one, %c a
// wide character, %d %i %u %x %X %o take 32-bit arguments (with or without
// l), %I64d / %ll 64-bit; flags - + 0 blank #, width and precision (also *;
// either is cut to 65,536). A NULL format gives the empty text.
// wsprintfW writes at most WSPRINTF_MAX characters and a NUL: longer results
// are cut there. The result is the number of characters written.
#define WSPRINTF_MAX 2048
int wsprintfW(LPWSTR buf, LPCWSTR fmt, ...);
int wvsprintfW(LPWSTR buf, LPCWSTR fmt, va_list ap);
// Bounded form: writes at most cch - 1 characters and a NUL (nothing when
// cch is 0); returns the number written.
int wvnsprintfW(LPWSTR buf, int cch, LPCWSTR fmt, va_list ap);
int wnsprintfW(LPWSTR buf, int cch, LPCWSTR fmt, ...);

// Formats with the device's format language and writes UTF-8 to stdout;
// -1 when the text did not go out (dropped, see process/console_output.h).
int wprintf(LPCWSTR fmt, ...);
