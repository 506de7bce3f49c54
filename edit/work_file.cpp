#include "work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

enum class Name { kMissing, kOwn, kRefused };

Name Check(const std::string& posix) {
  struct stat st {};
  if (lstat(posix.c_str(), &st) != 0) return errno == ENOENT ? Name::kMissing : Name::kRefused;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) || st.st_nlink != 1)
    return Name::kRefused;
  return Name::kOwn;
}

void Refused(const TCHAR* path) { acutPrintf(L"\n作業ファイル[%s]は使えません.", path); }

}  // namespace

bool Tvx_ClaimWorkFile(const TCHAR* path) {
  const std::string posix = path ? tvx_to_posix(path) : std::string();
  if (posix.empty()) return false;
  Name name = Check(posix);
  if (name == Name::kMissing) {
    // Made exclusively: a link or file planted meanwhile makes this fail rather than be followed.
    const int fd = open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    // A folder that does not exist or cannot be written is no refusal: the open after says so.
    if (errno != EEXIST) return true;
    name = Check(posix);
  }
  if (name == Name::kOwn) return true;
  Refused(path);
  return false;
}

FILE* Tvx_OpenWorkFile(const TCHAR* path, const TCHAR* mode) {
  if (!path || !mode) return nullptr;
  if (mode[0] == L'r') {
    const std::string posix = tvx_to_posix(path);
    const Name name = posix.empty() ? Name::kMissing : Check(posix);
    if (name == Name::kMissing) return nullptr;
    if (name == Name::kRefused) {
      Refused(path);
      return nullptr;
    }
    return _wfopen(path, mode);
  }
  // The writer replaces the claimed file by a new one renamed over it, keeping its private mode.
  if (!Tvx_ClaimWorkFile(path)) return nullptr;
  return _wfopen(path, mode);
}
