// File operations of the registry store, over POSIX. Layer-internal.
#pragma once

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace orvix::platform {

struct FileRead {
  enum { Ok, Missing, Failed } status = Missing;
  std::string bytes;
  int error = 0;  // errno when Failed
};

FileRead ReadWholeFile(const std::string& path);

// Makes the directory that holds path, with its parents (mode 0700).
bool MakeParentDirectories(const std::string& path);

// Writes bytes to "<path>.tmp", flushes it to disk, renames it over path and
// flushes the directory. progress runs after each piece written. Returns 0
// or the errno of the step that failed (the old file is then untouched).
int ReplaceFileAtomically(const std::string& path, const std::string& bytes,
                          const std::function<void(size_t, size_t)>& progress);

// Renames path to "<path>.damaged", or ".damaged.2", ... , never replacing
// an existing file. The new name, or nullopt with errno set.
std::optional<std::string> MoveAside(const std::string& path);

// An exclusive lock on "<path>.lock" while it lives, shared with other
// processes (flock). Each lock opens the file anew, so a forked child never
// shares its parent's lock.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return m_fd >= 0; }
  int Error() const { return m_error; }

 private:
  int m_fd = -1;
  int m_error = 0;
};

}  // namespace orvix::platform
