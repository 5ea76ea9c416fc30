// The simulated device's screen: its size and depth, which a setting chooses
// ($ORVIX_SCREEN as WIDTHxHEIGHTxDEPTH, default 240x320x16) and tests change,
// and its framebuffer in the device's own format:
//   16 bits: 5-6-5 little-endian words; 24 bits: bytes blue, green, red;
//   32 bits: bytes blue, green, red, 0;
//   8 bits: indices into a 256-colour palette (3 bits red, 3 green, 2 blue);
//   4 bits: indices into 16 greys, one byte per pixel.
// Rows are top-down and width x bytes-per-pixel apart.
//
// Until something draws, the screen shows the device's desktop (never
// black). Configure and Turn repaint that desktop at the new size, as the
// device's shell does. The cursor is not part of the framebuffer.
//
// Everything here is thread-safe: any thread (the device control, tests, the
// GDI layer) may draw, read or turn at any moment. Colours are 0xRRGGBB;
// drawing is clipped to the screen. Knows nothing of the platform's API;
// never destroyed.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/device/pixel_memory.h"
#include "platform/device/pixels.h"

namespace orvix::device {

// What the device's screen can be: each side 1 to kMaxScreenSide pixels, at
// 4, 8, 16, 24 or 32 bits per pixel.
inline constexpr int kMaxScreenSide = 4096;

struct ScreenGeometry {
  int width = 240;
  int height = 320;
  int depth = 16;  // bits per pixel: 4, 8, 16, 24 or 32
};

class Screen {
 public:
  static Screen& Instance();

  ScreenGeometry Geometry() const;
  // Sets size and depth and repaints the desktop; false (nothing changed)
  // for a geometry that IsValid refuses.
  bool Configure(const ScreenGeometry& geometry);
  // Turns the screen between portrait and landscape: width and height swap,
  // and the desktop is repainted at the new size.
  void Turn();
  // Paints the device's desktop over the whole screen.
  void PaintDesktop();

  // Drawing and reading, in colours as the screen shows them.
  void FillRect(int x, int y, int width, int height, uint32_t rgb);
  void SetPixel(int x, int y, uint32_t rgb);
  // Pixels rgb (row by row, top-down, `width` per row) are drawn at x, y;
  // false when rgb holds fewer than width x height pixels.
  bool LoadPixels(int x, int y, int width, int height, std::span<const uint32_t> rgb);
  // The colour shown at x, y; nothing outside the screen.
  std::optional<uint32_t> GetPixel(int x, int y) const;
  // Colours of a rectangle, row by row; 0 for pixels outside the screen.
  std::vector<uint32_t> ReadPixels(int x, int y, int width, int height) const;
  // The stored value of a pixel in the device's format (0 outside).
  uint32_t NativePixel(int x, int y) const;
  // The palette of a palette display (256 or 16 colours); empty otherwise.
  std::vector<uint32_t> Palette() const;
  // The palette the device shows at a depth (empty for 16 bits and more).
  static std::vector<uint32_t> PaletteOf(int depth);

  // Runs f(const PixelSurface&) with the framebuffer locked: nobody draws,
  // turns or reconfigures meanwhile. f may write through the surface.
  template <class F>
  void WithPixels(F&& f) {
    std::lock_guard lock(m_mutex);
    f(static_cast<const PixelSurface&>(m_surface));
  }

  // Reads "WIDTHxHEIGHTxDEPTH" of decimal numbers, in range or not (a number
  // too large for an int reads as INT_MAX); false for any other text.
  static bool Parse(const char* text, ScreenGeometry* out);
  // A size and depth that the device has (kMaxScreenSide).
  static bool IsValid(const ScreenGeometry& geometry);
  // The geometry that a setting ($ORVIX_SCREEN; null or empty when unset)
  // chooses. For one that is not WIDTHxHEIGHTxDEPTH or is out of range, the
  // default, with the line to report in *report (left empty otherwise).
  static ScreenGeometry FromSetting(const char* setting, std::string* report);

 private:
  Screen();
  void RebuildLocked();

  mutable std::mutex m_mutex;
  ScreenGeometry m_geometry;
  PixelMemory m_pixels;
  std::vector<uint32_t> m_palette;
  ColourMatcher m_matcher;
  PixelSurface m_surface;
};

}  // namespace orvix::device
