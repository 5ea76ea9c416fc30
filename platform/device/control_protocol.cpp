#include "platform/device/control_protocol.h"

#include <errno.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>

namespace orvix::device {

namespace {

// Replies are read line by line: a line break inside a line (a reason that
// quotes a word of the command, say) would end it early and make the rest
// look like a line of its own, even a status line.
std::string OneLine(std::string_view text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') line += "\\n";
    else line += c;
  }
  return line + "\n";
}

}  // namespace

std::string ControlReply::Wire() const {
  std::string wire;
  for (const std::string& line : lines) wire += OneLine(line);
  wire += ok() ? std::string("ok\n") : OneLine("error: " + error);
  return wire;
}

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        word += line[i++];
      }
      words.push_back(std::move(word));
      continue;
    }
    ++i;  // opening quote
    bool closed = false;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        word += c;
        continue;
      }
      if (i == line.size()) break;
      char e = line[i++];
      if (e == '"' || e == '\\') {
        word += e;
      } else if (e == 'n') {
        word += '\n';
      } else {
        *error = std::string("unknown escape \\") + e + " in a quoted word";
        return std::nullopt;
      }
    }
    if (!closed) {
      *error = "a quoted word has no closing quote";
      return std::nullopt;
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string QuoteText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string QuoteWord(std::string_view word) {
  bool plain = !word.empty() && word.find_first_of(" \t\r\n\"\\") == std::string_view::npos;
  return plain ? std::string(word) : QuoteText(word);
}

std::optional<long long> ParseNumber(std::string_view word) {
  std::string text(word);
  if (text.empty()) return std::nullopt;
  bool negative = text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits = digits.substr(2);
  }
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  for (char c : digits) {
    bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                         : (c >= '0' && c <= '9');
    if (!ok) return std::nullopt;
  }
  long long value = std::strtoll(digits.c_str(), nullptr, base);
  if (value > 0xFFFFFFFFll) return std::nullopt;
  return negative ? -value : value;
}

bool SendAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace orvix::device
