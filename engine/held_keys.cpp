#include "engine/held_keys.h"

#include "engine/key_mapper.h"

void CHeldKeys::Note(DWORD keysym, int down) {
  for (int i = 0; i < m_count; ++i) {
    if (m_keys[i] != keysym) continue;
    if (down) return;
    // Kept in the order of pressing.
    for (--m_count; i < m_count; ++i) m_keys[i] = m_keys[i + 1];
    return;
  }
  if (down && m_count < kMaxHeld) m_keys[m_count++] = keysym;
}

void CHeldKeys::ReleaseAll() {
  CKeyMapper mapper;
  // Latest first, the reverse of how they were pressed: a modifier goes up
  // after the keys it was held for.
  while (m_count > 0) mapper.KeyEvent(m_keys[--m_count], 0);
}
