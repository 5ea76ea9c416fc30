#include "platform/windows/message_box.h"

#include <cstdio>

#include "platform/device/ui_record.h"
#include "platform/process/console_output.h"
#include "platform/text/unicode.h"

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  orvix::device::MessageBoxRecord box{text ? text : u"", caption ? caption : u"", type};
  orvix::platform::WriteToConsole(stderr, "[message box] " + orvix::platform::ToUtf8(box.caption) +
                                              ": " + orvix::platform::ToUtf8(box.text) + "\n");
  orvix::device::UiRecord::Instance().AddMessageBox(std::move(box));
  return IDOK;
}
