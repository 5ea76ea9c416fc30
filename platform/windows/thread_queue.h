// Layer internals: one message queue per thread.
//
// A thread's queue is made the first time the thread needs one and is never
// destroyed (windows keep pointers to their owner's queue, and threads may
// outlive exit). Any thread may post to any queue; only the owning thread
// takes messages off it. Besides messages, a queue carries tasks: functions
// that the owning thread runs inside GetMessageW, in order with the messages
// posted before them (cross-thread SendMessageW and the device's user run
// through them).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/windows/window_types.h"

namespace orvix::platform {

class MessageQueue {
 public:
  // The calling thread's queue, made on first use.
  static MessageQueue& Current();
  // The calling thread's queue when it has one, else nullptr.
  static MessageQueue* CurrentIfAny();

  void Post(const MSG& msg);
  void PostQuit(int exitCode);
  void PostTask(std::function<void()> task);

  // Owning thread only. Runs queued tasks and blocks until a message passes
  // the filter (a window and its descendants, or every message when window
  // is NULL; a range min..max unless both are 0). A pending quit is taken,
  // whatever the filter, once no matching message is left; then false is
  // returned and *msg holds WM_QUIT.
  bool Get(MSG* msg, HWND window, UINT min, UINT max);

 private:
  struct Entry {
    MSG msg{};
    std::function<void()> task;
  };
  bool Matches(const MSG& msg, HWND window, UINT min, UINT max) const;

  mutable std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<Entry> m_entries;
  bool m_quit = false;
  int m_quitCode = 0;
};

}  // namespace orvix::platform
