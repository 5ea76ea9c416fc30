#include "engine/server_messages.h"

#include <cstdio>
#include <cstring>

namespace rfb {

PixelFormat ServerPixelFormat(int displayDepth) {
  PixelFormat f;
  std::memset(&f, 0, sizeof f);
  f.bigEndian = 0;
  f.trueColour = 1;
  switch (displayDepth) {
    case 24:
    case 32:
      f.bitsPerPixel = 32;
      f.depth = BYTE(displayDepth);
      f.redMax = f.greenMax = f.blueMax = 255;
      f.redShift = 16;
      f.greenShift = 8;
      f.blueShift = 0;
      break;
    case 16:
      f.bitsPerPixel = 16;
      f.depth = 16;
      f.redMax = f.greenMax = f.blueMax = 31;
      f.redShift = 10;
      f.greenShift = 5;
      f.blueShift = 0;
      break;
    default:
      f.bitsPerPixel = BYTE(displayDepth);
      f.depth = BYTE(displayDepth);
      f.redMax = f.greenMax = f.blueMax = 3;
      f.redShift = 4;
      f.greenShift = 0;
      f.blueShift = 2;
      break;
  }
  return f;
}

void WritePixelFormat(BYTE* out, const PixelFormat& f) {
  out[0] = f.bitsPerPixel;
  out[1] = f.depth;
  out[2] = f.bigEndian;
  out[3] = f.trueColour;
  Put16(out + 4, f.redMax);
  Put16(out + 6, f.greenMax);
  Put16(out + 8, f.blueMax);
  out[10] = f.redShift;
  out[11] = f.greenShift;
  out[12] = f.blueShift;
  out[13] = out[14] = out[15] = 0;
}

PixelFormat ReadPixelFormat(const BYTE* in) {
  PixelFormat f;
  f.bitsPerPixel = in[0];
  f.depth = in[1];
  f.bigEndian = in[2];
  f.trueColour = in[3];
  f.redMax = Get16(in + 4);
  f.greenMax = Get16(in + 6);
  f.blueMax = Get16(in + 8);
  f.redShift = in[10];
  f.greenShift = in[11];
  f.blueShift = in[12];
  f.padding[0] = f.padding[1] = f.padding[2] = 0;
  return f;
}

void WriteProtocolVersion(char* out) {
  char text[kVersionSize + 1];
  std::snprintf(text, sizeof text, "RFB %03d.%03d\n", kVersionMajor, kVersionMinor);
  std::memcpy(out, text, kVersionSize);
}

void WriteServerInit(BYTE* out, int width, int height, const PixelFormat& format,
                     DWORD nameLength) {
  Put16(out, unsigned(width) & 0xFFFF);
  Put16(out + 2, unsigned(height) & 0xFFFF);
  WritePixelFormat(out + 4, format);
  Put32(out + 20, nameLength);
}

std::vector<BYTE> DesktopNameBytes(LPCWSTR name, int length) {
  std::vector<BYTE> bytes(size_t(length > 0 ? length : 0));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = BYTE(name[i] & 0xFF);
  return bytes;
}

void WriteScreenSize(BYTE* out, int width, int height) {
  out[0] = BYTE(kMsgScreenSize);
  out[1] = 0;
  Put16(out + 2, unsigned(width) & 0xFFFF);
  Put16(out + 4, unsigned(height) & 0xFFFF);
}

void WriteFramebufferUpdateHeader(BYTE* out, int x, int y, int width, int height,
                                  int encoding) {
  out[0] = BYTE(kMsgFramebufferUpdate);
  out[1] = 0;
  Put16(out + 2, 1);
  Put16(out + 4, unsigned(x) & 0xFFFF);
  Put16(out + 6, unsigned(y) & 0xFFFF);
  Put16(out + 8, unsigned(width) & 0xFFFF);
  Put16(out + 10, unsigned(height) & 0xFFFF);
  Put32(out + 12, DWORD(encoding));
}

}  // namespace rfb
