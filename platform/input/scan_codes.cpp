// Scan codes of a US keyboard (the codes its keys send when pressed), by
// virtual key. Keys on the extended part of the keyboard (cursor block,
// right-hand modifiers) share their code with the key they duplicate.
#include <array>
#include <utility>

#include "platform/input/key_input.h"

namespace {

constexpr std::pair<BYTE, BYTE> kScanCodes[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
    {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {0xBD, 0x0C}, {0xBB, 0x0D}, {VK_BACK, 0x0E},
    {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15},
    {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {0xDB, 0x1A}, {0xDD, 0x1B}, {VK_RETURN, 0x1C},
    {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D}, {VK_RCONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F},
    {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26},
    {0xBA, 0x27}, {0xDE, 0x28}, {0xC0, 0x29}, {VK_SHIFT, 0x2A}, {VK_LSHIFT, 0x2A}, {0xDC, 0x2B},
    {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32},
    {0xBC, 0x33}, {0xBE, 0x34}, {0xBF, 0x35}, {VK_DIVIDE, 0x35}, {VK_RSHIFT, 0x36},
    {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_LMENU, 0x38}, {VK_RMENU, 0x38}, {VK_SPACE, 0x39},
    {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C}, {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F},
    {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43}, {VK_F10, 0x44}, {VK_PAUSE, 0x45},
    {VK_HOME, 0x47}, {VK_NUMPAD7, 0x47}, {VK_UP, 0x48}, {VK_NUMPAD8, 0x48}, {VK_PRIOR, 0x49},
    {VK_NUMPAD9, 0x49}, {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B}, {VK_NUMPAD4, 0x4B}, {VK_CLEAR, 0x4C},
    {VK_NUMPAD5, 0x4C}, {VK_RIGHT, 0x4D}, {VK_NUMPAD6, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F},
    {VK_NUMPAD1, 0x4F}, {VK_DOWN, 0x50}, {VK_NUMPAD2, 0x50}, {VK_NEXT, 0x51}, {VK_NUMPAD3, 0x51},
    {VK_INSERT, 0x52}, {VK_NUMPAD0, 0x52}, {VK_DELETE, 0x53}, {VK_DECIMAL, 0x53},
    {VK_SNAPSHOT, 0x54}, {VK_F11, 0x57}, {VK_F12, 0x58}, {VK_F13, 0x64}, {VK_F14, 0x65},
    {VK_F15, 0x66}, {VK_F16, 0x67}, {VK_F17, 0x68}, {VK_F18, 0x69}, {VK_F19, 0x6A}, {VK_F20, 0x6B},
    {VK_F21, 0x6C}, {VK_F22, 0x6D}, {VK_F23, 0x6E}, {VK_F24, 0x76},
};

constexpr std::array<BYTE, 256> BuildTable() {
  std::array<BYTE, 256> table{};
  for (const auto& [vk, scan] : kScanCodes) table[vk] = scan;
  return table;
}

constexpr auto kTable = BuildTable();

}  // namespace

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType != MAPVK_VK_TO_VSC || code > 0xFF) return 0;
  return kTable[code];
}
