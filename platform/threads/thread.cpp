#include "platform/threads/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/process/last_error.h"
#include "platform/threads/handle_table.h"

namespace {

using orvix::platform::HandleTable;

// One thread as its handles see it: a completion flag that any number of
// waiters can watch. The running thread holds it too, so closing the handle
// never pulls it from under the thread.
class ThreadObject final : public orvix::platform::Waitable {
 public:
  void Finish(DWORD code) {
    std::lock_guard lock(m_mutex);
    m_exitCode = code;
    m_finished = true;
    m_done.notify_all();
  }

  DWORD ExitCode() {
    std::lock_guard lock(m_mutex);
    return m_exitCode;
  }

  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(m_mutex);
    auto finished = [&] { return m_finished; };
    if (milliseconds == INFINITE) {
      m_done.wait(lock, finished);
      return WAIT_OBJECT_0;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(milliseconds), finished) ? WAIT_OBJECT_0
                                                                                   : WAIT_TIMEOUT;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  DWORD m_exitCode = STILL_ACTIVE;
};

// Threads that have not returned from their routine yet, by routine.
class RunningThreads {
 public:
  static RunningThreads& Instance() {
    static RunningThreads* running = new RunningThreads;
    return *running;
  }
  void Add(LPTHREAD_START_ROUTINE start, int delta) {
    std::lock_guard lock(m_mutex);
    m_count[start] += delta;
  }
  int Count(LPTHREAD_START_ROUTINE start) {
    std::lock_guard lock(m_mutex);
    auto it = m_count.find(start);
    return it == m_count.end() ? 0 : it->second;
  }

 private:
  std::mutex m_mutex;
  std::unordered_map<LPTHREAD_START_ROUTINE, int> m_count;
};

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!start || (creationFlags & CREATE_SUSPENDED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>();
  DWORD id = g_nextThreadId++;
  RunningThreads::Instance().Add(start, 1);
  try {
    // Detached: the handle, not the std::thread, is what waiters use, and a
    // thread may outlive every handle to it.
    std::thread([object, start, parameter, id] {
      t_threadId = id;
      DWORD code = start(parameter);
      RunningThreads::Instance().Add(start, -1);
      object->Finish(code);
    }).detach();
  } catch (const std::system_error&) {
    RunningThreads::Instance().Add(start, -1);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = id;
  return HandleTable::Instance().Add(std::move(object));
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = HandleTable::Instance().FindAs<ThreadObject>(thread);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = g_nextThreadId++;
  return t_threadId;
}

namespace orvix::platform {

int OpenThreadHandleCount() { return HandleTable::Instance().CountOf<ThreadObject>(); }

int RunningThreadCount(LPTHREAD_START_ROUTINE start) { return RunningThreads::Instance().Count(start); }

}  // namespace orvix::platform
