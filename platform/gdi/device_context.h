// Device contexts and GDI objects.
//
// The screen's device context (GetDC with no window, or with the desktop
// window) draws on the device's framebuffer; it is one context for everyone,
// and ReleaseDC gives nothing back. A memory device context draws on the
// bitmap selected into it, at first a 1 x 1 stock bitmap; it stays usable
// after the context it was made compatible with is released. A bitmap can be
// selected into one memory context at a time, and is not deleted while
// selected. Handles are never reused; stale or foreign handles make the
// calls fail. All of it is thread-safe.
#pragma once

#include <cstddef>

#include "platform/text/types.h"

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap into a memory context; returns the bitmap it replaces,
// NULL on failure (not a memory context, not a bitmap, or a bitmap that
// another context holds).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a bitmap that no context holds; FALSE otherwise.
BOOL DeleteObject(HGDIOBJ object);

namespace orvix::platform {

// Test hook: how many memory contexts and bitmaps exist now (stock objects
// and the screen's context not counted), to see that nothing leaks.
size_t LiveGdiObjects();

}  // namespace orvix::platform
