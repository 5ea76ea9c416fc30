#include "platform/windows/messages.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/process/last_error.h"
#include "platform/windows/window_table.h"

using orvix::platform::MessageQueue;
using orvix::platform::WindowTable;

namespace {

constexpr DWORD kErrorInvalidWindowHandle = 1400;

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  if (!window) {
    MessageQueue::Current().Post(msg);
    return TRUE;
  }
  auto info = WindowTable::Instance().Find(window);
  if (!info) {
    SetLastError(kErrorInvalidWindowHandle);
    return FALSE;
  }
  info->queue->Post(msg);
  return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto info = WindowTable::Instance().Find(window);
  if (!info) {
    SetLastError(kErrorInvalidWindowHandle);
    return 0;
  }
  if (info->queue == MessageQueue::CurrentIfAny()) {
    return info->proc(window, message, wParam, lParam);
  }
  struct Call {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;
  };
  auto call = std::make_shared<Call>();
  WNDPROC proc = info->proc;
  info->queue->PostTask([=] {
    LRESULT result = WindowTable::Instance().Exists(window) ? proc(window, message, wParam, lParam) : 0;
    std::lock_guard lock(call->mutex);
    call->result = result;
    call->finished = true;
    call->done.notify_all();
  });
  std::unique_lock lock(call->mutex);
  call->done.wait(lock, [&] { return call->finished; });
  return call->result;
}

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (window && !WindowTable::Instance().Exists(window)) {
    SetLastError(kErrorInvalidWindowHandle);
    return -1;
  }
  return MessageQueue::Current().Get(msg, window, filterMin, filterMax) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  auto info = WindowTable::Instance().Find(msg->hwnd);
  if (!info) return 0;
  return info->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
