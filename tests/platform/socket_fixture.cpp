#include "socket_fixture.h"

#include <cstring>

namespace test {

Listener OpenListener() {
  Listener l;
  l.socket = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (bind(l.socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(l.socket, 5) != 0)
    return Listener{};
  l.port = orvix::platform::SocketLocalPort(l.socket);
  return l;
}

SOCKET ConnectTo(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(u_short(port));
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

Pair ConnectPair() {
  Listener l = OpenListener();
  Pair p;
  p.client = ConnectTo(l.port);
  p.server = accept(l.socket, nullptr, nullptr);
  closesocket(l.socket);
  return p;
}

}  // namespace test
