// The client-message loop: serves the viewer's messages on the server
// thread while the send thread pushes the screen, and restarts the send
// thread after a turn of the screen.
#include <algorithm>
#include <climits>

#include "engine/client_messages.h"
#include "engine/held_keys.h"
#include "engine/key_mapper.h"
#include "engine/pointer_input.h"
#include "engine/rfb_server.h"
#include "engine/rfb_wire.h"

namespace {

// A viewer's position (0 to 65535) on the absolute scale of the device's
// mouse, where the screen spans 0 to 65535. Computed in 64 bits: positions
// past the screen give values above 65535, passed on as they are.
int ScaleToAbsolute(WORD position, int extent) {
  if (extent <= 0) return 0;
  int64_t scaled = int64_t{position} * 65535 / extent;
  return static_cast<int>(std::min<int64_t>(scaled, INT_MAX));
}

}  // namespace

int CRfbServer::ProcessClientMessages(HWND window) {
  CPointerInput pointer;
  CHeldKeys keys;
  // The loop's one wait covers the viewer's socket and the send thread's
  // turn: an idle viewer costs no wake-up, and a turn is answered at once.
  m_viewerEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (m_viewerEvent && WSAEventSelect(m_clientSocket, m_viewerEvent, FD_READ | FD_CLOSE) != 0) {
    CloseHandle(m_viewerEvent);
    m_viewerEvent = nullptr;
  }
  ServeMessages(window, pointer, keys);
  // The send thread may be blocked in a send to a viewer that reads nothing:
  // shut down, the connection fails that send at once, so the Stop that
  // follows does not wait on the viewer.
  shutdown(m_clientSocket, SD_BOTH);
  if (m_viewerEvent) {
    WSAEventSelect(m_clientSocket, nullptr, 0);
    CloseHandle(m_viewerEvent);
    m_viewerEvent = nullptr;
  }
  // Nothing the viewer held stays down on the device once it has gone.
  pointer.ReleaseButtons(window);
  keys.ReleaseAll();
  return WSAECONNABORTED;
}

int CRfbServer::WaitForViewer() {
  // Without an event for the socket, the socket alone: a turn then waits
  // for the end of this wait.
  if (!m_viewerEvent) return m_reader.WaitForBytes(m_limits.messageWaitMs);
  WSAEVENT events[] = {m_viewerEvent, m_sendThread.m_turnEvent};
  const DWORD count = m_sendThread.m_turnEvent ? 2 : 1;
  switch (WSAWaitForMultipleEvents(count, events, FALSE, m_limits.messageWaitMs, FALSE)) {
    case WSA_WAIT_EVENT_0:
      return 1;
    case WSA_WAIT_EVENT_0 + 1:  // the send thread ended on a turn
    case WSA_WAIT_TIMEOUT:
      return 0;
    default:
      return SOCKET_ERROR;
  }
}

void CRfbServer::ServeMessages(HWND window, CPointerInput& pointer, CHeldKeys& keys) {
  for (;;) {
    // The send thread ends itself after a turn; start it anew with the new
    // geometry, and with the whole turned screen to send.
    if (m_sendThread.m_orientationChanged) {
      m_sendThread.Stop();
      m_sendThread.UpdateGeometry();
      m_sendThread.m_orientationChanged = false;
      m_sendThread.StartAfterTurn();
    }

    // Bytes already buffered begin the next message; the socket would not
    // show them as readable.
    if (m_reader.Buffered() == 0) {
      int ready = WaitForViewer();
      if (ready == SOCKET_ERROR) return;
      if (ready == 0) continue;
      m_reader.NoteReadable();
    }

    // A message that has begun must go on: the viewer may pause between
    // messages as long as it likes, but not within one.
    m_reader.SetSilenceLimit(m_limits.messageMs);
    ClientMessage message{};
    const ClientRead read = ReadClientMessage(m_reader, &message);
    m_reader.SetDeadline(INFINITE);
    // A viewer that leaves or stalls within a message, or sends a type whose
    // length cannot be known, is done with.
    if (read != ClientRead::Message) return;

    switch (message.type) {
      case rfb::kMsgSetPixelFormat:
        m_requestedFormat = message.pixelFormat;
        m_formatRequested = true;
        // The send thread sends in it from its next message on; a format that
        // cannot be served ends the connection.
        if (!m_sendThread.m_viewerFormat.Accept(message.pixelFormat)) return;
        break;

      case rfb::kMsgFramebufferUpdateRequest: {
        // Incremental requests need nothing: every change is sent unasked.
        const FramebufferUpdateRequest& r = message.update;
        if (r.incremental == 0) {
          m_sendThread.MarkDirty(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
        }
        break;
      }

      case rfb::kMsgKeyEvent: {
        CKeyMapper mapper;
        mapper.KeyEvent(message.key.key, message.key.down);
        keys.Note(message.key.key, message.key.down);
        break;
      }

      case rfb::kMsgPointerEvent: {
        // In the frame of the size the viewer was last told.
        const CSendThread::ScreenSize told = m_sendThread.m_toldSize;
        pointer.PointerEvent(window, ScaleToAbsolute(message.pointer.x, told.width),
                             ScaleToAbsolute(message.pointer.y, told.height), message.pointer.buttonMask);
        break;
      }

      default:  // read and dropped
        break;
    }
  }
}
