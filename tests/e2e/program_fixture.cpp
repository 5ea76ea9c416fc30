/*
 * Runs programs as child processes and watches them through what they leave outside: a pipe, an
 * error file, an exit status and a loopback port. A Program is spawned in its constructor, its
 * output gathers in one growing buffer as WaitForOutput reads the pipe, and SignalAndWait collects
 * the exit status. A collected child is marked as reaped, which keeps the destructor from
 * signalling a pid that the system may have given away. The waits share one pattern, a
 * steady-clock deadline checked between short steps, so a wall-clock change does not stretch or
 * cut them.
 */
#include "program_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path BuildDir() {
  fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (fs::exists(dir / "shell" / "orvix-server")) return dir;
  }
  return {};
}

Scratch::Scratch() {
  char pattern[] = "/tmp/orvix-e2e-XXXXXX";
  m_dir = mkdtemp(pattern);
  fs::permissions(m_dir, fs::perms::owner_all);
}

Scratch::~Scratch() { fs::remove_all(m_dir); }

// Builds one shell line with the environment words unquoted in front, where the shell takes them
// as assignments: {"A=1"} with {"ls", "x y"} gives A=1 'ls' 'x y'. Environment values must
// therefore hold no blanks or shell characters, and arguments no single quote.
ToolRun RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::string command;
  for (const auto& e : env) command += e + " ";
  for (const auto& a : argv) command += "'" + a + "' ";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SavedPortLine(int port) {
  std::ostringstream line;
  // The registry writes the number as eight hex digits: port 5900 gives dword:0000170c.
  line << "\"Port\"=dword:" << std::hex << std::setw(8) << std::setfill('0') << port;
  return line.str();
}

std::string SavedNameLine(const std::string& name) { return "\"Server Name\"=\"" + name + "\""; }

Program::Program(const fs::path& binary, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& env, Streams streams, const fs::path& errors) {
  int out[2];
  // Close-on-exec leaves the child only the copies made by dup2. Were it to inherit the reading
  // end too, the pipe would keep a reader and never count as closed.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (streams == Streams::ClosedAtOnce) {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  } else if (!errors.empty()) {
    m_errors = errors;
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // The test process may ignore SIGPIPE, and an ignored signal stays ignored
  // across exec; the program must not be spared by that.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // argv points into these strings, so the vector must be complete before the pointers are taken
  // and must live until the spawn.
  std::vector<std::string> args{binary.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = env;
  auto overridden = [&](const char* entry) {
    const char* equals = std::strchr(entry, '=');
    // The compared length includes the equals sign: for PATH=/bin it is 5, so an entry for PATHS
    // does not count as an override of PATH.
    const size_t name = equals ? size_t(equals - entry) + 1 : std::strlen(entry);
    for (const auto& e : env)
      if (e.compare(0, name, entry, name) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) environment.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn returns its error rather than setting errno, and may leave the pid undefined on
  // failure, hence the reset that Started() relies on.
  if (posix_spawn(&m_pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
    m_pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the test held a writing end itself, reading would never meet the end of the output after
  // the program has gone.
  close(out[1]);
  if (streams != Streams::Read) {
    close(out[0]);
  } else {
    m_out = out[0];
  }
}

Program::~Program() {
  if (m_pid > 0 && !m_reaped) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_out >= 0) close(m_out);
}

bool Program::WaitForOutput(const std::string& text, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // The search covers everything read so far, so text split between two reads is found, and text
  // from an earlier call is found at once.
  while (m_output.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || m_out < 0) return false;
    pollfd p{m_out, POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(m_out, buffer, sizeof(buffer));
    // Zero bytes mean that no writer is left; nothing more can come, so the wait ends before its
    // bound.
    if (n <= 0) return false;
    m_output.append(buffer, size_t(n));
  }
  return true;
}

bool Program::WaitForErrors(const std::string& text, std::chrono::milliseconds bound) const {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (Errors().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string Program::Errors() const {
  return m_errors.empty() ? std::string() : ReadFile(m_errors);
}

int Program::SignalAndWait(int signal, std::chrono::milliseconds bound) {
  if (m_reaped) return -1;
  kill(m_pid, signal);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      m_reaped = true;
      if (WIFEXITED(status)) {
        m_ending = "status " + std::to_string(WEXITSTATUS(status));
        return WEXITSTATUS(status);
      }
      m_ending = "signal " + std::to_string(WTERMSIG(status));
      return -1;
    }
    // On a timeout the child stays unreaped and Ending() still says "running"; the destructor then
    // kills it.
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(10ms);
  }
}

bool ServesRfb(int port, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string greeting;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      char buffer[12];
      pollfd p{fd, POLLIN, 0};
      // The greeting may come in pieces, and the 12 bytes are a total. The deadline is checked
      // only between tries, so a silent server can hold the call past its bound by this poll's 5
      // seconds.
      while (greeting.size() < sizeof buffer && poll(&p, 1, 5000) > 0) {
        ssize_t n = read(fd, buffer, sizeof buffer - greeting.size());
        if (n <= 0) break;
        greeting.append(buffer, size_t(n));
      }
    }
    close(fd);
    if (greeting.rfind("RFB ", 0) == 0) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

}  // namespace e2e
