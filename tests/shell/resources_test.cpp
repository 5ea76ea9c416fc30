#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/windows/device_user.h"
#include "shell/resources/program_resources.h"

namespace {

BOOL CALLBACK EndOnExit(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

TEST(ProgramResources, SettingsDialogAndIconLoadFromTheModule) {
  HINSTANCE module = orvix::platform::ProgramInstance();
  RegisterProgramResources(module);

  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(IDI_SERVER_ICON));
  const orvix::platform::IconImage* image = orvix::platform::IconFromHandle(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 16);
  EXPECT_EQ(image->bitsPerPixel, 8);
  for (int i = 0; i < 16 * 16; ++i) ASSERT_LT(image->pixels[i], image->paletteSize);

  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG);
  auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LoadResource(module, found));
  ASSERT_NE(dialogTemplate, nullptr);
  EXPECT_EQ(dialogTemplate->style, 0x80C000C0u);
  EXPECT_EQ(dialogTemplate->dwExtendedStyle, 0x80000000u);

  int result = -2;
  std::thread main([&] {
    result = DialogBoxIndirectParamW(module, dialogTemplate, nullptr, EndOnExit, 0);
  });
  HWND dialog = orvix::platform::WaitForModalDialog();
  ASSERT_NE(dialog, nullptr);
  auto fields = orvix::platform::DialogFields(dialog);
  std::vector<std::pair<int, std::u16string>> seen;
  for (const auto& f : fields) seen.emplace_back(f.id, f.className + u":" + f.text);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::u16string>>{
                      {IDCANCEL, u"BUTTON:Exit"},
                      {IDC_RESTART, u"BUTTON:Restart"},
                      {IDC_SERVER_NAME, u"EDIT:"},
                      {IDC_PORT, u"EDIT:"},
                      {IDOK, u"BUTTON:OK"},
                      {IDC_DEVICE_NAME, u"STATIC:Pocket PC"},
                  }));
  auto controls = orvix::platform::ChildWindows(dialog);
  ASSERT_EQ(controls.size(), 11u);
  EXPECT_EQ(orvix::platform::ViewWindow(controls[0])->icon, icon);
  EXPECT_TRUE(orvix::platform::ViewWindow(dialog)->doneButton);
  WCHAR caption[32];
  GetWindowTextW(dialog, caption, 32);
  EXPECT_EQ(std::u16string(caption), u"Orvix Server");
  EXPECT_TRUE(orvix::platform::PressButton(dialog, IDCANCEL));
  main.join();
  EXPECT_EQ(result, IDOK);
}

}  // namespace
