// The shell's dialog and full-screen calls. The shell keeps the taskbar and
// input-panel button states on the device (device::Shell), where tests and
// the device control read them.
#pragma once

#include "platform/text/types.h"

typedef struct tagSHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004

#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008

// SHIDIF_SIZEDLGFULLSCREEN sizes the dialog to the screen, SHIDIF_DONEBUTTON
// gives its caption the ok button (which sends IDOK). FALSE for a window
// that does not exist or a record without SHIDIM_FLAGS.
BOOL SHInitDialog(PSHINITDLGINFO info);
// Shows or hides the taskbar and the input-panel button; one call may carry
// several flags. FALSE for a window that does not exist.
BOOL SHFullScreen(HWND requester, DWORD state);
