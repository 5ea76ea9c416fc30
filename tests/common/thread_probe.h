// Seeing from a test that another thread is blocked in a call.
#pragma once

#include <chrono>

namespace test {

// The calling thread's kernel thread id.
int CurrentTid();
// Waits (up to `limit`) until the thread sleeps in the kernel, that is, is
// blocked in a call. Returns false when it never did within the limit; the
// caller goes on either way, since the outcome must be the same.
bool WaitUntilBlocked(int tid, std::chrono::milliseconds limit = std::chrono::seconds(2));

}  // namespace test
