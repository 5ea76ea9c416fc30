#include "platform/process/command_line.h"

#include <mutex>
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

std::u16string Quoted(std::u16string_view arg) {
  bool isOption = !arg.empty() && (arg[0] == u'-' || arg[0] == u'/');
  size_t colon = arg.find(u':');
  if (isOption && colon != std::u16string_view::npos && arg.substr(0, colon).find(u' ') ==
                                                            std::u16string_view::npos) {
    std::u16string quoted(arg.substr(0, colon + 1));
    quoted += u'"';
    quoted += arg.substr(colon + 1);
    quoted += u'"';
    return quoted;
  }
  return u"\"" + std::u16string(arg) + u"\"";
}

}  // namespace

std::u16string BuildCommandLine(int argc, const char* const* argv) {
  std::u16string text;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    std::u16string arg = FromUtf8(argv[i]);
    if (!text.empty()) text += u' ';
    text += arg.find(u' ') == std::u16string::npos ? arg : Quoted(arg);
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
