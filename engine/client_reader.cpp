#include "engine/client_reader.h"

#include <algorithm>
#include <cstring>

CClientReader::CClientReader()
    : m_socket(0), m_gone(false), m_timedOut(false), m_hasDeadline(false), m_readable(false), m_deadline(0),
      m_silenceLimit(0), m_begin(0), m_end(0) {}

void CClientReader::Attach(SOCKET socket) {
  m_socket = socket;
  m_gone = false;
  m_timedOut = false;
  m_hasDeadline = false;
  m_readable = false;
  m_silenceLimit = 0;
  m_begin = m_end = 0;
}

void CClientReader::SetDeadline(DWORD milliseconds) {
  m_timedOut = false;
  m_hasDeadline = milliseconds != INFINITE;
  m_silenceLimit = 0;
  if (m_hasDeadline) m_deadline = GetTickCount() + milliseconds;
}

void CClientReader::SetSilenceLimit(DWORD milliseconds) {
  SetDeadline(milliseconds);
  if (m_hasDeadline) m_silenceLimit = milliseconds;
}

int CClientReader::WaitForBytes(DWORD milliseconds) const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(m_socket, &readable);
  timeval wait = {long(milliseconds / 1000), long(milliseconds % 1000) * 1000};
  return select(0, &readable, nullptr, nullptr, &wait);
}

bool CClientReader::WaitReadable() {
  if (!m_hasDeadline || m_readable) return true;
  // Tick arithmetic wraps; the difference stays right across the wrap.
  const int32_t left = int32_t(m_deadline - GetTickCount());
  int ready = WaitForBytes(left > 0 ? DWORD(left) : 0);
  if (ready == SOCKET_ERROR) {
    m_gone = true;
    return false;
  }
  if (ready == 0) {
    m_timedOut = true;
    return false;
  }
  return true;
}

bool CClientReader::Fill() {
  if (m_gone) return false;
  if (m_begin == m_end) {
    m_begin = m_end = 0;
  } else if (m_end == kCapacity) {
    std::memmove(m_buffer, m_buffer + m_begin, size_t(m_end - m_begin));
    m_end -= m_begin;
    m_begin = 0;
  }
  if (!WaitReadable()) return false;
  // Ask for all the free room: what arrives beyond this message waits here
  // for the next one.
  int n = recv(m_socket, reinterpret_cast<char*>(m_buffer + m_end), kCapacity - m_end, 0);
  m_readable = false;
  if (n <= 0) {
    m_gone = true;
    return false;
  }
  m_end += n;
  if (m_silenceLimit != 0) m_deadline = GetTickCount() + m_silenceLimit;
  return true;
}

bool CClientReader::Read(void* out, int length) {
  BYTE* dest = static_cast<BYTE*>(out);
  while (length > 0) {
    if (m_begin == m_end && !Fill()) return false;
    int n = std::min(length, m_end - m_begin);
    std::memcpy(dest, m_buffer + m_begin, size_t(n));
    m_begin += n;
    dest += n;
    length -= n;
  }
  return true;
}

bool CClientReader::Peek(BYTE* out) {
  if (m_begin == m_end && !Fill()) return false;
  *out = m_buffer[m_begin];
  return true;
}

bool CClientReader::Skip(int length) {
  while (length > 0) {
    if (m_begin == m_end && !Fill()) return false;
    int n = std::min(length, m_end - m_begin);
    m_begin += n;
    length -= n;
  }
  return true;
}

void CClientReader::Feed(const void* data, int length) {
  const BYTE* src = static_cast<const BYTE*>(data);
  while (length > 0) {
    if (m_end == kCapacity) {
      std::memmove(m_buffer, m_buffer + m_begin, size_t(m_end - m_begin));
      m_end -= m_begin;
      m_begin = 0;
    }
    int n = std::min(length, kCapacity - m_end);
    if (n == 0) return;  // the buffer is full of unread bytes
    std::memcpy(m_buffer + m_end, src, size_t(n));
    m_end += n;
    src += n;
    length -= n;
  }
}
