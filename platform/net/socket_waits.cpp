#include "platform/net/socket_waits.h"

#include <atomic>
#include <cstdint>

#include "platform/net/socket_events.h"

namespace orvix::platform {
namespace {

std::atomic<int64_t> g_waits{0};

}  // namespace

void CountSocketWait() { g_waits.fetch_add(1, std::memory_order_relaxed); }

int64_t SocketWaitCount() { return g_waits.load(std::memory_order_relaxed); }

}  // namespace orvix::platform
