// The device's socket calls over the handle table and the C library's
// sockets (posix_socket.cpp).
#include "platform/net/winsock.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/posix_socket.h"
#include "platform/net/socket_table.h"
#include "platform/net/socket_waits.h"
#include "platform/process/last_error.h"

using orvix::platform::SocketEntry;
using orvix::platform::SocketTable;
namespace posix = orvix::platform::posix;

namespace {

struct StartupState {
  std::atomic<int> started{0};
  std::atomic<int> forcedResult{0};
};

StartupState& Startup() {
  static StartupState* state = new StartupState;
  return *state;
}

int Fail(int code) {
  WSASetLastError(code);
  return SOCKET_ERROR;
}

// The result of a posix:: call: >= 0 passes, a negated code fails.
int Result(int r) { return r < 0 ? Fail(-r) : r; }

std::shared_ptr<SocketEntry> Open(SOCKET s) {
  auto entry = SocketTable::Instance().Find(s);
  if (!entry) WSASetLastError(WSAENOTSOCK);
  return entry;
}

bool ReadAddress(const struct sockaddr* name, int namelen, uint32_t* addr, uint16_t* port) {
  if (!name || namelen < int(sizeof(sockaddr_in))) {
    WSASetLastError(WSAEFAULT);
    return false;
  }
  sockaddr_in in;
  std::memcpy(&in, name, sizeof in);
  if (in.sin_family != AF_INET) {
    WSASetLastError(WSAEAFNOSUPPORT);
    return false;
  }
  *addr = in.sin_addr.s_addr;
  *port = in.sin_port;
  return true;
}

}  // namespace

void WsaFdSetAdd(SOCKET s, WsaFdSet* set) {
  for (u_int i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return;
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}

void WsaFdSetRemove(SOCKET s, WsaFdSet* set) {
  for (u_int i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] == s) {
      set->fd_array[i] = set->fd_array[--set->fd_count];
      return;
    }
  }
}

int WsaFdIsSet(SOCKET s, WsaFdSet* set) {
  for (u_int i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

int WSAStartup(WORD versionRequested, WSADATA* data) {
  int forced = Startup().forcedResult.load();
  if (forced != 0) return forced;
  if (!data) return WSAEFAULT;
  if (LOBYTE(versionRequested) < 1) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof *data);
  data->wVersion = versionRequested < 0x0202 ? versionRequested : WORD(0x0202);
  data->wHighVersion = 0x0202;
  std::strcpy(data->szDescription, "Orvix TCP/IP sockets");
  std::strcpy(data->szSystemStatus, "Running");
  data->iMaxSockets = 0xFFFF;
  ++Startup().started;
  return 0;
}

int WSACleanup() {
  int n = Startup().started.load();
  while (n > 0 && !Startup().started.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0 ? 0 : Fail(WSANOTINITIALISED);
}

int WSAGetLastError() { return int(GetLastError()); }

void WSASetLastError(int code) { SetLastError(DWORD(code)); }

SOCKET socket(int af, int type, int protocol) {
  if (Startup().started.load() <= 0) return Fail(WSANOTINITIALISED), INVALID_SOCKET;
  if (af != AF_INET) return Fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
  if (type != SOCK_STREAM) return Fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
  if (protocol != 0 && protocol != IPPROTO_TCP) return Fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
  int fd = posix::OpenTcp();
  if (fd < 0) return Fail(-fd), INVALID_SOCKET;
  SOCKET s = SocketTable::Instance().Add(fd);
  return s ? s : (Fail(WSAEMFILE), INVALID_SOCKET);
}

int bind(SOCKET s, const struct sockaddr* name, int namelen) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  uint32_t addr;
  uint16_t port;
  if (!ReadAddress(name, namelen, &addr, &port)) return SOCKET_ERROR;
  return Result(posix::Bind(entry->fd, addr, port));
}

int listen(SOCKET s, int backlog) {
  auto entry = Open(s);
  return entry ? Result(posix::Listen(entry->fd, backlog)) : SOCKET_ERROR;
}

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen) {
  auto entry = Open(s);
  if (!entry) return INVALID_SOCKET;
  if (addr && (!addrlen || *addrlen < int(sizeof(sockaddr_in))))
    return Fail(WSAEFAULT), INVALID_SOCKET;
  uint32_t peerAddr = 0;
  uint16_t peerPort = 0;
  int fd = posix::Accept(entry->fd, &peerAddr, &peerPort, entry->closed);
  if (fd >= 0 && entry->closed.load()) {
    // The listening socket was closed while the connection came in.
    posix::Close(fd);
    fd = -WSAEINTR;
  }
  if (fd < 0) return Fail(entry->closed.load() ? WSAEINTR : -fd), INVALID_SOCKET;
  SOCKET client = SocketTable::Instance().Add(fd);
  if (!client) return Fail(WSAEMFILE), INVALID_SOCKET;
  if (addr) {
    sockaddr_in in;
    std::memset(&in, 0, sizeof in);
    in.sin_family = AF_INET;
    in.sin_port = peerPort;
    in.sin_addr.s_addr = peerAddr;
    std::memcpy(addr, &in, sizeof in);
    *addrlen = int(sizeof in);
  }
  return client;
}

