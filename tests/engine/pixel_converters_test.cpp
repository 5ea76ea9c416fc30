#include "engine/pixel_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/pixel_formats.h"

namespace {

using orvix::test::Rgb565;
using orvix::test::Rgb888;
using orvix::test::Table;

template <typename T>
std::vector<T> Iota(size_t count, T first = 0) {
  std::vector<T> v(count);
  std::iota(v.begin(), v.end(), first);
  return v;
}

// Input rows begin a whole number of input pixels apart (the stride taken
// down), output rows follow one another without a gap.
TEST(RowConverters, StepTheInputByWholePixelsAndPackTheOutput) {
  const PixelFormat f{};
  const auto table8 = Iota<WORD>(256, 1000);
  const auto in8 = Iota<BYTE>(200);
  std::vector<WORD> out16(161, 0xAAAA);
  ConvertByLookup8to16(table8.data(), &f, &f, in8.data(), out16.data(), 100, 80, 2);
  EXPECT_EQ(out16[79], 1000 + 79);
  EXPECT_EQ(out16[80], 1000 + 100);  // the second row is read from byte 100
  EXPECT_EQ(out16[159], 1000 + 179);
  EXPECT_EQ(out16[160], 0xAAAA);  // 160 pixels, 320 bytes

  const auto table16 = Iota<BYTE>(65536);
  const auto in16 = Iota<WORD>(160);
  std::vector<BYTE> out8(160);
  ConvertByLookup16to8(table16.data(), &f, &f, in16.data(), out8.data(), 161, 80, 2);
  EXPECT_EQ(out8[80], 80);  // stride 161: the second row begins at byte 160

  const auto in32 = Iota<DWORD>(160);
  std::vector<DWORD> out32(160);
  const PixelFormat identity = orvix::test::MakeFormat(32, 255, 255, 255, 0, 8, 16);
  Table channels;
  BuildChannelLookups32(&channels.p, &identity, &identity);
  ConvertByChannelLookups32to32(channels.p, &identity, &identity, in32.data(), out32.data(), 322,
                                80, 2);
  EXPECT_EQ(out32[80], 80u);  // stride 322: the second row begins at byte 320
  EXPECT_EQ(out32[159], 159u);
}

TEST(RowConverters, ChannelAndPackedLookupsGiveTheSamePixels) {
  const PixelFormat in = Rgb565(), out = Rgb888();
  Table packed, channels;
  BuildPackedLookup32(&packed.p, &in, &out);
  BuildChannelLookups32(&channels.p, &in, &out);
  const WORD pixels[] = {0x0841, 0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x1234};
  DWORD byPacked[7], byChannels[7];
  ConvertByLookup16to32(packed.p, &in, &out, pixels, byPacked, sizeof pixels, 7, 1);
  ConvertByChannelLookups16to32(channels.p, &in, &out, pixels, byChannels, sizeof pixels, 7, 1);
  EXPECT_EQ(byChannels[0], 0x00080808u);
  EXPECT_EQ(byChannels[1], 0x00FFFFFFu);
  EXPECT_EQ(0, memcmp(byPacked, byChannels, sizeof byPacked));
}

// Bits outside the channels (the fourth byte of a 32-bit pixel) are masked
// off, and a channel shifted past the pixel reads as 0.
TEST(RowConverters, ChannelLookupsReadOnlyTheChannelBits) {
  PixelFormat in = Rgb888();
  const PixelFormat out = Rgb565();
  Table t;
  BuildChannelLookups16(&t.p, &in, &out);
  const DWORD pixels[] = {0xFFFF8040, 0x7F000000};
  WORD result[2];
  ConvertByChannelLookups32to16(t.p, &in, &out, pixels, result, 8, 2, 1);
  EXPECT_EQ(result[0], 0xFC08);
  EXPECT_EQ(result[1], 0);
  in.redShift = 40;
  ConvertByChannelLookups32to16(t.p, &in, &out, pixels, result, 8, 1, 1);
  EXPECT_EQ(result[0], 0x0408);
}

TEST(RowConverters, NothingIsWrittenForNoRowsOrNoWidth) {
  const PixelFormat f = Rgb888();
  const auto table = Iota<DWORD>(256);
  const BYTE in[16] = {1, 2, 3, 4};
  DWORD out[4] = {9, 9, 9, 9};
  for (int rows : {0, -1}) {
    ConvertByLookup8to32(table.data(), &f, &f, in, out, 4, 4, rows);
    CopyPixelRows(nullptr, &f, &f, in, out, 4, 4, rows);
  }
  ConvertByLookup8to32(table.data(), &f, &f, in, out, 4, 0, 3);
  CopyPixelRows(nullptr, &f, &f, in, out, 4, 0, 3);
  for (DWORD v : out) EXPECT_EQ(v, 9u);
}

TEST(CopyPixelRows, StepsTheInputByTheStrideInBytes) {
  const PixelFormat f = Rgb565();
  const auto in = Iota<BYTE>(600);
  std::vector<BYTE> out(481, 0xEE);
  CopyPixelRows(nullptr, &f, &f, in.data(), out.data(), 200, 80, 3);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(0, memcmp(&out[row * 160], &in[row * 200], 160)) << row;
  EXPECT_EQ(out[480], 0xEE);
}

// Pixels of a given width in machine order, to and from bytes.
std::vector<BYTE> Pack(int bits, std::initializer_list<DWORD> values) {
  std::vector<BYTE> bytes;
  for (DWORD v : values)
    for (int b = 0; b < bits / 8; ++b) bytes.push_back(static_cast<BYTE>(v >> (8 * b)));
  return bytes;
}

// The layout of the table: builders by kind and output depth, then the
// one-table and channel converters by input and output depth, each reading
// and writing its own widths.
TEST(PixelConverterTable, IndexesFollowKindAndDepths) {
  const int bits[] = {8, 16, 32};
  for (int i = 0; i < 3; ++i) {
    for (int o = 0; o < 3; ++o) {
      SCOPED_TRACE(testing::Message() << bits[i] << " to " << bits[o]);
      // An identity between two formats of 4-1-1 bits.
      const PixelFormat in = orvix::test::MakeFormat(bits[i], 15, 1, 1, 0, 4, 5);
      const PixelFormat out = orvix::test::MakeFormat(bits[o], 15, 1, 1, 0, 4, 5);
      const auto input = Pack(bits[i], {5, 0x3A});
      std::vector<BYTE> result(8, 0xEE);

      Table channels;
      PixelConverterTable[3 * 2 + o].build(&channels.p, &in, &out);
      PixelConverterTable[18 + 3 * i + o].convert(channels.p, &in, &out, input.data(),
                                                  result.data(), 0, 2, 1);
      auto expected = Pack(bits[o], {5, 0x3A});
      expected.resize(8, 0xEE);
      EXPECT_EQ(result, expected);

      const PixelFormat in8 = orvix::test::MakeFormat(8, 15, 1, 1, 0, 4, 5);
      Table packed;
      PixelConverterTable[3 * 0 + o].build(&packed.p, &in8, &out);
      std::fill(result.begin(), result.end(), 0xEE);
      PixelConverterTable[9 + 3 * i + o].convert(packed.p, &in, &out, input.data(), result.data(),
                                                 0, 2, 1);
      EXPECT_EQ(result, expected);
    }
  }
}

}  // namespace
