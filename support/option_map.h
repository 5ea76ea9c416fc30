// The command-line parser's option table: keys to values, unique keys, in
// ascending order of the key texts compared unit by unit (wcscmp), so
// upper-case letters before lower-case ones and digits before letters.
// Inserting a key that is present keeps the present entry.
#pragma once

#include <map>

#include "platform/platform.h"

struct COptionKeyLess {
  bool operator()(const CString& a, const CString& b) const { return wcscmp(a, b) < 0; }
};

class COptionMap : public std::map<CString, CString, COptionKeyLess> {
 public:
  COptionMap() {}
  ~COptionMap() {}
};
