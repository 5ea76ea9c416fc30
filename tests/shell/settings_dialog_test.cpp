// The settings dialog and the tray icon, driven as the device's user would:
// taps on the icon, typing into the fields, the buttons.
#include <gtest/gtest.h>

#include "shell/globals.h"
#include "shell/resources/resource.h"
#include "shell/tray_icon.h"
#include "common/raw_viewer.h"
#include "shell_fixture.h"

using namespace shell_test;
using test::PortHolder;
using test::RawViewer;
using orvix::platform::PressButton;
using orvix::platform::SetFieldText;
using orvix::platform::TypeIntoField;

namespace {

std::optional<DWORD> SavedPort() {
  return SavedDword(HKEY_LOCAL_MACHINE, kSettingsKey, u"Port");
}

std::optional<std::u16string> SavedServerName() {
  return SavedString(HKEY_LOCAL_MACHINE, kSettingsKey, u"Server Name");
}

class SettingsDialog : public testing::Test {
 protected:
  void Start(std::vector<std::string> arguments = {}) {
    port = test::FreePort();
    arguments.push_back("-port:" + std::to_string(port));
    program = std::make_unique<RunningProgram>(arguments);
    ASSERT_NE(program->Dialog(), nullptr);
    dialog = program->Dialog();
    program->Sync();  // the dialog has hidden itself
    ASSERT_TRUE(program->WaitForServerStart());
  }
  void Tap(LPARAM mouseMessage, WPARAM id = ID_TRAY_ICON) {
    ASSERT_TRUE(orvix::platform::TapTrayIcon(UINT(id), UINT(mouseMessage)));
    program->Sync();
  }
  bool Visible() const { return IsWindowVisible(dialog); }

  FreshStart fresh;
  int port = 0;
  std::unique_ptr<RunningProgram> program;
  HWND dialog = nullptr;
};

}  // namespace

