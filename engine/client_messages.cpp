#include "engine/client_messages.h"

#include <algorithm>

#include "engine/rfb_wire.h"
#include "engine/server_messages.h"

namespace {

// ClientCutText's text is skipped in pieces of at most this many bytes.
constexpr DWORD kSkipPiece = 4096;

bool SkipLong(CClientReader& reader, DWORD length) {
  while (length > 0) {
    DWORD piece = std::min(length, kSkipPiece);
    if (!reader.Skip(static_cast<int>(piece))) return false;
    length -= piece;
  }
  return true;
}

}  // namespace

ClientRead ReadClientMessage(CClientReader& reader, ClientMessage* message) {
  // The largest message read whole: SetPixelFormat.
  BYTE bytes[rfb::kSetPixelFormatSize];
  if (!reader.Read(bytes, 1)) return ClientRead::Gone;
  message->type = bytes[0];
  // Reads the rest of a message of `size` bytes (type included) into bytes.
  auto rest = [&](int size) { return reader.Read(bytes + 1, size - 1); };

  switch (message->type) {
    case rfb::kMsgSetPixelFormat:
      if (!rest(rfb::kSetPixelFormatSize)) return ClientRead::Gone;
      message->pixelFormat = rfb::ReadPixelFormat(bytes + 4);
      return ClientRead::Message;

    case rfb::kMsgSetEncodings:
      if (!rest(rfb::kSetEncodingsHeaderSize)) return ClientRead::Gone;
      if (!reader.Skip(4 * rfb::Get16(bytes + 2))) return ClientRead::Gone;
      return ClientRead::Message;

    case rfb::kMsgFramebufferUpdateRequest:
      if (!rest(rfb::kFramebufferUpdateRequestSize)) return ClientRead::Gone;
      message->update = {bytes[1], rfb::Get16(bytes + 2), rfb::Get16(bytes + 4), rfb::Get16(bytes + 6),
                         rfb::Get16(bytes + 8)};
      return ClientRead::Message;

    case rfb::kMsgKeyEvent:
      if (!rest(rfb::kKeyEventSize)) return ClientRead::Gone;
      message->key = {bytes[1], rfb::Get32(bytes + 4)};
      return ClientRead::Message;

    case rfb::kMsgPointerEvent:
      if (!rest(rfb::kPointerEventSize)) return ClientRead::Gone;
      message->pointer = {bytes[1], rfb::Get16(bytes + 2), rfb::Get16(bytes + 4)};
      return ClientRead::Message;

    case rfb::kMsgClientCutText:
      if (!rest(rfb::kClientCutTextHeaderSize)) return ClientRead::Gone;
      if (!SkipLong(reader, rfb::Get32(bytes + 4))) return ClientRead::Gone;
      return ClientRead::Message;

    case rfb::kMsgType10:
      if (!rest(rfb::kType10Size)) return ClientRead::Gone;
      return ClientRead::Message;

    default:
      return ClientRead::UnknownType;
  }
}
