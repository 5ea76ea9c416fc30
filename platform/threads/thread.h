// Threads and their handles.
//
// A thread handle is a waitable object that stays valid after its thread has
// ended, until CloseHandle; any number of threads may wait on it at once.
// Handle values are never reused, so a stale copy of a closed handle only
// ever gives WAIT_FAILED / FALSE. NULL and unknown handles fail at once with
// ERROR_INVALID_HANDLE. Thread-safe.
#pragma once

#include "platform/text/types.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID parameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u

// Starts a thread at once that runs start(parameter); the routine's result is
// the thread's exit code. NULL on failure. CREATE_SUSPENDED is not supported
// (fails with ERROR_INVALID_PARAMETER).
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
// WAIT_OBJECT_0 once the thread has ended (at once when it already has),
// WAIT_TIMEOUT when `milliseconds` pass first, WAIT_FAILED for a bad handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// STILL_ACTIVE while the thread runs, then its routine's result.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Releases the handle (the thread itself runs on).
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentThreadId();

namespace orvix::platform {

// Test API: the number of thread handles not yet closed.
int OpenThreadHandleCount();
// Test API: the threads started with this routine that have not returned
// from it yet.
int RunningThreadCount(LPTHREAD_START_ROUTINE start);

}  // namespace orvix::platform
