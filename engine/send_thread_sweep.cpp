// The send thread: sweeps the screen tile by tile against a shadow image of
// what the viewer has been sent, and sends each changed or marked tile's band
// of rows as one FramebufferUpdate. Ends when stopped, or when the screen
// turns between portrait and landscape (after telling the viewer the new
// size). Everything here runs on the send thread.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/band_copy.h"
#include "engine/send_sweep.h"
#include "engine/send_thread.h"
#include "engine/server_messages.h"

namespace {

constexpr int kCursorBox = 16;
constexpr int kTurnPause = 100;  // ms after telling the viewer of a turn

int Stride(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// A section of width x height (bottom-up rows) in dc. At 8 bits its colour
// table makes each byte mean what ServerInit announces for that depth.
bool MakeSection(HDC dc, int width, int height, int bitCount, int displayDepth, HBITMAP* bitmap,
                 BYTE** bits, HGDIOBJ* old) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info;
  std::memset(&info, 0, sizeof info);
  BITMAPINFOHEADER& h = info.header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = WORD(bitCount);
  h.biCompression = BI_RGB;
  h.biSizeImage = DWORD(width) * DWORD(height) * DWORD(bitCount / 8);
  h.biXPelsPerMeter = 3780;
  h.biYPelsPerMeter = 3780;
  if (bitCount == 8) {
    // 256 entries, every one of them given; bytes with the top bits set
    // repeat the colours of those without, so a capture matches the latter.
    PixelFormat f = rfb::ServerPixelFormat(displayDepth);
    for (unsigned v = 0; v < 256; ++v) {
      auto channel = [v](unsigned shift, unsigned max) { return BYTE(max ? ((v >> shift) & max) * 255 / max : 0); };
      info.colours[v] = {channel(f.blueShift, f.blueMax), channel(f.greenShift, f.greenMax),
                         channel(f.redShift, f.redMax), 0};
    }
  }
  void* memory = nullptr;
  *bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &memory,
                             nullptr, 0);
  if (!*bitmap || !memory) return false;
  *bits = static_cast<BYTE*>(memory);
  *old = SelectObject(dc, *bitmap);
  return *old != nullptr;
}

// Memory row of the tile image that holds tile row `row` (0 = top).
const BYTE* TileRow(const SweepState& s, int row) {
  return s.tileBits + size_t(s.tileHeight - 1 - row) * s.tileStride;
}

// Memory row of the shadow image that holds screen row `y`.
const BYTE* ShadowRow(const SweepState& s, int y) {
  return s.shadowBits + size_t(s.shadowHeight - 1 - y) * s.shadowStride;
}

#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define ORVIX_SWEEP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORVIX_SWEEP_CLONES
#endif

// True when all n bytes are zero: a row (or rows) equal to a row of zero
// bytes. Reads the bytes once, without a second buffer of zeros beside them
// in the cache; on x86-64 an AVX2 version is chosen at load time where the
// processor has it.
ORVIX_SWEEP_CLONES bool AllZero(const BYTE* p, size_t n) {
  typedef uint64_t Lanes __attribute__((vector_size(32)));
  size_t i = 0;
  for (; i + 256 <= n; i += 256) {
    Lanes a, b, c, d, e, f, g, h;
    std::memcpy(&a, p + i, 32);
    std::memcpy(&b, p + i + 32, 32);
    std::memcpy(&c, p + i + 64, 32);
    std::memcpy(&d, p + i + 96, 32);
    std::memcpy(&e, p + i + 128, 32);
    std::memcpy(&f, p + i + 160, 32);
    std::memcpy(&g, p + i + 192, 32);
    std::memcpy(&h, p + i + 224, 32);
    a = (a | b) | (c | d) | ((e | f) | (g | h));
    if ((a[0] | a[1] | a[2] | a[3]) != 0) return false;
  }
  uint64_t any = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    any |= v;
  }
  for (; i < n; ++i) any |= p[i];
  return any == 0;
}

bool IsZero(const SweepState& s, const BYTE* row, int width) {
  return AllZero(row, size_t(width) * s.bytesPerPixel);
}

// Trims the tile image's rows 0 to h - 1 from the bottom: the rows that are
// all zero there, which for a tile that did not change is every row. A
// full-width band is contiguous in memory and tested in one go first.
int TrimBottom(const SweepState& s, int width, int h) {
  if (width == s.tileWidth && AllZero(TileRow(s, h - 1), size_t(h) * s.tileStride)) return 0;
  while (h > 0 && IsZero(s, TileRow(s, h - 1), width)) --h;
  return h;
}

// Tells the viewer the screen's size, and remembers what it was told. False
// when the viewer can no longer be written to.
bool TellScreenSize(CSendThread* sender, int width, int height) {
  BYTE message[rfb::kScreenSizeSize];
  rfb::WriteScreenSize(message, width, height);
  sender->m_toldSize = CSendThread::ScreenSize{width, height};
  return SendWhole(sender->m_socket, message, rfb::kScreenSizeSize);
}

