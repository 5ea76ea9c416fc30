// Just enough of an RFB viewer for tests, over plain POSIX sockets: connect,
// take the handshake step by step, read the server's messages, and behave
// as badly as a test needs (stop reading, half-close, leave).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/free_port.h"

namespace test {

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

struct Rect {
  int x, y, width, height;
};

// A message of the server after the handshake: a ScreenSize (type 4), or a
// FramebufferUpdate (type 0) with its rectangles (their pixels are read and
// dropped).
struct ServerMessage {
  int type = -1;
  int width = 0, height = 0;  // ScreenSize
  std::vector<Rect> rects;    // FramebufferUpdate
};

// The points of the handshake where the viewer is about to send.
enum class HandshakeStep { Version, ClientInit, FirstMessage };

class RawViewer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kBound{10000};

  RawViewer() = default;
  ~RawViewer();
  RawViewer(const RawViewer&) = delete;
  RawViewer& operator=(const RawViewer&) = delete;

  // Asks for a receive buffer of this many bytes on the next Connect, so
  // that a viewer that stops reading fills its window soon.
  void SetReceiveBuffer(int bytes) { m_receiveBuffer = bytes; }
  // Connects to the loopback port; false when nothing accepts within the
  // bound.
  bool Connect(int port);
  // Connects, retrying until something accepts within the bound.
  bool ConnectWithin(int port, std::chrono::milliseconds bound);
  // The whole handshake: version, security, ServerInit (its desktop name
  // into *desktopName), ScreenSize, then our SetPixelFormat (the server's
  // own format) and SetEncodings. `before` runs each time the viewer is
  // about to send. False when the server did not complete it within the
  // bound.
  bool Handshake(std::string* desktopName = nullptr,
                 const std::function<void(HandshakeStep)>& before = {},
                 std::chrono::milliseconds bound = kBound);
  // Connects and completes the handshake, trying again until both succeed
  // within the bound: a connection that reaches a listening socket which the
  // server is about to close is reset.
  bool ConnectAndHandshakeWithin(int port, std::chrono::milliseconds bound,
                                 std::string* desktopName = nullptr);

  // The size the server last told: in ServerInit, or in a ScreenSize that
  // Next has read.
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The next message of the server, within the bound; nothing when none came
  // or the server sent what this viewer cannot read.
  std::optional<ServerMessage> Next(std::chrono::milliseconds bound = kBound);

  bool Send(const std::vector<uint8_t>& bytes);
  // Bytes that have arrived and are not read yet.
  int Pending() const;
  // Sends nothing more: the server reads the end of the stream.
  void CloseWrite();
  // True once the server has closed the connection within the bound; what it
  // sends meanwhile is read and dropped.
  bool WaitClosed(std::chrono::milliseconds bound);

 private:
  // One recv once something has arrived: its result (0 closed, -1 failed),
  // or kNothingCame.
  static constexpr long kNothingCame = -2;
  long ReceiveSome(void* buffer, size_t size, Clock::time_point deadline);
  bool ReadExactly(void* buffer, size_t size, Clock::time_point deadline);
  bool WriteAll(const void* buffer, size_t size);
  int m_fd = -1;
  int m_receiveBuffer = 0;
  int m_width = 0, m_height = 0;
  int m_bytesPerPixel = 0;
};

}  // namespace test
