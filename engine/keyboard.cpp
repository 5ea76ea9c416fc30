#include "engine/keyboard.h"

#include "engine/key_tables.h"

SHORT CharToKeyCode(signed char c) {
  if (c < 0x20) return -1;
  return static_cast<SHORT>(CharKeyTable[c - 0x20]);
}

void SendKey(BYTE vk, DWORD flags) {
  BYTE scan = static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  keybd_event(vk, scan, flags, 0);
}

void SetKeyState(BYTE vk, int down) {
  bool isDown = (GetAsyncKeyState(vk) & 0x8000) != 0;
  if (isDown == (down != 0)) return;
  SendKey(vk, down ? 0 : KEYEVENTF_KEYUP);
}
