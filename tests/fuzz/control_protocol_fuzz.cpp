// The bytes of one device-control connection from arbitrary input: each
// whole line runs as a command, as the control's server runs it, with every
// command registered. Each reply must stay one reply on the wire: its data
// lines, then exactly one status line. Bytes after the first NUL of the input
// are a picture file that `load` can name, so the picture reader gets
// hostile files too. Nothing may crash, hang, leak or overflow.
//
// No command can reach beyond the process: no window or dialog exists, so
// posts, taps and edits find nothing, and `load` may only name a file in the
// harness's own directory (a name without '/').
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/control_server.h"
#include "platform/device/screen.h"
#include "platform/windows/device_control.h"

namespace {

using orvix::device::ControlReply;
using orvix::device::DeviceControl;
using orvix::device::Screen;
using orvix::device::ScreenGeometry;

constexpr size_t kMaxInput = 4096;

struct Harness {
  std::string directory;
  std::string picture;  // the input's picture file
  ScreenGeometry geometry;

  Harness() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvix-control-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    picture = directory + "/fuzz.ppm";
    // A picture that is always there, two pixels wide.
    static constexpr char kPicture[] = "P6\n# two pixels\n2 1\n255\n\xff\0\0\0\0\xff";
    std::ofstream(directory + "/p.ppm", std::ios::binary)
        << std::string_view(kPicture, sizeof kPicture - 1);
    orvix::platform::RegisterDeviceControlCommands();
    geometry = Screen::Instance().Geometry();
  }
  ~Harness() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  // The line as it may run: a file that load names is looked for in the
  // harness's directory; nullopt when it names one elsewhere.
  std::optional<std::string> Confined(const std::string& line) const {
    std::string error;
    auto words = orvix::device::SplitWords(line, &error);
    if (!words || words->size() < 2 || (*words)[0] != "load") return line;
    if ((*words)[1].find('/') != std::string::npos) return std::nullopt;
    (*words)[1] = directory + "/" + (*words)[1];
    std::string confined;
    for (const auto& word : *words) confined += orvix::device::QuoteWord(word) + " ";
    return confined;
  }
};

bool IsStatus(std::string_view line) { return line == "ok" || line.starts_with("error: "); }

// Reads the wire as the device tool does: data lines up to the first status
// line, which must be the wire's last.
void CheckWire(const ControlReply& reply) {
  const std::string wire = reply.Wire();
  if (wire.empty() || wire.back() != '\n') std::abort();
  size_t begin = 0;
  size_t dataLines = 0;
  for (;;) {
    size_t end = wire.find('\n', begin);
    std::string_view line(wire.data() + begin, end - begin);
    begin = end + 1;
    if (IsStatus(line)) break;
    ++dataLines;
  }
  if (begin != wire.size() || dataLines != reply.lines.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static Harness harness;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
    std::ofstream(harness.picture, std::ios::binary | std::ios::trunc) << input.substr(nul + 1);
    input = input.substr(0, nul);
  } else {
    unlink(harness.picture.c_str());  // no input sees another's picture
  }
  // Whole lines only: the server waits for the rest of a last partial line.
  size_t newline;
  while ((newline = input.find('\n')) != std::string_view::npos) {
    const std::string line(input.substr(0, newline));
    input.remove_prefix(newline + 1);
    if (auto confined = harness.Confined(line)) CheckWire(DeviceControl::Instance().Execute(*confined));
  }
  const ScreenGeometry now = Screen::Instance().Geometry();
  if (now.width != harness.geometry.width || now.height != harness.geometry.height ||
      now.depth != harness.geometry.depth)
    Screen::Instance().Configure(harness.geometry);
  return 0;
}
