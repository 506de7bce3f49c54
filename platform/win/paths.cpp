#include "win/paths.h"
#include "win/reparse.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "win/clock.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/wformat.h"
#include "win/win_internal.h"

// From clock.cpp.
std::int64_t tvx_clock_civil_to_unix_ms(const SYSTEMTIME& st);
SYSTEMTIME tvx_clock_unix_ms_to_civil(std::int64_t ms);
int tvx_clock_utc_offset_minutes();

using tvxwin::FoldUpper;
using tvxwin::IEqual;

namespace {

// --- Drive table ---------------------------------------------------------------------------------

std::mutex g_drive_mutex;
bool g_drives_ready = false;
std::map<wchar_t, TvxDrive>& Drives() {
  static auto* m = new std::map<wchar_t, TvxDrive>();
  return *m;
}

std::string TrimSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

void InitDrivesLocked() {
  if (g_drives_ready) return;
  g_drives_ready = true;
  Drives().clear();
  const char* sandbox = std::getenv("TVX_SANDBOX");
  TvxDrive c;
  c.root = (sandbox && *sandbox) ? TrimSlash(sandbox) : "/";
  c.label = L"Windows";
  Drives()[L'C'] = c;
  if (c.root != "/") {
    TvxDrive z;
    z.root = "/";
    z.label = L"Root";
    Drives()[L'Z'] = z;
  }
}

bool LookupDrive(wchar_t letter, TvxDrive* out) {
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  InitDrivesLocked();
  auto it = Drives().find(FoldUpper(letter));
  if (it == Drives().end()) return false;
  if (out) *out = it->second;
  return true;
}

// --- Lexical helpers ------------------------------------------------------------------------------

bool IsSep(wchar_t c) {
  return c == L'\\' || c == L'/';
}
bool IsLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::vector<std::wstring> SplitComponents(const std::wstring& s) {
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (wchar_t c : s) {
    if (IsSep(c)) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Resolves "." and ".." (never above the root).
std::vector<std::wstring> Canonical(const std::vector<std::wstring>& in) {
  std::vector<std::wstring> out;
  for (const auto& p : in) {
    if (p == L".") continue;
    if (p == L"..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(p);
  }
  return out;
}

std::wstring JoinWindows(wchar_t drive, const std::vector<std::wstring>& parts) {
  std::wstring r;
  r += drive;
  r += L":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) r += L'\\';
    r += parts[i];
  }
  return r;
}

std::string CurrentPosixDir() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return "/";
  return buf;
}

struct WinPath {
  wchar_t drive = 0;  // 0 when no drive maps the path
  std::vector<std::wstring> parts;
};

WinPath WindowsFromPosixLexical(const std::string& posix) {
  std::string abs = posix;
  if (abs.empty() || abs[0] != '/') abs = CurrentPosixDir() + "/" + abs;
  std::vector<std::wstring> comps = Canonical(SplitComponents(tvx_utf8_to_wide(abs)));
  std::string canon = "/";
  for (std::size_t i = 0; i < comps.size(); ++i) canon += (i ? "/" : "") + tvx_wide_to_utf8(comps[i]);
  // The drive whose root is the longest prefix of the path.
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  InitDrivesLocked();
  wchar_t best = 0;
  std::size_t bestLen = 0;
  for (const auto& [letter, d] : Drives()) {
    const std::string& root = d.root;
    bool match = root == "/" || canon == root || (canon.rfind(root, 0) == 0 && canon[root.size()] == '/');
    std::size_t len = root == "/" ? 0 : root.size();
    if (match && (!best || len > bestLen)) {
      best = letter;
      bestLen = len;
    }
  }
  WinPath w;
  w.drive = best;
  std::string rest = best ? canon.substr(bestLen) : canon;
  w.parts = SplitComponents(tvx_utf8_to_wide(rest));
  return w;
}

WinPath CurrentWinDir() {
  return WindowsFromPosixLexical(CurrentPosixDir());
}

// Windows-form (or POSIX absolute "/...") path -> drive and canonical components.
bool ParseWindows(const std::wstring& path, WinPath* out) {
  if (path.empty()) return false;
  if (path[0] == L'/' && !(path.size() > 1 && path[1] == L'/')) {
    *out = WindowsFromPosixLexical(tvx_wide_to_utf8(path));
    return out->drive != 0;
  }
  if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) return false;  // UNC names are not served
  WinPath w;
  std::wstring rest;
  if (path.size() >= 2 && path[1] == L':' && IsLetter(path[0])) {
    w.drive = FoldUpper(path[0]);
    rest = path.substr(2);
    if (rest.empty() || !IsSep(rest[0])) {
      WinPath cur = CurrentWinDir();
      if (cur.drive == w.drive) w.parts = cur.parts;
    }
  } else if (IsSep(path[0])) {
    w.drive = CurrentWinDir().drive;
    rest = path;
  } else {
    w = CurrentWinDir();
    rest = path;
  }
  for (auto& p : SplitComponents(rest)) w.parts.push_back(p);
  w.parts = Canonical(w.parts);
  *out = w;
  return w.drive != 0;
}

// Finds name in folder dir without regard to case; "" when absent.
std::string FindEntryNoCase(const std::string& dir, const std::wstring& name) {
  return tvxwin::FindNameNoCase(dir, name, [](const std::string&) { return true; });
}

std::string JoinPosix(const std::string& a, const std::string& b) {
  return a == "/" ? "/" + b : a + "/" + b;
}

std::string ResolveCase(const std::string& root, const std::vector<std::wstring>& parts) {
  std::string cur = root;
  bool searching = true;
  for (const auto& p : parts) {
    std::string name = tvx_wide_to_utf8(p);
    if (searching) {
      std::string cand = JoinPosix(cur, name);
      struct stat st;
      if (lstat(cand.c_str(), &st) != 0) {
        std::string other = FindEntryNoCase(cur, p);
        if (!other.empty()) {
          name = other;
        } else {
          searching = false;
        }
      }
    }
    cur = JoinPosix(cur, name);
  }
  return cur;
}

// --- File times ------------------------------------------------------------------------------------

constexpr std::int64_t kEpochDiff100ns = 116444736000000000LL;

FILETIME ToFileTime(std::int64_t sec, long nsec) {
  std::uint64_t v = static_cast<std::uint64_t>(sec * 10000000LL + nsec / 100 + kEpochDiff100ns);
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}
std::uint64_t FtValue(const FILETIME& ft) {
  return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
timespec ToTimespec(const FILETIME& ft) {
  std::int64_t v = static_cast<std::int64_t>(FtValue(ft)) - kEpochDiff100ns;
  timespec ts;
  ts.tv_sec = v / 10000000;
  ts.tv_nsec = (v % 10000000) * 100;
  if (ts.tv_nsec < 0) {
    ts.tv_nsec += 1000000000;
    ts.tv_sec -= 1;
  }
  return ts;
}

const char kCtimeAttr[] = "user.tvx.ctime";

FILETIME CreationTime(const std::string& path, const struct stat& st) {
  std::uint64_t v = 0;
  if (getxattr(path.c_str(), kCtimeAttr, &v, sizeof v) == static_cast<ssize_t>(sizeof v))
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  struct statx sx;
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    return ToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  return ToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

void StoreCreationTime(const std::string& path, const FILETIME& ft) {
  std::uint64_t v = FtValue(ft);
  setxattr(path.c_str(), kCtimeAttr, &v, sizeof v, 0);
}

FILETIME NowFileTime() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return ft;
}

// --- Attributes ------------------------------------------------------------------------------------

std::string BaseName(const std::string& p) {
  std::size_t s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}
std::string DirName(const std::string& p) {
  std::size_t s = p.find_last_of('/');
  if (s == std::string::npos) return ".";
  return s == 0 ? "/" : p.substr(0, s);
}

DWORD AttributesOf(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) {
    // A folder reached through a symbolic link is a reparse point, as a junction is on the host:
    // whoever walks a tree can leave it out and never loop.
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      return FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return FILE_ATTRIBUTE_DIRECTORY;
  }
  DWORD a = FILE_ATTRIBUTE_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  std::string base = BaseName(path);
  if (!base.empty() && base[0] == '.') a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

// ENOENT becomes PATH_NOT_FOUND when the folder itself is missing.
DWORD MissingError(const std::string& posix) {
  struct stat st;
  return stat(DirName(posix).c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFor(const std::string& posix, int err) {
  if (err == ENOENT) return MissingError(posix);
  return tvx_error_from_errno(err);
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

void FillFindData(const std::string& path, const std::string& name, const struct stat& st,
                  WIN32_FIND_DATAW* d) {
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = AttributesOf(path, st);
  d->ftCreationTime = CreationTime(path, st);
  d->ftLastAccessTime = ToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  d->ftLastWriteTime = ToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size);
  std::wstring w = tvx_utf8_to_wide(name);
  lstrcpynW(d->cFileName, w.c_str(), MAX_PATH);
}

// --- Sidecar streams: "<file>:<stream>" in the same folder. ----------------------------------------

std::vector<std::string> Sidecars(const std::string& posix) {
  std::vector<std::string> r;
  std::string dir = DirName(posix), base = BaseName(posix) + ":";
  DIR* d = opendir(dir.c_str());
  if (!d) return r;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > base.size() && n.compare(0, base.size(), base) == 0)
      r.push_back(n.substr(base.size() - 1));
  }
  closedir(d);
  return r;
}

bool IsStreamOfSibling(const std::string& dir, const std::string& name) {
  std::size_t colon = name.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  struct stat st;
  return stat(JoinPosix(dir, name.substr(0, colon)).c_str(), &st) == 0;
}

// --- Open files and sharing --------------------------------------------------------------------------

struct FileObject : tvxwin::KernelObject {
  int fd = -1;
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  DWORD access = 0;
  DWORD share = 0;
  ~FileObject() override;
};

struct FindObject : tvxwin::KernelObject {
  std::vector<WIN32_FIND_DATAW> items;
  std::size_t next = 0;
};

struct StreamFindObject : tvxwin::KernelObject {
  std::vector<WIN32_FIND_STREAM_DATA> items;
  std::size_t next = 0;
};

std::mutex g_open_mutex;
std::vector<FileObject*>& OpenFiles() {
  static auto* v = new std::vector<FileObject*>();
  return *v;
}

FileObject::~FileObject() {
  {
    std::lock_guard<std::mutex> lock(g_open_mutex);
    auto& v = OpenFiles();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  if (fd >= 0) close(fd);
}

constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

bool ShareConflict(dev_t dev, ino_t ino, DWORD access, DWORD share) {
  bool wantRead = access & kReadAccess, wantWrite = access & kWriteAccess;
  // An open for attributes only (no data access) is not checked against sharing, as on the host.
  if (!wantRead && !wantWrite) return false;
  for (FileObject* f : OpenFiles()) {
    if (f->dev != dev || f->ino != ino) continue;
    bool hasRead = f->access & kReadAccess, hasWrite = f->access & kWriteAccess;
    if (wantRead && !(f->share & FILE_SHARE_READ)) return true;
    if (wantWrite && !(f->share & FILE_SHARE_WRITE)) return true;
    if (hasRead && !(share & FILE_SHARE_READ)) return true;
    if (hasWrite && !(share & FILE_SHARE_WRITE)) return true;
  }
  return false;
}

// A file held open without FILE_SHARE_DELETE cannot be deleted or renamed.
bool HeldAgainstDelete(const std::string& posix) {
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) return false;
  std::lock_guard<std::mutex> lock(g_open_mutex);
  for (FileObject* f : OpenFiles())
    if (f->dev == st.st_dev && f->ino == st.st_ino && !(f->share & FILE_SHARE_DELETE)) return true;
  return false;
}

// The copy goes to a temporary file beside the target and is renamed over it, so a process that
// has the old file mapped (a loaded module) keeps its pages and a failed copy leaves the old file.
// The temporary file is made new under a name nobody can guess (mkstemp: never an entry that is
// there already, so a planted link is not followed).
bool CopyBytes(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = errno ? errno : EINVAL;
    close(in);
    errno = e;
    return false;
  }
  std::string temp = to + ".tvxcopy-XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    int e = errno;
    close(in);
    errno = e;
    return false;
  }
  bool ok = true;
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  int e = ok ? 0 : errno;
  if (ok && fchmod(out, st.st_mode & 07777) != 0) ok = false, e = errno;
  if (close(out) != 0 && ok) ok = false, e = errno;
  close(in);
  if (ok && rename(temp.c_str(), to.c_str()) != 0) ok = false, e = errno;
  if (!ok) {
    unlink(temp.c_str());
    errno = e ? e : EIO;
  }
  return ok;
}

