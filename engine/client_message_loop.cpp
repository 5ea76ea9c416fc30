// The client-message loop. For now it takes the viewer's bytes and drops
// them until the connection ends; the loop that acts on the messages
// replaces it.
#include "engine/rfb_server.h"

int CRfbServer::ProcessClientMessages(HWND) {
  BYTE discard[256];
  while (m_reader.Read(discard, 1)) {
    int more = m_reader.Buffered();
    if (more > 0) m_reader.Read(discard, more < int(sizeof discard) ? more : int(sizeof discard));
  }
  return WSAECONNABORTED;
}