// The turn check: true when the screen no longer has the size the thread
// started with (a turn between portrait and landscape).
bool Turned(SweepState* s) {
  CSendThread* sender = s->sender;
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width == sender->m_screenWidth && height == sender->m_screenHeight) return false;
  TellScreenSize(sender, width, height);
  sender->m_orientationChanged = true;
  // The client-message loop waits on this and on the viewer together.
  SetEvent(sender->m_turnEvent);
  Sleep(kTurnPause);
  return true;
}

void DrawCursor(const SweepState& s) {
  DrawIconEx(s.shadowDc, s.lastCursor.x, s.lastCursor.y, s.cursor, 0, 0, 0, nullptr, DI_NORMAL);
}

// Draws the cursor into a capture of the tile at x0, y0 (width x height)
// at its place, when its box reaches into the tile. The shadow image holds
// the cursor, so a capture is compared as the viewer sees it; otherwise the
// pointer's tile would never compare equal and go out at every sweep.
void DrawCursorInCapture(const SweepState& s, int x0, int y0, int width, int height) {
  const int x = s.lastCursor.x - x0, y = s.lastCursor.y - y0;
  if (!s.cursor || x >= width || y >= height || x + kCursorBox <= 0 || y + kCursorBox <= 0) return;
  DrawIconEx(s.tileDc, x, y, s.cursor, 0, 0, 0, nullptr, DI_NORMAL);
}

// A moved pointer marks its old and new boxes and is drawn at its new place.
void FollowCursor(SweepState* s) {
  POINT at = s->lastCursor;
  GetCursorPos(&at);
  if (at.x == s->lastCursor.x && at.y == s->lastCursor.y) return;
  s->cursor = GetCursor();
  POINT old = s->lastCursor;
  s->sender->MarkDirty(old.x, old.y, old.x + kCursorBox - 1, old.y + kCursorBox - 1);
  s->lastCursor = at;
  DrawCursor(*s);
  s->sender->MarkDirty(at.x, at.y, at.x + kCursorBox - 1, at.y + kCursorBox - 1);
}

// One tile: compare (unless marked), then send its band. False on a turn,
// or when no table can be made for the viewer's format.
bool SweepTile(SweepState* s, HDC screen, int column, int row) {
  const int x0 = column * s->tileWidth, y0 = row * s->tileHeight;
  // Tiles that reach past the screen are cut to it, so that neither the
  // images nor the rectangle announced reach outside.
  const int width = std::min(s->tileWidth, s->shadowWidth - x0);
  const int height = std::min(s->tileHeight, s->shadowHeight - y0);
  if (width <= 0 || height <= 0) return true;

  std::atomic<int>& mark = s->sender->m_dirty[column][row];
  int y = y0, h = height;
  if (mark == 0) {
    BitBlt(s->tileDc, 0, 0, width, height, screen, x0, y0, SRCCOPY);
    DrawCursorInCapture(*s, x0, y0, width, height);
    BitBlt(s->tileDc, 0, 0, width, height, s->shadowDc, x0, y0, SRCINVERT);
    h = TrimBottom(*s, width, h);
  }
  if (h == 0) return true;
  if (mark.exchange(0) == 0) {
    // Row h - 1 differs, so this stops inside the band.
    int same = 0;
    while (IsZero(*s, TileRow(*s, same), width)) ++same;
    y += same;
    h -= same;
  }
  // The band is refreshed through the tile image, with the cursor drawn in
  // once. Drawn over the shadow image, it would go a second time over the
  // rows beside the band, which a cursor that inverts the screen would undo.
  BitBlt(s->tileDc, 0, y - y0, width, h, screen, x0, y, SRCCOPY);
  DrawCursorInCapture(*s, x0, y0, width, height);
  BitBlt(s->shadowDc, x0, y, width, h, s->tileDc, 0, y - y0, SRCCOPY);
  // Taken again after the mark was read: an update request that follows a
  // new format is then served in it.
  if (!s->pixels.Follow(s->sender)) return false;

  BYTE* message = s->update.get();
  rfb::WriteFramebufferUpdateHeader(message, x0, y, width, h, s->sender->m_encoding);
  BYTE* out = message + rfb::kFramebufferUpdateHeaderSize;
  for (int i = 0; i < h; ++i) {
    if (Turned(s)) return false;  // the band is dropped unsent
    out = CopyBandRow(ShadowRow(*s, y + i) + size_t(x0) * s->bytesPerPixel, width, s->pixels.Translator(),
                      out);
  }
  return SendWhole(s->sender->m_socket, message, int(out - message));
}

}  // namespace

