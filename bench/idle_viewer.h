// A viewer that takes the handshake, reads the first sweep and then stays
// idle, over plain host sockets: kept apart from the benchmark, whose file
// holds the platform's socket library, which must not meet the C library's.
#pragma once

#include <chrono>

namespace bench {

// A port on the loopback interface that nothing listened on a moment ago;
// -1 when none could be had.
int FreeLoopbackPort();

class IdleViewer {
 public:
  IdleViewer() = default;
  ~IdleViewer() { Close(); }
  IdleViewer(const IdleViewer&) = delete;
  IdleViewer& operator=(const IdleViewer&) = delete;

  // Connects to the loopback port, retrying until something accepts within
  // the bound (the server may not be listening yet).
  bool Connect(int port, std::chrono::milliseconds bound);
  // Answers the server's version with its own, takes the security type
  // None, sends ClientInit, reads ServerInit and the ScreenSize, then sends
  // SetEncodings (Raw), so that the server's wait for a first message ends
  // at once. False when the server did not get that far within the bound.
  bool Handshake(std::chrono::milliseconds bound);
  // Reads and drops what arrives until nothing has come for `quiet`: the
  // bytes read, or -1 when the connection ended or the bound passed first.
  long DrainUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound);
  // Bytes that have arrived and are not read.
  long Pending() const;
  void Close();

 private:
  bool ReadExactly(void* buffer, long size, std::chrono::steady_clock::time_point deadline);
  bool WriteAll(const void* buffer, long size);

  int m_fd = -1;
};

}  // namespace bench
