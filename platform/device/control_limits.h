// How much the device control serves. Only the owner can reach its socket,
// so the limits guard against the owner's own runaway scripts, not against
// others: a bounded number of connections at once, none kept open for ever
// by a client that has gone quiet, and an accept loop that waits instead of
// spinning while accepting fails (out of file descriptors, say).
#pragma once

#include <chrono>

namespace orvix::device {

// Connections served at once; one more gets an error line and is closed.
inline constexpr int kMaxControlConnections = 16;
// A connection that sends nothing for this long is closed (with an error line).
inline constexpr std::chrono::milliseconds kControlIdleTime = std::chrono::minutes(10);
// How long the error line that closes a connection may wait to be sent: a
// peer that reads nothing must not keep its connection past the idle time.
inline constexpr std::chrono::milliseconds kControlClosingSendTime = std::chrono::seconds(1);
// The accept loop's wait after a failed accept before it tries again.
inline constexpr std::chrono::milliseconds kControlAcceptPause{100};

struct ControlLimits {
  int maxConnections = kMaxControlConnections;
  std::chrono::milliseconds idleTime = kControlIdleTime;
  std::chrono::milliseconds closingSendTime = kControlClosingSendTime;
  std::chrono::milliseconds acceptPause = kControlAcceptPause;
};

}  // namespace orvix::device
