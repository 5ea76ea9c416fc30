#include "platform/threads/handle_table.h"

namespace orvix::platform {

HandleTable& HandleTable::Instance() {
  static HandleTable* table = new HandleTable;
  return *table;
}

HANDLE HandleTable::Add(std::shared_ptr<Waitable> object) {
  std::lock_guard lock(m_mutex);
  uintptr_t value = m_next;
  m_next += 4;
  m_objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<Waitable> HandleTable::Find(HANDLE handle) const {
  std::lock_guard lock(m_mutex);
  auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == m_objects.end() ? nullptr : it->second;
}

bool HandleTable::Remove(HANDLE handle) {
  std::shared_ptr<Waitable> object;  // released after the lock: its destructor may take time
  std::lock_guard lock(m_mutex);
  auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == m_objects.end()) return false;
  object = std::move(it->second);
  m_objects.erase(it);
  return true;
}

int HandleTable::CountIf(bool (*match)(const Waitable&)) const {
  std::lock_guard lock(m_mutex);
  int n = 0;
  for (const auto& [value, object] : m_objects) n += match(*object) ? 1 : 0;
  return n;
}

}  // namespace orvix::platform
