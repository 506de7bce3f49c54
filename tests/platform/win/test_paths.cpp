// The path layer and the file functions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "test_support.h"
#include "win/reparse.h"
#include "win/win.h"

namespace {

// The two strings are simply joined, so a relative part has to bring its own leading slash;
// without an argument the result is the bare sandbox root.
std::string Sb(const std::string& rel = "") {
  return tvxtest::SandboxDir() + rel;
}

// Both files are written first because most rows expect the case of the names on disk, not the
// case of the input.
TEST(PathLayer, WindowsPathsMapIntoTheSandbox) {
  tvxtest::WriteFile(Sb("/Tolvex/CFG/TX_SCALE.DAT"), "x");
  tvxtest::WriteFile(Sb("/Tolvex/Symbols/zidivuv/A.sld"), "x");
  struct Case {
    const wchar_t* in;
    std::string out;
  };
  // The fourth row cancels "Symbols\.." and drops ".", leaving Tolvex\CFG\TX_SCALE.DAT. The row
  // with "New File.Txt" mixes two rules: "cfg" exists and becomes "CFG", while the last part
  // matches nothing and passes through unchanged.
  const Case cases[] = {
      {L"C:\\Tolvex\\CFG\\TX_SCALE.DAT", Sb("/Tolvex/CFG/TX_SCALE.DAT")},
      {L"c:\\tolvex\\cfg\\tx_scale.dat", Sb("/Tolvex/CFG/TX_SCALE.DAT")},   // case found on disk
      {L"C:/Tolvex//Cfg\\\\TX_SCALE.DAT", Sb("/Tolvex/CFG/TX_SCALE.DAT")},  // separators collapse
      {L"C:\\Tolvex\\Symbols\\..\\CFG\\.\\TX_SCALE.DAT", Sb("/Tolvex/CFG/TX_SCALE.DAT")},
      {L"C:\\TOLVEX\\SYMBOLS\\ZIDIVUV\\A.SLD",
       Sb("/Tolvex/Symbols/zidivuv/A.sld")},                               // upper-cased by a caller
      {L"C:\\Tolvex\\cfg\\New File.Txt", Sb("/Tolvex/CFG/New File.Txt")},  // new names keep their case
      {L"C:\\..\\..\\Tolvex", Sb("/Tolvex")},                              // never above the root
      {L"C:\\", Sb("")},
  };
  for (const auto& c : cases) EXPECT_EQ(tvx_to_posix(c.in), c.out) << c.in;
  // An unknown drive letter gives an empty string, so a caller has to test for that before using
  // the result as a host path.
  EXPECT_EQ(tvx_to_posix(L"Q:\\nothing"), "");  // no such drive
}

TEST(PathLayer, PosixPathsComeBackInWindowsForm) {
  EXPECT_EQ(tvx_to_windows(Sb("/Tolvex/CFG")), L"C:\\Tolvex\\CFG");
  EXPECT_EQ(tvx_to_windows(Sb()), L"C:\\");
  EXPECT_EQ(tvx_to_windows("/usr/share"), L"Z:\\usr\\share");  // outside the sandbox
  EXPECT_EQ(tvx_to_posix(L"Z:\\usr\\share"), "/usr/share");
  // This works on the text alone: the letter is upper-cased, "b/.." cancels out, slashes turn into
  // backslashes and the trailing one goes. The folders a and c are not created here.
  EXPECT_EQ(tvx_normalize_windows_path(L"c:/a/b/../c/"), L"C:\\a\\c");
}

TEST(PathLayer, CurrentFolderAndRelativeNames) {
  tvxtest::WriteFile(Sb("/Work/Sub/file.txt"), "x");
  // The current folder is state of the whole process, and the relative look-ups below resolve
  // against it. It is set in lower case and reported back as "Work", the name on disk.
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
  wchar_t cur[MAX_PATH];
  // On success the count leaves out the terminator: "C:\Work" has seven characters.
  ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, cur), 7u);
  EXPECT_STREQ(cur, L"C:\\Work");
  EXPECT_EQ(tvx_to_posix(L"sub\\FILE.TXT"), Sb("/Work/Sub/file.txt"));
  // A leading backslash without a drive starts at the root of the current drive. Taken relative to
  // the current folder it would give /Work/Work.
  EXPECT_EQ(tvx_to_posix(L"\\Work"), Sb("/Work"));
  wchar_t full[MAX_PATH];
  wchar_t* filePart = nullptr;
  ASSERT_GT(GetFullPathNameW(L"..\\Work\\sub\\x.dwg", MAX_PATH, full, &filePart), 0u);
  EXPECT_STREQ(full, L"C:\\Work\\sub\\x.dwg");
  // The file part is a pointer into the buffer "full", so it is valid just as long as that buffer
  // is unchanged.
  EXPECT_STREQ(filePart, L"x.dwg");
  // A result larger than the buffer size passed in is how a caller learns that the buffer was too
  // small; here 8 is more than 3.
  EXPECT_EQ(GetCurrentDirectoryW(3, cur), 8u);  // size needed with the terminator
  EXPECT_FALSE(SetCurrentDirectoryW(L"C:\\NoSuchFolder"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(PathLayer, DriveTable) {
  TvxDrive cd;
  cd.root = Sb("/cdrom");
  cd.type = DRIVE_CDROM;
  cd.label = L"DISC";
  // The root folder is created on the host below, yet the drive calls still have to fail with "not
  // ready". This flag decides that, not whether the folder exists.
  cd.ready = false;
  mkdir(cd.root.c_str(), 0777);
  // The letter is given in lower case and looked up as E: afterwards, so the table has to treat
  // both cases as one drive.
  tvx_set_drive(L'e', cd);
  TvxDrive net;
  net.root = Sb("/net");
  net.type = DRIVE_REMOTE;
  net.remoteName = L"\\\\server\\share";
  tvx_set_drive(L'N', net);

  EXPECT_EQ(GetDriveTypeW(L"C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveTypeW(L"E:\\"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  DWORD mask = GetLogicalDrives();
  // Bit n of the mask stands for the letter n places after A, so bit 2 is C: and bit 4 is E:.
  EXPECT_TRUE(mask & (1u << 2));
  EXPECT_TRUE(mask & (1u << 4));
  ULARGE_INTEGER freeBytes;
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"E:\\", &freeBytes, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  WIN32_FIND_DATAW fd;
  EXPECT_EQ(FindFirstFileW(L"E:\\x\\*.*", &fd), INVALID_HANDLE_VALUE);  // no medium: whatever the path
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  EXPECT_EQ(FindFirstFileW(L"Q:\\*.*", &fd), INVALID_HANDLE_VALUE);  // no such drive
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &freeBytes, nullptr, nullptr));
  wchar_t remote[64];
  // The length is both input and output: it goes in as the buffer's capacity in characters. It is
  // set to 64 again before the next call so that this one can't have changed it.
  DWORD len = 64;
  EXPECT_EQ(WNetGetConnectionW(L"N:", remote, &len), static_cast<DWORD>(NO_ERROR));
  EXPECT_STREQ(remote, L"\\\\server\\share");
  len = 64;
  // C: is a known drive but has no remote name, which is reported as "not connected".
  EXPECT_EQ(WNetGetConnectionW(L"C:", remote, &len), static_cast<DWORD>(ERROR_NOT_CONNECTED));
  // Translating a path does not depend on the medium: E: is not ready and its paths still map
  // below its root.
  EXPECT_EQ(tvx_to_posix(L"e:\\x"), Sb("/cdrom/x"));
  // The sandbox root belongs to C: and also contains /cdrom, so two drives match this path.
  // Choosing the shorter root would give C:\cdrom\x.
  EXPECT_EQ(tvx_to_windows(Sb("/cdrom/x")), L"E:\\x");  // the longest root wins
  // The drive table outlives the test, so the added drives have to go before other tests run. The
  // next check shows that E: is unknown again.
  tvx_reset_drives();
  EXPECT_EQ(GetDriveTypeW(L"E:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(PathLayer, TempPathAndTempFiles) {
  wchar_t temp[MAX_PATH];
  // The returned length leaves out the terminator, which makes temp[n - 1] the last character of
  // the path.
  DWORD n = GetTempPathW(MAX_PATH, temp);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(temp[n - 1], L'\\');
  // The trailing backslash is dropped in translation. The variable TVX_TEMP has to be set, as a
  // std::string can't be built from the null that getenv would return.
  EXPECT_EQ(tvx_to_posix(temp), std::string(getenv("TVX_TEMP")));
  wchar_t name[MAX_PATH];
  // A number of zero asks for a free name and creates the file. Just the first three characters of
  // the prefix count, so "TvxPrefix" gives a name that starts with "Tvx" after the n characters of
  // the folder.
  UINT u = GetTempFileNameW(temp, L"TvxPrefix", 0, name);
  ASSERT_NE(u, 0u);
  std::wstring s = name;
  EXPECT_EQ(s.substr(0, n + 3), std::wstring(temp) + L"Tvx");
  EXPECT_EQ(s.substr(s.size() - 4), L".TMP");
  EXPECT_NE(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // created
  wchar_t second[MAX_PATH];
  // The first file still exists, so the second call with the same prefix has to arrive at another
  // number.
  ASSERT_NE(GetTempFileNameW(temp, L"Tvx", 0, second), 0u);
  EXPECT_STRNE(name, second);
  // A number other than zero is used as given, returned unchanged and written in hexadecimal: 0x1F
  // with "abc" becomes abc1F.TMP.
  EXPECT_EQ(GetTempFileNameW(temp, L"abc", 0x1F, second), 0x1Fu);
  EXPECT_EQ(std::wstring(second), std::wstring(temp) + L"abc1F.TMP");
}

TEST(Files, AttributesAndErrors) {
  tvxtest::WriteFile(Sb("/Attr/file.txt"), "abc");
  tvxtest::WriteFile(Sb("/Attr/ro.txt"), "abc");
  // Taking away the write permission on the host is what the read-only attribute has to reflect.
  chmod(Sb("/Attr/ro.txt").c_str(), 0444);
  // The whole value is compared here, so a stray extra bit fails the test. The read-only check
  // further down masks a single bit and leaves the others open.
  EXPECT_EQ(GetFileAttributesW(L"C:\\Attr"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));  // exactly
  EXPECT_EQ(GetFileAttributesW(L"C:\\attr\\FILE.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(L"C:\\Attr\\ro.txt") & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  struct Case {
    const wchar_t* path;
    DWORD error;
  };
  // The two codes tell apart a missing file in an existing folder and a missing folder, and
  // callers can branch on the difference.
  const Case missing[] = {{L"C:\\Attr\\none.txt", ERROR_FILE_NOT_FOUND},
                          {L"C:\\NoDir\\none.txt", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : missing) {
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  // A plain POSIX unlink looks at the permissions of the folder, not at those of the file, so the
  // refusal has to come from a check of the file's own mode.
  EXPECT_FALSE(DeleteFileW(L"C:\\Attr\\ro.txt"));  // the host refuses read-only files
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // FILE_ATTRIBUTE_NORMAL clears the read-only state; without this step the deletion below would
  // be refused again.
  EXPECT_TRUE(SetFileAttributesW(L"C:\\Attr\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(L"C:\\Attr\\RO.TXT"));
  EXPECT_TRUE(PathFileExistsW(L"c:\\attr\\file.txt"));
  EXPECT_TRUE(PathIsDirectoryW(L"C:\\ATTR"));
  EXPECT_FALSE(PathIsDirectoryW(L"C:\\Attr\\file.txt"));
}

// A folder reached through a symbolic link says so, in the listing and on its own, so that a walk
// of a tree that links back into itself can leave it out.
TEST(Files, LinkedFoldersAreReparsePoints) {
  std::filesystem::create_directories(Sb("/Tree/Sub"));
  // The link points to its own ancestor, so Sub\Back\Sub\Back and so on would go on without end
  // for a walk that follows it.
  std::filesystem::create_directory_symlink(Sb("/Tree"), Sb("/Tree/Sub/Back"));
  EXPECT_EQ(GetFileAttributesW(L"C:\\Tree\\Sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(L"C:\\Tree\\Sub\\Back"),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  WIN32_FIND_DATAW fd;
  // "B*" leaves out "." and "..", so the first hit is the link itself.
  HANDLE h = FindFirstFileW(L"C:\\Tree\\Sub\\B*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, L"Back");
  EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  FindClose(h);
}

TEST(Files, FindWithWildcards) {
  // The set covers mixed case in the extension, a name outside ASCII and a name without a dot,
  // each of which one of the patterns below relies on.
  for (const char* f : {"a.dwg", "B.DWG", "c.txt", "Tvx設定_01.regx", "noext"})
    tvxtest::WriteFile(Sb("/Find/") + f, "x");
  mkdir(Sb("/Find/Sub").c_str(), 0777);
  // A named stream is an ordinary host file beside its owner, with the stream's name after a
  // colon. The listing has to filter it out or "*.*" would show it as a file.
  tvxtest::WriteFile(Sb("/Find/a.dwg:\x05SummaryInformation"), "stream");  // not listed
  // Returns the names in the order found, or an empty list if nothing matches. FindFirstFileW has
  // already filled in the first entry, hence the do loop, which stores a name before it asks for
  // the next.
  auto list = [](const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(pattern, &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(d.cFileName);
    while (FindNextFileW(h, &d));
    EXPECT_EQ(GetLastError(), 18u);  // ERROR_NO_MORE_FILES
    FindClose(h);
    return names;
  };
  using V = std::vector<std::wstring>;
  // The order counts because whole vectors are compared. It ignores case: a plain byte order would
  // put "B.DWG" before "a.dwg".
  EXPECT_EQ(list(L"C:\\Find\\*.dwg"), (V{L"a.dwg", L"B.DWG"}));
  EXPECT_EQ(list(L"c:\\find\\*.DWG"), (V{L"a.dwg", L"B.DWG"}));
  // "*.*" also matches names without a dot, such as "noext" and "Sub", and brings in the two dot
  // entries of a folder that is not a drive root.
  EXPECT_EQ(list(L"C:\\Find\\*.*"),
            (V{L".", L"..", L"a.dwg", L"B.DWG", L"c.txt", L"noext", L"Sub", L"Tvx設定_01.regx"}));
  EXPECT_EQ(list(L"C:\\Find\\Tvx設定_*.regx"), (V{L"Tvx設定_01.regx"}));
  EXPECT_EQ(list(L"C:\\Find\\?.txt"), (V{L"c.txt"}));
  // The dot in the pattern also matches the end of a name that has no extension.
  EXPECT_EQ(list(L"C:\\Find\\noext.*"), (V{L"noext"}));
  // Without a wildcard the search finds the folder itself, not what it contains, and returns its
  // name as it is on disk.
  EXPECT_EQ(list(L"C:\\FIND\\SUB"), (V{L"Sub"}));  // an existence test of a folder

  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(L"C:\\Find\\Sub", &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
  h = FindFirstFileW(L"C:\\Find\\a.dwg", &d);
  // The size is that of the one byte written to a.dwg; the six bytes of its named stream are not
  // added.
  EXPECT_EQ(d.nFileSizeLow, 1u);
  FindClose(h);
  // An existing folder without a match and a missing folder both return the invalid handle; the
  // last error alone tells them apart.
  EXPECT_EQ(FindFirstFileW(L"C:\\Find\\*.lin", &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(L"C:\\Nowhere\\*.*", &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(list(L"C:\\*.*").size() >= 1);  // a drive root has no "." entries
  for (const auto& n : list(L"C:\\*.*")) EXPECT_NE(n, L".");
}

TEST(Files, HandlesReadWriteAndShare) {
  // A share mode of 0 shuts out other opens until the handle is closed. CREATE_NEW also requires
  // that h.bin does not exist yet.
  HANDLE w = CreateFileW(L"C:\\h.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(w, "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  // An exclusive open makes every other open fail ("in use").
  EXPECT_EQ(CreateFileW(L"C:\\H.BIN", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Deleting counts as a use of the file too, so it is refused with the same code while w is open.
  EXPECT_FALSE(DeleteFileW(L"C:\\h.bin"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(CloseHandle(w));
  // A handle that is already closed has to be recognised and refused, not closed a second time.
  EXPECT_FALSE(CloseHandle(w));

  // Two opens go together when each one's share mode permits the access of the other. Both of
  // these read and both share reading.
  HANDLE r1 = CreateFileW(L"C:\\h.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE r2 = CreateFileW(L"C:\\h.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(r1, INVALID_HANDLE_VALUE);
  ASSERT_NE(r2, INVALID_HANDLE_VALUE);  // shared reads
  // The readers shared reading but not writing, so a writer is turned away while they are open.
  EXPECT_EQ(CreateFileW(L"C:\\h.bin", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(r1, nullptr), 5u);
  char buf[8] = {};
  // Asking for 8 bytes of a 5-byte file succeeds with a short count. The buffer starts zeroed, so
  // the three bytes left over end the string for the comparison below.
  ASSERT_TRUE(ReadFile(r1, buf, 8, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buf, "hello");
  // At the end of the file the call still returns TRUE, so a read loop has to stop on the count of
  // zero and not on the result.
  ASSERT_TRUE(ReadFile(r1, buf, 8, &n, nullptr));
  EXPECT_EQ(n, 0u);  // end of file
  CloseHandle(r1);
  CloseHandle(r2);

  // The readers are closed by now, so the failure comes from the existing file and not from
  // sharing.
  EXPECT_EQ(CreateFileW(L"C:\\h.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(CreateFileW(L"C:\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, TimesIncludingTheKeptCreationTime) {
  HANDLE h = CreateFileW(L"C:\\t.dwg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The third field is the day of the week, which the conversion ignores. The value is 3 February
  // 2001, 04:05:06.
  SYSTEMTIME st = {2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME created, written;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &created));
  // The two times differ in the year, so mixing up creation and last write would show.
  st.wYear = 2010;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &written));
  // The null in the middle leaves the last access time alone.
  ASSERT_TRUE(SetFileTime(h, &created, nullptr, &written));
  FILETIME c2, a2, w2;
  ASSERT_TRUE(GetFileTime(h, &c2, &a2, &w2));
  EXPECT_EQ(CompareFileTime(&w2, &written), 0);
  CloseHandle(h);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&w2, &back));
  EXPECT_EQ(back.wYear, 2010);
  EXPECT_EQ(back.wMinute, 5);
  WORD date = 0, time = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(&w2, &date, &time));
  // A DOS date holds the years since 1980 from bit 9 up, the month from bit 5 and the day in the
  // low five bits: 30 * 512 + 2 * 32 + 3 = 15427.
  EXPECT_EQ(date, ((2010 - 1980) << 9) | (2 << 5) | 3);
  // Creation time needs extended attributes; where the file system has them it is kept.
  std::uint64_t probe = 0;
  // Writing a trial attribute to the same file shows whether the file system takes user
  // attributes; where it does not, the creation time is not compared.
  if (setxattr(Sb("/t.dwg").c_str(), "user.tvx.probe", &probe, sizeof probe, 0) == 0)
    EXPECT_EQ(CompareFileTime(&c2, &created), 0);
}

TEST(Files, CopyMoveDeleteCarryAlternateStreams) {
  tvxtest::WriteFile(Sb("/D/plan.dwg"), "drawing");
  tvxtest::WriteFile(Sb("/D/plan.dwg:\x05SummaryInformation"), "remarks");
  // TRUE makes the copy fail if the target exists. It does not exist yet here, so the same call is
  // refused when it is repeated below.
  ASSERT_TRUE(CopyFileW(L"C:\\d\\PLAN.dwg", L"C:\\D\\copy.dwg", TRUE));
  EXPECT_EQ(tvxtest::ReadFile(Sb("/D/copy.dwg")), "drawing");
  EXPECT_EQ(tvxtest::ReadFile(Sb("/D/copy.dwg:\x05SummaryInformation")), "remarks");
  EXPECT_FALSE(CopyFileW(L"C:\\D\\plan.dwg", L"C:\\D\\copy.dwg", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileW(L"C:\\D\\plan.dwg", L"C:\\D\\copy.dwg", FALSE));

  EXPECT_FALSE(MoveFileW(L"C:\\D\\plan.dwg", L"C:\\D\\copy.dwg"));  // never replaces
  // A refused move reports another code than a refused copy, ERROR_ALREADY_EXISTS against
  // ERROR_FILE_EXISTS, so a caller can't use one test for both.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileW(L"C:\\D\\plan.dwg", L"C:\\D\\plan.bak"));
  // The stream is a separate host file, so renaming plan.dwg alone would leave it behind under the
  // old name.
  EXPECT_EQ(tvxtest::ReadFile(Sb("/D/plan.bak:\x05SummaryInformation")), "remarks");
  EXPECT_EQ(GetFileAttributesW(L"C:\\D\\plan.dwg"), INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(MoveFileExW(L"C:\\D\\plan.bak", L"C:\\D\\copy.dwg", MOVEFILE_REPLACE_EXISTING));

  // Streams: the unnamed one first, then each sidecar; "path:name" opens a sidecar.
  std::vector<std::wstring> streams;
  WIN32_FIND_STREAM_DATA sd;
  HANDLE fs = FindFirstStreamW(L"C:\\D\\copy.dwg", FindStreamInfoStandard, &sd, 0);
  ASSERT_NE(fs, INVALID_HANDLE_VALUE);
  do streams.push_back(sd.cStreamName);
  while (FindNextStreamW(fs, &sd));
  FindClose(fs);
  // Each entry has the form ":name:type". The unnamed stream has nothing between the colons, which
  // gives "::$DATA".
  EXPECT_EQ(streams, (std::vector<std::wstring>{L"::$DATA", L":\x05SummaryInformation:$DATA"}));
  HANDLE stream = CreateFileW(L"C:\\D\\copy.dwg:\x05SummaryInformation", GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(stream, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(stream, nullptr), 7u);
  CloseHandle(stream);

  ASSERT_TRUE(DeleteFileW(L"C:\\D\\copy.dwg"));
  struct stat st;
  // The host is asked directly, past the path layer. A stream left behind would attach itself to
  // the next file created as copy.dwg.
  EXPECT_NE(stat(Sb("/D/copy.dwg:\x05SummaryInformation").c_str(), &st), 0);
  EXPECT_FALSE(DeleteFileW(L"C:\\D\\copy.dwg"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A name given in another case is found in the folder as it is now, also when the folder's listing
// was kept from an earlier look-up: names added, removed or renamed since are seen.
TEST(PathLayer, NamesInAnotherCaseFollowChangesToTheFolder) {
  tvxtest::WriteFile(Sb("/Old/Plan.dwg"), "x");
  tvxtest::WriteFile(Sb("/Old/Detail.dwg"), "x");
  tvxtest::WriteFile(Sb("/Old/\xEF\xBC\xB0l\xC3\xA9n.dwg"), "x");  // full-width P, e acute
  // A folder that has just changed is read as it is.
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\\xFF30L\xC9N.DWG"), Sb("/Old/\xEF\xBC\xB0l\xC3\xA9n.dwg"));
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\plan.DWG"), Sb("/Old/Plan.dwg"));
  // "PLANS" begins with the stored name "Plan" but is longer; whole names have to match, so it
  // counts as new.
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\PLANS.DWG"), Sb("/Old/PLANS.DWG"));
  // A listing is kept only for a folder that has not changed for a few seconds.
  sleep(3);
  // Matching without regard to case goes beyond ASCII: the input has the capital of the stored e
  // acute. The look-up is repeated here because it may now be answered from a kept listing.
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\\xFF30L\xC9N.DWG"), Sb("/Old/\xEF\xBC\xB0l\xC3\xA9n.dwg"));
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\PLAN.DWG"), Sb("/Old/Plan.dwg"));
  EXPECT_EQ(tvx_to_posix(L"C:\\OLD\\plan.Dwg"), Sb("/Old/Plan.dwg"));
  // The rename goes straight to the host, so the layer is not told about it and has to notice the
  // change from the folder itself.
  ASSERT_EQ(std::rename(Sb("/Old/Detail.dwg").c_str(), Sb("/Old/Other.dwg").c_str()), 0);
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\DETAIL.DWG"), Sb("/Old/DETAIL.DWG"));  // a new name keeps its case
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\other.DWG"), Sb("/Old/Other.dwg"));
  ASSERT_EQ(std::remove(Sb("/Old/Plan.dwg").c_str()), 0);
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\PLAN.DWG"), Sb("/Old/PLAN.DWG"));
  // The name returns in another case than before. An outdated listing would still answer
  // "Plan.dwg", or find nothing and hand back "PLAN.DWG".
  tvxtest::WriteFile(Sb("/Old/plan.dwg"), "x");
  EXPECT_EQ(tvx_to_posix(L"C:\\old\\PLAN.DWG"), Sb("/Old/plan.dwg"));
}

// A target that holds the source's bytes is left as it is; one changed since (even to other bytes
// of the same size, and even after an earlier copy was recorded on it) or a changed source is
// copied again.
TEST(Files, CopyOverTheSameBytesAndOverAChangedTarget) {
  const std::string from = Sb("/C/module.arx"), to = Sb("/C/installed.arx");
  tvxtest::WriteFile(from, "module-1");
  // A source last written long ago, as an installed one is.
  timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
  // Both the access and the modification time are set back, so the source does not count as
  // recently changed.
  ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), old, 0), 0);
  ASSERT_TRUE(CopyFileW(L"C:\\C\\module.arx", L"C:\\C\\installed.arx", FALSE));
  struct stat first {};
  ASSERT_EQ(stat(to.c_str(), &first), 0);
  ASSERT_TRUE(CopyFileW(L"C:\\C\\module.arx", L"C:\\C\\installed.arx", FALSE));
  struct stat second {};
  ASSERT_EQ(stat(to.c_str(), &second), 0);
  // A copy that puts a new file in the target's place would change the inode number, so equal
  // numbers show that the target was left alone.
  EXPECT_EQ(second.st_ino, first.st_ino) << "the same bytes are not written again";
  EXPECT_EQ(tvxtest::ReadFile(to), "module-1");

  struct Change {
    const char* what;
    std::string file, bytes, expected;
  };
  // The order matters: the first row ends with "module-1" back in the target, which the changed
  // source of the second row then has to replace. The texts are eight bytes each, so a comparison
  // of sizes can't tell them apart.
  const Change changes[] = {
      {"target written over", to, "module-X", "module-1"},
      {"source written over", from, "module-2", "module-2"},
  };
  for (const Change& c : changes) {
    // Written in place, as another program would, with the size it had.
    FILE* f = std::fopen(c.file.c_str(), "r+b");
    ASSERT_NE(f, nullptr) << c.what;
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    // Setting the old time again leaves the source with the size and modification time it had
    // before, so the change has to be noticed by other means than these two.
    if (c.file == from) ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), old, 0), 0);
    ASSERT_TRUE(CopyFileW(L"C:\\C\\module.arx", L"C:\\C\\installed.arx", FALSE)) << c.what;
    EXPECT_EQ(tvxtest::ReadFile(to), c.expected) << c.what;
  }
}

TEST(Files, Directories) {
  EXPECT_TRUE(CreateDirectoryW(L"C:\\NewDir", nullptr));
  // The check for an existing folder ignores case, although a host file system may allow both
  // names side by side.
  EXPECT_FALSE(CreateDirectoryW(L"C:\\newdir", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // One level is created per call; a missing parent is an error and is not filled in.
  EXPECT_FALSE(CreateDirectoryW(L"C:\\Missing\\Child", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  tvxtest::WriteFile(Sb("/NewDir/f"), "x");
  EXPECT_FALSE(RemoveDirectoryW(L"C:\\NewDir"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // The folder has to be emptied first, as removal does not take its contents along.
  EXPECT_TRUE(DeleteFileW(L"C:\\NEWDIR\\F"));
  EXPECT_TRUE(RemoveDirectoryW(L"C:\\NEWDIR"));
}

TEST(ShellPaths, HelpersWorkOnText) {
  wchar_t buf[MAX_PATH];
  struct Combine {
    const wchar_t* dir;
    const wchar_t* file;
    const wchar_t* out;
  };
  // The second row climbs out of Tolvex before it descends into Data. In the third the second part
  // is absolute and replaces the folder altogether.
  const Combine combines[] = {
      {L"C:\\Tolvex\\", L"cfg", L"C:\\Tolvex\\cfg"},
      {L"C:\\Tolvex", L"..\\Data\\x.dat", L"C:\\Data\\x.dat"},
      {L"C:\\Tolvex", L"D:\\abs.txt", L"D:\\abs.txt"},
  };
  for (const auto& c : combines) {
    ASSERT_NE(PathCombineW(buf, c.dir, c.file), nullptr);
    EXPECT_STREQ(buf, c.out) << c.dir << L" + " << c.file;
  }
  // The steps from here to the last backslash change the same buffer in place, and each expects
  // the text the one before it left, so they can't be reordered.
  wcscpy(buf, L"C:\\Tolvex\\TvxGUI.arx");
  EXPECT_STREQ(PathFindFileNameW(buf), L"TvxGUI.arx");
  EXPECT_STREQ(PathFindExtensionW(buf), L".arx");
  ASSERT_TRUE(PathRenameExtensionW(buf, L".ini"));
  EXPECT_STREQ(buf, L"C:\\Tolvex\\TvxGUI.ini");
  // This cuts the file name together with the backslash in front of it.
  ASSERT_TRUE(PathRemoveFileSpecW(buf));
  EXPECT_STREQ(buf, L"C:\\Tolvex");
  PathAddBackslashW(buf);
  EXPECT_STREQ(buf, L"C:\\Tolvex\\");
  PathRemoveBackslashW(buf);
  EXPECT_STREQ(buf, L"C:\\Tolvex");
  // The pattern is a list divided by semicolons. The blank after the divider is skipped and case
  // is ignored, so "*.pdf" matches "a.PDF".
  EXPECT_TRUE(PathMatchSpecW(L"a.PDF", L"*.pmn; *.pdf"));
  EXPECT_FALSE(PathMatchSpecW(L"a.dwg", L"*.pmn;*.pdf"));
}

}  // namespace
