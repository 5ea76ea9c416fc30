#include "platform/gdi/gdi_objects.h"

#include <algorithm>

namespace orvix::platform {

namespace {

template <class T>
uintptr_t Key(T handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace

GdiObjects& GdiObjects::Instance() {
  static GdiObjects* objects = new GdiObjects;
  return *objects;
}

GdiObjects::GdiObjects() : m_next(0x6D000), m_screenDc(m_next++ * 16), m_stockBitmap(m_next++ * 16) {
  // The stock bitmap: 1 x 1, black and white.
  auto stock = std::make_shared<GdiBitmap>();
  stock->stock = true;
  stock->storage.Assign(4);
  stock->table = {0x000000, 0xFFFFFF};
  stock->matcher = std::make_unique<device::ColourMatcher>();
  stock->matcher->SetTable(stock->table.data(), 2);
  stock->surface = {stock->storage.data(), 1, 1, 4, true, device::PixelLayout::Indexed8,
                    stock->table.data(), 2, stock->matcher.get()};
  m_stock = stock.get();
  m_bitmaps.emplace(m_stockBitmap, std::move(stock));
}

HDC GdiObjects::ScreenDc() const { return reinterpret_cast<HDC>(m_screenDc); }

HDC GdiObjects::NewMemoryDc() {
  std::lock_guard lock(m_mutex);
  uintptr_t key = m_next++ * 16;
  m_dcs.push_back(Dc{key, m_stockBitmap, m_stock});
  return reinterpret_cast<HDC>(key);
}

bool GdiObjects::DeleteMemoryDc(HDC dc) {
  std::lock_guard lock(m_mutex);
  Dc* found = FindDcLocked(dc);
  if (!found) return false;
  if (!found->selected->stock) found->selected->selectedInto = 0;
  m_dcs.erase(m_dcs.begin() + (found - m_dcs.data()));
  return true;
}

HBITMAP GdiObjects::AddBitmap(std::shared_ptr<GdiBitmap> bitmap) {
  std::lock_guard lock(m_mutex);
  uintptr_t key = m_next++ * 16;
  m_bitmaps.emplace(key, std::move(bitmap));
  return reinterpret_cast<HBITMAP>(key);
}

HGDIOBJ GdiObjects::Select(HDC dc, HGDIOBJ object) {
  std::lock_guard lock(m_mutex);
  Dc* found = FindDcLocked(dc);
  auto bitmap = m_bitmaps.find(Key(object));
  if (!found || bitmap == m_bitmaps.end()) return nullptr;
  GdiBitmap& next = *bitmap->second;
  if (!next.stock && next.selectedInto != 0 && next.selectedInto != Key(dc)) return nullptr;
  uintptr_t previous = found->bitmap;
  if (!found->selected->stock) found->selected->selectedInto = 0;
  if (!next.stock) next.selectedInto = Key(dc);
  found->bitmap = bitmap->first;
  found->selected = &next;
  return reinterpret_cast<HGDIOBJ>(previous);
}

bool GdiObjects::DeleteBitmap(HGDIOBJ object) {
  std::lock_guard lock(m_mutex);
  auto it = m_bitmaps.find(Key(object));
  if (it == m_bitmaps.end()) return false;
  if (it->second->stock) return true;
  if (it->second->selectedInto != 0) return false;
  m_bitmaps.erase(it);
  return true;
}

bool GdiObjects::IsDc(HDC dc) const {
  if (Key(dc) == m_screenDc) return true;
  std::lock_guard lock(m_mutex);
  return FindDcLocked(dc) != nullptr;
}

bool GdiObjects::TargetLocked(HDC dc, GdiBitmap** bitmap) const {
  if (Key(dc) == m_screenDc) {
    *bitmap = nullptr;
    return true;
  }
  Dc* found = FindDcLocked(dc);
  if (!found) return false;
  *bitmap = found->selected;
  return true;
}

GdiObjects::Dc* GdiObjects::FindDcLocked(HDC dc) const {
  auto it = std::lower_bound(m_dcs.begin(), m_dcs.end(), Key(dc),
                             [](const Dc& entry, uintptr_t key) { return entry.handle < key; });
  return it != m_dcs.end() && it->handle == Key(dc) ? &*it : nullptr;
}

size_t GdiObjects::LiveCount() const {
  std::lock_guard lock(m_mutex);
  return m_dcs.size() + m_bitmaps.size() - 1;
}

}  // namespace orvix::platform
