// The GDI layer's objects behind their handles: memory device contexts and
// bitmaps, plus the one screen context. Handles map to objects under one
// lock; a call that draws holds that lock while it draws, so nothing it
// draws on is deselected or deleted meanwhile. Lookups never allocate.
// Lock order: this table's lock before the screen's. Never destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/device/pixel_memory.h"
#include "platform/device/pixels.h"
#include "platform/text/types.h"

namespace orvix::platform {

struct GdiBitmap {
  device::PixelMemory storage;
  std::vector<uint32_t> table;  // colour table of an 8-bit bitmap
  std::unique_ptr<device::ColourMatcher> matcher;
  device::PixelSurface surface;
  bool stock = false;
  uintptr_t selectedInto = 0;  // the memory context that holds it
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
  // Runs f(GdiBitmap* first, GdiBitmap* second) with the bitmaps that two
  // device contexts draw on, a null one for the screen's context, under the
  // table's lock (taking the screen's lock is f's part). False, without
  // running f, when a handle names no device context.
  template <class F>
  bool WithTargets(HDC first, HDC second, F&& f) const {
    std::lock_guard lock(m_mutex);
    GdiBitmap *a, *b;
    if (!TargetLocked(first, &a) || !TargetLocked(second, &b)) return false;
    f(a, b);
    return true;
  }
  // The same for one device context: f(GdiBitmap* target).
  template <class F>
  bool WithTarget(HDC dc, F&& f) const {
    return WithTargets(dc, dc, [&](GdiBitmap* target, GdiBitmap*) { f(target); });
  }
  size_t LiveCount() const;  // memory contexts and bitmaps but the stock one

 private:
  GdiObjects();
  struct Dc {
    uintptr_t handle = 0;
    uintptr_t bitmap = 0;          // handle of the selected bitmap
    GdiBitmap* selected = nullptr;  // that bitmap, alive while selected
  };
  // The memory context of a handle, or null; the table's lock is held.
  Dc* FindDcLocked(HDC dc) const;
  bool TargetLocked(HDC dc, GdiBitmap** bitmap) const;

  mutable std::mutex m_mutex;
  uintptr_t m_next;
  uintptr_t m_screenDc;
  uintptr_t m_stockBitmap;
  GdiBitmap* m_stock = nullptr;
  // Memory contexts in the order of their handles, which only grow: found
  // by binary search, without hashing (every BitBlt looks two of them up).
  mutable std::vector<Dc> m_dcs;
  std::unordered_map<uintptr_t, std::shared_ptr<GdiBitmap>> m_bitmaps;
};

}  // namespace orvix::platform
