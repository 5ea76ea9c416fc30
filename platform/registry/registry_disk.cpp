#include "platform/registry/registry_disk.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace orvix::platform {
namespace {

constexpr size_t kPiece = 4096;

std::string ParentOf(const std::string& path) {
  size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, const std::string& bytes, const std::function<void(size_t, size_t)>& progress) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
    if (progress) progress(done, bytes.size());
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path) {
  FileRead result;
  int fd = OpenRetrying(path.c_str(), O_RDONLY);
  if (fd < 0) {
    result.status = errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    result.error = errno;
    return result;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.status = FileRead::Failed;
      result.error = errno;
      close(fd);
      return result;
    }
    if (n == 0) break;
    result.bytes.append(buf, size_t(n));
  }
  close(fd);
  result.status = FileRead::Ok;
  return result;
}

bool MakeParentDirectories(const std::string& path) {
  std::string dir = ParentOf(path);
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (dir != "/" && dir != "." && !MakeParentDirectories(dir)) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

int ReplaceFileAtomically(const std::string& path, const std::string& bytes,
                          const std::function<void(size_t, size_t)>& progress) {
  // Writers hold the file lock, so one fixed temporary name is enough; a
  // leftover of a crashed writer is simply written over.
  std::string temp = path + ".tmp";
  int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return errno;
  if (!WriteAll(fd, bytes, progress) || fsync(fd) != 0) {
    int error = errno;
    close(fd);
    unlink(temp.c_str());
    return error;
  }
  if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temp.c_str());
    return error;
  }
  // The rename itself is durable only once the directory is flushed.
  int dirFd = OpenRetrying(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

std::optional<std::string> MoveAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged";
    if (n > 1) aside += '.' + std::to_string(n);
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // The file system cannot rename without replacing: link, then unlink.
    if (link(path.c_str(), aside.c_str()) == 0) {
      unlink(path.c_str());
      return aside;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

FileLock::FileLock(const std::string& path) {
  m_fd = OpenRetrying((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  if (m_fd < 0) {
    m_error = errno;
    return;
  }
  while (flock(m_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    m_error = errno;
    close(m_fd);
    m_fd = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (m_fd >= 0) close(m_fd);  // releases the lock
}

}  // namespace orvix::platform
