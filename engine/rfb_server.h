// The server object: socket start-up and clean-up, the listening socket and
// the one viewer's socket, the desktop name, the RFB handshake and the
// client-message loop, and the embedded screen-update sender.
//
// Threads: constructed and destroyed on the main thread (as a global, before
// main and at exit). Listen, Handshake, ProcessClientMessages and
// CloseSockets run on the server thread; CloseSockets also on the main thread
// (Exit), where it makes a pending accept, select or recv of the server
// thread fail. The socket fields are atomic and each socket is closed exactly
// once, however the two threads' CloseSockets meet.
#pragma once

#include <atomic>

#include "engine/client_reader.h"
#include "engine/pixel_format.h"
#include "engine/send_thread.h"
#include "platform/platform.h"

class CHeldKeys;
class CPointerInput;

// How long the server waits on a viewer, in milliseconds. Each connection
// takes the values of CRfbServer::m_limits, which start as these; tests
// change them.
constexpr DWORD kHandshakeTimeoutMs = 30000;   // version to ClientInit, and the first message after
constexpr DWORD kSendTimeoutMs = 20000;        // a send that makes no progress ends the connection
constexpr DWORD kMessageTimeoutMs = 20000;     // a begun message whose rest does not follow, likewise
constexpr DWORD kKeepAliveIdleMs = 60000;      // a silent connection is probed after this,
constexpr DWORD kKeepAliveIntervalMs = 10000;  // then at this interval (5 probes)
constexpr DWORD kMessageWaitMs = 5000;         // the client-message loop's wait for the viewer

struct ConnectionLimits {
  DWORD handshakeMs = kHandshakeTimeoutMs;
  DWORD sendMs = kSendTimeoutMs;
  DWORD messageMs = kMessageTimeoutMs;
  DWORD keepAliveIdleMs = kKeepAliveIdleMs;
  DWORD keepAliveIntervalMs = kKeepAliveIntervalMs;
  DWORD messageWaitMs = kMessageWaitMs;
};

class CRfbServer {
 public:
  // `reserved` is kept and never read. Starts sockets (version 2.0); when
  // that fails, shows "Socket init error" and posts a quit request.
  CRfbServer(int reserved, CString name);
  virtual ~CRfbServer();

  // Listens on the port's low 16 bits and waits for one viewer. 0 when a
  // viewer is connected, -1 when listening or accepting failed (also when
  // CloseSockets ran meanwhile); WSAGetLastError then tells why
  // (WSAEADDRINUSE for a port that another program holds). The listening
  // socket stays open from one viewer to the next while the port stays the
  // same, so that viewers who connect meanwhile wait in its queue, as long
  // a queue as the system allows; a new port gets a new socket.
  int Listen(int port);
  // Opens the RFB conversation with the accepted viewer: 0 to go on, -1 to
  // drop it. A viewer that has not sent its ClientInit within the handshake
  // time is dropped; one whose first message has not come by then is served
  // anyway.
  int Handshake();
  // Serves the viewer until it goes away, the connection fails, the viewer
  // stalls within a message for the message time-out, or the send thread
  // can send no more; returns 10053. It then shuts the connection
  // down (so that a send blocked on a viewer that reads nothing fails) and
  // releases the keys and buttons the viewer still held. `window` goes to
  // the pointer injector.
  int ProcessClientMessages(HWND window);
  // Closes the viewer's socket, then the listening socket, those that are open.
  void CloseSockets();
  // Closes the viewer's socket only, once a connection is over.
  void CloseClientSocket();
  // Connects out to a listening viewer: 0 when connected, -1 on failure (with
  // a message box and a quit request).
  int ConnectToViewer(const char* host, int port);

  CSendThread m_sendThread;
  CString m_name;  // the desktop name ServerInit carries
  int m_reserved;
  std::atomic<SOCKET> m_clientSocket;  // 0 when there is none
  std::atomic<SOCKET> m_listenSocket;  // 0 when there is none

  // Reads the viewer's messages whole, for the handshake and the message loop.
  CClientReader m_reader;
  // The pixel format the viewer asked for in the handshake, when it did.
  PixelFormat m_requestedFormat;
  bool m_formatRequested;

  ConnectionLimits m_limits;

 private:
  int HandshakeSteps();
  void ServeMessages(HWND window, CPointerInput& pointer, CHeldKeys& keys);
  // Waits until the viewer's socket is readable or the send thread has
  // ended on a turn, for up to the loop's wait: 1 when the viewer sent, 0
  // on a turn or the end of the wait, SOCKET_ERROR when the socket failed.
  int WaitForViewer();
  void WatchConnection(SOCKET client);

  int m_listenPort;  // the port m_listenSocket is bound to
  // Signalled while the viewer's socket has bytes or has closed; made for
  // each connection's message loop.
  WSAEVENT m_viewerEvent;
  // Counts CloseSockets calls, so that a Listen that CloseSockets overtook
  // (between socket() and accept) gives up instead of waiting on.
  std::atomic<unsigned> m_closeCount;
};
