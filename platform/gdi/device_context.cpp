#include "platform/gdi/device_context.h"

#include "platform/gdi/desktop_handle.h"
#include "platform/gdi/gdi_objects.h"

using orvix::platform::GdiObjects;

HDC GetDC(HWND window) {
  if (window && window != orvix::platform::DesktopWindowHandle()) return nullptr;
  return GdiObjects::Instance().ScreenDc();
}

int ReleaseDC(HWND, HDC dc) { return dc == GdiObjects::Instance().ScreenDc() ? 1 : 0; }

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !GdiObjects::Instance().IsDc(dc)) return nullptr;
  return GdiObjects::Instance().NewMemoryDc();
}

BOOL DeleteDC(HDC dc) { return GdiObjects::Instance().DeleteMemoryDc(dc) ? TRUE : FALSE; }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return GdiObjects::Instance().Select(dc, object); }

BOOL DeleteObject(HGDIOBJ object) { return GdiObjects::Instance().DeleteBitmap(object) ? TRUE : FALSE; }

size_t orvix::platform::LiveGdiObjects() { return GdiObjects::Instance().LiveCount(); }
