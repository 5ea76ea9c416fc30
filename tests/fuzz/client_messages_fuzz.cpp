// The viewer's side of the conversation after the handshake, from arbitrary
// bytes: the client-message loop reads and acts on them as if they had
// arrived on the socket, then finds the connection gone. Nothing may crash,
// hang, leak or overflow, whatever the bytes announce.
#include <cstddef>
#include <cstdint>

#include "engine/rfb_server.h"

namespace {

// The reader buffers at most this much; larger inputs say nothing new.
constexpr size_t kMaxInput = 4096;

CRfbServer& Server() {
  static CRfbServer* server = new CRfbServer(0, CString("Fuzz"));
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  CRfbServer& server = Server();
  // No socket: once the bytes are used up, the loop sees the viewer gone.
  server.m_reader.Attach(0);
  server.m_reader.Feed(data, static_cast<int>(size));
  server.ProcessClientMessages(nullptr);
  return 0;
}
