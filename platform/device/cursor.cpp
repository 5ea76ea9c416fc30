#include "platform/device/cursor.h"

#include <algorithm>

#include "platform/device/screen.h"

namespace orvix::device {

CursorImage CursorImage::Arrow() {
  // X black outline, o white fill, . transparent.
  static const char* const kRows[kSize] = {
      "X...............", "XX..............", "XoX.............", "XooX............",
      "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
      "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
      "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XXXX.......",
  };
  CursorImage image;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint16_t bit = static_cast<uint16_t>(0x8000 >> x);
      if (kRows[y][x] == '.') image.andMask[y] |= bit;
      if (kRows[y][x] == 'o') image.xorMask[y] |= bit;
    }
  }
  return image;
}

Cursor& Cursor::Instance() {
  static Cursor* cursor = new Cursor;
  return *cursor;
}

Cursor::Cursor() {
  ScreenGeometry g = Screen::Instance().Geometry();
  m_position = {g.width / 2, g.height / 2};
  m_images.push_back(CursorImage::Arrow());
  m_current = 1;
}

CursorPosition Cursor::Position() const {
  ScreenGeometry g = Screen::Instance().Geometry();
  std::lock_guard lock(m_mutex);
  return {std::clamp(m_position.x, 0, g.width - 1), std::clamp(m_position.y, 0, g.height - 1)};
}

void Cursor::SetPosition(int x, int y) {
  ScreenGeometry g = Screen::Instance().Geometry();
  std::lock_guard lock(m_mutex);
  m_position = {std::clamp(x, 0, g.width - 1), std::clamp(y, 0, g.height - 1)};
}

int Cursor::CurrentImage() const {
  std::lock_guard lock(m_mutex);
  return m_current;
}

int Cursor::SetImage(const CursorImage& image) {
  std::lock_guard lock(m_mutex);
  m_images.push_back(image);
  m_current = static_cast<int>(m_images.size());
  return m_current;
}

void Cursor::Hide() {
  std::lock_guard lock(m_mutex);
  m_current = 0;
}

bool Cursor::Image(int id, CursorImage* out) const {
  std::lock_guard lock(m_mutex);
  if (id < 1 || id > static_cast<int>(m_images.size())) return false;
  *out = m_images[id - 1];
  return true;
}

}  // namespace orvix::device