bool SendWhole(SOCKET socket, const BYTE* data, int length) {
  while (length > 0) {
    // A viewer that has gone, or that has read nothing for the send
    // time-out, fails the send.
    int sent = send(socket, reinterpret_cast<const char*>(data), length, 0);
    if (sent <= 0) return false;
    data += sent;
    length -= sent;
  }
  return true;
}

bool SetUpSweep(CSendThread* sender, SweepState* s) {
  s->sender = sender;
  const int depth = sender->m_bitsPerPixel;
  s->bitCount = depth > 16 ? 32 : depth;
  s->bytesPerPixel = s->bitCount / 8;
  s->tileWidth = g_tileWidth;
  s->tileHeight = g_tileHeight;
  s->tileStride = Stride(s->tileWidth, s->bitCount);

  // Room for a whole tile in any format the viewer may ask for.
  s->update.reset(new (std::nothrow) BYTE[rfb::kFramebufferUpdateHeaderSize + size_t(s->tileWidth) *
                                          s->tileHeight * CBandPixels::kMaxBytesPerPixel]);
  if (!s->update) {
    ReleaseSweep(s);
    return false;
  }

  s->columns = g_tileColumns;
  s->rows = g_tileRows;
  s->lastCursor = {-1, 0};
  sender->m_orientationChanged = false;
  // The orientation of the geometry the grid was laid out for: a screen
  // that turned since it was measured is a turn at the first row.
  sender->m_portrait = sender->m_screenWidth < sender->m_screenHeight;

  HDC screen = GetDC(nullptr);
  s->shadowDc = CreateCompatibleDC(screen);
  s->tileDc = CreateCompatibleDC(screen);
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  // Never wider or higher than the geometry, which is the size the viewer
  // is told.
  s->shadowWidth = std::min<int>(desktop.right, sender->m_screenWidth);
  s->shadowHeight = std::min<int>(desktop.bottom, sender->m_screenHeight);
  s->shadowStride = Stride(s->shadowWidth, s->bitCount);
  bool made = s->shadowDc && s->tileDc &&
              MakeSection(s->shadowDc, s->shadowWidth, s->shadowHeight, s->bitCount, depth, &s->shadowBitmap,
                          &s->shadowBits, &s->shadowOld) &&
              MakeSection(s->tileDc, s->tileWidth, s->tileHeight, s->bitCount, depth, &s->tileBitmap,
                          &s->tileBits, &s->tileOld);
  ReleaseDC(nullptr, screen);
  made = made && s->pixels.Start(sender, depth);
  if (!made) ReleaseSweep(s);
  return made;
}

void ReleaseSweep(SweepState* s) {
  if (s->shadowOld) SelectObject(s->shadowDc, s->shadowOld);
  if (s->tileOld) SelectObject(s->tileDc, s->tileOld);
  if (s->shadowBitmap) DeleteObject(s->shadowBitmap);
  if (s->tileBitmap) DeleteObject(s->tileBitmap);
  if (s->shadowDc) DeleteDC(s->shadowDc);
  if (s->tileDc) DeleteDC(s->tileDc);
  s->shadowOld = s->tileOld = nullptr;
  s->shadowBitmap = s->tileBitmap = nullptr;
  s->shadowDc = s->tileDc = nullptr;
  s->shadowBits = s->tileBits = nullptr;
  s->update.reset();
}

bool SweepTileRow(SweepState* s, int row, bool pause) {
  if (Turned(s)) return false;
  if (pause) Sleep(kRowPauseMs);
  FollowCursor(s);
  for (int column = 0; column < s->columns; ++column) {
    // A new format takes effect here, between two messages.
    if (!s->pixels.Follow(s->sender)) return false;
    HDC screen = GetDC(nullptr);
    bool goOn = SweepTile(s, screen, column, row);
    ReleaseDC(nullptr, screen);
    if (!goOn) return false;
  }
  return true;
}

DWORD WINAPI SendThreadProc(LPVOID parameter) {
  CSendThread* sender = static_cast<CSendThread*>(parameter);
  SweepState state;
  // Without its buffers or images the thread ends at once, having sent
  // nothing, and so does the connection.
  bool ended = !SetUpSweep(sender, &state);
  const CSendThread::ScreenSize told = sender->m_toldSize;
  if (!ended && (told.width != sender->m_screenWidth || told.height != sender->m_screenHeight)) {
    // The screen turned since the viewer was last told its size (and maybe
    // back): tell it before the first rectangle.
    ended = !TellScreenSize(sender, sender->m_screenWidth, sender->m_screenHeight);
  }
  while (!ended && sender->m_running != 0) {
    for (int row = 0; row < state.rows && !ended; ++row) ended = !SweepTileRow(&state, row, true);
  }
  ReleaseSweep(&state);
  // Ended by anything but a stop or a turn (a failed set-up or send, a
  // format without a table), the thread can send no more: it shuts the
  // connection down, so that the client-message loop ends it too.
  if (ended && !sender->m_orientationChanged) shutdown(sender->m_socket, SD_BOTH);
  return 0;
}