TEST_F(SettingsDialog, HidesAtStartAndATapShowsAndHidesIt) {
  Start();
  EXPECT_FALSE(Visible());
  EXPECT_EQ(g_bDialogHidden, 1);
  EXPECT_TRUE(TrayIconShown(dialog, ID_TRAY_ICON));

  Tap(WM_LBUTTONDOWN);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(TaskbarShown());
  EXPECT_TRUE(SipButtonShown());

  Tap(WM_LBUTTONDOWN);
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(TaskbarShown());
  EXPECT_FALSE(SipButtonShown());
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, OtherTapsOkWhenHiddenAndCloseChangeNothing) {
  Start();
  Tap(WM_LBUTTONUP);
  Tap(WM_LBUTTONDBLCLK);
  // A callback for another icon id.
  PostMessageW(dialog, WM_TRAY_NOTIFY, ID_TRAY_ICON + 1, WM_LBUTTONDOWN);
  program->Sync();
  EXPECT_FALSE(Visible());

  ASSERT_TRUE(PressButton(dialog, IDOK));
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  program->Sync();
  EXPECT_FALSE(Visible());
  EXPECT_EQ(g_bDialogHidden, 1);
  EXPECT_FALSE(program->Ended());

  Tap(WM_LBUTTONDOWN);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  program->Sync();
  EXPECT_TRUE(Visible());
  EXPECT_FALSE(program->Ended());
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, HiddenTrayLeavesTheDialogHidden) {
  Start({"-hidetray:true"});
  EXPECT_FALSE(TrayIconShown(dialog, ID_TRAY_ICON));
  EXPECT_FALSE(Visible());
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, PortEditsAreAppliedAndSavedAtOnce) {
  Start();
  ASSERT_TRUE(SetFieldText(dialog, IDC_PORT, u""));
  EXPECT_EQ(g_nPort, 0);
  EXPECT_EQ(SavedPort(), 0u);

  ASSERT_TRUE(TypeIntoField(dialog, IDC_PORT, u"8"));
  EXPECT_EQ(g_nPort, 8);
  EXPECT_EQ(SavedPort(), 8u);
  ASSERT_TRUE(TypeIntoField(dialog, IDC_PORT, u"1"));
  EXPECT_EQ(g_nPort, 81);
  EXPECT_EQ(SavedPort(), 81u);

  struct Case {
    std::u16string typed;
    std::u16string applied;
    int port;
  };
  const Case cases[] = {
      {u"70000", u"70000", 70000},
      {u"123456", u"12345", 12345},
      {u"x1", u"x1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(orvix::platform::ToUtf8(c.typed));
    ASSERT_TRUE(SetFieldText(dialog, IDC_PORT, c.typed));
    EXPECT_EQ(std::u16string((LPCWSTR)g_strPort), c.applied);
    EXPECT_EQ(g_nPort, c.port);
    EXPECT_EQ(SavedPort(), DWORD(c.port));
  }
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, ServerNameIsCutTo15Characters) {
  Start();
  ASSERT_TRUE(SetFieldText(dialog, IDC_SERVER_NAME, u"abcdefghijklmnopqrst"));
  EXPECT_EQ(std::u16string((LPCWSTR)g_strServerName), u"abcdefghijklmno");
  EXPECT_EQ(SavedServerName(), u"abcdefghijklmno");
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, EditsAreIgnoredWhileTheStopRequestIsSet) {
  Start({"-name:kept"});
  // The server thread waits in accept, so it does not see the request.
  g_bStopServer = 1;
  ASSERT_TRUE(SetFieldText(dialog, IDC_PORT, u"81"));
  ASSERT_TRUE(SetFieldText(dialog, IDC_SERVER_NAME, u"other"));
  EXPECT_EQ(g_nPort, port);
  EXPECT_EQ(SavedPort(), DWORD(port));
  EXPECT_EQ(SavedServerName(), u"kept");
  g_bStopServer = 0;
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, RestartDropsTheViewerAndListensOnTheNewPort) {
  Start();
  RawViewer viewer;
  ASSERT_TRUE(viewer.ConnectWithin(port, 10s));
  ASSERT_TRUE(viewer.Handshake());

  const int newPort = test::FreePort();
  ASSERT_TRUE(SetFieldText(dialog, IDC_PORT, orvix::platform::FromUtf8(std::to_string(newPort))));
  // A new port takes effect at the next listen only.
  RawViewer waiting;
  EXPECT_FALSE(waiting.Connect(newPort));

  ASSERT_TRUE(PressButton(dialog, IDC_RESTART));
  EXPECT_TRUE(viewer.WaitClosed(10s));
  RawViewer next;
  ASSERT_TRUE(next.ConnectWithin(newPort, 10s));
  EXPECT_TRUE(next.Handshake());
  EXPECT_FALSE(RawViewer().Connect(port));
  // The dialog and the icon stay as they were.
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(TrayIconShown(dialog, ID_TRAY_ICON));
  EXPECT_EQ(program->Exit(), 0);
}

TEST_F(SettingsDialog, ExitStopsEverythingAndWinMainReturnsZero) {
  Start();
  RawViewer viewer;
  ASSERT_TRUE(viewer.ConnectWithin(port, 10s));
  ASSERT_TRUE(viewer.Handshake());
  ASSERT_TRUE(WaitUntil([] { return g_server.m_sendThread.m_running == 1; }));

  EXPECT_EQ(program->Exit(), 0);
  EXPECT_FALSE(TrayIconShown(dialog, ID_TRAY_ICON));
  EXPECT_TRUE(viewer.WaitClosed(10s));
  EXPECT_FALSE(RawViewer().Connect(port));
  EXPECT_EQ(g_server.m_sendThread.m_running, 0);
  EXPECT_EQ(g_server.m_clientSocket, 0u);
  EXPECT_EQ(g_server.m_listenSocket, 0u);
  EXPECT_EQ(g_hServerThread, nullptr);
}
