#include "sweep_fixture.h"

#include <cstring>

#include "platform/device/cursor.h"

namespace orvix::test {

namespace {

uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

uint32_t Nearest222(uint32_t c) {
  c = Expand5(c >> 3);  // colours are matched at 5 bits per channel
  return (c + 42) / 85 * 85;
}

}  // namespace

uint32_t DecodePixel(int bitsPerPixel, const uint8_t* p) {
  switch (bitsPerPixel) {
    case 32: return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case 16: {
      uint32_t v = p[0] | (uint32_t(p[1]) << 8);
      return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
    }
    default: {  // 2 bits each: red at 4, green at 0, blue at 2
      uint32_t v = p[0];
      return (((v >> 4) & 3) * 85 << 16) | ((v & 3) * 85 << 8) | ((v >> 2) & 3) * 85;
    }
  }
}

uint32_t AsSent(int bitsPerPixel, uint32_t rgb) {
  uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  switch (bitsPerPixel) {
    case 32: return rgb & 0xFFFFFF;
    case 16: return (Expand5(r >> 3) << 16) | (Expand5(g >> 3) << 8) | Expand5(b >> 3);
    default: return (Nearest222(r) << 16) | (Nearest222(g) << 8) | Nearest222(b);
  }
}

std::vector<uint32_t> ScreenAsSeen(int bitsPerPixel) {
  const auto g = device::Screen::Instance().Geometry();
  std::vector<uint32_t> seen;
  for (uint32_t rgb : device::Screen::Instance().ReadPixels(0, 0, g.width, g.height))
    seen.push_back(AsSent(bitsPerPixel, rgb));
  auto& cursor = device::Cursor::Instance();
  device::CursorImage image;
  if (!cursor.Image(cursor.CurrentImage(), &image)) return seen;
  const auto at = cursor.Position();
  for (int row = 0; row < device::CursorImage::kSize; ++row)
    for (int col = 0; col < device::CursorImage::kSize; ++col) {
      const int x = at.x + col, y = at.y + row;
      if (x >= g.width || y >= g.height) continue;
      const bool andBit = (image.andMask[row] >> (15 - col)) & 1, xorBit = (image.xorMask[row] >> (15 - col)) & 1;
      uint32_t& pixel = seen[size_t(y) * g.width + x];
      if (!andBit)
        pixel = xorBit ? 0xFFFFFF : 0;
      else if (xorBit)
        pixel = AsSent(bitsPerPixel, pixel ^ 0xFFFFFF);
    }
  return seen;
}

SweepRig::SweepRig(device::ScreenGeometry geometry, bool desktop) {
  auto& screen = device::Screen::Instance();
  screen.Configure(geometry);
  if (!desktop) screen.FillRect(0, 0, geometry.width, geometry.height, 0);
  device::Cursor::Instance().Hide();
  device::Cursor::Instance().SetPosition(0, 0);
  m_sender = std::make_unique<CSendThread>();
  m_bits = geometry.depth > 16 ? 32 : geometry.depth < 8 ? 8 : geometry.depth;
  m_width = geometry.width;
  m_picture.assign(size_t(geometry.width) * geometry.height, 0);

  WSADATA data;
  WSAStartup(MAKEWORD(2, 0), &data);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listener, 1);
  a.sin_port = htons(u_short(orvix::platform::SocketLocalPort(listener)));
  m_viewer = socket(AF_INET, SOCK_STREAM, 0);
  connect(m_viewer, reinterpret_cast<sockaddr*>(&a), sizeof a);
  m_server = accept(listener, nullptr, nullptr);
  closesocket(listener);
  m_sender->m_socket = m_server;
  // As the handshake leaves it: the viewer was told the screen's size.
  m_sender->m_toldSize = CSendThread::ScreenSize{geometry.width, geometry.height};
}

SweepRig::~SweepRig() {
  m_sender->Stop();
  if (m_server) closesocket(m_server);
  closesocket(m_viewer);
  device::Cursor::Instance().SetImage(device::CursorImage::Arrow());
}

