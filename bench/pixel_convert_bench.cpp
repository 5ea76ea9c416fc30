// Pixel translation of one band of a 240 x 320 screen (a row of tiles, 64
// rows; input and output stay in the cache, as in the send thread): our row
// converters beside
// pixman's compositing (operator SRC) for the same pair of formats, and
// beside a memcpy of the output bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/pixel_converters.h"
#include "engine/pixel_translator.h"
#include "tests/engine/pixel_formats.h"

namespace {

constexpr int kWidth = 240, kHeight = 64, kPixels = kWidth * kHeight;

using orvix::test::MakeFormat;

const PixelFormat kRgb565 = MakeFormat(16, 31, 63, 31, 11, 5, 0);
const PixelFormat kXrgb = MakeFormat(32, 255, 255, 255, 16, 8, 0);
const PixelFormat kXbgr = MakeFormat(32, 255, 255, 255, 0, 8, 16);

template <typename T>
std::vector<T> Noise() {
  std::vector<T> v(kPixels);
  std::mt19937 random(1);
  for (T& p : v) p = static_cast<T>(random());
  return v;
}

struct Case {
  const PixelFormat& in;
  const PixelFormat& out;
  int builder;    // index into PixelConverterTable
  int converter;  // index into PixelConverterTable
  pixman_format_code_t pixIn, pixOut;
};

const Case k16to32{kRgb565, kXrgb, 2, 14, PIXMAN_r5g6b5, PIXMAN_x8r8g8b8};
const Case k32to16{kXrgb, kRgb565, 7, 25, PIXMAN_x8r8g8b8, PIXMAN_r5g6b5};
const Case k32to32{kXrgb, kXbgr, 8, 26, PIXMAN_x8r8g8b8, PIXMAN_x8b8g8r8};

void Finish(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kPixels); }

template <typename In>
void Ours(benchmark::State& state, const Case& c) {
  auto input = Noise<In>();
  std::vector<BYTE> output(kPixels * c.out.bitsPerPixel / 8);
  void* table = nullptr;
  PixelConverterTable[c.builder].build(&table, &c.in, &c.out);
  for (auto _ : state) {
    PixelConverterTable[c.converter].convert(table, &c.in, &c.out, input.data(), output.data(),
                                             kWidth * sizeof(In), kWidth, kHeight);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  free(table);
  Finish(state);
}

template <typename In>
void Pixman(benchmark::State& state, const Case& c) {
  auto input = Noise<In>();
  std::vector<BYTE> output(kPixels * c.out.bitsPerPixel / 8);
  pixman_image_t* src = pixman_image_create_bits(
      c.pixIn, kWidth, kHeight, reinterpret_cast<uint32_t*>(input.data()), kWidth * sizeof(In));
  pixman_image_t* dst = pixman_image_create_bits(c.pixOut, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(output.data()),
                                                 kWidth * c.out.bitsPerPixel / 8);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Finish(state);
}

void Memcpy(benchmark::State& state, int outBytes) {
  // The size of the translation's output. The destination sits 64 bytes off
  // the source's offset in a page: some memcpy implementations slow down many
  // times over when the two share it.
  const size_t size = kPixels * outBytes;
  std::vector<BYTE> from(size, 1), to(size + 64);
  for (auto _ : state) {
    memcpy(to.data() + 64, from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void Ours16(benchmark::State& state, const Case& c) { Ours<WORD>(state, c); }
void Ours32(benchmark::State& state, const Case& c) { Ours<DWORD>(state, c); }
// What the send thread runs: the translator's choice for the pair.
template <typename In>
void Translator(benchmark::State& state, const Case& c) {
  auto input = Noise<In>();
  std::vector<BYTE> output(kPixels * c.out.bitsPerPixel / 8);
  CPixelTranslator translator;
  translator.SetFormats(c.in, c.out);
  for (auto _ : state) {
    translator.Translate(input.data(), kWidth * sizeof(In), kWidth, kHeight, output.data());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  Finish(state);
}
void Translator32(benchmark::State& state, const Case& c) { Translator<DWORD>(state, c); }

void Pixman16(benchmark::State& state, const Case& c) { Pixman<WORD>(state, c); }
void Pixman32(benchmark::State& state, const Case& c) { Pixman<DWORD>(state, c); }

BENCHMARK_CAPTURE(Ours16, 16to32_packed, k16to32);
BENCHMARK_CAPTURE(Pixman16, 16to32, k16to32);
BENCHMARK_CAPTURE(Memcpy, 32bit_output, 4);
BENCHMARK_CAPTURE(Ours32, 32to16_channels, k32to16);
BENCHMARK_CAPTURE(Translator32, 32to16_vector, k32to16);
BENCHMARK_CAPTURE(Pixman32, 32to16, k32to16);
BENCHMARK_CAPTURE(Memcpy, 16bit_output, 2);
BENCHMARK_CAPTURE(Ours32, 32to32_channels, k32to32);
BENCHMARK_CAPTURE(Translator32, 32to32_vector, k32to32);
BENCHMARK_CAPTURE(Pixman32, 32to32, k32to32);

}  // namespace
