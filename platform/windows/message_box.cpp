#include "platform/windows/message_box.h"

#include <cstdio>

#include "platform/device/ui_record.h"
#include "platform/text/unicode.h"

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  orvix::device::MessageBoxRecord box{text ? text : u"", caption ? caption : u"", type};
  std::fprintf(stderr, "[message box] %s: %s\n", orvix::platform::ToUtf8(box.caption).c_str(),
               orvix::platform::ToUtf8(box.text).c_str());
  orvix::device::UiRecord::Instance().AddMessageBox(std::move(box));
  return IDOK;
}
