#include "socket_fixture.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

int CurrentTid() { return int(::syscall(SYS_gettid)); }

bool WaitUntilBlocked(int tid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The state follows the command name, which ends with the last ')'.
    auto close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace test
