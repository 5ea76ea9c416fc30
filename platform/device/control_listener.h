// The device control's connections: accepts them on a listening socket and
// serves each on a thread of its own, one command line after another, each
// answered with its handler's reply. Within the limits of ControlLimits
// (control_limits.h); tests give shorter ones.
//
// Threads: the owner constructs and destroys; one accept thread, and one
// thread per connection served, call the handler (from several threads at
// once when several connections are served).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/device/control_limits.h"
#include "platform/device/control_protocol.h"

namespace orvix::device {

class ControlListener {
 public:
  using Handler = std::function<ControlReply(const std::string& line)>;
  // Accepts one connection from the listening socket: a descriptor, or -1
  // with errno set. accept4 unless given; tests put failures in its way.
  using Acceptor = std::function<int(int listeningSocket)>;

  // Takes the listening socket and starts accepting on it; throws
  // std::system_error (with the socket closed) when it cannot.
  ControlListener(int listeningSocket, Handler handler, ControlLimits limits = {},
                  Acceptor acceptor = {});
  // Stops accepting, closes the connections served and waits until no
  // handler runs any more.
  ~ControlListener();
  ControlListener(const ControlListener&) = delete;
  ControlListener& operator=(const ControlListener&) = delete;

  // Connections being served now.
  int Served() const;
  // Accepts that failed for want of a file descriptor (EMFILE, ENFILE).
  long DescriptorShortages() const;
  // Accepts that failed otherwise (ENOBUFS, ENOMEM, EPROTO, ...). After
  // either kind the loop pauses and goes on; only the listener's own end
  // stops it.
  long AcceptFailures() const;

 private:
  struct State;
  static void Accept(const std::shared_ptr<State>& state);
  static void Serve(const std::shared_ptr<State>& state, int connection);

  std::shared_ptr<State> m_state;
  std::thread m_acceptThread;
};

}  // namespace orvix::device
