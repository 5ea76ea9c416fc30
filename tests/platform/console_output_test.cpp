#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/platform.h"

namespace {

// Output to a reader that has gone, as behind `| head -n 1`: the write is
// dropped and the process lives on.
TEST(ConsoleOutput, AReaderThatHasGoneEndsNothing) {
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN) << "SIGPIPE is ignored before main runs";

  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  close(fds[0]);
  std::FILE* stream = fdopen(fds[1], "w");
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(orvix::platform::WriteToConsole(stream, "Key: [port], Val: [5900]\n"));
  EXPECT_FALSE(orvix::platform::WriteToConsole(stream, "again\n"));
  EXPECT_EQ(std::ferror(stream), 0);
  std::fclose(stream);
}

}  // namespace
