// Keyboard injection into the device and its key state.
#pragma once

#include <cstdint>

#include "platform/input/virtual_keys.h"
#include "platform/text/types.h"

typedef uintptr_t ULONG_PTR;

#define KEYEVENTF_KEYUP 0x0002
#define MAPVK_VK_TO_VSC 0

// Presses the key, or releases it when flags hold KEYEVENTF_KEYUP. The
// generic VK_SHIFT, VK_CONTROL and VK_MENU act on the left key of their
// kind. The key state holds the result before the call returns; the event is
// recorded with its arguments as given. Any thread.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo);

// 0x8000 (the top bit) while the key is down, 0 otherwise, whether the key
// was injected or pressed by the device's own user. VK_SHIFT, VK_CONTROL and
// VK_MENU are down while either of their left and right keys is; VK_CAPITAL
// is down while the Caps Lock key is held. Any thread.
SHORT GetAsyncKeyState(int vk);

// With MAPVK_VK_TO_VSC: the scan code of the virtual key on a US keyboard, 0
// when it has none. Other map types give 0.
UINT MapVirtualKeyW(UINT code, UINT mapType);
