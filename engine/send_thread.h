// The screen-update sender: screen geometry, the tile grid with one mark per
// tile, and the send thread that sweeps the screen (SendThreadProc).
//
// Threads: the server thread calls UpdateGeometry, Start and Stop and marks
// tiles for update requests; the main thread marks tiles for changed screen
// rectangles and calls Stop on Exit; the send thread reads the geometry and
// the tile globals, clears the marks it serves and marks the cursor's boxes.
// Every field that more than one thread touches is atomic, so plain reads and
// writes of them are safe (read one into an int where a template needs a
// plain value); the geometry changes only while no send thread runs.
#pragma once

#include <atomic>
#include <mutex>

#include "engine/viewer_format.h"
#include "platform/platform.h"

// The send thread's pause before each tile row, in milliseconds.
constexpr DWORD kRowPauseMs = 50;

// The grid holds at most this many tile columns and rows.
constexpr int kMaxTileColumns = 128;
constexpr int kMaxTileRows = 128;

// Tile size in pixels and grid size in tiles, set by UpdateGeometry. The
// tile size starts at 80 x 80 and each measurement starts from the last one.
extern std::atomic<int> g_tileWidth;
extern std::atomic<int> g_tileHeight;
extern std::atomic<int> g_tileColumns;
extern std::atomic<int> g_tileRows;

class CSendThread {
 public:
  CSendThread();  // measures the screen
  virtual ~CSendThread();  // stops the send thread if it runs

  // Measures the screen and lays out the tile grid. Never while a send
  // thread runs.
  void UpdateGeometry();
  // Marks for sending whole every tile in use that the rectangle (inclusive
  // corners) overlaps; what lies outside the grid is ignored.
  void MarkDirty(int left, int top, int right, int bottom);
  void MarkChanged(int left, int top, int right, int bottom);  // same as MarkDirty
  // Clears the marks, sets the run flag and starts SendThreadProc(this).
  void Start();
  // Start after a turn: marks every tile instead, so that the whole turned
  // screen goes out once, wholly black tiles too. The viewer's picture is
  // then the old screen or undefined, not the black that a new thread's
  // shadow image assumes; and a whole-screen request that came while no
  // thread ran is served by it.
  void StartAfterTurn();
  // When running: clears the run flag and waits for the thread to end. A
  // Stop that meets a Start on another thread waits for the thread that
  // Start made.
  void Stop();

  std::atomic<int> m_running;  // 1 while the send thread is to go on
  SOCKET m_socket;             // the viewer's socket; never opened or closed here
  std::atomic<int> m_dirty[kMaxTileColumns][kMaxTileRows];  // [column][row]: 1 = send whole
  int m_encoding;              // always 0: Raw
  std::atomic<int> m_screenWidth;
  std::atomic<int> m_screenHeight;
  std::atomic<int> m_bitsPerPixel;  // display depth, never below 8
  std::atomic<bool> m_portrait;     // set by the send thread at its start
  std::atomic<bool> m_orientationChanged;  // set by the send thread when it ends on a turn
  std::atomic<HANDLE> m_thread;     // the thread last started
  // Set with m_orientationChanged, so that the client-message loop, which
  // waits on it together with the viewer's socket, wakes at once; reset
  // whenever a send thread is started. Manual reset.
  HANDLE m_turnEvent;
  // The screen size this viewer was last told, in ServerInit or ScreenSize,
  // as one pair: a reader on another thread never sees the width of one
  // and the height of the other. A send thread whose geometry differs tells
  // the viewer first; no rectangle reaches outside it, and pointer
  // positions are scaled by it. Aligned to its size, so that every compiler
  // reads and writes it in one instruction rather than through a library
  // call.
  struct alignas(8) ScreenSize {
    int width;
    int height;
  };
  std::atomic<ScreenSize> m_toldSize;
  static_assert(std::atomic<ScreenSize>::is_always_lock_free, "the told size is one atomic word");
  // The pixel format the viewer asked for: set by the server thread, taken
  // by the send thread between two messages.
  CViewerFormat m_viewerFormat;

 private:
  void Launch(int mark);  // sets every mark in use to `mark`, then starts

  std::mutex m_control;  // Start and Stop, which two threads may call at once
};

// The send thread's routine; its parameter is the CSendThread. Returns 0.
DWORD WINAPI SendThreadProc(LPVOID parameter);

// Not used.
int NoOpRoutine(UINT_PTR unused);
