// The GDI layer's objects behind their handles: memory device contexts and
// bitmaps, plus the one screen context. Handles map to shared objects under
// one lock; a call takes its own reference, so an object deleted by another
// thread meanwhile stays alive until that call ends. Lookups never allocate.
// Never destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/device/pixels.h"
#include "platform/text/types.h"

namespace orvix::platform {

struct GdiBitmap {
  std::vector<uint8_t> storage;
  std::vector<uint32_t> table;  // colour table of an 8-bit bitmap
  std::unique_ptr<device::ColourMatcher> matcher;
  device::PixelSurface surface;
  bool stock = false;
  uintptr_t selectedInto = 0;  // the memory context that holds it
};

// What a device context draws on: the screen, or a bitmap.
struct GdiTarget {
  bool screen = false;
  std::shared_ptr<GdiBitmap> bitmap;
};

class GdiObjects {
 public:
  static GdiObjects& Instance();

  HDC ScreenDc() const;
  HDC NewMemoryDc();
  bool DeleteMemoryDc(HDC dc);
  HBITMAP AddBitmap(std::shared_ptr<GdiBitmap> bitmap);
  HGDIOBJ Select(HDC dc, HGDIOBJ object);
  bool DeleteBitmap(HGDIOBJ object);
  bool IsDc(HDC dc) const;
  // False for a handle that names no device context.
  bool Resolve(HDC dc, GdiTarget* target) const;
  size_t LiveCount() const;  // memory contexts and bitmaps but the stock one

 private:
  GdiObjects();
  struct Dc {
    uintptr_t bitmap = 0;  // handle of the selected bitmap
  };

  mutable std::mutex m_mutex;
  uintptr_t m_next;
  uintptr_t m_screenDc;
  uintptr_t m_stockBitmap;
  std::unordered_map<uintptr_t, Dc> m_dcs;  // memory contexts
  std::unordered_map<uintptr_t, std::shared_ptr<GdiBitmap>> m_bitmaps;
};

}  // namespace orvix::platform
