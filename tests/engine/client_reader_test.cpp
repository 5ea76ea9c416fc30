#include <gtest/gtest.h>

#include <vector>

#include "engine/client_reader.h"

namespace {

using Bytes = std::vector<BYTE>;

// A reader with no socket behind it: it serves what it was fed, then the
// connection counts as gone.
TEST(ClientReader, TakesWholeMessagesFromWhatArrived) {
  CClientReader reader;
  const Bytes fed = {5, 1, 0, 10, 0, 20, 3, 0};
  reader.Feed(fed.data(), int(fed.size()));

  BYTE type = 0;
  ASSERT_TRUE(reader.Peek(&type));
  EXPECT_EQ(type, 5);
  EXPECT_EQ(reader.Buffered(), 8);  // peeking takes nothing

  Bytes pointer(6);
  ASSERT_TRUE(reader.Read(pointer.data(), 6));
  EXPECT_EQ(pointer, Bytes(fed.begin(), fed.begin() + 6));
  EXPECT_EQ(reader.Buffered(), 2);

  // A message cut short by the end of the connection is not taken.
  Bytes request(10);
  EXPECT_FALSE(reader.Read(request.data(), 10));
  EXPECT_TRUE(reader.IsGone());
  EXPECT_FALSE(reader.Peek(&type));
}

TEST(ClientReader, SkipsAcrossMoreThanOneBufferful) {
  CClientReader reader;
  Bytes big(10000, 0xAA);
  big.push_back(0x42);
  for (size_t at = 0; at < big.size(); at += 1000) {
    reader.Feed(big.data() + at, int(std::min<size_t>(1000, big.size() - at)));
    ASSERT_TRUE(reader.Skip(reader.Buffered() - (at + 1000 >= big.size() ? 1 : 0)));
  }
  BYTE last = 0;
  ASSERT_TRUE(reader.Read(&last, 1));
  EXPECT_EQ(last, 0x42);
}

TEST(ClientReader, AttachForgetsTheOldConnection) {
  CClientReader reader;
  const BYTE b[3] = {1, 2, 3};
  reader.Feed(b, 3);
  reader.Attach(0);
  EXPECT_EQ(reader.Buffered(), 0);
  EXPECT_FALSE(reader.IsGone());
  BYTE x;
  EXPECT_FALSE(reader.Read(&x, 1));
}

}  // namespace
