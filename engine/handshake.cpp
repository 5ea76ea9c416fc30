// The RFB handshake: version 3.5 announced, then the 3.3 conversation with
// the security type None, ServerInit and our ScreenSize.
#include <vector>

#include "engine/rfb_server.h"
#include "engine/rfb_wire.h"
#include "engine/server_messages.h"

namespace {

int Send(SOCKET s, const void* data, int length) {
  return send(s, static_cast<const char*>(data), length, 0);
}

}  // namespace

int CRfbServer::Handshake() {
  // One deadline for the whole of it: a connection that sends nothing must
  // not hold the one server thread.
  m_reader.SetDeadline(m_limits.handshakeMs);
  int result = HandshakeSteps();
  m_reader.SetDeadline(INFINITE);
  return result;
}

int CRfbServer::HandshakeSteps() {
  const SOCKET s = m_clientSocket;
  m_formatRequested = false;
  m_sendThread.m_viewerFormat.Reset();

  char version[rfb::kVersionSize];
  rfb::WriteProtocolVersion(version);
  if (Send(s, version, rfb::kVersionSize) <= 0) return -1;

  // The viewer's version is read whole (12 bytes) and whatever it says is
  // accepted.
  BYTE viewerVersion[rfb::kVersionSize];
  if (!m_reader.Read(viewerVersion, rfb::kVersionSize)) return -1;

  BYTE security[rfb::kSecuritySize];
  rfb::Put32(security, rfb::kSecurityNone);
  Send(s, security, rfb::kSecuritySize);

  BYTE shared;
  if (!m_reader.Read(&shared, rfb::kClientInitSize)) return -1;

  // The screen may have turned or changed since it was last measured, also
  // while the viewer was answering; the viewer is told the geometry that its
  // send thread will use. No send thread runs during a handshake.
  m_sendThread.UpdateGeometry();
  m_sendThread.m_toldSize = CSendThread::ScreenSize{m_sendThread.m_screenWidth, m_sendThread.m_screenHeight};

  // From here on a failure is not looked at: a viewer that has gone is found
  // by the message loop's next read.
  const CString name = m_name;
  BYTE serverInit[rfb::kServerInitSize];
  rfb::WriteServerInit(serverInit, m_sendThread.m_screenWidth, m_sendThread.m_screenHeight,
                       rfb::ServerPixelFormat(m_sendThread.m_bitsPerPixel),
                       DWORD(name.GetLength()));
  Send(s, serverInit, rfb::kServerInitSize);
  std::vector<BYTE> nameBytes = rfb::DesktopNameBytes(name, name.GetLength());
  if (!nameBytes.empty()) Send(s, nameBytes.data(), int(nameBytes.size()));

  BYTE screenSize[rfb::kScreenSizeSize];
  rfb::WriteScreenSize(screenSize, m_sendThread.m_screenWidth, m_sendThread.m_screenHeight);
  Send(s, screenSize, rfb::kScreenSizeSize);

  // The viewer's SetPixelFormat and SetEncodings, when they come next, are
  // read whole. Any other message stays unread for the message loop, and so
  // does one that has not begun by the deadline. One that begins and then
  // stalls past it drops the viewer: its bytes cannot be put back.
  BYTE type;
  if (!m_reader.Peek(&type)) return 0;
  auto cutShort = [this] { return m_reader.TimedOut() ? -1 : 0; };
  if (type == rfb::kMsgSetPixelFormat) {
    BYTE message[rfb::kSetPixelFormatSize];
    if (!m_reader.Read(message, rfb::kSetPixelFormatSize)) return cutShort();
    m_requestedFormat = rfb::ReadPixelFormat(message + 4);
    m_formatRequested = true;
    // The send thread sends in it; a format that cannot be served ends the
    // connection.
    if (!m_sendThread.m_viewerFormat.Accept(m_requestedFormat)) return -1;
    if (!m_reader.Peek(&type)) return 0;
  }
  if (type == rfb::kMsgSetEncodings) {
    BYTE header[rfb::kSetEncodingsHeaderSize];
    if (!m_reader.Read(header, rfb::kSetEncodingsHeaderSize)) return cutShort();
    // The server sends Raw whatever the viewer lists.
    if (!m_reader.Skip(4 * int(rfb::Get16(header + 2)))) return cutShort();
  }
  return 0;
}
