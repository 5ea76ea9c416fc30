#include "engine/viewer_format.h"

#include "engine/pixel_translator.h"

void CViewerFormat::Reset() {
  std::lock_guard lock(m_mutex);
  m_requested = false;
  m_changes.fetch_add(1);
}

bool CViewerFormat::Accept(const PixelFormat& format) {
  LPCWSTR reason = nullptr;
  if (!IsServablePixelFormat(format, &reason)) {
    WCHAR text[256];
    wsprintfW(text, u"SetPixelFormat: cannot serve %d bits per pixel (%s); closing the connection\n",
              int(format.bitsPerPixel), reason);
    OutputDebugStringW(text);
    return false;
  }
  std::lock_guard lock(m_mutex);
  m_format = format;
  m_format.bigEndian = format.bigEndian != 0 ? 1 : 0;  // any nonzero flag means big-endian
  m_requested = true;
  m_changes.fetch_add(1);
  return true;
}

bool CViewerFormat::Take(unsigned* seen, bool* requested, PixelFormat* format) const {
  if (m_changes.load() == *seen) return false;
  std::lock_guard lock(m_mutex);
  *seen = m_changes.load();
  *requested = m_requested;
  *format = m_format;
  return true;
}
