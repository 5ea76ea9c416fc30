#include "support/qkstring.h"

#include <cstring>
#include <new>
#include <string>

CQKString::CQKString(LPCWSTR pszText) : m_pszData(NULL), m_nLength(0), m_nAllocLength(0) { *this = pszText; }

CQKString::CQKString(const CQKString& other) : m_pszData(NULL), m_nLength(0), m_nAllocLength(0) {
  *this = other.m_pszData;
}

CQKString::~CQKString() { delete[] m_pszData; }

bool CQKString::PointsIntoBuffer(LPCWSTR pszText) const {
  // Compared as addresses: a text elsewhere is never inside the range.
  auto p = reinterpret_cast<uintptr_t>(pszText);
  auto begin = reinterpret_cast<uintptr_t>(m_pszData);
  return m_pszData && p >= begin && p < begin + m_nAllocLength * sizeof(WCHAR);
}

BOOL CQKString::AllocBuffer(DWORD dwCount) {
  if (dwCount > QKSTRING_MAX_REQUEST) return FALSE;
  if (m_pszData && m_nAllocLength >= dwCount + 1) return TRUE;
  DWORD capacity = dwCount + QKSTRING_GROWTH_SLACK;
  WCHAR* buffer = new (std::nothrow) WCHAR[capacity];
  if (!buffer) return FALSE;
  memset(buffer, 0, capacity * sizeof(WCHAR));
  if (m_pszData) {
    memcpy(buffer, m_pszData, m_nAllocLength * sizeof(WCHAR));
    delete[] m_pszData;
  }
  m_pszData = buffer;
  m_nAllocLength = capacity;
  return TRUE;
}

void CQKString::operator=(LPCWSTR pszText) {
  if (!pszText) {
    delete[] m_pszData;
    m_pszData = NULL;
    m_nLength = 0;
    return;
  }
  std::u16string copy;
  if (PointsIntoBuffer(pszText)) {
    copy = pszText;
    pszText = copy.c_str();
  }
  size_t length = wcslen(pszText);
  if (length > QKSTRING_MAX_REQUEST || !AllocBuffer(DWORD(length))) return;
  memcpy(m_pszData, pszText, (length + 1) * sizeof(WCHAR));
  m_nLength = int(length);
}

void CQKString::operator=(const CQKString& other) { *this = other.m_pszData; }

LPCWSTR CQKString::operator+=(LPCWSTR pszText) {
  if (!m_pszData) {
    *this = pszText;
    return m_pszData;
  }
  if (!pszText) return m_pszData;
  std::u16string copy;
  if (PointsIntoBuffer(pszText)) {
    copy = pszText;
    pszText = copy.c_str();
  }
  // The text goes behind the first NUL in the buffer.
  size_t end = wcsnlen(m_pszData, m_nAllocLength);
  size_t length = wcslen(pszText);
  if (end + length > QKSTRING_MAX_REQUEST || !AllocBuffer(DWORD(end + length))) return m_pszData;
  memcpy(m_pszData + end, pszText, (length + 1) * sizeof(WCHAR));
  m_nLength = int(end + length);
  return m_pszData;
}

LPCWSTR CQKString::AppendChar(WCHAR ch) {
  if (!AllocBuffer(DWORD(m_nLength) + 2)) return m_pszData;
  m_pszData[m_nLength] = ch;
  m_pszData[m_nLength + 1] = 0;
  ++m_nLength;
  return m_pszData;
}

CQKString CQKString::operator+(LPCWSTR pszText) const {
  CQKString result(*this);
  result += pszText;
  return result;
}

LPWSTR CQKString::GetBuffer(int nCount) {
  // A negative count other than -1 is a request beyond every limit.
  DWORD request = nCount < -1 ? QKSTRING_MAX_REQUEST + 1 : DWORD(nCount) + 1;
  if (!AllocBuffer(request)) return NULL;
  return m_pszData;
}

int CQKString::ReleaseBuffer(int nLength) {
  if (!m_pszData) return 0;
  if (nLength == -1) {
    m_nLength = int(wcsnlen(m_pszData, m_nAllocLength - 1));
    m_pszData[m_nLength] = 0;
    return m_nLength;
  }
  DWORD length = DWORD(nLength);
  if (length >= m_nAllocLength) length = m_nAllocLength - 1;
  m_nLength = int(length);
  m_pszData[length] = 0;
  return m_nLength;
}

BOOL CQKString::EqualsNoCase(LPCWSTR pszText) const {
  if (!pszText) pszText = u"";
  if (!m_pszData) return *pszText == 0;
  return _wcsicmp(m_pszData, pszText) == 0;
}

BOOL CQKString::operator==(const CQKString& other) const {
  if (m_pszData && !other.m_pszData) return FALSE;
  return EqualsNoCase(other.m_pszData);
}

BOOL CQKString::operator!=(const CQKString& other) const { return !(*this == other); }
