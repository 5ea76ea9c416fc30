// Threads, events and timing.
#pragma once

#include "platform/threads/event.h"
#include "platform/threads/sleep.h"
#include "platform/threads/thread.h"
#include "platform/threads/wait.h"
