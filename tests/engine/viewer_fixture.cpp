#include "viewer_fixture.h"

#include <cstring>
#include <thread>

namespace test {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(u_short(port));
  return a;
}

}  // namespace

Viewer::~Viewer() { Close(); }

bool Viewer::Connect(int port, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      m_socket = s;
      return true;
    }
    closesocket(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool Viewer::Send(const Bytes& bytes) {
  return send(m_socket, reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0) ==
         int(bytes.size());
}

Bytes Viewer::Receive(size_t n, std::chrono::milliseconds limit) {
  Bytes out;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (out.size() < n && std::chrono::steady_clock::now() < end) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(m_socket, &read);
    timeval wait{0, 50000};
    if (select(0, &read, nullptr, nullptr, &wait) <= 0) continue;
    char buf[4096];
    int want = int(std::min(n - out.size(), sizeof buf));
    int got = recv(m_socket, buf, want, 0);
    if (got <= 0) break;
    out.insert(out.end(), buf, buf + got);
  }
  return out;
}

bool Viewer::SeesClose(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(m_socket, &read);
    timeval wait{0, 50000};
    int ready = select(0, &read, nullptr, nullptr, &wait);
    if (ready == SOCKET_ERROR) return true;
    if (ready == 0) continue;
    char buf[256];
    if (recv(m_socket, buf, sizeof buf, 0) <= 0) return true;
  }
  return false;
}

void Viewer::Close() {
  if (m_socket != 0) closesocket(m_socket);
  m_socket = 0;
}

}  // namespace test
