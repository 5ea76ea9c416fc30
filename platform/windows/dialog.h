// Modal dialogs from templates, and their controls.
//
// A template is this platform's own record (what LoadResource gives for an
// RT_DIALOG resource). DialogBoxIndirectParamW makes the dialog and its
// controls as child windows of the calling thread, in template order, shows
// the dialog, sends WM_INITDIALOG and then runs the modal loop on the calling
// thread: the loop takes every message of the thread and dispatches it to
// its own window, so other windows of the thread keep working. The loop ends
// after the message during which EndDialog was called, or when it takes a
// WM_QUIT (the quit is consumed; the result is then 0). The dialog is
// destroyed before the call returns. Nothing here shows or hides the dialog
// on its own, and the default handling of WM_CLOSE does nothing.
//
// Controls: STATIC (text, or with SS_ICON the icon named by its text),
// BUTTON (the device's user presses it: WM_COMMAND with its id and
// BN_CLICKED) and EDIT (the user's every change of its text: WM_COMMAND with
// its id and EN_CHANGE; setting its text from code sends no notification).
// Fields take text of any length.
#pragma once

#include "platform/windows/window_types.h"

typedef struct {
  DWORD style;  // WS_CHILD | WS_VISIBLE are implied
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units
  int id;              // -1 for none
  LPCWSTR windowClass;  // u"STATIC", u"BUTTON" or u"EDIT"
  LPCWSTR text;         // with SS_ICON: MAKEINTRESOURCEW(icon id)
} DLGITEMTEMPLATEW;

typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x, y, cx, cy;  // dialog units
  LPCWSTR title;
  WORD pointSize;  // font, when style has DS_SETFONT
  LPCWSTR typeface;
  WORD cdit;  // number of controls
  const DLGITEMTEMPLATEW* items;
} DLGTEMPLATEW;
typedef const DLGTEMPLATEW* LPCDLGTEMPLATEW;

// Returns the result given to EndDialog; -1 at once when the template is
// NULL or a control cannot be made.
int DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                            DLGPROC dialogProc, LPARAM initParam);
// May be called from any thread.
BOOL EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// Copies at most maxCount - 1 characters and a NUL, returns the number
// copied; with no such control the buffer gets an empty text.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
// The controls need no set-up here.
void InitCommonControls();
