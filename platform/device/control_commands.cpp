#include "platform/device/control_commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/device/control_server.h"
#include "platform/device/cursor.h"
#include "platform/device/input_record.h"
#include "platform/device/keyboard.h"
#include "platform/device/screen.h"
#include "platform/device/tray.h"
#include "platform/device/ui_record.h"
#include "platform/text/unicode.h"

namespace orvix::device {

namespace {

using Args = std::vector<std::string>;

std::string Hex(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", value);
  return text;
}

bool ParseColour(const std::string& word, uint32_t* rgb) {
  std::string hex = !word.empty() && word[0] == '#' ? word.substr(1) : word;
  if (hex.size() != 6) return false;
  auto value = ParseNumber("0x" + hex);
  if (!value) return false;
  *rgb = static_cast<uint32_t>(*value);
  return true;
}

ControlReply Draw(const Args& args) {
  long long v[4];
  for (int i = 0; i < 4; ++i) {
    auto n = ParseNumber(args[i]);
    if (!n) return ControlReply::Error("not a number: " + args[i]);
    v[i] = *n;
  }
  uint32_t rgb = 0;
  if (!ParseColour(args[4], &rgb)) return ControlReply::Error("not a colour RRGGBB: " + args[4]);
  if (v[2] < 0 || v[3] < 0) return ControlReply::Error("width and height must not be negative");
  Screen::Instance().FillRect(static_cast<int>(v[0]), static_cast<int>(v[1]),
                              static_cast<int>(v[2]), static_cast<int>(v[3]), rgb);
  return ControlReply::Ok();
}

ControlReply Load(const Args& args) {
  int x = 0, y = 0;
  if (args.size() == 3) {
    auto px = ParseNumber(args[1]);
    auto py = ParseNumber(args[2]);
    if (!px || !py) return ControlReply::Error("not a position: " + args[1] + " " + args[2]);
    x = static_cast<int>(*px);
    y = static_cast<int>(*py);
  } else if (args.size() != 1) {
    return ControlReply::Error("usage: load FILE.ppm [X Y]");
  }
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  std::string error;
  if (!ReadPicture(args[0], &width, &height, &rgb, &error)) return ControlReply::Error(error);
  Screen::Instance().LoadPixels(x, y, width, height, rgb);
  return ControlReply::Ok({"loaded " + std::to_string(width) + "x" + std::to_string(height)});
}

ControlReply Events(const Args& args) {
  if (!args.empty()) {
    if (args[0] != "clear") return ControlReply::Error("usage: events [clear]");
    InputRecord::Instance().Clear();
    UiRecord::Instance().Clear();
    return ControlReply::Ok();
  }
  std::vector<std::string> lines;
  for (const MessageBoxRecord& box : UiRecord::Instance().MessageBoxes()) {
    lines.push_back("message-box caption=" + QuoteText(platform::ToUtf8(box.caption)) +
                    " text=" + QuoteText(platform::ToUtf8(box.text)) + " type=" + Hex(box.type));
  }
  for (const InputEventRecord& event : InputRecord::Instance().Events()) {
    if (auto* m = std::get_if<MouseEventRecord>(&event)) {
      lines.push_back("mouse flags=" + Hex(m->flags) + " dx=" + std::to_string(m->dx) +
                      " dy=" + std::to_string(m->dy) + " data=" + std::to_string(m->data));
    } else if (auto* k = std::get_if<KeyEventRecord>(&event)) {
      lines.push_back("key vk=" + Hex(k->key) + " scan=" + Hex(k->scan) +
                      " flags=" + Hex(k->flags));
    }
  }
  return ControlReply::Ok(std::move(lines));
}

bool ReadHeaderNumber(std::istream& in, int* value) {
  for (;;) {
    int c = in.peek();
    if (c == '#') {
      std::string comment;
      std::getline(in, comment);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      in.get();
    } else {
      break;
    }
  }
  return static_cast<bool>(in >> *value);
}

}  // namespace

bool ReadPicture(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
                 std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  char magic[2] = {};
  int maxValue = 0;
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6' || !ReadHeaderNumber(in, width) ||
      !ReadHeaderNumber(in, height) || !ReadHeaderNumber(in, &maxValue)) {
    *error = path + " is not a binary PPM picture (P6)";
    return false;
  }
  if (*width < 1 || *height < 1 || *width > 4096 || *height > 4096 || maxValue < 1 ||
      maxValue > 255) {
    *error = path + ": pictures are 1 to 4096 pixels wide and high, at most 255 per channel";
    return false;
  }
  in.get();  // the one white space character before the pixels
  std::vector<unsigned char> bytes(static_cast<size_t>(*width) * *height * 3);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    *error = path + ": the picture ends early";
    return false;
  }
  rgb->resize(static_cast<size_t>(*width) * *height);
  for (size_t i = 0; i < rgb->size(); ++i) {
    auto scale = [&](unsigned char v) { return static_cast<uint32_t>(v * 255 / maxValue); };
    (*rgb)[i] = scale(bytes[3 * i]) << 16 | scale(bytes[3 * i + 1]) << 8 | scale(bytes[3 * i + 2]);
  }
  return true;
}

