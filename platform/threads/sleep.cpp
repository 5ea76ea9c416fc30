#include "platform/threads/sleep.h"

#include <chrono>
#include <thread>

void Sleep(DWORD milliseconds) {
  // sleep_for resumes after signals until the whole time has passed.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
  using namespace std::chrono;
  return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
