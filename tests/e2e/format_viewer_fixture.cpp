/*
 * Drives a libvncclient client in a pixel format the test picks and records which pixels the
 * server has updated. Connect installs the callbacks; from then on the library writes pixels into
 * m_frame, Resize sizes m_frame and m_seen, and Updated marks m_seen. After connecting, server
 * messages are handled only inside PumpUntil, on the caller's thread.
 */
#include "format_viewer_fixture.h"

#include <rfb/rfbclient.h>

#include <cstring>
#include <thread>

namespace e2e {
namespace {

// Only its address is used, as the key under which the client keeps its FormatViewer.
int g_tag;

void Apply(rfbPixelFormat* to, const ViewerFormat& f) {
  to->bitsPerPixel = uint8_t(f.bitsPerPixel);
  to->depth = uint8_t(f.depth);
  to->bigEndian = f.bigEndian;
  to->trueColour = f.trueColour ? TRUE : FALSE;
  to->redMax = uint16_t(f.redMax);
  to->greenMax = uint16_t(f.greenMax);
  to->blueMax = uint16_t(f.blueMax);
  to->redShift = uint8_t(f.redShift);
  to->greenShift = uint8_t(f.greenShift);
  to->blueShift = uint8_t(f.blueShift);
}

}  // namespace

struct FormatViewerCallbacks {
  static FormatViewer* Of(rfbClient* client) {
    return static_cast<FormatViewer*>(rfbClientGetClientData(client, &g_tag));
  }
  // Room for the largest pixels, so that a switch of format fits.
  static rfbBool Resize(rfbClient* client) {
    FormatViewer* self = Of(client);
    const size_t pixels = size_t(client->width) * size_t(client->height);
    self->m_frame.assign(pixels * 4, 0);
    // A new size clears every mark, so SawWholeScreen then waits for each pixel of the new screen.
    self->m_seen.assign(pixels, false);
    client->frameBuffer = self->m_frame.data();
    return TRUE;
  }
  static void Updated(rfbClient* client, int x, int y, int w, int h) {
    FormatViewer* self = Of(client);
    for (int row = y; row < y + h && row < client->height; ++row)
      for (int col = x; col < x + w && col < client->width; ++col)
        self->m_seen[size_t(row) * size_t(client->width) + size_t(col)] = true;
  }
};

FormatViewer::~FormatViewer() {
  if (!m_client) return;
  m_client->frameBuffer = nullptr;  // ours
  rfbClientCleanup(m_client);
}

bool FormatViewer::Connect(int port, const ViewerFormat& format) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    m_client = rfbGetClient(8, 3, 4);
    Apply(&m_client->format, format);
    rfbClientSetClientData(m_client, &g_tag, this);
    m_client->MallocFrameBuffer = FormatViewerCallbacks::Resize;
    m_client->GotFrameBufferUpdate = FormatViewerCallbacks::Updated;
    m_client->canHandleNewFBSize = TRUE;
    // The library frees serverHost itself, so it must be a heap string.
    free(m_client->serverHost);
    m_client->serverHost = strdup("127.0.0.1");
    m_client->serverPort = port;
    m_client->appData.encodingsString = "raw";
    if (rfbInitClient(m_client, nullptr, nullptr)) return true;
    m_client = nullptr;  // rfbInitClient cleaned it up
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool FormatViewer::Switch(const ViewerFormat& format) {
  // Pixels already in m_frame keep their old layout while Colour decodes by the new format, so
  // they read right only once the server has sent them again.
  Apply(&m_client->format, format);
  return SetFormatAndEncodings(m_client);
}

bool FormatViewer::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (m_failed || !m_client || std::chrono::steady_clock::now() >= end) return false;
    // The wait is 50000 microseconds, so done and the limit are looked at again about every 50 ms
    // while the server is silent.
    int ready = WaitForMessage(m_client, 50000);
    if (ready < 0 || (ready > 0 && !HandleRFBServerMessage(m_client))) m_failed = true;
  }
  return !m_failed;
}

int FormatViewer::Width() const { return m_client->width; }
int FormatViewer::Height() const { return m_client->height; }

uint32_t FormatViewer::Colour(int x, int y) const {
  const rfbPixelFormat& f = m_client->format;
  const int bytes = f.bitsPerPixel / 8;
  const uint8_t* p = &m_frame[(size_t(y) * size_t(m_client->width) + size_t(x)) * bytes];
  uint32_t v = 0;
  // Big-endian 5-6-5 bytes F8 00 give v = 0xF800; with redShift 11 and redMax 31 the red channel
  // is 31 * 255 / 31 = 255, and the result 0xFF0000.
  for (int i = 0; i < bytes; ++i) v |= uint32_t(p[f.bigEndian ? bytes - 1 - i : i]) << (8 * i);
  auto channel = [v](int shift, int max) { return ((v >> shift) & max) * 255 / max; };
  return channel(f.redShift, f.redMax) << 16 | channel(f.greenShift, f.greenMax) << 8 |
         channel(f.blueShift, f.blueMax);
}

bool FormatViewer::SawWholeScreen() const {
  for (bool seen : m_seen)
    if (!seen) return false;
  // Before the first Resize there are no pixels, which counts as not seen.
  return !m_seen.empty();
}

void FormatViewer::ForgetUpdates() { m_seen.assign(m_seen.size(), false); }

}  // namespace e2e
