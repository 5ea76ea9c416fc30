#include "engine/xrgb_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/pixel_converters.h"
#include "engine/pixel_formats.h"

namespace {

using namespace orvix::test;

// Pixel for pixel what the channel lookups give, over random output formats
// (maxima up to 255, shifts up to 40, both byte orders, three widths) and
// widths that leave row tails, with a stride wider than a row.
TEST(ConvertXrgb8888, GivesWhatTheChannelLookupsGive) {
  std::mt19937 random(3);
  const PixelFormat in = Rgb888();
  const int bits[] = {8, 16, 32};
  for (int round = 0; round < 300; ++round) {
    PixelFormat out =
        MakeFormat(bits[round % 3], 1 + random() % 255, 1 + random() % 255, 1 + random() % 255,
                   random() % 41, random() % 41, random() % 41, random() % 2);
    if (round < 3) out = MakeFormat(bits[round], 255, 255, 255, 0, 8, 16, true);
    ASSERT_TRUE(CanConvertXrgb8888(in, out));
    const int width = 1 + static_cast<int>(random() % 40), rows = 3, stride = (width + 3) * 4;
    std::vector<DWORD> input(static_cast<size_t>(stride / 4 * rows));
    for (DWORD& p : input) p = static_cast<DWORD>(random());
    const int outBytes = out.bitsPerPixel / 8;
    std::vector<BYTE> expected(static_cast<size_t>(width * rows * outBytes));
    std::vector<BYTE> got(expected.size());
    Table t;
    const int d = out.bitsPerPixel == 8 ? 0 : out.bitsPerPixel == 16 ? 1 : 2;
    PixelConverterTable[6 + d].build(&t.p, &in, &out);
    PixelConverterTable[24 + d].convert(t.p, &in, &out, input.data(), expected.data(), stride,
                                        width, rows);
    ConvertXrgb8888(out, input.data(), got.data(), stride, width, rows);
    ASSERT_EQ(got, expected) << "round " << round << ", " << int(out.bitsPerPixel) << " bits";
  }
}

TEST(ConvertXrgb8888, ServesOnlyTheScreenLayoutIntoNarrowChannels) {
  EXPECT_FALSE(CanConvertXrgb8888(Bgr888(), Rgb565()));
  EXPECT_FALSE(CanConvertXrgb8888(Rgb888(true), Rgb565()));
  EXPECT_FALSE(CanConvertXrgb8888(Rgb888(), MakeFormat(32, 1023, 1023, 1023, 20, 10, 0)));
  EXPECT_FALSE(CanConvertXrgb8888(Rgb565(), Rgb888()));
}

}  // namespace
