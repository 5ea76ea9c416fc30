// Process entry. The global objects (globals.cpp) are built before main
// runs; main sets up what the device would give the program before its entry
// (the command line, the resources of its module, the answer to termination
// signals, the device control through which its user works the simulated
// device) and calls WinMain.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/windows/device_control.h"
#include "shell/resources/program_resources.h"
#include "shell/win_main.h"

int main(int argc, char** argv) {
  orvix::platform::SetCommandLine(argc, argv);
  HINSTANCE instance = orvix::platform::ProgramInstance();
  RegisterProgramResources(instance);
  // SIGINT and SIGTERM press Exit, so the program ends as its user ends it.
  orvix::platform::ExitOnTerminationSignals(IDCANCEL);
  std::string error;
  if (!orvix::platform::StartDeviceControl(&error)) {
    std::fprintf(stderr, "orvix-server: no device control: %s\n", error.c_str());
  }
  return WinMain(instance, nullptr, GetCommandLineW(), SW_SHOW);
}
