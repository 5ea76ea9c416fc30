// The simulated device's screen: its size and depth, which a setting chooses
// ($ORVIX_SCREEN as WIDTHxHEIGHTxDEPTH, default 240x320x16) and tests change.
// Knows nothing of the platform's API. Thread-safe; never destroyed.
#pragma once

#include <mutex>

namespace orvix::device {

struct ScreenGeometry {
  int width = 240;
  int height = 320;
  int depth = 16;  // bits per pixel: 4, 8, 16, 24 or 32
};

class Screen {
 public:
  static Screen& Instance();

  ScreenGeometry Geometry() const;
  // Sets size and depth; false (nothing changed) for a size below 1 or
  // above 4096, or a depth that the device does not have.
  bool Configure(const ScreenGeometry& geometry);
  // Turns the screen between portrait and landscape: width and height swap.
  void Turn();

  // Parses "WIDTHxHEIGHTxDEPTH"; false for anything else.
  static bool Parse(const char* text, ScreenGeometry* out);
  static bool IsValid(const ScreenGeometry& geometry);

 private:
  Screen();
  mutable std::mutex m_mutex;
  ScreenGeometry m_geometry;
};

}  // namespace orvix::device