int connect(SOCKET s, const struct sockaddr* name, int namelen) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  uint32_t addr;
  uint16_t port;
  if (!ReadAddress(name, namelen, &addr, &port)) return SOCKET_ERROR;
  return Result(posix::Connect(entry->fd, addr, port, entry->closed));
}

int select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
           const struct timeval* timeout) {
  orvix::platform::CountSocketWait();
  std::vector<std::shared_ptr<SocketEntry>> held;
  std::vector<posix::PollItem> items;
  std::vector<SOCKET> handles;
  auto add = [&](fd_set* set, bool read) -> bool {
    if (!set) return true;
    for (u_int i = 0; i < set->fd_count; ++i) {
      auto entry = Open(set->fd_array[i]);
      if (!entry) return false;
      posix::PollItem item;
      item.fd = entry->fd;
      item.closed = &entry->closed;
      item.wantRead = read;
      item.wantWrite = !read;
      items.push_back(item);
      handles.push_back(set->fd_array[i]);
      held.push_back(std::move(entry));
    }
    return true;
  };
  if (!add(readfds, true) || !add(writefds, false)) return SOCKET_ERROR;
  if (exceptfds) {
    // Out-of-band data is never used: no socket is ever reported here, but
    // each must still be open.
    for (u_int i = 0; i < exceptfds->fd_count; ++i)
      if (!Open(exceptfds->fd_array[i])) return SOCKET_ERROR;
  }
  if (items.empty()) return Fail(WSAEINVAL);

  int64_t ms = -1;
  if (timeout) ms = int64_t(timeout->tv_sec) * 1000 + (int64_t(timeout->tv_usec) + 999) / 1000;
  int n = posix::Poll(items, ms);
  for (auto& entry : held)
    if (entry->closed.load()) return Fail(WSAEINTR);
  if (n < 0) return Fail(-n);

  if (readfds) readfds->fd_count = 0;
  if (writefds) writefds->fd_count = 0;
  if (exceptfds) exceptfds->fd_count = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].readReady) WsaFdSetAdd(handles[i], readfds);
    if (items[i].writeReady) WsaFdSetAdd(handles[i], writefds);
  }
  return n;
}

int recv(SOCKET s, char* buf, int len, int) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  int n = posix::Recv(entry->fd, buf, len, entry->closed);
  // Closed by another thread while waiting: an error, not an orderly end.
  if (entry->closed.load()) return Fail(WSAEINTR);
  return Result(n);
}

int send(SOCKET s, const char* buf, int len, int) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  int n = posix::SendAll(entry->fd, buf, len, entry->closed,
                         entry->sendTimeoutMs.load(std::memory_order_relaxed));
  if (entry->closed.load()) return Fail(WSAEINTR);
  return Result(n);
}

