// The table behind waitable HANDLE values (threads and events). Values step
// up from far above small integers and are never handed out twice, and 0 is
// never one, so a stale copy of a closed handle can only give errors. A
// handle owns a share of its object: a wait still using the object keeps it
// alive after CloseHandle. Thread-safe; never destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/text/types.h"

namespace orvix::platform {

class Waitable {
 public:
  virtual ~Waitable() = default;
  // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT when `milliseconds` pass
  // first (INFINITE: no limit), WAIT_FAILED with the last error set.
  virtual DWORD Wait(DWORD milliseconds) = 0;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  HANDLE Add(std::shared_ptr<Waitable> object);
  std::shared_ptr<Waitable> Find(HANDLE handle) const;
  // The object behind the handle when it is a T, else null.
  template <class T>
  std::shared_ptr<T> FindAs(HANDLE handle) const {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }
  bool Remove(HANDLE handle);
  // The open handles whose object is a T.
  template <class T>
  int CountOf() const {
    return CountIf([](const Waitable& w) { return dynamic_cast<const T*>(&w) != nullptr; });
  }

 private:
  HandleTable() = default;
  int CountIf(bool (*match)(const Waitable&)) const;

  mutable std::mutex m_mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<Waitable>> m_objects;
  uintptr_t m_next = 0x10000;
};

}  // namespace orvix::platform
