// The hidden window: its procedure, and WM_MARK_CHANGED from another thread
// reaching the send thread's tile marks through the main thread's loop.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "shell/globals.h"
#include "shell/server_thread.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

using Tile = std::pair<int, int>;  // column, row

void ClearMarks() {
  for (auto& column : g_server.m_sendThread.m_dirty) {
    for (auto& mark : column) mark = 0;
  }
}

std::set<Tile> MarkedTiles() {
  std::set<Tile> tiles;
  for (int c = 0; c < kMaxTileColumns; ++c) {
    for (int r = 0; r < kMaxTileRows; ++r) {
      if (g_server.m_sendThread.m_dirty[c][r]) tiles.insert({c, r});
    }
  }
  return tiles;
}

// The tiles a rectangle covers on the grid in use.
std::set<Tile> TilesOf(int left, int top, int right, int bottom) {
  std::set<Tile> tiles;
  for (int c = 0; c < g_tileColumns; ++c) {
    for (int r = 0; r < g_tileRows; ++r) {
      int x0 = c * g_tileWidth, y0 = r * g_tileHeight;
      if (x0 <= right && x0 + g_tileWidth - 1 >= left && y0 <= bottom &&
          y0 + g_tileHeight - 1 >= top)
        tiles.insert({c, r});
    }
  }
  return tiles;
}

}  // namespace

TEST(ServerWndProc, MarkChangedUnpacksTheEdges) {
  struct Case {
    WPARAM wParam;
    LPARAM lParam;
    std::set<Tile> marked;
  };
  const Case cases[] = {
      // left 16, top 32, right 80, bottom 96
      {MAKEWPARAM(32, 16), MAKELPARAM(96, 80), TilesOf(16, 32, 80, 96)},
      // a right edge of 0xFFFF is -1: left of every tile
      {MAKEWPARAM(0, 0), MAKELPARAM(96, 0xFFFF), {}},
      // the left and top halves are unsigned: 0x8000 lies beyond the screen
      {MAKEWPARAM(0x8000, 0x8000), MAKELPARAM(0x7FFF, 0x7FFF), {}},
  };
  ASSERT_FALSE(TilesOf(16, 32, 80, 96).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lParam);
    ClearMarks();
    EXPECT_EQ(ServerWndProc(nullptr, WM_MARK_CHANGED, c.wParam, c.lParam), 0);
    EXPECT_EQ(MarkedTiles(), c.marked);
  }
}

TEST(ServerWndProc, OwnMessagesAnswerZeroOthersGoToTheDefault) {
  ClearMarks();
  for (UINT message : {UINT(WM_CREATE), UINT(WM_PAINT)}) {
    EXPECT_EQ(ServerWndProc(nullptr, message, 0, 0), 0) << message;
  }
  // The default procedure keeps a window's text: reading it through the
  // hidden window's procedure shows the message went there.
  FreshStart fresh;
  RunningProgram program({"-port:0"});
  ASSERT_NE(program.Dialog(), nullptr);
  WCHAR title[32] = {};
  EXPECT_EQ(ServerWndProc(g_hWndServer, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(title)), 10);
  EXPECT_EQ(std::u16string(title), u"RFB Server");
  EXPECT_TRUE(MarkedTiles().empty());
  EXPECT_EQ(program.Exit(), 0);
}

TEST(ServerWindow, IsFoundByClassAndTitleAndMarksTilesFromAnotherThread) {
  FreshStart fresh;
  RunningProgram program({"-port:0"});
  ASSERT_NE(program.Dialog(), nullptr);
  EXPECT_NE(FindWindowW(u"RFB", u"RFB Server"), nullptr);

  ClearMarks();
  std::thread poster([] {
    HWND target = g_hWndServer;
    PostMessageW(target, WM_MARK_CHANGED, MAKEWPARAM(32, 16), MAKELPARAM(96, 80));
  });
  poster.join();
  EXPECT_TRUE(WaitUntil([] { return MarkedTiles() == TilesOf(16, 32, 80, 96); }));
  EXPECT_EQ(program.Exit(), 0);
}
