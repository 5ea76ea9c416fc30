// Turns a viewer's key events (X keysyms) into the device's keyboard input.
// Stateless: whatever is remembered between events is the device's own key
// state. Server thread.
#pragma once

#include "platform/platform.h"

class CKeyMapper {
 public:
  CKeyMapper() = default;

  // One key event of the viewer: down nonzero for a press. A character gets
  // the Shift state it needs, and Ctrl and Alt when it needs them and they
  // are up, for the one key event; the modifiers are then put back as they
  // were.
  void KeyEvent(DWORD keysym, int down);

  // Releases Shift, Ctrl and Alt where they are down.
  static void ReleaseModifiers();
};
