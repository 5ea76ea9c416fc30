#include "raw_viewer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace shell_test {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

PortHolder::PortHolder(int port) {
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(m_fd, 1) != 0) {
    Release();
  }
}

void PortHolder::Release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

RawViewer::~RawViewer() {
  if (m_fd >= 0) ::close(m_fd);
}

bool RawViewer::Connect(int port) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  return true;
}

bool RawViewer::ConnectWithin(int port, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!Connect(port)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool RawViewer::ReadExactly(void* buffer, size_t size) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t n = ::recv(m_fd, bytes, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

bool RawViewer::WriteAll(const void* buffer, size_t size) {
  return ::send(m_fd, buffer, size, MSG_NOSIGNAL) == ssize_t(size);
}

bool RawViewer::Handshake(std::string* desktopName) {
  char version[12];
  if (!ReadExactly(version, sizeof(version))) return false;
  if (!WriteAll("RFB 003.003\n", 12)) return false;
  uint8_t security[4];
  if (!ReadExactly(security, sizeof(security))) return false;
  const uint8_t shared = 1;
  if (!WriteAll(&shared, 1)) return false;
  uint8_t serverInit[24];
  if (!ReadExactly(serverInit, sizeof(serverInit))) return false;
  uint32_t nameLength = uint32_t(serverInit[20]) << 24 | uint32_t(serverInit[21]) << 16 |
                        uint32_t(serverInit[22]) << 8 | serverInit[23];
  std::string name(nameLength, '\0');
  if (nameLength > 0 && !ReadExactly(name.data(), nameLength)) return false;
  if (desktopName) *desktopName = name;
  uint8_t screenSize[6];
  if (!ReadExactly(screenSize, sizeof(screenSize))) return false;

  // SetPixelFormat with the server's own format, then SetEncodings: Raw.
  uint8_t setPixelFormat[20] = {0};
  std::memcpy(setPixelFormat + 4, serverInit + 4, 16);
  const uint8_t setEncodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
  return WriteAll(setPixelFormat, sizeof(setPixelFormat)) &&
         WriteAll(setEncodings, sizeof(setEncodings));
}

bool RawViewer::ConnectAndHandshakeWithin(int port, std::chrono::milliseconds bound,
                                          std::string* desktopName) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!(Connect(port) && Handshake(desktopName))) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void RawViewer::CloseWrite() {
  ::shutdown(m_fd, SHUT_WR);
}

bool RawViewer::WaitClosed(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::vector<uint8_t> sink(65536);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    int ready = ::poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = ::recv(m_fd, sink.data(), sink.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
  }
}

}  // namespace shell_test
