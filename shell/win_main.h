// Program entry and settings: WinMain reads the options and the saved
// settings, creates the hidden window, starts the server and message-pump
// threads and runs the settings dialog until Exit. Main thread only.
#pragma once

#include "platform/platform.h"

// Returns 0 once the dialog has ended and the server thread has finished.
// Takes the command line from GetCommandLineW; hInstance is the module that
// holds dialog 104 and icon 104.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);

// g_strPort -> g_nPort as atoi reads it (0 when no number; no range check),
// then saved as "Port".
void ApplyPortText();

// The owner's name: the wide text at the start of the binary value "Owner"
// under HKEY_CURRENT_USER "\ControlPanel\Owner"; empty when it cannot be read.
CString ReadOwnerName();
