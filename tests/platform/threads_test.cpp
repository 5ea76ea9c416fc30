#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

#include "platform/platform.h"

namespace {

using namespace std::chrono_literals;

// Runs until the future it is given becomes ready, then returns 7.
DWORD WINAPI WaitForRelease(LPVOID parameter) {
  static_cast<std::shared_future<void>*>(parameter)->wait();
  return 7;
}

TEST(Threads, HandleReportsRunningThenExitCodeToEveryWaiter) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, WaitForRelease, &released, 0, &id);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(id, 0u);

  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);

  // Two threads wait on the same handle; both must return.
  auto waiter1 = std::async(std::launch::async, [h] { return WaitForSingleObject(h, INFINITE); });
  auto waiter2 = std::async(std::launch::async, [h] { return WaitForSingleObject(h, INFINITE); });
  release.set_value();
  ASSERT_EQ(waiter1.wait_for(10s), std::future_status::ready);
  ASSERT_EQ(waiter2.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiter1.get(), WAIT_OBJECT_0);
  EXPECT_EQ(waiter2.get(), WAIT_OBJECT_0);

  // An ended thread's handle stays waitable and answers at once.
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(h));
}

DWORD WINAPI ReturnParameter(LPVOID parameter) {
  return DWORD(reinterpret_cast<uintptr_t>(parameter));
}

TEST(Threads, BadHandlesFailAtOnce) {
  HANDLE closed = CreateThread(nullptr, 0, ReturnParameter, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(closed, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(CloseHandle(closed));

  const HANDLE bad[] = {nullptr, reinterpret_cast<HANDLE>(uintptr_t(12345)), closed};
  for (HANDLE h : bad) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(h));
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(h, &code));
    EXPECT_FALSE(CloseHandle(h));
  }
}

TEST(Threads, HandleValuesAreNeverReused) {
  std::set<HANDLE> seen;
  for (int i = 0; i < 50; ++i) {
    HANDLE h = CreateThread(nullptr, 0, ReturnParameter,
                            reinterpret_cast<LPVOID>(uintptr_t(i)), 0, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(seen.insert(h).second);
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, DWORD(i));
    CloseHandle(h);
  }
}

}  // namespace
