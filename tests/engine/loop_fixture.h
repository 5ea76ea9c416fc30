// A server serving one test viewer over loopback: the fixture accepts the
// viewer, runs the handshake and then the client-message loop on a server
// thread of its own, without starting the send thread (so that the tile
// marks stay as the loop set them). The viewer's messages are built by the
// helpers below.
#pragma once

#include <future>
#include <memory>
#include <thread>

#include "engine/rfb_server.h"
#include "input_fixture.h"
#include "viewer_fixture.h"

namespace msg {

test::Bytes SetPixelFormat(const test::Bytes& format16);
test::Bytes SetEncodings(const std::vector<int32_t>& encodings);
test::Bytes UpdateRequest(int incremental, int x, int y, int width, int height);
test::Bytes KeyEvent(int down, uint32_t key);
test::Bytes PointerEvent(int mask, int x, int y);
// ClientCutText announcing `announced` bytes, followed by `text`.
test::Bytes CutText(uint32_t announced, const std::string& text);
test::Bytes Type10();
test::Bytes Join(std::initializer_list<test::Bytes> parts);

}  // namespace msg

class LoopTest : public DeviceInputTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects the viewer and completes the handshake; the loop then runs.
  void Connect();
  // Closes the viewer's side and waits for the loop to end; its result.
  int Finish();
  // Waits (bounded) for the loop to end by itself; its result, or -1.
  int LoopResult(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Sends each byte on its own and lets the server take it before the next.
  void SendInPieces(const test::Bytes& bytes);
  // Waits until the server thread is blocked in a call (bounded).
  void WaitForServerIdle();

  std::unique_ptr<CRfbServer> m_server;
  test::Viewer m_viewer;

 private:
  int m_port = 0;
  std::atomic<int> m_serverTid{0};
  std::future<int> m_loop;
};
