// A connection's life against the real server cycle over loopback: turns of
// the screen at awkward moments, viewers that stall, stop reading, leave or
// queue, a burst of viewers, an idle viewer's cost, and a send thread that
// cannot start.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/raw_viewer.h"
#include "platform/device/screen.h"
#include "platform/gdi/dib_section.h"
#include "platform/net/winsock.h"
#include "server_fixture.h"
#include "viewer_fixture.h"

namespace {

using namespace std::chrono_literals;
using orvix::device::Screen;
using test::HandshakeStep;
using test::RawViewer;
using test::ServerMessage;

constexpr DWORD kLong = 10 * 60 * 1000;  // longer than any test runs

// Paints the whole screen without black: every tile differs from a fresh
// shadow image, so a first sweep sends all of it.
void Paint() {
  auto g = Screen::Instance().Geometry();
  Screen::Instance().FillRect(0, 0, g.width, g.height, 0x3366CC);
}

void TurnScreen() {
  Screen::Instance().Turn();
  Paint();
}

// A non-incremental FramebufferUpdateRequest for the whole of width x height.
std::vector<uint8_t> WholeScreenRequest(int width, int height) {
  return {3, 0, 0, 0, 0, 0, uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8), uint8_t(height)};
}

class ConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
    Paint();
  }
  void TearDown() override {
    m_server.reset();
    Screen::Instance().Configure({240, 320, 16});
  }

  void Serve(const ConnectionLimits& limits = {}) {
    m_server = std::make_unique<e2e::RunningServer>("Orvix", limits);
  }
  int Port() const { return m_server->Port(); }
  CSendThread& Sender() { return m_server->Server().m_sendThread; }

  // Reads the server's messages until the viewer has been sent every pixel
  // of the size it was last told. Fails the test at any rectangle that
  // reaches outside that size. *sizes gets each ScreenSize in turn.
  static bool ReadWholeScreen(RawViewer& viewer, std::vector<std::pair<int, int>>* sizes = nullptr,
                              std::chrono::milliseconds bound = 30s) {
    const auto end = std::chrono::steady_clock::now() + bound;
    std::vector<bool> seen(size_t(viewer.Width()) * viewer.Height());
    size_t left = seen.size();
    while (left > 0) {
      auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return false;
      std::optional<ServerMessage> m = viewer.Next(remaining);
      if (!m) return false;
      if (m->type == 4) {
        if (sizes) sizes->push_back({m->width, m->height});
        seen.assign(size_t(m->width) * m->height, false);
        left = seen.size();
        continue;
      }
      for (const test::Rect& r : m->rects) {
        EXPECT_LE(r.x + r.width, viewer.Width()) << "a rectangle right of the told size";
        EXPECT_LE(r.y + r.height, viewer.Height()) << "a rectangle below the told size";
        if (r.x + r.width > viewer.Width() || r.y + r.height > viewer.Height()) return false;
        for (int y = r.y; y < r.y + r.height; ++y)
          for (int x = r.x; x < r.x + r.width; ++x) {
            size_t at = size_t(y) * viewer.Width() + x;
            if (!seen[at]) --left;
            seen[at] = true;
          }
      }
    }
    return true;
  }

  // Keeps every tile marked, so that each sweep sends the whole screen,
  // until `done` holds; whether it held within the bound.
  bool FloodUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 60s) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Sender().MarkDirty(0, 0, 0xFFFF, 0xFFFF);
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // A large screen, so that a viewer that reads nothing fills its window and
  // the server's send buffer in a few sweeps.
  static void LargeScreen() {
    ASSERT_TRUE(Screen::Instance().Configure({800, 480, 32}));
    Paint();
  }

  // A viewer on the large screen that asks for little room and then reads
  // nothing.
  void ConnectNonReader(RawViewer& viewer) {
    viewer.SetReceiveBuffer(4096);
    ASSERT_TRUE(viewer.ConnectWithin(Port(), 10s));
    ASSERT_TRUE(viewer.Handshake());
  }

  // A viewer served and sent the whole screen once.
  void ConnectAndSeeScreen(RawViewer& viewer) {
    ASSERT_TRUE(viewer.ConnectWithin(Port(), 10s));
    ASSERT_TRUE(viewer.Handshake());
    ASSERT_TRUE(ReadWholeScreen(viewer));
  }

  // Whether the send thread no longer takes its marks: it is blocked in a
  // send to a viewer that reads nothing.
  bool SenderStuck() {
    Sender().MarkDirty(0, 0, 0xFFFF, 0xFFFF);
    // Several sweeps' time: a sender that runs clears the marks meanwhile.
    std::this_thread::sleep_for(1500ms);
    return Sender().m_dirty[0][0] != 0 && Sender().m_dirty[g_tileColumns - 1][g_tileRows - 1] != 0;
  }

  std::unique_ptr<e2e::RunningServer> m_server;
};

