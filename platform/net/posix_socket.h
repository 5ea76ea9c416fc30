// The layer's thin wrapper over the C library's TCP sockets. This header
// names no C library type, so the file that implements the device's socket
// calls can use it without seeing the C library's socket declarations.
//
// Every call returns a value >= 0 on success or the negated device error code
// (a WSAE... value) on failure. Calls that may block take the handle's
// "closed" flag: an interrupted call is resumed unless the handle has been
// closed meanwhile, in which case it fails with WSAEINTR.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::platform::posix {

int OpenTcp();  // a new blocking IPv4 TCP descriptor
int Bind(int fd, uint32_t addrNet, uint16_t portNet);  // allows re-binding a port in TIME_WAIT
int Listen(int fd, int backlog);  // above the system's limit: its longest queue
int Accept(int fd, uint32_t* addrNet, uint16_t* portNet, const std::atomic<bool>& closed);
int Connect(int fd, uint32_t addrNet, uint16_t portNet, const std::atomic<bool>& closed);
int Recv(int fd, void* buf, int len, const std::atomic<bool>& closed);
// Sends all len bytes on the blocking descriptor. Fails with WSAETIMEDOUT
// once the peer has taken no byte for timeoutMs (0: no limit): counted from
// the last data the system sent it, which may be before the call began,
// however many partial sends the call makes.
int SendAll(int fd, const void* buf, int len, const std::atomic<bool>& closed, uint32_t timeoutMs);
int Shutdown(int fd, int how);  // how: 0 receive, 1 send, 2 both
void ShutdownQuietly(int fd);   // wakes every thread blocked on fd
void Close(int fd);
// Keepalive on or off; when on, the first probe goes after idleMs without
// traffic and the next ones every intervalMs (0: the system's default).
int SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs);
int KeepAlive(int fd, bool* on, uint32_t* idleMs, uint32_t* intervalMs);
int LocalPort(int fd);  // host order, 0 when unknown

struct PollItem {
  int fd = -1;
  const std::atomic<bool>* closed = nullptr;
  bool wantRead = false;
  bool wantWrite = false;
  bool readReady = false;   // out
  bool writeReady = false;  // out
};
// Waits until one item is ready or timeoutMs passes (-1: no limit); returns
// the number of ready items, 0 on time-out.
int Poll(std::vector<PollItem>& items, int64_t timeoutMs);

bool ParseIpv4(const char* text, uint32_t* addrNet);
// IPv4 addresses of a host name (network order); false when none is found.
bool LookupIpv4(const char* name, std::string* canonicalName, std::vector<uint32_t>* addrsNet);

}  // namespace orvix::platform::posix
