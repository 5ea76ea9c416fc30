// The built program as shells and scripts start it: behind a pipe whose
// reader goes at once, and with quotes typed into its arguments.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/free_port.h"
#include "program_fixture.h"

namespace {

using namespace std::chrono_literals;
using e2e::Program;

struct ProgramRun {
  e2e::Scratch scratch;
  int port = test::FreePort();
  std::unique_ptr<Program> program;

  std::vector<std::string> Env() const {
    return {"ORVIX_REGISTRY=" + scratch.Path("registry.reg").string(),
            "ORVIX_DEVICE_SOCKET=" + scratch.Path("device.sock").string(),
            // Debugger output on the same closed stream, when there is one.
            "ORVIX_DEBUG_LOG=-"};
  }
  std::string Registry() const { return e2e::ReadFile(scratch.Path("registry.reg")); }
};

std::filesystem::path ServerBinary() {
  std::filesystem::path build = e2e::BuildDir();
  return build.empty() ? build : build / "shell" / "orvix-server";
}

// A shell script of the given body, executable.
void WriteScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// As `orvix-server -port:N -name:A -hidetray:true | head -n 1` runs it once
// head has gone: every option line, every report and all debugger output go
// to a closed pipe, and none of them ends the program.
TEST(ServerProgramShell, RunsOnBehindAPipeThatClosedAtOnce) {
  const auto binary = ServerBinary();
  ASSERT_FALSE(binary.empty()) << "no orvix-server above the test";
  ProgramRun run;
  run.program = std::make_unique<Program>(
      binary, std::vector<std::string>{"-port:" + std::to_string(run.port), "-name:A", "-hidetray:true"},
      run.Env(), Program::Streams::ClosedAtOnce);
  ASSERT_TRUE(run.program->Started());

  EXPECT_TRUE(e2e::ServesRfb(run.port, 30s));
  const std::string registry = run.Registry();
  EXPECT_NE(registry.find(e2e::SavedPortLine(run.port)), std::string::npos) << registry;
  EXPECT_NE(registry.find(e2e::SavedNameLine("A")), std::string::npos) << registry;
  EXPECT_EQ(run.program->SignalAndWait(SIGTERM, 10s), 0) << run.program->Ending();
}

// Each argument is one option for the program, whatever quotes were typed
// into it: the options it prints and the name it saves.
TEST(ServerProgramShell, QuotesInAnArgumentStayInIt) {
  const auto binary = ServerBinary();
  ASSERT_FALSE(binary.empty()) << "no orvix-server above the test";
  struct Case {
    std::vector<std::string> args;  // "-port:" is given its port
    std::string name;               // printed and saved
  } cases[] = {
      // A script written for the device's command line.
      {{"-port:", "-name:\"My Device\""}, "My Device"},
      {{"-name:My \"big\" Device", "-port:"}, "My big Device"},
      // A lone quote swallows neither the blank nor the next argument.
      {{"-name:\"x", "-port:"}, "x"},
      {{"-name:x\"y", "-port:"}, "xy"},
      // A value that looks like further options stays a value.
      {{"-name:a -port:1 /hidetray", "-port:"}, "a -port:1 /hidetray"},
      {{"\"-name:quoted whole\"", "-port:"}, "quoted whole"},
  };
  // Started all at once: each waits two seconds before it reads its options.
  std::vector<std::unique_ptr<ProgramRun>> runs;
  for (const Case& c : cases) {
    auto run = std::make_unique<ProgramRun>();
    std::vector<std::string> args = c.args;
    for (auto& a : args) {
      if (a == "-port:") a += std::to_string(run->port);
    }
    run->program = std::make_unique<Program>(binary, args, run->Env());
    ASSERT_TRUE(run->program->Started());
    runs.push_back(std::move(run));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    ProgramRun& run = *runs[i];
    const std::string portLine = "Key: [port], Val: [" + std::to_string(run.port) + "]\n";
    EXPECT_TRUE(run.program->WaitForOutput(portLine, 30s)) << c.args[0] << run.program->Output();
    EXPECT_EQ(run.program->Output(), "Key: [name], Val: [" + c.name + "]\n" + portLine) << c.args[0];
    EXPECT_TRUE(e2e::ServesRfb(run.port, 30s)) << c.args[0];
    const std::string registry = run.Registry();
    EXPECT_NE(registry.find(e2e::SavedNameLine(c.name)), std::string::npos) << c.args[0] << "\n"
                                                                            << registry;
    EXPECT_NE(registry.find(e2e::SavedPortLine(run.port)), std::string::npos) << c.args[0];
    EXPECT_EQ(run.program->SignalAndWait(SIGTERM, 10s), 0) << run.program->Ending();
  }
}

}  // namespace

// As `tools/run-server -port:N | head -n 1` runs once head has gone. The
// script runs from a tree of its own, where the installer and the build only
// talk (on standard output, as the real ones do) and the build tree holds the
// program built already: the script must send that talk to standard error,
// live on, and start the program, which serves.
TEST(ServerProgramShell, RunServerStartsTheProgramBehindAPipeThatClosedAtOnce) {
  namespace fs = std::filesystem;
  const auto binary = ServerBinary();
  ASSERT_FALSE(binary.empty()) << "no orvix-server above the test";
  const fs::path script = fs::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
                          "run-server";
  ASSERT_TRUE(fs::exists(script)) << script;
  ProgramRun run;
  const fs::path tree = run.scratch.Path("tree"), bin = run.scratch.Path("bin");
  fs::create_directories(tree / "tools");
  fs::create_directories(tree / "build" / "run" / "shell");
  fs::create_directories(bin);
  fs::copy_file(script, tree / "tools" / "run-server");
  fs::create_symlink(binary, tree / "build" / "run" / "shell" / "orvix-server");
  WriteScript(tree / "tools" / "install-deps", "echo installing: nothing\n");
  WriteScript(bin / "cmake", "for i in $(seq 100); do echo \"[$i%] cmake $*\"; done\n");
  const char* path = std::getenv("PATH");
  std::vector<std::string> env{"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"),
                               "ORVIX_REGISTRY=" + run.scratch.Path("registry.reg").string(),
                               "ORVIX_DEVICE_SOCKET=" + run.scratch.Path("device.sock").string()};
  run.program = std::make_unique<Program>(
      tree / "tools" / "run-server", std::vector<std::string>{"-port:" + std::to_string(run.port)},
      env, Program::Streams::OutputClosedAtOnce, run.scratch.Path("errors"));
  ASSERT_TRUE(run.program->Started());

  EXPECT_TRUE(e2e::ServesRfb(run.port, 30s)) << run.program->Errors();
  const std::string errors = run.program->Errors();
  EXPECT_NE(errors.find("installing: nothing\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("[100%] cmake --build build/run"), std::string::npos) << errors;
  EXPECT_EQ(run.program->SignalAndWait(SIGTERM, 10s), 0) << run.program->Ending();
}
