// The registry file shared by processes, and a process that dies mid-write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

using orvix::platform::SetRegistryFilePath;
using orvix::platform::StoredRegistryValue;
using orvix::platform::StoredRegValue;
using orvix::platform::TemporaryRegistry;
using Bytes = std::vector<BYTE>;

LONG SetValue(LPCWSTR keyPath, LPCWSTR name, DWORD type, const Bytes& data) {
  HKEY key = nullptr;
  LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size()));
  RegCloseKey(key);
  return r;
}

// Runs body in a child process; its result is the child's exit code.
template <typename Body>
pid_t Spawn(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

int WaitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(RegistryProcesses, KilledMidWriteLeavesTheOldFile) {
  TemporaryRegistry registry;
  const Bytes oldData(20000, 0x11), newData(20000, 0x22);
  ASSERT_EQ(SetValue(u"K", u"v", REG_BINARY, oldData), ERROR_SUCCESS);

  pid_t child = Spawn([&] {
    orvix::platform::SetRegistryWriteHook([](size_t written, size_t total) {
      if (written >= total / 2) raise(SIGKILL);
    });
    SetValue(u"K", u"v", REG_BINARY, newData);
    return 0;  // not reached
  });
  ASSERT_GT(child, 0);
  int status = WaitStatus(child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  // The child died with its new file half written beside the old one.
  struct stat temp, file;
  ASSERT_EQ(stat((registry.Path() + ".tmp").c_str(), &temp), 0);
  ASSERT_EQ(stat(registry.Path().c_str(), &file), 0);
  EXPECT_LT(temp.st_size, file.st_size);

  SetRegistryFilePath(registry.Path());
  EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"K", u"v"), (StoredRegValue{REG_BINARY, oldData}));
  ASSERT_EQ(SetValue(u"K", u"v", REG_BINARY, newData), ERROR_SUCCESS);
  SetRegistryFilePath(registry.Path());
  EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"K", u"v"), (StoredRegValue{REG_BINARY, newData}));
}

TEST(RegistryProcesses, TwoWritersAtOnceKeepBoth) {
  TemporaryRegistry registry;
  constexpr int kValues = 20;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    children.push_back(Spawn([&, p] {
      close(go[1]);
      char start;
      if (read(go[0], &start, 1) != 1) return 2;
      int failures = 0;
      for (int i = 0; i < kValues; ++i) {
        std::u16string name = orvix::platform::FromUtf8("p" + std::to_string(p) + "-" + std::to_string(i));
        failures += SetValue(u"Shared", name.c_str(), REG_DWORD, {BYTE(p), BYTE(i), 0, 0}) != ERROR_SUCCESS;
      }
      return failures ? 1 : 0;
    }));
  }
  close(go[0]);
  ASSERT_EQ(write(go[1], "go", 2), 2);  // both start together
  close(go[1]);
  for (pid_t child : children) {
    int status = WaitStatus(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  SetRegistryFilePath(registry.Path());
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kValues; ++i) {
      std::u16string name = orvix::platform::FromUtf8("p" + std::to_string(p) + "-" + std::to_string(i));
      EXPECT_EQ(StoredRegistryValue(HKEY_LOCAL_MACHINE, u"Shared", name),
                (StoredRegValue{REG_DWORD, {BYTE(p), BYTE(i), 0, 0}}))
          << orvix::platform::ToUtf8(name);
    }
  }
}

}  // namespace
