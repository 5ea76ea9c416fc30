#include "engine/send_thread.h"

// Constant-initialised, so they hold their start values before any
// constructor of a global runs.
std::atomic<int> g_tileWidth{80};
std::atomic<int> g_tileHeight{80};
std::atomic<int> g_tileColumns{0};
std::atomic<int> g_tileRows{0};

namespace {

// Starting from the current size, step down the list 64, 48, 32, 24, 16 for
// as long as the size in hand divides the screen side exactly.
int ChooseTileSide(int current, int side) {
  static const int kCandidates[] = {64, 48, 32, 24, 16};
  int size = current;
  for (int next : kCandidates) {
    if (side % size != 0) break;
    size = next;
  }
  return size;
}

// Floor division: a negative edge lies in a column or row before the grid.
int FloorDiv(int a, int b) {
  int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

CSendThread::CSendThread()
    : m_running(0),
      m_socket(0),
      m_encoding(0),
      m_screenWidth(0),
      m_screenHeight(0),
      m_bitsPerPixel(0),
      m_portrait(false),
      m_orientationChanged(false),
      m_thread(nullptr),
      m_turnEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_toldSize(ScreenSize{0, 0}) {
  UpdateGeometry();
}

CSendThread::~CSendThread() {
  Stop();
  if (m_turnEvent) CloseHandle(m_turnEvent);
}

void CSendThread::UpdateGeometry() {
  m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
  m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The tile height follows the screen width and the tile width the height.
  g_tileHeight = ChooseTileSide(g_tileHeight, m_screenWidth);
  g_tileWidth = ChooseTileSide(g_tileWidth, m_screenHeight);
  int bits = GetDeviceCaps(nullptr, BITSPIXEL);
  m_bitsPerPixel = bits <= 8 ? 8 : bits;
  int columns = (m_screenWidth + g_tileWidth - 1) / g_tileWidth;
  int rows = (m_screenHeight + g_tileHeight - 1) / g_tileHeight;
  // The mark array has room for 128 x 128 tiles; a larger screen is swept
  // only as far as the grid reaches.
  g_tileColumns = columns < kMaxTileColumns ? columns : kMaxTileColumns;
  g_tileRows = rows < kMaxTileRows ? rows : kMaxTileRows;
  m_encoding = 0;
}

void CSendThread::MarkDirty(int left, int top, int right, int bottom) {
  // An empty rectangle (a request of width or height 0) marks nothing, even
  // where both of its edges fall into one tile.
  if (right < left || bottom < top) return;
  int tileWidth = g_tileWidth;
  int tileHeight = g_tileHeight;
  int firstColumn = FloorDiv(left, tileWidth);
  int lastColumn = FloorDiv(right, tileWidth);
  int firstRow = FloorDiv(top, tileHeight);
  int lastRow = FloorDiv(bottom, tileHeight);
  if (firstColumn < 0) firstColumn = 0;
  if (firstRow < 0) firstRow = 0;
  if (lastColumn > g_tileColumns - 1) lastColumn = g_tileColumns - 1;
  if (lastRow > g_tileRows - 1) lastRow = g_tileRows - 1;
  for (int c = firstColumn; c <= lastColumn; ++c)
    for (int r = firstRow; r <= lastRow; ++r) m_dirty[c][r] = 1;
}

void CSendThread::MarkChanged(int left, int top, int right, int bottom) {
  MarkDirty(left, top, right, bottom);
}

void CSendThread::Start() { Launch(0); }

void CSendThread::StartAfterTurn() { Launch(1); }

void CSendThread::Launch(int mark) {
  // The run flag and the handle change together, so that a Stop on another
  // thread sees either the old thread or the new one, never the flag of one
  // and the handle of the other.
  std::lock_guard<std::mutex> lock(m_control);
  for (int r = 0; r < g_tileRows; ++r)
    for (int c = 0; c < g_tileColumns; ++c) m_dirty[c][r] = mark;
  // A turn that a thread of an earlier connection ended on is not this
  // one's; no thread runs now to set either again.
  m_orientationChanged = false;
  if (m_turnEvent) ResetEvent(m_turnEvent);
  m_running = 1;
  HANDLE thread = CreateThread(nullptr, 0, SendThreadProc, this, 0, nullptr);
  // The previous thread has ended (Start never meets a running sender), so
  // its handle can go.
  HANDLE previous = m_thread.exchange(thread);
  if (previous) CloseHandle(previous);
}

void CSendThread::Stop() {
  std::lock_guard<std::mutex> lock(m_control);
  if (m_running == 0) return;
  m_running = 0;
  WaitForSingleObject(m_thread, INFINITE);
}

int NoOpRoutine(UINT_PTR) { return 0; }
