#include <gtest/gtest.h>

#include <set>

#include "engine/send_thread.h"
#include "loop_fixture.h"
#include "platform/device/screen.h"
#include "platform/platform.h"

namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::pair<int, uint32_t>>;
constexpr DWORD kAbs = MOUSEEVENTF_ABSOLUTE;
constexpr DWORD kMove = MOUSEEVENTF_MOVE;
constexpr int kAborted = 10053;

// 32 bits per pixel, depth 24, little-endian, true colour, 255 each, 16/8/0.
const test::Bytes kFormat32 = {32, 24, 0, 1, 0, 255, 0, 255, 0, 255, 16, 8, 0, 0, 0, 0};

// One of each message the loop reads, with the effects it has on the device.
const test::Bytes kEveryMessage = msg::Join({
    msg::SetPixelFormat(kFormat32),
    msg::SetEncodings({0, 1, 5, -239}),
    msg::UpdateRequest(0, 0, 0, 240, 320),
    msg::KeyEvent(1, 'A'),
    msg::KeyEvent(0, 'A'),
    msg::Type10(),
    msg::CutText(5, "hello"),
    msg::UpdateRequest(1, 0, 0, 240, 320),
    msg::PointerEvent(1, 120, 160),
    msg::PointerEvent(0, 120, 160),
});

std::set<std::pair<int, int>> MarkedTiles(const CSendThread& sender) {
  std::set<std::pair<int, int>> marked;
  for (int c = 0; c < g_tileColumns; ++c)
    for (int r = 0; r < g_tileRows; ++r)
      if (sender.m_dirty[c][r]) marked.insert({c, r});
  return marked;
}

class ClientMessageLoopTest : public LoopTest {
 protected:
  void ExpectEveryMessageActedOn() {
    EXPECT_TRUE(m_server->m_formatRequested);
    EXPECT_EQ(m_server->m_requestedFormat.bitsPerPixel, 32);
    EXPECT_EQ(m_server->m_requestedFormat.redMax, 255);
    EXPECT_EQ(m_server->m_requestedFormat.redShift, 16);
    EXPECT_EQ(MarkedTiles(m_server->m_sendThread).size(), 25u);
    EXPECT_EQ(KeyEvents(), (Events{{VK_SHIFT, 0}, {'A', 0}, {VK_SHIFT, KEYEVENTF_KEYUP},
                                   {VK_SHIFT, 0}, {'A', KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}}));
    auto mouse = MouseEvents();
    ASSERT_EQ(mouse.size(), 2u);
    EXPECT_EQ(mouse[0].flags, kAbs | kMove | MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(mouse[0].dx, 32767u);
    EXPECT_EQ(mouse[0].dy, 32767u);
    EXPECT_EQ(mouse[1].flags, kAbs | MOUSEEVENTF_LEFTUP);
  }
};

TEST_F(ClientMessageLoopTest, EveryMessageInOneSegment) {
  Connect();
  ASSERT_TRUE(m_viewer.Send(kEveryMessage));
  EXPECT_EQ(Finish(), kAborted);
  ExpectEveryMessageActedOn();
}

TEST_F(ClientMessageLoopTest, EveryMessageByteByByte) {
  Connect();
  SendInPieces(kEveryMessage);
  EXPECT_EQ(Finish(), kAborted);
  ExpectEveryMessageActedOn();
}

TEST_F(ClientMessageLoopTest, SetEncodingsIsReadByItsCount) {
  std::vector<int32_t> encodings;
  // Each encoding would read as a PointerEvent (type 5) if the list were
  // taken for messages.
  for (int i = 0; i < 100; ++i) encodings.push_back(0x05010203);
  Connect();
  ASSERT_TRUE(m_viewer.Send(msg::Join({msg::SetEncodings(encodings), msg::PointerEvent(0, 0, 0)})));
  EXPECT_EQ(Finish(), kAborted);
  auto mouse = MouseEvents();
  ASSERT_EQ(mouse.size(), 1u);
  EXPECT_EQ(mouse[0].dx, 0u);
}

TEST_F(ClientMessageLoopTest, HugeCutTextIsDroppedNotHeld) {
  Connect();
  // Text that would read as key and pointer events if taken for messages.
  std::string text(64 * 1024, '\x05');
  ASSERT_TRUE(m_viewer.Send(msg::CutText(0xFFFFFFFF, text)));
  WaitForServerIdle();
  EXPECT_EQ(Finish(), kAborted);
  EXPECT_TRUE(orvix::device::InputRecord::Instance().Events().empty());
}

TEST_F(ClientMessageLoopTest, CutTextIsReadByItsLength) {
  Connect();
  ASSERT_TRUE(m_viewer.Send(msg::Join({msg::CutText(6, std::string("\x04\x01\x00\x00\x00\x41", 6)), msg::KeyEvent(1, 'b')})));
  EXPECT_EQ(Finish(), kAborted);
  // The viewer left holding b: it is released.
  EXPECT_EQ(KeyEvents(), (Events{{'B', 0}, {'B', KEYEVENTF_KEYUP}}));
}

TEST_F(ClientMessageLoopTest, WhatALeavingViewerHeldIsReleased) {
  Hold({VK_LCONTROL});  // the device's own user holds Ctrl: not the viewer's to release
  Connect();
  constexpr uint32_t kShiftL = 0xFFE1;
  ASSERT_TRUE(m_viewer.Send(msg::Join({msg::KeyEvent(1, 'x'), msg::KeyEvent(0, 'x'),
                                       msg::KeyEvent(1, kShiftL), msg::PointerEvent(1, 120, 160),
                                       msg::PointerEvent(1, 60, 80)})));
  EXPECT_EQ(Finish(), kAborted);
  Events keys = KeyEvents();
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], (std::pair<int, uint32_t>{VK_LSHIFT, 0}));
  EXPECT_EQ(keys.back(), (std::pair<int, uint32_t>{VK_LSHIFT, KEYEVENTF_KEYUP}));
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
  auto mouse = MouseEvents();
  ASSERT_EQ(mouse.size(), 3u);
  EXPECT_EQ(mouse[2].flags, kAbs | MOUSEEVENTF_LEFTUP);  // where the pointer was
  EXPECT_EQ(mouse[2].dx, mouse[1].dx);
  EXPECT_EQ(mouse[2].dy, mouse[1].dy);
}

