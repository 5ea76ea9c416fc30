#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/send_thread.h"
#include "platform/device/screen.h"

namespace {

using orvix::device::Screen;
using orvix::device::ScreenGeometry;

class SendThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { m_saved = Screen::Instance().Geometry(); }
  void TearDown() override { Screen::Instance().Configure(m_saved); }

  static void FreshStart() {
    g_tileWidth = 80;
    g_tileHeight = 80;
  }
  static void SetScreen(int width, int height, int depth = 16) {
    ASSERT_TRUE(Screen::Instance().Configure({width, height, depth}));
  }

 private:
  ScreenGeometry m_saved;
};

struct GeometryCase {
  int width, height;
  int tileWidth, tileHeight;
  int columns, rows;
};

TEST_F(SendThreadTest, TileAndGridSizesFromAFreshStart) {
  const GeometryCase cases[] = {
      {240, 320, 48, 64, 5, 5},   {320, 240, 64, 48, 5, 5},  {480, 640, 48, 64, 10, 10},
      {640, 480, 64, 48, 10, 10}, {240, 240, 64, 64, 4, 4},  {800, 480, 64, 64, 13, 8},
      {200, 100, 80, 80, 3, 2},   {480, 272, 80, 64, 6, 5},  {272, 480, 64, 80, 5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    FreshStart();
    SetScreen(c.width, c.height);
    CSendThread sender;
    EXPECT_EQ(sender.m_screenWidth, c.width);
    EXPECT_EQ(sender.m_screenHeight, c.height);
    EXPECT_EQ(g_tileWidth, c.tileWidth);
    EXPECT_EQ(g_tileHeight, c.tileHeight);
    EXPECT_EQ(g_tileColumns, c.columns);
    EXPECT_EQ(g_tileRows, c.rows);
    EXPECT_EQ(sender.m_encoding, 0);
  }
}

TEST_F(SendThreadTest, TurnsCarryTheTileSizeOver) {
  struct Step {
    int width, height, tileWidth, tileHeight, columns, rows;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{240, 320, 48, 64, 5, 5}, {320, 240, 64, 48, 5, 5}, {240, 320, 48, 64, 5, 5}},
      {{480, 640, 48, 64, 10, 10}, {640, 480, 64, 48, 10, 10}},
      // Unlike a fresh start on 272 x 480 (64 x 80 tiles).
      {{480, 272, 80, 64, 6, 5}, {272, 480, 64, 64, 5, 8}},
  };
  for (const auto& steps : sequences) {
    FreshStart();
    SetScreen(steps[0].width, steps[0].height);
    CSendThread sender;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " step " << i);
      if (i > 0) {
        Screen::Instance().Turn();
        sender.UpdateGeometry();
      }
      EXPECT_EQ(g_tileWidth, s.tileWidth);
      EXPECT_EQ(g_tileHeight, s.tileHeight);
      EXPECT_EQ(g_tileColumns, s.columns);
      EXPECT_EQ(g_tileRows, s.rows);
    }
  }
}

TEST_F(SendThreadTest, DepthIsNeverBelowEight) {
  const std::pair<int, int> cases[] = {{4, 8}, {8, 8}, {16, 16}, {24, 24}, {32, 32}};
  for (auto [depth, stored] : cases) {
    SetScreen(240, 320, depth);
    CSendThread sender;
    EXPECT_EQ(sender.m_bitsPerPixel, stored) << "depth " << depth;
  }
}

TEST_F(SendThreadTest, AGridLargerThanTheMarksIsCutToThem) {
  FreshStart();
  SetScreen(3840, 3840);  // 16 x 16 tiles: 240 x 240 of them
  CSendThread sender;
  EXPECT_EQ(g_tileColumns, kMaxTileColumns);
  EXPECT_EQ(g_tileRows, kMaxTileRows);
  sender.MarkDirty(0, 0, 65535, 65535);
  EXPECT_EQ(sender.m_dirty[kMaxTileColumns - 1][kMaxTileRows - 1], 1);
}

using Tiles = std::set<std::pair<int, int>>;

Tiles Marked(const CSendThread& sender) {
  Tiles tiles;
  for (int c = 0; c < kMaxTileColumns; ++c)
    for (int r = 0; r < kMaxTileRows; ++r)
      if (sender.m_dirty[c][r]) tiles.insert({c, r});
  return tiles;
}

Tiles AllTiles(int columns, int rows) {
  Tiles tiles;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) tiles.insert({c, r});
  return tiles;
}

TEST_F(SendThreadTest, MarkDirtyMarksTheOverlappedTilesOfTheGrid) {
  FreshStart();
  SetScreen(240, 320);  // 48 x 64 tiles, 5 x 5
  struct Case {
    int left, top, right, bottom;
    Tiles marked;
  };
  const Case cases[] = {
      {0, 0, 239, 319, AllTiles(5, 5)},
      {10, 10, 100, 20, {{0, 0}, {1, 0}, {2, 0}}},
      {47, 63, 48, 64, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {5, 5, 5, 5, {{0, 0}}},
      {-1, 0, 14, 15, {{0, 0}}},
      {300, 0, 400, 10, {}},
      {0, 0, 65535, 65535, AllTiles(5, 5)},
      {-100, -100, -1, -1, {}},  // wholly before the grid
      {50, 10, 40, 20, {}},      // right < left
      {10, 30, 20, 29, {}},      // bottom < top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << ","
                                    << c.bottom);
    CSendThread sender;
    sender.MarkDirty(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Marked(sender), c.marked);
    CSendThread other;
    other.MarkChanged(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Marked(other), c.marked);
  }
}

TEST_F(SendThreadTest, StartClearsTheMarksAndStopEndsTheThread) {
  FreshStart();
  SetScreen(240, 320);
  CSendThread sender;
  sender.Stop();  // never started: returns at once
  EXPECT_EQ(sender.m_running, 0);

  for (int round = 0; round < 2; ++round) {
    sender.MarkDirty(0, 0, 239, 319);
    sender.Start();
    EXPECT_EQ(sender.m_running, 1);
    EXPECT_TRUE(Marked(sender).empty());
    HANDLE thread = sender.m_thread;
    ASSERT_NE(thread, nullptr);
    sender.Stop();
    EXPECT_EQ(sender.m_running, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // it has ended
  }
  sender.Stop();
}

TEST_F(SendThreadTest, StopOnAnotherThreadWaitsForTheThreadThatStartMade) {
  // Exit's Stop on the main thread meeting the server thread's Start and
  // Stop: whichever Stop returns, no thread that a Start made before it is
  // still running.
  FreshStart();
  SetScreen(64, 64);
  CSendThread sender;
  std::atomic<bool> done{false};
  std::thread stopper([&] {
    while (!done) sender.Stop();
  });
  int outlived = 0;
  for (int round = 0; round < 200; ++round) {
    sender.Start();
    sender.Stop();
    if (orvix::platform::RunningThreadCount(SendThreadProc) != 0) ++outlived;
  }
  done = true;
  stopper.join();
  sender.Stop();
  EXPECT_EQ(outlived, 0);
  EXPECT_EQ(orvix::platform::RunningThreadCount(SendThreadProc), 0);
}

TEST(NoOpRoutine, ReturnsZero) { EXPECT_EQ(NoOpRoutine(12345), 0); }

}  // namespace