// A copy's record, kept on the target: the source as it was (device, file, size, change and write
// times) and the target as the copy left it (file, size, write time). While both still match, the
// target holds the source's bytes without their being compared (the start-up copies a module of
// megabytes over its installed copy at every start). Only the kernel sets a change time, and a
// write to the target sets its write time to the clock's: a source written in the last seconds
// gets no record, as a write to the target within the same tick of the file system's clock would
// leave the target's write time as recorded.
struct CopyRecord {
  std::uint64_t srcDev, srcIno, srcSize;
  std::int64_t srcMtimeSec, srcMtimeNsec, srcCtimeSec, srcCtimeNsec;
  std::uint64_t dstIno, dstSize;
  std::int64_t dstMtimeSec, dstMtimeNsec;
};

const char kCopyAttr[] = "user.tvx.copyof";

CopyRecord RecordOf(const struct stat& src, const struct stat& dst) {
  return CopyRecord{static_cast<std::uint64_t>(src.st_dev), static_cast<std::uint64_t>(src.st_ino),
                    static_cast<std::uint64_t>(src.st_size), src.st_mtim.tv_sec, src.st_mtim.tv_nsec,
                    src.st_ctim.tv_sec, src.st_ctim.tv_nsec, static_cast<std::uint64_t>(dst.st_ino),
                    static_cast<std::uint64_t>(dst.st_size), dst.st_mtim.tv_sec, dst.st_mtim.tv_nsec};
}

