#include "engine/key_tables.h"

namespace {

constexpr DWORD Plain(DWORD vk) { return vk; }
constexpr DWORD Shifted(DWORD vk) { return vk | (KEYSHIFT_SHIFT << 8); }
constexpr DWORD WithCtrl(DWORD vk) { return vk | (KEYSHIFT_CTRL << 8); }

}  // namespace

const DWORD IgnoredKeysymTable[kIgnoredKeysymCount] = {0xFF14, 0xFFE5, 0xFF7F};

const KeysymKey KeysymKeyTable[kKeysymKeyCount] = {
    // Dead keys carry the code of their accent character.
    {0x60, 0xFE50},  // dead_grave
    {0xB4, 0xFE51},  // dead_acute
    {0x7E, 0xFE53},  // dead_tilde
    {0x5E, 0xFE52},  // dead_circumflex
    {VK_BACK, 0xFF08},
    {VK_TAB, 0xFF09},
    {VK_CLEAR, 0xFF0B},
    {VK_RETURN, 0xFF0D},
    {VK_LSHIFT, 0xFFE1},
    {VK_RSHIFT, 0xFFE2},
    {VK_LCONTROL, 0xFFE3},
    {VK_RCONTROL, 0xFFE4},
    {VK_LMENU, 0xFFE9},
    {VK_RMENU, 0xFFEA},
    {VK_PAUSE, 0xFF13},
    {VK_ESCAPE, 0xFF1B},
    {VK_SPACE, 0x0020},
    {VK_PRIOR, 0xFF55},
    {VK_NEXT, 0xFF56},
    {VK_END, 0xFF57},
    {VK_HOME, 0xFF50},
    {VK_LEFT, 0xFF51},
    {VK_UP, 0xFF52},
    {VK_RIGHT, 0xFF53},
    {VK_DOWN, 0xFF54},
    {VK_SELECT, 0xFF60},
    {VK_EXECUTE, 0xFF62},
    {VK_SNAPSHOT, 0xFF61},
    {VK_INSERT, 0xFF63},
    {VK_DELETE, 0xFFFF},
    {VK_HELP, 0xFF6A},
    {VK_NUMPAD0, 0xFFB0},
    {VK_NUMPAD1, 0xFFB1},
    {VK_NUMPAD2, 0xFFB2},
    {VK_NUMPAD3, 0xFFB3},
    {VK_NUMPAD4, 0xFFB4},
    {VK_NUMPAD5, 0xFFB5},
    {VK_NUMPAD6, 0xFFB6},
    {VK_NUMPAD7, 0xFFB7},
    {VK_NUMPAD8, 0xFFB8},
    {VK_NUMPAD9, 0xFFB9},
    {VK_SPACE, 0xFF80},   // KP_Space
    {VK_TAB, 0xFF89},     // KP_Tab
    {VK_RETURN, 0xFF8D},  // KP_Enter
    {VK_F1, 0xFF91},      // KP_F1 to KP_F4
    {VK_F2, 0xFF92},
    {VK_F3, 0xFF93},
    {VK_F4, 0xFF94},
    {VK_HOME, 0xFF95},  // KP_Home
    {VK_LEFT, 0xFF96},
    {VK_UP, 0xFF97},
    {VK_RIGHT, 0xFF98},
    {VK_DOWN, 0xFF99},
    {VK_PRIOR, 0xFF9A},
    {VK_NEXT, 0xFF9B},
    {VK_END, 0xFF9C},
    {VK_INSERT, 0xFF9E},
    {VK_DELETE, 0xFF9F},
    {VK_MULTIPLY, 0xFFAA},
    {VK_ADD, 0xFFAB},
    {VK_SEPARATOR, 0xFFAC},
    {VK_SUBTRACT, 0xFFAD},
    {VK_DECIMAL, 0xFFAE},
    {VK_DIVIDE, 0xFFAF},
    {VK_F1, 0xFFBE},
    {VK_F2, 0xFFBF},
    {VK_F3, 0xFFC0},
    {VK_F4, 0xFFC1},
    {VK_F5, 0xFFC2},
    {VK_F6, 0xFFC3},
    {VK_F7, 0xFFC4},
    {VK_F8, 0xFFC5},
    {VK_F9, 0xFFC6},
    {VK_F10, 0xFFC7},
    {VK_F11, 0xFFC8},
    {VK_F12, 0xFFC9},
    {VK_F13, 0xFFCA},
    {VK_F14, 0xFFCB},
    {VK_F15, 0xFFCC},
    {VK_F16, 0xFFCD},
    {VK_F17, 0xFFCE},
    {VK_F18, 0xFFCF},
    {VK_F19, 0xFFD0},
    {VK_F20, 0xFFD1},
    {VK_F21, 0xFFD2},
    {VK_F22, 0xFFD3},
    {VK_F23, 0xFFD4},
    {VK_F24, 0xFFD5},
};

const DWORD CharKeyTable[kCharKeyCount] = {
    Plain(0x20),     // space
    Shifted(0x31),   // !
    Shifted(0xDE),   // "
    Shifted(0x33),   // #
    Shifted(0x34),   // $
    Shifted(0x35),   // %
    Shifted(0x37),   // &
    Plain(0xDE),     // '
    Shifted(0x39),   // (
    Shifted(0x30),   // )
    Shifted(0x38),   // *
    Shifted(0xBB),   // +
    Plain(0xBC),     // ,
    Plain(0xBD),     // -
    Plain(0xBE),     // .
    Plain(0xBF),     // /
    Plain('0'), Plain('1'), Plain('2'), Plain('3'), Plain('4'),
    Plain('5'), Plain('6'), Plain('7'), Plain('8'), Plain('9'),
    Shifted(0xBA),   // :
    Plain(0xBA),     // ;
    Shifted(0xBC),   // <
    Plain(0xBB),     // =
    Shifted(0xBE),   // >
    Shifted(0xBF),   // ?
    Shifted(0x32),   // @
    Shifted('A'), Shifted('B'), Shifted('C'), Shifted('D'), Shifted('E'), Shifted('F'),
    Shifted('G'), Shifted('H'), Shifted('I'), Shifted('J'), Shifted('K'), Shifted('L'),
    Shifted('M'), Shifted('N'), Shifted('O'), Shifted('P'), Shifted('Q'), Shifted('R'),
    Shifted('S'), Shifted('T'), Shifted('U'), Shifted('V'), Shifted('W'), Shifted('X'),
    Shifted('Y'), Shifted('Z'),
    Plain(0xDB),     // [
    Plain(0xDC),     // backslash
    Plain(0xDD),     // ]
    Shifted(0x36),   // ^
    Shifted(0xBD),   // _
    Plain(0xC0),     // `
    Plain('A'), Plain('B'), Plain('C'), Plain('D'), Plain('E'), Plain('F'),
    Plain('G'), Plain('H'), Plain('I'), Plain('J'), Plain('K'), Plain('L'),
    Plain('M'), Plain('N'), Plain('O'), Plain('P'), Plain('Q'), Plain('R'),
    Plain('S'), Plain('T'), Plain('U'), Plain('V'), Plain('W'), Plain('X'),
    Plain('Y'), Plain('Z'),
    Shifted(0xDB),   // {
    Shifted(0xDC),   // |
    Shifted(0xDD),   // }
    Shifted(0xC0),   // ~
    WithCtrl(VK_BACK),  // DEL
};
