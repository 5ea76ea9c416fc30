#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/platform.h"
#include "platform/windows/device_user.h"
#include "platform/windows/thread_queue.h"

namespace {

std::atomic<std::thread::id> g_procThread;
std::atomic<int> g_procCalls{0};

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    g_procThread = std::this_thread::get_id();
    ++g_procCalls;
    return static_cast<LRESULT>(wParam + 1);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_CREATE ? -1 : DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce() {
  static bool done = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"TestWindow";
    EXPECT_NE(RegisterClassW(&wc), 0);
    wc.lpfnWndProc = RefusingProc;
    wc.lpszClassName = u"Refusing";
    EXPECT_NE(RegisterClassW(&wc), 0);
    return true;
  }();
  (void)done;
}

HWND MakeWindow(LPCWSTR title) {
  RegisterOnce();
  return CreateWindowExW(WS_EX_DLGMODALFRAME, u"TestWindow", title, 0, 0, 0, 20, 20, nullptr,
                         nullptr, nullptr, nullptr);
}

// A thread that owns one window and serves its queue until WM_QUIT.
class WindowThread {
 public:
  explicit WindowThread(LPCWSTR title) {
    std::promise<HWND> made;
    auto future = made.get_future();
    m_thread = std::thread([this, title, &made] {
      m_queue = &orvix::platform::MessageQueue::Current();
      made.set_value(MakeWindow(title));
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    });
    m_window = future.get();
  }
  ~WindowThread() {
    m_queue->PostQuit(0);
    m_thread.join();
  }
  HWND Window() const { return m_window; }
  std::thread::id Id() const { return m_thread.get_id(); }

 private:
  std::thread m_thread;
  orvix::platform::MessageQueue* m_queue = nullptr;
  HWND m_window = nullptr;
};

TEST(MessageQueue, PostedMessagesAreHandledByTheOwningThread) {
  WindowThread owner(u"Owner");
  int before = g_procCalls;
  // Posted from this thread and from another one.
  ASSERT_TRUE(PostMessageW(owner.Window(), WM_USER + 1, 1, 0));
  std::thread([&] { EXPECT_TRUE(PostMessageW(owner.Window(), WM_USER + 1, 2, 0)); }).join();
  ASSERT_TRUE(orvix::platform::SyncWindow(owner.Window()));
  EXPECT_EQ(g_procCalls, before + 2);
  EXPECT_EQ(g_procThread.load(), owner.Id());
  // SendMessageW from another thread runs on the owner and returns its result.
  EXPECT_EQ(SendMessageW(owner.Window(), WM_USER + 1, 41, 0), 42);
  EXPECT_EQ(g_procThread.load(), owner.Id());
}

TEST(MessageQueue, FilterOnAnotherThreadsWindowBlocksUntilQuit) {
  WindowThread owner(u"Watched");
  std::atomic<int> got{-2};
  std::atomic<UINT> lastMessage{0};
  orvix::platform::MessageQueue* pumpQueue = nullptr;
  std::promise<void> ready;
  std::thread pump([&] {
    pumpQueue = &orvix::platform::MessageQueue::Current();
    ready.set_value();
    MSG msg;
    got = GetMessageW(&msg, owner.Window(), 0, 0);
    lastMessage = msg.message;
  });
  ready.get_future().wait();
  PostMessageW(owner.Window(), WM_USER + 1, 0, 0);
  ASSERT_TRUE(orvix::platform::SyncWindow(owner.Window()));
  EXPECT_EQ(got, -2) << "the pump must not receive another thread's messages";
  pumpQueue->PostQuit(0);
  pump.join();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(lastMessage.load(), static_cast<UINT>(WM_QUIT));
}

TEST(MessageQueue, WindowFilterAndQuitOrder) {
  HWND first = MakeWindow(u"First");
  HWND second = MakeWindow(u"Second");
  PostMessageW(second, WM_USER, 1, 0);
  PostMessageW(first, WM_USER, 2, 0);
  PostQuitMessage(7);
  PostMessageW(second, WM_USER, 3, 0);

  MSG msg;
  ASSERT_GT(GetMessageW(&msg, first, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 2u);
  // Matching messages come before the quit, in the order posted.
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(GetMessageW(&msg, first, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  // The quit is consumed: the next message is an ordinary one.
  PostMessageW(first, WM_USER, 4, 0);
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 4u);
  // A filter window that does not exist is an error, not a wait.
  EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(uintptr_t{0x7}), 0, 0), -1);
}

TEST(MessageQueue, ParametersArriveUnchangedAndUnpackAs32Bits) {
  HWND window = MakeWindow(u"Params");
  PostMessageW(window, 0x7FFF, 0x00100020, static_cast<LPARAM>(static_cast<LONG>(0xFFFF0060)));
  MSG msg;
  ASSERT_GT(GetMessageW(&msg, window, 0, 0), 0);
  EXPECT_EQ(HIWORD(msg.wParam), 16);
  EXPECT_EQ(LOWORD(msg.wParam), 32);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(msg.lParam)), -1);
  EXPECT_EQ(LOWORD(msg.lParam), 0x60);
  // Bits above 32 of a wide parameter are cut before the halves are taken.
  EXPECT_EQ(HIWORD(static_cast<WPARAM>(0x1234567800500060ull)), 0x0050);
}

TEST(Windows, CreationFindingAndVisibility) {
  HWND window = MakeWindow(u"Find Me");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowW(u"testwindow", u"Find Me"), window);
  EXPECT_EQ(FindWindowW(u"TestWindow", u"find me"), nullptr);
  EXPECT_EQ(FindWindowW(u"Other", u"Find Me"), nullptr);

  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(ShowWindow(window, SW_MINIMIZE));
  EXPECT_TRUE(ShowWindow(window, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(window));

  WCHAR text[5];
  EXPECT_EQ(GetWindowTextW(window, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"Find");

  WNDCLASSW again{};
  again.lpfnWndProc = RecordingProc;
  again.lpszClassName = u"TESTWINDOW";
  EXPECT_EQ(RegisterClassW(&again), 0);
  EXPECT_EQ(CreateWindowExW(0, u"Refusing", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
}

}  // namespace
