// A command line from arbitrary bytes (UTF-8, as the program's arguments
// come), parsed both with and without regard to case. Every option the walk
// gives must be found again by its key with the same value, and keep to the
// syntax: a key holds no blank or colon, a value not both a blank and a
// quote. Nothing may crash, hang, leak or overflow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/unicode.h"
#include "support/cmdline_parser.h"

namespace {

constexpr size_t kMaxInput = 4096;

void Check(const std::u16string& line, bool caseSensitive) {
  CCmdLineParser parser(line.c_str(), caseSensitive);
  size_t count = 0;
  CString key, value;
  for (auto pos = parser.Begin(); !parser.IsEnd(pos);) {
    parser.GetNext(pos, key, value);
    ++count;
    const std::u16string_view k(static_cast<LPCWSTR>(key), size_t(key.GetLength()));
    const std::u16string_view v(static_cast<LPCWSTR>(value), size_t(value.GetLength()));
    if (k.empty() || k.find_first_of(u" :") != k.npos) std::abort();
    if (v.find(u' ') != v.npos && v.find(u'"') != v.npos) std::abort();
    if (!caseSensitive) {
      CString folded = key;
      CharLowerBuffW(folded.GetBuffer(folded.GetLength()), DWORD(folded.GetLength()));
      folded.ReleaseBuffer(key.GetLength());
      if (!(folded == key)) std::abort();  // keys are stored lowered
    }
    LPCWSTR found = parser.GetValue(key);
    if (!found || std::u16string_view(found) != v) std::abort();
    if (!parser.HasKey(key) || parser.HasValue(key) != !v.empty()) std::abort();
    CString looked;
    if (!parser.Lookup(key, looked) || !(looked == value)) std::abort();
  }
  CCmdLineParser again(nullptr, caseSensitive);
  if (again.Parse(line.c_str()) != (count > 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::u16string line =
      orvix::platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  // The parser takes a NUL-terminated text: a NUL ends it.
  line.resize(std::min(line.size(), line.find(u'\0')));
  Check(line, false);
  Check(line, true);
  return 0;
}
