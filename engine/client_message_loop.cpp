// The client-message loop: serves the viewer's messages on the server
// thread while the send thread pushes the screen, and restarts the send
// thread after a turn of the screen.
#include <algorithm>
#include <climits>

#include "engine/client_messages.h"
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

  for (;;) {
    // The send thread ends itself after a turn; start it anew with the new
    // geometry.
    if (m_sendThread.m_orientationChanged) {
      m_sendThread.Stop();
      m_sendThread.UpdateGeometry();
      m_sendThread.m_orientationChanged = false;
      m_sendThread.Start();
    }

    // Bytes already buffered begin the next message; the socket would not
    // show them as readable.
    if (m_reader.Buffered() == 0) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(m_clientSocket.load(), &readable);
      timeval wait = {5, 0};
      int ready = select(0, &readable, nullptr, nullptr, &wait);
      if (ready == SOCKET_ERROR) return WSAECONNABORTED;
      if (ready == 0) continue;
    }

    ClientMessage message{};
    // A viewer that leaves within a message, or sends a type whose length
    // cannot be known, is done with.
    if (ReadClientMessage(m_reader, &message) != ClientRead::Message) return WSAECONNABORTED;

    switch (message.type) {
      case rfb::kMsgSetPixelFormat:
        m_requestedFormat = message.pixelFormat;
        m_formatRequested = true;
        // The send thread sends in it from its next message on; a format that
        // cannot be served ends the connection.
        if (!m_sendThread.m_viewerFormat.Accept(message.pixelFormat)) return WSAECONNABORTED;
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
        break;
      }

      case rfb::kMsgPointerEvent:
        pointer.PointerEvent(window, ScaleToAbsolute(message.pointer.x, m_sendThread.m_screenWidth),
                             ScaleToAbsolute(message.pointer.y, m_sendThread.m_screenHeight),
                             message.pointer.buttonMask);
        break;

      default:  // read and dropped
        break;
    }
  }
}
