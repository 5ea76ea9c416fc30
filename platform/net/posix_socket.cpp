// The only file of the layer that sees the C library's socket declarations.
#include "platform/net/posix_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <optional>

namespace orvix::platform::posix {
namespace {

// Device error codes (the same values as in winsock.h, which this file must
// not include).
enum : int {
  kInterrupted = 10004,
  kBadHandle = 10009,
  kAccess = 10013,
  kFault = 10014,
  kInvalid = 10022,
  kTooMany = 10024,
  kWouldBlock = 10035,
  kInProgress = 10036,
  kNotSocket = 10038,
  kMessageSize = 10040,
  kProtocolNotSupported = 10043,
  kOperationNotSupported = 10045,
  kFamilyNotSupported = 10047,
  kAddressInUse = 10048,
  kAddressNotAvailable = 10049,
  kNetworkDown = 10050,
  kNetworkUnreachable = 10051,
  kAborted = 10053,
  kReset = 10054,
  kNoBuffers = 10055,
  kConnected = 10056,
  kNotConnected = 10057,
  kShutDown = 10058,
  kTimedOut = 10060,
  kRefused = 10061,
  kHostUnreachable = 10065,
};

int DeviceError(int err) {
  switch (err) {
    case EINTR: return kInterrupted;
    case EBADF: return kBadHandle;
    case EACCES:
    case EPERM: return kAccess;
    case EFAULT: return kFault;
    case EINVAL: return kInvalid;
    case EMFILE:
    case ENFILE: return kTooMany;
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
    case EWOULDBLOCK: return kWouldBlock;
    case EINPROGRESS:
    case EALREADY: return kInProgress;
    case ENOTSOCK: return kNotSocket;
    case EMSGSIZE: return kMessageSize;
    case EPROTONOSUPPORT: return kProtocolNotSupported;
    case EOPNOTSUPP: return kOperationNotSupported;
    case EAFNOSUPPORT: return kFamilyNotSupported;
    case EADDRINUSE: return kAddressInUse;
    case EADDRNOTAVAIL: return kAddressNotAvailable;
    case ENETDOWN: return kNetworkDown;
    case ENETUNREACH: return kNetworkUnreachable;
    case ECONNABORTED: return kAborted;
    case ECONNRESET:
    case EPIPE: return kReset;
    case ENOBUFS:
    case ENOMEM: return kNoBuffers;
    case EISCONN: return kConnected;
    case ENOTCONN: return kNotConnected;
    case ESHUTDOWN: return kShutDown;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kRefused;
    case EHOSTUNREACH: return kHostUnreachable;
    default: return kNetworkDown;
  }
}

int Failure(int err) { return -DeviceError(err); }

// An interrupted call is resumed unless the handle was closed meanwhile.
bool Resume(int err, const std::atomic<bool>& closed) {
  return err == EINTR && !closed.load();
}

sockaddr_in Address(uint32_t addrNet, uint16_t portNet) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = portNet;
  a.sin_addr.s_addr = addrNet;
  return a;
}

}  // namespace

int OpenTcp() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return fd < 0 ? Failure(errno) : fd;
}

int Bind(int fd, uint32_t addrNet, uint16_t portNet) {
  // A port whose earlier connections linger in TIME_WAIT can be bound again
  // at once; a second listener on the port is still refused.
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = Address(addrNet, portNet);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ? Failure(errno) : 0;
}

int Listen(int fd, int backlog) {
  // Linux takes any backlog above net.core.somaxconn as that limit, so
  // SOMAXCONN (the largest int) passes through unchanged; no arithmetic on
  // the way may turn it negative or small.
  return ::listen(fd, backlog) < 0 ? Failure(errno) : 0;
}

int Accept(int fd, uint32_t* addrNet, uint16_t* portNet, const std::atomic<bool>& closed) {
  for (;;) {
    sockaddr_in a;
    socklen_t len = sizeof a;
    int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
    if (client >= 0) {
      if (addrNet) *addrNet = a.sin_addr.s_addr;
      if (portNet) *portNet = a.sin_port;
      return client;
    }
    if (!Resume(errno, closed)) return Failure(errno);
  }
}

