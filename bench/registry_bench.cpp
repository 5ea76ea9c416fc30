// Cost of the registry's write-through (whole file rewritten, flushed and
// renamed per change) and of reads, against registries of a few sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/platform.h"
#include "platform/text/unicode.h"
#include "support/qkregistry.h"

namespace {

// A registry with `values` values besides the one the benchmark uses.
void Fill(int values) {
  CQKRegistry key(HKEY_LOCAL_MACHINE, u"\\Bench\\Filler", TRUE);
  for (int i = 0; i < values; ++i) {
    std::u16string name = orvix::platform::FromUtf8("value " + std::to_string(i));
    key.WriteString(name.c_str(), u"some text of moderate length");
  }
}

void BM_WriteDword(benchmark::State& state) {
  orvix::platform::TemporaryRegistry registry;
  Fill(int(state.range(0)));
  CQKRegistry key(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrane\\Orvix Svr", TRUE);
  DWORD n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(key.WriteDword(u"Port", n++));
}
BENCHMARK(BM_WriteDword)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadString(benchmark::State& state) {
  orvix::platform::TemporaryRegistry registry;
  Fill(int(state.range(0)));
  CQKRegistry key(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrane\\Orvix Svr", TRUE);
  key.WriteString(u"Server Name", u"Pocket PC");
  for (auto _ : state) benchmark::DoNotOptimize(key.ReadString(u"Server Name", u"d").GetLength());
}
BENCHMARK(BM_ReadString)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
