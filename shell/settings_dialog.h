// The settings dialog (resource 104), run modally on the main thread for the
// life of the program. It hides itself at start; a tap on the tray icon shows
// or hides it. Edits of the server name and the port are applied and saved at
// once while the server runs. OK hides it, Restart starts the server over on
// the port now set, Exit stops the server and ends the dialog.
#pragma once

#include "platform/platform.h"

BOOL CALLBACK SettingsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
