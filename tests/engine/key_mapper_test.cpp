#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/key_mapper.h"
#include "engine/key_tables.h"
#include "engine/keyboard.h"
#include "input_fixture.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kUp = KEYEVENTF_KEYUP;
using Events = std::vector<std::pair<int, uint32_t>>;

struct KeyCase {
  std::string name;
  std::vector<uint8_t> held;  // keys the device's user holds beforehand
  DWORD keysym;
  int down;
  Events expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyEventTest : public DeviceInputTest, public testing::WithParamInterface<KeyCase> {};

bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

TEST_P(KeyEventTest, SendsTheDeviceTheseKeys) {
  const KeyCase& c = GetParam();
  for (uint8_t key : c.held) Hold({key});
  bool modifiersBefore[] = {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)};

  CKeyMapper mapper;
  mapper.KeyEvent(c.keysym, c.down);

  EXPECT_EQ(KeyEvents(), c.expected);
  for (const auto& e : orvix::device::InputRecord::Instance().KeyEvents()) {
    EXPECT_EQ(e.scan, MapVirtualKeyW(e.key, MAPVK_VK_TO_VSC) & 0xFF) << "key " << int(e.key);
    EXPECT_EQ(e.extra, 0u);
  }
  // A character leaves the modifiers as it found them (the modifier keysyms
  // themselves are in the keysym table and change them).
  bool fromKeysymTable = std::any_of(std::begin(KeysymKeyTable), std::end(KeysymKeyTable),
                                     [&](const KeysymKey& k) { return k.keysym == c.keysym; });
  bool modifiersAfter[] = {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)};
  if (!fromKeysymTable) {
    EXPECT_TRUE(std::equal(std::begin(modifiersBefore), std::end(modifiersBefore), modifiersAfter));
  }
}

const KeyCase kKeyCases[] = {
    {"CapsLockPress", {}, 0xFFE5, 1, {}},
    {"CapsLockRelease", {}, 0xFFE5, 0, {}},
    {"NumLock", {}, 0xFF7F, 1, {}},
    {"ScrollLock", {}, 0xFF14, 1, {}},
    {"F5Press", {}, 0xFFC2, 1, {{0x74, 0}}},
    {"F5Release", {}, 0xFFC2, 0, {{0x74, kUp}}},
    {"SmallA", {}, 'a', 1, {{0x41, 0}}},
    {"CapitalA", {}, 'A', 1, {{VK_SHIFT, 0}, {0x41, 0}, {VK_SHIFT, kUp}}},
    {"CapitalARelease", {}, 'A', 0, {{VK_SHIFT, 0}, {0x41, kUp}, {VK_SHIFT, kUp}}},
    {"Exclamation", {}, '!', 1, {{VK_SHIFT, 0}, {0x31, 0}, {VK_SHIFT, kUp}}},
    {"Del", {}, 0x7F, 1, {{VK_CONTROL, 0}, {VK_BACK, 0}, {VK_CONTROL, kUp}}},
    {"HeldCtrlCombines", {VK_LCONTROL}, 'c', 1, {{0x43, 0}}},
    {"HeldRightCtrlCombines", {VK_RCONTROL}, 'c', 1, {{0x43, 0}}},
    {"HeldShiftIsLifted", {VK_LSHIFT}, 'a', 1, {{VK_SHIFT, kUp}, {0x41, 0}, {VK_SHIFT, 0}}},
    {"HeldAltStays", {VK_LMENU}, 'x', 1, {{0x58, 0}}},
    {"CapsLockSmall", {VK_CAPITAL}, 'a', 1, {{VK_SHIFT, 0}, {0x41, 0}, {VK_SHIFT, kUp}}},
    {"CapsLockCapital", {VK_CAPITAL}, 'A', 1, {{0x41, 0}}},
    {"LatinE9Dropped", {}, 0xE9, 1, {}},
    {"Keysym141ByLowByte", {}, 0x141, 1, {{VK_SHIFT, 0}, {0x41, 0}, {VK_SHIFT, kUp}}},
    {"DeadGrave", {}, 0xFE50, 1, {{0x60, 0}}},
    {"DeadAcute", {}, 0xFE51, 1, {{0xB4, 0}}},
    {"ShiftLGoesThrough", {}, 0xFFE1, 1, {{VK_LSHIFT, 0}}},
    {"AltRGoesThrough", {}, 0xFFEA, 0, {{VK_RMENU, kUp}}},
    {"SpaceFromKeysymTable", {VK_LSHIFT}, 0x20, 1, {{VK_SPACE, 0}}},
    {"DeleteKey", {}, 0xFFFF, 1, {{VK_DELETE, 0}}},
    {"KeypadEnter", {}, 0xFF8D, 1, {{VK_RETURN, 0}}},
    {"Tilde", {}, '~', 1, {{VK_SHIFT, 0}, {0xC0, 0}, {VK_SHIFT, kUp}}},
    {"ControlCharDropped", {}, 0x1B, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyEventTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return info.param.name; });

