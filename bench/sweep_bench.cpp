// One sweep of the send thread over a screen that has not changed, beside a
// memcmp of the same number of bytes: the sweep captures each tile, XORs it
// with the shadow image and looks for a changed row, so it should cost a
// small multiple of comparing the two images outright. The same sweep with
// the pointer over the desktop (where the arrow differs from what lies
// beneath it) should cost what it costs with the pointer hidden, bar drawing
// the arrow into the capture of its tile: that tile compares equal like the
// others and sends nothing. The pauses between tile rows are left out;
// allocations during the sweeps are counted (there should be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/send_sweep.h"
#include "engine/send_thread.h"
#include "platform/device/cursor.h"
#include "platform/device/pixel_memory.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

std::atomic<long> g_allocations{0};

void Sweep(SweepState* state) {
  for (int row = 0; row < state->rows; ++row) SweepTileRow(state, row, /*pause=*/false);
}

// The sweeps that are timed, out of line so that an instruction count
// (callgrind --toggle-collect='*TimedSweep*') takes them alone.
__attribute__((noinline)) void TimedSweep(SweepState* state) { Sweep(state); }

orvix::device::ScreenGeometry GeometryOf(const benchmark::State& st) {
  return {int(st.range(0)), int(st.range(1)), int(st.range(2))};
}

void UnchangedSweep(benchmark::State& st, bool pointer) {
  auto geometry = GeometryOf(st);
  orvix::device::Screen::Instance().Configure(geometry);  // the device's desktop
  auto& cursor = orvix::device::Cursor::Instance();
  if (pointer) {
    cursor.SetImage(orvix::device::CursorImage::Arrow());
    cursor.SetPosition(geometry.width / 2, geometry.height / 2);  // where it starts
  } else {
    cursor.Hide();
  }
  auto sender = std::make_unique<CSendThread>();
  sender->m_socket = 0;  // no viewer: what the first sweep sends goes nowhere
  SweepState state;
  if (!SetUpSweep(sender.get(), &state)) {
    st.SkipWithError("set-up failed");
    return;
  }
  // With no viewer each send fails, which ends that tile row's sweep; so a
  // sweep per column brings every tile of the shadow image up to the screen.
  for (int column = 0; column <= state.columns; ++column) Sweep(&state);
  const long before = g_allocations.load();
  for (auto _ : st) TimedSweep(&state);
  const long allocations = g_allocations.load() - before;
  const int64_t bytes = int64_t(state.shadowWidth) * state.shadowHeight * state.bytesPerPixel;
  st.SetBytesProcessed(st.iterations() * bytes);
  st.counters["allocations"] = double(allocations);
  if (allocations != 0) st.SkipWithError("a sweep allocated memory");
  ReleaseSweep(&state);
  cursor.SetImage(orvix::device::CursorImage::Arrow());
}

void BM_UnchangedSweep(benchmark::State& st) { UnchangedSweep(st, /*pointer=*/false); }
void BM_UnchangedSweepWithPointer(benchmark::State& st) { UnchangedSweep(st, /*pointer=*/true); }

void BM_Memcmp(benchmark::State& st) {
  auto g = GeometryOf(st);
  const size_t bytes = size_t(g.width) * g.height * (g.depth > 16 ? 4 : g.depth / 8);
  // Laid out as the images are (cache-line aligned), so that neither side
  // gains from alignment.
  orvix::device::PixelMemory screen, shadow;
  screen.Assign(bytes);
  shadow.Assign(bytes);
  std::memset(screen.data(), 0x5A, bytes);
  std::memset(shadow.data(), 0x5A, bytes);
  for (auto _ : st) {
    int result = std::memcmp(screen.data(), shadow.data(), bytes);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations() * bytes));
}

}  // namespace

// Counts every allocation. Kept out of line, so that the compiler does not
// pair the malloc inside with the library's delete.
__attribute__((noinline)) void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

__attribute__((noinline)) void* operator new(size_t size, std::align_val_t alignment) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  size_t align = std::max(size_t(alignment), sizeof(void*));
  if (void* p = std::aligned_alloc(align, (std::max(size, size_t(1)) + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }

BENCHMARK(BM_UnchangedSweep)->Args({240, 320, 16})->Args({800, 480, 32})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedSweepWithPointer)->Args({240, 320, 16})->Args({800, 480, 32})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcmp)->Args({240, 320, 16})->Args({800, 480, 32})->Unit(benchmark::kMicrosecond);