bool SweepRig::ReadExact(uint8_t* out, int n, std::chrono::steady_clock::time_point end) {
  int got = 0;
  while (got < n) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_viewer, &set);
    timeval wait{long(left.count() / 1000000), long(left.count() % 1000000)};
    if (select(0, &set, nullptr, nullptr, &wait) <= 0) return false;
    int r = recv(m_viewer, reinterpret_cast<char*>(out + got), n - got, 0);
    if (r <= 0) return false;
    got += r;
  }
  return true;
}

std::optional<ServerMessage> SweepRig::Next(std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  uint8_t type;
  if (!ReadExact(&type, 1, end)) return std::nullopt;
  ServerMessage m;
  m.type = type;
  if (type == 4) {
    uint8_t b[5];
    if (!ReadExact(b, 5, end)) return std::nullopt;
    m.width = (b[1] << 8) | b[2];
    m.height = (b[3] << 8) | b[4];
    return m;
  }
  if (type != 0) return std::nullopt;
  uint8_t b[15];
  if (!ReadExact(b, 15, end) || b[1] != 0 || b[2] != 1) return std::nullopt;  // one rectangle
  m.x = (b[3] << 8) | b[4];
  m.y = (b[5] << 8) | b[6];
  m.width = (b[7] << 8) | b[8];
  m.height = (b[9] << 8) | b[10];
  m.encoding = int32_t((uint32_t(b[11]) << 24) | (b[12] << 16) | (b[13] << 8) | b[14]);
  m.pixels.resize(size_t(m.width) * m.height * (m_bits / 8));
  if (!ReadExact(m.pixels.data(), int(m.pixels.size()), end)) return std::nullopt;
  Apply(m);
  return m;
}

std::optional<std::vector<ServerMessage>> SweepRig::OneSweep() {
  const int tw = g_tileWidth, th = g_tileHeight, columns = g_tileColumns, rows = g_tileRows;
  const int width = m_sender->m_screenWidth, height = m_sender->m_screenHeight;
  auto whole = [&](int c, int r) {
    int w = std::min(tw, width - c * tw), h = std::min(th, height - r * th);
    return [=](const ServerMessage& m) { return m.type == 0 && m.Covers(c * tw, r * th, w, h); };
  };
  m_sender->MarkDirty(0, 0, 0, 0);
  if (!ReadUntil(whole(0, 0))) return std::nullopt;
  m_sender->MarkDirty((columns - 1) * tw, (rows - 1) * th, (columns - 1) * tw, (rows - 1) * th);
  auto seen = ReadUntil(whole(columns - 1, rows - 1));
  if (seen) seen->pop_back();
  return seen;
}

std::optional<std::vector<ServerMessage>> SweepRig::SweepAround(int column, int row) {
  const int tw = g_tileWidth, th = g_tileHeight;
  const int x = column * tw, y = row * th;
  const int w = std::min(tw, m_sender->m_screenWidth - x), h = std::min(th, m_sender->m_screenHeight - y);
  auto whole = [=](const ServerMessage& m) { return m.type == 0 && m.Covers(x, y, w, h); };
  m_sender->MarkDirty(x, y, x, y);
  if (!ReadUntil(whole)) return std::nullopt;
  m_sender->MarkDirty(x, y, x, y);
  auto seen = ReadUntil(whole);
  if (seen) seen->pop_back();
  return seen;
}

bool SweepRig::WaitForThreadEnd(std::chrono::milliseconds limit) {
  return WaitForSingleObject(m_sender->m_thread, DWORD(limit.count())) == WAIT_OBJECT_0;
}

void SweepRig::CloseServer() {
  if (m_server) closesocket(m_server);
  m_server = 0;
}

std::vector<uint8_t> SweepRig::CloseAndDrain() {
  CloseServer();
  std::vector<uint8_t> rest;
  auto end = std::chrono::steady_clock::now() + 10s;
  uint8_t byte;
  while (ReadExact(&byte, 1, end)) rest.push_back(byte);
  return rest;
}

void SweepRig::Apply(const ServerMessage& m) {
  if (m.type != 0) return;
  const int bpp = m_bits / 8;
  for (int row = 0; row < m.height; ++row)
    for (int col = 0; col < m.width; ++col) {
      size_t at = size_t(m.y + row) * m_width + m.x + col;
      if (at < m_picture.size())
        m_picture[at] = DecodePixel(m_bits, &m.pixels[(size_t(row) * m.width + col) * bpp]);
    }
}

}  // namespace orvix::test