int Connect(int fd, uint32_t addrNet, uint16_t portNet, const std::atomic<bool>& closed) {
  sockaddr_in a = Address(addrNet, portNet);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 0;
  if (errno != EINTR) return Failure(errno);
  // An interrupted connect goes on in the background: wait for its outcome.
  for (;;) {
    if (closed.load()) return -kInterrupted;
    pollfd p{fd, POLLOUT, 0};
    int n = ::poll(&p, 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure(errno);
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    return err ? Failure(err) : 0;
  }
}

int Recv(int fd, void* buf, int len, const std::atomic<bool>& closed) {
  for (;;) {
    ssize_t n = ::recv(fd, buf, size_t(len), 0);
    if (n >= 0) return int(n);
    if (!Resume(errno, closed)) return Failure(errno);
  }
}

namespace {

// The system reports room to send only once a third of the send buffer is
// free, which a slow reader may take longer than the time-out to make. While
// a send waits, it also looks for progress this many times per time-out, so
// a reader that takes any bytes in time keeps the send going.
constexpr int kProgressChecksPerTimeout = 8;

timespec Duration(std::chrono::nanoseconds ns) {
  return timespec{time_t(ns.count() / 1000000000), long(ns.count() % 1000000000)};
}

// When the system last sent the peer new data, which it does as soon as the
// peer's window has room: the last time the peer took bytes. Nothing when
// the system does not say.
std::optional<std::chrono::steady_clock::time_point> LastDataOut(int fd,
                                                                 std::chrono::steady_clock::time_point now) {
  tcp_info info{};
  socklen_t len = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
      len < offsetof(tcp_info, tcpi_last_data_sent) + sizeof info.tcpi_last_data_sent)
    return std::nullopt;
  return now - std::chrono::milliseconds(info.tcpi_last_data_sent);
}

}  // namespace

int SendAll(int fd, const void* buf, int len, const std::atomic<bool>& closed, uint32_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const char* p = static_cast<const char*>(buf);
  int left = len;
  // Where the system does not say when the peer last took bytes, the wait
  // counts from here instead: set when a send finds no room, cleared by
  // progress. No clock is read while the system takes every byte at once.
  std::optional<Clock::time_point> stalledSince;
  while (left > 0) {
    // MSG_DONTWAIT: the wait for room is ours (below), so that its time-out
    // counts from the peer's last progress and not from each partial send.
    // MSG_NOSIGNAL: a viewer that has gone gives an error, never SIGPIPE.
    ssize_t n = ::send(fd, p, size_t(left), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) {
      p += n;
      left -= int(n);
      stalledSince.reset();
      continue;
    }
    if (Resume(errno, closed)) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Failure(errno);

    const auto now = Clock::now();
    if (!stalledSince) stalledSince = now;
    timespec wait{};
    if (timeoutMs != 0) {
      const auto timeout = std::chrono::milliseconds(timeoutMs);
      // The time counts from the last byte the peer took. The system's own
      // buffer may have gone on taking ours for seconds after that, and a
      // slow reader may free too little of it for this send to go on.
      const auto end = LastDataOut(fd, now).value_or(*stalledSince) + timeout;
      if (now >= end) return -kTimedOut;
      wait = Duration(std::min<Clock::duration>(end - now, timeout / kProgressChecksPerTimeout));
    }
    // A close from another thread shuts the descriptor down, which ends
    // this poll; the next send then fails.
    pollfd room{fd, POLLOUT, 0};
    if (::ppoll(&room, 1, timeoutMs != 0 ? &wait : nullptr, nullptr) < 0 && !Resume(errno, closed))
      return Failure(errno);
  }
  return len;
}

int Shutdown(int fd, int how) {
  int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(fd, h) < 0 ? Failure(errno) : 0;
}

