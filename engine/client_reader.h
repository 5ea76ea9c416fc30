// Reads the viewer's bytes whole: a message is taken only when all of its
// bytes have arrived, however TCP cut it up, and bytes that came with it stay
// buffered for the next message. One reader per connection; it is used only
// by the server thread (handshake and client-message loop).
//
// A connection that closes or fails, also in the middle of a message, counts
// as gone: every later read fails too.
#pragma once

#include "platform/platform.h"

class CClientReader {
 public:
  CClientReader();

  // Starts reading a new connection; drops whatever was buffered. 0 detaches
  // the reader (reads then fail once the buffer is empty).
  void Attach(SOCKET socket);
  SOCKET Socket() const { return m_socket; }

  // Exactly `length` bytes into `out`; false when the connection has gone.
  bool Read(void* out, int length);
  // Waits for the next byte and returns it without taking it.
  bool Peek(BYTE* out);
  // Takes and drops exactly `length` bytes.
  bool Skip(int length);

  // Bytes that have arrived and are not taken yet. While this is above 0 the
  // next read does not touch the socket (a select on it would not see them).
  int Buffered() const { return m_end - m_begin; }
  bool IsGone() const { return m_gone; }

  // From now on, a read that has to wait for the viewer waits at most until
  // `milliseconds` from now (INFINITE: no limit). A read that runs out of
  // time fails and sets TimedOut; the connection does not count as gone, so
  // a Peek that timed out has taken nothing. A Read or Skip that timed out
  // may have taken part of its bytes.
  void SetDeadline(DWORD milliseconds);
  // As SetDeadline, but the deadline moves on by `milliseconds` each time
  // bytes arrive: a read fails only after that much silence.
  void SetSilenceLimit(DWORD milliseconds);
  bool TimedOut() const { return m_timedOut; }

  // Waits up to `milliseconds` for the socket to become readable (an orderly
  // close included), as select does: 1, 0 on time-out, SOCKET_ERROR when the
  // socket is not open or is closed meanwhile. Sees nothing buffered.
  int WaitForBytes(DWORD milliseconds) const;
  // The caller has just seen the socket readable: the next read takes from
  // it without waiting first, deadline or not.
  void NoteReadable() { m_readable = true; }

  // Test seam: bytes served as if they had arrived, before the socket.
  void Feed(const void* data, int length);

 private:
  bool Fill();  // one recv into the free room; false when the connection has gone
  bool WaitReadable();  // within the deadline, when there is one

  static constexpr int kCapacity = 4096;
  SOCKET m_socket;
  bool m_gone;
  bool m_timedOut;
  bool m_hasDeadline;
  bool m_readable;   // a recv now returns at once
  DWORD m_deadline;  // GetTickCount value
  DWORD m_silenceLimit;  // 0: the deadline stays where it was set
  int m_begin;
  int m_end;
  BYTE m_buffer[kCapacity];
};
