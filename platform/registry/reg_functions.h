// The registry functions of the device.
//
// Keys form one tree per predefined root. Paths are relative to the key
// given, components separated by '\'; one leading '\' is ignored, and key and
// value names are compared without regard to case (the device's case map).
// A NULL or empty value name addresses the key's unnamed value. Names that
// hold control characters (below U+0020) or unpaired surrogates cannot be
// stored: creating or setting one gives ERROR_INVALID_PARAMETER. Every change
// is written through to the registry file before the call returns (see
// registry_store.h); values keep their type and bytes exactly.
//
// Each open or create returns a handle of its own; closing it leaves other
// handles alone. A handle names its key by path: once the key is deleted the
// handle's calls fail with ERROR_KEY_DELETED. Failing calls return an error
// code other than ERROR_SUCCESS, set the thread's last error to it and leave
// their output arguments as they were (except the key result of an open or a
// create, which is set to NULL). Callable from any thread, before main and
// during exit.
#pragma once

#include "platform/process/last_error.h"
#include "platform/text/types.h"

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003u)

// Access masks are accepted and not checked: every handle has full access.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7

// Creates the key with every missing component of its path, or opens it
// when it exists (values untouched). An empty or NULL path gives a new handle
// to hKey's own key. *lpdwDisposition (when not NULL) tells which happened.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// ERROR_INVALID_HANDLE for NULL or a handle not open; a predefined root is
// accepted and stays usable.
LONG RegCloseKey(HKEY hKey);
// lpData NULL asks for the type and size only. With a buffer, *lpcbData is
// the room in bytes: when the value fits, exactly its bytes are copied
// (nothing added); otherwise ERROR_MORE_DATA, nothing copied, and *lpcbData
// and *lpType receive the size needed and the type. A missing value gives
// ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);
// Creates or replaces the value with exactly cbData bytes of type dwType
// (any number). lpData may be NULL only with cbData 0.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);
// Index-based enumeration. Subkeys come in the order of their names (case
// folded), values in the order in which they were first set; the order stays
// while the key is unchanged, and the items behind a deleted one move up by
// one. *lpcchName is the room in characters, the NUL included: a longer name
// gives ERROR_MORE_DATA and writes nothing. Past the last item:
// ERROR_NO_MORE_ITEMS. On success *lpcchName is the name's length.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                   LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
