#include "engine/viewer_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/pixel_formats.h"
#include "platform/platform.h"

namespace {

using namespace orvix::test;

TEST(CViewerFormat, HandsEachChangeToTheSendThreadOnce) {
  CViewerFormat slot;
  unsigned seen = 0;
  bool requested = true;
  PixelFormat f{};
  EXPECT_FALSE(slot.Take(&seen, &requested, &f));  // nothing asked for yet

  PixelFormat asked = Rgb565();
  asked.bigEndian = 9;
  ASSERT_TRUE(slot.Accept(asked));
  ASSERT_TRUE(slot.Take(&seen, &requested, &f));
  EXPECT_TRUE(requested);
  EXPECT_EQ(f.redShift, 11);
  EXPECT_EQ(f.bigEndian, 1);
  EXPECT_FALSE(slot.Take(&seen, &requested, &f));

  slot.Reset();
  ASSERT_TRUE(slot.Take(&seen, &requested, &f));
  EXPECT_FALSE(requested);
}

TEST(CViewerFormat, RefusesWhatCannotBeServedWithTheReasonInTheDebugOutput) {
  CViewerFormat slot;
  ASSERT_TRUE(slot.Accept(Rgb888()));
  unsigned seen = 0;
  bool requested;
  PixelFormat f;
  ASSERT_TRUE(slot.Take(&seen, &requested, &f));

  PixelFormat colourMap = Bgr233();
  colourMap.trueColour = 0;
  orvix::platform::DebugCapture debug;
  EXPECT_FALSE(slot.Accept(colourMap));
  EXPECT_TRUE(debug.Contains(u"SetPixelFormat: cannot serve 8 bits per pixel (colour map requested)"))
      << debug.Joined();
  EXPECT_FALSE(slot.Take(&seen, &requested, &f));  // the format in force stays
}

// The send thread never sees half of one format and half of another.
TEST(CViewerFormat, HandoffBetweenThreadsIsWhole) {
  CViewerFormat slot;
  const PixelFormat a = Rgb565(), b = Bgr888(true);
  std::atomic<bool> done{false};
  std::thread server([&] {
    for (int i = 0; i < 20000; ++i) slot.Accept(i % 2 ? a : b);
    done = true;
  });
  unsigned seen = 0;
  int taken = 0;
  while (!done) {
    bool requested;
    PixelFormat f;
    if (!slot.Take(&seen, &requested, &f)) continue;
    ++taken;
    ASSERT_TRUE(memcmp(&f, &a, sizeof f) == 0 || memcmp(&f, &b, sizeof f) == 0);
  }
  server.join();
  bool requested;
  PixelFormat last;
  if (slot.Take(&seen, &requested, &last)) ++taken;
  EXPECT_GT(taken, 0);
}

}  // namespace
