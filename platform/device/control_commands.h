// The device control's commands on the device itself: the screen, the
// cursor, the keys and the event record. The platform adds those on windows,
// the tray and dialogs (platform/windows/device_control.h).
#pragma once

#include <string>
#include <vector>

namespace orvix::device {

void RegisterDeviceCommands();

// Report lines, also used by the platform's state command.
std::vector<std::string> ScreenReport();  // "screen 240x320x16 portrait"
std::vector<std::string> CursorReport();  // "cursor 12 34"
std::vector<std::string> KeysReport();    // "keys 0x10 0x41" or "keys none"
std::vector<std::string> ShellReport();   // taskbar and input-panel button
std::vector<std::string> TrayReport();    // one "icon ..." line per tray icon

// Reads a binary PPM picture (P6, at most 255 per channel) into 0xRRGGBB
// pixels; false with the reason in *error.
bool ReadPicture(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgb,
                 std::string* error);

}  // namespace orvix::device
