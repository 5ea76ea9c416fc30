// The one place that lays out the messages the server sends, and the pixel
// format it announces. All multi-byte fields go out big-endian.
#pragma once

#include <vector>

#include "engine/pixel_format.h"
#include "engine/rfb_wire.h"
#include "platform/platform.h"

namespace rfb {

// The server's pixel format for a display depth (bits per pixel, already
// raised to at least 8): 32 bits for 24 and 32, 5-5-5 for 16, and 2 bits per
// colour for every other depth.
PixelFormat ServerPixelFormat(int displayDepth);

void WritePixelFormat(BYTE* out, const PixelFormat& format);  // 16 bytes
PixelFormat ReadPixelFormat(const BYTE* in);                  // 16 bytes

// ProtocolVersion: kVersionSize characters, no terminator.
void WriteProtocolVersion(char* out);

// ServerInit without the name bytes (kServerInitSize bytes); width and
// height are cut to 16 bits.
void WriteServerInit(BYTE* out, int width, int height, const PixelFormat& format,
                     DWORD nameLength);
// The desktop name as ServerInit carries it: the low byte of each code unit.
std::vector<BYTE> DesktopNameBytes(LPCWSTR name, int length);

// ScreenSize (kScreenSizeSize bytes).
void WriteScreenSize(BYTE* out, int width, int height);

// The header of a FramebufferUpdate with one rectangle
// (kFramebufferUpdateHeaderSize bytes); the pixels follow it.
void WriteFramebufferUpdateHeader(BYTE* out, int x, int y, int width, int height,
                                  int encoding);

// Big-endian fields.
inline void Put16(BYTE* out, unsigned v) {
  out[0] = BYTE(v >> 8);
  out[1] = BYTE(v);
}
inline void Put32(BYTE* out, DWORD v) {
  out[0] = BYTE(v >> 24);
  out[1] = BYTE(v >> 16);
  out[2] = BYTE(v >> 8);
  out[3] = BYTE(v);
}
inline WORD Get16(const BYTE* in) { return WORD((in[0] << 8) | in[1]); }
inline DWORD Get32(const BYTE* in) {
  return (DWORD(in[0]) << 24) | (DWORD(in[1]) << 16) | (DWORD(in[2]) << 8) | DWORD(in[3]);
}

}  // namespace rfb
