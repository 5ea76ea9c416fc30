// Debugger output. OutputDebugStringW hands each text to one sink; by default
// the sink is $ORVIX_DEBUG_LOG (a file, appended to, or "-" for standard
// error), and nothing when that is unset. Tests replace the sink.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/types.h"

void OutputDebugStringW(LPCWSTR text);

namespace orvix::platform {

using DebugSink = std::function<void(const std::u16string& text)>;

// Replaces the sink; an empty function restores the default. Returns the old one.
DebugSink SetDebugSink(DebugSink sink);

// Collects the debugger output while it lives (tests).
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::u16string> Texts() const;
  std::string Joined() const;  // all texts, UTF-8
  bool Contains(std::u16string_view text) const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::u16string> m_texts;
  DebugSink m_previous;
};

}  // namespace orvix::platform
