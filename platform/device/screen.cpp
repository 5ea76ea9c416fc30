#include "platform/device/screen.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "platform/device/desktop.h"

namespace orvix::device {

namespace {

PixelLayout LayoutFor(int depth) {
  switch (depth) {
    case 16: return PixelLayout::Rgb565;
    case 24: return PixelLayout::Bgr888;
    case 32: return PixelLayout::Bgrx8888;
    default: return PixelLayout::Indexed8;
  }
}

}  // namespace

std::vector<uint32_t> Screen::PaletteOf(int depth) {
  std::vector<uint32_t> palette;
  if (depth == 8) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = (i >> 5) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
      palette.push_back((r << 16) | (g << 8) | b);
    }
  } else if (depth == 4) {
    for (uint32_t i = 0; i < 16; ++i) palette.push_back(i * 17 * 0x010101);
  }
  return palette;
}

Screen& Screen::Instance() {
  static Screen* screen = new Screen;
  return *screen;
}

Screen::Screen() {
  std::string report;
  m_geometry = FromSetting(std::getenv("ORVIX_SCREEN"), &report);
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  std::lock_guard lock(m_mutex);
  RebuildLocked();
}

void Screen::RebuildLocked() {
  const ScreenGeometry& g = m_geometry;
  m_surface.layout = LayoutFor(g.depth);
  m_palette = PaletteOf(g.depth);
  m_matcher.SetTable(m_palette.data(), static_cast<int>(m_palette.size()));
  m_surface.width = g.width;
  m_surface.height = g.height;
  m_surface.stride = g.width * BytesPerPixel(m_surface.layout);
  if (!m_pixels.Assign(static_cast<size_t>(m_surface.stride) * g.height)) throw std::bad_alloc();
  m_surface.bits = m_pixels.data();
  m_surface.bottomUp = false;
  m_surface.palette = m_palette.empty() ? nullptr : m_palette.data();
  m_surface.paletteSize = static_cast<int>(m_palette.size());
  m_surface.matcher = m_palette.empty() ? nullptr : &m_matcher;
  device::PaintDesktop(m_surface);
}

bool Screen::IsValid(const ScreenGeometry& g) {
  bool depthOk = g.depth == 4 || g.depth == 8 || g.depth == 16 || g.depth == 24 || g.depth == 32;
  return depthOk && g.width >= 1 && g.width <= kMaxScreenSide && g.height >= 1 &&
         g.height <= kMaxScreenSide;
}

bool Screen::Parse(const char* text, ScreenGeometry* out) {
  const char* at = text;
  const char* end = text + std::strlen(text);
  ScreenGeometry g;
  int* fields[] = {&g.width, &g.height, &g.depth};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (at == end || *at++ != 'x')) return false;
    auto [next, error] = std::from_chars(at, end, *fields[i]);
    if (next == at) return false;
    if (error == std::errc::result_out_of_range) *fields[i] = *at == '-' ? INT_MIN : INT_MAX;
    at = next;
  }
  if (at != end) return false;
  *out = g;
  return true;
}

ScreenGeometry Screen::FromSetting(const char* setting, std::string* report) {
  report->clear();
  ScreenGeometry g;
  if (!setting || !*setting) return g;
  const ScreenGeometry fallback;
  const std::string used = "; using " + std::to_string(fallback.width) + "x" +
                           std::to_string(fallback.height) + "x" + std::to_string(fallback.depth);
  if (!Parse(setting, &g)) {
    *report = "ORVIX_SCREEN: '" + std::string(setting) + "' is not WIDTHxHEIGHTxDEPTH" + used;
    return fallback;
  }
  if (!IsValid(g)) {
    *report = "ORVIX_SCREEN: '" + std::string(setting) +
              "' is out of range: width and height run from 1 to " +
              std::to_string(kMaxScreenSide) + ", and the depth is 4, 8, 16, 24 or 32" + used;
    return fallback;
  }
  return g;
}

ScreenGeometry Screen::Geometry() const {
  std::lock_guard lock(m_mutex);
  return m_geometry;
}

bool Screen::Configure(const ScreenGeometry& geometry) {
  if (!IsValid(geometry)) return false;
  std::lock_guard lock(m_mutex);
  m_geometry = geometry;
  RebuildLocked();
  return true;
}

void Screen::Turn() {
  std::lock_guard lock(m_mutex);
  std::swap(m_geometry.width, m_geometry.height);
  RebuildLocked();
}

void Screen::PaintDesktop() {
  std::lock_guard lock(m_mutex);
  device::PaintDesktop(m_surface);
}

void Screen::FillRect(int x, int y, int width, int height, uint32_t rgb) {
  std::lock_guard lock(m_mutex);
  device::FillRect(m_surface, x, y, width, height, rgb);
}

void Screen::SetPixel(int x, int y, uint32_t rgb) {
  std::lock_guard lock(m_mutex);
  WriteRgb(m_surface, x, y, rgb);
}

bool Screen::LoadPixels(int x, int y, int width, int height, std::span<const uint32_t> rgb) {
  if (width < 0 || height < 0 || rgb.size() < size_t(width) * size_t(height)) return false;
  std::lock_guard lock(m_mutex);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      WriteRgb(m_surface, x + col, y + row, rgb[size_t(row) * width + col]);
  return true;
}

std::optional<uint32_t> Screen::GetPixel(int x, int y) const {
  std::lock_guard lock(m_mutex);
  if (!m_surface.Contains(x, y)) return std::nullopt;
  return ReadRgb(m_surface, x, y);
}

std::vector<uint32_t> Screen::ReadPixels(int x, int y, int width, int height) const {
  std::vector<uint32_t> out;
  if (width <= 0 || height <= 0) return out;
  out.reserve(size_t(width) * height);
  std::lock_guard lock(m_mutex);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) out.push_back(ReadRgb(m_surface, x + col, y + row));
  return out;
}

uint32_t Screen::NativePixel(int x, int y) const {
  std::lock_guard lock(m_mutex);
  if (!m_surface.Contains(x, y)) return 0;
  return LoadValue(m_surface.layout, m_surface.Row(y) + x * BytesPerPixel(m_surface.layout));
}

std::vector<uint32_t> Screen::Palette() const {
  std::lock_guard lock(m_mutex);
  return m_palette;
}

}  // namespace orvix::device
