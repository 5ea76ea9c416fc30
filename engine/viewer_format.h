// The pixel format the viewer asked for, handed from the server thread, which
// reads the viewer's SetPixelFormat (handshake and client-message loop), to
// the send thread, which sends every band in it. Safe between the two: the
// format is kept under a lock and a counter tells the send thread, without
// taking the lock, that a new one has come.
#pragma once

#include <atomic>
#include <mutex>

#include "engine/pixel_format.h"

class CViewerFormat {
 public:
  // Server thread, at the start of each connection: no format asked for, so
  // the pixels go out in the shadow image's own format.
  void Reset();

  // Server thread: validates a SetPixelFormat's format. When it can be served
  // it is in force from the send thread's next message on and true is
  // returned; otherwise the reason goes to the debugger output, nothing
  // changes and false is returned: the caller ends the connection.
  bool Accept(const PixelFormat& format);

  // Send thread: true when a format was set or reset since the change that
  // *seen names (0 before the first). Then *seen names this change, and
  // *requested tells whether the viewer asked for a format, which *format
  // then holds.
  bool Take(unsigned* seen, bool* requested, PixelFormat* format) const;

 private:
  mutable std::mutex m_mutex;
  PixelFormat m_format{};
  bool m_requested = false;
  std::atomic<unsigned> m_changes{0};
};
