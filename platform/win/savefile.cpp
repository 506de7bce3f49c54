#include "win/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (it need not exist yet).
int FinalTarget(const std::string& path, std::string* out) {
  std::string cur = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    const bool missing = lstat(cur.c_str(), &st) != 0;
    if (missing || !S_ISLNK(st.st_mode)) {
      // A link to nothing is refused: writing through it would make a file wherever it points.
      if (missing && hops > 0 && errno == ENOENT) return ENOENT;
      *out = cur;
      return 0;
    }
    char buf[PATH_MAX];
    ssize_t n = readlink(cur.c_str(), buf, sizeof buf);
    if (n < 0) return errno;
    std::string link(buf, static_cast<std::size_t>(n));
    cur = link[0] == '/' ? link : Folder(cur) + "/" + link;
  }
  return ELOOP;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string RandomSuffix() {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned char raw[10];
  if (getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw))
    for (auto& b : raw) b = static_cast<unsigned char>(std::rand());
  std::string s;
  for (unsigned char b : raw) s += kDigits[b % 36];
  return s;
}

// A fresh name beside the target, created exclusively so that nothing planted there is followed.
// With `fd` >= 0 (an unnamed file) the name is linked to it; else a new empty file is created.
int NameTemp(const std::string& target, int* fd, std::string* name) {
  std::string prefix = Folder(target) + "/." + BaseName(target) + "." + std::to_string(getpid()) + "-";
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate = prefix + RandomSuffix() + ".tmp";
    if (*fd >= 0) {
      std::string proc = "/proc/self/fd/" + std::to_string(*fd);
      if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        *name = candidate;
        return 0;
      }
    } else {
      int made = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (made >= 0) {
        *fd = made;
        *name = candidate;
        return 0;
      }
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Temporary files of this target left by saves whose process died (killed in the instant between
// naming the file and renaming it) go.
void RemoveStaleTemps(const std::string& target) {
  std::string prefix = "." + BaseName(target) + ".";
  DIR* d = opendir(Folder(target).c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    bool dead = pid > 0 && *end == '-' && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (dead) unlink((Folder(target) + "/" + name).c_str());
  }
  closedir(d);
}

void SyncFolder(const std::string& path) {
  int dfd = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  fsync(dfd);
  close(dfd);
}

// Keeps the old file under `bak`: a second name for it, or a copy. Whatever had that name goes (a
// link there is replaced, never followed).
// The blocks of a file are freed when its last name and descriptor go, milliseconds for a large
// drawing: an old backup is held open across its unlink and let go on a thread of its own, so the
// save does not wait for it.
void LetGo(int fd) {
  try {
    std::thread([fd] { close(fd); }).detach();
  } catch (const std::system_error&) {
    close(fd);
  }
}

int KeepBackup(const std::string& target, const std::string& bak) {
  if (bak == target) return 0;
  struct stat st;
  int old = -1;
  if (lstat(bak.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode) && st.st_nlink == 1)
      old = open(bak.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  if (unlink(bak.c_str()) != 0 && errno != ENOENT) {
    int rc = errno;
    if (old >= 0) close(old);
    return rc;
  }
  if (old >= 0) LetGo(old);
  if (link(target.c_str(), bak.c_str()) == 0) return 0;
  int linkError = errno;
  if (linkError != EXDEV && linkError != EPERM && linkError != EMLINK && linkError != ENOTSUP &&
      linkError != ENOSYS)
    return linkError;
  std::string bytes;
  FILE* in = std::fopen(target.c_str(), "rb");
  if (!in) return errno;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
  bool readOk = !std::ferror(in);
  std::fclose(in);
  if (!readOk) return EIO;
  return tvx_save_file(bak, bytes);
}

}  // namespace

int tvx_save_begin(const std::string& path, TvxSaveFile* save) {
  *save = TvxSaveFile();
  if (path.empty()) return ENOENT;
  std::string target;
  int rc = FinalTarget(path, &target);
  if (rc != 0) return rc;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    // The read-only attribute is the owner's write bit, whoever runs the program.
    if (!(st.st_mode & S_IWUSR)) return EACCES;
    save->existed = true;
    save->mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }
  save->target = target;
  RemoveStaleTemps(target);
  // An unnamed file first: a save killed before it is named leaves nothing behind.
  // It is named through /proc at commit; without /proc a named file is made at once.
  int fd = access("/proc/self/fd", X_OK) == 0 ? open(Folder(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)
                                               : -1;
  if (fd < 0) {
    rc = NameTemp(target, &fd, &save->temp);
    if (rc != 0) return rc;
  }
  save->fd = fd;
  if (save->existed) {
    fchmod(fd, save->mode);
    if (st.st_uid != geteuid() || st.st_gid != getegid())
      if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Kept by the user who saves: the mode bits still hold.
      }
  }
  return 0;
}

int tvx_save_commit(TvxSaveFile* save, const std::string& bakPath) {
  if (save->fd < 0) return EBADF;
  int rc = fsync(save->fd) == 0 ? 0 : errno;
  struct stat st;
  if (rc == 0 && !bakPath.empty() && save->existed && stat(save->target.c_str(), &st) == 0)
    rc = KeepBackup(save->target, bakPath);
  // An unnamed file gets its name only now, right before the rename.
  if (rc == 0 && save->temp.empty()) rc = NameTemp(save->target, &save->fd, &save->temp);
  if (rc == 0 && rename(save->temp.c_str(), save->target.c_str()) != 0) rc = errno;
  if (close(save->fd) != 0 && rc == 0) rc = errno;
  save->fd = -1;
  if (rc != 0) {
    tvx_save_abort(save);
    return rc;
  }
  save->temp.clear();
  SyncFolder(save->target);
  return 0;
}

int tvx_save_write(TvxSaveFile* save, const char* data, std::size_t size) {
  if (save->fd < 0) return EBADF;
  if (!WriteAll(save->fd, data, size)) return errno;
  // Writeback of this piece begins now, while the caller makes the next one; the commit's fsync
  // still waits for all of it.
  sync_file_range(save->fd, static_cast<off_t>(save->written), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
  save->written += size;
  return 0;
}

int tvx_save_rewind(TvxSaveFile* save) {
  if (save->fd < 0) return EBADF;
  if (ftruncate(save->fd, 0) != 0 || lseek(save->fd, 0, SEEK_SET) != 0) return errno;
  save->written = 0;
  return 0;
}

void tvx_save_abort(TvxSaveFile* save) {
  if (save->fd >= 0) close(save->fd);
  save->fd = -1;
  if (!save->temp.empty()) unlink(save->temp.c_str());
  save->temp.clear();
}

int tvx_save_file(const std::string& path, const std::string& bytes, const std::string& bakPath) {
  TvxSaveFile save;
  int rc = tvx_save_begin(path, &save);
  if (rc != 0) return rc;
  if (!WriteAll(save.fd, bytes.data(), bytes.size())) {
    rc = errno;
    tvx_save_abort(&save);
    return rc;
  }
  return tvx_save_commit(&save, bakPath);
}
