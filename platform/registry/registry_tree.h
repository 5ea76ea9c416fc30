// The registry's content in memory: one tree of keys per predefined root.
// Layer-internal; the store (registry_store.h) guards it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/types.h"

namespace orvix::platform {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };
constexpr size_t kRegRootCount = 4;

// The root named as the registry file writes it, e.g. "HKEY_LOCAL_MACHINE".
std::optional<RegRoot> RegRootFromName(std::u16string_view name);

// Names compare without regard to case, folded unit by unit to lower case.
int CompareRegNames(std::u16string_view a, std::u16string_view b);
inline bool SameRegName(std::u16string_view a, std::u16string_view b) { return CompareRegNames(a, b) == 0; }

// A name the store can keep and write out: no control characters (units
// below U+0020) and no unpaired surrogates. Key names are also non-empty and
// hold no '\'.
bool IsStorableName(std::u16string_view name);

// Splits a key path into its components; one leading and one trailing '\'
// are ignored. nullopt for an empty component ("a\\b") or a name that is not
// storable. NULL or "" gives no components.
std::optional<std::vector<std::u16string>> SplitKeyPath(const WCHAR* path);

struct RegValue {
  std::u16string name;  // empty: the unnamed value
  DWORD type = 0;  // REG_NONE
  std::vector<BYTE> data;
  bool operator==(const RegValue&) const = default;
};

struct RegKey {
  std::u16string name;
  std::vector<RegValue> values;  // in the order in which they were first set
  std::vector<RegKey> subkeys;   // sorted by CompareRegNames

  RegKey* FindSubkey(std::u16string_view name);
  const RegKey* FindSubkey(std::u16string_view name) const;
  // The subkey of that name, added at its place in the order when missing.
  RegKey& AddSubkey(std::u16string_view name, bool* created);
  bool RemoveSubkey(std::u16string_view name);

  RegValue* FindValue(std::u16string_view name);
  const RegValue* FindValue(std::u16string_view name) const;
  // Replaces the value in its place, or appends it.
  void SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
  bool RemoveValue(std::u16string_view name);

  bool operator==(const RegKey&) const = default;
};

struct RegTree {
  std::array<RegKey, kRegRootCount> roots;

  RegTree();
  RegKey& Root(RegRoot root) { return roots[size_t(root)]; }
  const RegKey& Root(RegRoot root) const { return roots[size_t(root)]; }
  // The key at the path below the root, or nullptr.
  RegKey* Find(RegRoot root, const std::vector<std::u16string>& path);
  const RegKey* Find(RegRoot root, const std::vector<std::u16string>& path) const;
  bool operator==(const RegTree&) const = default;
};

}  // namespace orvix::platform
