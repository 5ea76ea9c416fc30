#include "engine/pixel_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixel_formats.h"
#include "platform/device/screen.h"

namespace {

using orvix::test::Bgr233;
using orvix::test::MakeFormat;
using orvix::test::Rgb565;
using orvix::test::Rgb888;
using orvix::test::Table;

TEST(PackedLookup, Rgb565ToRgb888) {
  const PixelFormat in = Rgb565(), out = Rgb888();
  Table t;
  BuildPackedLookup32(&t.p, &in, &out);
  ASSERT_NE(t.p, nullptr);
  const DWORD* e = t.As<DWORD>();
  EXPECT_EQ(e[0xFFFF], 0x00FFFFFFu);
  EXPECT_EQ(e[0x0841], 0x00080808u);  // red 1, green 2, blue 1
  EXPECT_EQ(e[0], 0u);
  EXPECT_EQ(e[0xF800], 0x00FF0000u);
  EXPECT_EQ(e[0x07E0], 0x0000FF00u);
}

// The same scaling rule in the packed builders and the channel fillers.
TEST(ChannelLookups, AgreeWithPackedLookupForEveryInputPixel) {
  const PixelFormat in = Rgb565(), out = MakeFormat(32, 1023, 1023, 1023, 20, 10, 0);
  Table packed, channels;
  BuildPackedLookup32(&packed.p, &in, &out);
  BuildChannelLookups32(&channels.p, &in, &out);
  const DWORD* p = packed.As<DWORD>();
  const DWORD* c = channels.As<DWORD>();
  for (DWORD v = 0; v <= 0xFFFF; ++v) {
    const DWORD fromChannels = c[(v >> 11) & 31] | c[32 + ((v >> 5) & 63)] | c[96 + (v & 31)];
    ASSERT_EQ(p[v], fromChannels) << std::hex << v;
  }
}

TEST(ChannelLookups, Rgb565ToRgb888Layout) {
  const PixelFormat in = Rgb565(), out = Rgb888();
  Table t;
  BuildChannelLookups32(&t.p, &in, &out);
  const DWORD* red = t.As<DWORD>();
  const DWORD* green = red + 32;
  const DWORD* blue = green + 64;  // 32 + 64 + 32 = 128 entries in all
  const struct {
    int j;
    DWORD value;
  } fiveBit[] = {{0, 0}, {1, 8}, {15, 123}, {16, 132}, {30, 247}, {31, 255}},
    sixBit[] = {{0, 0}, {1, 4}, {32, 130}, {63, 255}};
  for (const auto& c : fiveBit) {
    EXPECT_EQ(red[c.j], c.value << 16) << c.j;
    EXPECT_EQ(blue[c.j], c.value) << c.j;
  }
  for (const auto& c : sixBit) EXPECT_EQ(green[c.j], c.value << 8) << c.j;
}

TEST(ChannelLookups, Rgb888ToRgb565) {
  const PixelFormat in = Rgb888(), out = Rgb565();
  Table t;
  BuildChannelLookups16(&t.p, &in, &out);
  const WORD* red = t.As<WORD>();
  const WORD* green = red + 256;
  const WORD* blue = green + 256;
  const struct {
    int j, value;
  } cases[] = {{0, 0}, {4, 0}, {8, 1}, {127, 15}, {128, 16}, {255, 31}};
  for (const auto& c : cases) EXPECT_EQ(red[c.j], c.value << 11) << c.j;
  EXPECT_EQ(red[255] | green[128] | blue[64], 0xFC08);  // pixel 0x00FF8040
}

// Entries are stored in the output's byte order when the flags differ.
TEST(Lookups, SwapBytesWhenByteOrdersDiffer) {
  const PixelFormat in = Rgb565();
  const PixelFormat out16 = Rgb565(true), out32 = Rgb888(true);
  PixelFormat out8 = Bgr233();
  out8.bigEndian = 1;
  Table p16, p32, p8, c16, c32, c8;
  BuildPackedLookup16(&p16.p, &in, &out16);
  BuildPackedLookup32(&p32.p, &in, &out32);
  BuildPackedLookup8(&p8.p, &in, &out8);
  BuildChannelLookups16(&c16.p, &in, &out16);
  BuildChannelLookups32(&c32.p, &in, &out32);
  BuildChannelLookups8(&c8.p, &in, &out8);
  EXPECT_EQ(p16.As<WORD>()[0xF800], 0x00F8);
  EXPECT_EQ(p32.As<DWORD>()[0xF800], 0x0000FF00u);
  EXPECT_EQ(p8.As<BYTE>()[0xF800], 0x07);  // 8-bit entries never change
  EXPECT_EQ(c16.As<WORD>()[31], 0x00F8);
  EXPECT_EQ(c32.As<DWORD>()[31], 0x0000FF00u);
  EXPECT_EQ(c8.As<BYTE>()[31], 0x07);
}

TEST(ChannelFill, SixteenBitMaximaScaleWithoutOverflow) {
  std::vector<DWORD> t(65536);
  FillChannelLookup32(t.data(), 65535, 65535, 0, 0);
  for (DWORD j : {0u, 1u, 46341u, 65534u, 65535u}) EXPECT_EQ(t[j], j);
  FillChannelLookup32(t.data(), 65535, 255, 8, 0);
  EXPECT_EQ(t[32767], 127u << 8);
  EXPECT_EQ(t[32768], 128u << 8);
  EXPECT_EQ(t[65535], 255u << 8);
  std::vector<WORD> w(256);
  FillChannelLookup16(w.data(), 255, 65535, 0, 1);
  EXPECT_EQ(w[255], 0xFFFF);
  EXPECT_EQ(w[1], 0x0101);  // 257, swapped
}

TEST(ChannelFill, ShiftsOfThirtyTwoOrMoreGiveZero) {
  DWORD t[2] = {7, 7};
  FillChannelLookup32(t, 1, 1, 31, 0);
  EXPECT_EQ(t[1], 0x80000000u);
  FillChannelLookup32(t, 1, 1, 32, 0);
  EXPECT_EQ(t[1], 0u);
  FillChannelLookup32(t, 1, 1, 255, 0);
  EXPECT_EQ(t[1], 0u);
  WORD w[2] = {7, 7};
  FillChannelLookup16(w, 1, 1, 16, 0);  // cut to the entry width
  EXPECT_EQ(w[1], 0);
}

TEST(PackedLookup, EntryCountFollowsInputBits) {
  const PixelFormat in4 = MakeFormat(4, 1, 3, 1, 3, 1, 0), out = Rgb888();
  Table t;
  BuildPackedLookup32(&t.p, &in4, &out);
  const DWORD* e = t.As<DWORD>();
  EXPECT_EQ(e[0], 0u);
  EXPECT_EQ(e[15], 0x00FFFFFFu);
  EXPECT_EQ(e[0b0010], 0x00005500u);  // green 1 of 3
  // 32 bits or more: a table of no entries, nothing written (ASan sees writes).
  const PixelFormat in32 = Rgb888();
  BuildPackedLookup32(&t.p, &in32, &out);
}

TEST(Lookups, RebuildingThroughTheSamePointerReplacesTheTable) {
  const PixelFormat in = Rgb565(), out = Rgb888();
  Table t;
  BuildChannelLookups32(&t.p, &in, &out);
  BuildPackedLookup32(&t.p, &in, &out);  // frees the block first (the leak check sees it)
  EXPECT_EQ(t.As<DWORD>()[0xFFFF], 0x00FFFFFFu);
}

// The device's palette display: 8 bits of 3-3-2 colours, 4 bits of 16 greys.
class PaletteLookup : public testing::Test {
 protected:
  void Show(int depth) {
    ASSERT_TRUE(orvix::device::Screen::Instance().Configure({240, 320, depth}));
  }
  void TearDown() override { orvix::device::Screen::Instance().Configure({240, 320, 16}); }
};

TEST_F(PaletteLookup, ScalesPaletteBytesToTheOutputMaxima) {
  Show(8);
  const PixelFormat in = MakeFormat(8, 7, 7, 3, 5, 2, 0), out = Bgr233();
  Table t8, t16;
  BuildPaletteLookup8(&t8.p, &in, &out);
  // Colour number i is red i >> 5, green (i >> 2) & 7, blue i & 3 on the
  // device: each scales back to its own value.
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(t8.As<BYTE>()[i], (i >> 5) | ((i >> 2) & 7) << 3 | (i & 3) << 6) << i;
  const PixelFormat out16 = Rgb565(true);
  BuildPaletteLookup16(&t16.p, &in, &out16);
  EXPECT_EQ(t16.As<WORD>()[0xFF], 0xFFFF);
  EXPECT_EQ(t16.As<WORD>()[0xE0], 0x00F8);  // pure red, swapped
}

TEST_F(PaletteLookup, ColourNumbersPastThePaletteAreBlack) {
  Show(4);
  const PixelFormat in = MakeFormat(8, 7, 7, 3, 5, 2, 0), out = Rgb888();
  Table t;
  BuildPaletteLookup32(&t.p, &in, &out);
  const DWORD* e = t.As<DWORD>();
  EXPECT_EQ(e[15], 0x00FFFFFFu);
  EXPECT_EQ(e[1], 0x00111111u);
  for (int i = 16; i < 256; ++i) ASSERT_EQ(e[i], 0u) << i;
  // More colour numbers than the palette's 256: the rest are black too.
  const PixelFormat in16 = MakeFormat(16, 31, 63, 31, 11, 5, 0);
  BuildPaletteLookup32(&t.p, &in16, &out);
  EXPECT_EQ(t.As<DWORD>()[15], 0x00FFFFFFu);
  EXPECT_EQ(t.As<DWORD>()[65535], 0u);
}

TEST_F(PaletteLookup, NoPaletteLeavesTheTableAllocated) {
  Show(16);
  const PixelFormat in = MakeFormat(8, 7, 7, 3, 5, 2, 0), out = Rgb888();
  Table t;
  BuildPaletteLookup32(&t.p, &in, &out);
  EXPECT_NE(t.p, nullptr);
}

}  // namespace
