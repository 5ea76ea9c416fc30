// A program with the device control: the hidden window of class "RFB", a tray
// icon that shows and hides the settings dialog, and Exit on SIGTERM. It
// prints each marked rectangle and each command the dialog gets.
#include <cstdio>

#include "platform/platform.h"
#include "platform/text/unicode.h"
#include "shell/resources/program_resources.h"

namespace {

// Message 0x7FFF packs four numbers into its two parameters, high word first: wParam 0x000A0014
// prints as 10 20. The third is signed, so a high word of 0xFFFF in lParam prints as -1.
LRESULT CALLBACK HiddenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 0x7FFF) {
    std::printf("mark %d %d %d %d\n", HIWORD(wParam), LOWORD(wParam),
                static_cast<SHORT>(HIWORD(lParam)), LOWORD(lParam));
    // Flushed so that a program reading through a pipe gets the line at once.
    std::fflush(stdout);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

BOOL CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      NOTIFYICONDATA icon{};
      icon.cbSize = sizeof icon;
      icon.hWnd = dialog;
      icon.uID = 5000;
      icon.uFlags = NIF_MESSAGE | NIF_ICON;
      // A click on the icon comes back as message 3025, with uID in wParam and the mouse message
      // in lParam.
      icon.uCallbackMessage = 3025;
      icon.hIcon = LoadIconW(orvix::platform::ProgramInstance(), MAKEINTRESOURCEW(IDI_SERVER_ICON));
      Shell_NotifyIcon(NIM_ADD, &icon);
      // Posted, not sent, so that the IDOK branch hides the dialog after this handler has
      // returned.
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      WCHAR text[16];
      GetDlgItemTextW(dialog, LOWORD(wParam), text, 16);
      std::printf("command %d %s\n", LOWORD(wParam), orvix::platform::ToUtf8(text).c_str());
      std::fflush(stdout);
      if (LOWORD(wParam) == IDOK) ShowWindow(dialog, SW_HIDE);
      // Ends the modal call in main, which then returns 0; IDCANCEL is also what main hands to
      // ExitOnTerminationSignals.
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    }
    case 3025:
      if (wParam == 5000 && lParam == WM_LBUTTONDOWN) {
        ShowWindow(dialog, IsWindowVisible(dialog) ? SW_HIDE : SW_SHOW);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  HINSTANCE instance = orvix::platform::ProgramInstance();
  orvix::platform::SetCommandLine(argc, argv);
  RegisterProgramResources(instance);
  orvix::platform::ExitOnTerminationSignals(IDCANCEL);
  std::string error;
  if (!orvix::platform::StartDeviceControl(&error)) {
    std::fprintf(stderr, "device control: %s\n", error.c_str());
    return 3;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = HiddenProc;
  wc.lpszClassName = u"RFB";
  RegisterClassW(&wc);
  // Created before the dialog because DialogBoxIndirectParamW does not return until the dialog
  // ends; its modal loop dispatches this window's messages too.
  ShowWindow(CreateWindowExW(WS_EX_DLGMODALFRAME, u"RFB", u"RFB Server", 0, 0, 0, 20, 20, nullptr,
                             nullptr, instance, nullptr),
             SW_MINIMIZE);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG);
  DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(LoadResource(instance, found)),
                          nullptr, SettingsProc, 0);
  return 0;
}
