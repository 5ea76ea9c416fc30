#include "server_fixture.h"

#include <chrono>
#include <cstring>

namespace e2e {

int FreePort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int port = orvix::platform::SocketLocalPort(s);
  closesocket(s);
  return port;
}

RunningServer::RunningServer(const char* desktopName)
    : m_server(std::make_unique<CRfbServer>(0, CString(desktopName))), m_port(FreePort()) {
  m_thread = std::thread([this] {
    while (!m_stop) {
      if (m_server->Listen(m_port) != 0) continue;
      if (m_server->Handshake() == 0) {
        m_server->m_sendThread.Start();
        m_server->ProcessClientMessages(nullptr);
        m_server->m_sendThread.Stop();
      }
      m_server->CloseSockets();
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
