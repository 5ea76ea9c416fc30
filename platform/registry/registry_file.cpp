#include "platform/registry/registry_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/registry/reg_functions.h"
#include "platform/text/unicode.h"

namespace orvix::platform {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr size_t kWrapColumn = 76;

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (char c : ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// The text a REG_SZ holds when "text" gives back exactly its bytes.
std::optional<std::u16string> PlainText(const RegValue& value) {
  const auto& d = value.data;
  if (value.type != REG_SZ || d.size() < 2 || d.size() % 2) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i + 2 < d.size(); i += 2) text.push_back(char16_t(d[i] | (d[i + 1] << 8)));
  if (d[d.size() - 2] || d[d.size() - 1]) return std::nullopt;
  if (!IsStorableName(text)) return std::nullopt;  // also refuses a NUL inside
  return text;
}

void AppendHex(std::string& out, const std::vector<BYTE>& data) {
  size_t column = out.size() - out.rfind('\n') - 1;
  char digits[4];
  for (size_t i = 0; i < data.size(); ++i) {
    snprintf(digits, sizeof digits, "%02x", data[i]);
    out += digits;
    column += 2;
    if (i + 1 == data.size()) break;
    out += ',';
    ++column;
    if (column >= kWrapColumn) {
      out += "\\\n  ";
      column = 2;
    }
  }
}

void AppendValue(std::string& out, const RegValue& value) {
  if (value.name.empty()) out += '@';
  else AppendQuoted(out, value.name);
  out += '=';
  if (auto text = PlainText(value)) {
    AppendQuoted(out, *text);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    char word[16];
    const auto& d = value.data;
    snprintf(word, sizeof word, "dword:%08x", unsigned(d[0] | d[1] << 8 | d[2] << 16 | unsigned(d[3]) << 24));
    out += word;
  } else {
    if (value.type == REG_BINARY) {
      out += "hex:";
    } else {
      char prefix[24];
      snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(value.type));
      out += prefix;
    }
    AppendHex(out, value.data);
  }
  out += '\n';
}

void AppendKey(std::string& out, const RegKey& key, const std::u16string& path, bool isRoot) {
  if (!isRoot || !key.values.empty()) {
    out += '[';
    out += ToUtf8(path);
    out += "]\n";
    for (const auto& v : key.values) AppendValue(out, v);
    out += '\n';
  }
  for (const auto& sub : key.subkeys) AppendKey(out, sub, path + u'\\' + sub.name, false);
}

// --- parsing ---

bool DecodeUtf8(std::string_view bytes, std::u16string& out) {
  out = FromUtf8(bytes);
  return ToUtf8(out) == bytes;  // no invalid or overlong sequence
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a number of 1 to maxDigits hex digits from the front of s.
bool TakeHexNumber(std::string_view& s, size_t maxDigits, uint32_t& value) {
  size_t n = 0;
  value = 0;
  while (n < s.size() && HexDigit(s[n]) >= 0) {
    if (++n > maxDigits) return false;
    value = value << 4 | uint32_t(HexDigit(s[n - 1]));
  }
  if (n == 0) return false;
  s.remove_prefix(n);
  return true;
}

// s starts after an opening quote; reads up to the closing one.
bool TakeQuoted(std::string_view& s, std::u16string& text, std::string& reason) {
  std::string bytes;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      if (DecodeUtf8(bytes, text)) return true;
      reason = "a quoted text is not valid UTF-8";
      return false;
    }
    if (c == '\\') {
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
        reason = "a quoted text has an escape other than \\\\ or \\\"";
        return false;
      }
      c = s[++i];
    }
    bytes += c;
  }
  reason = "a quoted text has no closing quote";
  return false;
}

bool ParseHexList(std::string_view s, std::vector<BYTE>& data, std::string& reason) {
  s = Trim(s);
  if (s.empty()) return true;
  for (;;) {
    s = Trim(s);
    uint32_t byte;
    if (!TakeHexNumber(s, 2, byte)) {
      reason = "a hex list holds something other than bytes separated by commas";
      return false;
    }
    data.push_back(BYTE(byte));
    s = Trim(s);
    if (s.empty()) return true;
    if (s.front() != ',') {
      reason = "a hex list holds something other than bytes separated by commas";
      return false;
    }
    s.remove_prefix(1);
  }
}