bool RecordedCopy(const std::string& dst, const struct stat& src, const struct stat& now) {
  CopyRecord kept{};
  if (getxattr(dst.c_str(), kCopyAttr, &kept, sizeof kept) != static_cast<ssize_t>(sizeof kept)) return false;
  CopyRecord seen = RecordOf(src, now);
  return std::memcmp(&kept, &seen, sizeof kept) == 0;
}

void RecordCopy(const std::string& dst, const struct stat& src) {
  struct stat now {};
  if (stat(dst.c_str(), &now) != 0) return;
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  if (clock.tv_sec - src.st_mtim.tv_sec < 3 || clock.tv_sec - now.st_mtim.tv_sec < 3) {
    removexattr(dst.c_str(), kCopyAttr);
    return;
  }
  CopyRecord r = RecordOf(src, now);
  setxattr(dst.c_str(), kCopyAttr, &r, sizeof r, 0);
}

bool SameBytes(const std::string& a, const std::string& b) {
  int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
  if (fa < 0) return false;
  int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
  if (fb < 0) {
    close(fa);
    return false;
  }
  bool same = true;
  // Mapped, the files are compared where they lie in the page cache (the start-up compares a
  // module of megabytes with its installed copy every time); read in blocks when they cannot be.
  struct stat sa {}, sb {};
  if (fstat(fa, &sa) == 0 && fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
      sa.st_size == sb.st_size && sa.st_size > 0) {
    // A window at a time, so that the process's resident size does not take in both files.
    constexpr size_t kWindow = size_t{1} << 20;
    size_t n = static_cast<size_t>(sa.st_size);
    bool mapped = true;
    for (size_t at = 0; at < n && same && mapped; at += kWindow) {
      size_t len = std::min(kWindow, n - at);
      void* ma = mmap(nullptr, len, PROT_READ, MAP_PRIVATE, fa, static_cast<off_t>(at));
      void* mb = ma == MAP_FAILED ? MAP_FAILED : mmap(nullptr, len, PROT_READ, MAP_PRIVATE, fb, static_cast<off_t>(at));
      mapped = mb != MAP_FAILED;
      if (mapped) {
        same = std::memcmp(ma, mb, len) == 0;
        munmap(mb, len);
      }
      if (ma != MAP_FAILED) munmap(ma, len);
    }
    if (mapped) {
      close(fa);
      close(fb);
      return same;
    }
    same = true;
    lseek(fa, 0, SEEK_SET);
    lseek(fb, 0, SEEK_SET);
  }
  std::vector<char> ba(1 << 16), bb(1 << 16);
  for (;;) {
    ssize_t na = read(fa, ba.data(), ba.size());
    ssize_t nb = na > 0 ? read(fb, bb.data(), static_cast<size_t>(na)) : read(fb, bb.data(), 1);
    if (na < 0 || nb < 0 || na != nb || (na > 0 && std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0)) {
      same = false;
      break;
    }
    if (na == 0) break;
  }
  close(fa);
  close(fb);
  return same;
}

}  // namespace

int tvxwin::FileHandleFd(HANDLE h) {
  auto file = tvxwin::GetHandleAs<FileObject>(h);
  return file ? file->fd : -1;
}

// --- Conversions -----------------------------------------------------------------------------------

std::wstring tvx_normalize_windows_path(const wchar_t* path) {
  if (!path || !*path) return L"";
  WinPath w;
  if (!ParseWindows(path, &w)) return path;
  return JoinWindows(w.drive, w.parts);
}

std::string tvx_to_posix(const wchar_t* path) {
  if (!path || !*path) return "";
  WinPath w;
  if (!ParseWindows(path, &w)) return "";
  TvxDrive d;
  if (!LookupDrive(w.drive, &d)) return "";
  return ResolveCase(d.root, w.parts);
}

std::string tvx_to_posix(const std::wstring& path) {
  return tvx_to_posix(path.c_str());
}

std::wstring tvx_to_windows(const std::string& posixPath) {
  WinPath w = WindowsFromPosixLexical(posixPath);
  if (!w.drive) {
    std::wstring r = tvx_utf8_to_wide(posixPath);
    std::replace(r.begin(), r.end(), L'/', L'\\');
    return r;
  }
  return JoinWindows(w.drive, w.parts);
}

// --- Drive table -------------------------------------------------------------------------------------

void tvx_set_drive(wchar_t letter, const TvxDrive& drive) {
  if (drive.root.empty()) {
    tvx_remove_drive(letter);
    return;
  }
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  InitDrivesLocked();
  TvxDrive d = drive;
  d.root = TrimSlash(d.root);
  Drives()[FoldUpper(letter)] = d;
}

void tvx_remove_drive(wchar_t letter) {
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  InitDrivesLocked();
  Drives().erase(FoldUpper(letter));
}

void tvx_reset_drives() {
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  g_drives_ready = false;
  InitDrivesLocked();
}

bool tvx_get_drive(wchar_t letter, TvxDrive* out) {
  return LookupDrive(letter, out);
}

namespace {
wchar_t DriveOfRoot(LPCWSTR root) {
  if (!root || !*root) return CurrentWinDir().drive;
  if (IsLetter(root[0]) && (root[1] == L':' || root[1] == 0)) return FoldUpper(root[0]);
  WinPath w;
  return ParseWindows(root, &w) ? w.drive : 0;
}
}  // namespace

UINT GetDriveTypeW(LPCWSTR root) {
  TvxDrive d;
  if (!LookupDrive(DriveOfRoot(root), &d)) return DRIVE_NO_ROOT_DIR;
  return d.type;
}

