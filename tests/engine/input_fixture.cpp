#include "input_fixture.h"

#include "platform/device/keyboard.h"
#include "platform/device/mouse.h"
#include "platform/device/screen.h"

using namespace orvix::device;

namespace {

void Reset() {
  Keyboard::Instance().ReleaseAll();
  Mouse::Instance().ReleaseAll();
  InputRecord::Instance().Clear();
  Screen::Instance().Configure(ScreenGeometry{});
}

}  // namespace

void DeviceInputTest::SetUp() { Reset(); }

void DeviceInputTest::TearDown() { Reset(); }

void DeviceInputTest::Hold(std::initializer_list<uint8_t> keys) {
  for (uint8_t key : keys) Keyboard::Instance().Press(key);
}

std::vector<std::pair<int, uint32_t>> DeviceInputTest::KeyEvents() {
  std::vector<std::pair<int, uint32_t>> events;
  for (const auto& e : InputRecord::Instance().KeyEvents()) events.emplace_back(e.key, e.flags);
  return events;
}

std::vector<MouseEventRecord> DeviceInputTest::MouseEvents() { return InputRecord::Instance().MouseEvents(); }
