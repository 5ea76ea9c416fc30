// The viewer fixture against a scripted server, for what the real one
// should never send: the fixture must tell of a rectangle outside the
// framebuffer it holds, since the library only logs one. Plain host
// sockets, so no device header here.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "viewer_fixture.h"

namespace {

constexpr int kWaitMs = 30000;
constexpr int kNewSize = -223;  // the pseudo-encoding of a new framebuffer size

void Put16(std::string& out, int v) { out += {char(v >> 8), char(v)}; }
void Put32(std::string& out, int v) { out += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A rectangle header, then raw 16-bit pixels unless it is a new size.
void PutRect(std::string& out, int x, int y, int w, int h, int encoding = 0) {
  for (int v : {x, y, w, h}) Put16(out, v);
  Put32(out, encoding);
  if (encoding == 0) out.append(size_t(w) * size_t(h) * 2, '\x55');
}

// Speaks just enough of the protocol, on a thread of its own, to hand one
// viewer an 8x8 screen of 16 bits and then the update it was given.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::string update) : m_update(std::move(update)) {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), length) == 0 && listen(m_listen, 1) == 0 &&
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
      m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~ScriptedServer() {
    m_thread.join();
    close(m_listen);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return m_port; }

 private:
  static bool Ready(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kWaitMs) == 1;
  }
  static bool Read(int fd, size_t n) {
    char buffer[64];
    for (ssize_t got = 0; n > 0; n -= size_t(got))
      if (!Ready(fd) || (got = read(fd, buffer, std::min(n, sizeof buffer))) <= 0) return false;
    return true;
  }
  static bool Write(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }

  void Serve() {
    if (m_port < 0 || !Ready(m_listen)) return;
    const int fd = accept(m_listen, nullptr, nullptr);
    if (fd < 0) return;
    std::string init;
    Put16(init, 8);
    Put16(init, 8);
    init += {16, 16, 0, 1};  // bits, depth, little-endian, true colour
    for (int v : {31, 63, 31}) Put16(init, v);
    init += {11, 5, 0, 0, 0, 0};
    Put32(init, 1);
    init += "S";
    // Version; one security type, none; its result; ClientInit; then the
    // screen and the update. What the viewer asks for after is read and
    // dropped until it closes.
    if (Write(fd, "RFB 003.008\n") && Read(fd, 12) && Write(fd, std::string{1, 1}) && Read(fd, 1) &&
        Write(fd, std::string(4, '\0')) && Read(fd, 1) && Write(fd, init) && Write(fd, m_update))
      while (Read(fd, 1)) {
      }
    close(fd);
  }

  std::string m_update;
  int m_listen = -1;
  int m_port = -1;
  std::thread m_thread;
};

struct Rect {
  int x, y, w, h;
};

TEST(ViewerFixture, TellsOfARectangleOutsideTheSizeItHeldThen) {
  struct Case {
    const char* what;
    int newWidth, newHeight;  // 0: no new size first
    Rect rect;
    bool outside;
  };
  const Case cases[] = {
      {"the whole screen", 0, 0, {0, 0, 8, 8}, false},
      {"past the right edge", 0, 0, {6, 0, 4, 2}, true},
      {"past the bottom", 0, 0, {0, 7, 2, 2}, true},
      {"the old size after shrinking", 4, 4, {0, 0, 8, 8}, true},
      {"the new part after growing", 16, 16, {8, 8, 8, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect& r = c.rect;
    std::string update{0, 0};  // FramebufferUpdate
    Put16(update, c.newWidth ? 2 : 1);
    if (c.newWidth) PutRect(update, 0, 0, c.newWidth, c.newHeight, kNewSize);
    PutRect(update, r.x, r.y, r.w, r.h);
    ScriptedServer server(update);
    ASSERT_GT(server.Port(), 0);
    e2e::VncViewer viewer;
    ASSERT_TRUE(viewer.Connect(server.Port()));
    viewer.PumpUntil([&] { return viewer.SawRectOutside() || viewer.SawRect(r.x, r.y, r.w, r.h); });
    EXPECT_EQ(viewer.SawRectOutside(), c.outside);
    if (!c.outside) {
      EXPECT_TRUE(viewer.SawRect(r.x, r.y, r.w, r.h));
      EXPECT_FALSE(viewer.Failed());
    }
  }
}

}  // namespace
