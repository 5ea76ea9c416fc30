// Key injection helpers of the keyboard module. Server thread.
#pragma once

#include "platform/platform.h"

// The CharKeyTable word of a character 0x20 to 0x7F, read as a signed 16-bit
// value; -1 for every other character (below 0x20, or 0x80 to 0xFF, which
// are negative as signed characters).
SHORT CharToKeyCode(signed char c);

// One keyboard event for the virtual key: flags 0 presses it,
// KEYEVENTF_KEYUP releases it. The scan code comes from MapVirtualKeyW.
void SendKey(BYTE vk, DWORD flags);

// Brings the key into the wanted state (nonzero: down), sending nothing when
// the device already reports it so.
void SetKeyState(BYTE vk, int down);
