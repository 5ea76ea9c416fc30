// The built program from outside, as a user runs it: started from a shell
// with options on a registry of its own, watched by a real viewer library,
// worked through the device control, ended with SIGTERM.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/free_port.h"
#include "program_fixture.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using e2e::BuildDir;
using e2e::Program;
using e2e::ReadFile;
using e2e::RunTool;
using e2e::Scratch;
using e2e::ToolRun;

// A libvncclient viewer that asks for the server's own pixel format and
// keeps every rectangle it was sent. Used on the test's thread only.
class Viewer {
 public:
  struct Rect {
    int x, y, w, h;
  };

  bool Connect(int port) {
    rfbClientLog = rfbClientErr = Quiet;
    m_client = rfbGetClient(8, 3, 4);
    rfbClientSetClientData(m_client, &kTag, this);
    m_client->MallocFrameBuffer = AllocateInServerFormat;
    m_client->GotFrameBufferUpdate = GotUpdate;
    m_client->canHandleNewFBSize = TRUE;
    free(m_client->serverHost);
    m_client->serverHost = strdup("127.0.0.1");
    m_client->serverPort = port;
    if (!rfbInitClient(m_client, nullptr, nullptr)) {
      m_client = nullptr;  // freed by rfbInitClient
      return false;
    }
    return true;
  }
  ~Viewer() {
    if (m_client) {
      free(m_client->frameBuffer);
      m_client->frameBuffer = nullptr;
      rfbClientCleanup(m_client);
    }
  }

  // Handles the server's messages until the condition holds, the connection
  // fails or the bound passes.
  bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline || !m_client) return false;
      int ready = WaitForMessage(m_client, 50000);
      if (ready < 0 || (ready > 0 && !HandleRFBServerMessage(m_client))) return false;
    }
    return true;
  }

  // The viewer's copy of a screen pixel, as the server's pixel bytes.
  uint32_t Pixel(int x, int y) const {
    int bytes = m_client->format.bitsPerPixel / 8;
    uint32_t value = 0;
    std::memcpy(&value, m_client->frameBuffer + (y * m_client->width + x) * bytes, size_t(bytes));
    return value;
  }
  uint32_t WhitePixel() const {
    const rfbPixelFormat& f = m_client->format;
    return uint32_t(f.redMax) << f.redShift | uint32_t(f.greenMax) << f.greenShift |
           uint32_t(f.blueMax) << f.blueShift;
  }
  int Width() const { return m_client->width; }
  int Height() const { return m_client->height; }
  std::string DesktopName() const { return m_client->desktopName ? m_client->desktopName : ""; }
  bool Covered(int x, int y) const {
    for (const Rect& r : m_rects)
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
  }
  void ForgetRects() { m_rects.clear(); }

 private:
  static void Quiet(const char*, ...) {}
  static Viewer* Of(rfbClient* client) {
    return static_cast<Viewer*>(rfbClientGetClientData(client, &kTag));
  }
  static rfbBool AllocateInServerFormat(rfbClient* client) {
    client->format = client->si.format;
    free(client->frameBuffer);
    client->frameBuffer = static_cast<uint8_t*>(
        calloc(size_t(client->width) * size_t(client->height), client->format.bitsPerPixel / 8));
    return client->frameBuffer != nullptr;
  }
  static void GotUpdate(rfbClient* client, int x, int y, int w, int h) {
    Of(client)->m_rects.push_back({x, y, w, h});
  }

  static inline int kTag = 0;
  rfbClient* m_client = nullptr;
  std::vector<Rect> m_rects;
};

// Another program's hold on a TCP port, on all interfaces as the server
// listens.
class PortHolder {
 public:
  explicit PortHolder(int port) : m_fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    m_held = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             listen(m_fd, 1) == 0;
  }
  ~PortHolder() { close(m_fd); }
  bool Held() const { return m_held; }

 private:
  int m_fd;
  bool m_held = false;
};

}  // namespace

