// Console output: what the platform writes to standard output and standard
// error (wprintf, the registry's reports, the debugger output sent to "-").
//
// On the device console output cannot end the program. So the process
// ignores SIGPIPE from its start, before any global object is built (a
// global's constructor may already report), and a write that fails, say to a
// pipe whose reader has gone, is dropped without a word.
#pragma once

#include <cstdio>
#include <string_view>

namespace orvix::platform {

// Writes the bytes and flushes the stream; false when they did not all go
// out, in which case whatever the stream still held is dropped.
bool WriteToConsole(std::FILE* stream, std::string_view bytes);

}  // namespace orvix::platform
