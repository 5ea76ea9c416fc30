#include "viewer_fixture.h"

#include <rfb/rfbclient.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>

namespace e2e {
namespace {

int g_tag;  // the address tags our data on the client

// How the library tells of a rectangle past the framebuffer's edge; it
// calls nothing of ours for one.
constexpr char kRectOutside[] = "Rect too large";

// Stands between the library and its log for the length of one call into
// it from this thread: notes a rectangle outside, and passes the rest on
// unless told to keep quiet (while a server may not listen yet).
class LibraryLog {
 public:
  LibraryLog(bool& rectOutside, bool quiet)
      : m_rectOutside(rectOutside), m_quiet(quiet), m_log(rfbClientLog), m_err(rfbClientErr) {
    t_current = this;
    rfbClientLog = Log;
    rfbClientErr = Err;
  }
  ~LibraryLog() {
    rfbClientLog = m_log;
    rfbClientErr = m_err;
    t_current = nullptr;
  }
  LibraryLog(const LibraryLog&) = delete;
  LibraryLog& operator=(const LibraryLog&) = delete;

 private:
  // A line from a thread with no call of ours under way is dropped.
  static void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (t_current) t_current->Take(t_current->m_log, format, args);
    va_end(args);
  }
  static void Err(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (t_current) t_current->Take(t_current->m_err, format, args);
    va_end(args);
  }
  void Take(rfbClientLogProc to, const char* format, va_list args) {
    if (std::strncmp(format, kRectOutside, sizeof kRectOutside - 1) == 0) m_rectOutside = true;
    if (m_quiet) return;
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    to("%s", line);
  }

  static thread_local LibraryLog* t_current;
  bool& m_rectOutside;
  bool m_quiet;
  rfbClientLogProc m_log, m_err;
};

thread_local LibraryLog* LibraryLog::t_current = nullptr;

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
  if (self->m_serverFormat) client->format = client->si.format;
  // Room for the largest pixels, so that a switch of format fits.
  const size_t pixels = size_t(client->width) * size_t(client->height);
  self->m_frame.assign(pixels * 4, 0);
  self->m_seen.assign(pixels, false);
  client->frameBuffer = self->m_frame.data();
  return TRUE;
}

void ViewerCallbacks::Updated(rfbClient* client, int x, int y, int w, int h) {
  VncViewer* self = Of(client);
  // In case a library passes such a rectangle on rather than refusing it.
  if (x + w > client->width || y + h > client->height) self->m_sawRectOutside = true;
  for (int row = y; row < y + h && row < client->height; ++row)
    for (int col = x; col < x + w && col < client->width; ++col)
      self->m_seen[size_t(row) * size_t(client->width) + size_t(col)] = true;
}

bool VncViewer::Connect(int port) { return Open(port, nullptr); }

bool VncViewer::Connect(int port, const ViewerFormat& format) { return Open(port, &format); }

bool VncViewer::Open(int port, const ViewerFormat* format) {
  m_serverFormat = format == nullptr;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    m_client = rfbGetClient(8, 3, 4);
    if (format) Apply(&m_client->format, *format);
    rfbClientSetClientData(m_client, &g_tag, this);
    m_client->MallocFrameBuffer = ViewerCallbacks::Resize;
    m_client->GotFrameBufferUpdate = ViewerCallbacks::Updated;
    m_client->canHandleNewFBSize = TRUE;
    free(m_client->serverHost);  // rfbGetClient's empty default
    m_client->serverHost = strdup("127.0.0.1");
    m_client->serverPort = port;
    m_client->appData.encodingsString = "raw";
    const bool last = std::chrono::steady_clock::now() + std::chrono::milliseconds(20) >= end;
    bool connected;
    {
      LibraryLog log(m_sawRectOutside, !last);
      connected = rfbInitClient(m_client, nullptr, nullptr);
    }
    if (connected) return true;
    m_client = nullptr;  // rfbInitClient cleaned it up
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool VncViewer::Switch(const ViewerFormat& format) {
  m_serverFormat = false;
  Apply(&m_client->format, format);
  return SetFormatAndEncodings(m_client);
}

bool VncViewer::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (m_failed || !m_client || std::chrono::steady_clock::now() >= end) return false;
    LibraryLog log(m_sawRectOutside, false);
    int ready = WaitForMessage(m_client, 50000);
    if (ready < 0 || (ready > 0 && !HandleRFBServerMessage(m_client))) m_failed = true;
  }
  return !m_failed;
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

uint32_t VncViewer::Colour(int x, int y) const {
  const rfbPixelFormat& f = m_client->format;
  const int bytes = f.bitsPerPixel / 8;
  const uint8_t* p = &m_frame[(size_t(y) * size_t(m_client->width) + size_t(x)) * size_t(bytes)];
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(p[f.bigEndian ? bytes - 1 - i : i]) << (8 * i);
  auto channel = [v](int shift, int max) { return ((v >> shift) & max) * 255 / max; };
  return channel(f.redShift, f.redMax) << 16 | channel(f.greenShift, f.greenMax) << 8 |
         channel(f.blueShift, f.blueMax);
}

bool VncViewer::SawWholeScreen() const { return !m_seen.empty() && SawRect(0, 0, Width(), Height()); }

bool VncViewer::SawRect(int x, int y, int width, int height) const {
  if (x < 0 || y < 0 || x + width > Width() || y + height > Height()) return false;
  for (int row = y; row < y + height; ++row)
    for (int col = x; col < x + width; ++col)
      if (!m_seen[size_t(row) * size_t(Width()) + size_t(col)]) return false;
  return true;
}

void VncViewer::ForgetUpdates() { m_seen.assign(m_seen.size(), false); }

bool VncViewer::SendPointer(int x, int y, int buttons) { return SendPointerEvent(m_client, x, y, buttons); }

bool VncViewer::SendKey(uint32_t keysym, bool down) { return SendKeyEvent(m_client, keysym, down ? TRUE : FALSE); }

}  // namespace e2e
