// Layer internals: the modal dialogs whose loops are running, on every
// thread, for the device's user and the exit request. Never destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/windows/thread_queue.h"
#include "platform/windows/window_types.h"

namespace orvix::platform {

class ModalDialogs {
 public:
  static ModalDialogs& Instance();

  // Called by the modal loop when it starts and ends (calling thread's queue).
  void Started(HWND dialog, MessageQueue* queue);
  void Ended(HWND dialog);

  // The innermost running dialog of a queue's thread, or of any thread when
  // queue is nullptr; NULL when none runs.
  HWND Innermost(MessageQueue* queue) const;
  // Waits until a modal loop runs; its dialog, or NULL after the timeout.
  HWND WaitForAny(std::chrono::milliseconds timeout) const;
  std::vector<HWND> Running() const;

  // Called (outside the lock) each time a modal loop starts.
  void OnStart(std::function<void(HWND dialog, MessageQueue* queue)> listener);

 private:
  ModalDialogs() = default;
  struct Entry {
    HWND dialog;
    MessageQueue* queue;
  };
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<Entry> m_running;
  std::vector<std::function<void(HWND, MessageQueue*)>> m_listeners;
};

}  // namespace orvix::platform
