#include "platform/device/control_listener.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace orvix::device {

namespace {

constexpr size_t kMaxLine = 64 * 1024;

int Milliseconds(std::chrono::milliseconds time) {
  return time.count() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(time.count());
}

// Bounds every send on the connection; never 0, which would mean no bound.
void SetSendTimeout(int connection, std::chrono::milliseconds time) {
  long long ms = time.count() < 1 ? 1 : time.count();
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(ms / 1000);
  limit.tv_usec = static_cast<suseconds_t>(ms % 1000 * 1000);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

int AcceptConnection(int listener) { return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }

}  // namespace

// Shared by the listener and every thread it started, so that a thread that
// ends after the listener was destroyed still finds it.
struct ControlListener::State {
  State(int listening, Handler h, ControlLimits l, Acceptor a)
      : listener(listening),
        handler(std::move(h)),
        limits(l),
        acceptor(a ? std::move(a) : Acceptor(AcceptConnection)),
        stop(eventfd(0, EFD_CLOEXEC)) {
    if (stop < 0) {
      int error = errno;
      close(listener);
      throw std::system_error(error, std::generic_category(), "cannot start the device control");
    }
  }
  ~State() {
    close(listener);
    close(stop);
  }

  const int listener;
  const Handler handler;
  const ControlLimits limits;
  const Acceptor acceptor;
  // Readable once the listener is being destroyed: ends every wait below.
  const int stop;
  std::atomic<long> shortages{0};
  std::atomic<long> failures{0};
  std::mutex mutex;
  std::condition_variable allDone;
  int served = 0;  // guarded by mutex

  // Waits until the socket is readable (true), the timeout passes (-1: no
  // timeout) or the listener stops.
  bool WaitForInput(int fd, int timeout) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    int ready;
    while ((ready = poll(fds, 2, timeout)) < 0 && errno == EINTR) {
    }
    return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
  }
  // Waits for the timeout; true when the listener stops meanwhile.
  bool StopsWithin(std::chrono::milliseconds timeout) const {
    pollfd p{stop, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, Milliseconds(timeout))) < 0 && errno == EINTR) {
    }
    return ready > 0;
  }
};

ControlListener::ControlListener(int listeningSocket, Handler handler, ControlLimits limits,
                                 Acceptor acceptor)
    : m_state(std::make_shared<State>(listeningSocket, std::move(handler), limits,
                                      std::move(acceptor))) {
  m_acceptThread = std::thread(Accept, m_state);
}

ControlListener::~ControlListener() {
  uint64_t one = 1;
  ssize_t ignored = write(m_state->stop, &one, sizeof one);
  (void)ignored;
  m_acceptThread.join();
  std::unique_lock lock(m_state->mutex);
  m_state->allDone.wait(lock, [&] { return m_state->served == 0; });
}

int ControlListener::Served() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->served;
}

long ControlListener::DescriptorShortages() const { return m_state->shortages; }

long ControlListener::AcceptFailures() const { return m_state->failures; }

void ControlListener::Accept(const std::shared_ptr<State>& state) {
  for (;;) {
    // A wait without end returns early at the stop, or when poll fails.
    const bool ready = state->WaitForInput(state->listener, -1);
    if (!ready && state->StopsWithin(std::chrono::milliseconds(0))) return;
    int connection = ready ? state->acceptor(state->listener) : -1;
    if (connection < 0) {
      const int error = ready ? errno : 0;
      if (error == EINTR) continue;
      // Whatever failed (descriptors, memory, a connection gone before it was
      // taken), a pending connection waits in the backlog: pause, so that a
      // lasting failure does not spin, and go on. Only the stop ends the loop.
      ++(error == EMFILE || error == ENFILE ? state->shortages : state->failures);
      if (state->StopsWithin(state->limits.acceptPause)) return;
      continue;
    }
    bool admitted = false;
    {
      std::lock_guard lock(state->mutex);
      if (state->served < state->limits.maxConnections) {
        ++state->served;
        admitted = true;
      }
    }
    if (!admitted) {
      std::string line = ControlReply::Error("the device control serves at most " +
                                             std::to_string(state->limits.maxConnections) +
                                             " connections at once; try again later")
                             .Wire();
      // A fresh socket takes one short line without waiting.
      ssize_t ignored = send(connection, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)ignored;
      close(connection);
      continue;
    }
    std::thread(Serve, state, connection).detach();
  }
}

void ControlListener::Serve(const std::shared_ptr<State>& state, int connection) {
  // A client that stops reading its replies must not hold this thread either.
  SetSendTimeout(connection, state->limits.idleTime);
  // The line that closes a connection gets only a short wait: a peer that
  // reads nothing would otherwise hold its connection for another idle time.
  auto sendClosingLine = [&](const std::string& reason) {
    SetSendTimeout(connection, state->limits.closingSendTime);
    SendAll(connection, ControlReply::Error(reason).Wire());
  };
  std::string buffer;
  char chunk[4096];
  for (;;) {
    size_t newline;
    bool sent = true;
    while (sent && (newline = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      sent = SendAll(connection, state->handler(line).Wire());
    }
    if (!sent) break;
    if (buffer.size() > kMaxLine) {
      sendClosingLine("command line too long");
      break;
    }
    if (!state->WaitForInput(connection, Milliseconds(state->limits.idleTime))) {
      if (!state->StopsWithin(std::chrono::milliseconds(0))) {
        sendClosingLine("closed: no command for too long");
      }
      break;
    }
    ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  close(connection);
  std::lock_guard lock(state->mutex);
  if (--state->served == 0) state->allDone.notify_all();
}

}  // namespace orvix::device
