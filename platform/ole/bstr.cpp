#include "platform/ole/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/text/wide.h"

namespace {

// The block: the byte length of the text (a UINT), the characters, a NUL.
struct BstrHeader {
  UINT bytes;
};

BstrHeader* HeaderOf(BSTR text) { return reinterpret_cast<BstrHeader*>(text) - 1; }

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  size_t length = wcslen(text);
  void* block = std::malloc(sizeof(BstrHeader) + (length + 1) * sizeof(OLECHAR));
  if (!block) return nullptr;
  auto* header = static_cast<BstrHeader*>(block);
  header->bytes = UINT(length * sizeof(OLECHAR));
  BSTR chars = reinterpret_cast<BSTR>(header + 1);
  std::memcpy(chars, text, (length + 1) * sizeof(OLECHAR));
  return chars;
}

void SysFreeString(BSTR text) {
  if (text) std::free(HeaderOf(text));
}
