// The simulated device's cursor: the pointer's position on the screen and
// the cursor image shown there. Input injection (mouse_event) and tests move
// it; the GDI layer reports it (GetCursorPos, GetCursor) and draws the image
// (DrawIconEx). Thread-safe: any thread may move it or read it at any time.
// Knows nothing of the platform's API; never destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvix::device {

struct CursorPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// A 16 x 16 cursor. Row 0 is the top row; bit 15 of a row is its leftmost
// pixel. Per pixel: AND 0, XOR 0 black; AND 0, XOR 1 white; AND 1, XOR 0 the
// screen shows through; AND 1, XOR 1 the screen inverted.
struct CursorImage {
  static constexpr int kSize = 16;
  std::array<uint16_t, kSize> andMask{};
  std::array<uint16_t, kSize> xorMask{};

  // The device's arrow: a white arrow with a black outline, its tip at the
  // top-left pixel.
  static CursorImage Arrow();
};

class Cursor {
 public:
  static Cursor& Instance();

  // The pointer position, kept inside the screen as it is now.
  CursorPosition Position() const;
  // Moves the pointer; positions outside the screen are taken to its edge.
  void SetPosition(int x, int y);

  // The current image's id, 0 when the cursor is hidden. Ids are never
  // reused, so an id read earlier still names the image it named.
  int CurrentImage() const;
  // Makes image the current one; returns its new id.
  int SetImage(const CursorImage& image);
  void Hide();
  // The image of an id; false for 0 and for ids never given out.
  bool Image(int id, CursorImage* out) const;

 private:
  Cursor();
  mutable std::mutex m_mutex;
  CursorPosition m_position;
  std::vector<CursorImage> m_images;  // id n is m_images[n - 1]
  int m_current = 0;
};

}  // namespace orvix::device
