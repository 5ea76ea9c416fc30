// A device with nothing held, an empty input record and the default screen,
// for tests of pointer and key injection.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/device/input_record.h"

class DeviceInputTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Holds these keys as the device's own user would.
  static void Hold(std::initializer_list<uint8_t> keys);
  // The recorded key events as (virtual key, flags).
  static std::vector<std::pair<int, uint32_t>> KeyEvents();
  static std::vector<orvix::device::MouseEventRecord> MouseEvents();
};
