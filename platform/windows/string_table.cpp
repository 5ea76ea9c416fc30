#include "platform/windows/string_table.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/process/last_error.h"

namespace orvix::platform {
namespace {

struct StringStore {
  std::mutex mutex;
  std::map<std::pair<HINSTANCE, WORD>, std::u16string> texts;
};

// Never destroyed: resources may be loaded while the process exits.
StringStore& Store() {
  static StringStore* store = new StringStore;
  return *store;
}

}  // namespace

void SetStringResource(HINSTANCE module, UINT id, std::u16string_view text) {
  StringStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.texts[{module, WORD(id)}] = std::u16string(text);
}

void ClearStringResources(HINSTANCE module) {
  StringStore& store = Store();
  std::lock_guard lock(store.mutex);
  std::erase_if(store.texts, [module](const auto& entry) { return entry.first.first == module; });
}

}  // namespace orvix::platform

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  orvix::platform::StringStore& store = orvix::platform::Store();
  std::lock_guard lock(store.mutex);
  auto it = store.texts.find({hInstance, WORD(uID)});
  if (it == store.texts.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const size_t count = std::min(it->second.size(), size_t(cchBufferMax - 1));
  std::copy_n(it->second.data(), count, lpBuffer);
  lpBuffer[count] = 0;
  return int(count);
}
