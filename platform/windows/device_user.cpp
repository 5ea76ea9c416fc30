#include "platform/windows/device_user.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/windows/messages.h"
#include "platform/windows/modal_dialogs.h"
#include "platform/windows/window.h"
#include "platform/windows/window_table.h"

namespace orvix::platform {

namespace {

// One action handed to another thread; the caller may give it up while it
// is still queued, never once it runs.
struct Handoff {
  enum class State { kQueued, kRunning, kDone, kCancelled };
  std::mutex mutex;
  std::condition_variable changed;
  State state = State::kQueued;
};

std::optional<WindowInfo> Control(HWND dialog, int id) {
  HWND item = WindowTable::Instance().ChildById(dialog, id);
  return item ? WindowTable::Instance().Find(item) : std::nullopt;
}

void NotifyChange(HWND dialog, const WindowInfo& edit) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(edit.controlId, EN_CHANGE),
               reinterpret_cast<LPARAM>(edit.handle));
}

}  // namespace

bool RunOnWindowThread(HWND window, const std::function<void()>& action,
                       std::chrono::milliseconds timeout) {
  auto info = WindowTable::Instance().Find(window);
  if (!info) return false;
  if (info->queue == MessageQueue::CurrentIfAny()) {
    action();
    return true;
  }
  auto handoff = std::make_shared<Handoff>();
  info->queue->PostTask([handoff, &action] {
    {
      std::lock_guard lock(handoff->mutex);
      if (handoff->state == Handoff::State::kCancelled) return;
      handoff->state = Handoff::State::kRunning;
    }
    action();
    std::lock_guard lock(handoff->mutex);
    handoff->state = Handoff::State::kDone;
    handoff->changed.notify_all();
  });
  std::unique_lock lock(handoff->mutex);
  bool done = handoff->changed.wait_for(lock, timeout,
                                        [&] { return handoff->state == Handoff::State::kDone; });
  if (done) return true;
  if (handoff->state == Handoff::State::kQueued) {
    handoff->state = Handoff::State::kCancelled;
    return false;
  }
  handoff->changed.wait(lock, [&] { return handoff->state == Handoff::State::kDone; });
  return true;
}

bool SyncWindow(HWND window, std::chrono::milliseconds timeout) {
  return RunOnWindowThread(window, [] {}, timeout);
}

HWND WaitForModalDialog(std::chrono::milliseconds timeout) {
  return ModalDialogs::Instance().WaitForAny(timeout);
}

HWND VisibleDialog() {
  auto running = ModalDialogs::Instance().Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    if (IsWindowVisible(*it)) return *it;
  }
  return nullptr;
}

std::optional<WindowView> ViewWindow(HWND window) {
  auto info = WindowTable::Instance().Find(window);
  if (!info) return std::nullopt;
  return WindowView{info->className, info->text,       info->controlId,  info->visible,
                    info->minimized, info->fullScreen, info->doneButton, info->icon};
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (const WindowInfo& child : WindowTable::Instance().Children(parent)) {
    children.push_back(child.handle);
  }
  return children;
}

std::vector<DialogField> DialogFields(HWND dialog) {
  std::vector<DialogField> fields;
  for (const WindowInfo& child : WindowTable::Instance().Children(dialog)) {
    if (child.controlId == -1) continue;
    fields.push_back({child.controlId, child.className, child.text});
  }
  return fields;
}

bool SetFieldText(HWND dialog, int id, std::u16string_view text,
                  std::chrono::milliseconds timeout) {
  bool ok = false;
  std::u16string value(text);
  bool ran = RunOnWindowThread(
      dialog,
      [&] {
        auto edit = Control(dialog, id);
        if (!edit || edit->kind != ControlKind::kEdit) return;
        WindowTable::Instance().SetText(edit->handle, value);
        NotifyChange(dialog, *edit);
        ok = true;
      },
      timeout);
  return ran && ok;
}

bool TypeIntoField(HWND dialog, int id, std::u16string_view text,
                   std::chrono::milliseconds timeout) {
  bool ok = false;
  bool ran = RunOnWindowThread(
      dialog,
      [&] {
        auto edit = Control(dialog, id);
        if (!edit || edit->kind != ControlKind::kEdit) return;
        for (char16_t c : text) {
          auto current = WindowTable::Instance().Text(edit->handle);
          if (!current) return;  // the dialog went away while handling a change
          WindowTable::Instance().SetText(edit->handle, *current + c);
          NotifyChange(dialog, *edit);
        }
        ok = true;
      },
      timeout);
  return ran && ok;
}

bool PressButton(HWND dialog, int id, std::chrono::milliseconds timeout) {
  bool ok = false;
  bool ran = RunOnWindowThread(
      dialog,
      [&] {
        auto button = Control(dialog, id);
        if (!button || button->kind != ControlKind::kButton) return;
        ok = true;
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button->handle));
      },
      timeout);
  return ran && ok;
}

}  // namespace orvix::platform