bool ParseValueData(std::string_view s, RegValue& value, std::string& reason) {
  s = Trim(s);
  if (!s.empty() && s.front() == '"') {
    s.remove_prefix(1);
    std::u16string text;
    if (!TakeQuoted(s, text, reason)) return false;
    if (!Trim(s).empty()) {
      reason = "text follows a quoted value";
      return false;
    }
    value.type = REG_SZ;
    for (char16_t c : text) {
      value.data.push_back(BYTE(c));
      value.data.push_back(BYTE(c >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return true;
  }
  if (StartsWithNoCase(s, "dword:")) {
    s.remove_prefix(6);
    uint32_t word;
    if (!TakeHexNumber(s, 8, word) || !Trim(s).empty()) {
      reason = "a dword value is not 1 to 8 hex digits";
      return false;
    }
    value.type = REG_DWORD;
    value.data = {BYTE(word), BYTE(word >> 8), BYTE(word >> 16), BYTE(word >> 24)};
    return true;
  }
  if (StartsWithNoCase(s, "hex:")) {
    value.type = REG_BINARY;
    return ParseHexList(s.substr(4), value.data, reason);
  }
  if (StartsWithNoCase(s, "hex(")) {
    s.remove_prefix(4);
    uint32_t type;
    if (!TakeHexNumber(s, 8, type) || !StartsWithNoCase(s, "):")) {
      reason = "a hex(type) value has no valid type";
      return false;
    }
    value.type = type;
    return ParseHexList(s.substr(2), value.data, reason);
  }
  reason = "a value is neither \"text\", dword:, hex: nor hex(type):";
  return false;
}

bool ParseSection(std::string_view line, RegTree& tree, RegKey*& current, std::string& reason) {
  if (line.size() < 2 || line.back() != ']') {
    reason = "a key line does not end with ]";
    return false;
  }
  std::u16string path;
  if (!DecodeUtf8(line.substr(1, line.size() - 2), path)) {
    reason = "a key path is not valid UTF-8";
    return false;
  }
  size_t cut = path.find(u'\\');
  auto root = RegRootFromName(std::u16string_view(path).substr(0, cut));
  if (!root) {
    reason = "a key path does not start with a root such as HKEY_LOCAL_MACHINE";
    return false;
  }
  auto parts = SplitKeyPath(cut == std::u16string::npos ? u"" : path.c_str() + cut);
  if (!parts) {
    reason = "a key path has an empty or invalid name";
    return false;
  }
  current = &tree.Root(*root);
  for (const auto& part : *parts) current = &current->AddSubkey(part, nullptr);
  return true;
}

bool ParseValueLine(std::string_view line, RegKey* current, std::string& reason) {
  if (!current) {
    reason = "a value comes before the first key line";
    return false;
  }
  RegValue value;
  if (line.front() == '@') {
    line.remove_prefix(1);
  } else {
    line.remove_prefix(1);
    if (!TakeQuoted(line, value.name, reason)) return false;
    if (value.name.empty() || !IsStorableName(value.name)) {
      reason = "a value name is empty or holds control characters";
      return false;
    }
  }
  line = Trim(line);
  if (line.empty() || line.front() != '=') {
    reason = "a value name is not followed by =";
    return false;
  }
  if (!ParseValueData(line.substr(1), value, reason)) return false;
  current->SetValue(value.name, value.type, std::move(value.data));
  return true;
}

}  // namespace

std::string FormatRegistryFile(const RegTree& tree) {
  std::string out(kHeader);
  out += "\n\n";
  for (const RegKey& root : tree.roots) AppendKey(out, root, root.name, true);
  return out;
}

bool ParseRegistryFile(std::string_view text, RegTree& tree, RegFileError& error) {
  tree = RegTree();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  RegKey* current = nullptr;
  bool header = false;
  int lineNumber = 0;
  while (!text.empty()) {
    // One logical line: a trailing '\' continues it on the next line.
    std::string line;
    int first = lineNumber + 1;
    for (;;) {
      size_t end = text.find('\n');
      std::string_view part = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++lineNumber;
      part = Trim(part);
      bool more = !part.empty() && part.back() == '\\' && part.front() != '[' && !text.empty();
      if (more) part.remove_suffix(1);
      line += part;
      if (!more) break;
    }
    error.line = first;
    if (line.empty() || line.front() == ';') continue;
    if (!header) {
      if (line != kHeader) {
        error.reason = "the file does not start with REGEDIT4";
        return false;
      }
      header = true;
      continue;
    }
    bool ok;
    if (line.front() == '[') ok = ParseSection(line, tree, current, error.reason);
    else if (line.front() == '@' || line.front() == '"') ok = ParseValueLine(line, current, error.reason);
    else {
      error.reason = "a line is neither a key, a value nor a comment";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;  // also a file of blank lines only: an empty registry
}

}  // namespace orvix::platform
