// The device control: a Unix-domain socket through which the device's user
// and other programs work the running program's simulated device (see the
// README). Commands are registered by name; each line read from a
// connection runs one command and is answered with its reply. Commands run
// one at a time, on the control's own threads (control_listener.h, which
// also sets how many connections are served and for how long). A bad
// command gets an error reply and changes nothing. Thread-safe; never
// destroyed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/control_listener.h"
#include "platform/device/control_protocol.h"

namespace orvix::device {

class DeviceControl {
 public:
  using Handler = std::function<ControlReply(const std::vector<std::string>& args)>;

  static DeviceControl& Instance();

  // Registers (or replaces) a command; usage is its one-line help, args are
  // the words after the name. minArgs/maxArgs bound their number (maxArgs
  // -1: no bound); other counts get the usage as an error.
  void AddCommand(const std::string& name, const std::string& usage, int minArgs, int maxArgs,
                  Handler handler);
  // Runs one command line.
  ControlReply Execute(const std::string& line);

  // Listens on path, making its directory and any missing parents (mode
  // 0700; control_directory.h); refuses a directory that others may open or
  // that belongs to someone else, and a socket another live program listens
  // on. The socket is removed at exit.
  // False with the reason in *error; a second call while listening fails.
  bool Listen(const std::string& path, std::string* error);
  std::string Path() const;

  // $ORVIX_DEVICE_SOCKET, else $XDG_RUNTIME_DIR/orvix/device.sock, else
  // /tmp/orvix-<uid>/device.sock.
  static std::string DefaultSocketPath();

 private:
  DeviceControl();
  struct Command {
    std::string usage;
    int minArgs;
    int maxArgs;
    Handler handler;
  };
  ControlReply Help() const;

  mutable std::mutex m_mutex;      // the command table and the path
  std::mutex m_executing;          // one command at a time
  std::map<std::string, Command> m_commands;
  std::string m_path;
  std::unique_ptr<ControlListener> m_connections;  // once listening
};

}  // namespace orvix::device
