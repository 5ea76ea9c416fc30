// Ids of the program's resources and of the settings dialog's controls.
#pragma once

#define IDD_SETTINGS 104
#define IDI_SERVER_ICON 104

#define IDC_STATIC (-1)
#define IDC_RESTART 3
#define IDC_SERVER_NAME 1003
#define IDC_PORT 1004
#define IDC_DEVICE_NAME 1005
