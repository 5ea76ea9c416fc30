// A test viewer over real loopback sockets (the device's own socket calls).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// The helpers use the device's sockets, so a server object (which starts
// them) must exist while they run.

// A port that was free a moment ago.
int FreePort();

class Viewer {
 public:
  Viewer() = default;
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Connects to 127.0.0.1:port, retrying while nobody listens yet (up to
  // `limit`).
  bool Connect(int port, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool Send(const Bytes& bytes);
  // Exactly n bytes, waiting up to `limit`; fewer when the server closed.
  Bytes Receive(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // True when the server has closed the connection (within `limit`).
  bool SeesClose(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void Close();

 private:
  SOCKET m_socket = 0;
};

}  // namespace test