std::vector<std::string> ScreenReport() {
  ScreenGeometry g = Screen::Instance().Geometry();
  return {"screen " + std::to_string(g.width) + "x" + std::to_string(g.height) + "x" +
          std::to_string(g.depth) + (g.width > g.height ? " landscape" : " portrait")};
}

std::vector<std::string> CursorReport() {
  CursorPosition p = Cursor::Instance().Position();
  return {"cursor " + std::to_string(p.x) + " " + std::to_string(p.y)};
}

std::vector<std::string> KeysReport() {
  std::string line = "keys";
  auto keys = Keyboard::Instance().KeysDown();
  if (keys.empty()) line += " none";
  for (uint8_t key : keys) line += " " + Hex(key);
  return {line};
}

std::vector<std::string> ShellReport() {
  ShellBars bars = Shell::Instance().Bars();
  return {std::string("taskbar ") + (bars.taskbarVisible ? "shown" : "hidden"),
          std::string("input-panel-button ") + (bars.inputPanelButtonVisible ? "shown" : "hidden")};
}

std::vector<std::string> TrayReport() {
  std::vector<std::string> lines;
  for (const TrayIcon& icon : Tray::Instance().Icons()) {
    lines.push_back("icon " + std::to_string(icon.id) + " window=" + Hex(icon.window) +
                    " message=" + std::to_string(icon.callbackMessage));
  }
  return lines;
}

void RegisterDeviceCommands() {
  DeviceControl& control = DeviceControl::Instance();
  control.AddCommand("screen", "screen: size, depth and orientation of the screen", 0, 0,
                     [](const Args&) { return ControlReply::Ok(ScreenReport()); });
  control.AddCommand("turn", "turn: turns the screen between portrait and landscape", 0, 0,
                     [](const Args&) {
                       Screen::Instance().Turn();
                       return ControlReply::Ok(ScreenReport());
                     });
  control.AddCommand("draw", "draw X Y WIDTH HEIGHT RRGGBB: fills a rectangle of the screen", 5, 5,
                     Draw);
  control.AddCommand("load", "load FILE.ppm [X Y]: puts a picture on the screen (binary PPM)", 1,
                     3, Load);
  control.AddCommand("cursor", "cursor: where the pointer is", 0, 0,
                     [](const Args&) { return ControlReply::Ok(CursorReport()); });
  control.AddCommand("keys", "keys: the keys held down", 0, 0,
                     [](const Args&) { return ControlReply::Ok(KeysReport()); });
  control.AddCommand("tray", "tray: the icons in the notification tray", 0, 0,
                     [](const Args&) { return ControlReply::Ok(TrayReport()); });
  control.AddCommand("events",
                     "events [clear]: message boxes shown and mouse and key events injected", 0, 1,
                     Events);
}

}  // namespace orvix::device
