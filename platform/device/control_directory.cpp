#include "platform/device/control_directory.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace orvix::device {

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Every directory that path names on the way, shortest first.
bool MakeDirectories(const std::string& path, std::string* error) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string part = path.substr(0, end);
    // Repeated slashes give an empty last part, which is no directory.
    if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      *error = Reason("cannot make " + part);
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool PreparePrivateDirectory(const std::string& dir, std::string* error) {
  if (!MakeDirectories(dir, error)) return false;
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    *error = Reason("cannot look at " + dir);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    *error = dir + " must be a directory of this user that only this user may open (mode 0700)";
    return false;
  }
  return true;
}

}  // namespace orvix::device
