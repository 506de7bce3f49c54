// The path layer and the file functions. Product code spells paths the Windows way; every file
// function takes "\" or "/" separators, collapses runs of them, resolves "." and "..", and finds
// each component of an existing path without regard to case (new names keep the case given).
// Drive table: "C:" is the sandbox (env TVX_SANDBOX) or "/", and when C: is not "/" the whole file
// system is reachable as "Z:". Paths handed back are in Windows form with a drive letter and "\".
#pragma once

#include <cstdint>
#include <string>

#include "win/wintypes.h"

// --- Conversions between the two forms.
// Windows form (absolute, relative to the current folder, or already POSIX) -> existing POSIX path
// with the case found on disk; components that do not exist keep the case given.
TVX_PLATFORM_API std::string tvx_to_posix(const wchar_t* path);
TVX_PLATFORM_API std::string tvx_to_posix(const std::wstring& path);
// POSIX path -> Windows form through the drive table ("/sandbox/a/b" -> "C:\a\b").
TVX_PLATFORM_API std::wstring tvx_to_windows(const std::string& posixPath);
// Normalizes a Windows-form path lexically: absolute with drive, "\" separators, no "." or "..".
TVX_PLATFORM_API std::wstring tvx_normalize_windows_path(const wchar_t* path);

// --- Drive table.
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6
struct TvxDrive {
  std::string root;  // POSIX folder the letter stands for
  UINT type = DRIVE_FIXED;
  std::wstring label;       // volume label
  std::wstring remoteName;  // network drives: "\\server\share"
  bool ready = true;
  std::uint64_t freeBytes = 10ull * 1024 * 1024 * 1024;
  std::uint64_t totalBytes = 100ull * 1024 * 1024 * 1024;
  DWORD serial = 0x12345678;
};
// Adds or replaces a drive (letter 'A'..'Z'); an empty root removes it.
TVX_PLATFORM_API void tvx_set_drive(wchar_t letter, const TvxDrive& drive);
TVX_PLATFORM_API void tvx_remove_drive(wchar_t letter);
// Back to the default table (C: from TVX_SANDBOX, Z: = "/").
TVX_PLATFORM_API void tvx_reset_drives();
TVX_PLATFORM_API bool tvx_get_drive(wchar_t letter, TvxDrive* out);

TVX_PLATFORM_API UINT GetDriveTypeW(LPCWSTR root);
TVX_PLATFORM_API DWORD GetLogicalDrives();
TVX_PLATFORM_API BOOL GetDiskFreeSpaceExW(LPCWSTR dir, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                                          ULARGE_INTEGER* totalFree);
TVX_PLATFORM_API BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                                        LPDWORD freeClusters, LPDWORD totalClusters);
TVX_PLATFORM_API BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize,
                                            LPDWORD serial, LPDWORD maxComponentLength, LPDWORD fsFlags,
                                            LPWSTR fsName, DWORD fsNameSize);
#define UNIVERSAL_NAME_INFO_LEVEL 1
#define NO_ERROR_NET 0
#define ERROR_NOT_CONNECTED 2250L
TVX_PLATFORM_API DWORD WNetGetConnectionW(LPCWSTR localName, LPWSTR remoteName, LPDWORD length);

// --- Current, temporary, full paths.
TVX_PLATFORM_API DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buf);
TVX_PLATFORM_API BOOL SetCurrentDirectoryW(LPCWSTR path);
// env TVX_TEMP (else TMPDIR, else /tmp) in Windows form with a trailing "\".
TVX_PLATFORM_API DWORD GetTempPathW(DWORD size, LPWSTR buf);
// "<dir>\<first 3 of prefix><hex>.TMP"; unique 0 picks a free number and creates the file.
TVX_PLATFORM_API UINT GetTempFileNameW(LPCWSTR dir, LPCWSTR prefix, UINT unique, LPWSTR out);
TVX_PLATFORM_API DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buf, LPWSTR* filePart);
TVX_PLATFORM_API DWORD GetLongPathNameW(LPCWSTR shortPath, LPWSTR longPath, DWORD size);
TVX_PLATFORM_API DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size);

// --- File attributes and search.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
// Directories report exactly FILE_ATTRIBUTE_DIRECTORY; files FILE_ATTRIBUTE_ARCHIVE, plus READONLY
// when the owner may not write and HIDDEN when the name starts with ".".
TVX_PLATFORM_API DWORD GetFileAttributesW(LPCWSTR path);
TVX_PLATFORM_API BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
// Patterns with "*" and "?" match names without regard to case ("*.*" matches every name); a
// folder other than a drive root also lists "." and "..", as on the host.
TVX_PLATFORM_API HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
TVX_PLATFORM_API BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
TVX_PLATFORM_API BOOL FindClose(HANDLE find);

