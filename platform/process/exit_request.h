// Ending the program from outside, the way its user would.
//
// After ExitOnTerminationSignals, SIGINT and SIGTERM press the dialog's Exit
// command: WM_COMMAND with the command id is posted to the innermost modal
// dialog running on the thread that made the call (the program's main
// thread), or, while none runs there yet, to the next one that starts. A
// second signal while the first is still being answered ends the process at
// once, as the signal would without the hook.
#pragma once

#include "platform/text/types.h"

namespace orvix::platform {

// Call once, on the thread that will run the dialog, before other threads start.
void ExitOnTerminationSignals(WORD commandId);
// What a termination signal does (also for tests): false when nothing was
// set up to answer it.
bool RequestExit();

}  // namespace orvix::platform
