#include "platform/device/screen.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvix::device {

Screen& Screen::Instance() {
  static Screen* screen = new Screen;
  return *screen;
}

Screen::Screen() {
  const char* setting = std::getenv("ORVIX_SCREEN");
  if (setting && *setting && !Parse(setting, &m_geometry)) {
    std::fprintf(stderr, "ORVIX_SCREEN: '%s' is not WIDTHxHEIGHTxDEPTH; using 240x320x16\n", setting);
    m_geometry = ScreenGeometry{};
  }
}

bool Screen::IsValid(const ScreenGeometry& g) {
  bool depthOk = g.depth == 4 || g.depth == 8 || g.depth == 16 || g.depth == 24 || g.depth == 32;
  return depthOk && g.width >= 1 && g.width <= 4096 && g.height >= 1 && g.height <= 4096;
}

bool Screen::Parse(const char* text, ScreenGeometry* out) {
  ScreenGeometry g;
  char tail = 0;
  if (std::sscanf(text, "%dx%dx%d%c", &g.width, &g.height, &g.depth, &tail) != 3) return false;
  if (!IsValid(g)) return false;
  *out = g;
  return true;
}

ScreenGeometry Screen::Geometry() const {
  std::lock_guard lock(m_mutex);
  return m_geometry;
}

bool Screen::Configure(const ScreenGeometry& geometry) {
  if (!IsValid(geometry)) return false;
  std::lock_guard lock(m_mutex);
  m_geometry = geometry;
  return true;
}

void Screen::Turn() {
  std::lock_guard lock(m_mutex);
  std::swap(m_geometry.width, m_geometry.height);
}

}  // namespace orvix::device
