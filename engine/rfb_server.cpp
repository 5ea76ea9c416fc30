#include "engine/rfb_server.h"

#include <cstring>

namespace {

sockaddr_in Ipv4Address(uint32_t addrNet, int port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(u_short(port & 0xFFFF));
  address.sin_addr.s_addr = addrNet;
  return address;
}

// Takes the socket out of its field, so that of two threads closing at once
// only one closes it.
void CloseField(std::atomic<SOCKET>& field) {
  SOCKET s = field.exchange(0);
  if (s != 0) closesocket(s);
}

int ConnectFailure(LPCWSTR text) {
  MessageBoxW(nullptr, text, u"Zuridoda", MB_OK);
  PostQuitMessage(0);
  return -1;
}

}  // namespace

CRfbServer::CRfbServer(int reserved, CString name)
    : m_reserved(0), m_clientSocket(0), m_listenSocket(0), m_formatRequested(false),
      m_listenPort(0), m_viewerEvent(nullptr), m_closeCount(0) {
  m_name = name;
  std::memset(&m_requestedFormat, 0, sizeof m_requestedFormat);
  WSADATA data;
  if (WSAStartup(0x0002, &data) != 0) {
    MessageBoxW(nullptr, u"Socket init error", u"Orvix Server", MB_OK);
    PostQuitMessage(0);
  }
  m_reserved = reserved;
}

CRfbServer::~CRfbServer() {
  CloseSockets();
  WSACleanup();
}

int CRfbServer::Listen(int port) {
  const unsigned closeCount = m_closeCount;
  const int wanted = port & 0xFFFF;
  if (m_listenSocket != 0 && m_listenPort != wanted) CloseField(m_listenSocket);

  SOCKET listener = m_listenSocket;
  if (listener == 0) {
    sockaddr_in address = Ipv4Address(INADDR_ANY, port);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener == INVALID_SOCKET) {
      m_listenSocket = 0;
      return -1;
    }
    m_listenSocket = listener;
    if (m_closeCount != closeCount) {
      // CloseSockets ran since this call began: it meant this socket too.
      CloseField(m_listenSocket);
      return -1;
    }
    // Viewers wait their turn in the queue while one is served, so a burst
    // of them must fit; a full queue drops them unseen.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
        ::listen(listener, SOMAXCONN) == SOCKET_ERROR) {
      CloseField(m_listenSocket);
      return -1;
    }
    m_listenPort = wanted;
  }

  SOCKET client = accept(listener, nullptr, nullptr);
  if (client == INVALID_SOCKET) {
    m_clientSocket = 0;
    // Another thread's CloseSockets may have closed it already, which is
    // what ended the wait.
    CloseField(m_listenSocket);
    return -1;
  }
  m_clientSocket = client;
  m_sendThread.m_socket = client;
  m_reader.Attach(client);
  if (m_closeCount != closeCount) {
    CloseSockets();
    return -1;
  }
  WatchConnection(client);
  return 0;
}

void CRfbServer::CloseSockets() {
  ++m_closeCount;
  CloseField(m_clientSocket);
  CloseField(m_listenSocket);
}

void CRfbServer::CloseClientSocket() { CloseField(m_clientSocket); }

// A viewer whose host has vanished is found by the keepalive's probes; one
// that stops reading, by the send time-out. Neither is vital to serving, so
// a socket that refuses them is served as it is.
void CRfbServer::WatchConnection(SOCKET client) {
  BOOL on = TRUE;
  setsockopt(client, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
  tcp_keepalive keepAlive = {1, m_limits.keepAliveIdleMs, m_limits.keepAliveIntervalMs};
  DWORD returned = 0;
  WSAIoctl(client, SIO_KEEPALIVE_VALS, &keepAlive, sizeof keepAlive, nullptr, 0, &returned, nullptr,
           nullptr);
  DWORD sendMs = m_limits.sendMs;
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendMs), sizeof sendMs);
}

int CRfbServer::ConnectToViewer(const char* host, int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) {
    m_clientSocket = 0;
    return ConnectFailure(u"Error creating socket");
  }
  m_clientSocket = s;
  m_sendThread.m_socket = s;
  m_reader.Attach(s);

  uint32_t addr = inet_addr(host);
  if (addr == INADDR_NONE) {
    hostent* entry = gethostbyname(host);
    if (!entry || !entry->h_addr_list[0])
      return ConnectFailure(
          u"Failed to get server address.\n\rDid you type the host name correctly?");
    std::memcpy(&addr, entry->h_addr_list[0], sizeof addr);
  }
  sockaddr_in address = Ipv4Address(addr, port);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    return ConnectFailure(u"Failed to connect to client");
  return 0;
}
