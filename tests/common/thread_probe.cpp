/*
 * Polls a thread's state in procfs every millisecond or so, so that a test can go on once that
 * thread is asleep.
 */
#include "common/thread_probe.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace test {

int CurrentTid() { return int(::syscall(SYS_gettid)); }

bool WaitUntilBlocked(int tid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The state follows the command name, which ends with the last ')'.
    auto close = stat.rfind(')');
    // For "17 (a) b) S" the last ')' is at 8 and the state at 10. A stat file that cannot be
    // opened reads as empty and is tried again.
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace test
