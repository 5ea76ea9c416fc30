#include "platform/windows/quit.h"

#include "platform/device/ui_record.h"

void PostQuitMessage(int exitCode) { orvix::device::UiRecord::Instance().AddQuitRequest(exitCode); }
