// A registry file from arbitrary bytes, as a damaged or hostile file on disk
// would give it. The parser must refuse it with a reason or take it; a file
// it takes must survive being written out and read back unchanged. The
// keys of a taken file are then read as the program reads its settings
// (texts, numbers and bytes of any type and size), from a private registry
// file that nothing writes to. Nothing may crash, hang, leak or overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/registry/registry_file.h"
#include "support/qkregistry.h"

namespace {

using orvix::platform::RegFileError;
using orvix::platform::RegKey;
using orvix::platform::RegTree;

constexpr size_t kMaxInput = 4096;
// Bounds the reads per input; each of them reads the file again.
constexpr int kMaxKeysRead = 16;
// A number default that ReadDword does not store.
constexpr DWORD kUnstoredDefault = 0xDEF0;

const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

// What the program does with a settings key: its values as text, number
// and bytes, and a walk over its subkeys and values. Nothing is stored.
void ReadKey(HKEY root, const std::u16string& path, const RegKey& key) {
  CQKRegistry reg(root, path.c_str(), FALSE);
  if (!reg.GetKey()) std::abort();  // the key is in the file
  for (const auto& value : key.values) {
    LPCWSTR name = value.name.c_str();
    reg.ReadString(name, nullptr);
    reg.ReadDword(name, kUnstoredDefault);
    BYTE owner[768];
    reg.ReadBinary(name, owner, DWORD(sizeof owner));
    if (reg.GetValueSize(name) != value.data.size()) std::abort();
    reg.GetValueType(name);
  }
  CQKString name(u"");
  for (BOOL more = reg.GetFirstSubkey(name); more; more = reg.GetNextSubkey(name)) {
  }
  for (BOOL more = reg.GetFirstValue(name); more; more = reg.GetNextValue(name)) {
  }
}

void ReadKeys(HKEY root, const std::u16string& path, const RegKey& key, int& budget) {
  if (budget-- <= 0) return;
  ReadKey(root, path, key);
  for (const auto& sub : key.subkeys) ReadKeys(root, path + u'\\' + sub.name, sub, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegTree tree;
  RegFileError error;
  if (!orvix::platform::ParseRegistryFile(text, tree, error)) {
    if (error.reason.empty() || error.line < 1) std::abort();
    return 0;
  }
  const std::string written = orvix::platform::FormatRegistryFile(tree);
  RegTree again;
  if (!orvix::platform::ParseRegistryFile(written, again, error) || !(again == tree)) std::abort();
  if (orvix::platform::FormatRegistryFile(again) != written) std::abort();

  // Lives to the end of the process; its directory goes at exit.
  static orvix::platform::TemporaryRegistry registry;
  std::ofstream(registry.Path(), std::ios::binary | std::ios::trunc) << text;
  orvix::platform::SetRegistryFilePath(registry.Path());  // reads the file anew
  int budget = kMaxKeysRead;
  for (size_t r = 0; r < tree.roots.size(); ++r) ReadKeys(kRoots[r], u"", tree.roots[r], budget);
  return 0;
}
