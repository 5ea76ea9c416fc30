#include "platform/windows/modal_dialogs.h"

#include <algorithm>

namespace orvix::platform {

ModalDialogs& ModalDialogs::Instance() {
  static ModalDialogs* dialogs = new ModalDialogs;
  return *dialogs;
}

void ModalDialogs::Started(HWND dialog, MessageQueue* queue) {
  std::vector<std::function<void(HWND, MessageQueue*)>> listeners;
  {
    std::lock_guard lock(m_mutex);
    m_running.push_back({dialog, queue});
    listeners = m_listeners;
  }
  m_changed.notify_all();
  for (auto& listener : listeners) listener(dialog, queue);
}

void ModalDialogs::Ended(HWND dialog) {
  {
    std::lock_guard lock(m_mutex);
    m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                   [&](const Entry& r) { return r.dialog == dialog; }),
                    m_running.end());
  }
  m_changed.notify_all();
}

HWND ModalDialogs::Innermost(MessageQueue* queue) const {
  std::lock_guard lock(m_mutex);
  for (auto it = m_running.rbegin(); it != m_running.rend(); ++it) {
    if (!queue || it->queue == queue) return it->dialog;
  }
  return nullptr;
}

HWND ModalDialogs::WaitForAny(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  if (!m_changed.wait_for(lock, timeout, [&] { return !m_running.empty(); })) return nullptr;
  return m_running.back().dialog;
}

std::vector<HWND> ModalDialogs::Running() const {
  std::lock_guard lock(m_mutex);
  std::vector<HWND> dialogs;
  for (const auto& r : m_running) dialogs.push_back(r.dialog);
  return dialogs;
}

void ModalDialogs::OnStart(std::function<void(HWND, MessageQueue*)> listener) {
  std::lock_guard lock(m_mutex);
  m_listeners.push_back(std::move(listener));
}

}  // namespace orvix::platform
