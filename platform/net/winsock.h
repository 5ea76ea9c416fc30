// The device's socket library: IPv4 TCP sockets with the device's return
// conventions (INVALID_SOCKET, SOCKET_ERROR, WSAGetLastError codes).
//
// Behaviour the system relies on, whatever thread calls:
// - closesocket from one thread makes another thread's pending accept,
//   select, recv or send on that socket fail at once;
// - a SOCKET value is never handed out twice, and 0 is never a socket, so a
//   stale copy of a closed handle only ever gives errors;
// - send delivers the whole buffer or fails; it never raises a signal when
//   the peer has gone; with SO_SNDTIMEO set it fails once the connection has
//   taken no byte for that time;
// - select ignores its first argument and never changes *timeout;
// - socket fails (WSANOTINITIALISED) until WSAStartup has succeeded.
//
// These are the layer's own declarations with C++ linkage. A translation
// unit that includes this header must not include the C library's socket
// headers; the layer's implementation calls those from its own file.
#pragma once

#include <sys/time.h>  // struct timeval, as the device has it

#include "platform/text/types.h"

#if defined(_SYS_SOCKET_H) || defined(_NETINET_IN_H) || defined(_NETDB_H)
#error "the C library's socket headers clash with the device's socket library"
#endif

typedef uint32_t SOCKET;  // u_short and u_int come with <sys/types.h>

#define INVALID_SOCKET ((SOCKET)(~0u))
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY ((uint32_t)0x00000000)
#define INADDR_LOOPBACK ((uint32_t)0x7F000001)
#define INADDR_NONE ((uint32_t)0xFFFFFFFF)

// Socket options (level SOL_SOCKET): SO_KEEPALIVE takes a BOOL, SO_SNDTIMEO
// a DWORD of milliseconds (0: no limit).
#define SOL_SOCKET 0xFFFF
#define SO_KEEPALIVE 0x0008
#define SO_SNDTIMEO 0x1005

// WSAIoctl: the keepalive's timing, in milliseconds.
#define SIO_KEEPALIVE_VALS 0x98000004u
struct tcp_keepalive {
  uint32_t onoff;
  uint32_t keepalivetime;      // idle time before the first probe
  uint32_t keepaliveinterval;  // between probes
};

// listen's backlog for as long a queue as the system allows; any backlog
// above the system's limit gives that limit.
#define SOMAXCONN 0x7fffffff

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// Error codes reported by WSAGetLastError.
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEPROTONOSUPPORT 10043
#define WSAEOPNOTSUPP 10045
#define WSAENOPROTOOPT 10042
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

struct in_addr {
  uint32_t s_addr;  // network byte order
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network byte order
  struct in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16, "socket address records");

typedef struct sockaddr SOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN;

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // addresses in network byte order, NULL-terminated
};
#define h_addr h_addr_list[0]

// The device's descriptor set is a list of handles, not a bit map, so it can
// hold any SOCKET value. The C library's fd_set is hidden behind this name.
#define FD_SETSIZE_DEVICE 64
struct WsaFdSet {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE_DEVICE];
};
#define fd_set WsaFdSet

#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#define FD_SETSIZE FD_SETSIZE_DEVICE
#define FD_ZERO(set) (((WsaFdSet*)(set))->fd_count = 0)
#define FD_SET(s, set) WsaFdSetAdd((SOCKET)(s), (WsaFdSet*)(set))
#define FD_CLR(s, set) WsaFdSetRemove((SOCKET)(s), (WsaFdSet*)(set))
#define FD_ISSET(s, set) WsaFdIsSet((SOCKET)(s), (WsaFdSet*)(set))

void WsaFdSetAdd(SOCKET s, WsaFdSet* set);     // no duplicates; full set: ignored
void WsaFdSetRemove(SOCKET s, WsaFdSet* set);
int WsaFdIsSet(SOCKET s, WsaFdSet* set);

// Start-up and clean-up: only a result of 0 is success. Every successful
// start-up is matched by one clean-up; clean-up without start-up fails
// harmlessly.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int code);

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const struct sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
// Blocks until a viewer connects or the socket is closed; addr and addrlen
// may both be NULL.
SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen);
int connect(SOCKET s, const struct sockaddr* name, int namelen);
// Waits until a socket in readfds is readable (an orderly close included),
// one in writefds writable, or timeout ends (NULL: no limit). Leaves in each
// set only the ready sockets and returns their count; 0 on time-out;
// SOCKET_ERROR when a set names a socket that is not open or is closed
// during the wait. Counts in SocketWaitCount (socket_events.h).
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
           const struct timeval* timeout);
// Returns between 1 and len bytes, as many as have arrived (never waits to
// fill the buffer); 0 on an orderly close; SOCKET_ERROR on failure.
int recv(SOCKET s, char* buf, int len, int flags);
// Sends all len bytes and returns len, or SOCKET_ERROR. In the common case,
// where the system takes the whole buffer at once, this is one system call.
int send(SOCKET s, const char* buf, int len, int flags);
int shutdown(SOCKET s, int how);
// SO_KEEPALIVE and SO_SNDTIMEO only; others fail with WSAENOPROTOOPT. A send
// that must wait fails with WSAETIMEDOUT once the peer has taken no byte for
// SO_SNDTIMEO, counted from the last data that went out to it (also before
// the call began), however many pieces the whole buffer takes.
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
// SIO_KEEPALIVE_VALS only (a tcp_keepalive in, nothing out), synchronous:
// `overlapped` and `completion` must be NULL.
int WSAIoctl(SOCKET s, DWORD ioControlCode, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer,
             DWORD outSize, LPDWORD bytesReturned, LPVOID overlapped, LPVOID completion);
// Closes the socket at once for every thread; SOCKET_ERROR (WSAENOTSOCK)
// for a handle that is not open.
int closesocket(SOCKET s);

u_short htons(u_short hostshort);
u_short ntohs(u_short netshort);
uint32_t htonl(uint32_t hostlong);
uint32_t ntohl(uint32_t netlong);
// A dotted IPv4 address in network order; INADDR_NONE for other text.
uint32_t inet_addr(const char* cp);
// IPv4 lookup; the result belongs to the calling thread until its next call.
struct hostent* gethostbyname(const char* name);

namespace orvix::platform {

// Test API. Makes every later WSAStartup return `code` (0 restores success).
void SetWsaStartupResult(int code);
// Number of sockets open now (handed out and not yet closed).
int OpenSocketCount();
// The local port a socket is bound to (host order), or 0.
int SocketLocalPort(SOCKET s);
// The keepalive as the connection has it: whether it is on, and its timing
// in milliseconds. False for a socket that is not open.
bool SocketKeepAlive(SOCKET s, bool* on, DWORD* idleMs, DWORD* intervalMs);

}  // namespace orvix::platform
