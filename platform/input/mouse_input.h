// Mouse injection into the device.
#pragma once

#include <cstdint>

#include "platform/text/types.h"

typedef uintptr_t ULONG_PTR;

#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_ABSOLUTE 0x8000

// One mouse event: a move, any number of button transitions, or both. With
// MOUSEEVENTF_ABSOLUTE, dx and dy run from 0 to 65535 across the screen
// (larger values land on its far edge); without it they are a move in pixels
// (as signed 32-bit values), which stops at the screen's edges. The move is
// made before the buttons, so a press at a new position presses there. The
// device's cursor and buttons hold the result before the call returns, and
// the event is recorded with its arguments. Any thread.
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo);
