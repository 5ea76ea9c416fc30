#include "platform/device/ui_record.h"

namespace orvix::device {

UiRecord& UiRecord::Instance() {
  static UiRecord* record = new UiRecord;
  return *record;
}

void UiRecord::AddMessageBox(MessageBoxRecord box) {
  std::lock_guard lock(m_mutex);
  m_boxes.push_back(std::move(box));
}

void UiRecord::AddQuitRequest(int exitCode) {
  std::lock_guard lock(m_mutex);
  m_quits.push_back(exitCode);
}

std::vector<MessageBoxRecord> UiRecord::MessageBoxes() const {
  std::lock_guard lock(m_mutex);
  return m_boxes;
}

std::vector<int> UiRecord::QuitRequests() const {
  std::lock_guard lock(m_mutex);
  return m_quits;
}

void UiRecord::Clear() {
  std::lock_guard lock(m_mutex);
  m_boxes.clear();
  m_quits.clear();
}

}  // namespace orvix::device
