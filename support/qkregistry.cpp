#include "support/qkregistry.h"

#include "support/debug_trace.h"

namespace {

// The value a DWORD default of this number is never stored for.
constexpr DWORD kUnstoredDefault = 0xDEF0;

}  // namespace

CQKRegistry::CQKRegistry(HKEY hKeyRoot, LPCWSTR pszPath, BOOL bCreate)
    : m_hKey(NULL), m_dwDisposition(0), m_dwIndex(0), m_strName(u"") {
  if (bCreate) {
    if (RegCreateKeyExW(hKeyRoot, pszPath, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &m_hKey,
                        &m_dwDisposition) != ERROR_SUCCESS) {
      m_hKey = NULL;
      DebugTrace(u"CQKRegistry() Constructor: Unable to create subkey: %s\n", pszPath);
    }
  } else if (RegOpenKeyExW(hKeyRoot, pszPath, 0, KEY_ALL_ACCESS, &m_hKey) != ERROR_SUCCESS) {
    m_hKey = NULL;
    DebugTrace(u"CQKRegistry() Constructor: Unable to open subkey: %s\n", pszPath);
  }
}

CQKRegistry::CQKRegistry(const CQKRegistry& source)
    : m_hKey(NULL), m_dwDisposition(0), m_dwIndex(0), m_strName(u"") {
  if (source.m_hKey) {
    if (RegCreateKeyExW(source.m_hKey, source.m_strName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL,
                        &m_hKey, &m_dwDisposition) != ERROR_SUCCESS) {
      m_hKey = NULL;
      OutputDebugStringW(u"CQKRegistry() Copy Constructor: Unable to create subkey: ");
      OutputDebugStringW(source.m_strName);
      OutputDebugStringW(u"\n");
    }
  }
  m_strName = source.m_strName;
  m_dwIndex = 0;
}

CQKRegistry::~CQKRegistry() { RegCloseKey(m_hKey); }

BOOL CQKRegistry::Close() {
  if (!m_hKey) return FALSE;
  RegCloseKey(m_hKey);
  m_hKey = NULL;
  return TRUE;
}

BOOL CQKRegistry::ReadBinary(LPCWSTR pszName, BYTE* pBuffer, DWORD* pdwSize) {
  DWORD dwType = 0;
  return RegQueryValueExW(m_hKey, pszName, NULL, &dwType, pBuffer, pdwSize) == ERROR_SUCCESS;
}

BOOL CQKRegistry::ReadBinary(LPCWSTR pszName, BYTE* pBuffer, DWORD dwSize) {
  return ReadBinary(pszName, pBuffer, &dwSize);
}

BOOL CQKRegistry::WriteBinary(LPCWSTR pszName, const BYTE* pData, DWORD dwSize) {
  if (!pData) {
    DebugTrace(u"CQKRegistry::WriteBinary() Invalid buffer specified\n");
    return FALSE;
  }
  return RegSetValueExW(m_hKey, pszName, 0, REG_BINARY, pData, dwSize) == ERROR_SUCCESS;
}

DWORD CQKRegistry::ReadDword(LPCWSTR pszName, DWORD dwDefault) {
  // Zero first, so that a value of fewer than 4 bytes leaves its high bytes 0.
  DWORD dwType = 0, dwValue = 0, dwSize = sizeof(dwValue);
  if (RegQueryValueExW(m_hKey, pszName, NULL, &dwType, reinterpret_cast<BYTE*>(&dwValue), &dwSize) ==
      ERROR_SUCCESS) {
    return dwValue;
  }
  if (dwDefault != kUnstoredDefault) {
    RegSetValueExW(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwDefault), sizeof(dwDefault));
  }
  return dwDefault;
}

BOOL CQKRegistry::WriteDword(LPCWSTR pszName, DWORD dwValue) {
  return RegSetValueExW(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue)) ==
         ERROR_SUCCESS;
}

CQKString CQKRegistry::ReadString(LPCWSTR pszName, LPCWSTR pszDefault) {
  DWORD dwType = 0, dwSize = 0;
  if (RegQueryValueExW(m_hKey, pszName, NULL, &dwType, NULL, &dwSize) == ERROR_SUCCESS) {
    if (dwType != REG_SZ) return CQKString(pszDefault ? pszDefault : u"");
    // Room for more than twice the data, all zero behind it, so the text
    // ends at the data's first NUL or at its end.
    CQKString strValue(u"");
    WCHAR* pBuffer = strValue.GetBuffer(int(dwSize + 1));
    if (!pBuffer) {
      // Longer than a string can hold: the value stays as it is.
      DebugTrace(u"CQKRegistry(%s)::ReadString() Unable to read variable %s\n", (LPCWSTR)m_strName, pszName);
      return CQKString(pszDefault ? pszDefault : u"");
    }
    LONG lResult = RegQueryValueExW(m_hKey, pszName, NULL, &dwType, reinterpret_cast<BYTE*>(pBuffer), &dwSize);
    strValue.ReleaseBuffer(-1);
    if (lResult == ERROR_SUCCESS) return strValue;
    DebugTrace(u"CQKRegistry(%s)::ReadString() Unable to read variable %s\n", (LPCWSTR)m_strName, pszName);
  }
  if (!pszDefault) return CQKString(u"");
  if (!WriteString(pszName, pszDefault)) {
    DebugTrace(u"CQKRegistry(%s)::ReadString() Unable to write value %s to variable %s\n", (LPCWSTR)m_strName,
               pszDefault, pszName);
  }
  return CQKString(pszDefault);
}

BOOL CQKRegistry::WriteString(LPCWSTR pszName, LPCWSTR pszText) {
  if (!pszText) {
    DebugTrace(u"CQKRegistry::WriteString() Invalid Value specified\n");
    return FALSE;
  }
  return RegSetValueExW(m_hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText),
                        DWORD((wcslen(pszText) + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}
