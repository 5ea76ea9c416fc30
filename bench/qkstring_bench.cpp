// The string class's text operations on texts of a few kilobytes: the
// containment cache (the same text searched again vs. a new text each time),
// URL encoding, and Replace, whose cost grows with the occurrences.
#include <benchmark/benchmark.h>

#include <string>

#include "support/qkstring.h"

namespace {

std::u16string Sample(size_t length, WCHAR salt) {
  std::u16string text;
  while (text.size() < length) text += u"The Quick brown fox, 42 jumps! ";
  text.resize(length);
  text[0] = salt;
  return text;
}

void ContainsSameText(benchmark::State& state) {
  const CQKString text(Sample(size_t(state.range(0)), u'A').c_str());
  for (auto _ : state) benchmark::DoNotOptimize(text.Contains(u"JUMPS?", FALSE));
}
BENCHMARK(ContainsSameText)->Arg(256)->Arg(4096);

void ContainsAlternatingTexts(benchmark::State& state) {
  const CQKString a(Sample(size_t(state.range(0)), u'A').c_str());
  const CQKString b(Sample(size_t(state.range(0)), u'B').c_str());
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize((flip ? a : b).Contains(u"JUMPS?", FALSE));
    flip = !flip;
  }
}
BENCHMARK(ContainsAlternatingTexts)->Arg(256)->Arg(4096);

void UrlEncode(benchmark::State& state) {
  const CQKString text(Sample(size_t(state.range(0)), u'A').c_str());
  for (auto _ : state) benchmark::DoNotOptimize(text.UrlEncode());
}
BENCHMARK(UrlEncode)->Arg(256)->Arg(4096);

void ReplaceEveryBlank(benchmark::State& state) {
  const std::u16string sample = Sample(size_t(state.range(0)), u'A');
  for (auto _ : state) {
    CQKString text(sample.c_str());
    benchmark::DoNotOptimize(text.Replace(u" ", u"_"));
  }
}
BENCHMARK(ReplaceEveryBlank)->Arg(256)->Arg(4096);

}  // namespace
