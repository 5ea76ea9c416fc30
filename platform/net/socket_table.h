// The table behind SOCKET values. Handles count up and are never handed out
// twice, and 0 is never one, so a stale copy of a closed handle can only give
// errors. Each open handle owns one descriptor; closing a handle removes it
// from the table and shuts the descriptor down at once (which wakes every
// thread blocked on it) and ends its event selection, while the descriptor
// itself is closed only when the last call still using it has returned.
// Thread-safe; never destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvix::platform {

class EventObject;

struct SocketEntry : std::enable_shared_from_this<SocketEntry> {
  explicit SocketEntry(int descriptor) : fd(descriptor) {}
  ~SocketEntry();
  SocketEntry(const SocketEntry&) = delete;
  SocketEntry& operator=(const SocketEntry&) = delete;

  // Makes the event watch this socket, in place of the event it had (null:
  // none). False once the socket has been closed.
  bool SelectEvent(const std::shared_ptr<EventObject>& event);
  void EndSelection() { SelectEvent(nullptr); }

  const int fd;
  std::atomic<bool> closed{false};
  // SO_SNDTIMEO in milliseconds, 0 for none: read on every send, so kept
  // here rather than asked of the system.
  std::atomic<uint32_t> sendTimeoutMs{0};

 private:
  std::mutex m_selectionMutex;
  std::weak_ptr<EventObject> m_selected;
};

class SocketTable {
 public:
  static SocketTable& Instance();

  // A new handle for the descriptor, or 0 when the handle space is used up
  // (the descriptor is then closed).
  uint32_t Add(int fd);
  // The open socket behind the handle, or null.
  std::shared_ptr<SocketEntry> Find(uint32_t handle) const;
  // Removes the handle and shuts its descriptor down; false when not open.
  bool Close(uint32_t handle);
  int OpenCount() const;

 private:
  SocketTable() = default;
  mutable std::mutex m_mutex;
  std::unordered_map<uint32_t, std::shared_ptr<SocketEntry>> m_open;
  uint32_t m_next = 0x100;  // small values look like descriptors; avoid them
};

}  // namespace orvix::platform
