#include "platform/process/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/process/console_output.h"
#include "platform/text/unicode.h"

namespace orvix::platform {
namespace {

struct DebugState {
  std::mutex mutex;
  DebugSink sink;
};

// Never destroyed: threads may still log while the process exits.
DebugState& State() {
  static DebugState* state = new DebugState;
  return *state;
}

void DefaultSink(const std::u16string& text) {
  static const char* target = std::getenv("ORVIX_DEBUG_LOG");
  if (!target || !*target) return;
  std::string bytes = ToUtf8(text);
  if (std::string_view(target) == "-") {
    WriteToConsole(stderr, bytes);
    return;
  }
  if (FILE* f = fopen(target, "a")) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

}  // namespace

DebugSink SetDebugSink(DebugSink sink) {
  DebugState& state = State();
  std::lock_guard lock(state.mutex);
  DebugSink old = std::move(state.sink);
  state.sink = std::move(sink);
  return old;
}

DebugCapture::DebugCapture() {
  m_previous = SetDebugSink([this](const std::u16string& text) {
    std::lock_guard lock(m_mutex);
    m_texts.push_back(text);
  });
}

DebugCapture::~DebugCapture() { SetDebugSink(std::move(m_previous)); }

std::vector<std::u16string> DebugCapture::Texts() const {
  std::lock_guard lock(m_mutex);
  return m_texts;
}

std::string DebugCapture::Joined() const {
  std::string out;
  for (const auto& t : Texts()) out += ToUtf8(t);
  return out;
}

bool DebugCapture::Contains(std::u16string_view text) const {
  for (const auto& t : Texts()) {
    if (t.find(text) != std::u16string::npos) return true;
  }
  return false;
}

}  // namespace orvix::platform

void OutputDebugStringW(LPCWSTR text) {
  using namespace orvix::platform;
  std::u16string copy = text ? text : u"";
  DebugState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.sink) state.sink(copy);
  else DefaultSink(copy);
}
