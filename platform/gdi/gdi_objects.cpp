#include "platform/gdi/gdi_objects.h"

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
  m_dcs.emplace(key, Dc{m_stockBitmap, m_stock});
  return reinterpret_cast<HDC>(key);
}

bool GdiObjects::DeleteMemoryDc(HDC dc) {
  std::lock_guard lock(m_mutex);
  auto it = m_dcs.find(Key(dc));
  if (it == m_dcs.end()) return false;
  auto bitmap = m_bitmaps.find(it->second.bitmap);
  if (bitmap != m_bitmaps.end() && !bitmap->second->stock) bitmap->second->selectedInto = 0;
  m_dcs.erase(it);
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
  auto it = m_dcs.find(Key(dc));
  auto bitmap = m_bitmaps.find(Key(object));
  if (it == m_dcs.end() || bitmap == m_bitmaps.end()) return nullptr;
  GdiBitmap& next = *bitmap->second;
  if (!next.stock && next.selectedInto != 0 && next.selectedInto != Key(dc)) return nullptr;
  uintptr_t previous = it->second.bitmap;
  auto old = m_bitmaps.find(previous);
  if (old != m_bitmaps.end() && !old->second->stock) old->second->selectedInto = 0;
  if (!next.stock) next.selectedInto = Key(dc);
  it->second.bitmap = bitmap->first;
  it->second.selected = &next;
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
  return m_dcs.count(Key(dc)) != 0;
}

bool GdiObjects::TargetLocked(HDC dc, GdiBitmap** bitmap) const {
  if (Key(dc) == m_screenDc) {
    *bitmap = nullptr;
    return true;
  }
  auto it = m_dcs.find(Key(dc));
  if (it == m_dcs.end()) return false;
  *bitmap = it->second.selected;
  return true;
}

size_t GdiObjects::LiveCount() const {
  std::lock_guard lock(m_mutex);
  return m_dcs.size() + m_bitmaps.size() - 1;
}

}  // namespace orvix::platform
