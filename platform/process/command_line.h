// The process's command line, as the device hands it to a program: the
// arguments only, without the program's name.
//
// Linux gives the arguments as argv with the shell's quotes already removed,
// so the text is rebuilt from them: arguments are joined with blanks, and an
// argument that holds a blank is quoted so that it stays one value. For an
// option (minus or slash, a key, a colon, a value) the quotes go around the
// value, after the colon: -name:"My Device"; any other argument is quoted
// whole. UTF-8 arguments become UTF-16.
#pragma once

#include <string>

#include "platform/text/types.h"

// The text last set by SetCommandLine; empty before. Never NULL; the text
// stays valid for the life of the process.
LPWSTR GetCommandLineW();

namespace orvix::platform {

std::u16string BuildCommandLine(int argc, const char* const* argv);
// Sets what GetCommandLineW returns; the program's entry calls it with
// main's arguments before anything reads the command line.
void SetCommandLine(int argc, const char* const* argv);

}  // namespace orvix::platform