DWORD GetLogicalDrives() {
  std::lock_guard<std::mutex> lock(g_drive_mutex);
  InitDrivesLocked();
  DWORD mask = 0;
  for (const auto& [letter, d] : Drives()) mask |= 1u << (letter - L'A');
  return mask;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR dir, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree) {
  TvxDrive d;
  if (!LookupDrive(DriveOfRoot(dir), &d)) return Fail(ERROR_PATH_NOT_FOUND);
  if (!d.ready) return Fail(ERROR_NOT_READY);
  if (freeToCaller) freeToCaller->QuadPart = d.freeBytes;
  if (total) total->QuadPart = d.totalBytes;
  if (totalFree) totalFree->QuadPart = d.freeBytes;
  return TRUE;
}

BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters) {
  TvxDrive d;
  if (!LookupDrive(DriveOfRoot(root), &d)) return Fail(ERROR_PATH_NOT_FOUND);
  if (!d.ready) return Fail(ERROR_NOT_READY);
  const std::uint64_t cluster = 4096;
  if (sectorsPerCluster) *sectorsPerCluster = 8;
  if (bytesPerSector) *bytesPerSector = 512;
  auto clamp = [](std::uint64_t v) { return static_cast<DWORD>(std::min<std::uint64_t>(v, 0xFFFFFFFFu)); };
  if (freeClusters) *freeClusters = clamp(d.freeBytes / cluster);
  if (totalClusters) *totalClusters = clamp(d.totalBytes / cluster);
  return TRUE;
}

BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                           LPDWORD maxComponentLength, LPDWORD fsFlags, LPWSTR fsName, DWORD fsNameSize) {
  TvxDrive d;
  if (!LookupDrive(DriveOfRoot(root), &d)) return Fail(ERROR_PATH_NOT_FOUND);
  if (!d.ready) return Fail(ERROR_NOT_READY);
  if (volumeName && volumeNameSize) lstrcpynW(volumeName, d.label.c_str(), static_cast<int>(volumeNameSize));
  if (serial) *serial = d.serial;
  if (maxComponentLength) *maxComponentLength = 255;
  if (fsFlags) *fsFlags = 0x00000003;  // case-preserved, case-sensitive search
  if (fsName && fsNameSize)
    lstrcpynW(fsName, d.type == DRIVE_CDROM ? L"CDFS" : L"NTFS", static_cast<int>(fsNameSize));
  return TRUE;
}

