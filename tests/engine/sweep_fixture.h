// Helpers for the send thread's tests: a real send thread on its own
// CSendThread, writing to a loopback connection whose other end the test
// reads as a viewer would, decoding what arrives.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/send_thread.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace orvix::test {

using namespace std::chrono_literals;

struct ServerMessage {
  int type = -1;  // 0 FramebufferUpdate, 4 ScreenSize
  int x = 0, y = 0, width = 0, height = 0, encoding = 0;
  std::vector<uint8_t> pixels;

  bool Covers(int left, int top, int w, int h) const {
    return x == left && y == top && width == w && height == h;
  }
};

// The colour a pixel of the server's format stands for (0xRRGGBB), as
// ServerInit describes the format for 8, 16 and 32 bits per pixel.
uint32_t DecodePixel(int bitsPerPixel, const uint8_t* p);
// A screen colour as it arrives after the trip through that format.
uint32_t AsSent(int bitsPerPixel, uint32_t rgb);
// What a viewer of the whole screen should hold: the screen as it arrives
// in that format, with the device's cursor image drawn at the pointer (its
// top-left corner there, cut at the screen's edges) unless it is hidden.
std::vector<uint32_t> ScreenAsSeen(int bitsPerPixel);

class SweepRig {
 public:
  // Configures the screen (black unless `desktop`) and hides the cursor at
  // (0, 0), then makes the sender, which measures the screen, and a
  // connection. The thread is not started.
  explicit SweepRig(device::ScreenGeometry geometry, bool desktop = false);
  ~SweepRig();
  SweepRig(const SweepRig&) = delete;
  SweepRig& operator=(const SweepRig&) = delete;

  CSendThread& sender() { return *m_sender; }
  int bitsPerPixel() const { return m_bits; }
  void Start() { m_sender->Start(); }

  // The next whole message from the server; nothing on a timeout or when
  // the connection has closed.
  std::optional<ServerMessage> Next(std::chrono::milliseconds limit = 10s);
  // Reads messages until one satisfies `done` (returned last); nothing if
  // none came within the limit.
  template <class Pred>
  std::optional<std::vector<ServerMessage>> ReadUntil(Pred done, std::chrono::milliseconds limit = 10s) {
    std::vector<ServerMessage> seen;
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      auto m = Next(left);
      if (!m) return std::nullopt;
      seen.push_back(*m);
      if (done(seen.back())) return seen;
    }
  }
  // Marks tile (0, 0), waits for it to go out whole, then does the same
  // for the last tile of the grid: what arrives between the two came from
  // one whole sweep at least. Returns it, the two sentinels left out.
  std::optional<std::vector<ServerMessage>> OneSweep();
  // The same with one tile as both sentinels, for a test that needs to see
  // the others: marks it and waits for it to go out whole, twice. What
  // arrives between the two is every other tile of one sweep at least.
  std::optional<std::vector<ServerMessage>> SweepAround(int column, int row);
  // Waits for the send thread to end by itself.
  bool WaitForThreadEnd(std::chrono::milliseconds limit = 10s);
  // Closes the server's end (once the thread has ended); what was sent can
  // still be read, then the connection reads as closed.
  void CloseServer();
  // CloseServer, then every byte still to come.
  std::vector<uint8_t> CloseAndDrain();

  // The viewer's picture, built from every update received.
  void Apply(const ServerMessage& m);
  std::vector<uint32_t>& picture() { return m_picture; }

 private:
  bool ReadExact(uint8_t* out, int n, std::chrono::steady_clock::time_point end);

  std::unique_ptr<CSendThread> m_sender;
  SOCKET m_server = 0;
  SOCKET m_viewer = 0;
  int m_bits = 0;
  int m_width = 0;
  std::vector<uint32_t> m_picture;
};

}  // namespace orvix::test
