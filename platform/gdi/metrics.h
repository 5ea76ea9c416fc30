// Screen metrics: the size and depth of the device's screen.
#pragma once

#include "platform/text/types.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define BITSPIXEL 12
#define PLANES 14
#define HORZRES 8
#define VERTRES 10

// SM_CXSCREEN / SM_CYSCREEN: the screen's current width / height; 0 for
// other indexes.
int GetSystemMetrics(int index);
// BITSPIXEL, PLANES, HORZRES, VERTRES of the screen (any device context).
int GetDeviceCaps(HDC dc, int index);
