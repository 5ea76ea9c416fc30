#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "common/thread_probe.h"
#include "engine/rfb_server.h"
#include "platform/device/ui_record.h"
#include "platform/platform.h"
#include "viewer_fixture.h"

namespace {

using namespace std::chrono_literals;
using orvix::platform::OpenSocketCount;

// A socket of our own that listens on all interfaces, as the server does.
SOCKET ListenOn(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(u_short(port));
  a.sin_addr.s_addr = INADDR_ANY;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 5) != 0) {
    closesocket(s);
    return 0;
  }
  return s;
}

class ServerTest : public ::testing::Test {
 protected:
  CRfbServer server{0, CString("Orvix Svr PPC")};
};

TEST_F(ServerTest, ListenFailsAtOnceOnAPortInUse) {
  const int port = test::FreePort();
  SOCKET holder = ListenOn(port);
  ASSERT_NE(holder, 0u);
  const int open = OpenSocketCount();

  auto result = std::async(std::launch::async, [&] { return server.Listen(port); });
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(result.get(), -1);
  EXPECT_EQ(server.m_listenSocket, 0u);
  EXPECT_EQ(OpenSocketCount(), open);  // no listening socket left behind
  closesocket(holder);
}

TEST_F(ServerTest, PortAbove65535UsesItsLow16Bits) {
  const int port = test::FreePort();
  auto result = std::async(std::launch::async, [&] { return server.Listen(port + 65536); });
  test::Viewer viewer;
  ASSERT_TRUE(viewer.Connect(port));
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(result.get(), 0);
  EXPECT_EQ(orvix::platform::SocketLocalPort(server.m_listenSocket), port);
  EXPECT_NE(server.m_clientSocket, 0u);
  EXPECT_EQ(server.m_sendThread.m_socket, server.m_clientSocket.load());
}

TEST_F(ServerTest, CloseSocketsFromAnotherThreadEndsAWaitingListen) {
  const int open = OpenSocketCount();
  std::atomic<int> tid{0};
  auto result = std::async(std::launch::async, [&] {
    tid = test::CurrentTid();
    return server.Listen(test::FreePort());
  });
  const auto end = std::chrono::steady_clock::now() + 10s;
  while ((tid == 0 || server.m_listenSocket == 0) && std::chrono::steady_clock::now() < end)
    std::this_thread::yield();
  ASSERT_NE(server.m_listenSocket, 0u);
  test::WaitUntilBlocked(tid);  // in accept, most likely
  server.CloseSockets();
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready) << "accept was not woken";
  EXPECT_EQ(result.get(), -1);
  EXPECT_EQ(server.m_listenSocket, 0u);
  EXPECT_EQ(server.m_clientSocket, 0u);
  EXPECT_EQ(OpenSocketCount(), open);
}

TEST_F(ServerTest, CloseSocketsTwiceClosesNothingTheSecondTime) {
  const int port = test::FreePort();
  auto result = std::async(std::launch::async, [&] { return server.Listen(port); });
  test::Viewer viewer;
  ASSERT_TRUE(viewer.Connect(port));
  ASSERT_EQ(result.get(), 0);
  const int open = OpenSocketCount();

  server.CloseSockets();
  EXPECT_EQ(OpenSocketCount(), open - 2);
  EXPECT_EQ(server.m_clientSocket, 0u);
  EXPECT_EQ(server.m_listenSocket, 0u);
  EXPECT_TRUE(viewer.SeesClose());

  SOCKET unrelated = socket(AF_INET, SOCK_STREAM, 0);  // must survive
  server.CloseSockets();
  EXPECT_EQ(OpenSocketCount(), open - 1);
  EXPECT_EQ(closesocket(unrelated), 0);
}

TEST_F(ServerTest, ListenAgainAfterAServedViewer) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int port = test::FreePort();
    auto result = std::async(std::launch::async, [&] { return server.Listen(port); });
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_EQ(result.get(), 0);
    server.CloseSockets();
    EXPECT_TRUE(viewer.SeesClose());
  }
}

