#include "platform/threads/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/process/last_error.h"

namespace {

// One thread as its handles see it: a completion flag that any number of
// waiters can watch. The running thread holds it too, so closing the handle
// never pulls it from under the thread.
struct ThreadObject {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

class HandleTable {
 public:
  static HandleTable& Instance() {
    static HandleTable* table = new HandleTable;
    return *table;
  }

  HANDLE Add(std::shared_ptr<ThreadObject> thread) {
    std::lock_guard lock(m_mutex);
    // Values step by 4 from a base far above small integers, and are never
    // reused.
    uintptr_t value = m_next;
    m_next += 4;
    m_threads.emplace(value, std::move(thread));
    return reinterpret_cast<HANDLE>(value);
  }

  std::shared_ptr<ThreadObject> Find(HANDLE handle) {
    std::lock_guard lock(m_mutex);
    auto it = m_threads.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_threads.end() ? nullptr : it->second;
  }

  bool Remove(HANDLE handle) {
    std::lock_guard lock(m_mutex);
    return m_threads.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
  }

  int Count() {
    std::lock_guard lock(m_mutex);
    return int(m_threads.size());
  }

 private:
  HandleTable() = default;
  std::mutex m_mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<ThreadObject>> m_threads;
  uintptr_t m_next = 0x10000;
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
      std::lock_guard lock(object->mutex);
      object->exitCode = code;
      object->finished = true;
      object->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    RunningThreads::Instance().Add(start, -1);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = id;
  return HandleTable::Instance().Add(std::move(object));
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = HandleTable::Instance().Find(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock lock(object->mutex);
  auto finished = [&] { return object->finished; };
  if (milliseconds == INFINITE) {
    object->done.wait(lock, finished);
    return WAIT_OBJECT_0;
  }
  return object->done.wait_for(lock, std::chrono::milliseconds(milliseconds), finished)
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = HandleTable::Instance().Find(thread);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(object->mutex);
  *exitCode = object->exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (HandleTable::Instance().Remove(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = g_nextThreadId++;
  return t_threadId;
}

namespace orvix::platform {

int OpenThreadHandleCount() { return HandleTable::Instance().Count(); }

int RunningThreadCount(LPTHREAD_START_ROUTINE start) { return RunningThreads::Instance().Count(start); }

}  // namespace orvix::platform
