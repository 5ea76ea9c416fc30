// What the device's user interface was asked to show: message boxes and quit
// requests, in order. Tests read and clear it. Thread-safe; never destroyed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace orvix::device {

struct MessageBoxRecord {
  std::u16string text;
  std::u16string caption;
  unsigned type = 0;
};

class UiRecord {
 public:
  static UiRecord& Instance();

  void AddMessageBox(MessageBoxRecord box);
  void AddQuitRequest(int exitCode);
  std::vector<MessageBoxRecord> MessageBoxes() const;
  std::vector<int> QuitRequests() const;
  void Clear();

 private:
  UiRecord() = default;
  mutable std::mutex m_mutex;
  std::vector<MessageBoxRecord> m_boxes;
  std::vector<int> m_quits;
};

}  // namespace orvix::device
