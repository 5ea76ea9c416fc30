// A viewer built on libvncclient, driven from the test's thread: it
// connects, asks for the server's own pixel format, and handles the server's
// messages while the test waits for what it expects to see.
//
// The viewer library's headers declare the host's own sockets, which clash
// with the device's; so only viewer_fixture.cpp sees them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _rfbClient;

namespace e2e {

class VncViewer {
 public:
  VncViewer() = default;
  ~VncViewer();
  VncViewer(const VncViewer&) = delete;
  VncViewer& operator=(const VncViewer&) = delete;

  // Connects to 127.0.0.1:port and completes the handshake.
  bool Connect(int port);

  // Handles the server's messages until done() holds, for up to `limit`;
  // whether it held. False at once when the connection failed.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

  std::string DesktopName() const;
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;
  // The 16-bit pixel the viewer holds at x, y.
  uint16_t Pixel16(int x, int y) const;
  // Whether every pixel of the screen came in an update since the last
  // (re)size or the last ForgetUpdates.
  bool SawWholeScreen() const;
  // Whether an update since the last ForgetUpdates covered the rectangle.
  bool SawRect(int x, int y, int width, int height) const;
  void ForgetUpdates();

  bool SendPointer(int x, int y, int buttons);
  bool SendKey(uint32_t keysym, bool down);

 private:
  friend struct ViewerCallbacks;

  _rfbClient* m_client = nullptr;
  std::vector<uint8_t> m_frame;
  std::vector<bool> m_seen;
  bool m_failed = false;
};

}  // namespace e2e
