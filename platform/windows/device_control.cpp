#include "platform/windows/device_control.h"

#include <chrono>
#include <mutex>

#include "platform/device/control_commands.h"
#include "platform/device/control_server.h"
#include "platform/device/tray.h"
#include "platform/text/unicode.h"
#include "platform/tray/notify_icon.h"
#include "platform/windows/device_user.h"
#include "platform/windows/messages.h"
#include "platform/windows/window.h"

namespace orvix::platform {

namespace {

using device::ControlReply;
using device::ParseNumber;
using Args = std::vector<std::string>;

constexpr std::chrono::milliseconds kAnswerTimeout{5000};

std::vector<std::string> DialogReport() {
  HWND dialog = VisibleDialog();
  if (!dialog) return {"dialog none"};
  WCHAR caption[256];
  GetWindowTextW(dialog, caption, 256);
  std::vector<std::string> lines{"dialog " + device::QuoteText(ToUtf8(caption))};
  for (const DialogField& f : DialogFields(dialog)) {
    lines.push_back("field " + std::to_string(f.id) + " " + ToUtf8(f.className) + " " +
                    device::QuoteText(ToUtf8(f.text)));
  }
  return lines;
}

// A posted message is done once its window's thread has handled it, so that
// the next command sees its effect; a thread that is not taking messages now
// handles it later.
ControlReply Handled(HWND window) {
  if (SyncWindow(window, kAnswerTimeout)) return ControlReply::Ok();
  return ControlReply::Ok({"queued: the window's thread has not handled it yet"});
}

ControlReply Post(const Args& args) {
  std::u16string className = FromUtf8(args[0]);
  std::u16string title = FromUtf8(args[1]);
  long long values[3] = {0, 0, 0};
  for (size_t i = 2; i < args.size(); ++i) {
    auto n = ParseNumber(args[i]);
    if (!n) return ControlReply::Error("not a 32-bit number: " + args[i]);
    values[i - 2] = *n;
  }
  HWND window = FindWindowW(className.c_str(), title.c_str());
  if (!window) {
    return ControlReply::Error("no window of class " + device::QuoteText(args[0]) + " titled " +
                               device::QuoteText(args[1]));
  }
  // As a 32-bit program sends them: wParam unsigned, lParam signed.
  auto wParam = static_cast<WPARAM>(static_cast<DWORD>(values[1]));
  auto lParam = static_cast<LPARAM>(static_cast<LONG>(static_cast<DWORD>(values[2])));
  if (!PostMessageW(window, static_cast<UINT>(values[0]), wParam, lParam)) {
    return ControlReply::Error("the window went away");
  }
  return Handled(window);
}

ControlReply Tap(const Args& args) {
  auto id = ParseNumber(args[0]);
  if (!id) return ControlReply::Error("not an icon id: " + args[0]);
  UINT mouse = WM_LBUTTONDOWN;
  if (args.size() == 2) {
    if (args[1] == "up") {
      mouse = WM_LBUTTONUP;
    } else if (args[1] == "double") {
      mouse = WM_LBUTTONDBLCLK;
    } else if (args[1] != "down") {
      return ControlReply::Error("usage: tap ID [down|up|double]");
    }
  }
  auto icon = device::Tray::Instance().Find(static_cast<uint32_t>(*id));
  if (!icon || !TapTrayIcon(static_cast<UINT>(*id), mouse)) {
    return ControlReply::Error("no tray icon " + args[0] + " that takes taps");
  }
  return Handled(reinterpret_cast<HWND>(icon->window));
}

// Finds the visible dialog's control for set, type and press.
ControlReply FindControl(const std::string& idWord, const char16_t* wantedClass, HWND* dialog,
                         int* id) {
  auto n = ParseNumber(idWord);
  if (!n) return ControlReply::Error("not a control id: " + idWord);
  *id = static_cast<int>(*n);
  *dialog = VisibleDialog();
  if (!*dialog) return ControlReply::Error("no dialog is visible");
  for (const DialogField& f : DialogFields(*dialog)) {
    if (f.id != *id) continue;
    if (f.className != wantedClass) {
      return ControlReply::Error("control " + idWord + " is not " + ToUtf8(wantedClass) +
                                 " but " + ToUtf8(f.className));
    }
    return ControlReply::Ok();
  }
  return ControlReply::Error("the dialog has no control " + idWord);
}

ControlReply FieldAfter(HWND dialog, int id, bool done) {
  if (!done) return ControlReply::Error("the dialog did not answer in time");
  for (const DialogField& f : DialogFields(dialog)) {
    if (f.id == id) {
      return ControlReply::Ok({"field " + std::to_string(id) + " " + ToUtf8(f.className) + " " +
                               device::QuoteText(ToUtf8(f.text))});
    }
  }
  return ControlReply::Ok();
}

ControlReply Edit(const Args& args, bool typing) {
  HWND dialog = nullptr;
  int id = 0;
  ControlReply found = FindControl(args[0], u"EDIT", &dialog, &id);
  if (!found.ok()) return found;
  std::u16string text = FromUtf8(args[1]);
  bool done = typing ? TypeIntoField(dialog, id, text, kAnswerTimeout)
                     : SetFieldText(dialog, id, text, kAnswerTimeout);
  return FieldAfter(dialog, id, done);
}

ControlReply Press(const Args& args) {
  HWND dialog = nullptr;
  int id = 0;
  ControlReply found = FindControl(args[0], u"BUTTON", &dialog, &id);
  if (!found.ok()) return found;
  if (!PressButton(dialog, id, kAnswerTimeout)) {
    return ControlReply::Error("the dialog did not answer in time");
  }
  return ControlReply::Ok();
}

ControlReply State(const Args&) {
  std::vector<std::string> lines;
  for (auto part : {device::ScreenReport(), device::CursorReport(), device::KeysReport(),
                    device::ShellReport(), device::TrayReport(), DialogReport()}) {
    lines.insert(lines.end(), part.begin(), part.end());
  }
  return ControlReply::Ok(std::move(lines));
}

}  // namespace

void RegisterDeviceControlCommands() {
  static std::once_flag once;
  std::call_once(once, [] {
    device::RegisterDeviceCommands();
    auto& control = device::DeviceControl::Instance();
    control.AddCommand("post",
                       "post CLASS TITLE MESSAGE [WPARAM [LPARAM]]: posts a message to the "
                       "window of that class and title",
                       3, 5, Post);
    control.AddCommand("tap", "tap ID [down|up|double]: taps the tray icon ID (down: a tap)", 1,
                       2, Tap);
    control.AddCommand("dialog", "dialog: the visible dialog and its fields", 0, 0,
                       [](const Args&) { return ControlReply::Ok(DialogReport()); });
    control.AddCommand("set", "set ID TEXT: replaces the text of field ID of the visible dialog",
                       2, 2, [](const Args& a) { return Edit(a, false); });
    control.AddCommand("type",
                       "type ID TEXT: types TEXT at the end of field ID of the visible dialog", 2,
                       2, [](const Args& a) { return Edit(a, true); });
    control.AddCommand("press", "press ID: presses button ID of the visible dialog", 1, 1, Press);
    control.AddCommand("state",
                       "state: screen, cursor, keys, shell bars, tray icons and visible dialog",
                       0, 0, State);
  });
}

bool StartDeviceControl(std::string* error, const std::string& path) {
  RegisterDeviceControlCommands();
  return device::DeviceControl::Instance().Listen(
      path.empty() ? device::DeviceControl::DefaultSocketPath() : path, error);
}

}  // namespace orvix::platform