DWORD WNetGetConnectionW(LPCWSTR localName, LPWSTR remoteName, LPDWORD length) {
  TvxDrive d;
  if (!localName || !LookupDrive(DriveOfRoot(localName), &d)) return ERROR_BADKEY;
  if (d.type != DRIVE_REMOTE || d.remoteName.empty()) return ERROR_NOT_CONNECTED;
  if (!length) return ERROR_INVALID_PARAMETER;
  if (!remoteName || *length < d.remoteName.size() + 1) {
    *length = static_cast<DWORD>(d.remoteName.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::wmemcpy(remoteName, d.remoteName.c_str(), d.remoteName.size() + 1);
  return NO_ERROR;
}

// --- Current, temporary, full paths ----------------------------------------------------------------

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buf) {
  return tvxwin::CopyOut(tvx_to_windows(CurrentPosixDir()), buf, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  std::string p = tvx_to_posix(path);
  if (p.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (chdir(p.c_str()) != 0)
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : tvx_error_from_errno(errno));
  return TRUE;
}

DWORD GetTempPathW(DWORD size, LPWSTR buf) {
  const char* t = std::getenv("TVX_TEMP");
  if (!t || !*t) t = std::getenv("TMPDIR");
  if (!t || !*t) t = "/tmp";
  std::error_code ec;
  std::filesystem::create_directories(t, ec);
  std::wstring w = tvx_to_windows(t);
  if (w.empty() || w.back() != L'\\') w += L'\\';
  return tvxwin::CopyOut(w, buf, size);
}

UINT GetTempFileNameW(LPCWSTR dir, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!dir || !out) return Fail(ERROR_INVALID_PARAMETER);
  std::wstring base = tvx_normalize_windows_path(dir);
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  std::wstring pre = prefix ? std::wstring(prefix).substr(0, 3) : L"";
  auto name = [&](UINT n) { return base + pre + tvx_format(L"%X", n & 0xFFFF) + L".TMP"; };
  if (unique != 0) {
    std::wstring r = name(unique);
    if (r.size() >= MAX_PATH) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::wmemcpy(out, r.c_str(), r.size() + 1);
    return unique & 0xFFFF;
  }
  struct stat st;
  if (stat(tvx_to_posix(base).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  UINT start = (GetTickCount() & 0xFFFF) ? (GetTickCount() & 0xFFFF) : 1;
  for (UINT i = 0; i < 0xFFFF; ++i) {
    UINT n = ((start + i - 1) % 0xFFFF) + 1;
    std::wstring r = name(n);
    int fd = open(tvx_to_posix(r).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd >= 0) {
      close(fd);
      if (r.size() >= MAX_PATH) return Fail(ERROR_INSUFFICIENT_BUFFER);
      std::wmemcpy(out, r.c_str(), r.size() + 1);
      return n;
    }
    if (errno != EEXIST) {
      tvx_set_last_error_from_errno();
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buf, LPWSTR* filePart) {
  if (!name || !*name) return Fail(ERROR_INVALID_NAME);
  std::wstring full = tvx_normalize_windows_path(name);
  bool trailing = IsSep(name[wcslen(name) - 1]) && full.size() > 3;
  if (trailing) full += L'\\';
  DWORD r = tvxwin::CopyOut(full, buf, size);
  if (r == full.size() && filePart) {
    std::size_t s = full.find_last_of(L'\\');
    *filePart = (trailing || s == std::wstring::npos || s + 1 == full.size()) ? nullptr : buf + s + 1;
  }
  return r;
}

DWORD GetLongPathNameW(LPCWSTR shortPath, LPWSTR longPath, DWORD size) {
  if (!shortPath) return Fail(ERROR_INVALID_PARAMETER);
  std::string p = tvx_to_posix(shortPath);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) return Fail(p.empty() ? ERROR_PATH_NOT_FOUND : MissingError(p));
  return tvxwin::CopyOut(tvx_to_windows(p), longPath, size);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
  return GetLongPathNameW(longPath, shortPath, size);
}

// --- Attributes and search ---------------------------------------------------------------------------

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string p = tvx_to_posix(path);
  struct stat st;
  if (p.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (stat(p.c_str(), &st) != 0) {
    SetLastError(ErrorFor(p, errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(p, st);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  std::string p = tvx_to_posix(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0)
    return Fail(p.empty() ? ERROR_PATH_NOT_FOUND : ErrorFor(p, errno));
  if (S_ISDIR(st.st_mode)) return TRUE;
  mode_t m = st.st_mode & 07777;
  m = (attributes & FILE_ATTRIBUTE_READONLY) ? (m & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (m | S_IWUSR);
  if (chmod(p.c_str(), m) != 0) return Fail(tvx_error_from_errno(errno));
  return TRUE;
}

bool tvx_wildcard_match(const wchar_t* pattern, const wchar_t* name) {
  if (!pattern || !name) return false;
  std::wstring pat(pattern), nm(name);
  if (pat == L"*" || pat == L"*.*") return true;
  // "name.*" also matches a name without extension, as on the host.
  if (pat.size() >= 2 && pat.compare(pat.size() - 2, 2, L".*") == 0 && nm.find(L'.') == std::wstring::npos &&
      tvx_wildcard_match(pat.substr(0, pat.size() - 2).c_str(), name))
    return true;
  // Iterative match with backtracking on the last "*".
  std::size_t p = 0, n = 0, star = std::wstring::npos, mark = 0;
  while (n < nm.size()) {
    if (p < pat.size() && (pat[p] == L'?' || FoldUpper(pat[p]) == FoldUpper(nm[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == L'*') {
      star = p++;
      mark = n;
    } else if (star != std::wstring::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == L'*' || (pat[p] == L'.' && p + 1 == pat.size()))) ++p;
  return p == pat.size();
}

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (!pattern || !*pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring pat(pattern);
  std::size_t sep = pat.find_last_of(L"\\/");
  std::wstring dirPart, namePart;
  if (sep == std::wstring::npos) {
    if (pat.size() >= 2 && pat[1] == L':') {
      dirPart = pat.substr(0, 2);
      namePart = pat.substr(2);
    } else {
      dirPart = L".";
      namePart = pat;
    }
  } else {
    dirPart = pat.substr(0, sep + 1);
    namePart = pat.substr(sep + 1);
  }
  if (namePart.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  WinPath wdir;
  if (!ParseWindows(dirPart, &wdir)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // A drive without its medium answers every search so, whatever the path below it.
  TvxDrive drive;
  if (LookupDrive(wdir.drive, &drive) && !drive.ready) {
    SetLastError(ERROR_NOT_READY);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir = tvx_to_posix(dirPart);
  bool isRoot = wdir.parts.empty();
  auto obj = std::make_shared<FindObject>();
  // A plain name (the common existence test) is looked up, not searched for: a folder of many
  // files is then not read once per file.
  if (!dir.empty() && namePart.find_first_of(L"*?") == std::wstring::npos && namePart != L"." &&
      namePart != L"..") {
    std::string full = tvx_to_posix(dirPart + (dirPart.back() == L'\\' || dirPart.back() == L'/' || dirPart.back() == L':'
                                                    ? L""
                                                    : L"\\") +
                                    namePart);
    std::size_t slash = full.find_last_of('/');
    std::string n = slash == std::string::npos ? full : full.substr(slash + 1);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    if (full.empty() || full.compare(0, dir.size(), dir) != 0 || IsStreamOfSibling(dir, n) ||
        stat(full.c_str(), &st) != 0 || FoldUpper(tvx_utf8_to_wide(n)) != FoldUpper(namePart)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAW fd;
    FillFindData(full, n, st, &fd);
    obj->items.push_back(fd);
    *data = obj->items[0];
    obj->next = 1;
    return tvxwin::AddHandle(obj);
  }
  DIR* d = dir.empty() ? nullptr : opendir(dir.c_str());
  if (!d) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> found;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if ((n == "." || n == "..") && isRoot) continue;
    if (IsStreamOfSibling(dir, n)) continue;
    std::wstring wn = tvx_utf8_to_wide(n);
    if (!tvx_wildcard_match(namePart.c_str(), wn.c_str())) continue;
    std::string full = JoinPosix(dir, n);
    struct stat st;
    if (stat(full.c_str(), &st) != 0) continue;
    WIN32_FIND_DATAW fd;
    FillFindData(full, n, st, &fd);
    std::wstring key = (n == ".") ? L"\x01" : (n == "..") ? L"\x02" : FoldUpper(wn);
    found.emplace_back(key, fd);
  }
  closedir(d);
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) obj->items.push_back(f.second);
  *data = obj->items[0];
  obj->next = 1;
  return tvxwin::AddHandle(obj);
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
  auto obj = tvxwin::GetHandleAs<FindObject>(find);
  if (!obj || !data) return Fail(ERROR_INVALID_HANDLE);
  if (obj->next >= obj->items.size()) return Fail(18L);  // ERROR_NO_MORE_FILES
  *data = obj->items[obj->next++];
  return TRUE;
}

HANDLE FindFirstStreamW(LPCWSTR path, STREAM_INFO_LEVELS level, LPVOID data, DWORD flags) {
  std::string p = tvx_to_posix(path);
  struct stat st;
  if (!data || level != FindStreamInfoStandard) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (p.empty() || stat(p.c_str(), &st) != 0) {
    SetLastError(p.empty() ? ERROR_PATH_NOT_FOUND : ErrorFor(p, errno));
    return INVALID_HANDLE_VALUE;
  }
  auto obj = std::make_shared<StreamFindObject>();
  auto add = [&](const std::wstring& name, std::int64_t size) {
    WIN32_FIND_STREAM_DATA d{};
    d.StreamSize.QuadPart = size;
    lstrcpynW(d.cStreamName, name.c_str(), MAX_PATH + 36);
    obj->items.push_back(d);
  };
  if (!S_ISDIR(st.st_mode)) add(L"::$DATA", st.st_size);
  for (const auto& s : Sidecars(p)) {
    struct stat ss;
    if (stat((p + s).c_str(), &ss) == 0) add(tvx_utf8_to_wide(s) + L":$DATA", ss.st_size);
  }
  if (obj->items.empty()) {
    SetLastError(38L);  // ERROR_HANDLE_EOF
    return INVALID_HANDLE_VALUE;
  }
  *static_cast<WIN32_FIND_STREAM_DATA*>(data) = obj->items[0];
  obj->next = 1;
  return tvxwin::AddHandle(obj);
}

BOOL FindNextStreamW(HANDLE find, LPVOID data) {
  auto obj = tvxwin::GetHandleAs<StreamFindObject>(find);
  if (!obj || !data) return Fail(ERROR_INVALID_HANDLE);
  if (obj->next >= obj->items.size()) return Fail(38L);  // ERROR_HANDLE_EOF
  *static_cast<WIN32_FIND_STREAM_DATA*>(data) = obj->items[obj->next++];
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  if (!tvxwin::GetHandleAs<FindObject>(find) && !tvxwin::GetHandleAs<StreamFindObject>(find))
    return Fail(ERROR_INVALID_HANDLE);
  tvxwin::RemoveHandle(find);
  return TRUE;
}

// --- Files as handles ----------------------------------------------------------------------------------

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flags, HANDLE templateFile) {
  std::string p = tvx_to_posix(path);
  if (p.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  bool existed = stat(p.c_str(), &st) == 0;
  bool isDir = existed && S_ISDIR(st.st_mode);
  if (isDir && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  bool wantRead = access & kReadAccess, wantWrite = access & kWriteAccess;
  int oflags = O_CLOEXEC;
  if (isDir) {
    oflags |= O_RDONLY | O_DIRECTORY;
  } else if (wantWrite) {
    oflags |= wantRead ? O_RDWR : O_WRONLY;
  } else {
    oflags |= O_RDONLY;
  }
  switch (creation) {
    case CREATE_NEW:
      if (existed) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
      }
      oflags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      oflags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      oflags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      oflags |= O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (!existed && (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING)) {
    SetLastError(MissingError(p));
    return INVALID_HANDLE_VALUE;
  }
  // A read-only file refuses write access even to its owner, as on the host.
  if (existed && wantWrite && !isDir && !(st.st_mode & S_IWUSR)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> lock(g_open_mutex);
  if (existed && ShareConflict(st.st_dev, st.st_ino, access, shareMode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  int fd = open(p.c_str(), oflags, 0666);
  if (fd < 0 && (creation == OPEN_EXISTING) && !wantWrite && !wantRead)
    fd = open(p.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFor(p, errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat now;
  fstat(fd, &now);
  if (!existed) StoreCreationTime(p, NowFileTime());
  auto obj = std::make_shared<FileObject>();
  obj->fd = fd;
  obj->path = p;
  obj->dev = now.st_dev;
  obj->ino = now.st_ino;
  obj->access = access;
  obj->share = shareMode;
  OpenFiles().push_back(obj.get());
  SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                 : ERROR_SUCCESS);
  return tvxwin::AddHandle(obj);
}

BOOL ReadFile(HANDLE file, LPVOID buf, DWORD toRead, LPDWORD read, LPVOID overlapped) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (read) *read = 0;
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (!(f->access & kReadAccess)) return Fail(ERROR_ACCESS_DENIED);
  DWORD total = 0;
  while (total < toRead) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buf) + total, toRead - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(tvx_error_from_errno(errno));
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (read) *read = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD toWrite, LPDWORD written, LPVOID overlapped) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (written) *written = 0;
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (!(f->access & kWriteAccess)) return Fail(ERROR_ACCESS_DENIED);
  DWORD total = 0;
  while (total < toWrite) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buf) + total, toWrite - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(tvx_error_from_errno(errno));
    }
    total += static_cast<DWORD>(n);
  }
  if (written) *written = total;
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  LARGE_INTEGER s;
  if (!GetFileSizeEx(file, &s)) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(s.QuadPart >> 32);
  if (!sizeHigh && s.QuadPart > 0xFFFFFFFFLL) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(s.QuadPart);
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  struct stat st;
  if (!f || !size) return Fail(ERROR_INVALID_HANDLE);
  if (fstat(f->fd, &st) != 0) return Fail(tvx_error_from_errno(errno));
  size->QuadPart = st.st_size;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  off_t off =
      distanceHigh ? ((static_cast<off_t>(*distanceHigh) << 32) | static_cast<DWORD>(distance)) : distance;
  int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
  off_t r = lseek(f->fd, off, whence);
  if (r < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(r >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(r);
}

BOOL SetEndOfFile(HANDLE file) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  off_t pos = lseek(f->fd, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(f->fd, pos) != 0) return Fail(tvx_error_from_errno(errno));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  fsync(f->fd);
  return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  struct stat st;
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (fstat(f->fd, &st) != 0) return Fail(tvx_error_from_errno(errno));
  if (creation) *creation = CreationTime(f->path, st);
  if (lastAccess) *lastAccess = ToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  if (lastWrite) *lastWrite = ToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
  auto f = tvxwin::GetHandleAs<FileObject>(file);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  timespec ts[2];
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_nsec = UTIME_OMIT;
  if (lastAccess) ts[0] = ToTimespec(*lastAccess);
  if (lastWrite) ts[1] = ToTimespec(*lastWrite);
  if ((lastAccess || lastWrite) && utimensat(AT_FDCWD, f->path.c_str(), ts, 0) != 0)
    return Fail(tvx_error_from_errno(errno));
  if (creation) StoreCreationTime(f->path, *creation);
  return TRUE;
}

// --- Whole-file operations -----------------------------------------------------------------------------

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  std::string src = tvx_to_posix(from), dst = tvx_to_posix(to);
  if (src.empty() || dst.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat st, dt;
  if (stat(src.c_str(), &st) != 0) return Fail(ErrorFor(src, errno));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  bool exists = stat(dst.c_str(), &dt) == 0;
  if (exists && failIfExists) return Fail(ERROR_FILE_EXISTS);
  if (exists && (S_ISDIR(dt.st_mode) || !(dt.st_mode & S_IWUSR))) return Fail(ERROR_ACCESS_DENIED);
  if (exists && src == dst) return Fail(ERROR_SHARING_VIOLATION);
  // A target that already holds the same bytes is not rewritten: another process may be loading
  // it (many hosts started at once copy the same module over the same file); unless this process
  // loaded a module from it, whose next load must take a new file. Otherwise the bytes go to a
  // temporary file beside it that replaces it in one rename.
  bool same = exists && dt.st_size == st.st_size && !tvxwin::ModuleFileOpened(dst) &&
              (RecordedCopy(dst, st, dt) || SameBytes(src, dst));
  if (!same && !CopyBytes(src, dst)) return Fail(ErrorFor(dst, errno));
  // The copy keeps the source's last-write time and read-only flag, as on the host.
  timespec ts[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, dst.c_str(), ts, 0);
  chmod(dst.c_str(), st.st_mode & 07777);
  StoreCreationTime(dst, NowFileTime());
  RecordCopy(dst, st);
  for (const auto& s : Sidecars(src)) CopyBytes(src + s, dst + s);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  std::string src = tvx_to_posix(from), dst = tvx_to_posix(to);
  if (src.empty() || dst.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat st, dt;
  if (stat(src.c_str(), &st) != 0) return Fail(ErrorFor(src, errno));
  bool exists = stat(dst.c_str(), &dt) == 0;
  bool sameFile = exists && st.st_ino == dt.st_ino && st.st_dev == dt.st_dev;  // a change of case only
  if (exists && !sameFile) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(dt.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (HeldAgainstDelete(src)) return Fail(ERROR_SHARING_VIOLATION);
  std::vector<std::string> streams = S_ISDIR(st.st_mode) ? std::vector<std::string>() : Sidecars(src);
  if (rename(src.c_str(), dst.c_str()) != 0) {
    if (errno != EXDEV || S_ISDIR(st.st_mode)) return Fail(ErrorFor(dst, errno));
    if (!CopyBytes(src, dst)) return Fail(ErrorFor(dst, errno));
    unlink(src.c_str());
  }
  for (const auto& s : streams)
    if (rename((src + s).c_str(), (dst + s).c_str()) != 0 && CopyBytes(src + s, dst + s))
      unlink((src + s).c_str());
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  return MoveFileExW(from, to, 0);
}

BOOL DeleteFileW(LPCWSTR path) {
  std::string p = tvx_to_posix(path);
  struct stat st;
  if (p.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (lstat(p.c_str(), &st) != 0) return Fail(ErrorFor(p, errno));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // The host refuses to delete a read-only file or one held open without delete sharing.
  if (!(st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  if (HeldAgainstDelete(p)) return Fail(ERROR_SHARING_VIOLATION);
  for (const auto& s : Sidecars(p)) unlink((p + s).c_str());
  if (unlink(p.c_str()) != 0) return Fail(ErrorFor(p, errno));
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  std::string p = tvx_to_posix(path);
  if (p.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (mkdir(p.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : tvx_error_from_errno(errno));
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  std::string p = tvx_to_posix(path);
  if (p.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return Fail(ErrorFor(p, errno));
  if (!S_ISDIR(st.st_mode)) return Fail(267L);  // ERROR_DIRECTORY
  if (rmdir(p.c_str()) != 0)
    return Fail(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : tvx_error_from_errno(errno));
  return TRUE;
}

// --- Time conversions -----------------------------------------------------------------------------------

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t v = static_cast<std::int64_t>(FtValue(*ft));
  *st = tvx_clock_unix_ms_to_civil((v - kEpochDiff100ns) / 10000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
    return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t ms = tvx_clock_civil_to_unix_ms(*st);
  std::uint64_t v = static_cast<std::uint64_t>(ms * 10000 + kEpochDiff100ns);
  *ft = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
  if (!ft || !local) return Fail(ERROR_INVALID_PARAMETER);
  std::uint64_t v = FtValue(*ft) + static_cast<std::int64_t>(tvx_clock_utc_offset_minutes()) * 600000000LL;
  *local = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
  if (!ft || !local) return Fail(ERROR_INVALID_PARAMETER);
  std::uint64_t v = FtValue(*local) - static_cast<std::int64_t>(tvx_clock_utc_offset_minutes()) * 600000000LL;
  *ft = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  std::uint64_t x = FtValue(*a), y = FtValue(*b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time) {
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(ft, &st) || st.wYear < 1980 || st.wYear > 2107)
    return Fail(ERROR_INVALID_PARAMETER);
  if (date) *date = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  if (time) *time = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
  return TRUE;
}

BOOL DosDateTimeToFileTime(WORD date, WORD time, FILETIME* ft) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>((date >> 9) + 1980);
  st.wMonth = static_cast<WORD>((date >> 5) & 0x0F);
  st.wDay = static_cast<WORD>(date & 0x1F);
  st.wHour = static_cast<WORD>(time >> 11);
  st.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
  st.wSecond = static_cast<WORD>((time & 0x1F) * 2);
  return SystemTimeToFileTime(&st, ft);
}

// --- Path helpers of the shell library --------------------------------------------------------------------

namespace {
bool IsAbsoluteWin(const std::wstring& s) {
  return (s.size() >= 2 && s[1] == L':') || (!s.empty() && IsSep(s[0]));
}

// Lexical canonical form keeping the path's own root ("C:\", "\" or none).
std::wstring CanonicalText(const std::wstring& s) {
  std::wstring root;
  std::wstring rest = s;
  if (s.size() >= 2 && s[1] == L':') {
    root = s.substr(0, 2);
    rest = s.substr(2);
  }
  if (!rest.empty() && IsSep(rest[0])) root += L'\\';
  std::vector<std::wstring> parts = Canonical(SplitComponents(rest));
  std::wstring r = root;
  for (std::size_t i = 0; i < parts.size(); ++i) r += (i ? L"\\" : L"") + parts[i];
  if (!s.empty() && IsSep(s.back()) && !parts.empty()) r += L'\\';
  return r;
}

std::size_t FileNameStart(const wchar_t* p) {
  std::size_t start = 0;
  for (std::size_t i = 0; p[i]; ++i)
    if (IsSep(p[i]) || (p[i] == L':' && i == 1)) start = i + 1;
  return start;
}
}  // namespace

LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file) {
  if (!dest || (!dir && !file)) return nullptr;
  std::wstring d = dir ? dir : L"", f = file ? file : L"";
  std::wstring joined;
  if (f.empty()) {
    joined = d;
  } else if (d.empty() || IsAbsoluteWin(f)) {
    joined = (IsSep(f[0]) && d.size() >= 2 && d[1] == L':') ? d.substr(0, 2) + f : f;
  } else {
    joined = d;
    if (!IsSep(joined.back())) joined += L'\\';
    joined += f;
  }
  std::wstring r = CanonicalText(joined);
  if (r.size() >= MAX_PATH) {
    dest[0] = 0;
    return nullptr;
  }
  std::wmemcpy(dest, r.c_str(), r.size() + 1);
  return dest;
}

BOOL PathAppendW(LPWSTR path, LPCWSTR more) {
  if (!path || !more) return FALSE;
  std::wstring m = more;
  while (!m.empty() && IsSep(m[0])) m.erase(0, 1);
  wchar_t tmp[MAX_PATH];
  if (!PathCombineW(tmp, path, m.c_str())) return FALSE;
  std::wmemcpy(path, tmp, wcslen(tmp) + 1);
  return TRUE;
}

BOOL PathFileExistsW(LPCWSTR path) {
  return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryW(LPCWSTR path) {
  DWORD a = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FALSE;
}

BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (!path || !*path) return FALSE;
  std::size_t start = FileNameStart(path);
  if (start == 0) {
    path[0] = 0;
    return TRUE;
  }
  std::size_t cut = start - 1;
  // Keep the root's separator ("C:\", "\").
  if ((cut == 2 && path[1] == L':') || cut == 0) cut += 1;
  if (path[start] == 0 && ((start == 3 && path[1] == L':') || start == 1)) return FALSE;
  path[cut] = 0;
  return TRUE;
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
  if (!path) return nullptr;
  std::size_t len = wcslen(path);
  // A trailing separator belongs to the last component.
  std::size_t end = len;
  while (end > 1 && IsSep(path[end - 1])) --end;
  std::size_t start = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (IsSep(path[i]) || (path[i] == L':' && i == 1)) start = i + 1;
  return const_cast<LPWSTR>(path + start);
}

LPWSTR PathFindExtensionW(LPCWSTR path) {
  if (!path) return nullptr;
  const wchar_t* dot = nullptr;
  const wchar_t* p = path;
  for (; *p; ++p) {
    if (IsSep(*p) || *p == L' ')
      dot = nullptr;
    else if (*p == L'.')
      dot = p;
  }
  return const_cast<LPWSTR>(dot ? dot : p);
}

void PathRemoveExtensionW(LPWSTR path) {
  if (path) *PathFindExtensionW(path) = 0;
}

BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR ext) {
  if (!path || !ext) return FALSE;
  wchar_t* e = PathFindExtensionW(path);
  std::size_t base = static_cast<std::size_t>(e - path);
  std::size_t n = wcslen(ext);
  if (base + n + (ext[0] == L'.' ? 0 : 1) >= MAX_PATH) return FALSE;
  if (ext[0] != L'.') *e++ = L'.';
  std::wmemcpy(e, ext, n + 1);
  return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR path) {
  if (!path) return nullptr;
  std::size_t n = wcslen(path);
  if (n && IsSep(path[n - 1])) return path + n;
  if (n + 1 >= MAX_PATH) return nullptr;
  path[n] = L'\\';
  path[n + 1] = 0;
  return path + n + 1;
}

LPWSTR PathRemoveBackslashW(LPWSTR path) {
  if (!path) return nullptr;
  std::size_t n = wcslen(path);
  if (n == 0) return path;
  bool root = (n == 3 && path[1] == L':') || n == 1;
  if (IsSep(path[n - 1]) && !root) {
    path[n - 1] = 0;
    return path + n - 1;
  }
  return path + n - 1;
}

BOOL PathMatchSpecW(LPCWSTR file, LPCWSTR spec) {
  if (!file || !spec) return FALSE;
  std::wstring s = spec;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t semi = s.find(L';', pos);
    std::wstring one = s.substr(pos, semi == std::wstring::npos ? std::wstring::npos : semi - pos);
    while (!one.empty() && one[0] == L' ') one.erase(0, 1);
    while (!one.empty() && one.back() == L' ') one.pop_back();
    if (!one.empty() && tvx_wildcard_match(one.c_str(), file)) return TRUE;
    if (semi == std::wstring::npos) break;
    pos = semi + 1;
  }
  return FALSE;
}

namespace {

// A folder's names by their upper-case form, in the folder's order. Names are looked up without
// regard to case for nearly every path the modules give (their spellings differ from the files'),
// and each look-up read the whole folder.
struct Listing {
  struct stat dir {};
  timespec scanned{};
  std::map<std::wstring, std::vector<std::string>> names;
};

std::mutex g_listings_mutex;
std::map<std::string, Listing>& Listings() {
  static auto* m = new std::map<std::string, Listing>();
  return *m;
}

// A listing holds while the folder's identity and change times are those seen at the scan, and
// the scan began well after the folder last changed: a file system stamps times with a clock of
// its own granularity (up to two seconds), so that a name added in the same tick as an earlier
// change would leave the times as they were.
bool ListingHolds(const Listing& l, const struct stat& now) {
  auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
  if (now.st_ino != l.dir.st_ino || now.st_dev != l.dir.st_dev || !same(now.st_mtim, l.dir.st_mtim) ||
      !same(now.st_ctim, l.dir.st_ctim))
    return false;
  const timespec& changed = now.st_mtim.tv_sec >= now.st_ctim.tv_sec ? now.st_mtim : now.st_ctim;
  return l.scanned.tv_sec > changed.tv_sec + 2;
}

// A folder entry's key for a match without regard to case (FoldUpper of its wide form): an ASCII
// name, as most are, without the round trip through wide characters.
std::wstring EntryKey(const char* entry) {
  std::wstring key;
  for (const char* p = entry; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) return FoldUpper(tvx_utf8_to_wide(entry));
    key.push_back(static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  return key;
}

// EntryKey(entry) == key, giving up at the first ASCII character that differs (FoldUpper folds
// character by character).
bool EntryKeyIs(const char* entry, const std::wstring& key) {
  std::size_t i = 0;
  for (const char* p = entry; *p; ++p, ++i) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) return EntryKey(entry) == key;
    if (i >= key.size() || key[i] != static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) return false;
  }
  return i == key.size();
}

}  // namespace

std::string tvxwin::FindNameNoCase(const std::string& dir, const std::wstring& name,
                                   const std::function<bool(const std::string&)>& accept) {
  std::wstring want = FoldUpper(name);
  auto path = [&](const std::string& entry) { return dir == "/" ? "/" + entry : dir + "/" + entry; };
  struct stat now {};
  if (stat(dir.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return "";
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  const timespec& changed = now.st_mtim.tv_sec >= now.st_ctim.tv_sec ? now.st_mtim : now.st_ctim;
  if (clock.tv_sec <= changed.tv_sec + 2) {
    // A folder that changes is read as it is, up to the first name taken.
    DIR* d = opendir(dir.c_str());
    if (!d) return "";
    std::string found;
    while (dirent* e = readdir(d)) {
      if (EntryKeyIs(e->d_name, want) && accept(path(e->d_name))) {
        found = e->d_name;
        break;
      }
    }
    closedir(d);
    return found;
  }
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(g_listings_mutex);
    auto known = Listings().find(dir);
    if (known == Listings().end() || !ListingHolds(known->second, now)) {
      Listing fresh;
      fresh.scanned = clock;
      DIR* d = opendir(dir.c_str());
      if (!d || fstat(dirfd(d), &fresh.dir) != 0) {
        if (d) closedir(d);
        Listings().erase(dir);
        return "";
      }
      while (dirent* e = readdir(d)) fresh.names[EntryKey(e->d_name)].push_back(e->d_name);
      closedir(d);
      // A walk over many folders keeps only the last few.
      if (Listings().size() >= 64) Listings().clear();
      known = Listings().insert_or_assign(dir, std::move(fresh)).first;
    }
    auto it = known->second.names.find(want);
    if (it != known->second.names.end()) names = it->second;
  }
  for (const std::string& n : names)
    if (accept(path(n))) return n;
  return "";
}
