// A TCP port for a test's server to listen on.
#pragma once

namespace test {

// A port on the loopback interface that nothing listened on a moment ago;
// -1 when none could be had. Plain host sockets, so it needs no set-up.
int FreePort();

}  // namespace test
