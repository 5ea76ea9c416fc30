#include "idle_viewer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof(address);
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool IdleViewer::Connect(int port, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) return false;
    sockaddr_in address = Loopback(port);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return true;
    if (Clock::now() > deadline) {
      Close();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool IdleViewer::ReadExactly(void* buffer, long size, Clock::time_point deadline) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    pollfd p{m_fd, POLLIN, 0};
    int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = ::recv(m_fd, bytes, size_t(size), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= long(n);
  }
  return true;
}

bool IdleViewer::WriteAll(const void* buffer, long size) {
  return ::send(m_fd, buffer, size_t(size), MSG_NOSIGNAL) == ssize_t(size);
}

bool IdleViewer::Handshake(std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  char version[12];
  if (!ReadExactly(version, sizeof version, deadline) || !WriteAll(version, sizeof version)) return false;
  uint8_t security[4];
  if (!ReadExactly(security, sizeof security, deadline) || Get32(security) != 1) return false;
  const uint8_t shared = 1;
  if (!WriteAll(&shared, 1)) return false;
  uint8_t serverInit[24];
  if (!ReadExactly(serverInit, sizeof serverInit, deadline)) return false;
  std::string name(Get32(serverInit + 20), '\0');
  if (!name.empty() && !ReadExactly(name.data(), long(name.size()), deadline)) return false;
  uint8_t screenSize[6];
  if (!ReadExactly(screenSize, sizeof screenSize, deadline) || screenSize[0] != 4) return false;
  const uint8_t setEncodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
  return WriteAll(setEncodings, sizeof setEncodings);
}

long IdleViewer::DrainUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  std::vector<uint8_t> sink(1 << 16);
  long total = 0;
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return -1;
    pollfd p{m_fd, POLLIN, 0};
    const int wait = int(std::min<long>(quiet.count(), left));
    int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -1;
    if (ready == 0) {
      if (wait == int(quiet.count())) return total;
      continue;  // the bound cut the wait short; the next round says so
    }
    ssize_t n = ::recv(m_fd, sink.data(), sink.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    total += long(n);
  }
}

long IdleViewer::Pending() const {
  int n = 0;
  return m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &n) == 0 ? n : 0;
}

void IdleViewer::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace bench
