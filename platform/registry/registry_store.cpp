#include "platform/registry/registry_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/process/console_output.h"
#include "platform/process/last_error.h"
#include "platform/registry/registry_control.h"
#include "platform/registry/registry_disk.h"
#include "platform/registry/registry_file.h"

namespace orvix::platform {
namespace {

struct Store {
  std::mutex mutex;
  std::optional<std::string> path;  // chosen at first use
  RegTree tree;
  // The file's bytes that tree was read from; nullopt while no file was read.
  std::optional<std::string> fileBytes;
  // What was last reported, so that each problem is reported once.
  int reportedReadError = 0;
  std::optional<std::string> reportedDamage;
  std::function<void(size_t, size_t)> writeHook;
};

// Never destroyed: globals' destructors and threads still use it at exit.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

std::string DefaultPath() {
  if (const char* p = std::getenv("ORVIX_REGISTRY"); p && *p) return p;
  std::string base;
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && x[0] == '/') {
    base = x;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.local/state";
  }
  return base + "/orvix/registry.reg";
}

const std::string& PathOf(Store& s) {
  if (!s.path) s.path = DefaultPath();
  return *s.path;
}

void Report(const std::string& text) { WriteToConsole(stderr, "orvix: " + text + "\n"); }

enum class Refresh { Ok, Unreadable, DamagedInPlace };

// Brings s.tree up to date with the file. A damaged file is moved aside only
// with the file lock held (locked), so that it is never confused with a
// file that another process is just putting in place.
Refresh RefreshTree(Store& s, bool locked) {
  const std::string& path = PathOf(s);
  FileRead file = ReadWholeFile(path);
  if (file.status == FileRead::Missing) {
    s.tree = RegTree();
    s.fileBytes.reset();
    return Refresh::Ok;
  }
  if (file.status == FileRead::Failed) {
    if (s.reportedReadError != file.error) {
      Report("cannot read the registry file " + path + ": " + strerror(file.error) +
             "; it is left alone and changes to the registry fail");
      s.reportedReadError = file.error;
    }
    return Refresh::Unreadable;
  }
  s.reportedReadError = 0;
  if (s.fileBytes && *s.fileBytes == file.bytes) return Refresh::Ok;
  RegTree tree;
  RegFileError error;
  if (ParseRegistryFile(file.bytes, tree, error)) {
    s.tree = std::move(tree);
    s.fileBytes = std::move(file.bytes);
    return Refresh::Ok;
  }
  int moveError = 0;
  if (!locked) {
    FileLock lock(path);
    if (lock.Held()) return RefreshTree(s, true);
    moveError = lock.Error();
  } else if (auto aside = MoveAside(path)) {
    Report("the registry file " + path + " is damaged (line " + std::to_string(error.line) + ": " + error.reason +
           "); it is kept as " + *aside + " and the registry starts empty");
    s.tree = RegTree();
    s.fileBytes.reset();
    return Refresh::Ok;
  } else {
    moveError = errno;
  }
  if (s.reportedDamage != file.bytes) {
    Report("the registry file " + path + " is damaged (line " + std::to_string(error.line) + ": " + error.reason +
           ") and cannot be moved aside: " + strerror(moveError) +
           "; changes to the registry fail until it is mended or removed");
    s.reportedDamage = std::move(file.bytes);
  }
  return Refresh::DamagedInPlace;
}

}  // namespace

void ReadRegistry(const std::function<void(const RegTree&)>& read) {
  Store& s = TheStore();
  std::lock_guard guard(s.mutex);
  RefreshTree(s, false);
  read(s.tree);
}

LONG ChangeRegistry(const std::function<LONG(RegTree&)>& change) {
  Store& s = TheStore();
  std::lock_guard guard(s.mutex);
  const std::string& path = PathOf(s);
  if (!MakeParentDirectories(path)) {
    Report("cannot make the directory of the registry file " + path + ": " + strerror(errno));
    return ERROR_CANTWRITE;
  }
  FileLock lock(path);
  if (!lock.Held()) {
    Report("cannot lock the registry file " + path + ".lock: " + strerror(lock.Error()));
    return ERROR_CANTWRITE;
  }
  if (RefreshTree(s, true) != Refresh::Ok) return ERROR_CANTWRITE;
  RegTree next = s.tree;
  LONG result = change(next);
  if (result != ERROR_SUCCESS || next == s.tree) return result;
  std::string bytes = FormatRegistryFile(next);
  if (int error = ReplaceFileAtomically(path, bytes, s.writeHook)) {
    Report("cannot write the registry file " + path + ": " + strerror(error));
    return ERROR_CANTWRITE;
  }
  s.tree = std::move(next);
  s.fileBytes = std::move(bytes);
  return ERROR_SUCCESS;
}

std::string RegistryFilePath() {
  Store& s = TheStore();
  std::lock_guard guard(s.mutex);
  return PathOf(s);
}

void SetRegistryFilePath(std::string path) {
  Store& s = TheStore();
  std::lock_guard guard(s.mutex);
  if (path.empty()) s.path.reset();
  else s.path = std::move(path);
  s.tree = RegTree();
  s.fileBytes.reset();
  s.reportedReadError = 0;
  s.reportedDamage.reset();
}

void SetRegistryWriteHook(std::function<void(size_t, size_t)> hook) {
  Store& s = TheStore();
  std::lock_guard guard(s.mutex);
  s.writeHook = std::move(hook);
}

}  // namespace orvix::platform
