// orvix-device: works the simulated device of a running Orvix Server through
// its device control socket. Each run sends one command and prints the
// reply's lines; the exit status is 0 for "ok", 1 for an error reply and 2
// when the device cannot be reached or does not answer.
//
//   orvix-device [--socket PATH] COMMAND [ARGUMENTS...]
//   orvix-device help
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/device/control_protocol.h"
#include "platform/device/control_server.h"

namespace {

// How long the tool waits for the device to say something: to take the
// connection, and for each part of the reply.
constexpr long kDefaultReplyWaitMs = 10000;
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: orvix-device [--socket PATH] COMMAND [ARGUMENTS...]\n"
               "       orvix-device help      (lists the device's commands)\n"
               "       orvix-device --help    (this text)\n"
               "The socket is $ORVIX_DEVICE_SOCKET, else $XDG_RUNTIME_DIR/orvix/device.sock,\n"
               "else /tmp/orvix-<uid>/device.sock. A relative FILE for load is taken from\n"
               "the current directory.\n"
               "A device that sends nothing for 10 seconds is given up;\n"
               "$ORVIX_DEVICE_REPLY_TIMEOUT_MS sets another wait, in milliseconds.\n"
               "Exit status: 0 done, 1 refused (the reason on standard error), 2 no device\n"
               "to talk to or no answer.\n");
}

long ReplyWaitMs() {
  const char* setting = std::getenv("ORVIX_DEVICE_REPLY_TIMEOUT_MS");
  if (!setting || !*setting) return kDefaultReplyWaitMs;
  char* end = nullptr;
  long ms = std::strtol(setting, &end, 10);
  return *end == '\0' && ms > 0 && ms <= 0x7FFFFFFF ? ms : kDefaultReplyWaitMs;
}

std::string WaitText(long ms) {
  if (ms % 1000 != 0) return std::to_string(ms) + " ms";
  return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

int NoAnswer(const std::string& path, long waitMs) {
  std::fprintf(stderr, "orvix-device: the device at %s did not answer within %s\n", path.c_str(),
               WaitText(waitMs).c_str());
  return 2;
}

// A file named on the command line is the user's, taken from the tool's
// working directory; the device's program runs elsewhere.
std::string FromHere(const std::string& file) {
  if (file.empty() || file[0] == '/') return file;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute.string();
}

// A connected socket whose connect and sends wait at most waitMs (a stuck
// device control does not take new connections); -1 with errno set.
int Connect(const std::string& path, long waitMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(waitMs / 1000);
  limit.tv_usec = static_cast<suseconds_t>(waitMs % 1000 * 1000);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool TimedOut(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    Usage(stdout);
    return 0;
  }
  std::string path = orvix::device::DeviceControl::DefaultSocketPath();
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--socket") {
    path = argv[2];
    first = 3;
  }
  if (first >= argc) {
    Usage(stderr);
    return 2;
  }
  if (path.empty()) {
    std::fprintf(stderr, "orvix-device: the socket path is empty\n");
    return 2;
  }
  if (path.size() > kMaxSocketPath) {
    std::fprintf(stderr, "orvix-device: the socket path is too long (at most %zu bytes): %s\n",
                 kMaxSocketPath, path.c_str());
    return 2;
  }

  const bool load = std::strcmp(argv[first], "load") == 0;
  std::string line;
  for (int i = first; i < argc; ++i) {
    if (i > first) line += ' ';
    line += orvix::device::QuoteWord(load && i == first + 1 ? FromHere(argv[i]) : argv[i]);
  }
  const long waitMs = ReplyWaitMs();
  int fd = Connect(path, waitMs);
  if (fd < 0) {
    if (TimedOut(errno)) return NoAnswer(path, waitMs);
    std::fprintf(stderr, "orvix-device: cannot reach the device at %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 2;
  }
  if (!orvix::device::SendAll(fd, line + "\n")) {
    const bool timedOut = TimedOut(errno);
    close(fd);
    if (timedOut) return NoAnswer(path, waitMs);
    std::fprintf(stderr, "orvix-device: the device went away\n");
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
    // Each part of the reply starts the wait anew: a long reply may take
    // long, a device that sends nothing may not.
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(waitMs));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      close(fd);
      return NoAnswer(path, waitMs);
    }
    ssize_t n = ready > 0 ? recv(fd, chunk, sizeof chunk, 0) : -1;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  std::fprintf(stderr, "orvix-device: the device went away before it answered\n");
  close(fd);
  return 2;
}
