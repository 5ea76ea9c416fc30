// The server engine serving viewers on a loopback port, one after another,
// on a server thread of its own: listen, handshake, send thread, message
// loop, as the program's server thread runs them.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "engine/rfb_server.h"

namespace e2e {

class RunningServer {
 public:
  // `limits` are the server's from its first connection on.
  explicit RunningServer(const char* desktopName, const ConnectionLimits& limits = {});
  ~RunningServer();  // stops serving and waits for the server thread
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  int Port() const { return m_port; }
  CRfbServer& Server() { return *m_server; }
  // The server thread's kernel thread id, once it runs (0 before).
  int ServerTid() const { return m_tid; }

 private:
  std::unique_ptr<CRfbServer> m_server;
  int m_port;
  std::atomic<int> m_tid{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

}  // namespace e2e
