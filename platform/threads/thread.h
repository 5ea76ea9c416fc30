// Threads and their handles.
//
// A thread handle is a waitable object (wait.h) that stays valid after its
// thread has ended, until CloseHandle. Thread-safe.
#pragma once

#include "platform/text/types.h"
#include "platform/threads/wait.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID parameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u

// Starts a thread at once that runs start(parameter); the routine's result is
// the thread's exit code. NULL on failure. CREATE_SUSPENDED is not supported
// (fails with ERROR_INVALID_PARAMETER).
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
// STILL_ACTIVE while the thread runs, then its routine's result;
// ERROR_INVALID_HANDLE for a handle that is not a thread's.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();

namespace orvix::platform {

// Test API: the number of thread handles not yet closed.
int OpenThreadHandleCount();
// Test API: the threads started with this routine that have not returned
// from it yet.
int RunningThreadCount(LPTHREAD_START_ROUTINE start);

}  // namespace orvix::platform