// Alternate streams: the unnamed data stream "::$DATA" first, then each sidecar as ":<name>:$DATA".
// FindClose ends the search.
struct WIN32_FIND_STREAM_DATA {
  LARGE_INTEGER StreamSize;
  WCHAR cStreamName[MAX_PATH + 36];
};
enum STREAM_INFO_LEVELS { FindStreamInfoStandard = 0, FindStreamInfoMaxInfoLevel };
TVX_PLATFORM_API HANDLE FindFirstStreamW(LPCWSTR path, STREAM_INFO_LEVELS level, LPVOID data, DWORD flags);
TVX_PLATFORM_API BOOL FindNextStreamW(HANDLE find, LPVOID data);

// --- Files as handles.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
// Sharing is enforced among the opens of this process: an open whose access or share mode
// conflicts with an open handle of the same file fails with ERROR_SHARING_VIOLATION.
TVX_PLATFORM_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode,
                                    LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                                    HANDLE templateFile);
TVX_PLATFORM_API BOOL ReadFile(HANDLE file, LPVOID buf, DWORD toRead, LPDWORD read, LPVOID overlapped);
TVX_PLATFORM_API BOOL WriteFile(HANDLE file, LPCVOID buf, DWORD toWrite, LPDWORD written, LPVOID overlapped);
TVX_PLATFORM_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
TVX_PLATFORM_API BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
TVX_PLATFORM_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
TVX_PLATFORM_API BOOL SetEndOfFile(HANDLE file);
TVX_PLATFORM_API BOOL FlushFileBuffers(HANDLE file);
// Creation time is kept by the platform (extended attribute "user.tvx.ctime") since Linux has none.
TVX_PLATFORM_API BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
TVX_PLATFORM_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                                  const FILETIME* lastWrite);

// --- Whole-file operations. Copy, move and delete carry the file's alternate streams, which are
// sidecar files named "<file>:<stream>" in the same folder.
TVX_PLATFORM_API BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
TVX_PLATFORM_API BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008
TVX_PLATFORM_API BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
TVX_PLATFORM_API BOOL DeleteFileW(LPCWSTR path);
TVX_PLATFORM_API BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
TVX_PLATFORM_API BOOL RemoveDirectoryW(LPCWSTR path);

// --- Time conversions used with file times (100 ns units since 1601-01-01 UTC).
TVX_PLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
TVX_PLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
TVX_PLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);
TVX_PLATFORM_API BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
TVX_PLATFORM_API LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
TVX_PLATFORM_API BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time);
TVX_PLATFORM_API BOOL DosDateTimeToFileTime(WORD date, WORD time, FILETIME* ft);

// --- Path helpers of the shell library (buffers of MAX_PATH characters).
TVX_PLATFORM_API LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file);
TVX_PLATFORM_API BOOL PathAppendW(LPWSTR path, LPCWSTR more);
TVX_PLATFORM_API BOOL PathFileExistsW(LPCWSTR path);
TVX_PLATFORM_API BOOL PathIsDirectoryW(LPCWSTR path);
TVX_PLATFORM_API BOOL PathRemoveFileSpecW(LPWSTR path);
TVX_PLATFORM_API LPWSTR PathFindFileNameW(LPCWSTR path);
TVX_PLATFORM_API LPWSTR PathFindExtensionW(LPCWSTR path);
TVX_PLATFORM_API BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR ext);
TVX_PLATFORM_API void PathRemoveExtensionW(LPWSTR path);
TVX_PLATFORM_API LPWSTR PathAddBackslashW(LPWSTR path);
TVX_PLATFORM_API LPWSTR PathRemoveBackslashW(LPWSTR path);
// ";"-separated specs, wildcards "*" and "?", without regard to case.
TVX_PLATFORM_API BOOL PathMatchSpecW(LPCWSTR file, LPCWSTR spec);
// Wildcard match of one name against one pattern, without regard to case.
TVX_PLATFORM_API bool tvx_wildcard_match(const wchar_t* pattern, const wchar_t* name);

#define GetFileAttributes GetFileAttributesW
#define SetFileAttributes SetFileAttributesW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
#define CreateFile CreateFileW
#define CopyFile CopyFileW
#define MoveFile MoveFileW
#define MoveFileEx MoveFileExW
#define DeleteFile DeleteFileW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
#define GetFullPathName GetFullPathNameW
#define GetLongPathName GetLongPathNameW
#define GetShortPathName GetShortPathNameW
#define GetDriveType GetDriveTypeW
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExW
#define GetDiskFreeSpace GetDiskFreeSpaceW
#define GetVolumeInformation GetVolumeInformationW
#define WNetGetConnection WNetGetConnectionW
#define PathCombine PathCombineW
#define PathAppend PathAppendW
#define PathFileExists PathFileExistsW
#define PathIsDirectory PathIsDirectoryW
#define PathRemoveFileSpec PathRemoveFileSpecW
#define PathFindFileName PathFindFileNameW
#define PathFindExtension PathFindExtensionW
#define PathRenameExtension PathRenameExtensionW
#define PathRemoveExtension PathRemoveExtensionW
#define PathAddBackslash PathAddBackslashW
#define PathRemoveBackslash PathRemoveBackslashW
#define PathMatchSpec PathMatchSpecW
