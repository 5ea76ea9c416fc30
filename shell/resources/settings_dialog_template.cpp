// Dialog 104, the settings dialog. Positions and sizes in dialog units; the
// controls in tab order.
#include "shell/resources/program_resources.h"

namespace {

constexpr DWORD kLabel = SS_LEFT | WS_GROUP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

const DLGITEMTEMPLATEW kControls[] = {
    {SS_ICON, 0, 6, 3, 20, 20, IDC_STATIC, u"STATIC", MAKEINTRESOURCEW(IDI_SERVER_ICON)},
    {kButton, 0, 3, 66, 41, 12, IDCANCEL, u"BUTTON", u"Exit"},
    {kLabel, 0, 56, 2, 87, 20, IDC_STATIC, u"STATIC", u"Orvix Server\nRFB remote screen server"},
    {kButton, 0, 59, 65, 41, 13, IDC_RESTART, u"BUTTON", u"Restart"},
    {kField, 0, 56, 36, 101, 12, IDC_SERVER_NAME, u"EDIT", u""},
    {kLabel, 0, 4, 38, 49, 11, IDC_STATIC, u"STATIC", u"Server Name"},
    {kField, 0, 56, 50, 59, 12, IDC_PORT, u"EDIT", u""},
    {kLabel, 0, 5, 51, 42, 9, IDC_STATIC, u"STATIC", u"IP Port"},
    {kButton, 0, 116, 65, 41, 12, IDOK, u"BUTTON", u"OK"},
    {kLabel, 0, 4, 25, 51, 11, IDC_STATIC, u"STATIC", u"Device Name"},
    {kLabel, 0, 57, 25, 95, 11, IDC_DEVICE_NAME, u"STATIC", u"Pocket PC"},
};

}  // namespace

const DLGTEMPLATEW g_settingsDialogTemplate = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
    WS_EX_CAPTIONOKBTN,
    0,
    0,
    169,
    158,
    u"Orvix Server",
    8,
    u"MS Sans Serif",
    static_cast<WORD>(sizeof kControls / sizeof kControls[0]),
    kControls,
};
