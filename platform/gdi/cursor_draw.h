// The cursor as the platform reports and draws it. GetCursorPos follows the
// device's pointer (device/cursor.h), which mouse_event moves. GetCursor
// returns the current cursor image, NULL when the cursor is hidden; such a
// handle stays valid for good. DrawIconEx draws a cursor image at its own
// size (width and height 0, or 16) with DI_NORMAL: its top-left corner at
// x, y (the hot spot is not applied), the masks combined as the device
// does, clipped to the context's surface. It fails for a NULL or unknown
// image and for anything else it is asked.
#pragma once

#include "platform/gdi/bitmap_types.h"

BOOL GetCursorPos(POINT* point);
HCURSOR GetCursor(void);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);
