// Waiting on and closing handles of waitable objects: threads and events.
//
// Thread and event handles share one handle space. Handle values are never
// reused, so a stale copy of a closed handle only ever gives WAIT_FAILED /
// FALSE. NULL and unknown handles fail at once with ERROR_INVALID_HANDLE.
// Any number of threads may wait on one handle at once. Thread-safe.
#pragma once

#include "platform/text/types.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// WAIT_OBJECT_0 once the object is signalled (at once when it already is),
// WAIT_TIMEOUT when `milliseconds` pass first, WAIT_FAILED for a bad handle.
// A thread is signalled once it has ended; an event while it is set (the
// wait that an auto-reset event ends resets it) or while a socket selected
// onto it is ready (WSAEventSelect).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Releases the handle; the object itself lives on while a wait still uses
// it (and a thread runs on).
BOOL CloseHandle(HANDLE handle);
