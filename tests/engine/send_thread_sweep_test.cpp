#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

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
using orvix::device::ScreenGeometry;
using orvix::test::AsSent;
using orvix::test::ScreenAsSeen;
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

// The pointer over the device's desktop, on screens of each depth served:
// where it starts, with its box across four tiles, and in the screen's
// corner, where the tiles and the box are cut at the edges.
struct PointerCase {
  int width, height, depth;
  enum Where { kStart, kAcrossTiles, kCorner } where;
};

void PrintTo(const PointerCase& c, std::ostream* out) {
  *out << c.width << " x " << c.height << " x " << c.depth << ", pointer at " << c.where;
}

std::string PointerCaseName(const testing::TestParamInfo<PointerCase>& info) {
  static const char* const kWhere[] = {"Start", "AcrossTiles", "Corner"};
  const PointerCase& c = info.param;
  return std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth) + "_" +
         kWhere[c.where];
}

// Each test begins with a viewer that holds the whole screen, pointer drawn in.
class PointerSweep : public testing::TestWithParam<PointerCase> {
 protected:
  void SetUp() override {
    const PointerCase& c = GetParam();
    m_rig = std::make_unique<SweepRig>(ScreenGeometry{c.width, c.height, c.depth}, /*desktop=*/true);
    Cursor::Instance().SetImage(CursorImage::Arrow());
    if (c.where == PointerCase::kStart) Cursor::Instance().SetPosition(c.width / 2, c.height / 2);
    if (c.where == PointerCase::kAcrossTiles) Cursor::Instance().SetPosition(g_tileWidth - 8, g_tileHeight - 8);
    if (c.where == PointerCase::kCorner) Cursor::Instance().SetPosition(c.width - 5, c.height - 5);
    m_rig->Start();
    ASSERT_TRUE(UntilViewerHasScreen()) << "the first sweeps never showed the screen";
  }

  // Reads until the viewer's picture is the screen with the cursor drawn in;
  // returns what came, nothing if it never was.
  std::optional<std::vector<ServerMessage>> UntilViewerHasScreen() {
    const std::vector<uint32_t> expected = ScreenAsSeen(m_rig->bitsPerPixel());
    return m_rig->ReadUntil([&](const ServerMessage&) { return m_rig->picture() == expected; });
  }

  // Two whole sweeps send nothing. They are told apart by marking a tile
  // that the pointer's box does not meet, so that its tiles are all seen.
  void ExpectQuietSweeps() {
    const auto at = Cursor::Instance().Position();
    const bool first = at.x >= g_tileWidth || at.y >= g_tileHeight;
    const int column = first ? 0 : g_tileColumns - 1, row = first ? 0 : g_tileRows - 1;
    for (int sweep = 1; sweep <= 2; ++sweep) {
      auto quiet = m_rig->SweepAround(column, row);
      ASSERT_TRUE(quiet);
      for (const auto& m : *quiet)
        ADD_FAILURE() << "sweep " << sweep << " sent " << m.width << " x " << m.height << " at " << m.x << ", "
                      << m.y;
    }
  }

  std::unique_ptr<SweepRig> m_rig;
};

TEST_P(PointerSweep, StillScreenAndPointerSendNothing) { ExpectQuietSweeps(); }

TEST_P(PointerSweep, ChangeUnderThePointerArrivesWithTheCursorDrawnIn) {
  // Three rows beneath the arrow and beside it.
  const auto at = Cursor::Instance().Position();
  const auto before = ScreenAsSeen(m_rig->bitsPerPixel());
  Screen::Instance().FillRect(at.x + 2, at.y + 2, 24, 3, 0xC04080);
  ASSERT_NE(ScreenAsSeen(m_rig->bitsPerPixel()), before);
  auto seen = UntilViewerHasScreen();
  ASSERT_TRUE(seen) << "the change never arrived as the viewer should see it";
  for (const auto& m : *seen) {
    EXPECT_GE(m.y, at.y + 2) << "only the changed rows go out";
    EXPECT_LE(m.y + m.height, at.y + 5);
  }
  ExpectQuietSweeps();
}

// The whole tiles, cut to the screen, that a pointer's box at x, y meets.
std::vector<std::array<int, 4>> TilesOfBox(int x, int y, int width, int height) {
  const int tw = g_tileWidth, th = g_tileHeight;
  std::vector<std::array<int, 4>> tiles;
  for (int c = x / tw; c <= std::min(x + 15, width - 1) / tw; ++c)
    for (int r = y / th; r <= std::min(y + 15, height - 1) / th; ++r)
      tiles.push_back({c * tw, r * th, std::min(tw, width - c * tw), std::min(th, height - r * th)});
  return tiles;
}

TEST_P(PointerSweep, MoveSendsTheOldBoxAndTheNewOneThenNothing) {
  const PointerCase& c = GetParam();
  const auto from = Cursor::Instance().Position();
  Cursor::Instance().SetPosition(c.width / 4, c.height * 3 / 4);
  const auto to = Cursor::Instance().Position();
  auto tiles = TilesOfBox(from.x, from.y, c.width, c.height);
  for (const auto& t : TilesOfBox(to.x, to.y, c.width, c.height)) tiles.push_back(t);
  const std::vector<uint32_t> expected = ScreenAsSeen(m_rig->bitsPerPixel());
  auto seen = m_rig->ReadUntil([&](const ServerMessage& m) {
    std::erase_if(tiles, [&](const auto& t) { return m.Covers(t[0], t[1], t[2], t[3]); });
    return tiles.empty() && m_rig->picture() == expected;
  });
  ASSERT_TRUE(seen) << tiles.size() << " tiles of the boxes never went out whole, or the picture is wrong";
  ExpectQuietSweeps();
}

INSTANTIATE_TEST_SUITE_P(SendThreadSweep, PointerSweep,
                         testing::Values(PointerCase{240, 320, 16, PointerCase::kStart},
                                         PointerCase{240, 320, 8, PointerCase::kStart},
                                         PointerCase{800, 480, 32, PointerCase::kStart},
                                         PointerCase{240, 240, 16, PointerCase::kAcrossTiles},
                                         PointerCase{320, 240, 32, PointerCase::kAcrossTiles},
                                         PointerCase{241, 200, 8, PointerCase::kCorner},
                                         PointerCase{239, 320, 16, PointerCase::kCorner}),
                         PointerCaseName);

// A cursor that inverts what lies beneath it is drawn once into what the
// viewer has, whatever part of its box a band covers.
TEST(SendThreadSweep, InvertingCursorSettlesAfterAChangeUnderIt) {
  SweepRig rig({240, 320, 16}, /*desktop=*/true);
  CursorImage image;
  image.andMask.fill(0xFFFF);  // every pixel inverts the screen beneath
  image.xorMask.fill(0xFFFF);
  Cursor::Instance().SetImage(image);
  Cursor::Instance().SetPosition(2 * kTw - 8, 100);  // across tiles (1, 1) and (2, 1)
  rig.Start();
  auto seesScreen = [&] {
    const auto expected = ScreenAsSeen(16);
    return rig.ReadUntil([&](const ServerMessage&) { return rig.picture() == expected; }).has_value();
  };
  ASSERT_TRUE(seesScreen());
  Screen::Instance().FillRect(2 * kTw - 8, 104, 16, 2, 0xC04080);  // two rows of the box
  ASSERT_TRUE(seesScreen());
  for (int sweep = 1; sweep <= 2; ++sweep) {
    auto quiet = rig.OneSweep();
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(quiet->empty()) << "sweep " << sweep << " sent " << quiet->size() << " bands";
  }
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
