#include "platform/process/exit_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <thread>

#include "platform/windows/dialog.h"
#include "platform/windows/messages.h"
#include "platform/windows/modal_dialogs.h"

namespace orvix::platform {

namespace {

struct ExitRoute {
  std::mutex mutex;
  MessageQueue* queue = nullptr;
  WORD command = 0;
  bool pending = false;
};

ExitRoute& TheRoute() {
  static ExitRoute* route = new ExitRoute;
  return *route;
}

void PressCommand(HWND dialog, WORD command) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, command)));
}

int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_signalsSeen = 0;

void OnTerminationSignal(int signal) {
  g_signalsSeen = g_signalsSeen + 1;
  if (g_signalsSeen > 1) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  unsigned char byte = static_cast<unsigned char>(signal);
  ssize_t ignored = write(g_signalPipe[1], &byte, 1);
  (void)ignored;
}

void WatchSignals() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = read(g_signalPipe[0], &byte, 1);
    if (n == 1) {
      if (!RequestExit()) {
        std::signal(byte, SIG_DFL);
        std::raise(byte);
      }
    } else if (n == 0) {
      return;
    }
  }
}

}  // namespace

bool RequestExit() {
  ExitRoute& route = TheRoute();
  std::lock_guard lock(route.mutex);
  if (!route.queue) return false;
  HWND dialog = ModalDialogs::Instance().Innermost(route.queue);
  if (dialog) {
    PressCommand(dialog, route.command);
  } else {
    route.pending = true;
  }
  return true;
}

void ExitOnTerminationSignals(WORD commandId) {
  ExitRoute& route = TheRoute();
  {
    std::lock_guard lock(route.mutex);
    route.queue = &MessageQueue::Current();
    route.command = commandId;
  }
  static std::once_flag once;
  std::call_once(once, [] {
    ModalDialogs::Instance().OnStart([](HWND dialog, MessageQueue* queue) {
      ExitRoute& r = TheRoute();
      std::lock_guard lock(r.mutex);
      if (r.pending && queue == r.queue) {
        r.pending = false;
        PressCommand(dialog, r.command);
      }
    });
    if (pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
    std::thread(WatchSignals).detach();
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
  });
}

}  // namespace orvix::platform
