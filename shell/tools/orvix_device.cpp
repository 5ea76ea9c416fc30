// orvix-device: works the simulated device of a running Orvix Server through
// its device control socket. Each run sends one command and prints the
// reply's lines; the exit status is 0 for "ok", 1 for an error reply and 2
// when the device cannot be reached.
//
//   orvix-device [--socket PATH] COMMAND [ARGUMENTS...]
//   orvix-device help
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/device/control_protocol.h"
#include "platform/device/control_server.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orvix-device [--socket PATH] COMMAND [ARGUMENTS...]\n"
               "       orvix-device help    (lists the commands)\n"
               "The socket is $ORVIX_DEVICE_SOCKET, else $XDG_RUNTIME_DIR/orvix/device.sock,\n"
               "else /tmp/orvix-<uid>/device.sock.\n");
  return 2;
}

int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = orvix::device::DeviceControl::DefaultSocketPath();
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--socket") {
    path = argv[2];
    first = 3;
  }
  if (first >= argc) return Usage();

  std::string line;
  for (int i = first; i < argc; ++i) {
    if (i > first) line += ' ';
    line += orvix::device::QuoteWord(argv[i]);
  }
  int fd = Connect(path);
  if (fd < 0) {
    std::fprintf(stderr, "orvix-device: cannot reach the device at %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 2;
  }
  if (!orvix::device::SendAll(fd, line + "\n")) {
    std::fprintf(stderr, "orvix-device: the device went away\n");
    close(fd);
    return 2;
  }
  std::string buffer;
  char chunk[4096];
  for (;;) {
    size_t newline;
    while ((newline = buffer.find('\n')) != std::string::npos) {
      std::string reply = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      if (reply == "ok") {
        close(fd);
        return 0;
      }
      if (reply.rfind("error: ", 0) == 0) {
        std::fprintf(stderr, "orvix-device: %s\n", reply.c_str() + 7);
        close(fd);
        return 1;
      }
      std::printf("%s\n", reply.c_str());
    }
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  std::fprintf(stderr, "orvix-device: the device went away before it answered\n");
  close(fd);
  return 2;
}
