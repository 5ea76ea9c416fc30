#include "platform/device/input_record.h"

namespace orvix::device {

InputRecord& InputRecord::Instance() {
  static InputRecord* record = new InputRecord;
  return *record;
}

void InputRecord::Add(const InputEventRecord& event) {
  {
    std::lock_guard lock(m_mutex);
    if (m_events.size() == kInputRecordLimit) m_events.pop_front();
    m_events.push_back(event);
  }
  m_changed.notify_all();
}

std::vector<InputEventRecord> InputRecord::Events() const {
  std::lock_guard lock(m_mutex);
  return {m_events.begin(), m_events.end()};
}

std::vector<MouseEventRecord> InputRecord::MouseEvents() const {
  std::lock_guard lock(m_mutex);
  std::vector<MouseEventRecord> mouse;
  for (const auto& event : m_events) {
    if (auto* m = std::get_if<MouseEventRecord>(&event)) mouse.push_back(*m);
  }
  return mouse;
}

std::vector<KeyEventRecord> InputRecord::KeyEvents() const {
  std::lock_guard lock(m_mutex);
  std::vector<KeyEventRecord> keys;
  for (const auto& event : m_events) {
    if (auto* k = std::get_if<KeyEventRecord>(&event)) keys.push_back(*k);
  }
  return keys;
}

void InputRecord::Clear() {
  std::lock_guard lock(m_mutex);
  m_events.clear();
}

bool InputRecord::WaitFor(const std::function<bool(const std::deque<InputEventRecord>&)>& done,
                          std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] { return done(m_events); });
}

}  // namespace orvix::device
