// Starting the device control in the running program (see
// device/control_server.h and the README for its commands).
#pragma once

#include <string>

namespace orvix::platform {

// Registers every command and listens on path (by default
// device::DeviceControl::DefaultSocketPath()). False with the reason in
// *error; the program runs on without a device control then.
bool StartDeviceControl(std::string* error, const std::string& path = {});
// Registers the commands without listening (tests run them in-process
// through device::DeviceControl::Execute).
void RegisterDeviceControlCommands();

}  // namespace orvix::platform
