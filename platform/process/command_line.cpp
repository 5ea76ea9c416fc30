#include "platform/process/command_line.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "platform/text/unicode.h"

namespace orvix::platform {

namespace {

struct CommandLine {
  std::mutex mutex;
  // Every text handed out stays alive: callers keep the pointer.
  std::vector<std::u16string*> texts{new std::u16string};
};

CommandLine& TheCommandLine() {
  static CommandLine* line = new CommandLine;
  return *line;
}

bool IsSwitch(char16_t c) { return c == u'-' || c == u'/'; }

// The text the parser reads as this argument alone, and nothing of its
// neighbours. The shell has already grouped the argument, so its quotes only
// group text too: they go, and their text stays. Quotes are then added where
// the parser needs them: around a value that holds a blank.
std::u16string OneOption(std::u16string arg) {
  std::erase(arg, u'"');
  if (arg.find(u' ') == std::u16string::npos) return arg;
  size_t sw = 0;
  while (sw < arg.size() && !IsSwitch(arg[sw])) ++sw;
  // No switch: the parser skips it whole.
  if (sw == arg.size()) return u"\"" + arg + u"\"";
  // Blanks before the switch only part words that hold no switch.
  size_t keyEnd = arg.find_first_of(u" :", sw + 1);
  if (keyEnd == std::u16string::npos) return arg;
  // A blank ends an option without a value; what follows it would be read as
  // further options, so it is left out.
  if (arg[keyEnd] == u' ') return arg.substr(0, keyEnd);
  std::u16string_view value = std::u16string_view(arg).substr(keyEnd + 1);
  if (value.find(u' ') == std::u16string_view::npos) return arg;
  return arg.substr(0, keyEnd + 1) + u'"' + std::u16string(value) + u'"';
}

}  // namespace

std::u16string BuildCommandLine(int argc, const char* const* argv) {
  std::u16string text;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (!text.empty()) text += u' ';
    text += OneOption(FromUtf8(argv[i]));
  }
  return text;
}

void SetCommandLine(int argc, const char* const* argv) {
  auto* text = new std::u16string(BuildCommandLine(argc, argv));
  CommandLine& line = TheCommandLine();
  std::lock_guard lock(line.mutex);
  line.texts.push_back(text);
}

}  // namespace orvix::platform

LPWSTR GetCommandLineW() {
  auto& line = orvix::platform::TheCommandLine();
  std::lock_guard lock(line.mutex);
  return line.texts.back()->data();
}