class KeyTablesTest : public DeviceInputTest {};

TEST_F(KeyTablesTest, RangesMapInOrder) {
  struct Range {
    DWORD firstKeysym;
    int firstVk;
    int count;
  };
  const Range ranges[] = {
      {0xFFBE, VK_F1, 24},      // F1 to F24
      {0xFFB0, VK_NUMPAD0, 10},  // KP_0 to KP_9
      {0xFF91, VK_F1, 4},       // KP_F1 to KP_F4
      {0xFFAA, VK_MULTIPLY, 6},  // KP_Multiply to KP_Divide
  };
  CKeyMapper mapper;
  for (const Range& r : ranges) {
    for (int i = 0; i < r.count; ++i) {
      orvix::device::InputRecord::Instance().Clear();
      mapper.KeyEvent(r.firstKeysym + i, 1);
      EXPECT_EQ(KeyEvents(), (Events{{r.firstVk + i, 0}})) << std::hex << r.firstKeysym + i;
    }
  }
}

TEST_F(KeyTablesTest, NoKeysymTwiceAndNoCharWordIsMissing) {
  std::set<DWORD> keysyms;
  for (const KeysymKey& pair : KeysymKeyTable) EXPECT_TRUE(keysyms.insert(pair.keysym).second) << pair.keysym;
  for (DWORD word : CharKeyTable) {
    EXPECT_NE(static_cast<SHORT>(word), -1);
    EXPECT_EQ(word >> 16, 0u);
  }
}

TEST(CharToKeyCodeTest, CoversOnlyPrintableAscii) {
  struct {
    int c;
    int code;
  } const cases[] = {
      {0x00, -1}, {0x1F, -1}, {0x20, 0x020}, {'a', 0x041}, {'A', 0x141}, {'@', 0x132},
      {0x7F, 0x208}, {0x80, -1}, {0xE9, -1}, {0xFF, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharToKeyCode(static_cast<signed char>(c.c)), c.code) << std::hex << c.c;
  }
}

TEST_F(KeyTablesTest, SetKeyStateSendsOnlyChanges) {
  SetKeyState(VK_SHIFT, 0);  // already up
  SetKeyState(VK_SHIFT, 1);
  SetKeyState(VK_SHIFT, 1);  // already down
  SetKeyState(VK_SHIFT, 0);
  EXPECT_EQ(KeyEvents(), (Events{{VK_SHIFT, 0}, {VK_SHIFT, kUp}}));
}

TEST_F(KeyTablesTest, ReleaseModifiersLiftsWhatIsDown) {
  Hold({VK_RSHIFT, VK_LMENU});
  CKeyMapper::ReleaseModifiers();
  // A generic release acts on the left key, so a right Shift stays held.
  EXPECT_EQ(KeyEvents(), (Events{{VK_SHIFT, kUp}, {VK_MENU, kUp}}));
  EXPECT_FALSE(Down(VK_MENU));
}

}  // namespace
