#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "engine/rfb_server.h"
#include "engine/send_thread.h"
#include "platform/device/cursor.h"
#include "platform/device/screen.h"
#include "platform/platform.h"
#include "sweep_fixture.h"
#include "viewer_fixture.h"

namespace {

using orvix::device::Cursor;
using orvix::device::CursorImage;
using orvix::device::Screen;
using orvix::test::AsSent;
using orvix::test::ServerMessage;
using orvix::test::SweepRig;

// 240 x 320 gives 48 x 64 tiles on a 5 x 5 grid.
constexpr int kTw = 48, kTh = 64;

TEST(SendThreadSweep, FirstSweepSendsEachTilesBandOfNonBlackRows) {
  SweepRig rig({240, 320, 16});
  ASSERT_EQ(g_tileWidth, kTw);
  ASSERT_EQ(g_tileHeight, kTh);
  Screen::Instance().FillRect(kTw + 3, 5, 10, 16, 0xFF0000);       // tile (1, 0), rows 5 to 20
  Screen::Instance().SetPixel(2 * kTw + 7, 3 * kTh + 30, 0x00FF00);  // tile (2, 3), row 30
  const size_t live = orvix::platform::LiveGdiObjects();
  rig.Start();
  // The last tile is black, so the sentinel mark on it is all it sends.
  rig.sender().MarkDirty(4 * kTw, 4 * kTh, 4 * kTw, 4 * kTh);
  auto first = rig.ReadUntil([](const ServerMessage& m) { return m.Covers(4 * kTw, 4 * kTh, kTw, kTh); });
  ASSERT_TRUE(first);
  first->pop_back();
  ASSERT_EQ(first->size(), 3u);
  // Tile (0, 0) holds the cursor's first box, so it is marked and goes out whole.
  EXPECT_TRUE((*first)[0].Covers(0, 0, kTw, kTh));
  EXPECT_TRUE((*first)[1].Covers(kTw, 5, kTw, 16));
  EXPECT_TRUE((*first)[2].Covers(2 * kTw, 3 * kTh + 30, kTw, 1));
  for (const auto& m : *first) EXPECT_EQ(m.encoding, 0);
  EXPECT_EQ(rig.picture()[5 * 240 + kTw + 3], 0xFF0000u);
  EXPECT_EQ(rig.picture()[(3 * kTh + 30) * 240 + 2 * kTw + 7], 0x00FF00u);

  // Nothing changed: a whole sweep sends nothing.
  auto quiet = rig.OneSweep();
  ASSERT_TRUE(quiet);
  EXPECT_TRUE(quiet->empty());
  rig.sender().Stop();
  EXPECT_EQ(orvix::platform::LiveGdiObjects(), live) << "the images are released";
}

struct BandCase {
  int depth;
  uint32_t colour;
};

TEST(SendThreadSweep, ChangedRowsGoOutAsOneBandInTheServersFormat) {
  const BandCase cases[] = {{16, 0x3366CC}, {16, 0xFFFFFF}, {32, 0x123456}, {24, 0xABCDEF}, {8, 0xFF0000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " colour " << std::hex << c.colour);
    SweepRig rig({240, 320, c.depth});
    rig.Start();
    ASSERT_TRUE(rig.OneSweep());
    // Rows 10 to 20 of tile (2, 1), in a stripe in the middle.
    Screen::Instance().FillRect(2 * kTw + 4, kTh + 10, 20, 11, c.colour);
    auto sweep = rig.OneSweep();
    ASSERT_TRUE(sweep);
    ASSERT_EQ(sweep->size(), 1u);
    const ServerMessage& band = sweep->front();
    EXPECT_TRUE(band.Covers(2 * kTw, kTh + 10, kTw, 11));
    EXPECT_EQ(band.pixels.size(), size_t(kTw) * 11 * rig.bitsPerPixel() / 8);
    const uint32_t shown = AsSent(rig.bitsPerPixel(), Screen::Instance().GetPixel(2 * kTw + 4, kTh + 10).value());
    EXPECT_EQ(shown, AsSent(rig.bitsPerPixel(), c.colour));
    EXPECT_EQ(rig.picture()[(kTh + 10) * 240 + 2 * kTw + 4], shown);
    EXPECT_EQ(rig.picture()[(kTh + 20) * 240 + 2 * kTw + 23], shown);
    EXPECT_EQ(rig.picture()[(kTh + 15) * 240 + 2 * kTw + 3], 0u);
  }
}

TEST(SendThreadSweep, MarkedTileGoesOutWholeAndItsMarkIsCleared) {
  SweepRig rig({240, 320, 16});
  rig.Start();
  ASSERT_TRUE(rig.OneSweep());
  rig.sender().MarkDirty(3 * kTw + 1, 2 * kTh + 1, 3 * kTw + 2, 2 * kTh + 2);
  auto sweep = rig.ReadUntil([](const ServerMessage& m) { return m.Covers(3 * kTw, 2 * kTh, kTw, kTh); });
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->size(), 1u);
  EXPECT_EQ(rig.sender().m_dirty[3][2].load(), 0);
}

