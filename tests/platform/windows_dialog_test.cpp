#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/device_user.h"

namespace {

using orvix::platform::PressButton;
using orvix::platform::SetFieldText;
using orvix::platform::SyncWindow;
using orvix::platform::TypeIntoField;
using orvix::platform::WaitForModalDialog;

constexpr int kName = 10;
constexpr int kPort = 11;
constexpr int kLabel = 12;

const DLGITEMTEMPLATEW kItems[] = {
    {BS_PUSHBUTTON | WS_TABSTOP, 0, 3, 66, 41, 12, IDCANCEL, u"BUTTON", u"Exit"},
    {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 56, 36, 101, 12, kName, u"EDIT", u""},
    {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 56, 50, 59, 12, kPort, u"EDIT", u""},
    {SS_LEFT, 0, 57, 25, 95, 11, kLabel, u"STATIC", u"label"},
    {BS_PUSHBUTTON | WS_TABSTOP, 0, 116, 65, 41, 12, IDOK, u"BUTTON", u"OK"},
};
const DLGTEMPLATEW kTemplate = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                0,
                                0,
                                0,
                                169,
                                158,
                                u"Test Dialog",
                                8,
                                u"MS Sans Serif",
                                5,
                                kItems};

// What the dialog procedure saw, in order.
struct Seen {
  std::mutex mutex;
  std::vector<std::u16string> events;
  std::thread::id thread;
  LPARAM initParam = 0;

  void Add(std::u16string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
  std::vector<std::u16string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }
};
Seen g_seen;

BOOL CALLBACK TestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_seen.thread = std::this_thread::get_id();
      g_seen.initParam = lParam;
      SetDlgItemTextW(dialog, kName, u"preset");  // no notification from code
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return TRUE;
    case WM_CLOSE:
      g_seen.Add(u"close");
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK) ShowWindow(dialog, SW_HIDE);
      if (id == IDCANCEL) EndDialog(dialog, 42);
      if (id == kName || id == kPort) {
        WCHAR text[6];
        GetDlgItemTextW(dialog, id, text, 6);
        g_seen.Add(std::u16string(id == kName ? u"name:" : u"port:") + text);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

std::atomic<std::thread::id> g_otherWindowThread;
LRESULT CALLBACK OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_otherWindowThread = std::this_thread::get_id();
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the dialog on its own thread, as the program's main thread would,
// with one more window of that thread beside it.
class RunningDialog {
 public:
  RunningDialog() {
    std::promise<HWND> other;
    auto otherFuture = other.get_future();
    m_thread = std::thread([this, &other] {
      static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OtherProc;
        wc.lpszClassName = u"DialogNeighbour";
        return RegisterClassW(&wc);
      }();
      (void)atom;
      other.set_value(CreateWindowExW(0, u"DialogNeighbour", u"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                      nullptr, nullptr));
      m_result = DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, TestDlgProc, 77);
    });
    m_other = otherFuture.get();
    m_dialog = WaitForModalDialog();
    if (m_dialog) SyncWindow(m_dialog);
    g_seen.Take();
  }
  ~RunningDialog() {
    if (m_thread.joinable()) {
      PressButton(m_dialog, IDCANCEL);
      m_thread.join();
    }
  }
  int Join() {
    m_thread.join();
    return m_result;
  }
  HWND dialog() const { return m_dialog; }
  HWND other() const { return m_other; }
  std::thread::id id() const { return m_thread.get_id(); }

 private:
  std::thread m_thread;
  HWND m_dialog = nullptr;
  HWND m_other = nullptr;
  int m_result = -2;
};

std::u16string ItemText(HWND dialog, int id) {
  WCHAR text[64];
  GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

TEST(ModalDialog, StartsFromTheTemplateAndRunsTheThreadsMessages) {
  RunningDialog run;
  HWND dialog = run.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_seen.thread, run.id());
  EXPECT_EQ(g_seen.initParam, 77);
  // Hidden by its own posted IDOK; controls made with their texts.
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(orvix::platform::VisibleDialog(), nullptr);
  EXPECT_EQ(ItemText(dialog, kLabel), u"label");
  EXPECT_EQ(ItemText(dialog, kName), u"preset");
  WCHAR caption[32];
  GetWindowTextW(dialog, caption, 32);
  EXPECT_EQ(std::u16string(caption), u"Test Dialog");

  // Another window of the dialog's thread gets its messages from the modal loop.
  PostMessageW(run.other(), WM_USER, 0, 0);
  ASSERT_TRUE(SyncWindow(run.other()));
  EXPECT_EQ(g_otherWindowThread.load(), run.id());

  // WM_CLOSE is the procedure's: the dialog stays.
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(SyncWindow(dialog));
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(g_seen.Take(), std::vector<std::u16string>{u"close"});

  ASSERT_TRUE(PressButton(dialog, IDCANCEL));
  EXPECT_EQ(run.Join(), 42);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(WaitForModalDialog(std::chrono::milliseconds(0)), nullptr);
}

TEST(ModalDialog, UserEditsNotifyOncePerChange) {
  RunningDialog run;
  HWND dialog = run.dialog();
  ASSERT_TRUE(TypeIntoField(dialog, kPort, u"81"));
  ASSERT_TRUE(SetFieldText(dialog, kPort, u""));
  ASSERT_TRUE(SetFieldText(dialog, kPort, u"123456"));
  EXPECT_EQ(g_seen.Take(),
            (std::vector<std::u16string>{u"port:8", u"port:81", u"port:", u"port:12345"}));
  // The field itself keeps everything; only the reader's room cuts it.
  EXPECT_EQ(ItemText(dialog, kPort), u"123456");

  // Neither a label nor a missing control takes typing; a label is no button.
  EXPECT_FALSE(TypeIntoField(dialog, kLabel, u"x"));
  EXPECT_FALSE(SetFieldText(dialog, 999, u"x"));
  EXPECT_FALSE(PressButton(dialog, kLabel));
  EXPECT_TRUE(g_seen.Take().empty());
}

TEST(ModalDialog, ItemTextLimits) {
  RunningDialog run;
  HWND dialog = run.dialog();
  ASSERT_TRUE(SetFieldText(dialog, kName, u"ABCDEFGHIJKLMNOPQRST"));
  struct Case {
    int room;
    UINT copied;
    std::u16string text;
  } cases[] = {{16, 15, u"ABCDEFGHIJKLMNO"}, {21, 20, u"ABCDEFGHIJKLMNOPQRST"},
               {100, 20, u"ABCDEFGHIJKLMNOPQRST"}, {1, 0, u""}};
  for (const Case& c : cases) {
    WCHAR buffer[128];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetDlgItemTextW(dialog, kName, buffer, c.room), c.copied) << c.room;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.room;
  }
  WCHAR untouched[2] = {u'#', 0};
  EXPECT_EQ(GetDlgItemTextW(dialog, kName, untouched, 0), 0u);
  EXPECT_EQ(untouched[0], u'#');
  WCHAR missing[4] = {u'#', u'#', u'#', 0};
  EXPECT_EQ(GetDlgItemTextW(dialog, 999, missing, 4), 0u);
  EXPECT_EQ(missing[0], 0);
}