int shutdown(SOCKET s, int how) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (how < SD_RECEIVE || how > SD_BOTH) return Fail(WSAEINVAL);
  return Result(posix::Shutdown(entry->fd, how));
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (level != SOL_SOCKET || (optname != SO_KEEPALIVE && optname != SO_SNDTIMEO))
    return Fail(WSAENOPROTOOPT);
  if (!optval || optlen < int(sizeof(DWORD))) return Fail(WSAEFAULT);
  DWORD value;
  std::memcpy(&value, optval, sizeof value);
  if (optname == SO_KEEPALIVE) return Result(posix::SetKeepAlive(entry->fd, value != 0, 0, 0));
  // The layer's send keeps the time; the system's own SO_SNDTIMEO stays
  // unset, since its sends never block.
  entry->sendTimeoutMs.store(value, std::memory_order_relaxed);
  return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (level != SOL_SOCKET || (optname != SO_KEEPALIVE && optname != SO_SNDTIMEO))
    return Fail(WSAENOPROTOOPT);
  if (!optval || !optlen || *optlen < int(sizeof(DWORD))) return Fail(WSAEFAULT);
  DWORD value = 0;
  if (optname == SO_KEEPALIVE) {
    bool on = false;
    uint32_t idle = 0, interval = 0;
    if (Result(posix::KeepAlive(entry->fd, &on, &idle, &interval)) < 0) return SOCKET_ERROR;
    value = on ? 1 : 0;
  } else {
    value = entry->sendTimeoutMs.load(std::memory_order_relaxed);
  }
  std::memcpy(optval, &value, sizeof value);
  *optlen = int(sizeof value);
  return 0;
}

int WSAIoctl(SOCKET s, DWORD ioControlCode, LPVOID inBuffer, DWORD inSize, LPVOID, DWORD,
             LPDWORD bytesReturned, LPVOID overlapped, LPVOID completion) {
  auto entry = Open(s);
  if (!entry) return SOCKET_ERROR;
  if (ioControlCode != SIO_KEEPALIVE_VALS || overlapped || completion) return Fail(WSAEINVAL);
  if (!inBuffer || inSize < sizeof(tcp_keepalive)) return Fail(WSAEFAULT);
  tcp_keepalive values;
  std::memcpy(&values, inBuffer, sizeof values);
  if (Result(posix::SetKeepAlive(entry->fd, values.onoff != 0, values.keepalivetime,
                                 values.keepaliveinterval)) < 0)
    return SOCKET_ERROR;
  if (bytesReturned) *bytesReturned = 0;
  return 0;
}

int closesocket(SOCKET s) {
  return SocketTable::Instance().Close(s) ? 0 : Fail(WSAENOTSOCK);
}

u_short htons(u_short v) { return u_short((v >> 8) | (v << 8)); }
u_short ntohs(u_short v) { return htons(v); }
uint32_t htonl(uint32_t v) { return __builtin_bswap32(v); }
uint32_t ntohl(uint32_t v) { return __builtin_bswap32(v); }

uint32_t inet_addr(const char* cp) {
  uint32_t addr;
  return posix::ParseIpv4(cp, &addr) ? addr : INADDR_NONE;
}

struct hostent* gethostbyname(const char* name) {
  // One result per thread, kept until the thread's next lookup.
  struct Result {
    std::string name;
    std::vector<uint32_t> addrs;
    std::vector<char*> addrList;
    char* aliases[1] = {nullptr};
    hostent entry{};
  };
  static thread_local Result storage;
  Result* result = &storage;
  if (Startup().started.load() <= 0) return WSASetLastError(WSANOTINITIALISED), nullptr;
  if (!posix::LookupIpv4(name, &result->name, &result->addrs)) {
    WSASetLastError(WSAHOST_NOT_FOUND);
    return nullptr;
  }
  result->addrList.clear();
  for (uint32_t& a : result->addrs) result->addrList.push_back(reinterpret_cast<char*>(&a));
  result->addrList.push_back(nullptr);
  result->entry.h_name = result->name.data();
  result->entry.h_aliases = result->aliases;
  result->entry.h_addrtype = AF_INET;
  result->entry.h_length = 4;
  result->entry.h_addr_list = result->addrList.data();
  return &result->entry;
}

namespace orvix::platform {

void SetWsaStartupResult(int code) { Startup().forcedResult = code; }

int OpenSocketCount() { return SocketTable::Instance().OpenCount(); }

int SocketLocalPort(SOCKET s) {
  auto entry = SocketTable::Instance().Find(s);
  return entry ? posix::LocalPort(entry->fd) : 0;
}

bool SocketKeepAlive(SOCKET s, bool* on, DWORD* idleMs, DWORD* intervalMs) {
  auto entry = SocketTable::Instance().Find(s);
  uint32_t idle = 0, interval = 0;
  if (!entry || posix::KeepAlive(entry->fd, on, &idle, &interval) < 0) return false;
  *idleMs = idle;
  *intervalMs = interval;
  return true;
}

}  // namespace orvix::platform
