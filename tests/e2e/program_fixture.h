// The built program from outside, as a user runs it: found in the build
// tree, started with options and an environment of its own, its standard
// output read (or closed at once, as `| head -n 1` closes it), ended with a
// signal; and the tools run beside it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The build directory: the nearest one above the running test that holds
// the program; empty when there is none.
std::filesystem::path BuildDir();

// A private directory (mode 0700) for a program's registry and device
// control socket, removed with everything in it.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::filesystem::path Path(const char* name) const { return m_dir / name; }

 private:
  std::filesystem::path m_dir;
};

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs a program to its end with extra environment; its standard output.
ToolRun RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// A whole file's text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The registry file's lines for the saved port and server name, as they
// appear once the program has saved them.
std::string SavedPortLine(int port);
std::string SavedNameLine(const std::string& name);

// The program, started in the background with the test's environment and
// env (which wins over it). Its standard output goes to a pipe that the test
// reads; with Streams::ClosedAtOnce its standard output and standard error go
// to a pipe whose reader is closed at once, with Streams::OutputClosedAtOnce
// only its standard output. Standard error goes to the file errors, when
// given and not closed, else to the test's. It starts with SIGPIPE as a
// shell leaves it, whatever the test process does with it.
class Program {
 public:
  enum class Streams { Read, ClosedAtOnce, OutputClosedAtOnce };

  Program(const std::filesystem::path& binary, const std::vector<std::string>& arguments,
          const std::vector<std::string>& env, Streams streams = Streams::Read,
          const std::filesystem::path& errors = {});
  ~Program();  // kills it when it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return m_pid > 0; }

  // Reads its output until it holds text; false when it did not come within the bound.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds bound);
  const std::string& Output() const { return m_output; }
  // Waits until its standard error (the file errors) holds text; false when
  // it did not within the bound.
  bool WaitForErrors(const std::string& text, std::chrono::milliseconds bound) const;
  std::string Errors() const;

  // Sends the signal and waits for the end; the exit status, or -1 when it
  // did not end normally within the bound.
  int SignalAndWait(int signal, std::chrono::milliseconds bound);
  // How it ended, for messages: "status N", "signal N" or "running".
  std::string Ending() const { return m_ending; }

 private:
  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_out = -1;
  std::filesystem::path m_errors;
  std::string m_output;
  std::string m_ending = "running";
};

// Waits until a server on the loopback port greets a new connection with
// the RFB version; false when none did within the bound.
bool ServesRfb(int port, std::chrono::milliseconds bound);

}  // namespace e2e
