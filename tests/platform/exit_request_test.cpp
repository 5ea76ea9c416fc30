/*
 * Checks that a request to exit, made by a direct call or by SIGTERM, presses the Exit button of a
 * modal dialog and so ends it with 9. The dialog runs on a second thread, and promises fix the
 * order of hook, request and dialog between the two threads.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <thread>

#include "platform/platform.h"
#include "platform/windows/device_user.h"

namespace {

const DLGITEMTEMPLATEW kItems[] = {
    {BS_PUSHBUTTON, 0, 0, 0, 40, 12, IDCANCEL, u"BUTTON", u"Exit"},
};
const DLGTEMPLATEW kTemplate = {WS_POPUP, 0, 0, 0, 100, 100, u"Ends", 0, nullptr, 1, kItems};

// Only the button's command ends the dialog, so a result of 9 shows that the request came in as a
// press of IDCANCEL.
BOOL CALLBACK EndOnExit(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 9);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST(ExitRequest, WaitsForTheDialogThenPressesExit) {
  EXPECT_FALSE(orvix::platform::RequestExit()) << "nothing answers before the hook is set";
  std::promise<void> hooked;
  std::promise<void> requested;
  std::thread main([&] {
    orvix::platform::ExitOnTerminationSignals(IDCANCEL);
    hooked.set_value();
    // Holds the dialog back until the request has been made; otherwise it might reach a running
    // dialog and the kept request would go untested.
    requested.get_future().wait();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, EndOnExit, 0), 9);
  });
  hooked.get_future().wait();
  EXPECT_TRUE(orvix::platform::RequestExit());  // no dialog yet: kept for the next one
  requested.set_value();
  main.join();
}

TEST(ExitRequest, TerminationSignalEndsTheRunningDialog) {
  std::promise<void> hooked;
  // Differs from 9 and from the -1 of a dialog that failed to open.
  int result = -2;
  std::thread main([&] {
    orvix::platform::ExitOnTerminationSignals(IDCANCEL);
    hooked.set_value();
    result = DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, EndOnExit, 0);
  });
  hooked.get_future().wait();
  // A signal raised before the dialog runs would test the kept request instead of a running
  // dialog.
  ASSERT_NE(orvix::platform::WaitForModalDialog(), nullptr);
  std::raise(SIGTERM);
  main.join();
  EXPECT_EQ(result, 9);
}

}  // namespace
