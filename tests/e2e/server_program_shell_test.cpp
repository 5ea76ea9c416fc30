// The built program as shells and scripts start it: behind a pipe whose
// reader goes at once, and with quotes typed into its arguments.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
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
