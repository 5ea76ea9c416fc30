#include "platform/gdi/dib_section.h"

#include <mutex>
#include <cstring>
#include <memory>
#include <new>

#include "platform/device/screen.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/process/last_error.h"

namespace orvix::platform {

namespace {

struct Faults {
  std::mutex mutex;
  int after = 0;
  int count = 0;
};

Faults& DibFaults() {
  static Faults* faults = new Faults;
  return *faults;
}

// True when this call is to fail.
bool TakeFault() {
  Faults& f = DibFaults();
  std::lock_guard lock(f.mutex);
  if (f.count == 0) return false;
  if (f.after > 0) {
    --f.after;
    return false;
  }
  --f.count;
  return true;
}

constexpr long kMaxSide = 16384;
constexpr long long kMaxBytes = 256LL << 20;

// The palette that DIB_PAL_COLORS indices refer to: the screen's, or the
// device's 8-bit palette on a display without one.
std::vector<uint32_t> SystemPalette() {
  auto palette = device::Screen::Instance().Palette();
  return palette.empty() ? device::Screen::PaletteOf(8) : palette;
}

bool ReadColourTable(const BITMAPINFO* info, UINT usage, GdiBitmap* bitmap) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  DWORD count = h.biClrUsed == 0 ? 256 : h.biClrUsed;
  if (count > 256) return false;
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
  if (usage == DIB_RGB_COLORS) {
    for (DWORD i = 0; i < count; ++i) {
      RGBQUAD q;
      std::memcpy(&q, table + 4 * i, 4);
      bitmap->table.push_back((uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue);
    }
  } else {
    auto palette = SystemPalette();
    for (DWORD i = 0; i < count; ++i) {
      WORD index;
      std::memcpy(&index, table + 2 * i, 2);
      bitmap->table.push_back(index < palette.size() ? palette[index] : 0);
    }
  }
  return true;
}

}  // namespace

void FailNextDibSections(int count, int after) {
  Faults& f = DibFaults();
  std::lock_guard lock(f.mutex);
  f.count = count;
  f.after = after;
}

}  // namespace orvix::platform

using namespace orvix::platform;
using orvix::device::PixelLayout;

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  if (bits) *bits = nullptr;
  if (TakeFault()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!info || (dc && !GdiObjects::Instance().IsDc(dc)) || section || offset != 0 ||
      (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  long width = h.biWidth, height = h.biHeight < 0 ? -long(h.biHeight) : long(h.biHeight);
  PixelLayout layout;
  switch (h.biBitCount) {
    case 8: layout = PixelLayout::Indexed8; break;
    case 16: layout = PixelLayout::Rgb555; break;
    case 24: layout = PixelLayout::Bgr888; break;
    case 32: layout = PixelLayout::Bgrx8888; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  long long stride = (width * h.biBitCount + 31) / 32 * 4;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || stride * height > kMaxBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  auto bitmap = std::make_shared<GdiBitmap>();
  if (layout == PixelLayout::Indexed8) {
    if (!ReadColourTable(info, usage, bitmap.get())) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    bitmap->matcher = std::make_unique<orvix::device::ColourMatcher>();
    bitmap->matcher->SetTable(bitmap->table.data(), static_cast<int>(bitmap->table.size()));
  }
  if (!bitmap->storage.Assign(static_cast<size_t>(stride * height))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto& s = bitmap->surface;
  s.bits = bitmap->storage.data();
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  s.stride = static_cast<int>(stride);
  s.bottomUp = h.biHeight > 0;
  s.layout = layout;
  s.palette = bitmap->table.empty() ? nullptr : bitmap->table.data();
  s.paletteSize = static_cast<int>(bitmap->table.size());
  s.matcher = bitmap->matcher.get();
  void* memory = s.bits;
  HBITMAP handle = GdiObjects::Instance().AddBitmap(std::move(bitmap));
  if (bits) *bits = memory;
  return handle;
}
