#include "platform/device/control_server.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/device/control_directory.h"

namespace orvix::device {

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool FillAddress(const std::string& path, sockaddr_un* address, std::string* error) {
  *address = {};
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) {
    *error = "socket path is empty or too long: " + path;
    return false;
  }
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Removes a socket left by a program that has ended; refuses a live one.
bool ClearStaleSocket(const std::string& path, const sockaddr_un& address, std::string* error) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return true;
  if (!S_ISSOCK(st.st_mode)) {
    *error = path + " exists and is not a socket";
    return false;
  }
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool live = probe >= 0 &&
              connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (probe >= 0) close(probe);
  if (live) {
    *error = "another program's device control listens on " + path;
    return false;
  }
  unlink(path.c_str());
  return true;
}

void RemoveSocketAtExit() {
  std::string path = DeviceControl::Instance().Path();
  if (!path.empty()) unlink(path.c_str());
}

}  // namespace

DeviceControl& DeviceControl::Instance() {
  static DeviceControl* control = new DeviceControl;
  return *control;
}

DeviceControl::DeviceControl() {
  AddCommand("help", "help: lists the commands", 0, 0, [this](const auto&) { return Help(); });
}

void DeviceControl::AddCommand(const std::string& name, const std::string& usage, int minArgs,
                               int maxArgs, Handler handler) {
  std::lock_guard lock(m_mutex);
  m_commands[name] = Command{usage, minArgs, maxArgs, std::move(handler)};
}

ControlReply DeviceControl::Help() const {
  std::vector<std::string> lines;
  std::lock_guard lock(m_mutex);
  for (const auto& [name, command] : m_commands) lines.push_back(command.usage);
  return ControlReply::Ok(std::move(lines));
}

ControlReply DeviceControl::Execute(const std::string& line) {
  std::string error;
  auto words = SplitWords(line, &error);
  if (!words) return ControlReply::Error(error);
  if (words->empty()) return ControlReply::Error("empty command; try help");
  Command command;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_commands.find((*words)[0]);
    if (it == m_commands.end()) {
      return ControlReply::Error("unknown command '" + (*words)[0] + "'; try help");
    }
    command = it->second;
  }
  std::vector<std::string> args(words->begin() + 1, words->end());
  int count = static_cast<int>(args.size());
  if (count < command.minArgs || (command.maxArgs >= 0 && count > command.maxArgs)) {
    return ControlReply::Error("usage: " + command.usage);
  }
  std::lock_guard running(m_executing);
  return command.handler(args);
}

bool DeviceControl::Listen(const std::string& path, std::string* error) {
  std::lock_guard lock(m_mutex);
  if (m_connections) {
    *error = "the device control already listens on " + m_path;
    return false;
  }
  sockaddr_un address;
  if (!FillAddress(path, &address, error)) return false;
  if (!PreparePrivateDirectory(DirectoryOf(path), error)) return false;
  if (!ClearStaleSocket(path, address, error)) return false;
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    *error = Reason("cannot make a socket");
    return false;
  }
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 8) != 0) {
    *error = Reason("cannot listen on " + path);
    close(listener);
    return false;
  }
  try {
    m_connections = std::make_unique<ControlListener>(
        listener, [this](const std::string& line) { return Execute(line); });
  } catch (const std::system_error& e) {
    unlink(path.c_str());
    *error = e.what();
    return false;
  }
  m_path = path;
  static bool registered = (std::atexit(RemoveSocketAtExit), true);
  (void)registered;
  return true;
}

std::string DeviceControl::Path() const {
  std::lock_guard lock(m_mutex);
  return m_path;
}

std::string DeviceControl::DefaultSocketPath() {
  const char* setting = std::getenv("ORVIX_DEVICE_SOCKET");
  if (setting && *setting) return setting;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/orvix/device.sock";
  return "/tmp/orvix-" + std::to_string(getuid()) + "/device.sock";
}

}  // namespace orvix::device
