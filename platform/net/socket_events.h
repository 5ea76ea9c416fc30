// One wait for sockets' bytes and events (event.h) together.
//
// WSAEventSelect(s, e, FD_READ | FD_CLOSE) selects socket s onto event e:
// from then on e counts as signalled, for every wait on it, while s has bytes
// to read, its peer has closed, its connection has failed, or s has been
// closed (closesocket from any thread). This is level-triggered: no reset is
// needed and nothing is lost between a recv and the next wait. FD_READ and
// FD_CLOSE are taken together (a closed connection is readable), and are
// meant for connected sockets. The socket stays blocking; recv, send and
// select on it behave as before. One event per socket, any number of sockets
// per event; a second call replaces the first. A NULL event or networkEvents
// 0 (WSAEventSelect(s, NULL, 0)) undoes the selection; closesocket undoes it
// too (a wait that is pending still wakes). A selection made while a wait is
// pending counts from the next wait.
//
// Both WaitForSingleObject and WSAWaitForMultipleEvents see the selected
// sockets; only the latter counts in SocketWaitCount. Thread-safe.
#pragma once

#include <cstdint>

#include "platform/net/winsock.h"
#include "platform/threads/event.h"
#include "platform/threads/wait.h"

typedef HANDLE WSAEVENT;

#define FD_READ 0x01
#define FD_CLOSE 0x20

#define WSA_INFINITE INFINITE
#define WSA_WAIT_EVENT_0 WAIT_OBJECT_0
#define WSA_WAIT_TIMEOUT WAIT_TIMEOUT
#define WSA_WAIT_FAILED WAIT_FAILED
#define WSA_MAXIMUM_WAIT_EVENTS 64
#define WSA_INVALID_HANDLE 6

// 0, or SOCKET_ERROR with WSAENOTSOCK for a socket that is not open,
// WSAEINVAL for other networkEvents bits, WSA_INVALID_HANDLE for an event
// handle that is not open.
int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents);
// Waits until one of the events is signalled (set, or one of its selected
// sockets ready) and returns WSA_WAIT_EVENT_0 + the lowest such index;
// WSA_WAIT_TIMEOUT when timeoutMs passes first (WSA_INFINITE: no limit).
// Ending on an auto-reset event resets it. One poll for the whole wait: an
// idle wait costs no wake-ups. WSA_WAIT_FAILED with WSA_INVALID_HANDLE for a
// handle that is not an open event, WSAEINVAL for count 0 or above
// WSA_MAXIMUM_WAIT_EVENTS, waitAll TRUE or alertable TRUE (not supported).
DWORD WSAWaitForMultipleEvents(DWORD count, const WSAEVENT* events, BOOL waitAll, DWORD timeoutMs,
                               BOOL alertable);

namespace orvix::platform {

// Test API: the waits made so far, process-wide, by select and
// WSAWaitForMultipleEvents; each call counts once, however it ends.
int64_t SocketWaitCount();

}  // namespace orvix::platform
