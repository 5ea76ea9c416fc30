#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/rfb_server.h"
#include "platform/device/screen.h"
#include "viewer_fixture.h"

namespace {

using namespace std::chrono_literals;
using orvix::device::Screen;
using test::Bytes;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const Bytes kServerVersion = Text("RFB 003.005\n");
const Bytes kSecurityNone = {0, 0, 0, 1};
const Bytes kViewerVersion = Text("RFB 003.003\n");
const Bytes kClientInit = {1};
// SetPixelFormat asking for 32 bits, 8-8-8 at 16, 8, 0.
const Bytes kSetPixelFormat = {0, 0, 0, 0, 32, 24, 0, 1, 0, 255, 0, 255, 0, 255, 16, 8, 0, 0, 0, 0};
// SetEncodings listing Raw and CopyRect.
const Bytes kSetEncodings = {2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1};
const Bytes kUpdateRequest = {3, 0, 0, 0, 0, 0, 0, 240, 1, 64};

Bytes SetEncodingsWith(int count) {
  Bytes m = {2, 0, BYTE(count >> 8), BYTE(count)};
  for (int i = 0; i < count; ++i) m.insert(m.end(), {0xFF, 0xFF, 0xFF, BYTE(i)});
  return m;
}

class HandshakeTest : public ::testing::Test {
 protected:
  void SetUp() override { m_saved = Screen::Instance().Geometry(); }
  void TearDown() override { Screen::Instance().Configure(m_saved); }

  // Accepts one viewer and runs the handshake on a thread of its own: the
  // handshake's result, or -2 when no viewer was accepted.
  static std::future<int> Serve(CRfbServer& server, int port) {
    return std::async(std::launch::async, [&server, port] {
      return server.Listen(port) == 0 ? server.Handshake() : -2;
    });
  }

 private:
  orvix::device::ScreenGeometry m_saved;
};

Bytes Greeting(const Bytes& serverInit20, const Bytes& name, const Bytes& screenSize) {
  DWORD n = DWORD(name.size());
  return Cat({kServerVersion, kSecurityNone, serverInit20,
              {BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)}, name, screenSize});
}

TEST_F(HandshakeTest, ServerInitDescribesTheDisplay) {
  struct Case {
    int depth;
    Bytes format;
  };
  const Case cases[] = {
      {16, {0x10, 0x10, 0, 1, 0, 0x1F, 0, 0x1F, 0, 0x1F, 0x0A, 0x05, 0, 0, 0, 0}},
      {32, {0x20, 0x20, 0, 1, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0x10, 0x08, 0, 0, 0, 0}},
      {24, {0x20, 0x18, 0, 1, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0x10, 0x08, 0, 0, 0, 0}},
      {8, {0x08, 0x08, 0, 1, 0, 0x03, 0, 0x03, 0, 0x03, 0x04, 0x00, 0x02, 0, 0, 0}},
      {4, {0x08, 0x08, 0, 1, 0, 0x03, 0, 0x03, 0, 0x03, 0x04, 0x00, 0x02, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    ASSERT_TRUE(Screen::Instance().Configure({240, 320, c.depth}));
    CRfbServer server(0, CString("Orvix"));
    const int port = test::FreePort();
    auto result = Serve(server, port);
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_TRUE(viewer.Send(Cat({kViewerVersion, kClientInit, kSetPixelFormat, kSetEncodings})));
    const Bytes expected = Greeting(Cat({{0x00, 0xF0, 0x01, 0x40}, c.format}), Text("Orvix"),
                                    {0x04, 0x00, 0x00, 0xF0, 0x01, 0x40});
    EXPECT_EQ(viewer.Receive(expected.size()), expected);
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
  }
}

TEST_F(HandshakeTest, DesktopNameGoesOutAsLowBytes) {
  struct Case {
    std::u16string name;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"", {}},
      {u"Orvix Svr PPC", Text("Orvix Svr PPC")},
      {u"D\u00e9v \u20AC", {'D', 0xE9, 'v', ' ', 0xAC}},  // outside Latin-1: the low byte
  };
  ASSERT_TRUE(Screen::Instance().Configure({320, 240, 16}));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " name bytes");
    CRfbServer server(0, CString(c.name.c_str()));
    const int port = test::FreePort();
    auto result = Serve(server, port);
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_TRUE(viewer.Send(Cat({kViewerVersion, kClientInit, kUpdateRequest})));
    const Bytes format = {0x10, 0x10, 0, 1, 0, 0x1F, 0, 0x1F, 0, 0x1F, 0x0A, 0x05, 0, 0, 0, 0};
    const Bytes expected = Greeting(Cat({{0x01, 0x40, 0x00, 0xF0}, format}), c.bytes,
                                    {0x04, 0x00, 0x01, 0x40, 0x00, 0xF0});
    EXPECT_EQ(viewer.Receive(expected.size()), expected);
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
  }
}

