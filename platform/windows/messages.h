// Message queues: one per thread.
//
// PostMessageW queues a message to the thread that owns the window (to the
// calling thread for a NULL window) and returns at once; it may be called
// from any thread. GetMessageW takes only the calling thread's messages and
// blocks until one passes its filter: a window filter takes that window's
// and its children's messages, so a filter naming another thread's window
// blocks for good. A posted quit is taken whatever the filter, once no
// matching message is left, and only once. SendMessageW calls the procedure
// directly on the owner's thread: at once when that is the calling thread,
// otherwise inside the owner's next GetMessageW, waiting for the result.
#pragma once

#include "platform/windows/window_types.h"

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns 0 for WM_QUIT, -1 for a filter window that does not exist, else
// nonzero.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// No input is translated here: returns FALSE.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd on the calling thread; 0 for a message
// without a window or to a window that no longer exists.
LRESULT DispatchMessageW(const MSG* msg);
