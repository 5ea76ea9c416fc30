// A viewer built on libvncclient, driven from the test's thread: it
// connects asking for the server's own pixel format or one of its own
// choosing, may ask for another mid-connection, and handles the server's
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

struct ViewerFormat {
  int bitsPerPixel;
  int depth;
  bool bigEndian;
  int redMax, greenMax, blueMax;
  int redShift, greenShift, blueShift;
  bool trueColour = true;
};

// The library's own default: 32 bits, red at shift 0, blue at 16.
constexpr ViewerFormat kLibraryDefault{32, 24, false, 255, 255, 255, 0, 8, 16};
constexpr ViewerFormat kRgb565{16, 16, false, 31, 63, 31, 11, 5, 0};

class VncViewer {
 public:
  VncViewer() = default;
  ~VncViewer();
  VncViewer(const VncViewer&) = delete;
  VncViewer& operator=(const VncViewer&) = delete;

  // Connects to 127.0.0.1:port and completes the handshake, asking for the
  // server's own pixel format (again after each new size), or for `format`.
  // Tries again for a while, as the server may not listen yet.
  bool Connect(int port);
  bool Connect(int port, const ViewerFormat& format);
  // Asks for another format (and nothing else: no update request); what
  // arrives from then on is read in it.
  bool Switch(const ViewerFormat& format);

  // Handles the server's messages until done() holds, for up to `limit`.
  // False when it did not hold, or when the stream failed (at once then).
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

  std::string DesktopName() const;
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;
  // The pixel the viewer holds at x, y, in a 16-bit format.
  uint16_t Pixel16(int x, int y) const;
  // The colour the viewer holds at x, y as 0xRRGGBB, each channel scaled up
  // from the format's maximum.
  uint32_t Colour(int x, int y) const;
  // Whether every pixel of the screen came in an update since the last
  // (re)size or the last ForgetUpdates.
  bool SawWholeScreen() const;
  // Whether updates since then covered the rectangle (false for one that
  // does not lie within the screen).
  bool SawRect(int x, int y, int width, int height) const;
  void ForgetUpdates();
  // Whether any rectangle reached outside the framebuffer size the viewer
  // held when it came, over the whole connection. The library ends the
  // stream on one and only logs why.
  bool SawRectOutside() const { return m_sawRectOutside; }

  bool SendPointer(int x, int y, int buttons);
  bool SendKey(uint32_t keysym, bool down);

  // Whether the stream failed: the server closed it or sent what the viewer
  // could not read.
  bool Failed() const { return m_failed; }

 private:
  friend struct ViewerCallbacks;

  bool Open(int port, const ViewerFormat* format);

  _rfbClient* m_client = nullptr;
  bool m_serverFormat = true;
  std::vector<uint8_t> m_frame;
  std::vector<bool> m_seen;
  bool m_failed = false;
  bool m_sawRectOutside = false;
};

}  // namespace e2e
