#include "shell/resources/string_resources.h"

namespace {

struct StringResource {
  UINT id;
  LPCWSTR text;
};

constexpr StringResource kStrings[] = {
    {IDS_APP_TITLE, u"Orvix Server"},
    {IDS_SOCKET_INIT_ERROR, u"Socket init error"},
    {IDS_DEFAULT_DEVICE_NAME, u"Pocket PC"},
};

}  // namespace

void RegisterStringResources(HINSTANCE module) {
  for (const StringResource& s : kStrings) orvix::platform::SetStringResource(module, s.id, s.text);
}
