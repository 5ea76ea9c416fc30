// The server thread on its own: viewers one after another, the port read
// anew for each listen, the stop request seen after each connection, and the
// wait that Exit and Restart rely on.
#include <gtest/gtest.h>

#include "common/raw_viewer.h"
#include "shell/globals.h"
#include "shell/server_thread.h"
#include "shell_fixture.h"

using namespace shell_test;
using test::PortHolder;
using test::RawViewer;

namespace {

class ServerThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    port = test::FreePort();
    g_nPort = port;
    g_strDeviceName = u"Test Device";
  }
  void TearDown() override {
    g_bStopServer = 1;
    g_server.CloseSockets();
    WaitForServerThread();
  }
  void StartThread() {
    g_hServerThread = CreateThread(nullptr, 0, ServerThread, nullptr, 0, nullptr);
    ASSERT_NE(g_hServerThread, nullptr);
    ASSERT_TRUE(WaitUntil([] { return g_bStopServer == 0; }));
  }
  bool ThreadEnded(DWORD waitMs) const {
    return WaitForSingleObject(g_hServerThread, waitMs) == WAIT_OBJECT_0;
  }

  FreshStart fresh;
  int port = 0;
};

}  // namespace

TEST_F(ServerThreadTest, ServesViewersOneAfterAnother) {
  StartThread();
  RawViewer failing;  // leaves during the handshake: the server drops it
  ASSERT_TRUE(failing.ConnectWithin(port, 10s));
  failing.CloseWrite();
  ASSERT_TRUE(failing.WaitClosed(10s));
  RawViewer next;
  std::string name;
  ASSERT_TRUE(next.ConnectAndHandshakeWithin(port, 10s, &name));
  EXPECT_EQ(name, "Test Device");
}

TEST_F(ServerThreadTest, PortChangedDuringAConnectionIsUsedForTheNextListen) {
  StartThread();
  auto viewer = std::make_unique<RawViewer>();
  ASSERT_TRUE(viewer->ConnectWithin(port, 10s));
  ASSERT_TRUE(viewer->Handshake());
  const int next = test::FreePort();
  g_nPort = next;
  viewer.reset();  // the viewer leaves
  RawViewer again;
  ASSERT_TRUE(again.ConnectWithin(next, 10s));
  EXPECT_TRUE(again.Handshake());
}

TEST_F(ServerThreadTest, StopRequestEndsTheThreadWhenTheConnectionEnds) {
  StartThread();
  auto viewer = std::make_unique<RawViewer>();
  ASSERT_TRUE(viewer->ConnectWithin(port, 10s));
  ASSERT_TRUE(viewer->Handshake());
  g_bStopServer = 1;
  EXPECT_FALSE(ThreadEnded(0));  // the connection goes on
  viewer.reset();
  EXPECT_TRUE(ThreadEnded(10000));
  EXPECT_FALSE(RawViewer().Connect(port));
}

TEST_F(ServerThreadTest, WaitEndsAThreadThatStartsAfterTheStop) {
  // Exit before the new thread has run at all: it clears the stop request as
  // it starts and listens. The wait must still end it.
  g_bStopServer = 1;
  g_server.CloseSockets();
  g_hServerThread = CreateThread(nullptr, 0, ServerThread, nullptr, 0, nullptr);
  ASSERT_TRUE(WaitUntil([] { return g_bStopServer == 0; }));
  WaitForServerThread();
  EXPECT_TRUE(ThreadEnded(0));
  EXPECT_FALSE(RawViewer().Connect(port));
}
