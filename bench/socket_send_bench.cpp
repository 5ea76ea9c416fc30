// Cost of the layer's send on the send thread's path: one message of a whole
// 48x64 tile at 16 bits plus its 16-byte header per call, over a loopback
// connection whose other end a reader thread drains.
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kMessageBytes = 48 * 64 * 2 + 16;

// A loopback connection: `sender` is the server's side, `reader` the peer's.
struct Connection {
  SOCKET sender = INVALID_SOCKET;
  SOCKET reader = INVALID_SOCKET;
};

Connection Connect() {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Connection c;
  if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0) {
    closesocket(listener);
    return c;
  }
  a.sin_port = htons(u_short(orvix::platform::SocketLocalPort(listener)));
  c.reader = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(c.reader, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
    c.sender = accept(listener, nullptr, nullptr);
  closesocket(listener);
  return c;
}

// range(0): the send time-out in milliseconds (0: none); the server sets 20 s.
void BM_SendTile(benchmark::State& state) {
  WSADATA data;
  if (WSAStartup(0x0002, &data) != 0) return state.SkipWithError("no sockets");
  Connection c = Connect();
  if (c.sender == INVALID_SOCKET) {
    WSACleanup();
    return state.SkipWithError("no loopback connection");
  }
  const DWORD timeoutMs = DWORD(state.range(0));
  setsockopt(c.sender, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs),
             sizeof timeoutMs);
  std::thread drain([reader = c.reader] {
    std::vector<char> buf(256 << 10);
    while (recv(reader, buf.data(), int(buf.size()), 0) > 0) {
    }
  });

  const std::vector<char> message(kMessageBytes, '\x5a');
  for (auto _ : state) {
    if (send(c.sender, message.data(), kMessageBytes, 0) != kMessageBytes) {
      state.SkipWithError("send failed");
      break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kMessageBytes);
  state.counters["sends"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

  closesocket(c.sender);  // the reader sees the end and returns
  drain.join();
  closesocket(c.reader);
  WSACleanup();
}
BENCHMARK(BM_SendTile)->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
