// Test API of the registry: where its file is, a registry file of a test's
// own, and a view of what is stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/types.h"

namespace orvix::platform {

// The registry file in use (see registry_store.h for the default).
std::string RegistryFilePath();

// Points the registry at another file and forgets what was read from the
// old one, so the next call reads the file as a fresh process would. Open
// handles keep naming their keys by path. An empty path goes back to the
// default location, taken from the environment anew.
void SetRegistryFilePath(std::string path);

struct StoredRegValue {
  DWORD type = 0;
  std::vector<BYTE> bytes;
  bool operator==(const StoredRegValue&) const = default;
};

// The stored type and bytes of a value below a predefined root (keyPath as
// the registry functions take it; an empty name is the unnamed value), read
// from the file as it is now; nullopt when the key or value is missing.
// Neither view changes the thread's last error.
std::optional<StoredRegValue> StoredRegistryValue(HKEY root, std::u16string_view keyPath,
                                                  std::u16string_view name);
bool StoredRegistryKey(HKEY root, std::u16string_view keyPath);

// Called while a new registry file is being written, after each piece, with
// the bytes written so far and the total, before the file replaces the old
// one (to crash a process mid-write). An empty function removes the hook.
void SetRegistryWriteHook(std::function<void(size_t written, size_t total)> hook);

// A registry of one test's own: a fresh private directory holding the file
// "registry.reg" (not created until the first change). The registry uses it
// while the object lives; afterwards the previous file is used again and the
// directory is removed.
class TemporaryRegistry {
 public:
  TemporaryRegistry();
  ~TemporaryRegistry();
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  const std::string& Path() const { return m_path; }
  const std::string& Directory() const { return m_directory; }

 private:
  std::string m_directory;
  std::string m_path;
  std::string m_previous;
};

}  // namespace orvix::platform
