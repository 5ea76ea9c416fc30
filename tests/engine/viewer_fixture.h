// A test viewer over real loopback sockets (the device's own socket calls).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "common/free_port.h"
#include "platform/platform.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// The viewer uses the device's sockets, so a server object (which starts
// them) must exist while it runs.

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
