// The constant tables that decide what a viewer's key event does on the
// device: keysyms that are dropped, keysyms that map straight to one virtual
// key, and the printable characters 0x20 to 0x7F of a US keyboard.
#pragma once

#include "platform/platform.h"

// Shift-state bits in the second byte of a CharKeyTable word.
#define KEYSHIFT_SHIFT 0x01
#define KEYSHIFT_CTRL 0x02
#define KEYSHIFT_ALT 0x04

struct KeysymKey {
  DWORD virtualKey;  // only the low byte is used
  DWORD keysym;
};

// Scroll_Lock, Caps_Lock, Num_Lock.
inline constexpr int kIgnoredKeysymCount = 3;
extern const DWORD IgnoredKeysymTable[kIgnoredKeysymCount];

// Searched from the first pair; no keysym occurs twice.
inline constexpr int kKeysymKeyCount = 88;
extern const KeysymKey KeysymKeyTable[kKeysymKeyCount];

// One word per character 0x20 to 0x7F: the virtual key in the low byte, the
// shift state (KEYSHIFT_*) in the next; the upper 16 bits are 0.
inline constexpr int kCharKeyCount = 96;
extern const DWORD CharKeyTable[kCharKeyCount];
