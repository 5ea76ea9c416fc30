// Quit requests. PostQuitMessage posts WM_QUIT to the calling thread's queue
// (made if the thread has none, also before main) and records the request
// in device::UiRecord.
#pragma once

#include "platform/text/types.h"

void PostQuitMessage(int exitCode);
