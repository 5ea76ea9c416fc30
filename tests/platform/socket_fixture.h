// Helpers for the socket and thread tests: loopback connections made with the
// device's own socket calls, and a way to see that a thread is blocked.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace test {

// A loopback listener on a port the system chose.
struct Listener {
  SOCKET socket = 0;
  int port = 0;
};
Listener OpenListener();

// A connected pair: `client` connected to `server` (accepted).
struct Pair {
  SOCKET client = 0;
  SOCKET server = 0;
};
Pair ConnectPair();
SOCKET ConnectTo(int port);  // INVALID_SOCKET when refused

// The calling thread's kernel thread id.
int CurrentTid();
// Waits (up to `limit`) until the thread sleeps in the kernel, that is, is
// blocked in a call. Returns false when it never did within the limit; the
// caller goes on either way, since the outcome must be the same.
bool WaitUntilBlocked(int tid, std::chrono::milliseconds limit = std::chrono::seconds(2));

}  // namespace test
