#include "platform/input/key_input.h"

#include "platform/device/input_record.h"
#include "platform/device/keyboard.h"

namespace {

using orvix::device::Keyboard;

// The key a virtual key acts on: the generic modifiers press the left one.
BYTE PhysicalKey(BYTE vk) {
  switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return vk;
  }
}

}  // namespace

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  Keyboard::Instance().Set(PhysicalKey(vk), !(flags & KEYEVENTF_KEYUP));
  // Recorded last, so that whoever waits for the event finds its effect.
  orvix::device::InputRecord::Instance().Add(orvix::device::KeyEventRecord{vk, scan, flags, extraInfo});
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 0xFF) return 0;
  const auto& keyboard = Keyboard::Instance();
  auto down = [&](int key) { return keyboard.IsDown(static_cast<uint8_t>(key)); };
  bool isDown;
  switch (vk) {
    case VK_SHIFT: isDown = down(VK_LSHIFT) || down(VK_RSHIFT); break;
    case VK_CONTROL: isDown = down(VK_LCONTROL) || down(VK_RCONTROL); break;
    case VK_MENU: isDown = down(VK_LMENU) || down(VK_RMENU); break;
    default: isDown = down(vk); break;
  }
  return isDown ? static_cast<SHORT>(0x8000) : 0;
}
