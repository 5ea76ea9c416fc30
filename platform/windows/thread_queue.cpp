#include "platform/windows/thread_queue.h"

#include <vector>

#include "platform/windows/window_table.h"

namespace orvix::platform {

namespace {

thread_local MessageQueue* t_queue = nullptr;

// Keeps every queue reachable for the life of the process.
struct QueueList {
  std::mutex mutex;
  std::vector<MessageQueue*> queues;
};

QueueList& Queues() {
  static QueueList* list = new QueueList;
  return *list;
}

}  // namespace

MessageQueue& MessageQueue::Current() {
  if (!t_queue) {
    auto* queue = new MessageQueue;
    QueueList& list = Queues();
    std::lock_guard lock(list.mutex);
    list.queues.push_back(queue);
    t_queue = queue;
  }
  return *t_queue;
}

MessageQueue* MessageQueue::CurrentIfAny() { return t_queue; }

void MessageQueue::Post(const MSG& msg) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{msg, {}});
  }
  m_ready.notify_all();
}

void MessageQueue::PostQuit(int exitCode) {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_quitCode = exitCode;
  }
  m_ready.notify_all();
}

void MessageQueue::PostTask(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{MSG{}, std::move(task)});
  }
  m_ready.notify_all();
}

bool MessageQueue::Matches(const MSG& msg, HWND window, UINT min, UINT max) const {
  if (min != 0 || max != 0) {
    if (msg.message < min || msg.message > max) return false;
  }
  if (!window) return true;
  return WindowTable::Instance().IsSelfOrDescendant(window, msg.hwnd);
}

bool MessageQueue::Get(MSG* msg, HWND window, UINT min, UINT max) {
  std::unique_lock lock(m_mutex);
  for (;;) {
    bool ranTask = false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->task) {
        std::function<void()> task = std::move(it->task);
        m_entries.erase(it);
        lock.unlock();
        task();
        lock.lock();
        ranTask = true;
        break;
      }
      if (Matches(it->msg, window, min, max)) {
        *msg = it->msg;
        m_entries.erase(it);
        return true;
      }
    }
    if (ranTask) continue;
    if (m_quit) {
      m_quit = false;
      *msg = MSG{};
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(m_quitCode);
      return false;
    }
    m_ready.wait(lock);
  }
}

}  // namespace orvix::platform
