#include "engine/band_pixels.h"

#include "engine/server_messages.h"

bool CBandPixels::Start(CSendThread* sender, int displayDepth) {
  m_shadow = rfb::ServerPixelFormat(displayDepth);
  m_seen = 0;
  bool changed;
  if (!Take(sender, &changed)) return false;
  // A viewer that asked for nothing gets the shadow image's own pixels.
  return changed || m_translator.SetFormats(m_shadow, m_shadow);
}

bool CBandPixels::Follow(CSendThread* sender) {
  bool changed;
  if (!Take(sender, &changed)) return false;
  if (changed) sender->MarkDirty(0, 0, 0xFFFF, 0xFFFF);
  return true;
}

bool CBandPixels::Take(CSendThread* sender, bool* changed) {
  bool requested;
  PixelFormat format;
  *changed = sender->m_viewerFormat.Take(&m_seen, &requested, &format);
  if (!*changed) return true;
  return m_translator.SetFormats(m_shadow, requested ? format : m_shadow);
}
