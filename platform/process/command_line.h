// The process's command line, as the device hands it to a program: the
// arguments only, without the program's name.
//
// Linux gives the arguments as argv with the shell's quotes already removed,
// so the text is rebuilt from them, joined with blanks, such that the
// command-line parser reads each argument on its own: an option argument
// (from its first minus or slash) is exactly one option, and no argument
// changes or swallows another. A double quote left in an argument was typed
// literally (as on the device: -name:"My Device") and only groups: quotes
// are removed and the text between them kept; a quote without a partner is
// removed too. Then a value that holds a blank is quoted after the colon
// (-name:"My Device"); an option without a value ends at its first blank,
// and the rest of that argument is left out; an argument with a blank and
// without a switch is quoted whole. Anything else goes as it is. UTF-8 arguments become UTF-16.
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
