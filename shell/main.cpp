// A small runner until the application shell lands: serves one viewer after
// another on the port given as -port:N (default 5900).
#include <strings.h>

#include <cstdlib>

#include "engine/rfb_server.h"
#include "platform/platform.h"

namespace {

int PortFromArgs(int argc, char** argv) {
  int port = 5900;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if ((arg[0] == '-' || arg[0] == '/') && strncasecmp(arg + 1, "port:", 5) == 0)
      port = std::atoi(arg + 6);
  }
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  const int port = PortFromArgs(argc, argv);
  static CRfbServer* server = new CRfbServer(0, CString("Orvix Svr PPC"));
  wprintf(u"Orvix Server: listening on port %d\n", port & 0xFFFF);
  for (;;) {
    if (server->Listen(port) != 0) {
      wprintf(u"Orvix Server: cannot listen on port %d, trying again\n", port & 0xFFFF);
      Sleep(1000);
      continue;
    }
    if (server->Handshake() != 0) {
      server->CloseSockets();
      continue;
    }
    wprintf(u"Orvix Server: viewer connected\n");
    server->m_sendThread.Start();
    server->ProcessClientMessages(nullptr);
    server->m_sendThread.Stop();
    server->CloseSockets();
    wprintf(u"Orvix Server: viewer gone\n");
  }
}
