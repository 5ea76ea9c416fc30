// The program's resources: the settings dialog, the server icon and the
// string table, registered as data under the program's module.
#pragma once

#include "platform/platform.h"
#include "shell/resources/resource.h"

// Registers every resource of the program under module; call once at
// start-up, before anything loads one.
void RegisterProgramResources(HINSTANCE module);

// The data itself, for the registration and for tests.
extern const DLGTEMPLATEW g_settingsDialogTemplate;
extern const orvix::platform::IconImage g_serverIcon;
