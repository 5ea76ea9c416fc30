// Helpers for the socket tests: loopback connections made with the device's
// own socket calls.
#pragma once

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

}  // namespace test
