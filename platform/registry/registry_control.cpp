#include "platform/registry/registry_control.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/registry/reg_functions.h"
#include "platform/registry/registry_store.h"

namespace orvix::platform {
namespace {

// The views are not calls of the system: they leave its last error alone.
class KeepLastError {
 public:
  KeepLastError() : m_saved(GetLastError()) {}
  ~KeepLastError() { SetLastError(m_saved); }

 private:
  DWORD m_saved;
};

}  // namespace

std::optional<StoredRegValue> StoredRegistryValue(HKEY root, std::u16string_view keyPath,
                                                  std::u16string_view name) {
  KeepLastError keep;
  std::optional<StoredRegValue> result;
  HKEY key = nullptr;
  std::u16string path(keyPath);
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
  std::u16string valueName(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    StoredRegValue value{type, std::vector<BYTE>(size)};
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, value.bytes.data(), &size) ==
        ERROR_SUCCESS) {
      value.bytes.resize(size);
      result = std::move(value);
    }
  }
  RegCloseKey(key);
  return result;
}

bool StoredRegistryKey(HKEY root, std::u16string_view keyPath) {
  KeepLastError keep;
  HKEY key = nullptr;
  std::u16string path(keyPath);
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TemporaryRegistry::TemporaryRegistry() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvix-registry-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
  m_directory = pattern;
  m_path = m_directory + "/registry.reg";
  m_previous = RegistryFilePath();
  SetRegistryFilePath(m_path);
}

TemporaryRegistry::~TemporaryRegistry() {
  SetRegistryFilePath(m_previous);
  std::error_code ignored;
  std::filesystem::remove_all(m_directory, ignored);
}

}  // namespace orvix::platform
