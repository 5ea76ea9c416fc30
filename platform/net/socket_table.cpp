#include "platform/net/socket_table.h"

#include "platform/net/posix_socket.h"
#include "platform/threads/event_object.h"

namespace orvix::platform {

SocketEntry::~SocketEntry() { posix::Close(fd); }

bool SocketEntry::SelectEvent(const std::shared_ptr<EventObject>& event) {
  std::lock_guard lock(m_selectionMutex);
  // Close sets the flag before it ends the selection, so no selection made
  // here can outlive the socket's handle.
  if (event && closed.load()) return false;
  if (auto old = m_selected.lock()) old->Deselect(&fd);
  if (event) event->Select(std::shared_ptr<const int>(shared_from_this(), &fd));
  m_selected = event;
  return true;
}

SocketTable& SocketTable::Instance() {
  static SocketTable* table = new SocketTable;
  return *table;
}

uint32_t SocketTable::Add(int fd) {
  std::lock_guard lock(m_mutex);
  // 0 means "no socket" and ~0 is INVALID_SOCKET: neither is ever issued.
  if (m_next == 0xFFFFFFFFu) {
    posix::Close(fd);
    return 0;
  }
  uint32_t handle = m_next++;
  m_open.emplace(handle, std::make_shared<SocketEntry>(fd));
  return handle;
}

std::shared_ptr<SocketEntry> SocketTable::Find(uint32_t handle) const {
  std::lock_guard lock(m_mutex);
  auto it = m_open.find(handle);
  return it == m_open.end() ? nullptr : it->second;
}

bool SocketTable::Close(uint32_t handle) {
  std::shared_ptr<SocketEntry> entry;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_open.find(handle);
    if (it == m_open.end()) return false;
    entry = std::move(it->second);
    m_open.erase(it);
  }
  entry->closed = true;
  // On Linux close() alone leaves other threads blocked in accept, poll,
  // recv or send; shutting down first makes all of them return now.
  posix::ShutdownQuietly(entry->fd);
  // A wait pending on the socket's event has woken on the shutdown; later
  // ones no longer see the socket.
  entry->EndSelection();
  return true;  // the descriptor closes when the last user lets go
}

int SocketTable::OpenCount() const {
  std::lock_guard lock(m_mutex);
  return int(m_open.size());
}

}  // namespace orvix::platform
