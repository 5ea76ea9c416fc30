// The table behind SOCKET values. Handles count up and are never handed out
// twice, and 0 is never one, so a stale copy of a closed handle can only give
// errors. Each open handle owns one descriptor; closing a handle removes it
// from the table and shuts the descriptor down at once (which wakes every
// thread blocked on it), while the descriptor itself is closed only when the
// last call still using it has returned. Thread-safe; never destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvix::platform {

struct SocketEntry {
  explicit SocketEntry(int descriptor) : fd(descriptor) {}
  ~SocketEntry();
  SocketEntry(const SocketEntry&) = delete;
  SocketEntry& operator=(const SocketEntry&) = delete;

  const int fd;
  std::atomic<bool> closed{false};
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
