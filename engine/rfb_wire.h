// Constants of the RFB conversation as this server speaks it.
#pragma once

namespace rfb {

// The version the server announces: "RFB 003.005\n".
constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 5;
constexpr int kVersionSize = 12;

constexpr unsigned kSecurityNone = 1;
constexpr int kSecuritySize = 4;
constexpr int kClientInitSize = 1;

// Server to viewer.
constexpr int kMsgFramebufferUpdate = 0;
constexpr int kMsgScreenSize = 4;  // ours: the screen's width and height

constexpr int kServerInitSize = 24;  // without the name bytes
constexpr int kScreenSizeSize = 6;
constexpr int kFramebufferUpdateHeaderSize = 16;  // with its one rectangle header
constexpr int kPixelFormatSize = 16;

// Viewer to server: message types and whole sizes (type byte included).
constexpr int kMsgSetPixelFormat = 0;
constexpr int kMsgSetEncodings = 2;
constexpr int kMsgFramebufferUpdateRequest = 3;
constexpr int kMsgKeyEvent = 4;
constexpr int kMsgPointerEvent = 5;
constexpr int kMsgClientCutText = 6;
constexpr int kMsgType10 = 10;  // seven bytes follow, not interpreted

constexpr int kSetPixelFormatSize = 20;
constexpr int kSetEncodingsHeaderSize = 4;  // then 4 bytes per encoding
constexpr int kFramebufferUpdateRequestSize = 10;
constexpr int kKeyEventSize = 8;
constexpr int kPointerEventSize = 6;
constexpr int kClientCutTextHeaderSize = 8;  // then the text's length in bytes
constexpr int kType10Size = 8;

constexpr int kEncodingRaw = 0;

}  // namespace rfb
