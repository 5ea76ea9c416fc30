#include "platform/registry/reg_functions.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/registry/registry_store.h"

using orvix::platform::ChangeRegistry;
using orvix::platform::ReadRegistry;
using orvix::platform::RegKey;
using orvix::platform::RegRoot;
using orvix::platform::RegTree;
using orvix::platform::RegValue;

namespace {

// What a handle names: a root and the path below it.
struct KeyRef {
  RegRoot root = RegRoot::LocalMachine;
  std::vector<std::u16string> path;
  bool predefined = false;
};

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, KeyRef> open;
  uintptr_t next = 0x10000;  // never reused, never one of the predefined roots
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // used until the process ends
  return *table;
}

LONG Fail(LONG code) {
  SetLastError(DWORD(code));
  return code;
}

LONG Done(LONG code) { return code == ERROR_SUCCESS ? code : Fail(code); }

// The key a handle names, or an error code.
LONG Resolve(HKEY hKey, KeyRef& ref) {
  uintptr_t value = reinterpret_cast<uintptr_t>(hKey);
  if (value >= 0x80000000u && value <= 0x80000003u) {
    ref.root = RegRoot(value - 0x80000000u);
    ref.path.clear();
    ref.predefined = true;
    return ERROR_SUCCESS;
  }
  HandleTable& t = Handles();
  std::lock_guard lock(t.mutex);
  auto it = t.open.find(value);
  if (!hKey || it == t.open.end()) return ERROR_INVALID_HANDLE;
  ref = it->second;
  return ERROR_SUCCESS;
}

HKEY NewHandle(KeyRef ref) {
  HandleTable& t = Handles();
  std::lock_guard lock(t.mutex);
  uintptr_t value = t.next++;
  ref.predefined = false;
  t.open.emplace(value, std::move(ref));
  return reinterpret_cast<HKEY>(value);
}

RegKey* FindKey(RegTree& tree, const KeyRef& ref) { return tree.Find(ref.root, ref.path); }
const RegKey* FindKey(const RegTree& tree, const KeyRef& ref) { return tree.Find(ref.root, ref.path); }

