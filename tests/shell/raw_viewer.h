// Just enough of an RFB viewer for the shell's tests, over plain POSIX
// sockets: connect, take the handshake, notice when the server hangs up.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "common/free_port.h"

namespace shell_test {

// Listens on the loopback port's every address while it lives, as another
// program holding the port would.
class PortHolder {
 public:
  explicit PortHolder(int port);
  ~PortHolder() { Release(); }
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;
  bool Holding() const { return m_fd >= 0; }
  void Release();

 private:
  int m_fd = -1;
};

class RawViewer {
 public:
  RawViewer() = default;
  ~RawViewer();
  RawViewer(const RawViewer&) = delete;
  RawViewer& operator=(const RawViewer&) = delete;

  // Connects to the loopback port; false when nothing accepts.
  bool Connect(int port);
  // Connects, retrying until something accepts within the bound.
  bool ConnectWithin(int port, std::chrono::milliseconds bound);
  // The whole handshake: version, security, ServerInit (its desktop name
  // into *desktopName), ScreenSize, then our SetPixelFormat and SetEncodings.
  // False when the server did not complete it.
  bool Handshake(std::string* desktopName = nullptr);
  // Connects and completes the handshake, trying again until both succeed
  // within the bound: a connection that reaches a listening socket which the
  // server is about to close is reset.
  bool ConnectAndHandshakeWithin(int port, std::chrono::milliseconds bound,
                                 std::string* desktopName = nullptr);
  // Sends nothing more: the server reads the end of the stream.
  void CloseWrite();
  // True once the server has closed the connection within the bound; what it
  // sends meanwhile is read and dropped.
  bool WaitClosed(std::chrono::milliseconds bound);

 private:
  bool ReadExactly(void* buffer, size_t size);
  bool WriteAll(const void* buffer, size_t size);
  int m_fd = -1;
};

}  // namespace shell_test
