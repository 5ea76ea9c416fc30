#include <gtest/gtest.h>

#include "platform/device/tray.h"
#include "platform/platform.h"

namespace {

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

HWND MakeWindow() {
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"TrayOwner";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, u"TrayOwner", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

NOTIFYICONDATA Record(HWND window, UINT id) {
  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON;
  data.uCallbackMessage = 3025;
  data.hIcon = reinterpret_cast<HICON>(uintptr_t{0x1234});
  return data;
}

class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override { orvix::device::Tray::Instance().Clear(); }
};

TEST_F(TrayTest, IconsAreHeldByWindowAndId) {
  HWND a = MakeWindow();
  HWND b = MakeWindow();
  NOTIFYICONDATA icon = Record(a, 5000);
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &icon));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &icon));
  NOTIFYICONDATA other = Record(b, 5000);
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &other));
  ASSERT_EQ(orvix::device::Tray::Instance().Icons().size(), 2u);

  NOTIFYICONDATA wrongSize = Record(a, 5000);
  wrongSize.cbSize = 152 + 1;
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &wrongSize));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &icon));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &icon)) << "removing a missing icon fails";
  NOTIFYICONDATA never = Record(a, 6000);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &never));
  auto icons = orvix::device::Tray::Instance().Icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].window, reinterpret_cast<uintptr_t>(b));
  EXPECT_EQ(icons[0].callbackMessage, 3025u);
}

TEST_F(TrayTest, TapPostsTheCallbackToTheIconsWindow) {
  HWND window = MakeWindow();
  NOTIFYICONDATA icon = Record(window, 5000);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &icon));
  struct Case {
    UINT mouse;
  } cases[] = {{WM_LBUTTONDOWN}, {WM_LBUTTONUP}, {WM_LBUTTONDBLCLK}};
  for (const Case& c : cases) {
    ASSERT_TRUE(orvix::platform::TapTrayIcon(5000, c.mouse));
    MSG msg;
    ASSERT_GT(GetMessageW(&msg, window, 0, 0), 0);
    EXPECT_EQ(msg.message, 3025u);
    EXPECT_EQ(msg.wParam, 5000u);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(c.mouse));
  }
  EXPECT_FALSE(orvix::platform::TapTrayIcon(5001));
  NOTIFYICONDATA silent = Record(window, 7000);
  silent.uFlags = NIF_ICON;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &silent));
  EXPECT_FALSE(orvix::platform::TapTrayIcon(7000)) << "an icon without NIF_MESSAGE has no callback";
}

TEST(ShellCalls, BarsFollowTheLastRequest) {
  HWND window = MakeWindow();
  auto& shell = orvix::device::Shell::Instance();
  shell.Reset();
  EXPECT_TRUE(SHFullScreen(window, SHFS_HIDETASKBAR));
  EXPECT_TRUE(SHFullScreen(window, SHFS_HIDESIPBUTTON));
  EXPECT_FALSE(shell.Bars().taskbarVisible);
  EXPECT_FALSE(shell.Bars().inputPanelButtonVisible);
  EXPECT_TRUE(SHFullScreen(window, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON));
  EXPECT_TRUE(shell.Bars().taskbarVisible);
  EXPECT_TRUE(shell.Bars().inputPanelButtonVisible);
  EXPECT_FALSE(SHFullScreen(nullptr, SHFS_HIDETASKBAR));
  EXPECT_TRUE(shell.Bars().taskbarVisible);

  SHINITDLGINFO info{SHIDIM_FLAGS, window, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
  EXPECT_TRUE(SHInitDialog(&info));
  auto view = orvix::platform::ViewWindow(window);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->fullScreen);
  EXPECT_TRUE(view->doneButton);
  info.hDlg = nullptr;
  EXPECT_FALSE(SHInitDialog(&info));
}

}  // namespace
