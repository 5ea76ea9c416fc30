// The keys one viewer holds down: the keysyms of its key presses that no
// release has followed yet. When the viewer leaves, each of them is released
// as if the viewer had let go of it, so that nothing it held stays down on
// the device. One per connection; server thread.
#pragma once

#include "platform/platform.h"

class CHeldKeys {
 public:
  // A viewer holds only a few keys at once; presses beyond this many are
  // not remembered.
  static constexpr int kMaxHeld = 64;

  // Notes one key event of the viewer (down nonzero for a press).
  void Note(DWORD keysym, int down);
  // Releases every key still held, through the key mapper, and forgets them.
  void ReleaseAll();

 private:
  DWORD m_keys[kMaxHeld] = {};
  int m_count = 0;
};
