// The pixels of the bands the send thread sends, in the format in force for
// the viewer: the shadow image's own format until the viewer asks for
// another, then the one it asked for (CViewerFormat). The table for the pair
// is built once, when the format changes; translating a row allocates
// nothing. Belongs to one send thread.
#pragma once

#include "engine/pixel_translator.h"
#include "engine/send_thread.h"

class CBandPixels {
 public:
  // The most bytes a pixel can take in any format served.
  static constexpr int kMaxBytesPerPixel = 4;

  // At the thread's start: the shadow image holds pixels of the server's
  // format for `displayDepth`; takes the viewer's format in force. False
  // when its table cannot be made.
  bool Start(CSendThread* sender, int displayDepth);

  // Between two messages: takes a format that the viewer asked for since the
  // last call, and then marks every tile, so that the whole screen goes out
  // again in it. False when its table cannot be made.
  bool Follow(CSendThread* sender);

  // From the shadow image's format into the one in force.
  const CPixelTranslator& Translator() const { return m_translator; }

 private:
  bool Take(CSendThread* sender, bool* changed);

  CPixelTranslator m_translator;
  PixelFormat m_shadow{};
  unsigned m_seen = 0;
};