TEST_F(ConnectionTest, TurnAndTurnBackWithinAMomentKeepsAViewerConnected) {
  Serve();
  e2e::VncViewer viewer;
  ASSERT_TRUE(viewer.Connect(Port()));
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.SawWholeScreen(); }));
  Screen::Instance().Turn();
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Width() == 320; }));
  // Back before the server has started its send thread for the turned screen.
  TurnScreen();
  ASSERT_TRUE(viewer.PumpUntil([&] { return viewer.Width() == 240 && viewer.SawWholeScreen(); }));
  EXPECT_EQ(viewer.Height(), 320);
  EXPECT_FALSE(viewer.Failed());
  EXPECT_FALSE(viewer.SawRectOutside());
}

TEST_F(ConnectionTest, TurnDuringTheHandshakeIsToldBeforeTheFirstRectangle) {
  for (HandshakeStep step : {HandshakeStep::Version, HandshakeStep::ClientInit, HandshakeStep::FirstMessage}) {
    SCOPED_TRACE(int(step));
    Serve();
    RawViewer viewer;
    ASSERT_TRUE(viewer.ConnectWithin(Port(), 10s));
    ASSERT_TRUE(viewer.Handshake(nullptr, [step](HandshakeStep now) {
      if (now == step) TurnScreen();
    }));
    // Whatever ServerInit said, the viewer has been told 320 x 240 before
    // any rectangle, and is then sent all of it.
    ASSERT_TRUE(ReadWholeScreen(viewer));
    EXPECT_EQ(viewer.Width(), 320);
    EXPECT_EQ(viewer.Height(), 240);
    m_server.reset();
    TurnScreen();
  }
}

TEST_F(ConnectionTest, AfterATurnAViewerThatSendsNothingGetsTheTurnedScreen) {
  ConnectionLimits limits;
  limits.messageWaitMs = kLong;  // the loop's wait cannot be what restarts the sender
  Serve(limits);
  RawViewer viewer;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(viewer));
  TurnScreen();
  std::vector<std::pair<int, int>> sizes;
  ASSERT_TRUE(ReadWholeScreen(viewer, &sizes));
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{320, 240}}));
}

TEST_F(ConnectionTest, AViewerThatFillsItsWindowAndHalfClosesLetsTheNextIn) {
  ConnectionLimits limits;
  limits.sendMs = kLong;  // only shutting the connection down frees the sender
  LargeScreen();
  Serve(limits);
  RawViewer stuck;
  ConnectNonReader(stuck);
  ASSERT_TRUE(FloodUntil([&] { return SenderStuck(); }));
  stuck.CloseWrite();
  RawViewer next;
  ASSERT_TRUE(next.ConnectWithin(Port(), 10s));
  EXPECT_TRUE(next.Handshake(nullptr, {}, 30s));
}

TEST_F(ConnectionTest, AViewerThatNeverReadsIsDroppedAtTheSendDeadline) {
  ConnectionLimits limits;
  limits.sendMs = 300;
  LargeScreen();
  Serve(limits);
  RawViewer stuck;
  ConnectNonReader(stuck);
  RawViewer next;
  ASSERT_TRUE(next.Connect(Port()));  // waits in the queue meanwhile
  std::atomic<bool> served{false};
  std::thread handshake([&] { served = next.Handshake(nullptr, {}, 90s); });
  EXPECT_TRUE(FloodUntil([&] { return served.load(); }, 90s));
  handshake.join();
  EXPECT_TRUE(served);
  EXPECT_TRUE(stuck.WaitClosed(30s));
}

