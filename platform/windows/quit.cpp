#include "platform/windows/quit.h"

#include "platform/device/ui_record.h"
#include "platform/windows/thread_queue.h"

void PostQuitMessage(int exitCode) {
  orvix::device::UiRecord::Instance().AddQuitRequest(exitCode);
  orvix::platform::MessageQueue::Current().PostQuit(exitCode);
}