TEST(ServerProgram, RunsAsAUserRunsIt) {
  const fs::path build = BuildDir();
  ASSERT_FALSE(build.empty()) << "no orvix-server above the test";
  Scratch scratch;
  const int port = test::FreePort();
  const std::vector<std::string> env{
      "ORVIX_REGISTRY=" + scratch.Path("registry.reg").string(),
      "ORVIX_DEVICE_SOCKET=" + scratch.Path("device.sock").string(),
      "ORVIX_SCREEN=240x320x16",
  };
  auto device = [&](std::vector<std::string> args) {
    args.insert(args.begin(), (build / "shell" / "orvix-device").string());
    return RunTool(args, env);
  };

  // As a shell hands over -port:N -name:"My Device".
  Program program(build / "shell" / "orvix-server",
                  {"-port:" + std::to_string(port), "-name:My Device"}, env);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForOutput("Key: [port], Val: [" + std::to_string(port) + "]\n", 30s))
      << program.Output();
  EXPECT_EQ(program.Output(),
            "Key: [name], Val: [My Device]\nKey: [port], Val: [" + std::to_string(port) + "]\n");

  // The device's screen: a white square on black.
  ASSERT_EQ(device({"draw", "0", "0", "240", "320", "000000"}).status, 0);
  ASSERT_EQ(device({"draw", "100", "150", "20", "20", "FFFFFF"}).status, 0);

  Viewer viewer;
  bool connected = false;
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !connected && std::chrono::steady_clock::now() < deadline;) {
    connected = viewer.Connect(port);
    if (!connected) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(connected);
  EXPECT_EQ(viewer.DesktopName(), "Pocket PC");
  ASSERT_EQ(viewer.Width(), 240);
  ASSERT_EQ(viewer.Height(), 320);
  ASSERT_TRUE(viewer.PumpUntil(
      [&] { return viewer.Pixel(110, 160) == viewer.WhitePixel() && viewer.Pixel(5, 5) == 0; },
      30s));

  // Another program marks a rectangle of the unchanged screen: the viewer is
  // sent the tiles under it.
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Covered(239, 319); }, 30s));
  viewer.ForgetRects();
  ToolRun posted = device({"post", "RFB", "RFB Server", "0x7FFF", "0x00C80118", "0x00EF013F"});
  ASSERT_EQ(posted.status, 0) << posted.out;
  EXPECT_TRUE(viewer.PumpUntil([&] { return viewer.Covered(230, 300); }, 30s));

  // The options were saved at once.
  const std::string registry = ReadFile(scratch.Path("registry.reg"));
  std::ostringstream portValue;
  portValue << "\"Port\"=dword:" << std::hex << std::setw(8) << std::setfill('0') << port;
  EXPECT_NE(registry.find(portValue.str()), std::string::npos) << registry;
  EXPECT_NE(registry.find("\"Server Name\"=\"My Device\""), std::string::npos) << registry;

  // SIGTERM ends it through Exit, with status 0, promptly.
  EXPECT_EQ(program.SignalAndWait(SIGTERM, 10s), 0);
}

// A second program on a port that the first one holds says so once on
// standard error, and keeps trying: it says it again for another port that
// is taken, and for the first port again after it has listened elsewhere;
// and it serves once the port is free.
TEST(ServerProgram, SaysOnceThatItsPortIsTakenAndKeepsTrying) {
  const fs::path build = BuildDir();
  ASSERT_FALSE(build.empty()) << "no orvix-server above the test";
  const fs::path server = build / "shell" / "orvix-server";
  Scratch first, second;
  auto envOf = [](const Scratch& scratch) {
    return std::vector<std::string>{
        "ORVIX_REGISTRY=" + scratch.Path("registry.reg").string(),
        "ORVIX_DEVICE_SOCKET=" + scratch.Path("device.sock").string(),
    };
  };
  const int port = test::FreePort();
  auto taken = [](int p) {
    return "orvix-server: port " + std::to_string(p) +
           " is in use by another program; trying again until it is free\n";
  };
  auto device = [&](std::vector<std::string> args) {
    args.insert(args.begin(), (build / "shell" / "orvix-device").string());
    return RunTool(args, envOf(second)).status;
  };

  const std::vector<std::string> onPort{"-port:" + std::to_string(port)};
  auto holder = std::make_unique<Program>(server, onPort, envOf(first));
  ASSERT_TRUE(e2e::ServesRfb(port, 30s));
  Program waiting(server, onPort, envOf(second), Program::Streams::Read, second.Path("errors"));
  ASSERT_TRUE(waiting.WaitForErrors(taken(port), 30s)) << waiting.Errors();
  // Some twenty tries later, nothing more was said.
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(waiting.Errors(), taken(port));

  // A new port from the dialog, taken too, is tried at once and said anew.
  const int other = test::FreePort();
  auto otherHolder = std::make_unique<PortHolder>(other);
  ASSERT_TRUE(otherHolder->Held());
  ASSERT_EQ(device({"tap", "5000"}), 0);
  ASSERT_EQ(device({"set", "1004", std::to_string(other)}), 0);
  ASSERT_TRUE(waiting.WaitForErrors(taken(port) + taken(other), 30s)) << waiting.Errors();

  // Freed, the new port is served. Set back to the first port, still taken,
  // which is tried once the next viewer has gone: having listened since, the
  // program says the first port again.
  otherHolder.reset();
  ASSERT_TRUE(e2e::ServesRfb(other, 30s)) << waiting.Errors();
  ASSERT_EQ(device({"set", "1004", std::to_string(port)}), 0);
  ASSERT_TRUE(e2e::ServesRfb(other, 30s));
  ASSERT_TRUE(waiting.WaitForErrors(taken(port) + taken(other) + taken(port), 30s))
      << waiting.Errors();

  // Once the first program has gone, the port is served by the second.
  EXPECT_EQ(holder->SignalAndWait(SIGTERM, 10s), 0) << holder->Ending();
  holder.reset();
  EXPECT_TRUE(e2e::ServesRfb(port, 30s));
  EXPECT_EQ(waiting.SignalAndWait(SIGTERM, 10s), 0) << waiting.Ending();
  EXPECT_EQ(waiting.Errors(), taken(port) + taken(other) + taken(port));
}
