#include "platform/net/socket_events.h"

#include <array>
#include <memory>
#include <span>

#include "platform/net/socket_table.h"
#include "platform/net/socket_waits.h"
#include "platform/threads/event_object.h"

using orvix::platform::EventObject;
using orvix::platform::HandleTable;
using orvix::platform::SocketTable;

namespace {

int Fail(int code) {
  WSASetLastError(code);
  return SOCKET_ERROR;
}

}  // namespace

int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents) {
  auto entry = SocketTable::Instance().Find(s);
  if (!entry) return Fail(WSAENOTSOCK);
  if (networkEvents & ~long(FD_READ | FD_CLOSE)) return Fail(WSAEINVAL);
  std::shared_ptr<EventObject> object;
  if (event && networkEvents != 0) {
    object = HandleTable::Instance().FindAs<EventObject>(event);
    if (!object) return Fail(WSA_INVALID_HANDLE);
  }
  // Closed by another thread since it was found.
  return entry->SelectEvent(object) ? 0 : Fail(WSAENOTSOCK);
}

DWORD WSAWaitForMultipleEvents(DWORD count, const WSAEVENT* events, BOOL waitAll, DWORD timeoutMs,
                               BOOL alertable) {
  orvix::platform::CountSocketWait();
  if (count == 0 || count > WSA_MAXIMUM_WAIT_EVENTS || !events || waitAll || alertable) {
    WSASetLastError(WSAEINVAL);
    return WSA_WAIT_FAILED;
  }
  std::array<std::shared_ptr<EventObject>, WSA_MAXIMUM_WAIT_EVENTS> held;
  std::array<EventObject*, WSA_MAXIMUM_WAIT_EVENTS> objects{};
  for (DWORD i = 0; i < count; ++i) {
    held[i] = HandleTable::Instance().FindAs<EventObject>(events[i]);
    if (!held[i]) {
      WSASetLastError(WSA_INVALID_HANDLE);
      return WSA_WAIT_FAILED;
    }
    objects[i] = held[i].get();
  }
  DWORD result = orvix::platform::WaitForEvents(std::span(objects.data(), count), timeoutMs);
  if (result == WAIT_FAILED) WSASetLastError(WSAENOBUFS);
  return result;
}
