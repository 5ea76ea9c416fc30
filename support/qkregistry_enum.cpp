// CQKRegistry: enumeration, existence tests, deletion, value type and size.
#include "support/qkregistry.h"

#include "support/debug_trace.h"

namespace {

// Room for a subkey or value name, its terminator included.
constexpr DWORD kNameRoom = 260;

// Fetches the name of the subkey (or value) at index into name; the
// enumeration call's result.
LONG EnumName(HKEY key, DWORD index, CQKString& name, bool subkey) {
  LPWSTR buffer = name.GetBuffer(int(kNameRoom));
  if (!buffer) return ERROR_NOT_ENOUGH_MEMORY;
  DWORD size = kNameRoom;
  const LONG result = subkey ? RegEnumKeyExW(key, index, buffer, &size, nullptr, nullptr, nullptr, nullptr)
                             : RegEnumValueW(key, index, buffer, &size, nullptr, nullptr, nullptr, nullptr);
  name.ReleaseBuffer(-1);
  return result;
}

BOOL SubkeyStep(HKEY key, DWORD index, CQKString& name) {
  if (EnumName(key, index, name, true) == ERROR_SUCCESS) return TRUE;
  name = u"";
  return FALSE;
}

// A name that addresses no subkey: the key itself once the platform has
// dropped its leading backslash. Deleting "it" would delete the whole tree
// below the key that was given.
bool NamesNoSubkey(LPCWSTR name) {
  while (*name == u'\\') ++name;
  return *name == 0;
}

}  // namespace

BOOL CQKRegistry::GetFirstSubkey(CQKString& name) {
  m_dwIndex = 0;
  return SubkeyStep(m_hKey, m_dwIndex, name);
}

BOOL CQKRegistry::GetNextSubkey(CQKString& name) {
  ++m_dwIndex;
  return SubkeyStep(m_hKey, m_dwIndex, name);
}

BOOL CQKRegistry::GetSubkey(CQKString& name, DWORD index) {
  m_dwIndex = index;
  const LONG result = EnumName(m_hKey, m_dwIndex, name, true);
  if (result == ERROR_SUCCESS) return TRUE;
  if (result != ERROR_NO_MORE_ITEMS) DebugTrace(u"CQKRegistry::GetSubkey() : RegEnumKeyEx() Error#%ld\n", LONG(GetLastError()));
  name = u"";
  return FALSE;
}

BOOL CQKRegistry::GetFirstValue(CQKString& name) {
  m_dwIndex = 0;
  return EnumName(m_hKey, m_dwIndex, name, false) == ERROR_SUCCESS;
}

BOOL CQKRegistry::GetNextValue(CQKString& name) {
  ++m_dwIndex;
  return EnumName(m_hKey, m_dwIndex, name, false) == ERROR_SUCCESS;
}

BOOL CQKRegistry::SubkeyExists(LPCWSTR path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(m_hKey, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

BOOL CQKRegistry::ValueExists(LPCWSTR name) {
  if (!name) {
    DebugTrace(u"CQKRegistry::ValueExists() Invalid Key specified\n");
    return FALSE;
  }
  DWORD type = 0;
  DWORD size = 0;
  return RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

BOOL CQKRegistry::DeleteValue(LPCWSTR name) { return RegDeleteValueW(m_hKey, name) == ERROR_SUCCESS; }

BOOL CQKRegistry::DeleteSubkey(LPCWSTR name) { return DeleteKeyTree(m_hKey, name); }

BOOL CQKRegistry::DeleteKeyTree(HKEY parent, LPCWSTR name) {
  if (!name || NamesNoSubkey(name)) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  // Children first; each deleted child frees index 0 for the next one.
  CQKString child(u"");
  while (SubkeyStep(key, 0, child)) {
    if (!DeleteKeyTree(key, child)) {
      RegCloseKey(key);
      return FALSE;
    }
  }
  RegCloseKey(key);
  return RegDeleteKeyW(parent, name) == ERROR_SUCCESS;
}

int CQKRegistry::GetValueType(LPCWSTR name) {
  DWORD type = REG_NONE;
  if (RegQueryValueExW(GetKey(), name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) return RegTypeNone;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return RegTypeString;
    case REG_BINARY:
      return RegTypeBinary;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
      return RegTypeDword;
    case REG_MULTI_SZ:
      return RegTypeMultiString;
    default:  // REG_NONE, REG_LINK and types 8 and above
      return RegTypeNone;
  }
}

DWORD CQKRegistry::GetValueSize(LPCWSTR name) {
  DWORD size = 0;
  RegQueryValueExW(GetKey(), name, nullptr, nullptr, nullptr, &size);
  return size;
}
