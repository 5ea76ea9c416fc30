#include "shell_fixture.h"

#include <memory>

#include "platform/device/tray.h"
#include "shell/globals.h"
#include "shell/resources/program_resources.h"
#include "shell/win_main.h"

namespace shell_test {

namespace {

// The program's global objects open their keys before main runs; they open
// them in a registry of the tests' own, never in the user's.
orvix::platform::TemporaryRegistry g_processRegistry __attribute__((init_priority(101)));

void ResetShellVariables() {
  g_strPort.Empty();
  g_strServerName.Empty();
  g_strDeviceName.Empty();
  g_nPort = 5900;
  g_bStopServer = 1;
  g_bHideTray = 0;
  g_hWndServer = nullptr;
  g_hInstance = nullptr;
  g_hServerThread = nullptr;
  g_hPumpThread = nullptr;
  g_bPumpRunning = 0;
  g_bDialogHidden = 0;
}

void CreateKey(HKEY root, LPCWSTR path) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, &disposition) == ERROR_SUCCESS) {
    RegCloseKey(key);
  }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::optional<DWORD> SavedDword(HKEY root, std::u16string_view key, std::u16string_view name) {
  auto value = orvix::platform::StoredRegistryValue(root, key, name);
  if (!value || value->type != REG_DWORD || value->bytes.size() != 4) return std::nullopt;
  return DWORD(value->bytes[0]) | DWORD(value->bytes[1]) << 8 | DWORD(value->bytes[2]) << 16 |
         DWORD(value->bytes[3]) << 24;
}

std::optional<std::u16string> SavedString(HKEY root, std::u16string_view key,
                                          std::u16string_view name) {
  auto value = orvix::platform::StoredRegistryValue(root, key, name);
  if (!value || value->type != REG_SZ) return std::nullopt;
  std::u16string text(value->bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = char16_t(value->bytes[2 * i] | value->bytes[2 * i + 1] << 8);
  }
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

bool TrayIconShown(HWND window, UINT id) {
  for (const auto& icon : orvix::device::Tray::Instance().Icons()) {
    if (icon.window == reinterpret_cast<uintptr_t>(window) && icon.id == id) return true;
  }
  return false;
}

bool TaskbarShown() {
  return orvix::device::Shell::Instance().Bars().taskbarVisible;
}

bool SipButtonShown() {
  return orvix::device::Shell::Instance().Bars().inputPanelButtonVisible;
}

struct FreshStart::Impl {
  orvix::platform::TemporaryRegistry registry;
};

FreshStart::FreshStart() : m_impl(new Impl) {
  // What the global objects' constructors do in a new process.
  CreateKey(HKEY_CURRENT_USER, u"\\ControlPanel\\Owner");
  CreateKey(HKEY_LOCAL_MACHINE, u"\\Ident");
  CreateKey(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrane\\Orvix Svr");
  ResetShellVariables();
  orvix::device::Tray::Instance().Clear();
  orvix::device::Shell::Instance().Reset();
}

FreshStart::~FreshStart() {
  delete m_impl;
}

RunningProgram::RunningProgram(std::vector<std::string> arguments) {
  static const bool registered = [] {
    RegisterProgramResources(orvix::platform::ProgramInstance());
    return true;
  }();
  (void)registered;
  // As main hands them over: the program's name first.
  std::vector<const char*> argv{"orvix-server"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  orvix::platform::SetCommandLine(int(argv.size()), argv.data());
  m_thread = std::thread([this] {
    m_result = WinMain(orvix::platform::ProgramInstance(), nullptr, GetCommandLineW(), SW_SHOW);
    m_ended = true;
  });
  // WinMain waits 2 s before it reads its options.
  m_dialog = orvix::platform::WaitForModalDialog(30s);
}

RunningProgram::~RunningProgram() {
  if (m_thread.joinable()) Exit();
}

bool RunningProgram::WaitForServerStart() const {
  return WaitUntil([] { return g_bStopServer == 0; });
}

void RunningProgram::Sync() const {
  orvix::platform::SyncWindow(m_dialog);
}

int RunningProgram::Exit() {
  if (m_dialog) orvix::platform::PressButton(m_dialog, IDCANCEL);
  WaitUntil([this] { return m_ended.load(); }, 30s);
  // A WinMain that does not end hangs here; the test's time limit ends it.
  m_thread.join();
  return m_result;
}

}  // namespace shell_test
