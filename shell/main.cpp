// Process entry. The global objects (globals.cpp) are built before main
// runs; main sets up what the device would give the program before its entry
// (the command line, the resources of its module, the answer to termination
// signals) and calls WinMain.
#include "platform/platform.h"
#include "shell/resources/program_resources.h"
#include "shell/win_main.h"

int main(int argc, char** argv) {
  orvix::platform::SetCommandLine(argc, argv);
  HINSTANCE instance = orvix::platform::ProgramInstance();
  RegisterProgramResources(instance);
  // SIGINT and SIGTERM press Exit, so the program ends as its user ends it.
  orvix::platform::ExitOnTerminationSignals(IDCANCEL);
  return WinMain(instance, nullptr, GetCommandLineW(), SW_SHOW);
}
