#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "common/thread_probe.h"
#include "platform/platform.h"
#include "socket_fixture.h"

namespace {

using namespace std::chrono_literals;

// A connection whose server side is selected onto `viewer` (manual reset),
// and an auto-reset `turn` event that another thread sets, as the server's
// message loop has them.
class SocketEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
    pair = test::ConnectPair();
    ASSERT_NE(pair.server, INVALID_SOCKET);
    viewer = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    turn = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_EQ(WSAEventSelect(pair.server, viewer, FD_READ | FD_CLOSE), 0);
  }
  void TearDown() override {
    closesocket(pair.client);
    closesocket(pair.server);
    CloseHandle(viewer);
    CloseHandle(turn);
    WSACleanup();
  }

  DWORD Wait(DWORD ms) {
    const WSAEVENT events[] = {turn, viewer};
    return WSAWaitForMultipleEvents(2, events, FALSE, ms, FALSE);
  }

  // Starts Wait(ms) on a thread of its own; returns once it is blocked.
  std::future<DWORD> StartWait(DWORD ms, int* tidOut = nullptr) {
    std::atomic<int> tid{0};
    auto wait = std::async(std::launch::async, [this, ms, &tid] {
      tid = test::CurrentTid();
      return Wait(ms);
    });
    while (tid == 0) std::this_thread::yield();
    const int waiter = tid;
    test::WaitUntilBlocked(waiter);
    if (tidOut) *tidOut = waiter;
    return wait;
  }

  test::Pair pair;
  HANDLE viewer = nullptr;
  HANDLE turn = nullptr;
};

constexpr DWORD kTurn = WSA_WAIT_EVENT_0;
constexpr DWORD kViewer = WSA_WAIT_EVENT_0 + 1;

struct PeerAction {
  const char* name;
  void (*act)(SOCKET peer);
};

class PeerWakes : public SocketEvents, public ::testing::WithParamInterface<PeerAction> {};

TEST_P(PeerWakes, APendingWait) {
  EXPECT_EQ(Wait(0), WSA_WAIT_TIMEOUT);
  auto pending = StartWait(WSA_INFINITE);
  GetParam().act(pair.client);
  ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(pending.get(), kViewer);
}

