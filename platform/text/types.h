// Basic types and definitions of the device platform.
//
// The device is a 32-bit little-endian machine: DWORD, LONG and SOCKET are
// 32 bits, WCHAR is one UTF-16 code unit. Handles are opaque pointers; message
// parameters are pointer-sized so that they can carry addresses, and code that
// packs two 16-bit values into one cuts to 32 bits first (see LOWORD/HIWORD).
#pragma once

#include <sys/types.h>  // u_short, u_char

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int32_t BOOL;
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef int INT;
typedef char CHAR;
typedef uint8_t UCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef double DOUBLE;
typedef double DATE;
typedef int32_t HRESULT;
typedef DWORD LCID;
typedef WORD ATOM;
typedef DWORD REGSAM;

typedef char16_t WCHAR;
typedef char16_t OLECHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR TCHAR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef LONG* PLONG;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;

typedef void* HANDLE;
#define ORVIX_DECLARE_HANDLE(name) \
  struct name##__ {                \
    int unused;                    \
  };                               \
  typedef struct name##__* name
ORVIX_DECLARE_HANDLE(HWND);
ORVIX_DECLARE_HANDLE(HINSTANCE);
ORVIX_DECLARE_HANDLE(HKEY);
ORVIX_DECLARE_HANDLE(HDC);
ORVIX_DECLARE_HANDLE(HBITMAP);
ORVIX_DECLARE_HANDLE(HICON);
ORVIX_DECLARE_HANDLE(HBRUSH);
ORVIX_DECLARE_HANDLE(HMENU);
ORVIX_DECLARE_HANDLE(HRSRC);
ORVIX_DECLARE_HANDLE(HPALETTE);
#undef ORVIX_DECLARE_HANDLE
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HKEY* PHKEY;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

// Two 16-bit halves of a 32-bit value; wider parameters are cut to their low
// 32 bits first, as on the device.
#define LOWORD(v) ((WORD)(((DWORD)(uintptr_t)(v)) & 0xFFFF))
#define HIWORD(v) ((WORD)((((DWORD)(uintptr_t)(v)) >> 16) & 0xFFFF))
#define LOBYTE(v) ((BYTE)(((DWORD_PTR)(v)) & 0xFF))
#define HIBYTE(v) ((BYTE)((((DWORD_PTR)(v)) >> 8) & 0xFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKEINTRESOURCEW(i) ((LPWSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WCHAR) == 2,
              "device word sizes");
