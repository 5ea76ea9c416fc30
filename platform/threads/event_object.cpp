#include "platform/threads/event_object.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/process/last_error.h"
#include "platform/threads/wait.h"

namespace orvix::platform {

std::shared_ptr<EventObject> EventObject::Create(bool manualReset, bool initiallySet) {
  int fd = ::eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return nullptr;
  return std::make_shared<EventObject>(fd, manualReset);
}

EventObject::EventObject(int eventFd, bool manualReset) : m_fd(eventFd), m_manualReset(manualReset) {}

EventObject::~EventObject() { ::close(m_fd); }

void EventObject::Set() {
  // Adds to the counter; a counter already at its limit is set anyway.
  const uint64_t one = 1;
  while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void EventObject::Reset() { Take(); }

bool EventObject::Take() {
  // One read empties the counter, so of several waiters only one takes it.
  uint64_t count = 0;
  ssize_t n;
  do {
    n = ::read(m_fd, &count, sizeof count);
  } while (n < 0 && errno == EINTR);
  return n == ssize_t(sizeof count);
}

DWORD EventObject::Wait(DWORD milliseconds) {
  EventObject* self = this;
  return WaitForEvents(std::span<EventObject* const>(&self, 1), milliseconds);
}

void EventObject::Select(const std::shared_ptr<const int>& descriptor) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_selected, [&](const Selected& s) {
    return s.descriptor == descriptor.get() || s.owner.expired();
  });
  m_selected.push_back({descriptor.get(), descriptor});
}

void EventObject::Deselect(const int* descriptor) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_selected, [&](const Selected& s) { return s.descriptor == descriptor; });
}

void EventObject::Collect(std::vector<pollfd>& fds,
                          std::vector<std::shared_ptr<const int>>& held) const {
  fds.push_back({m_fd, POLLIN, 0});
  std::lock_guard lock(m_mutex);
  for (const Selected& s : m_selected) {
    auto owner = s.owner.lock();
    if (!owner) continue;
    // Hang-ups and errors are reported whatever is asked for.
    fds.push_back({*owner, POLLIN, 0});
    held.push_back(std::move(owner));
  }
}

bool EventObject::Ends(std::span<const pollfd> fds) {
  const bool set = (fds[0].revents & POLLIN) != 0;
  const bool socketReady = std::any_of(fds.begin() + 1, fds.end(),
                                       [](const pollfd& p) { return p.revents != 0; });
  if (m_manualReset) return set || socketReady;
  if (socketReady) {
    Take();  // whatever made it signalled, the wait it ends resets it
    return true;
  }
  return set && Take();
}

DWORD WaitForEvents(std::span<EventObject* const> events, DWORD milliseconds) {
  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);

  std::vector<pollfd> fds;
  std::vector<std::shared_ptr<const int>> held;
  std::vector<size_t> first(events.size() + 1);  // event i polls fds[first[i], first[i + 1])
  for (size_t i = 0; i < events.size(); ++i) {
    first[i] = fds.size();
    events[i]->Collect(fds, held);
  }
  first[events.size()] = fds.size();

  for (;;) {
    timespec left{};
    if (!forever) {
      auto ns = std::max<int64_t>(
          0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count());
      left.tv_sec = time_t(ns / 1000000000);
      left.tv_nsec = long(ns % 1000000000);
    }
    int n = ::ppoll(fds.data(), nfds_t(fds.size()), forever ? nullptr : &left, nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return WAIT_FAILED;
    }
    if (n == 0) return WAIT_TIMEOUT;
    for (size_t i = 0; i < events.size(); ++i) {
      std::span<const pollfd> own(fds.data() + first[i], first[i + 1] - first[i]);
      if (events[i]->Ends(own)) return WAIT_OBJECT_0 + DWORD(i);
    }
  }
}

}  // namespace orvix::platform
