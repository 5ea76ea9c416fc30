#include "support/cmdline_parser.h"

namespace {

bool IsSwitch(WCHAR c) { return c == u'-' || c == u'/'; }
bool IsKeyEnd(WCHAR c) { return c == u' ' || c == u':'; }

// The first position at or after from whose unit passes test, or n.
template <typename Test>
size_t FindFrom(LPCWSTR text, size_t from, size_t n, Test test) {
  while (from < n && !test(text[from])) ++from;
  return from;
}

}  // namespace

CCmdLineParser::CCmdLineParser(LPCWSTR sCmdLine, bool bCaseSensitive) : m_bCaseSensitive(bCaseSensitive) {
  if (sCmdLine) Parse(sCmdLine);
}

CCmdLineParser::~CCmdLineParser() { m_mapOptions.clear(); }

void CCmdLineParser::FoldKey(CString& sKey) const {
  if (m_bCaseSensitive || sKey.IsEmpty()) return;
  int length = sKey.GetLength();
  CharLowerBuffW(sKey.GetBuffer(length), DWORD(length));
  sKey.ReleaseBuffer(length);
}

bool CCmdLineParser::StoreOption(CString sKey, const CString& sValue) {
  if (sKey.IsEmpty()) return false;
  FoldKey(sKey);
  return m_mapOptions.insert(COptionMap::value_type(sKey, sValue)).second;
}

bool CCmdLineParser::Parse(LPCWSTR sCmdLine) {
  if (!sCmdLine) return false;
  m_strCmdLine = sCmdLine;
  m_mapOptions.clear();
  const size_t n = wcslen(sCmdLine);
  bool stored = false;
  size_t pos = 0;
  while (pos < n) {
    size_t sw = FindFrom(sCmdLine, pos, n, IsSwitch);
    if (sw >= n) break;
    size_t keyStart = sw + 1;
    if (keyStart >= n) break;
    size_t keyEnd = FindFrom(sCmdLine, keyStart, n, IsKeyEnd);
    CString key(sCmdLine + keyStart, int(keyEnd - keyStart));
    if (keyEnd >= n) {
      stored |= StoreOption(key, CString());
      break;
    }
    if (sCmdLine[keyEnd] == u' ' || keyEnd + 1 == n) {
      stored |= StoreOption(key, CString());
      pos = keyEnd + 1;
      continue;
    }
    // A colon with a value behind it; the value's text is never scanned for switches.
    size_t valueStart = keyEnd + 1;
    size_t valueEnd;
    if (sCmdLine[valueStart] == u'"') {
      ++valueStart;
      valueEnd = FindFrom(sCmdLine, valueStart, n, [](WCHAR c) { return c == u'"'; });
    } else {
      valueEnd = FindFrom(sCmdLine, valueStart, n, [](WCHAR c) { return c == u' '; });
    }
    stored |= StoreOption(key, CString(sCmdLine + valueStart, int(valueEnd - valueStart)));
    if (valueEnd >= n) break;
    pos = valueEnd + 1;
  }
  return stored;
}

COptionMap::const_iterator CCmdLineParser::FindKey(LPCWSTR sKey) const {
  CString key(sKey);
  FoldKey(key);
  return m_mapOptions.find(key);
}

bool CCmdLineParser::HasKey(LPCWSTR sKey) const { return FindKey(sKey) != m_mapOptions.end(); }

bool CCmdLineParser::HasValue(LPCWSTR sKey) const {
  auto it = FindKey(sKey);
  return it != m_mapOptions.end() && !it->second.IsEmpty();
}

LPCWSTR CCmdLineParser::GetValue(LPCWSTR sKey) const {
  auto it = FindKey(sKey);
  return it == m_mapOptions.end() ? NULL : static_cast<LPCWSTR>(it->second);
}

bool CCmdLineParser::Lookup(LPCWSTR sKey, CString& sValue) const {
  auto it = FindKey(sKey);
  if (it == m_mapOptions.end()) return false;
  sValue = it->second;
  return true;
}

COptionMap::const_iterator CCmdLineParser::Begin() const { return m_mapOptions.begin(); }

COptionMap::const_iterator CCmdLineParser::GetNext(COptionMap::const_iterator& pos, CString& sKey,
                                                   CString& sValue) const {
  if (pos == m_mapOptions.end()) {
    sKey.Empty();
    return pos;
  }
  sKey = pos->first;
  sValue = pos->second;
  return ++pos;
}

bool CCmdLineParser::IsEnd(COptionMap::const_iterator& pos) const { return pos == m_mapOptions.end(); }
