// What a still screen costs with one viewer connected and idle: how often
// each of the server's threads wakes, and the process's CPU time. Between
// two looks at every task's context-switch counts (/proc/self/task) the
// viewer sends nothing and reads nothing and the main thread sleeps, so
// what switches is the server alone.
//
// Expected: the send thread wakes once per tile row, 20 times a second
// (its 50 ms pause before each row); the server thread, in the
// client-message loop, sleeps until the viewer sends or the screen turns,
// under once a second; so the whole process, bar the main thread, about 20
// a second at a 5-row grid (240x320). A server thread that waits in row
// pauses shows about 20 a second of its own. Nothing should reach the
// viewer during the window (window_bytes).
//
// The window is 10 s, or ORVIX_BENCH_IDLE_SECONDS. Counters are per second
// of the window; the console shows 0.2 as "200m".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/raw_viewer.h"
#include "common/thread_probe.h"
#include "engine/rfb_server.h"
#include "engine/send_thread.h"
#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"
#include "server_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double WindowSeconds() {
  const char* text = std::getenv("ORVIX_BENCH_IDLE_SECONDS");
  char* end = nullptr;
  const double seconds = text ? std::strtod(text, &end) : 0;
  return text && end != text && *end == '\0' && seconds > 0 ? seconds : 10;
}

struct Switches {
  long voluntary = 0;    // the task slept: each one a wake-up
  long involuntary = 0;  // the task was preempted
};

// Every task of the process by kernel tid.
std::map<int, Switches> ReadTaskSwitches() {
  std::map<int, Switches> tasks;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream status(entry.path() / "status");
    Switches s;
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        s.voluntary = std::atol(line.c_str() + line.find(':') + 1);
      else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        s.involuntary = std::atol(line.c_str() + line.find(':') + 1);
    }
    tasks[std::atoi(entry.path().filename().c_str())] = s;
  }
  return tasks;
}

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleViewerWakeups(benchmark::State& st) {
  // The screen is set before the server measures it; the pointer hidden, so
  // that nothing on it moves.
  if (!orvix::device::Screen::Instance().Configure({int(st.range(0)), int(st.range(1)), int(st.range(2))})) {
    st.SkipWithError("screen not configured");
    return;
  }
  orvix::device::Cursor::Instance().Hide();
  const double window = WindowSeconds();
  const int mainTid = test::CurrentTid();
  // Threads that ran before the server (a sanitizer's, say) are not its.
  const std::map<int, Switches> earlier = ReadTaskSwitches();

  e2e::RunningServer served("Idle");
  test::RawViewer viewer;
  if (!viewer.ConnectWithin(served.Port(), milliseconds(10000)) || !viewer.Handshake()) {
    st.SkipWithError("no handshake with the server");
    return;
  }
  // The first sweep sends the whole screen; once a second passes with
  // nothing more (20 rows' pauses), the screen has gone out.
  long firstSweep = 0;
  while (std::optional<test::ServerMessage> m = viewer.Next(milliseconds(1000)))
    firstSweep += long(m->rects.size());
  if (firstSweep == 0) {
    st.SkipWithError("the first sweep sent nothing");
    return;
  }
  const int serverTid = served.ServerTid();

  std::map<int, Switches> before, after;
  double cpuBefore = 0, cpuAfter = 0;
  Clock::time_point start, end;
  for (auto _ : st) {
    before = ReadTaskSwitches();
    cpuBefore = ProcessCpuSeconds();
    start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    end = Clock::now();
    cpuAfter = ProcessCpuSeconds();
    after = ReadTaskSwitches();
  }
  const long windowBytes = viewer.Pending();

  const double seconds = std::chrono::duration<double>(end - start).count();
  // Tasks that began during the window count from nothing; those that ended
  // in it are not counted.
  auto delta = [&](int tid) {
    auto now = after.find(tid);
    if (now == after.end()) return Switches{};
    Switches s = now->second;
    auto it = before.find(tid);
    if (it != before.end()) {
      s.voluntary -= it->second.voluntary;
      s.involuntary -= it->second.involuntary;
    }
    return s;
  };
  long process = 0, processPreempted = 0, sendWakeups = 0;
  for (const auto& [tid, unused] : after) {
    if (tid == mainTid) continue;
    const Switches s = delta(tid);
    process += s.voluntary;
    processPreempted += s.involuntary;
    // The send thread is the busiest of the threads the server started.
    if (tid != serverTid && !earlier.count(tid) && s.voluntary > sendWakeups) sendWakeups = s.voluntary;
  }
  st.counters["server_wakeups_per_s"] = double(delta(serverTid).voluntary) / seconds;
  st.counters["send_wakeups_per_s"] = double(sendWakeups) / seconds;
  st.counters["process_wakeups_per_s"] = double(process) / seconds;
  st.counters["process_preempted_per_s"] = double(processPreempted) / seconds;
  st.counters["cpu_percent"] = 100 * (cpuAfter - cpuBefore) / seconds;
  st.counters["tasks"] = double(after.size());
  st.counters["tile_rows"] = double(g_tileRows.load());
  st.counters["first_sweep_rects"] = double(firstSweep);
  st.counters["window_bytes"] = double(windowBytes);
}

}  // namespace

BENCHMARK(BM_IdleViewerWakeups)
    ->ArgNames({"width", "height", "depth"})
    ->Args({240, 320, 16})
    ->Args({800, 480, 32})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
