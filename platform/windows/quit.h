// Quit requests. Until the window system's message queues exist,
// PostQuitMessage only records the request (device::UiRecord).
#pragma once

#include "platform/text/types.h"

void PostQuitMessage(int exitCode);
