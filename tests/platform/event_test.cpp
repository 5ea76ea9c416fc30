/*
 * Drives the Win32-style event calls and checks what a wait returns after sets and resets, how
 * blocked threads are woken, which error a bad handle gives, and that closing frees what was
 * opened. Tests that need a thread already waiting get it from StartWait and read the wait's
 * result from the future it returns. The handle and descriptor counts cover the whole process, so
 * they are compared with a baseline and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "common/thread_probe.h"
#include "platform/platform.h"

namespace {

using namespace std::chrono_literals;

// Starts WaitForSingleObject(event, ms) on a thread of its own and returns
// once that thread is blocked in the wait.
std::future<DWORD> StartWait(HANDLE event, DWORD ms) {
  // Shared ownership keeps the id alive for the new thread after this function returns; 0 means
  // the thread has not reported yet.
  auto tid = std::make_shared<std::atomic<int>>(0);
  // The async policy is needed: a deferred task would start only at get(), and the loop below
  // would spin for ever.
  auto wait = std::async(std::launch::async, [event, ms, tid] {
    *tid = test::CurrentTid();
    return WaitForSingleObject(event, ms);
  });
  while (*tid == 0) std::this_thread::yield();
  // Without this a caller's SetEvent could come before the wait, and the test would pass without
  // waking anyone.
  test::WaitUntilBlocked(*tid);
  return wait;
}

TEST(Events, ManualResetStaysSetUntilResetAutoResetForOneWait) {
  struct Case {
    BOOL manualReset;
    BOOL initialState;
  };
  for (Case c : {Case{TRUE, FALSE}, Case{TRUE, TRUE}, Case{FALSE, FALSE}, Case{FALSE, TRUE}}) {
    SCOPED_TRACE(testing::Message() << "manual " << c.manualReset << " initial " << c.initialState);
    HANDLE e = CreateEventW(nullptr, c.manualReset, c.initialState, nullptr);
    ASSERT_NE(e, nullptr);
    // A zero time-out only polls, but on an auto-reset event a successful poll also takes the
    // signal.
    EXPECT_EQ(WaitForSingleObject(e, 0), c.initialState ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    // Must succeed on an event that is already unset, as in the auto-reset case whose signal the
    // wait above has just taken.
    ASSERT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 20), WAIT_TIMEOUT);

    ASSERT_TRUE(SetEvent(e));
    ASSERT_TRUE(SetEvent(e));  // setting a set event changes nothing
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    // Manual reset leaves the signal in place, so both later waits succeed. With auto reset the
    // wait above took it, and the two SetEvent calls must not have added up to two signals, so
    // both time out.
    const DWORD again = c.manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    EXPECT_EQ(WaitForSingleObject(e, 0), again);
    EXPECT_EQ(WaitForSingleObject(e, 20), again);

    ASSERT_TRUE(SetEvent(e));
    // No wait comes between the set and the reset, so the signal has to vanish and not be kept for
    // a later wait.
    ASSERT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(e));
  }
}

TEST(Events, SetFromAnotherThreadWakesEveryWaiterOrOneAtATime) {
  for (BOOL manualReset : {TRUE, FALSE}) {
    SCOPED_TRACE(manualReset ? "manual reset" : "auto reset");
    HANDLE e = CreateEventW(nullptr, manualReset, FALSE, nullptr);
    ASSERT_NE(e, nullptr);
    auto first = StartWait(e, INFINITE);
    // Ten minutes, far beyond the limits below: this covers a wait with a time-out next to the
    // endless one, yet it cannot expire during the test.
    auto second = StartWait(e, 600000);
    ASSERT_TRUE(SetEvent(e));
    if (manualReset) {
      ASSERT_EQ(first.wait_for(10s), std::future_status::ready);
      ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    } else {
      // One SetEvent ends one wait; the other waits on for the next.
      auto woken = [](std::future<DWORD>& f) { return f.wait_for(0s) == std::future_status::ready; };
      // Either waiter may be the one that wakes, so both are polled until one is ready or ten
      // seconds pass.
      const auto end = std::chrono::steady_clock::now() + 10s;
      while (!woken(first) && !woken(second) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
      std::future<DWORD>& other = woken(first) ? second : first;
      ASSERT_TRUE(woken(first) || woken(second));
      EXPECT_EQ(other.wait_for(200ms), std::future_status::timeout) << "one SetEvent woke both";
      // The woken thread used up the signal, so a poll finds the event unset although nobody
      // called ResetEvent.
      EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
      ASSERT_TRUE(SetEvent(e));
      ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
      EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    }
    EXPECT_EQ(first.get(), WAIT_OBJECT_0);
    EXPECT_EQ(second.get(), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(e));
  }
}

DWORD WINAPI ReturnZero(LPVOID) { return 0; }

TEST(Events, BadHandlesAndWrongKindsFail) {
  // Cleared first, so that an error left by an earlier call cannot satisfy the check below.
  SetLastError(0);
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"named"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(CloseHandle(closed));
  EXPECT_FALSE(CloseHandle(closed));
  // Once the thread has ended, its handle stays valid until it is closed. It serves below as an
  // open handle of the wrong kind.
  HANDLE thread = CreateThread(nullptr, 0, ReturnZero, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);

  // In turn: null, a number never handed out here, a handle already closed, and an open handle
  // that belongs to a thread.
  const HANDLE notEvents[] = {nullptr, reinterpret_cast<HANDLE>(uintptr_t(12345)), closed, thread};
  for (HANDLE h : notEvents) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(h));
    SetLastError(0);
    EXPECT_FALSE(SetEvent(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ResetEvent(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  }
  // Only the closed handle is tried here, since waiting on a thread handle is legitimate and has
  // just succeeded above.
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DWORD code = 0;
  // The reverse mix-up: an open event given to a call that takes threads.
  EXPECT_FALSE(GetExitCodeThread(e, &code));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_TRUE(CloseHandle(thread));
}

// Reading the directory opens a descriptor that is listed as well. It adds the same one to each
// count, so it cancels out when two counts are compared.
int OpenDescriptorCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(Events, HandlesShareOneSpaceAndCloseLeavesNothingOpen) {
  const int events = orvix::platform::OpenEventHandleCount();
  const int threads = orvix::platform::OpenThreadHandleCount();
  const int descriptors = OpenDescriptorCount();

  HANDLE thread = CreateThread(nullptr, 0, ReturnZero, nullptr, 0, nullptr);
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(e, nullptr);
  // Both handles are open at once, so equal values would leave CloseHandle unable to tell which
  // object is meant.
  EXPECT_NE(e, thread);
  EXPECT_EQ(orvix::platform::OpenEventHandleCount(), events + 1);
  EXPECT_EQ(orvix::platform::OpenThreadHandleCount(), threads + 1);

  // A wait pending when its handle is closed ends as it would have, on an
  // event that lives on until the wait lets go.
  auto pending = StartWait(e, 100);
  // The count drops at the close, not when the wait ends. The 100 ms must outlast the blocked
  // check and this close, or the wait would no longer be pending here.
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_EQ(orvix::platform::OpenEventHandleCount(), events);
  ASSERT_EQ(pending.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(pending.get(), WAIT_TIMEOUT);

  // The two remainders mix the kinds: i = 0 is auto reset and set, 1 manual and unset, 2 auto and
  // unset, 3 manual and set. A leak in one kind would show in the counts below.
  for (int i = 0; i < 100; ++i) CloseHandle(CreateEventW(nullptr, i % 2, i % 3 == 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_EQ(orvix::platform::OpenEventHandleCount(), events);
  EXPECT_EQ(orvix::platform::OpenThreadHandleCount(), threads);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

}  // namespace