TEST(SendThreadSweep, CursorMoveSendsOldAndNewBoxesWithTheCursorAtItsNewPlace) {
  SweepRig rig({240, 320, 16});
  Screen::Instance().FillRect(0, 0, 240, 320, 0x808080);
  Cursor::Instance().SetImage(CursorImage::Arrow());
  Cursor::Instance().SetPosition(100, 100);  // tile (2, 1)
  rig.Start();
  ASSERT_TRUE(rig.OneSweep());
  const uint32_t grey = AsSent(16, 0x808080);
  EXPECT_EQ(rig.picture()[100 * 240 + 100], 0u) << "the arrow's tip, black";
  EXPECT_EQ(rig.picture()[102 * 240 + 101], 0xFFFFFFu);

  Cursor::Instance().SetPosition(150, 200);  // its box lies in tile (3, 3) alone
  bool oldSent = false, newSent = false;
  auto seen = rig.ReadUntil([&](const ServerMessage& m) {
    oldSent |= m.Covers(2 * kTw, kTh, kTw, kTh);
    newSent |= m.Covers(3 * kTw, 3 * kTh, kTw, kTh);
    return oldSent && newSent;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(rig.picture()[100 * 240 + 100], grey) << "gone from its old place";
  EXPECT_EQ(rig.picture()[102 * 240 + 101], grey);
  EXPECT_EQ(rig.picture()[200 * 240 + 150], 0u);
  EXPECT_EQ(rig.picture()[202 * 240 + 151], 0xFFFFFFu);
  EXPECT_EQ(rig.picture()[201 * 240 + 155], grey) << "clear beside the arrow";
}

TEST(SendThreadSweep, TurnSendsScreenSizeAndEndsTheThread) {
  SweepRig rig({240, 320, 16});
  const size_t live = orvix::platform::LiveGdiObjects();
  rig.Start();
  ASSERT_TRUE(rig.OneSweep());
  Screen::Instance().Turn();  // the desktop is painted anew: every tile changes
  ASSERT_TRUE(rig.WaitForThreadEnd());
  EXPECT_TRUE(rig.sender().m_orientationChanged.load());
  EXPECT_EQ(rig.sender().m_running.load(), 1);
  EXPECT_EQ(rig.CloseAndDrain(), (std::vector<uint8_t>{4, 0, 0x01, 0x40, 0x00, 0xF0}))
      << "ScreenSize 320 x 240 and no FramebufferUpdate";
  EXPECT_EQ(orvix::platform::LiveGdiObjects(), live);
  rig.sender().Stop();
  EXPECT_EQ(rig.sender().m_running.load(), 0);
}

TEST(SendThreadSweep, StopDuringASweepLetsTheSweepFinish) {
  SweepRig rig({240, 320, 16});
  rig.Start();
  ASSERT_TRUE(rig.OneSweep());
  // The last row's change is drawn first, so the sweep that sends the first
  // row's change also visits the last row after it.
  Screen::Instance().SetPixel(4 * kTw + 1, 4 * kTh + 1, 0xFFFFFF);
  Screen::Instance().SetPixel(1, 1, 0xFFFFFF);
  ASSERT_TRUE(rig.ReadUntil([](const ServerMessage& m) { return m.Covers(0, 1, kTw, 1); }));
  rig.sender().Stop();
  EXPECT_EQ(rig.sender().m_running.load(), 0);
  rig.CloseServer();
  while (rig.Next()) {
  }
  EXPECT_EQ(rig.picture()[(4 * kTh + 1) * 240 + 4 * kTw + 1], 0xFFFFFFu) << "the last row was swept";
}

struct EdgeCase {
  int width, height, depth;
};

// Tiles that reach past the screen are cut to it, and the viewer's picture
// ends up as the screen: the desktop, every pixel.
TEST(SendThreadSweep, TilesPastTheEdgeAreCutToTheScreen) {
  const EdgeCase cases[] = {{240, 240, 16}, {800, 480, 32}, {239, 320, 16}, {241, 200, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.depth);
    SweepRig rig({c.width, c.height, c.depth}, /*desktop=*/true);
    std::vector<uint32_t> expected;
    for (uint32_t rgb : Screen::Instance().ReadPixels(0, 0, c.width, c.height))
      expected.push_back(AsSent(rig.bitsPerPixel(), rgb));
    rig.Start();
    bool cutSeen = false;
    auto seen = rig.ReadUntil([&](const ServerMessage& m) {
      EXPECT_LE(m.x + m.width, c.width);
      EXPECT_LE(m.y + m.height, c.height);
      cutSeen |= m.width < g_tileWidth;
      return rig.picture() == expected;
    });
    EXPECT_TRUE(seen) << "the viewer's picture never became the screen";
    EXPECT_EQ(cutSeen, c.width % g_tileWidth != 0);
  }
}

TEST(SendThreadSweep, ImagesThatCannotBeMadeEndTheThreadWithNothingSent) {
  for (int made : {0, 1}) {
    SCOPED_TRACE(made ? "the tile image fails" : "the shadow image fails");
    SweepRig rig({240, 320, 16});
    const size_t live = orvix::platform::LiveGdiObjects();
    orvix::platform::FailNextDibSections(1, made);
    rig.Start();
    ASSERT_TRUE(rig.WaitForThreadEnd());
    orvix::platform::FailNextDibSections(0);
    EXPECT_TRUE(rig.CloseAndDrain().empty());
    EXPECT_EQ(orvix::platform::LiveGdiObjects(), live);
    EXPECT_FALSE(rig.sender().m_orientationChanged.load());
    rig.sender().Stop();
  }
}

// A turn while no viewer is connected: the next viewer is told the new size,
// and its send thread sweeps that geometry without finding a turn.
TEST(SendThreadSweep, TheNextViewerIsToldTheGeometryItsSendThreadUses) {
  ASSERT_TRUE(Screen::Instance().Configure({240, 320, 16}));
  Cursor::Instance().Hide();
  CRfbServer server(0, CString("Orvix"));
  Screen::Instance().Turn();
  const int port = test::FreePort();
  auto handshake = std::async(std::launch::async, [&] { return server.Listen(port) == 0 ? server.Handshake() : -2; });
  test::Viewer viewer;
  ASSERT_TRUE(viewer.Connect(port));
  const std::string version = "RFB 003.003\n";
  ASSERT_TRUE(viewer.Send(test::Bytes(version.begin(), version.end())));
  ASSERT_TRUE(viewer.Send({1}));
  ASSERT_TRUE(viewer.Send({2, 0, 0, 1, 0, 0, 0, 0}));  // SetEncodings: Raw
  test::Bytes greeting = viewer.Receive(12 + 4 + 24 + 5 + 6);
  ASSERT_EQ(handshake.get(), 0);
  ASSERT_EQ(greeting.size(), 51u);
  EXPECT_EQ(test::Bytes(greeting.begin() + 16, greeting.begin() + 20), (test::Bytes{0x01, 0x40, 0x00, 0xF0}));
  EXPECT_EQ(test::Bytes(greeting.begin() + 45, greeting.end()), (test::Bytes{4, 0, 0x01, 0x40, 0x00, 0xF0}));
  EXPECT_EQ(server.m_sendThread.m_screenWidth.load(), 320);

  server.m_sendThread.Start();
  // The first update is a rectangle of the 320 x 240 screen, not a ScreenSize.
  test::Bytes header = viewer.Receive(16);
  ASSERT_EQ(header.size(), 16u);
  EXPECT_EQ(header[0], 0);
  EXPECT_LE(((header[4] << 8) | header[5]) + ((header[8] << 8) | header[9]), 320);
  EXPECT_LE(((header[6] << 8) | header[7]) + ((header[10] << 8) | header[11]), 240);
  server.m_sendThread.Stop();
  EXPECT_FALSE(server.m_sendThread.m_orientationChanged.load());
  server.CloseSockets();
  Cursor::Instance().SetImage(CursorImage::Arrow());
}

}  // namespace
