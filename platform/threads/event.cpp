#include "platform/threads/event.h"

#include "platform/process/last_error.h"
#include "platform/threads/event_object.h"

using orvix::platform::EventObject;
using orvix::platform::HandleTable;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto event = EventObject::Create(manualReset != FALSE, initialState != FALSE);
  if (!event) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return HandleTable::Instance().Add(std::move(event));
}

namespace {

template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
  auto event = HandleTable::Instance().FindAs<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  change(*event);
  return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event) {
  return ChangeEvent(event, [](EventObject& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
  return ChangeEvent(event, [](EventObject& e) { e.Reset(); });
}

namespace orvix::platform {

int OpenEventHandleCount() { return HandleTable::Instance().CountOf<EventObject>(); }

}  // namespace orvix::platform
