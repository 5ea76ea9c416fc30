// An event as its handles see it. It is backed by an eventfd whose
// readability means "set", so that one poll can watch events and sockets
// together; sockets selected onto the event (WSAEventSelect) make it
// signalled too, while they poll readable or closed.
#pragma once

#include <poll.h>

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/threads/handle_table.h"

namespace orvix::platform {

class EventObject final : public Waitable {
 public:
  // Null (with errno set) when the system has no descriptor to spare.
  static std::shared_ptr<EventObject> Create(bool manualReset, bool initiallySet);
  EventObject(int eventFd, bool manualReset);  // owns eventFd
  ~EventObject() override;
  EventObject(const EventObject&) = delete;
  EventObject& operator=(const EventObject&) = delete;

  void Set();
  void Reset();
  DWORD Wait(DWORD milliseconds) override;

  // Watches a socket's descriptor. The pointer's owner keeps the descriptor
  // open; the event holds it weakly and a wait holds it while it polls.
  void Select(const std::shared_ptr<const int>& descriptor);
  void Deselect(const int* descriptor);

 private:
  friend DWORD WaitForEvents(std::span<EventObject* const> events, DWORD milliseconds);

  struct Selected {
    const int* descriptor;
    std::weak_ptr<const int> owner;
  };

  // Appends the event's own descriptor, then its selected sockets' (kept
  // open through `held`).
  void Collect(std::vector<pollfd>& fds, std::vector<std::shared_ptr<const int>>& held) const;
  // Whether the poll results of Collect's descriptors end a wait; an ending
  // wait takes an auto-reset event's set state.
  bool Ends(std::span<const pollfd> fds);
  bool Take();  // false when another waiter took the set state first

  const int m_fd;
  const bool m_manualReset;
  mutable std::mutex m_mutex;
  std::vector<Selected> m_selected;
};

// Waits until one of the events is signalled: WAIT_OBJECT_0 + the lowest such
// index, WAIT_TIMEOUT when `milliseconds` pass first (INFINITE: no limit), or
// WAIT_FAILED with the last error set. Sockets selected while the wait is
// pending count from the next wait. One poll for the whole wait, with no
// periodic wake-ups; it polls again only when other waiters took every
// auto-reset event it saw set.
DWORD WaitForEvents(std::span<EventObject* const> events, DWORD milliseconds);

}  // namespace orvix::platform