// The viewer's messages are taken whole however they arrive, and the first
// message that is neither SetPixelFormat nor SetEncodings is left for the
// message loop.
TEST_F(HandshakeTest, ViewerMessagesAreReadWhole) {
  struct Case {
    const char* name;
    std::vector<Bytes> segments;  // sent one by one
    bool formatRequested;
    Bytes leftForTheLoop;
  };
  const Bytes all = Cat({kViewerVersion, kClientInit, kSetPixelFormat, kSetEncodings,
                         kUpdateRequest});
  const Case cases[] = {
      {"in pieces",
       {Bytes(all.begin(), all.begin() + 5), Bytes(all.begin() + 5, all.begin() + 12),
        Bytes(all.begin() + 12, all.begin() + 13), Bytes(all.begin() + 13, all.begin() + 20),
        Bytes(all.begin() + 20, all.begin() + 35), Bytes(all.begin() + 35, all.begin() + 43),
        Bytes(all.begin() + 43, all.end())},
       true,
       kUpdateRequest},
      {"one segment", {all}, true, kUpdateRequest},
      {"one byte at a time",
       [&] {
         std::vector<Bytes> bytes;
         for (BYTE b : all) bytes.push_back({b});
         return bytes;
       }(),
       true,
       kUpdateRequest},
      {"any version text", {Cat({Text("hello viewer"), kClientInit, kSetPixelFormat,
                                 kSetEncodings, kUpdateRequest})}, true, kUpdateRequest},
      {"no SetPixelFormat", {Cat({kViewerVersion, kClientInit, kSetEncodings, kUpdateRequest})},
       false, kUpdateRequest},
      {"neither", {Cat({kViewerVersion, kClientInit, kUpdateRequest})}, false, kUpdateRequest},
      {"long SetEncodings",
       {Cat({kViewerVersion, kClientInit, kSetPixelFormat, SetEncodingsWith(40), kUpdateRequest})},
       true,
       kUpdateRequest},
      {"SetPixelFormat alone", {Cat({kViewerVersion, kClientInit, kSetPixelFormat,
                                     kUpdateRequest})}, true, kUpdateRequest},
  };
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRfbServer server(0, CString("Orvix"));
    const int port = test::FreePort();
    auto result = Serve(server, port);
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    for (const auto& segment : c.segments) {
      ASSERT_TRUE(viewer.Send(segment));
      // Gives the segments a chance to arrive apart; the outcome must be the
      // same when they do not.
      if (c.segments.size() > 1) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(viewer.Receive(12 + 4 + 24 + 5 + 6).size(), 51u);
    viewer.Close();  // what the handshake leaves is then all there is
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(result.get(), 0);

    EXPECT_EQ(server.m_formatRequested, c.formatRequested);
    if (c.formatRequested) {
      EXPECT_EQ(server.m_requestedFormat.bitsPerPixel, 32);
      EXPECT_EQ(server.m_requestedFormat.depth, 24);
      EXPECT_EQ(server.m_requestedFormat.redMax, 255);
      EXPECT_EQ(server.m_requestedFormat.redShift, 16);
      EXPECT_EQ(server.m_requestedFormat.greenShift, 8);
    }
    Bytes left(c.leftForTheLoop.size());
    ASSERT_TRUE(server.m_reader.Read(left.data(), int(left.size())));
    EXPECT_EQ(left, c.leftForTheLoop);
    BYTE more;
    EXPECT_FALSE(server.m_reader.Read(&more, 1)) << "the handshake left too much";
  }
}

TEST_F(HandshakeTest, AViewerThatLeavesEarlyIsDropped) {
  struct Case {
    const char* name;
    Bytes sent;
    size_t receivedBeforeLeaving;
    int result;
  };
  const Case cases[] = {
      {"during the version", Bytes(kViewerVersion.begin(), kViewerVersion.begin() + 7), 12, -1},
      {"before ClientInit", kViewerVersion, 16, -1},
      // Once ServerInit is out, a viewer that has gone is the loop's to find.
      {"after ClientInit", Cat({kViewerVersion, kClientInit}), 51, 0},
  };
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRfbServer server(0, CString("Orvix"));
    const int port = test::FreePort();
    auto result = Serve(server, port);
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    ASSERT_TRUE(viewer.Send(c.sent));
    EXPECT_EQ(viewer.Receive(c.receivedBeforeLeaving).size(), c.receivedBeforeLeaving);
    viewer.Close();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), c.result);
  }
}

TEST_F(HandshakeTest, AViewerThatStallsMeetsTheDeadline) {
  struct Case {
    const char* name;
    Bytes sent;
    int result;
  };
  const Bytes cutFormat(kSetPixelFormat.begin(), kSetPixelFormat.begin() + 10);
  const Bytes cutEncodings(kSetEncodings.begin(), kSetEncodings.begin() + 8);
  const Case cases[] = {
      {"silent from the start", {}, -1},
      {"silent before ClientInit", kViewerVersion, -1},
      // Serving begins anyway; the message is the loop's when it comes.
      {"silent after ClientInit", Cat({kViewerVersion, kClientInit}), 0},
      {"silent after its format", Cat({kViewerVersion, kClientInit, kSetPixelFormat}), 0},
      // Begun and not finished: its bytes cannot be put back.
      {"stalled within its format", Cat({kViewerVersion, kClientInit, cutFormat}), -1},
      {"stalled within its encodings", Cat({kViewerVersion, kClientInit, cutEncodings}), -1},
  };
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRfbServer server(0, CString("Orvix"));
    server.m_limits.handshakeMs = 200;
    const int port = test::FreePort();
    auto result = Serve(server, port);
    test::Viewer viewer;
    ASSERT_TRUE(viewer.Connect(port));
    if (!c.sent.empty()) {
      ASSERT_TRUE(viewer.Send(c.sent));
    }
    // The viewer stays connected: only the deadline ends the wait.
    ASSERT_EQ(result.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(result.get(), c.result);
    if (c.result == 0) {
      ASSERT_TRUE(viewer.Send(kUpdateRequest));
      Bytes next(kUpdateRequest.size());
      ASSERT_TRUE(server.m_reader.Read(next.data(), int(next.size())));
      EXPECT_EQ(next, kUpdateRequest);
    }
  }
}

}  // namespace
