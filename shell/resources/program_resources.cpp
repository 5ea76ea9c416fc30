#include "shell/resources/program_resources.h"

#include "shell/resources/string_resources.h"

void RegisterProgramResources(HINSTANCE module) {
  orvix::platform::AddResource(module, RT_DIALOG, MAKEINTRESOURCEW(IDD_SETTINGS),
                               &g_settingsDialogTemplate, sizeof g_settingsDialogTemplate);
  orvix::platform::AddResource(module, RT_ICON, MAKEINTRESOURCEW(IDI_SERVER_ICON), &g_serverIcon,
                               sizeof g_serverIcon);
  RegisterStringResources(module);
}
