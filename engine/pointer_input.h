// Turns a viewer's pointer events into the device's mouse input: one
// absolute mouse event that carries whatever changed since the last one
// issued (the move, and a press or release per button), none when nothing
// changed. One per viewer connection; server thread.
#pragma once

#include "platform/platform.h"

class CPointerInput {
 public:
  CPointerInput();
  virtual ~CPointerInput();

  // x and y on the absolute scale (0 to 65535 across the screen);
  // buttonMask as the viewer sent it (bit 0 left, 1 middle, 2 right; other
  // bits are kept but produce no input). The window is not used.
  void PointerEvent(HWND window, int x, int y, int buttonMask);
  // Releases the buttons the viewer still holds, where the pointer is.
  void ReleaseButtons(HWND window);

 private:
  int m_lastButtons;
  int m_lastY;
  int m_lastX;
};
