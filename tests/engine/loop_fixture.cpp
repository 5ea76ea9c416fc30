#include "loop_fixture.h"

#include <cstring>

#include "common/thread_probe.h"
#include "engine/rfb_wire.h"

using namespace std::chrono_literals;

namespace msg {

namespace {

void Put16(test::Bytes& b, unsigned v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

void Put32(test::Bytes& b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}

}  // namespace

test::Bytes SetPixelFormat(const test::Bytes& format16) {
  test::Bytes b = {0, 0, 0, 0};
  b.insert(b.end(), format16.begin(), format16.end());
  return b;
}

test::Bytes SetEncodings(const std::vector<int32_t>& encodings) {
  test::Bytes b = {2, 0};
  Put16(b, unsigned(encodings.size()));
  for (int32_t e : encodings) Put32(b, uint32_t(e));
  return b;
}

test::Bytes UpdateRequest(int incremental, int x, int y, int width, int height) {
  test::Bytes b = {3, uint8_t(incremental)};
  for (int v : {x, y, width, height}) Put16(b, unsigned(v));
  return b;
}

test::Bytes KeyEvent(int down, uint32_t key) {
  test::Bytes b = {4, uint8_t(down), 0, 0};
  Put32(b, key);
  return b;
}

test::Bytes PointerEvent(int mask, int x, int y) {
  test::Bytes b = {5, uint8_t(mask)};
  Put16(b, unsigned(x));
  Put16(b, unsigned(y));
  return b;
}

test::Bytes CutText(uint32_t announced, const std::string& text) {
  test::Bytes b = {6, 0, 0, 0};
  Put32(b, announced);
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

test::Bytes Type10() { return {10, 1, 2, 3, 4, 5, 6, 7}; }

test::Bytes Join(std::initializer_list<test::Bytes> parts) {
  test::Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace msg

void LoopTest::SetUp() {
  DeviceInputTest::SetUp();
  m_server = std::make_unique<CRfbServer>(0, CString("Loop Test"));
  m_port = test::FreePort();
  m_loop = std::async(std::launch::async, [this] {
    m_serverTid = test::CurrentTid();
    if (m_server->Listen(m_port) != 0) return -2;
    if (m_server->Handshake() != 0) return -3;
    return m_server->ProcessClientMessages(nullptr);
  });
}

void LoopTest::TearDown() {
  m_viewer.Close();
  if (m_loop.valid()) {
    // Closing the sockets ends whatever the server thread waits in; a
    // Listen that had not begun yet when they were first closed opens a new
    // socket, so close again until the thread is done.
    const auto end = std::chrono::steady_clock::now() + 10s;
    do {
      m_server->CloseSockets();
    } while (m_loop.wait_for(20ms) != std::future_status::ready && std::chrono::steady_clock::now() < end);
    ASSERT_EQ(m_loop.wait_for(0s), std::future_status::ready) << "the server thread did not end";
  }
  m_server->m_sendThread.Stop();
  m_server.reset();
  DeviceInputTest::TearDown();
}

void LoopTest::Connect() {
  ASSERT_TRUE(m_viewer.Connect(m_port));
  ASSERT_EQ(m_viewer.Receive(rfb::kVersionSize).size(), size_t(rfb::kVersionSize));
  ASSERT_TRUE(m_viewer.Send({'R', 'F', 'B', ' ', '0', '0', '3', '.', '0', '0', '3', '\n'}));
  ASSERT_EQ(m_viewer.Receive(rfb::kSecuritySize).size(), size_t(rfb::kSecuritySize));
  ASSERT_TRUE(m_viewer.Send({1}));
  const size_t nameLength = std::strlen("Loop Test");
  const size_t initSize = rfb::kServerInitSize + nameLength + rfb::kScreenSizeSize;
  ASSERT_EQ(m_viewer.Receive(initSize).size(), initSize);
  // The handshake reads a SetPixelFormat or SetEncodings that comes first;
  // anything else goes to the loop, so the tests' own messages all reach it.
  ASSERT_TRUE(m_viewer.Send(msg::UpdateRequest(1, 0, 0, 1, 1)));
}

int LoopTest::Finish() {
  m_viewer.Close();
  return LoopResult();
}

int LoopTest::LoopResult(std::chrono::milliseconds limit) {
  if (m_loop.wait_for(limit) != std::future_status::ready) return -1;
  return m_loop.get();
}

void LoopTest::SendInPieces(const test::Bytes& bytes) {
  for (uint8_t b : bytes) {
    ASSERT_TRUE(m_viewer.Send({b}));
    WaitForServerIdle();
  }
}

void LoopTest::WaitForServerIdle() { test::WaitUntilBlocked(m_serverTid); }
