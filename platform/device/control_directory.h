// The private directory that holds the device control's socket: only its
// owner may open it, so that only the owner works the device.
#pragma once

#include <string>

namespace orvix::device {

// The directory part of a socket path: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

// Makes dir (mode 0700) and its missing parents (mode 0700, as the registry's
// are), then checks that dir is a directory of this user that nobody else
// may open. False with the reason in *error.
bool PreparePrivateDirectory(const std::string& dir, std::string* error);

}  // namespace orvix::device
