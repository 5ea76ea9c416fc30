#include "common/raw_viewer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace test {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int Get16(const uint8_t* p) { return p[0] << 8 | p[1]; }

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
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
  // Before connecting, so that the window the viewer offers is small too.
  if (m_receiveBuffer > 0)
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &m_receiveBuffer, sizeof m_receiveBuffer);
  // A connect whose handshake the server's system drops (its queue full)
  // would wait on for minutes; fail it within the bound instead. Linux
  // bounds a blocking connect by the send time-out.
  timeval bound{kBound.count() / 1000, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  sockaddr_in address = Loopback(port);
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  timeval none{0, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
  return true;
}

bool RawViewer::ConnectWithin(int port, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  while (!Connect(port)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

long RawViewer::ReceiveSome(void* buffer, size_t size, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return kNothingCame;
    pollfd p{m_fd, POLLIN, 0};
    int ready = ::poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return kNothingCame;
    ssize_t n = ::recv(m_fd, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool RawViewer::ReadExactly(void* buffer, size_t size, Clock::time_point deadline) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    ssize_t n = ReceiveSome(bytes, size, deadline);
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

bool RawViewer::WriteAll(const void* buffer, size_t size) {
  return ::send(m_fd, buffer, size, MSG_NOSIGNAL) == ssize_t(size);
}

bool RawViewer::Send(const std::vector<uint8_t>& bytes) { return WriteAll(bytes.data(), bytes.size()); }

bool RawViewer::Handshake(std::string* desktopName, const std::function<void(HandshakeStep)>& before,
                          std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  auto step = [&](HandshakeStep s) {
    if (before) before(s);
  };
  char version[12];
  if (!ReadExactly(version, sizeof(version), deadline)) return false;
  step(HandshakeStep::Version);
  if (!WriteAll("RFB 003.003\n", 12)) return false;
  uint8_t security[4];
  if (!ReadExactly(security, sizeof(security), deadline)) return false;
  step(HandshakeStep::ClientInit);
  const uint8_t shared = 1;
  if (!WriteAll(&shared, 1)) return false;
  uint8_t serverInit[24];
  if (!ReadExactly(serverInit, sizeof(serverInit), deadline)) return false;
  m_width = Get16(serverInit);
  m_height = Get16(serverInit + 2);
  m_bytesPerPixel = serverInit[4] / 8;
  uint32_t nameLength = Get32(serverInit + 20);
  std::string name(nameLength, '\0');
  if (nameLength > 0 && !ReadExactly(name.data(), nameLength, deadline)) return false;
  if (desktopName) *desktopName = name;
  uint8_t screenSize[6];
  if (!ReadExactly(screenSize, sizeof(screenSize), deadline)) return false;

  step(HandshakeStep::FirstMessage);
  // SetPixelFormat with the server's own format, then SetEncodings: Raw.
  uint8_t setPixelFormat[20] = {0};
  std::memcpy(setPixelFormat + 4, serverInit + 4, 16);
  const uint8_t setEncodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
  return WriteAll(setPixelFormat, sizeof(setPixelFormat)) &&
         WriteAll(setEncodings, sizeof(setEncodings));
}

bool RawViewer::ConnectAndHandshakeWithin(int port, std::chrono::milliseconds bound,
                                          std::string* desktopName) {
  const auto deadline = Clock::now() + bound;
  while (!(Connect(port) && Handshake(desktopName))) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<ServerMessage> RawViewer::Next(std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  uint8_t type;
  if (!ReadExactly(&type, 1, deadline)) return std::nullopt;
  ServerMessage m;
  m.type = type;
  if (type == 4) {
    uint8_t b[5];
    if (!ReadExactly(b, sizeof b, deadline)) return std::nullopt;
    m.width = Get16(b + 1);
    m.height = Get16(b + 3);
    m_width = m.width;
    m_height = m.height;
    return m;
  }
  if (type != 0) return std::nullopt;
  uint8_t header[3];
  if (!ReadExactly(header, sizeof header, deadline)) return std::nullopt;
  std::vector<uint8_t> pixels;
  for (int i = Get16(header + 1); i > 0; --i) {
    uint8_t r[12];
    if (!ReadExactly(r, sizeof r, deadline) || Get32(r + 8) != 0) return std::nullopt;  // Raw only
    Rect rect{Get16(r), Get16(r + 2), Get16(r + 4), Get16(r + 6)};
    pixels.resize(size_t(rect.width) * rect.height * m_bytesPerPixel);
    if (!pixels.empty() && !ReadExactly(pixels.data(), pixels.size(), deadline)) return std::nullopt;
    m.rects.push_back(rect);
  }
  return m;
}

int RawViewer::Pending() const {
  int n = 0;
  return ::ioctl(m_fd, FIONREAD, &n) == 0 ? n : 0;
}

void RawViewer::CloseWrite() { ::shutdown(m_fd, SHUT_WR); }

bool RawViewer::WaitClosed(std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  std::vector<uint8_t> sink(65536);
  for (;;) {
    ssize_t n = ReceiveSome(sink.data(), sink.size(), deadline);
    if (n == kNothingCame) return false;
    if (n <= 0) return true;  // closed, or reset
  }
}

}  // namespace test