INSTANTIATE_TEST_SUITE_P(
    Peer, PeerWakes,
    ::testing::Values(PeerAction{"Sends", [](SOCKET peer) { send(peer, "x", 1, 0); }},
                      PeerAction{"Closes", [](SOCKET peer) { closesocket(peer); }},
                      PeerAction{"ShutsDownItsSide", [](SOCKET peer) { shutdown(peer, SD_SEND); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocketEvents, SocketCountsWhileBytesRemainUnread) {
  ASSERT_EQ(send(pair.client, "hello", 5, 0), 5);
  ASSERT_EQ(Wait(10000), kViewer);
  EXPECT_EQ(Wait(0), kViewer);  // nothing to reset: still unread
  EXPECT_EQ(WaitForSingleObject(viewer, 0), WAIT_OBJECT_0);
  char buf[8];
  ASSERT_EQ(recv(pair.server, buf, 2, 0), 2);
  EXPECT_EQ(Wait(0), kViewer);
  ASSERT_EQ(recv(pair.server, buf, sizeof buf, 0), 3);
  EXPECT_EQ(Wait(0), WSA_WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(viewer, 0), WAIT_TIMEOUT);
}

TEST_F(SocketEvents, SetEventFromAnotherThreadAndTheLowestIndexWins) {
  auto pending = StartWait(WSA_INFINITE);
  ASSERT_TRUE(SetEvent(turn));
  ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(pending.get(), kTurn);
  EXPECT_EQ(Wait(0), WSA_WAIT_TIMEOUT);  // the wait it ended reset it

  // Both ready: the lower index, whichever it is; an auto-reset event ends
  // one wait, a socket's bytes every wait until read.
  ASSERT_EQ(send(pair.client, "x", 1, 0), 1);
  ASSERT_EQ(WaitForSingleObject(viewer, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(SetEvent(turn));
  const WSAEVENT viewerFirst[] = {viewer, turn};
  EXPECT_EQ(WSAWaitForMultipleEvents(2, viewerFirst, FALSE, 0, FALSE), WSA_WAIT_EVENT_0);
  EXPECT_EQ(Wait(0), kTurn);
  EXPECT_EQ(Wait(0), kViewer);
}

TEST_F(SocketEvents, CloseOfTheSelectedSocketWakesAPendingWaitAndEndsTheSelection) {
  auto pending = StartWait(WSA_INFINITE);
  ASSERT_EQ(closesocket(pair.server), 0);
  ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(pending.get(), kViewer);
  ASSERT_EQ(send(pair.client, "x", 1, 0), 1);
  EXPECT_EQ(Wait(0), WSA_WAIT_TIMEOUT);
  EXPECT_EQ(WSAEventSelect(pair.server, viewer, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(SocketEvents, SelectionFollowsTheLastCall) {
  HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  test::Pair second = test::ConnectPair();
  ASSERT_EQ(WSAEventSelect(second.server, viewer, FD_READ | FD_CLOSE), 0);  // two sockets, one event
  ASSERT_EQ(WSAEventSelect(pair.server, other, FD_READ | FD_CLOSE), 0);     // replaces `viewer`
  ASSERT_EQ(send(pair.client, "x", 1, 0), 1);
  ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(viewer, 0), WAIT_TIMEOUT);

  ASSERT_EQ(send(second.client, "y", 1, 0), 1);
  EXPECT_EQ(Wait(10000), kViewer);

  // Undone either way: no event, or no network events.
  ASSERT_EQ(WSAEventSelect(second.server, nullptr, 0), 0);
  ASSERT_EQ(WSAEventSelect(pair.server, other, 0), 0);
  EXPECT_EQ(Wait(0), WSA_WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
  char buf[1];
  EXPECT_EQ(recv(pair.server, buf, 1, 0), 1);  // the socket itself is as it was
  closesocket(second.client);
  closesocket(second.server);
  CloseHandle(other);
}

int VoluntarySwitches(int tid) {
  std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoi(line.substr(24));
  return -1;
}

TEST_F(SocketEvents, AnIdleWaitIsOnePollWithoutWakeUps) {
  const int64_t before = orvix::platform::SocketWaitCount();
  int tid = 0;
  auto pending = StartWait(600000, &tid);
  // A wait in slices would wake in here; a single poll sleeps through.
  std::this_thread::sleep_for(100ms);
  const int switches = VoluntarySwitches(tid);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(VoluntarySwitches(tid), switches) << "the idle wait woke up";
  EXPECT_EQ(pending.wait_for(0s), std::future_status::timeout);
  ASSERT_TRUE(SetEvent(turn));
  ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(pending.get(), kTurn);
  EXPECT_EQ(orvix::platform::SocketWaitCount(), before + 1);
}

TEST_F(SocketEvents, BadArgumentsFailAndEveryCallCounts) {
  HANDLE closedEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closedEvent);
  HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  WSAEVENT many[WSA_MAXIMUM_WAIT_EVENTS + 1];
  for (auto& e : many) e = viewer;
  struct Case {
    const char* name;
    DWORD count;
    WSAEVENT event;
    BOOL waitAll;
    BOOL alertable;
    int error;
  };
  const Case cases[] = {
      {"no events", 0, viewer, FALSE, FALSE, WSAEINVAL},
      {"too many events", WSA_MAXIMUM_WAIT_EVENTS + 1, viewer, FALSE, FALSE, WSAEINVAL},
      {"wait for all", 1, viewer, TRUE, FALSE, WSAEINVAL},
      {"alertable", 1, viewer, FALSE, TRUE, WSAEINVAL},
      {"null handle", 1, nullptr, FALSE, FALSE, WSA_INVALID_HANDLE},
      {"closed event", 1, closedEvent, FALSE, FALSE, WSA_INVALID_HANDLE},
      {"thread handle", 1, thread, FALSE, FALSE, WSA_INVALID_HANDLE},
  };
  const int64_t before = orvix::platform::SocketWaitCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    many[0] = c.event;
    EXPECT_EQ(WSAWaitForMultipleEvents(c.count, many, c.waitAll, 0, c.alertable), WSA_WAIT_FAILED);
    EXPECT_EQ(WSAGetLastError(), c.error);
  }
  EXPECT_EQ(orvix::platform::SocketWaitCount(), before + int64_t(std::size(cases)));

  EXPECT_EQ(WSAEventSelect(pair.server, viewer, FD_READ | 0x02), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(WSAEventSelect(pair.server, closedEvent, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSA_INVALID_HANDLE);
  EXPECT_EQ(WSAEventSelect(INVALID_SOCKET, viewer, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace
