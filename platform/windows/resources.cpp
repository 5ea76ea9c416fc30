#include "platform/windows/resources.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/process/last_error.h"
#include "platform/windows/window_table.h"

namespace orvix::platform {

namespace {

// A resource name: an integer id, or a text kept in lower case.
struct ResourceName {
  WORD id = 0;
  std::u16string text;

  static ResourceName Of(LPCWSTR name) {
    ResourceName n;
    if (IS_INTRESOURCE(name)) {
      n.id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    } else {
      n.text = LowerName(name);
    }
    return n;
  }
  bool operator==(const ResourceName& other) const { return id == other.id && text == other.text; }
};

struct Resource {
  HMODULE module;
  ResourceName type;
  ResourceName name;
  const void* data;
  size_t size;
};

struct Store {
  std::mutex mutex;
  std::vector<std::unique_ptr<Resource>> resources;  // never shrinks: handles stay valid
};

Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

HMODULE Resolve(HMODULE module) { return module ? module : ProgramInstance(); }

Resource* Lookup(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!name || !type) return nullptr;
  ResourceName wantedName = ResourceName::Of(name);
  ResourceName wantedType = ResourceName::Of(type);
  module = Resolve(module);
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  for (auto& r : store.resources) {
    if (r->module == module && r->type == wantedType && r->name == wantedName) return r.get();
  }
  return nullptr;
}

bool IsResource(const void* handle) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  for (auto& r : store.resources) {
    if (r.get() == handle) return true;
  }
  return false;
}

}  // namespace

HINSTANCE ProgramInstance() {
  static int module = 0;
  return reinterpret_cast<HINSTANCE>(&module);
}

void AddResource(HMODULE module, LPCWSTR type, LPCWSTR name, const void* data, size_t size) {
  module = Resolve(module);
  ResourceName t = ResourceName::Of(type);
  ResourceName n = ResourceName::Of(name);
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  for (auto& r : store.resources) {
    if (r->module == module && r->type == t && r->name == n) {
      r->data = data;
      r->size = size;
      return;
    }
  }
  store.resources.push_back(std::make_unique<Resource>(Resource{module, t, n, data, size}));
}

const IconImage* IconFromHandle(HICON icon) {
  if (!icon || !IsResource(icon)) return nullptr;
  auto* resource = reinterpret_cast<Resource*>(icon);
  if (!(resource->type == ResourceName::Of(RT_ICON))) return nullptr;
  return static_cast<const IconImage*>(resource->data);
}

}  // namespace orvix::platform

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  auto* resource = orvix::platform::Lookup(module, name, type);
  if (!resource) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(resource);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource || !orvix::platform::IsResource(resource)) return nullptr;
  return const_cast<void*>(reinterpret_cast<orvix::platform::Resource*>(resource)->data);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource || !orvix::platform::IsResource(resource)) return 0;
  return static_cast<DWORD>(reinterpret_cast<orvix::platform::Resource*>(resource)->size);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  auto* resource = orvix::platform::Lookup(instance, name, RT_ICON);
  if (!resource) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HICON>(resource);
}
