// The steps of the send thread's sweep and the state they share. The state
// is made when the thread starts, belongs to that thread alone and lives as
// long as it; SendThreadProc (send_thread_sweep.cpp) runs the steps.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/band_pixels.h"
#include "engine/send_thread.h"
#include "platform/platform.h"

struct SweepState {
  CSendThread* sender = nullptr;
  int bitCount = 0;       // B: 8, 16 or 32
  int bytesPerPixel = 0;  // P
  int columns = 0;        // the grid as it was at the start
  int rows = 0;
  int tileWidth = 0;      // the tile image's size
  int tileHeight = 0;
  int tileStride = 0;     // bytes from one memory row of the tile image to the next
  int shadowWidth = 0;    // SW, SH: the desktop window's right and bottom edges
  int shadowHeight = 0;
  int shadowStride = 0;

  POINT lastCursor{-1, 0};
  HCURSOR cursor = nullptr;

  CBandPixels pixels;  // the band's rows in the viewer's format
  std::unique_ptr<BYTE[]> update;  // the message being built: 16 header bytes, then pixels

  HDC shadowDc = nullptr;
  HDC tileDc = nullptr;
  HBITMAP shadowBitmap = nullptr;
  HBITMAP tileBitmap = nullptr;
  HGDIOBJ shadowOld = nullptr;  // what each context held before its section
  HGDIOBJ tileOld = nullptr;
  BYTE* shadowBits = nullptr;
  BYTE* tileBits = nullptr;
};

// Makes the buffers and images and clears the orientation flag. False when
// a buffer or an image cannot be made; then nothing of it is left.
bool SetUpSweep(CSendThread* sender, SweepState* state);
// Releases the images (each taken out of its context first) and buffers.
void ReleaseSweep(SweepState* state);

// One tile row of a sweep: the turn check, the pause (when asked for), the
// cursor and the row's tiles, each after taking a pixel format the viewer
// asked for meanwhile. False when the thread must end: the screen has turned
// (ScreenSize is sent and the flag set), no table could be made for the
// viewer's format, or a send failed.
bool SweepTileRow(SweepState* state, int row, bool pause);

// Sends all `length` bytes, continuing a send that took fewer; stops at the
// first send that fails, and then returns false.
bool SendWhole(SOCKET socket, const BYTE* data, int length);
