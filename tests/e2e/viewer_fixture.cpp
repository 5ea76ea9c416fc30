#include "viewer_fixture.h"

#include <rfb/rfbclient.h>

#include <cstring>
#include <thread>

namespace e2e {
namespace {

int g_tag;  // the address tags our data on the client

void Quiet(const char*, ...) {}

// Silences the library's log while it tries to reach a server that may not
// listen yet; its messages are back once the attempt is over.
struct QuietLog {
  QuietLog() : log(rfbClientLog), err(rfbClientErr) { rfbClientLog = rfbClientErr = Quiet; }
  ~QuietLog() {
    rfbClientLog = log;
    rfbClientErr = err;
  }
  rfbClientLogProc log, err;
};

}  // namespace

VncViewer::~VncViewer() {
  if (!m_client) return;
  // The frame buffer is ours (cleanup leaves it alone).
  m_client->frameBuffer = nullptr;
  rfbClientCleanup(m_client);
}

struct ViewerCallbacks {
  static VncViewer* Of(rfbClient* client) {
    return static_cast<VncViewer*>(rfbClientGetClientData(client, &g_tag));
  }
  static rfbBool Resize(rfbClient* client);
  static void Updated(rfbClient* client, int x, int y, int w, int h);
};

rfbBool ViewerCallbacks::Resize(rfbClient* client) {
  VncViewer* self = Of(client);
  // Ask for exactly what the server announced.
  client->format = client->si.format;
  const size_t pixels = size_t(client->width) * size_t(client->height);
  self->m_frame.assign(pixels * client->format.bitsPerPixel / 8, 0);
  self->m_seen.assign(pixels, false);
  client->frameBuffer = self->m_frame.data();
  return TRUE;
}

void ViewerCallbacks::Updated(rfbClient* client, int x, int y, int w, int h) {
  VncViewer* self = Of(client);
  for (int row = y; row < y + h && row < client->height; ++row)
    for (int col = x; col < x + w && col < client->width; ++col)
      self->m_seen[size_t(row) * size_t(client->width) + size_t(col)] = true;
}

bool VncViewer::Connect(int port) {
  // The server may not be listening yet: try again for a while.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    m_client = rfbGetClient(5, 3, 2);
    rfbClientSetClientData(m_client, &g_tag, this);
    m_client->MallocFrameBuffer = ViewerCallbacks::Resize;
    m_client->GotFrameBufferUpdate = ViewerCallbacks::Updated;
    m_client->canHandleNewFBSize = TRUE;
    free(m_client->serverHost);  // rfbGetClient's empty default
    m_client->serverHost = strdup("127.0.0.1");
    m_client->serverPort = port;
    m_client->appData.encodingsString = "raw";
    bool last = std::chrono::steady_clock::now() + std::chrono::milliseconds(20) >= end;
    bool connected;
    if (last) {
      connected = rfbInitClient(m_client, nullptr, nullptr);
    } else {
      QuietLog quiet;
      connected = rfbInitClient(m_client, nullptr, nullptr);
    }
    if (connected) return true;
    m_client = nullptr;  // rfbInitClient cleaned it up
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool VncViewer::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (m_failed || !m_client || std::chrono::steady_clock::now() >= end) return false;
    int ready = WaitForMessage(m_client, 50000);
    if (ready < 0 || (ready > 0 && !HandleRFBServerMessage(m_client))) m_failed = true;
  }
  return true;
}

std::string VncViewer::DesktopName() const { return m_client->desktopName ? m_client->desktopName : ""; }
int VncViewer::Width() const { return m_client->width; }
int VncViewer::Height() const { return m_client->height; }
int VncViewer::BitsPerPixel() const { return m_client->format.bitsPerPixel; }

uint16_t VncViewer::Pixel16(int x, int y) const {
  uint16_t pixel;
  std::memcpy(&pixel, &m_frame[(size_t(y) * size_t(m_client->width) + size_t(x)) * 2], 2);
  return pixel;
}

bool VncViewer::SawWholeScreen() const { return SawRect(0, 0, Width(), Height()); }

bool VncViewer::SawRect(int x, int y, int width, int height) const {
  for (int row = y; row < y + height; ++row)
    for (int col = x; col < x + width; ++col)
      if (!m_seen[size_t(row) * size_t(Width()) + size_t(col)]) return false;
  return true;
}

void VncViewer::ForgetUpdates() { m_seen.assign(m_seen.size(), false); }

bool VncViewer::SendPointer(int x, int y, int buttons) { return SendPointerEvent(m_client, x, y, buttons); }

bool VncViewer::SendKey(uint32_t keysym, bool down) { return SendKeyEvent(m_client, keysym, down ? TRUE : FALSE); }

}  // namespace e2e
