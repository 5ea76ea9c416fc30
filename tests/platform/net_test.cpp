/*
 * Checks the Winsock-style socket calls over real loopback connections: waking a blocked call by
 * closing its socket, stale handles, options, send time-outs, listen queues, select, and binding a
 * port again. NetTest starts the socket layer before each of its tests and shuts it down
 * afterwards. Calls that could hang run on a second thread or under a time limit, so most defects
 * show as a failed check and not as a stuck run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/thread_probe.h"
#include "platform/platform.h"
#include "socket_fixture.h"

namespace {

using namespace std::chrono_literals;

// A start-up lasts until its matching cleanup. The NetStartup test expects to begin with none
// active, so each one made here has to be undone.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
  }
  void TearDown() override { WSACleanup(); }
};

// A blocking call, started on a thread of its own, and the socket whose
// closing must end it.
struct BlockingCase {
  const char* name;
  // Prepares the sockets; returns the handle to close and the call to make.
  std::function<std::pair<SOCKET, std::function<bool()>>(std::vector<SOCKET>& cleanup)> setup;
};

std::pair<SOCKET, std::function<bool()>> AcceptCase(std::vector<SOCKET>& cleanup) {
  test::Listener l = test::OpenListener();
  (void)cleanup;
  SOCKET s = l.socket;
  // The handle is captured by value because the locals are gone when the call runs. True means
  // that the call failed, which is the wanted outcome. Nobody connects, so accept has nothing to
  // return until the close.
  return {s, [s] { return accept(s, nullptr, nullptr) == INVALID_SOCKET; }};
}

std::pair<SOCKET, std::function<bool()>> RecvCase(std::vector<SOCKET>& cleanup) {
  test::Pair p = test::ConnectPair();
  // The client must stay open during the call; closing it would end recv from the far side and
  // hide whether closing the server socket does.
  cleanup.push_back(p.client);
  SOCKET s = p.server;
  return {s, [s] {
            char buf[16];
            // Both an error and a 0, as for an orderly end, count as being woken. Only received
            // data would be wrong.
            return recv(s, buf, sizeof buf, 0) <= 0;
          }};
}

std::pair<SOCKET, std::function<bool()>> SelectCase(std::vector<SOCKET>& cleanup) {
  test::Pair p = test::ConnectPair();
  cleanup.push_back(p.client);
  SOCKET s = p.server;
  return {s, [s] {
            fd_set read;
            FD_ZERO(&read);
            FD_SET(s, &read);
            timeval forever{600, 0};
            // Only an error counts: running out the ten minutes would give 0, and a socket
            // reported as readable would give 1.
            return select(0, &read, nullptr, nullptr, &forever) == SOCKET_ERROR;
          }};
}

std::pair<SOCKET, std::function<bool()>> SendCase(std::vector<SOCKET>& cleanup) {
  test::Pair p = test::ConnectPair();
  cleanup.push_back(p.client);  // never reads, so the send fills every buffer
  SOCKET s = p.server;
  return {s, [s] {
            // 64 MiB is more than the connection buffers, so the send blocks part-way. After the
            // close it must report an error, not the number of bytes already taken.
            std::vector<char> big(64 << 20, 'x');
            return send(s, big.data(), int(big.size()), 0) == SOCKET_ERROR;
          }};
}

std::pair<SOCKET, std::function<bool()>> SendWithTimeoutCase(std::vector<SOCKET>& cleanup) {
  auto sendCase = SendCase(cleanup);
  // Ten minutes puts the send on the path with a time-out, yet cannot run out within the ten
  // seconds the test allows.
  const DWORD ms = 600000;
  setsockopt(sendCase.first, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  return sendCase;
}

TEST_F(NetTest, CloseWakesEveryBlockingCall) {
  const BlockingCase cases[] = {{"accept", AcceptCase},
                                {"recv", RecvCase},
                                {"select", SelectCase},
                                {"send", SendCase},
                                {"send with a time-out", SendWithTimeoutCase}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SOCKET> cleanup;
    auto [target, call] = c.setup(cleanup);
    ASSERT_NE(target, 0u);
    // 0 means that the thread has not reported its id yet.
    std::atomic<int> tid{0};
    // The call is copied under its own name because a structured binding cannot be captured
    // directly before C++20.
    auto failed = std::async(std::launch::async, [&, call = call] {
      tid = test::CurrentTid();
      return call();
    });
    while (tid == 0) std::this_thread::yield();
    // Closing before the call blocks would only show that a call on a closed handle fails, which
    // is another test.
    test::WaitUntilBlocked(tid);
    EXPECT_EQ(closesocket(target), 0);
    ASSERT_EQ(failed.wait_for(10s), std::future_status::ready) << "still blocked after close";
    EXPECT_TRUE(failed.get());
    // The peers are closed only after the result is in, so they cannot be what ended the call.
    for (SOCKET s : cleanup) closesocket(s);
  }
}

TEST_F(NetTest, ClosedHandlesAreNeverReusedAndFailCleanly) {
  std::set<SOCKET> seen;
  // Each socket is closed before the next one is opened. Where the system hands out the lowest
  // free descriptor, handles that were plain descriptors would repeat at once.
  for (int i = 0; i < 50; ++i) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    // 0 is kept free and is used below as a handle that cannot be valid.
    EXPECT_NE(s, 0u);
    EXPECT_TRUE(seen.insert(s).second) << "handle handed out twice: " << s;
    ASSERT_EQ(closesocket(s), 0);
  }
  const SOCKET stale = *seen.begin();
  char buf[4] = {};
  // One handle that was valid once and two that never were; all three must fail in the same way.
  for (SOCKET s : {stale, SOCKET(0), INVALID_SOCKET}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(recv(s, buf, 4, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(send(s, buf, 4, 0), SOCKET_ERROR);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(accept(s, nullptr, nullptr), INVALID_SOCKET);
    fd_set read;
    FD_ZERO(&read);
    // One bad handle in the set makes select fail as a whole; it is not skipped or reported as a
    // time-out.
    FD_SET(s, &read);
    timeval none{0, 0};
    EXPECT_EQ(select(0, &read, nullptr, nullptr, &none), SOCKET_ERROR);
  }
}

TEST_F(NetTest, SendToAViewerThatLeftFailsWithoutASignal) {
  test::Pair p = test::ConnectPair();
  ASSERT_EQ(closesocket(p.client), 0);
  // The first sends may still be accepted by the kernel; once the peer's
  // reset is in, every send fails. SIGPIPE would end the test process.
  const char data[1024] = {};
  int result = 0;
  const auto end = std::chrono::steady_clock::now() + 10s;
  // How many sends succeed first depends on timing, so the loop runs until one fails, for ten
  // seconds at most.
  while (result != SOCKET_ERROR && std::chrono::steady_clock::now() < end)
    result = send(p.server, data, sizeof data, 0);
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(closesocket(p.server), 0);
}

TEST_F(NetTest, SocketOptionsAreKeptAndUnknownOnesRefused) {
  test::Pair p = test::ConnectPair();
  DWORD value = 0;
  int size = sizeof value;
  ASSERT_EQ(getsockopt(p.server, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<char*>(&value), &size), 0);
  EXPECT_EQ(value, 0u);

  const BOOL on = TRUE;
  ASSERT_EQ(setsockopt(p.server, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on), 0);
  // Keep-alive on, first probe after 45 seconds of silence, then one every 7 seconds; both times
  // are in milliseconds.
  tcp_keepalive timing = {1, 45000, 7000};
  // Starts at a value other than 0, so the check below proves that the call wrote it.
  DWORD returned = 99;
  ASSERT_EQ(WSAIoctl(p.server, SIO_KEEPALIVE_VALS, &timing, sizeof timing, nullptr, 0, &returned, nullptr,
                     nullptr),
            0);
  EXPECT_EQ(returned, 0u);
  bool enabled = false;
  DWORD idle = 0, interval = 0;
  // Reads the settings back from the socket, which shows that they were applied and not merely
  // accepted.
  ASSERT_TRUE(orvix::platform::SocketKeepAlive(p.server, &enabled, &idle, &interval));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(idle, 45000u);
  EXPECT_EQ(interval, 7000u);

  const DWORD ms = 1500;
  ASSERT_EQ(setsockopt(p.server, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms), 0);
  // The time-out comes back in the milliseconds it was set in: 1500, not rounded to whole seconds.
  ASSERT_EQ(getsockopt(p.server, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char*>(&value), &size), 0);
  EXPECT_EQ(value, ms);

  EXPECT_EQ(setsockopt(p.server, SOL_SOCKET, 0x0004, reinterpret_cast<const char*>(&on), sizeof on),
            SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  // A length of 2 is too short for a BOOL. That is reported as a bad buffer, while an unknown
  // option and an unknown control code have errors of their own.
  EXPECT_EQ(setsockopt(p.server, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), 2),
            SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(WSAIoctl(p.server, 0x12345678, &timing, sizeof timing, nullptr, 0, &returned, nullptr, nullptr),
            SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  closesocket(p.client);
  closesocket(p.server);
}

TEST_F(NetTest, ASendThatMakesNoProgressTimesOut) {
  test::Pair p = test::ConnectPair();
  const DWORD ms = 200;
  ASSERT_EQ(setsockopt(p.server, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms), 0);
  // The client reads nothing: once both buffers are full, a send waits for
  // the time-out and fails.
  std::vector<char> data(1 << 20);
  int result = 0;
  // The 200 ms apply only once the buffers are full. This longer limit just stops the loop if the
  // time-out never comes.
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (result != SOCKET_ERROR && std::chrono::steady_clock::now() < end)
    result = send(p.server, data.data(), int(data.size()), 0);
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
  closesocket(p.client);
  closesocket(p.server);
}

// A peer that takes `chunks` chunks of chunkBytes, one every 200 ms (-1:
// until it has all), and then reads no more.
struct SlowReader {
  const char* name;
  int chunkBytes;
  int chunks;
  // The size of the single send under test, not the amount the peer will read.
  int sendBytes;
  // True if the whole send is expected to go through, false if it must end with the time-out.
  bool sendSucceeds;
};

// Five times the reader's pause of 200 ms, which leaves room for several reads before the system
// reports progress to the sender.
constexpr DWORD kSendTimeoutMs = 1000;

class SendTimeout : public NetTest, public ::testing::WithParamInterface<SlowReader> {};

// The time-out counts from the last byte the connection took, not from the
// call or from each partial send: a reader that keeps taking bytes more often
// than the time-out keeps a send going however long it takes as a whole, and
// one that stops ends it.
TEST_P(SendTimeout, CountsFromTheLastProgress) {
  using Clock = std::chrono::steady_clock;
  const SlowReader& reader = GetParam();
  test::Pair p = test::ConnectPair();
  ASSERT_EQ(setsockopt(p.server, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&kSendTimeoutMs),
                       sizeof kSendTimeoutMs),
            0);
  std::atomic<int64_t> taken{0};
  // Tells a reader without a chunk limit to stop once the send has failed; it would otherwise wait
  // for bytes that never come.
  std::atomic<bool> gaveUp{false};
  std::thread peer([&] {
    std::vector<char> buf(size_t(reader.chunkBytes));
    for (int i = 0; reader.chunks < 0 || i < reader.chunks; ++i) {
      std::this_thread::sleep_for(200ms);
      if (gaveUp || taken == reader.sendBytes) return;
      // One recv may return less than a chunk, so it repeats until the chunk is full or the whole
      // send has been taken.
      for (int got = 0; got < reader.chunkBytes && taken < reader.sendBytes;) {
        int n = recv(p.client, buf.data() + got, reader.chunkBytes - got, 0);
        if (n <= 0) return;
        got += n;
        taken += n;
      }
    }
  });

  std::vector<char> data(size_t(reader.sendBytes), 'x');
  const auto start = Clock::now();
  const int result = send(p.server, data.data(), int(data.size()), 0);
  // Read straight after the send, before another call can replace it.
  const int error = WSAGetLastError();
  const auto took = Clock::now() - start;
  // Saved before the join, so that bytes read after the send ended are not counted as read during
  // it.
  const int64_t takenWhileSending = taken;
  gaveUp = result == SOCKET_ERROR;
  // The reader uses the client socket, so it has to finish before the sockets are closed.
  peer.join();
  closesocket(p.server);
  closesocket(p.client);

  const auto timeout = std::chrono::milliseconds(kSendTimeoutMs);
  if (reader.sendSucceeds) {
    EXPECT_EQ(result, reader.sendBytes);
    EXPECT_EQ(taken, reader.sendBytes);
    // Several time-outs as a whole (the system buffers some 4 to 6 MiB).
    EXPECT_GT(took, 2 * timeout);
    return;
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(error, WSAETIMEDOUT);
  // The slow reader takes 15 chunks of 128 KiB over about 3 seconds, three time-outs long. All of
  // them must be in before the send gives up; for the peer that never reads the product is 0.
  EXPECT_EQ(takenWhileSending, int64_t(reader.chunks) * reader.chunkBytes)
      << "gave up while the peer still read";
  EXPECT_GE(took, timeout);
  // The reading time plus a wide margin: 13 seconds for the slow reader, 10 for the one that never
  // reads.
  EXPECT_LT(took, reader.chunks * 200ms + 10s);
}

INSTANTIATE_TEST_SUITE_P(Peer, SendTimeout,
                         ::testing::Values(SlowReader{"NeverReads", 0, 0, 64 << 20, false},
                                           // Chunks too small for the system to report room to
                                           // send after each, as a viewer on a slow link reads.
                                           SlowReader{"ReadsSlowlyThenStops", 128 << 10, 15, 64 << 20, false},
                                           SlowReader{"ReadsSteadilyToTheEnd", 512 << 10, -1, 16 << 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTest, ListenWithSomaxconnQueuesEveryConnectionMadeAtOnce) {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, SOMAXCONN), 0);
  // The port was left at 0, so the system chose one at bind. It is read back here because the
  // connecting sockets use the same address.
  a.sin_port = htons(u_short(orvix::platform::SocketLocalPort(listener)));

  // All connect before any is accepted. On a short queue a connect hangs on
  // its dropped handshake, so they run on a thread that closing them ends.
  constexpr int kViewers = 30;
  std::vector<SOCKET> viewers(kViewers);
  // Created on this thread, so it knows the handles and can close them if a connect hangs.
  for (SOCKET& v : viewers) v = socket(AF_INET, SOCK_STREAM, 0);
  auto connected = std::async(std::launch::async, [&] {
    int n = 0;
    for (SOCKET v : viewers) n += connect(v, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    return n;
  });
  // Closing the sockets ends a hanging connect. The count then falls short and fails the check,
  // where get() would otherwise never return.
  if (connected.wait_for(30s) != std::future_status::ready)
    for (SOCKET v : viewers) closesocket(v);
  EXPECT_EQ(connected.get(), kViewers);

  for (int i = 0; i < kViewers; ++i) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(listener, &read);
    timeval wait{10, 0};
    // Waits for a pending connection first, because accept on an empty queue would block without
    // limit.
    ASSERT_EQ(select(0, &read, nullptr, nullptr, &wait), 1) << "accepted " << i;
    SOCKET served = accept(listener, nullptr, nullptr);
    EXPECT_NE(served, INVALID_SOCKET);
    closesocket(served);
  }
  for (SOCKET v : viewers) closesocket(v);
  closesocket(listener);
}

TEST_F(NetTest, RecvTakesWhatArrivedAndZeroOnOrderlyClose) {
  test::Pair p = test::ConnectPair();
  ASSERT_EQ(send(p.client, "hello", 5, 0), 5);
  fd_set read;
  FD_ZERO(&read);
  FD_SET(p.server, &read);
  timeval wait{10, 0};
  ASSERT_EQ(select(0, &read, nullptr, nullptr, &wait), 1);
  EXPECT_TRUE(FD_ISSET(p.server, &read));
  EXPECT_EQ(wait.tv_sec, 10);  // never changed

  char buf[100];
  // recv returns as soon as something has arrived and does not wait to fill the buffer.
  EXPECT_EQ(recv(p.server, buf, sizeof buf, 0), 5);  // no waiting for 100
  EXPECT_EQ(std::string(buf, 5), "hello");

  closesocket(p.client);
  // select rewrites the set with its result, so it is filled again before the next call.
  FD_ZERO(&read);
  FD_SET(p.server, &read);
  EXPECT_EQ(select(0, &read, nullptr, nullptr, &wait), 1);  // a close is readable
  EXPECT_EQ(recv(p.server, buf, sizeof buf, 0), 0);
  closesocket(p.server);
}

TEST_F(NetTest, SelectTimesOutWithTheSetsEmptiedAndTimeoutKept) {
  test::Pair p = test::ConnectPair();
  fd_set read;
  FD_ZERO(&read);
  FD_SET(p.server, &read);
  FD_SET(p.server, &read);  // a handle is held once
  EXPECT_EQ(read.fd_count, 1u);
  timeval shortWait{0, 20000};
  // When nothing is ready the result is 0 and the set comes back empty, so a caller that loops
  // must add its handles again.
  EXPECT_EQ(select(0, &read, nullptr, nullptr, &shortWait), 0);
  EXPECT_EQ(read.fd_count, 0u);
  EXPECT_EQ(shortWait.tv_usec, 20000);
  closesocket(p.client);
  closesocket(p.server);
}

TEST_F(NetTest, BindRefusesASecondListenerButNotALingeringPort) {
  test::Listener first = test::OpenListener();
  ASSERT_NE(first.port, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(u_short(first.port));
  // The wildcard address covers all local ones, so it collides with the first listener on the same
  // port.
  a.sin_addr.s_addr = INADDR_ANY;

  SOCKET second = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  closesocket(second);

  // A served viewer whose connection the server closed first leaves the
  // port in TIME_WAIT; the next listener must still get it.
  SOCKET viewer = test::ConnectTo(first.port);
  SOCKET served = accept(first.socket, nullptr, nullptr);
  ASSERT_NE(served, INVALID_SOCKET);
  // The order matters: the side that closes first is the one left in TIME_WAIT, so the server goes
  // before the viewer.
  closesocket(served);
  closesocket(first.socket);
  char buf[4];
  // 0 shows that the server's close has arrived before the viewer closes its own end.
  EXPECT_EQ(recv(viewer, buf, sizeof buf, 0), 0);
  closesocket(viewer);

  SOCKET again = socket(AF_INET, SOCK_STREAM, 0);
  // The same address as in the refused bind above; now only the old connection lingers on the
  // port, and the bind must succeed.
  EXPECT_EQ(bind(again, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(listen(again, 5), 0);
  closesocket(again);
}

// Uses no fixture, because the first checks need a process in which no start-up is active.
TEST(NetStartup, SocketsNeedASuccessfulStartup) {
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);  // harmless without a start-up

  WSADATA data;
  // Makes the next start-up fail with this code. A failed one must not count, so socket() is still
  // refused afterwards.
  orvix::platform::SetWsaStartupResult(WSASYSNOTREADY);
  EXPECT_EQ(WSAStartup(0x0002, &data), WSASYSNOTREADY);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);

  // Has to go back to 0, or start-ups in later tests would fail as well.
  orvix::platform::SetWsaStartupResult(0);
  ASSERT_EQ(WSAStartup(0x0002, &data), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(s, INVALID_SOCKET);
  closesocket(s);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST(NetAddress, ByteOrderAndDottedAddresses) {
  // The swapped value holds on a little-endian machine, where network order reverses the two
  // bytes.
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
  // The result is already in network byte order, so it is compared with a converted constant.
  EXPECT_EQ(inet_addr("127.0.0.1"), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
}

}  // namespace