TEST_F(ConnectionTest, ASilentConnectionIsDroppedAtTheHandshakeDeadline) {
  ConnectionLimits limits;
  limits.handshakeMs = 300;
  Serve(limits);
  RawViewer silent;
  ASSERT_TRUE(silent.ConnectWithin(Port(), 10s));
  RawViewer next;
  ASSERT_TRUE(next.Connect(Port()));
  EXPECT_TRUE(next.Handshake(nullptr, {}, 30s));
  EXPECT_TRUE(silent.WaitClosed(30s));
}

TEST_F(ConnectionTest, ReconnectsWithNoGapAreAllServed) {
  Serve();
  for (int round = 0; round <= 20; ++round) {
    SCOPED_TRACE(round);
    RawViewer viewer;
    // After the first, each connects the moment the one before has closed.
    ASSERT_TRUE(round == 0 ? viewer.ConnectWithin(Port(), 10s) : viewer.Connect(Port()));
    ASSERT_TRUE(viewer.Handshake());
  }
}

TEST_F(ConnectionTest, AViewerQueuedBehindAnotherIsServedWhenItLeaves) {
  Serve();
  auto first = std::make_unique<RawViewer>();
  ASSERT_TRUE(first->ConnectWithin(Port(), 10s));
  ASSERT_TRUE(first->Handshake());
  RawViewer second;
  ASSERT_TRUE(second.Connect(Port()));
  first.reset();
  EXPECT_TRUE(second.Handshake());
}

TEST_F(ConnectionTest, ASendThreadThatCannotSetUpEndsTheConnection) {
  Serve();
  orvix::platform::FailNextDibSections(1);
  RawViewer viewer;
  ASSERT_TRUE(viewer.ConnectWithin(Port(), 10s));
  ASSERT_TRUE(viewer.Handshake());
  EXPECT_TRUE(viewer.WaitClosed(30s));
  RawViewer next;
  ASSERT_TRUE(next.Connect(Port()));
  EXPECT_TRUE(next.Handshake());
  EXPECT_TRUE(ReadWholeScreen(next));
}

// A screen that turns black as it turns: every tile of it must come,
// although each is black like a new send thread's shadow image, for the
// viewer's picture is still the old one. With or without a request for the
// whole screen the moment the viewer is told the new size (libvncclient
// asks), which must not be lost to the send thread's restart either.
struct TurnToBlackCase {
  orvix::device::ScreenGeometry screen;
  bool askOnScreenSize;
};

void PrintTo(const TurnToBlackCase& c, std::ostream* os) {
  *os << c.screen.width << "x" << c.screen.height << "x" << c.screen.depth
      << (c.askOnScreenSize ? ", asked for" : ", not asked for");
}

class TurnToBlackTest : public ConnectionTest, public testing::WithParamInterface<TurnToBlackCase> {};

TEST_P(TurnToBlackTest, EveryTileOfTheTurnedScreenIsSent) {
  const orvix::device::ScreenGeometry g = GetParam().screen;
  ASSERT_TRUE(Screen::Instance().Configure(g));
  Screen::Instance().FillRect(0, 0, g.width, g.height, 0xFF0000);
  Serve();
  RawViewer viewer;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(viewer));

  Screen::Instance().Turn();
  Screen::Instance().FillRect(0, 0, g.height, g.width, 0x000000);
  std::optional<ServerMessage> told;
  do {
    told = viewer.Next(30s);
  } while (told && told->type != 4);
  ASSERT_TRUE(told) << "no ScreenSize after the turn";
  if (GetParam().askOnScreenSize) {
    ASSERT_TRUE(viewer.Send(WholeScreenRequest(told->width, told->height)));
  }
  std::vector<std::pair<int, int>> sizes;
  EXPECT_TRUE(ReadWholeScreen(viewer, &sizes));
  // The new send thread tells the size again only when the screen turned
  // once more meanwhile; it has not.
  EXPECT_TRUE(sizes.empty());
  EXPECT_EQ(viewer.Width(), g.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, TurnToBlackTest,
                         testing::Values(TurnToBlackCase{{240, 320, 16}, false},
                                         TurnToBlackCase{{240, 320, 16}, true},
                                         TurnToBlackCase{{800, 480, 32}, false},
                                         TurnToBlackCase{{800, 480, 32}, true}));

// A viewer that begins a message and sends no more of it, while it still
// reads, is let go at the message time-out, and the next one is served.
class StalledMessageTest : public ConnectionTest, public testing::WithParamInterface<std::vector<uint8_t>> {};

TEST_P(StalledMessageTest, EndsTheConnection) {
  ConnectionLimits limits;
  limits.messageMs = 300;
  Serve(limits);
  RawViewer stalled;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(stalled));
  ASSERT_TRUE(stalled.Send(GetParam()));
  RawViewer next;
  ASSERT_TRUE(next.Connect(Port()));
  EXPECT_TRUE(next.Handshake(nullptr, {}, 30s));
  EXPECT_TRUE(stalled.WaitClosed(30s));
}

INSTANTIATE_TEST_SUITE_P(Messages, StalledMessageTest,
                         testing::Values(std::vector<uint8_t>{3, 0, 0},    // 3 of an update request's 10
                                         std::vector<uint8_t>{5, 1, 0},    // 3 of a pointer event's 6
                                         std::vector<uint8_t>{6, 0, 0, 0, 0, 0, 0, 9, 'a'}));  // cut text

TEST_F(ConnectionTest, AViewerSilentBetweenMessagesIsServedOn) {
  ConnectionLimits limits;
  limits.messageMs = 300;
  limits.handshakeMs = 300;
  Serve(limits);
  RawViewer viewer;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(viewer));
  // Many times the message time-out without a message is no stall.
  EXPECT_FALSE(viewer.WaitClosed(2s));
  ASSERT_TRUE(viewer.Send(WholeScreenRequest(240, 320)));
  EXPECT_TRUE(ReadWholeScreen(viewer));
}

TEST_F(ConnectionTest, AMessageWhoseBytesKeepComingIsReadWhole) {
  ConnectionLimits limits;
  limits.messageMs = 2000;
  Serve(limits);
  RawViewer viewer;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(viewer));
  // A cut text that takes longer than the time-out in all, a byte at a
  // time well within it: the time-out counts silence, not the message.
  constexpr int kText = 30;
  ASSERT_TRUE(viewer.Send({6, 0, 0, 0, 0, 0, 0, kText}));
  for (int i = 0; i < kText; ++i) {
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(viewer.Send({'x'}));
  }
  ASSERT_TRUE(viewer.Send(WholeScreenRequest(240, 320)));
  EXPECT_TRUE(ReadWholeScreen(viewer));
}

TEST_F(ConnectionTest, ThirtyViewersConnectingAtOnceAreAllServedInTurn) {
  Serve();
  constexpr int kViewers = 30;
  std::vector<std::unique_ptr<RawViewer>> viewers;
  for (int i = 0; i < kViewers; ++i) {
    viewers.push_back(std::make_unique<RawViewer>());
    ASSERT_TRUE(i == 0 ? viewers[i]->ConnectWithin(Port(), 10s) : viewers[i]->Connect(Port())) << i;
  }
  // Each in the order it connected: served out of turn, one would wait for
  // a viewer that this loop has not come to yet, and time out here.
  for (int i = 0; i < kViewers; ++i) {
    ASSERT_TRUE(viewers[i]->Handshake(nullptr, {}, 20s)) << "viewer " << i << " was not served";
    viewers[i].reset();
  }
}

TEST_F(ConnectionTest, AnIdleViewerCostsNoWaitsUntilTheScreenTurns) {
  ConnectionLimits limits;
  limits.messageWaitMs = kLong;
  Serve(limits);
  RawViewer viewer;
  ASSERT_NO_FATAL_FAILURE(ConnectAndSeeScreen(viewer));
  // The loop sleeps in one wait for the viewer and the send thread at once,
  // not in slices; counted, so a slow machine cannot pass it by chance.
  const int64_t before = orvix::platform::SocketWaitCount();
  std::this_thread::sleep_for(2s);
  EXPECT_LE(orvix::platform::SocketWaitCount() - before, 1);
  // And a turn still wakes it at once.
  TurnScreen();
  std::vector<std::pair<int, int>> sizes;
  ASSERT_TRUE(ReadWholeScreen(viewer, &sizes));
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{320, 240}}));
}

}  // namespace
