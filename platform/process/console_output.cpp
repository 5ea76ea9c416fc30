#include "platform/process/console_output.h"

#include <stdio_ext.h>

#include <csignal>

namespace orvix::platform {

namespace {

// Priority 101 runs ahead of every C++ object with the default priority.
// Every console write goes through this file, so any program that can write
// to the console links it. The socket layer sends with MSG_NOSIGNAL besides.
[[gnu::constructor(101)]] void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace

bool WriteToConsole(std::FILE* stream, std::string_view bytes) {
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  written = std::fflush(stream) == 0 && written;
  if (!written) {
    // Nobody reads it any more: keep no stale bytes for a later flush, and
    // let the next write try afresh.
    __fpurge(stream);
    std::clearerr(stream);
  }
  return written;
}

}  // namespace orvix::platform