TEST_F(ServerTest, AcceptedViewersAreWatchedAndTheListenerKept) {
  server.m_limits.sendMs = 2000;
  server.m_limits.keepAliveIdleMs = 30000;
  server.m_limits.keepAliveIntervalMs = 5000;
  const int port = test::FreePort();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto result = std::async(std::launch::async, [&] { return server.Listen(port); });
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_EQ(result.get(), 0);
    const SOCKET listener = server.m_listenSocket;
    bool on = false;
    DWORD idle = 0, interval = 0;
    ASSERT_TRUE(orvix::platform::SocketKeepAlive(server.m_clientSocket, &on, &idle, &interval));
    EXPECT_TRUE(on);
    EXPECT_EQ(idle, 30000u);
    EXPECT_EQ(interval, 5000u);
    DWORD sendMs = 0;
    int size = sizeof sendMs;
    ASSERT_EQ(getsockopt(server.m_clientSocket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char*>(&sendMs), &size),
              0);
    EXPECT_EQ(sendMs, 2000u);
    server.CloseClientSocket();
    EXPECT_TRUE(viewer.SeesClose());
    EXPECT_EQ(server.m_listenSocket, listener);  // the next Listen takes it up again
  }
  // Another port gets a socket of its own.
  const int other = test::FreePort();
  auto result = std::async(std::launch::async, [&] { return server.Listen(other); });
  test::Viewer viewer;
  ASSERT_TRUE(viewer.Connect(other));
  ASSERT_EQ(result.get(), 0);
  EXPECT_EQ(orvix::platform::SocketLocalPort(server.m_listenSocket), other);
  test::Viewer refused;
  EXPECT_FALSE(refused.Connect(port, 100ms));
  server.CloseSockets();
}

TEST_F(ServerTest, ConnectToViewerReportsAFailedConnect) {
  auto& ui = orvix::device::UiRecord::Instance();
  ui.Clear();
  const int port = test::FreePort();
  SOCKET viewer = ListenOn(port);
  ASSERT_NE(viewer, 0u);
  EXPECT_EQ(server.ConnectToViewer("127.0.0.1", port), 0);
  EXPECT_NE(server.m_clientSocket, 0u);
  EXPECT_EQ(server.m_sendThread.m_socket, server.m_clientSocket.load());
  EXPECT_TRUE(ui.MessageBoxes().empty());
  server.CloseSockets();
  closesocket(viewer);

  // Nobody listens there now. The socket stays open until CloseSockets.
  EXPECT_EQ(server.ConnectToViewer("127.0.0.1", port), -1);
  EXPECT_NE(server.m_clientSocket, 0u);
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Failed to connect to client");
  EXPECT_EQ(boxes[0].caption, u"Zuridoda");
  EXPECT_EQ(ui.QuitRequests(), std::vector<int>{0});
  ui.Clear();
}

TEST(ServerLifetime, DestroyingAConnectedServerClosesBothSockets) {
  const int open = OpenSocketCount();
  test::Viewer viewer;
  {
    CRfbServer server(0, CString("x"));
    const int port = test::FreePort();
    auto result = std::async(std::launch::async, [&] { return server.Listen(port); });
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_EQ(result.get(), 0);
    server.m_sendThread.Start();
  }
  EXPECT_TRUE(viewer.SeesClose());
  viewer.Close();
  EXPECT_EQ(OpenSocketCount(), open);
}

TEST(ServerLifetime, FailedStartupShowsAMessageAndPostsAQuit) {
  auto& ui = orvix::device::UiRecord::Instance();
  ui.Clear();
  orvix::platform::SetWsaStartupResult(WSASYSNOTREADY);
  auto server = std::make_unique<CRfbServer>(0, CString("Orvix Svr PPC"));
  orvix::platform::SetWsaStartupResult(0);

  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Socket init error");
  EXPECT_EQ(boxes[0].caption, u"Orvix Server");
  EXPECT_EQ(boxes[0].type, unsigned(MB_OK));
  EXPECT_EQ(ui.QuitRequests(), std::vector<int>{0});
  EXPECT_EQ(server->m_name, u"Orvix Svr PPC");  // constructed all the same

  // With no start-up behind it, every listen fails at once.
  auto result = std::async(std::launch::async, [&] { return server->Listen(5900); });
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(result.get(), -1);
  server.reset();
  ui.Clear();
}

}  // namespace
