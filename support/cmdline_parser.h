// Splits a command line into options, each a key with a possibly empty
// value, kept in a table ordered by key and walked in that order.
//
// Syntax: an option starts at a minus or a slash (wherever it stands), its
// key runs to the next blank or colon, and a colon introduces a value that
// runs to the next blank or, when it starts with a double quote, to the
// closing quote (or the end). A key without a colon has an empty value.
// Empty keys are dropped; the first occurrence of a key wins. Unless the
// parser is case-sensitive, keys are lowered (CharLowerBuffW) when stored
// and when looked up; values never are.
//
// Used by one thread at a time. Positions and GetValue's pointers are valid
// until the next Parse of a non-null text.
#pragma once

#include "platform/platform.h"
#include "support/option_map.h"

class CCmdLineParser {
 public:
  // Parses sCmdLine unless it is NULL.
  CCmdLineParser(LPCWSTR sCmdLine, bool bCaseSensitive);
  virtual ~CCmdLineParser();

  // Replaces the table with the options of sCmdLine; NULL changes nothing.
  // True when at least one option was stored.
  bool Parse(LPCWSTR sCmdLine);

  COptionMap::const_iterator FindKey(LPCWSTR sKey) const;
  bool HasKey(LPCWSTR sKey) const;
  // True when the option is present with a value that is not empty.
  bool HasValue(LPCWSTR sKey) const;
  // The stored value's text (empty for a key without value); NULL when absent.
  LPCWSTR GetValue(LPCWSTR sKey) const;
  // Copies the value when present; otherwise leaves sValue alone.
  bool Lookup(LPCWSTR sKey, CString& sValue) const;

  // A walk: Begin, then GetNext while !IsEnd. GetNext copies the option at
  // pos and moves pos on (returning it); at the end it only empties sKey.
  COptionMap::const_iterator Begin() const;
  COptionMap::const_iterator GetNext(COptionMap::const_iterator& pos, CString& sKey, CString& sValue) const;
  bool IsEnd(COptionMap::const_iterator& pos) const;

 private:
  // Folds the key unless the parser is case-sensitive.
  void FoldKey(CString& sKey) const;
  // Inserts unless the key is empty or present; true when inserted.
  bool StoreOption(CString sKey, const CString& sValue);

  CString m_strCmdLine;     // copy of the last text parsed; not read back
  COptionMap m_mapOptions;
  bool m_bCaseSensitive;
};
