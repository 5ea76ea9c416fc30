// Threads and timing.
#pragma once

#include "platform/threads/sleep.h"
#include "platform/threads/thread.h"
