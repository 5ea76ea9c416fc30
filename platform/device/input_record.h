// Every mouse and key event the device was given, in order, with the
// arguments it came with. Tests and the device control read it; waiting
// readers are woken by each new event. The record keeps the latest
// kInputRecordLimit events so that a long session cannot grow it without
// bound. Thread-safe; never destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <variant>
#include <vector>

namespace orvix::device {

struct MouseEventRecord {
  uint32_t flags = 0;
  uint32_t dx = 0;
  uint32_t dy = 0;
  uint32_t data = 0;
  uintptr_t extra = 0;
  bool operator==(const MouseEventRecord&) const = default;
};

struct KeyEventRecord {
  uint8_t key = 0;
  uint8_t scan = 0;
  uint32_t flags = 0;
  uintptr_t extra = 0;
  bool operator==(const KeyEventRecord&) const = default;
};

using InputEventRecord = std::variant<MouseEventRecord, KeyEventRecord>;

inline constexpr size_t kInputRecordLimit = 65536;

class InputRecord {
 public:
  static InputRecord& Instance();

  void Add(const InputEventRecord& event);
  std::vector<InputEventRecord> Events() const;
  std::vector<MouseEventRecord> MouseEvents() const;
  std::vector<KeyEventRecord> KeyEvents() const;
  void Clear();

  // Waits until `done` holds for the events recorded, or until `timeout`
  // has passed; returns whether it held.
  bool WaitFor(const std::function<bool(const std::deque<InputEventRecord>&)>& done,
               std::chrono::milliseconds timeout) const;

 private:
  InputRecord() = default;
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::deque<InputEventRecord> m_events;
};

}  // namespace orvix::device
