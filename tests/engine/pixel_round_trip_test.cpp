// Every pair of the formats viewers ask for: a colour translated from one
// format into the other lands on the nearest colour of the second, and
// translated back it is the first colour again within the precision of the
// coarser format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/pixel_formats.h"
#include "engine/pixel_translator.h"

namespace {

using namespace orvix::test;

struct Named {
  const char* name;
  PixelFormat format;
};
void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

const Named kFormats[] = {
    {"bgr233", Bgr233()},       {"rgb555", Rgb555()},       {"rgb565", Rgb565()},
    {"rgb565be", Rgb565(true)}, {"rgb888", Rgb888()},       {"rgb888be", Rgb888(true)},
    {"bgr888", Bgr888()},       {"bgr888be", Bgr888(true)},
};

struct Channels {
  DWORD c[3];
};

Channels Split(const PixelFormat& f, DWORD pixel) {
  return {{(pixel >> f.redShift) & f.redMax, (pixel >> f.greenShift) & f.greenMax,
           (pixel >> f.blueShift) & f.blueMax}};
}

const WORD& Max(const PixelFormat& f, int c) {
  return c == 0 ? f.redMax : c == 1 ? f.greenMax : f.blueMax;
}

// A pixel as the format lays it out in memory, read back into a value.
DWORD Load(const PixelFormat& f, const BYTE* bytes) {
  const int n = f.bitsPerPixel / 8;
  DWORD v = 0;
  for (int i = 0; i < n; ++i) v |= DWORD{bytes[f.bigEndian ? n - 1 - i : i]} << (8 * i);
  return v;
}

// The colours of a format: every pixel value up to 16 bits, a random sample
// with noise in the unused bits for 32.
std::vector<DWORD> Colours(const PixelFormat& f) {
  std::vector<DWORD> v;
  if (f.bitsPerPixel <= 16) {
    for (DWORD p = 0; p < (DWORD{1} << f.bitsPerPixel); ++p) v.push_back(p);
  } else {
    std::mt19937 random(7);
    for (int i = 0; i < 40000; ++i) v.push_back(static_cast<DWORD>(random()));
    v.push_back(0x00FFFFFF);
    v.push_back(0);
  }
  return v;
}

// Input pixels are machine-order values, so an input format carries the
// machine's byte order; the output is laid out in its own.
PixelFormat AsInput(PixelFormat f) {
  f.bigEndian = 0;
  return f;
}

std::vector<BYTE> Translate(const PixelFormat& in, const PixelFormat& out,
                            const std::vector<DWORD>& values) {
  std::vector<BYTE> input(values.size() * in.bitsPerPixel / 8);
  for (size_t i = 0; i < values.size(); ++i)
    for (int b = 0; b < in.bitsPerPixel / 8; ++b)
      input[i * in.bitsPerPixel / 8 + b] = static_cast<BYTE>(values[i] >> (8 * b));
  CPixelTranslator translator;
  EXPECT_TRUE(translator.SetFormats(AsInput(in), out));
  std::vector<BYTE> output(values.size() * out.bitsPerPixel / 8);
  const int width = static_cast<int>(values.size());
  translator.Translate(input.data(), width * in.bitsPerPixel / 8, width, 1, output.data());
  return output;
}

class PixelRoundTrip : public testing::TestWithParam<std::tuple<Named, Named>> {};

TEST_P(PixelRoundTrip, KeepsTheColoursWithinTheCoarserPrecision) {
  const PixelFormat& a = std::get<0>(GetParam()).format;
  const PixelFormat& b = std::get<1>(GetParam()).format;
  const std::vector<DWORD> colours = Colours(a);
  const std::vector<BYTE> there = Translate(a, b, colours);
  std::vector<DWORD> inB(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) inB[i] = Load(b, &there[i * b.bitsPerPixel / 8]);
  const std::vector<BYTE> back = Translate(b, a, inB);

  for (size_t i = 0; i < colours.size(); ++i) {
    const Channels original = Split(a, colours[i]);
    const Channels translated = Split(b, inB[i]);
    const Channels returned = Split(a, Load(a, &back[i * a.bitsPerPixel / 8]));
    // Translated pixels carry nothing outside their channels; copied ones are
    // the input's own bytes.
    if (!SamePixelLayout(AsInput(a), b)) {
      ASSERT_EQ(inB[i] & ~(DWORD{b.redMax} << b.redShift | DWORD{b.greenMax} << b.greenShift |
                           DWORD{b.blueMax} << b.blueShift),
                0u);
    }
    for (int c = 0; c < 3; ++c) {
      const int64_t ma = Max(a, c), mb = Max(b, c);
      const int64_t r = original.c[c], t = translated.c[c], rr = returned.c[c];
      // Nearest value: |t / mb - r / ma| <= 1 / (2 mb).
      ASSERT_LE(2 * std::llabs(t * ma - r * mb), ma) << std::hex << colours[i] << " channel " << c;
      // Back again: exact when the second format is at least as fine.
      const int64_t slack = mb >= ma ? 0 : (ma + mb) / (2 * mb);
      ASSERT_LE(std::llabs(rr - r), slack) << std::hex << colours[i] << " channel " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PixelRoundTrip,
                         testing::Combine(testing::ValuesIn(kFormats), testing::ValuesIn(kFormats)),
                         [](const testing::TestParamInfo<PixelRoundTrip::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_to_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
