#include "platform/tray/notify_icon.h"

#include <optional>

#include "platform/device/tray.h"
#include "platform/text/wide.h"
#include "platform/windows/messages.h"

namespace {

uintptr_t Value(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data) {
  if (!data || data->cbSize != sizeof(NOTIFYICONDATA)) return FALSE;
  auto& tray = orvix::device::Tray::Instance();
  orvix::device::TrayIcon icon;
  icon.window = Value(data->hWnd);
  icon.id = data->uID;
  switch (message) {
    case NIM_DELETE:
      return tray.Remove(icon.window, icon.id) ? TRUE : FALSE;
    case NIM_ADD:
    case NIM_MODIFY: {
      std::optional<orvix::device::TrayIcon> old;
      for (const auto& i : tray.Icons()) {
        if (i.window == icon.window && i.id == icon.id) old = i;
      }
      if (message == NIM_ADD ? old.has_value() : !old.has_value()) return FALSE;
      if (old) icon = *old;
      if (data->uFlags & NIF_MESSAGE) icon.callbackMessage = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) icon.icon = Value(data->hIcon);
      if (data->uFlags & NIF_TIP) icon.tip.assign(data->szTip, wcsnlen(data->szTip, 64));
      return (message == NIM_ADD ? tray.Add(icon) : tray.Replace(icon)) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}

namespace orvix::platform {

bool TapTrayIcon(UINT id, UINT mouseMessage) {
  auto icon = device::Tray::Instance().Find(id);
  if (!icon || icon->callbackMessage == 0) return false;
  return PostMessageW(reinterpret_cast<HWND>(icon->window), icon->callbackMessage, id,
                      static_cast<LPARAM>(mouseMessage)) != FALSE;
}

}  // namespace orvix::platform