void ShutdownQuietly(int fd) { ::shutdown(fd, SHUT_RDWR); }

void Close(int fd) { ::close(fd); }

namespace {

// Probes sent before a silent peer counts as gone, as the device sends them.
constexpr int kKeepAliveProbes = 5;

int SetInt(int fd, int level, int name, int value) {
  return ::setsockopt(fd, level, name, &value, sizeof value) < 0 ? Failure(errno) : 0;
}

int GetInt(int fd, int level, int name, int* value) {
  socklen_t len = sizeof *value;
  return ::getsockopt(fd, level, name, value, &len) < 0 ? Failure(errno) : 0;
}

int Seconds(uint32_t ms) { return int(std::max<uint32_t>(1, (ms + 999) / 1000)); }

}  // namespace

int SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs) {
  if (int r = SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, on ? 1 : 0); r < 0) return r;
  if (!on) return 0;
  if (idleMs != 0)
    if (int r = SetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, Seconds(idleMs)); r < 0) return r;
  if (intervalMs != 0)
    if (int r = SetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, Seconds(intervalMs)); r < 0) return r;
  return SetInt(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
}

int KeepAlive(int fd, bool* on, uint32_t* idleMs, uint32_t* intervalMs) {
  int enabled = 0, idle = 0, interval = 0;
  if (int r = GetInt(fd, SOL_SOCKET, SO_KEEPALIVE, &enabled); r < 0) return r;
  if (int r = GetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle); r < 0) return r;
  if (int r = GetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval); r < 0) return r;
  *on = enabled != 0;
  *idleMs = uint32_t(idle) * 1000;
  *intervalMs = uint32_t(interval) * 1000;
  return 0;
}

int LocalPort(int fd) {
  sockaddr_in a;
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) < 0) return 0;
  return ntohs(a.sin_port);
}

int Poll(std::vector<PollItem>& items, int64_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  std::vector<pollfd> fds(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    fds[i].fd = items[i].fd;
    fds[i].events = short((items[i].wantRead ? POLLIN : 0) | (items[i].wantWrite ? POLLOUT : 0));
  }
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      wait = left.count() > 0 ? int(std::min<int64_t>(left.count(), 1 << 30)) : 0;
    }
    int n = ::poll(fds.data(), nfds_t(fds.size()), wait);
    if (n < 0) {
      if (errno != EINTR) return Failure(errno);
      for (auto& item : items)
        if (item.closed && item.closed->load()) return -kInterrupted;
      continue;
    }
    int ready = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      short r = fds[i].revents;
      // A closed or failed connection counts as readable: the next recv
      // reports what happened.
      items[i].readReady = items[i].wantRead && (r & (POLLIN | POLLHUP | POLLERR)) != 0;
      items[i].writeReady = items[i].wantWrite && (r & (POLLOUT | POLLHUP | POLLERR)) != 0;
      if (items[i].readReady || items[i].writeReady) ++ready;
    }
    return ready;
  }
}

bool ParseIpv4(const char* text, uint32_t* addrNet) {
  in_addr a;
  if (!text || ::inet_aton(text, &a) == 0) return false;
  *addrNet = a.s_addr;
  return true;
}

bool LookupIpv4(const char* name, std::string* canonicalName, std::vector<uint32_t>* addrsNet) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (!name || ::getaddrinfo(name, nullptr, &hints, &list) != 0) return false;
  addrsNet->clear();
  canonicalName->assign(list->ai_canonname ? list->ai_canonname : name);
  for (addrinfo* p = list; p; p = p->ai_next) {
    auto* a = reinterpret_cast<sockaddr_in*>(p->ai_addr);
    uint32_t addr = a->sin_addr.s_addr;
    bool seen = false;
    for (uint32_t x : *addrsNet) seen = seen || x == addr;
    if (!seen) addrsNet->push_back(addr);
  }
  ::freeaddrinfo(list);
  return !addrsNet->empty();
}

}  // namespace orvix::platform::posix
