// Events: waitable objects (wait.h) that a thread sets and resets.
//
// A manual-reset event stays set, for every wait, until ResetEvent; an
// auto-reset event is reset by the one wait that it ends, so of several
// waiters only one returns for each SetEvent. Event and thread handles share
// one handle space. Thread-safe.
#pragma once

#include "platform/text/types.h"
#include "platform/threads/wait.h"

// NULL on failure. Named events are not supported: `name` must be NULL
// (else ERROR_INVALID_PARAMETER).
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
// FALSE with ERROR_INVALID_HANDLE for a handle that is not an event's.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

namespace orvix::platform {

// Test API: the number of event handles not yet closed.
int OpenEventHandleCount();

}  // namespace orvix::platform
