// The support library's registry key wrapper: one open key below a root,
// and named values below it read and written as bytes (REG_BINARY), 32-bit
// numbers (REG_DWORD, little-endian) and texts (REG_SZ with its NUL).
//
// The object owns its handle: the destructor closes it and a copy opens a
// handle of its own. Failures are reported through results (FALSE, the
// caller's default) and some through a line on the debugger output; nothing
// is thrown. The value operations use the handle without testing it, so a
// wrapper without a key still calls the registry, which fails.
//
// Used by one thread at a time.
#pragma once

#include "platform/platform.h"
#include "support/qkstring.h"

class CQKRegistry {
 public:
  // Opens the key at pszPath below hKeyRoot, or with bCreate creates it when
  // missing. GetKey() is NULL when that failed (with a trace).
  CQKRegistry(HKEY hKeyRoot, LPCWSTR pszPath, BOOL bCreate);
  // Opens the subkey named m_strName below source's key (the key itself, as
  // the name is empty), or none when source has none.
  CQKRegistry(const CQKRegistry& source);
  CQKRegistry& operator=(const CQKRegistry&) = delete;  // would share the handle
  virtual ~CQKRegistry();

  // TRUE when an open key was closed; nothing reopens it.
  BOOL Close();
  HKEY GetKey() const { return m_hKey; }

  // Copies the value's bytes, whatever its type. *pdwSize: room in, and out
  // the size stored (or needed when FALSE for lack of room). A NULL buffer
  // asks for the size.
  BOOL ReadBinary(LPCWSTR pszName, BYTE* pBuffer, DWORD* pdwSize);
  BOOL ReadBinary(LPCWSTR pszName, BYTE* pBuffer, DWORD dwSize);
  // FALSE without writing for NULL data.
  BOOL WriteBinary(LPCWSTR pszName, const BYTE* pData, DWORD dwSize);

  // The number that a value of at most 4 bytes forms (missing high bytes
  // zero). Otherwise the default, which is also stored unless it is 0xDEF0.
  DWORD ReadDword(LPCWSTR pszName, DWORD dwDefault);
  BOOL WriteDword(LPCWSTR pszName, DWORD dwValue);

  // A REG_SZ value's text up to its first NUL (or its end). A value of
  // another type, or one too large to read (over 65,534 bytes), gives the
  // default, not stored. A missing value gives the default and stores it.
  // A NULL default gives an empty string and stores nothing.
  CQKString ReadString(LPCWSTR pszName, LPCWSTR pszDefault);
  // Stores the text with its NUL; FALSE without writing for NULL.
  BOOL WriteString(LPCWSTR pszName, LPCWSTR pszText);

  // --- Enumeration, existence, deletion, type and size ---

  // Value kinds that GetValueType answers.
  enum { RegTypeNone = 0, RegTypeBinary = 1, RegTypeDword = 2, RegTypeString = 3, RegTypeMultiString = 4 };

  // Walks over the subkeys or the values in the registry's order, with one
  // cursor for both: a First restarts it at 0, every Next raises it first
  // (also after FALSE). Names of up to 259 characters come back in strName.
  // When a subkey step fails the name is emptied; a value step leaves it as
  // it was.
  BOOL GetFirstSubkey(CQKString& strName);
  BOOL GetNextSubkey(CQKString& strName);
  // Sets the cursor to dwIndex and fetches that subkey (a failure other
  // than the end of the list writes a trace with GetLastError()).
  BOOL GetSubkey(CQKString& strName, DWORD dwIndex);
  BOOL GetFirstValue(CQKString& strName);
  BOOL GetNextValue(CQKString& strName);

  BOOL SubkeyExists(LPCWSTR pszPath);
  // Whatever the value's type and size; FALSE, with a trace, for NULL.
  BOOL ValueExists(LPCWSTR pszName);
  BOOL DeleteValue(LPCWSTR pszName);
  // Deletes the subkey with everything below it, children first. FALSE for
  // NULL, a name that addresses no subkey ("" or backslashes only), a
  // missing key, or a part that cannot be deleted (what went stays gone).
  BOOL DeleteSubkey(LPCWSTR pszName);
  static BOOL DeleteKeyTree(HKEY hKeyParent, LPCWSTR pszName);

  // A RegType kind; RegTypeNone for a missing value.
  int GetValueType(LPCWSTR pszName);
  // Size in bytes; 0 for a missing value.
  DWORD GetValueSize(LPCWSTR pszName);

 private:
  HKEY m_hKey;             // NULL when no key is open
  DWORD m_dwDisposition;   // what the create reported; not read
  DWORD m_dwIndex;         // the enumeration cursor, one for subkeys and values
  CQKString m_strName;     // the key name the copy constructor and traces use; empty
};
