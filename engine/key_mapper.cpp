#include "engine/key_mapper.h"

#include "engine/key_tables.h"
#include "engine/keyboard.h"

namespace {

bool IsDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool IsIgnored(DWORD keysym) {
  for (DWORD ignored : IgnoredKeysymTable) {
    if (ignored == keysym) return true;
  }
  return false;
}

const KeysymKey* FindKeysym(DWORD keysym) {
  for (const KeysymKey& pair : KeysymKeyTable) {
    if (pair.keysym == keysym) return &pair;
  }
  return nullptr;
}

}  // namespace

void CKeyMapper::KeyEvent(DWORD keysym, int down) {
  const DWORD flags = down ? 0 : KEYEVENTF_KEYUP;
  if (IsIgnored(keysym)) return;

  // Keys with a virtual key of their own, the modifiers among them, go
  // through as they are.
  if (const KeysymKey* pair = FindKeysym(keysym)) {
    SendKey(LOBYTE(pair->virtualKey), flags);
    return;
  }

  // Anything else is the character of its low byte.
  SHORT code = CharToKeyCode(static_cast<signed char>(keysym & 0xFF));
  if (code == -1) return;
  BYTE vk = LOBYTE(code);
  int shiftState = (code >> 8) & 0xFF;
  if (IsDown(VK_CAPITAL)) shiftState ^= KEYSHIFT_SHIFT;

  bool shiftWasDown = IsDown(VK_SHIFT);
  SetKeyState(VK_SHIFT, shiftState & KEYSHIFT_SHIFT);
  // A Ctrl or Alt the viewer holds stays down so that it combines with the
  // character.
  bool ctrlWasDown = IsDown(VK_CONTROL);
  if (!ctrlWasDown) SetKeyState(VK_CONTROL, shiftState & KEYSHIFT_CTRL);
  bool altWasDown = IsDown(VK_MENU);
  if (!altWasDown) SetKeyState(VK_MENU, shiftState & KEYSHIFT_ALT);

  SendKey(vk, flags);

  SetKeyState(VK_SHIFT, shiftWasDown);
  SetKeyState(VK_CONTROL, ctrlWasDown);
  SetKeyState(VK_MENU, altWasDown);
}

void CKeyMapper::ReleaseModifiers() {
  SetKeyState(VK_SHIFT, 0);
  SetKeyState(VK_CONTROL, 0);
  SetKeyState(VK_MENU, 0);
}
