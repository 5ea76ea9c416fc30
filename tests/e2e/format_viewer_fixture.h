// A libvncclient viewer that asks for a pixel format of its own choosing,
// at connection and again mid-connection, and reads back the colours it
// holds in that format. Driven from the test's thread.
//
// The viewer library's headers clash with the device's sockets, so only
// format_viewer_fixture.cpp sees them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

class FormatViewer {
 public:
  FormatViewer() = default;
  ~FormatViewer();
  FormatViewer(const FormatViewer&) = delete;
  FormatViewer& operator=(const FormatViewer&) = delete;

  // Connects to 127.0.0.1:port asking for `format`.
  bool Connect(int port, const ViewerFormat& format);
  // Asks for another format (and nothing else: no update request); what
  // arrives from then on is read in it.
  bool Switch(const ViewerFormat& format);

  // Handles the server's messages until done() holds, for up to `limit`.
  // False when it did not hold, or at once when the stream failed.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

  int Width() const;
  int Height() const;
  // The colour the viewer holds at x, y as 0xRRGGBB, each channel scaled up
  // from the format's maximum.
  uint32_t Colour(int x, int y) const;
  // Whether updates since the last ForgetUpdates covered the whole screen.
  bool SawWholeScreen() const;
  void ForgetUpdates();
  // Whether the stream failed: the server closed it or sent what the viewer
  // could not read.
  bool Failed() const { return m_failed; }

 private:
  friend struct FormatViewerCallbacks;

  _rfbClient* m_client = nullptr;
  std::vector<uint8_t> m_frame;
  std::vector<bool> m_seen;
  bool m_failed = false;
};

}  // namespace e2e
