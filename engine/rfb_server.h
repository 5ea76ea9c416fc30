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

class CRfbServer {
 public:
  // `reserved` is kept and never read. Starts sockets (version 2.0); when
  // that fails, shows "Socket init error" and posts a quit request.
  CRfbServer(int reserved, CString name);
  virtual ~CRfbServer();

  // Listens on the port's low 16 bits and waits for one viewer. 0 when a
  // viewer is connected, -1 when listening or accepting failed (also when
  // CloseSockets ran meanwhile).
  int Listen(int port);
  // Opens the RFB conversation with the accepted viewer: 0 to go on, -1 to
  // drop it.
  int Handshake();
  // Serves the viewer until it goes away; returns 10053. `window` goes to the
  // pointer injector.
  int ProcessClientMessages(HWND window);
  // Closes the viewer's socket, then the listening socket, those that are open.
  void CloseSockets();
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

 private:
  // Counts CloseSockets calls, so that a Listen that CloseSockets overtook
  // (between socket() and accept) gives up instead of waiting on.
  std::atomic<unsigned> m_closeCount;
};