std::u16string_view ValueName(LPCWSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

// Runs f over the handle's key as it is stored now.
template <typename F>
LONG WithKey(HKEY hKey, F f) {
  KeyRef ref;
  if (LONG r = Resolve(hKey, ref)) return Fail(r);
  LONG result = ERROR_SUCCESS;
  ReadRegistry([&](const RegTree& tree) {
    const RegKey* key = FindKey(tree, ref);
    result = key ? f(*key) : ERROR_KEY_DELETED;
  });
  return Done(result);
}

// Changes the handle's key and writes the change through.
template <typename F>
LONG ChangeKey(HKEY hKey, F f) {
  KeyRef ref;
  if (LONG r = Resolve(hKey, ref)) return Fail(r);
  return Done(ChangeRegistry([&](RegTree& tree) -> LONG {
    RegKey* key = FindKey(tree, ref);
    return key ? f(*key) : ERROR_KEY_DELETED;
  }));
}

LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD room) {
  if (!buffer || !room) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *room) return ERROR_MORE_DATA;
  memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *room = DWORD(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return Fail(ERROR_INVALID_PARAMETER);
  *phkResult = nullptr;
  KeyRef ref;
  if (LONG r = Resolve(hKey, ref)) return Fail(r);
  auto parts = orvix::platform::SplitKeyPath(lpSubKey);
  if (!parts) return Fail(ERROR_INVALID_PARAMETER);
  KeyRef base = ref;
  ref.path.insert(ref.path.end(), parts->begin(), parts->end());

  // An existing key is opened without touching the file.
  bool exists = false, baseExists = false;
  ReadRegistry([&](const RegTree& tree) {
    baseExists = FindKey(tree, base) != nullptr;
    exists = FindKey(tree, ref) != nullptr;
  });
  if (!baseExists) return Fail(ERROR_KEY_DELETED);
  bool created = false;
  if (!exists) {
    LONG r = ChangeRegistry([&](RegTree& tree) -> LONG {
      RegKey* key = FindKey(tree, base);
      if (!key) return ERROR_KEY_DELETED;
      for (const auto& part : *parts) key = &key->AddSubkey(part, &created);
      return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return Fail(r);
  }
  *phkResult = NewHandle(std::move(ref));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (!phkResult) return Fail(ERROR_INVALID_PARAMETER);
  *phkResult = nullptr;
  KeyRef ref;
  if (LONG r = Resolve(hKey, ref)) return Fail(r);
  auto parts = orvix::platform::SplitKeyPath(lpSubKey);
  if (!parts) return Fail(ERROR_FILE_NOT_FOUND);
  KeyRef base = ref;
  ref.path.insert(ref.path.end(), parts->begin(), parts->end());
  LONG result = ERROR_SUCCESS;
  ReadRegistry([&](const RegTree& tree) {
    if (!FindKey(tree, base)) result = ERROR_KEY_DELETED;
    else if (!FindKey(tree, ref)) result = ERROR_FILE_NOT_FOUND;
  });
  if (result != ERROR_SUCCESS) return Fail(result);
  *phkResult = NewHandle(std::move(ref));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
  KeyRef ref;
  if (LONG r = Resolve(hKey, ref)) return Fail(r);
  if (ref.predefined) return ERROR_SUCCESS;
  HandleTable& t = Handles();
  std::lock_guard lock(t.mutex);
  t.open.erase(reinterpret_cast<uintptr_t>(hKey));
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return Fail(ERROR_INVALID_PARAMETER);
  return WithKey(hKey, [&](const RegKey& key) -> LONG {
    const RegValue* value = key.FindValue(ValueName(lpValueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    DWORD size = DWORD(value->data.size());
    if (lpData && *lpcbData < size) {
      *lpcbData = size;
      if (lpType) *lpType = value->type;
      return ERROR_MORE_DATA;
    }
    if (lpData && size) memcpy(lpData, value->data.data(), size);
    if (lpcbData) *lpcbData = size;
    if (lpType) *lpType = value->type;
    return ERROR_SUCCESS;
  });
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  std::u16string_view name = ValueName(lpValueName);
  if ((!lpData && cbData) || !orvix::platform::IsStorableName(name)) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<BYTE> data(lpData, lpData + (lpData ? cbData : 0));
  return ChangeKey(hKey, [&](RegKey& key) -> LONG {
    key.SetValue(name, dwType, std::move(data));
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return Fail(ERROR_INVALID_PARAMETER);
  return WithKey(hKey, [&](const RegKey& key) -> LONG {
    if (dwIndex >= key.subkeys.size()) return ERROR_NO_MORE_ITEMS;
    if (lpClass && *lpcchClass < 1) return ERROR_MORE_DATA;
    if (LONG r = CopyName(key.subkeys[dwIndex].name, lpName, lpcchName)) return r;
    // Keys have no class and no recorded write time.
    if (lpClass) *lpClass = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return Fail(ERROR_INVALID_PARAMETER);
  return WithKey(hKey, [&](const RegKey& key) -> LONG {
    if (dwIndex >= key.values.size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = key.values[dwIndex];
    DWORD size = DWORD(value.data.size());
    if (value.name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
    if (lpData && *lpcbData < size) {
      *lpcbData = size;
      return ERROR_MORE_DATA;
    }
    CopyName(value.name, lpValueName, lpcchValueName);
    if (lpData && size) memcpy(lpData, value.data.data(), size);
    if (lpcbData) *lpcbData = size;
    if (lpType) *lpType = value.type;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return ChangeKey(hKey, [&](RegKey& key) -> LONG {
    return key.RemoveValue(ValueName(lpValueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  auto parts = orvix::platform::SplitKeyPath(lpSubKey);
  if (!parts) return Fail(ERROR_FILE_NOT_FOUND);
  if (parts->empty()) return Fail(ERROR_INVALID_PARAMETER);
  std::u16string last = parts->back();
  parts->pop_back();
  return ChangeKey(hKey, [&](RegKey& key) -> LONG {
    RegKey* parent = &key;
    for (const auto& part : *parts) {
      parent = parent->FindSubkey(part);
      if (!parent) return ERROR_FILE_NOT_FOUND;
    }
    RegKey* victim = parent->FindSubkey(last);
    if (!victim) return ERROR_FILE_NOT_FOUND;
    if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->RemoveSubkey(last);
    return ERROR_SUCCESS;
  });
}
