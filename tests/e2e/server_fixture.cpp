#include "server_fixture.h"

#include <chrono>

#include "common/free_port.h"
#include "common/thread_probe.h"

namespace e2e {

RunningServer::RunningServer(const char* desktopName, const ConnectionLimits& limits)
    : m_server(std::make_unique<CRfbServer>(0, CString(desktopName))), m_port(test::FreePort()) {
  m_server->m_limits = limits;
  m_thread = std::thread([this] {
    m_tid = test::CurrentTid();
    while (!m_stop) {
      if (m_server->Listen(m_port) != 0) continue;
      if (m_server->Handshake() == 0) {
        m_server->m_sendThread.Start();
        m_server->ProcessClientMessages(nullptr);
        m_server->m_sendThread.Stop();
      }
      m_server->CloseClientSocket();
    }
    m_done = true;
  });
}

RunningServer::~RunningServer() {
  m_stop = true;
  // Closing the sockets ends the wait the server thread is in; a Listen that
  // began after a close opens a new socket, so close until it has ended.
  while (!m_done) {
    m_server->CloseSockets();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_thread.join();
  m_server->m_sendThread.Stop();
}

}  // namespace e2e
