// The device control's line protocol, shared by the program's control
// server and the orvix-device tool.
//
// A command is one line of words separated by blanks; a word that holds
// blanks, quotes or backslashes, or is empty, is written in double quotes,
// inside which \" \\ and \n stand for a quote, a backslash and a line break.
// The reply is zero or more data lines, then one line "ok" or
// "error: <reason>". Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix::device {

struct ControlReply {
  std::vector<std::string> lines;
  std::string error;  // empty: success

  static ControlReply Ok(std::vector<std::string> lines = {}) { return {std::move(lines), {}}; }
  static ControlReply Error(std::string reason) { return {{}, std::move(reason)}; }
  bool ok() const { return error.empty(); }
  // The reply as sent: each data line, then the status line, all ending in \n.
  // A line break inside a line or the reason goes out as \n (backslash, n).
  std::string Wire() const;
};

// Splits a command line into words; nullopt (with the reason in *error) for
// an unterminated quote or an unknown escape.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error);
// A word as written on a command line: quoted only when it has to be.
std::string QuoteWord(std::string_view word);
// Always quoted: texts in replies, so that an empty one shows.
std::string QuoteText(std::string_view text);

// Sends all of `data` on the socket, going on after interruptions; false
// when the peer went away. Never raises SIGPIPE.
bool SendAll(int fd, std::string_view data);

// A 32-bit number in decimal or 0x hex, with an optional minus sign.
std::optional<long long> ParseNumber(std::string_view word);

}  // namespace orvix::device
