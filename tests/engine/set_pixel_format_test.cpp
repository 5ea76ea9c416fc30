// The viewer's SetPixelFormat in the handshake: a format that can be served
// is handed to the send thread, any other ends the connection with the
// reason in the debugger output.
#include <gtest/gtest.h>

#include <future>

#include "engine/rfb_server.h"
#include "platform/device/screen.h"
#include "viewer_fixture.h"

namespace {

using namespace std::chrono_literals;
using test::Bytes;

Bytes SetPixelFormat(BYTE bpp, BYTE trueColour, WORD redMax, BYTE redShift) {
  // Big-endian, green 63 at 5, blue 31 at 0.
  return {0, 0, 0, 0, bpp, 16, 1, trueColour, BYTE(redMax >> 8), BYTE(redMax), 0, 63, 0, 31,
          redShift, 5, 0, 0, 0, 0};
}

TEST(SetPixelFormatInHandshake, ServesTrueColourAndRefusesTheRest) {
  const struct {
    const char* name;
    Bytes message;
    int result;
    const char* reason;
  } cases[] = {
      {"5-6-5 big-endian", SetPixelFormat(16, 1, 31, 11), 0, nullptr},
      {"colour map", SetPixelFormat(8, 0, 7, 0), -1, "colour map requested"},
      {"24 bits", SetPixelFormat(24, 1, 31, 11), -1, "bits per pixel not 8, 16 or 32"},
      {"red past the pixel", SetPixelFormat(16, 1, 31, 16), -1, "a colour shift outside the pixel"},
      {"red max 0", SetPixelFormat(16, 1, 0, 11), -1, "a colour maximum of 0"},
  };
  ASSERT_TRUE(orvix::device::Screen::Instance().Configure({240, 320, 16}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRfbServer server(0, CString("Orvix"));
    const int port = test::FreePort();
    auto result = std::async(std::launch::async, [&server, port] {
      return server.Listen(port) == 0 ? server.Handshake() : -2;
    });
    orvix::platform::DebugCapture debug;
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_TRUE(viewer.Send(Bytes{'R', 'F', 'B', ' ', '0', '0', '3', '.', '0', '0', '3', '\n', 1}));
    ASSERT_TRUE(viewer.Send(c.message));
    ASSERT_TRUE(viewer.Send(Bytes{2, 0, 0, 1, 0, 0, 0, 0}));
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), c.result);
    unsigned seen = 0;
    bool requested = false;
    PixelFormat f{};
    server.m_sendThread.m_viewerFormat.Take(&seen, &requested, &f);
    if (c.reason == nullptr) {
      EXPECT_TRUE(requested);
      EXPECT_EQ(f.bitsPerPixel, 16);
      EXPECT_EQ(f.bigEndian, 1);
      EXPECT_EQ(f.greenMax, 63);
      EXPECT_EQ(f.redShift, 11);
    } else {
      EXPECT_FALSE(requested);
      EXPECT_NE(debug.Joined().find(c.reason), std::string::npos) << debug.Joined();
    }
    server.CloseSockets();
  }
}

}  // namespace
