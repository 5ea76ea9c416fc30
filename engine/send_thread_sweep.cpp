// The send thread's routine. For now it only keeps the thread alive until it
// is stopped; the sweep that sends screen updates replaces it.
#include "engine/send_thread.h"

DWORD WINAPI SendThreadProc(LPVOID parameter) {
  CSendThread* sender = static_cast<CSendThread*>(parameter);
  while (sender->m_running != 0) Sleep(10);
  return 0;
}
