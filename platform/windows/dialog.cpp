#include "platform/windows/dialog.h"

#include <map>
#include <mutex>

#include "platform/process/last_error.h"
#include "platform/windows/controls.h"
#include "platform/windows/messages.h"
#include "platform/windows/modal_dialogs.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"
#include "platform/windows/window_table.h"

using orvix::platform::ControlKind;
using orvix::platform::MessageQueue;
using orvix::platform::ModalDialogs;
using orvix::platform::WindowInfo;
using orvix::platform::WindowTable;

namespace {

// End requests of the dialogs that exist.
struct EndState {
  bool ended = false;
  int result = 0;
};

struct Ends {
  std::mutex mutex;
  std::map<HWND, EndState> states;
};

Ends& TheEnds() {
  static Ends* ends = new Ends;
  return *ends;
}

bool HasEnded(HWND dialog, int* result) {
  Ends& ends = TheEnds();
  std::lock_guard lock(ends.mutex);
  auto it = ends.states.find(dialog);
  if (it == ends.states.end()) return true;
  *result = it->second.result;
  return it->second.ended;
}

void Destroy(HWND dialog) {
  WindowTable& table = WindowTable::Instance();
  for (const WindowInfo& child : table.Children(dialog)) table.Remove(child.handle);
  table.Remove(dialog);
  Ends& ends = TheEnds();
  std::lock_guard lock(ends.mutex);
  ends.states.erase(dialog);
}

HWND Create(HINSTANCE instance, LPCDLGTEMPLATEW t, DLGPROC dialogProc) {
  WindowTable& table = WindowTable::Instance();
  WindowInfo info;
  info.className = orvix::platform::kDialogClass;
  info.text = t->title ? t->title : u"";
  info.proc = orvix::platform::DialogWindowProc;
  info.dialogProc = dialogProc;
  info.kind = ControlKind::kDialog;
  info.parent = nullptr;  // an owner window is no parent: dialogs are top-level
  info.style = t->style;
  info.exStyle = t->dwExtendedStyle;
  info.visible = true;
  info.doneButton = (t->dwExtendedStyle & WS_EX_CAPTIONOKBTN) != 0;
  HWND dialog = table.Add(std::move(info));
  {
    Ends& ends = TheEnds();
    std::lock_guard lock(ends.mutex);
    ends.states[dialog] = EndState{};
  }
  for (WORD i = 0; i < t->cdit; ++i) {
    const DLGITEMTEMPLATEW& item = t->items[i];
    bool isIcon = (item.style & 0xF) == SS_ICON && item.windowClass &&
                  orvix::platform::LowerName(item.windowClass) == u"static";
    LPCWSTR text = (isIcon || IS_INTRESOURCE(item.text)) ? u"" : item.text;
    HWND control = CreateWindowExW(item.exStyle, item.windowClass, text,
                                   item.style | WS_CHILD | WS_VISIBLE, item.x, item.y, item.cx,
                                   item.cy, dialog,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)),
                                   instance, nullptr);
    if (!control) {
      Destroy(dialog);
      return nullptr;
    }
    if (isIcon && item.text) table.SetIcon(control, LoadIconW(instance, item.text));
  }
  return dialog;
}

HWND FirstTabStop(HWND dialog) {
  for (const WindowInfo& child : WindowTable::Instance().Children(dialog)) {
    if (child.style & WS_TABSTOP) return child.handle;
  }
  return nullptr;
}

}  // namespace

int DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND,
                            DLGPROC dialogProc, LPARAM initParam) {
  if (!dialogTemplate || (dialogTemplate->cdit && !dialogTemplate->items)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  HWND dialog = Create(instance, dialogTemplate, dialogProc);
  if (!dialog) return -1;

  SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(dialog)), initParam);

  MessageQueue& queue = MessageQueue::Current();
  ModalDialogs::Instance().Started(dialog, &queue);
  int result = 0;
  while (!HasEnded(dialog, &result)) {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) == 0) {
      result = 0;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ModalDialogs::Instance().Ended(dialog);
  SendMessageW(dialog, WM_DESTROY, 0, 0);
  Destroy(dialog);
  return result;
}

BOOL EndDialog(HWND dialog, int result) {
  {
    Ends& ends = TheEnds();
    std::lock_guard lock(ends.mutex);
    auto it = ends.states.find(dialog);
    if (it == ends.states.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    it->second.ended = true;
    it->second.result = result;
  }
  // Wakes the modal loop, which looks at the end request after each message.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  HWND item = WindowTable::Instance().ChildById(dialog, id);
  if (!item) SetLastError(ERROR_INVALID_HANDLE);
  return item;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buffer, maxCount));
}

void InitCommonControls() {}
