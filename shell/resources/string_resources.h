// The program's string resources, by id.
#pragma once

#include "platform/platform.h"

#define IDS_APP_TITLE 101
#define IDS_SOCKET_INIT_ERROR 102
#define IDS_DEFAULT_DEVICE_NAME 103

// Registers the program's string table under its module handle; call once
// at start-up, before anything loads a string from the module.
void RegisterStringResources(HINSTANCE module);
