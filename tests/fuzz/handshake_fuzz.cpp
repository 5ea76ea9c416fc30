// The viewer's side of the handshake from arbitrary bytes: its version,
// ClientInit, then perhaps SetPixelFormat and SetEncodings, as if they had
// arrived on the socket. The server's own messages go out on a real
// loopback connection whose far end is drained after each input, so that
// its sends succeed as they would with a live viewer. Nothing may crash,
// hang, leak or overflow, whatever the bytes announce.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/rfb_server.h"

namespace {

// The reader buffers at most this much; larger inputs say nothing new.
constexpr size_t kMaxInput = 4096;

struct Harness {
  CRfbServer server{0, CString("Fuzz")};  // starts the sockets
  SOCKET viewer = 0;                      // the far end, only drained

  Harness() {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    viewer = socket(AF_INET, SOCK_STREAM, 0);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0)
      std::abort();
    address.sin_port = htons(u_short(orvix::platform::SocketLocalPort(listener)));
    if (connect(viewer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    SOCKET accepted = accept(listener, nullptr, nullptr);
    if (accepted == INVALID_SOCKET) std::abort();
    closesocket(listener);
    server.m_clientSocket = accepted;
  }

  // Takes whatever the handshake sent, without waiting for more.
  void Drain() {
    for (;;) {
      fd_set read;
      FD_ZERO(&read);
      FD_SET(viewer, &read);
      timeval now{0, 0};
      if (select(0, &read, nullptr, nullptr, &now) <= 0) return;
      char buffer[4096];
      if (recv(viewer, buffer, sizeof buffer, 0) <= 0) std::abort();  // the server end is never closed
    }
  }
};

// Lives to the end of the process, like the program's own server object.
Harness& TheHarness() {
  static Harness* harness = new Harness;
  return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Harness& h = TheHarness();
  // No socket to read: once the bytes are used up, the viewer is gone.
  h.server.m_reader.Attach(0);
  h.server.m_reader.Feed(data, static_cast<int>(size));
  h.server.Handshake();
  h.Drain();
  return 0;
}