class UnknownTypeTest : public LoopTest, public testing::WithParamInterface<int> {};

TEST_P(UnknownTypeTest, EndsTheConnection) {
  Connect();
  ASSERT_TRUE(m_viewer.Send(msg::Join({{uint8_t(GetParam())}, msg::PointerEvent(0, 1, 1)})));
  EXPECT_EQ(LoopResult(), kAborted);
  EXPECT_TRUE(MouseEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, UnknownTypeTest, testing::Values(1, 7, 9, 11, 127, 255));

class PartialMessageTest : public LoopTest, public testing::WithParamInterface<test::Bytes> {};

TEST_P(PartialMessageTest, ViewerLeavingWithinItEndsTheLoop) {
  Connect();
  ASSERT_TRUE(m_viewer.Send(GetParam()));
  WaitForServerIdle();
  EXPECT_EQ(Finish(), kAborted);
  EXPECT_TRUE(orvix::device::InputRecord::Instance().Events().empty());
  EXPECT_TRUE(MarkedTiles(m_server->m_sendThread).empty());
  EXPECT_FALSE(m_server->m_formatRequested);
}

INSTANTIATE_TEST_SUITE_P(Messages, PartialMessageTest,
                         testing::Values(test::Bytes{5, 1, 0, 0, 0},           // PointerEvent, 5 of 6
                                         test::Bytes{4, 1, 0, 0, 0, 0, 0x41},  // KeyEvent, 7 of 8
                                         test::Bytes{3, 0, 0, 0, 0},           // FramebufferUpdateRequest
                                         test::Bytes{0, 0, 0, 0, 32, 24},      // SetPixelFormat
                                         test::Bytes{2, 0, 0, 3, 0, 0, 0, 5},  // SetEncodings, 1 of 3
                                         test::Bytes{6, 0, 0, 0, 0, 0},        // ClientCutText header
                                         test::Bytes{10, 1}));

TEST_F(ClientMessageLoopTest, PointerPositionsScaleToTheAbsoluteRange) {
  struct {
    int x, y;
    DWORD dx, dy;
  } const cases[] = {
      {0, 0, 0, 0},
      {120, 160, 32767, 32767},
      {239, 319, 65261, 65330},
      {240, 320, 65535, 65535},
      {32768, 40000, 8947712, 8191875},       // past the screen: above 65535, unchanged
      {65535, 65535, 17895150, 13421363},
  };
  Connect();
  for (const auto& c : cases) ASSERT_TRUE(m_viewer.Send(msg::PointerEvent(0, c.x, c.y)));
  EXPECT_EQ(Finish(), kAborted);
  auto mouse = MouseEvents();
  ASSERT_EQ(mouse.size(), std::size(cases));
  for (size_t i = 0; i < mouse.size(); ++i) {
    EXPECT_EQ(mouse[i].dx, cases[i].dx) << cases[i].x;
    EXPECT_EQ(mouse[i].dy, cases[i].dy) << cases[i].y;
  }
}

struct RequestCase {
  int incremental, x, y, width, height;
  std::set<std::pair<int, int>> marked;  // (column, row) of 48 x 64 tiles
};

class UpdateRequestTest : public LoopTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(UpdateRequestTest, MarksTheTilesOfNonIncrementalOnes) {
  const RequestCase& c = GetParam();
  Connect();
  ASSERT_TRUE(m_viewer.Send(msg::UpdateRequest(c.incremental, c.x, c.y, c.width, c.height)));
  EXPECT_EQ(Finish(), kAborted);
  EXPECT_EQ(MarkedTiles(m_server->m_sendThread), c.marked);
}

INSTANTIATE_TEST_SUITE_P(Requests, UpdateRequestTest,
                         testing::Values(RequestCase{1, 0, 0, 240, 320, {}},
                                         RequestCase{0, 0, 0, 0, 320, {}},
                                         RequestCase{0, 0, 0, 240, 0, {}},
                                         RequestCase{0, 5, 5, 1, 1, {{0, 0}}},
                                         RequestCase{0, 47, 63, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                                         RequestCase{0, 200, 300, 65535, 65535, {{4, 4}}}));

TEST_F(ClientMessageLoopTest, ClosingTheSocketsEndsAnIdleLoop) {
  Connect();
  WaitForServerIdle();
  m_server->CloseSockets();
  EXPECT_EQ(LoopResult(), kAborted);
}

TEST_F(ClientMessageLoopTest, TurnRestartsTheSenderAndRescalesPointers) {
  Connect();
  ASSERT_TRUE(m_viewer.Send(msg::PointerEvent(0, 120, 160)));
  ASSERT_TRUE(orvix::device::InputRecord::Instance().WaitFor(
      [](const auto& events) { return events.size() == 1; }, 10s));

  // The send thread ends itself on a turn and says so; the loop must answer
  // within its wait even though the viewer sends nothing.
  orvix::device::Screen::Instance().Turn();
  m_server->m_sendThread.m_orientationChanged = true;
  SetEvent(m_server->m_sendThread.m_turnEvent);
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (m_server->m_sendThread.m_orientationChanged && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
  ASSERT_FALSE(m_server->m_sendThread.m_orientationChanged);
  EXPECT_EQ(m_server->m_sendThread.m_screenWidth, 320);
  EXPECT_EQ(m_server->m_sendThread.m_screenHeight, 240);
  EXPECT_EQ(m_server->m_sendThread.m_running, 1);
  // The new send thread tells the viewer the turned size first; the viewer's
  // next positions are in it.
  EXPECT_EQ(m_viewer.Receive(6), (test::Bytes{4, 0, 0x01, 0x40, 0x00, 0xF0}));

  ASSERT_TRUE(m_viewer.Send(msg::PointerEvent(0, 80, 60)));
  EXPECT_EQ(Finish(), kAborted);
  auto mouse = MouseEvents();
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[1].dx, 16383u);  // 80 of 320, not of 240
  EXPECT_EQ(mouse[1].dy, 16383u);
  POINT at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 80);
  EXPECT_EQ(at.y, 60);
}

}  // namespace
