#include "engine/pixel_translator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixel_formats.h"

namespace {

using namespace orvix::test;

TEST(IsServablePixelFormat, AcceptsTrueColourOfEightSixteenOrThirtyTwoBits) {
  PixelFormat maxima = MakeFormat(32, 65535, 255, 255, 16, 8, 0);
  maxima.redShift = 16;
  maxima.bigEndian = 7;  // any nonzero flag means big-endian
  for (const PixelFormat& f : {Bgr233(), Rgb555(), Rgb565(true), Rgb888(), Bgr888(true),
                               MakeFormat(8, 3, 3, 3, 4, 0, 2), maxima}) {
    EXPECT_TRUE(IsServablePixelFormat(f));
  }
}

TEST(IsServablePixelFormat, RefusesWhatCannotBeServedAndSaysWhy) {
  PixelFormat colourMap = Bgr233();
  colourMap.trueColour = 0;
  const struct {
    PixelFormat format;
    std::u16string reason;
  } cases[] = {
      {MakeFormat(24, 255, 255, 255, 16, 8, 0), u"bits per pixel not 8, 16 or 32"},
      {MakeFormat(4, 1, 1, 1, 0, 1, 2), u"bits per pixel not 8, 16 or 32"},
      {colourMap, u"colour map requested"},
      {MakeFormat(16, 31, 0, 31, 11, 5, 0), u"a colour maximum of 0"},
      {MakeFormat(16, 31, 63, 31, 16, 5, 0), u"a colour shift outside the pixel"},
      {MakeFormat(32, 255, 255, 255, 0, 8, 200), u"a colour shift outside the pixel"},
      {MakeFormat(16, 63, 63, 31, 11, 5, 0), u"a colour maximum too large for the pixel"},
      {MakeFormat(8, 255, 7, 3, 1, 3, 6), u"a colour maximum too large for the pixel"},
      {MakeFormat(32, 65535, 255, 255, 17, 8, 0), u"a colour maximum too large for the pixel"},
  };
  for (const auto& c : cases) {
    LPCWSTR reason = nullptr;
    EXPECT_FALSE(IsServablePixelFormat(c.format, &reason));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(std::u16string(reason), c.reason);
  }
}

TEST(CPixelTranslator, CopiesEqualLayoutsAndTranslatesOthers) {
  CPixelTranslator t;
  EXPECT_EQ(t.OutputBytesPerPixel(), 0);
  ASSERT_TRUE(t.SetFormats(Rgb555(), Rgb555()));
  EXPECT_TRUE(t.Copies());
  EXPECT_EQ(t.OutputBytesPerPixel(), 2);
  PixelFormat otherDepthField = Rgb888();
  otherDepthField.depth = 32;
  ASSERT_TRUE(t.SetFormats(Rgb888(), otherDepthField));
  EXPECT_TRUE(t.Copies());
  ASSERT_TRUE(t.SetFormats(Rgb888(), Rgb888(true)));
  EXPECT_FALSE(t.Copies());
  EXPECT_FALSE(t.SetFormats(Rgb555(), MakeFormat(24, 255, 255, 255, 16, 8, 0)));
  EXPECT_EQ(t.OutputBytesPerPixel(), 0);
}

// A bottom-up image read from its top row down: a negative stride.
TEST(CPixelTranslator, ReadsBottomUpRowsWithANegativeStride) {
  const std::vector<WORD> image = {0x001F, 0x0000,   // memory row 0: the bottom row
                                   0x7C00, 0x03E0};  // memory row 1: the top row
  for (const PixelFormat& out : {Rgb555(), Rgb888(true)}) {
    CPixelTranslator t;
    ASSERT_TRUE(t.SetFormats(Rgb555(), out));
    std::vector<BYTE> result(4 * t.OutputBytesPerPixel());
    t.Translate(&image[2], -4, 2, 2, result.data());
    const std::vector<BYTE> expected =
        out.bitsPerPixel == 16
            ? std::vector<BYTE>{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x00, 0x00}
            : std::vector<BYTE>{0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(result, expected);
  }
}

}  // namespace
