#include "platform/registry/registry_tree.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace orvix::platform {
namespace {

constexpr std::u16string_view kRootNames[kRegRootCount] = {
    u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

template <typename Items>
auto FindByName(Items& items, std::u16string_view name) {
  return std::find_if(items.begin(), items.end(), [&](const auto& item) { return SameRegName(item.name, name); });
}

}  // namespace

std::optional<RegRoot> RegRootFromName(std::u16string_view name) {
  for (size_t i = 0; i < kRegRootCount; ++i) {
    if (SameRegName(kRootNames[i], name)) return RegRoot(i);
  }
  return std::nullopt;
}

int CompareRegNames(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = LowerUnit(a[i]), cb = LowerUnit(b[i]);
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool IsStorableName(std::u16string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    WCHAR c = name[i];
    if (c < 0x20) return false;
    if (IsHighSurrogate(c)) {
      if (i + 1 >= name.size() || !IsLowSurrogate(name[i + 1])) return false;
      ++i;
    } else if (IsLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::u16string>> SplitKeyPath(const WCHAR* path) {
  std::vector<std::u16string> parts;
  if (!path) return parts;
  std::u16string_view rest(path);
  if (!rest.empty() && rest.front() == u'\\') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  if (rest.empty()) return parts;
  for (;;) {
    size_t cut = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, cut);
    if (part.empty() || !IsStorableName(part)) return std::nullopt;
    parts.emplace_back(part);
    if (cut == std::u16string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return parts;
}

RegKey* RegKey::FindSubkey(std::u16string_view name) {
  auto it = FindByName(subkeys, name);
  return it == subkeys.end() ? nullptr : &*it;
}

const RegKey* RegKey::FindSubkey(std::u16string_view name) const {
  auto it = FindByName(subkeys, name);
  return it == subkeys.end() ? nullptr : &*it;
}

RegKey& RegKey::AddSubkey(std::u16string_view name, bool* created) {
  auto it = std::lower_bound(subkeys.begin(), subkeys.end(), name,
                             [](const RegKey& k, std::u16string_view n) { return CompareRegNames(k.name, n) < 0; });
  if (it != subkeys.end() && SameRegName(it->name, name)) {
    if (created) *created = false;
    return *it;
  }
  if (created) *created = true;
  RegKey key;
  key.name = std::u16string(name);
  return *subkeys.insert(it, std::move(key));
}

bool RegKey::RemoveSubkey(std::u16string_view name) {
  auto it = FindByName(subkeys, name);
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

RegValue* RegKey::FindValue(std::u16string_view name) {
  auto it = FindByName(values, name);
  return it == values.end() ? nullptr : &*it;
}

const RegValue* RegKey::FindValue(std::u16string_view name) const {
  auto it = FindByName(values, name);
  return it == values.end() ? nullptr : &*it;
}

void RegKey::SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  if (RegValue* v = FindValue(name)) {
    v->type = type;
    v->data = std::move(data);
    return;
  }
  values.push_back(RegValue{std::u16string(name), type, std::move(data)});
}

bool RegKey::RemoveValue(std::u16string_view name) {
  auto it = FindByName(values, name);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

RegTree::RegTree() {
  for (size_t i = 0; i < kRegRootCount; ++i) roots[i].name = std::u16string(kRootNames[i]);
}

RegKey* RegTree::Find(RegRoot root, const std::vector<std::u16string>& path) {
  RegKey* key = &Root(root);
  for (const auto& part : path) {
    key = key->FindSubkey(part);
    if (!key) return nullptr;
  }
  return key;
}

const RegKey* RegTree::Find(RegRoot root, const std::vector<std::u16string>& path) const {
  return const_cast<RegTree*>(this)->Find(root, path);
}

}  // namespace orvix::platform