TEST(ModalDialog, QuitEndsTheLoopAndBadTemplatesFailAtOnce) {
  RunningDialog run;
  ASSERT_TRUE(orvix::platform::RunOnWindowThread(run.dialog(), [] { PostQuitMessage(0); }));
  EXPECT_EQ(run.Join(), 0);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, TestDlgProc, 0), -1);
  DLGITEMTEMPLATEW bad = {0, 0, 0, 0, 1, 1, 5, u"NoSuchControl", u""};
  DLGTEMPLATEW withBadControl = kTemplate;
  withBadControl.cdit = 1;
  withBadControl.items = &bad;
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &withBadControl, nullptr, TestDlgProc, 0), -1);
}

TEST(Resources, StoreFindsByIdAndName) {
  static const int kData = 5;
  HMODULE module = orvix::platform::ProgramInstance();
  orvix::platform::AddResource(module, RT_DIALOG, MAKEINTRESOURCEW(300), &kTemplate,
                               sizeof kTemplate);
  orvix::platform::AddResource(module, u"Custom", u"Named", &kData, sizeof kData);

  HRSRC dialog = FindResourceW(module, MAKEINTRESOURCEW(300), RT_DIALOG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(LoadResource(module, dialog), &kTemplate);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(300), RT_DIALOG), dialog);
  EXPECT_EQ(LoadResource(module, FindResourceW(module, u"NAMED", u"custom")), &kData);
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(301), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(300), RT_ICON), nullptr);
  EXPECT_EQ(LoadResource(module, nullptr), nullptr);

  static const uint32_t palette[2] = {0x000000, 0xFFFFFF};
  static const uint8_t pixels[4] = {0, 1, 1, 0};
  static const orvix::platform::IconImage icon = {2, 2, 8, palette, 2, pixels};
  orvix::platform::AddResource(module, RT_ICON, MAKEINTRESOURCEW(300), &icon, sizeof icon);
  HICON handle = LoadIconW(module, MAKEINTRESOURCEW(300));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(300)), handle);
  EXPECT_EQ(orvix::platform::IconFromHandle(handle), &icon);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(302)), nullptr);
}

}  // namespace
