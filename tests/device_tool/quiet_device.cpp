// A device control that does not answer as it should, for orvix-device to
// give up on:
//   quiet_device PATH silent        takes connections and never answers
//   quiet_device PATH trickle N MS  answers one byte every MS ms, N of them,
//                                   then ends the line and says ok
//   quiet_device PATH full          never takes a connection, and its queue
//                                   of waiting ones is full
// Prints "ready" once connections can come, and runs until it is killed.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

sockaddr_un Address(const char* path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  return address;
}

void Ready() {
  std::printf("ready\n");
  std::fflush(stdout);
}

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(3);
}

// Reads the command line, so that the client's send is done.
void ReadLine(int fd) {
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quiet_device PATH silent|trickle N MS|full\n");
    return 2;
  }
  const std::string mode = argv[2];
  sockaddr_un address = Address(argv[1]);
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("bind");
  if (listen(listener, 0) != 0) Fail("listen");

  if (mode == "full") {
    // Own connections fill the queue until a new one would have to wait.
    std::vector<int> queued;
    for (;;) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        break;
      }
      queued.push_back(fd);
    }
    Ready();
    for (;;) pause();
  }

  Ready();
  std::vector<int> held;
  for (;;) {
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    if (mode == "trickle" && argc == 5) {
      ReadLine(fd);
      const int count = std::atoi(argv[3]);
      const auto pause = std::chrono::milliseconds(std::atoi(argv[4]));
      for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(pause);
        if (send(fd, "x", 1, MSG_NOSIGNAL) != 1) break;
      }
      send(fd, "\nok\n", 4, MSG_NOSIGNAL);
      close(fd);
    } else {
      held.push_back(fd);  // silent: open, unanswered
    }
  }
}
