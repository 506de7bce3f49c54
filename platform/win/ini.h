// Private-profile INI files, the environment and the OS version. INI files are read in CP932 (a
// UTF-16LE or UTF-8 file with BOM is also read) and written in CP932 with CR LF; sections and keys
// compare without regard to case. A file name without folder lives in the Windows folder.
#pragma once

#include "win/wintypes.h"

// GetPrivateProfileIntW gives 0 for a negative value, the default for a missing key.
// Copies the value (blanks trimmed, one pair of surrounding quotes removed) cut at size-1
// characters and returns the length copied. A null section lists the section names, a null key
// the keys of the section (each terminated, the list ending with an empty string). A missing
// file, section or key gives the default.
TVX_PLATFORM_API DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                                LPWSTR buf, DWORD size, LPCWSTR fileName);
TVX_PLATFORM_API UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// "key=value" strings, each terminated, the list ending with an empty string.
TVX_PLATFORM_API DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buf, DWORD size, LPCWSTR fileName);
TVX_PLATFORM_API DWORD GetPrivateProfileSectionNamesW(LPWSTR buf, DWORD size, LPCWSTR fileName);
// A null key deletes the section, a null value deletes the key. Creates the file when missing.
TVX_PLATFORM_API BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                                 LPCWSTR fileName);
TVX_PLATFORM_API BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
#define WritePrivateProfileString WritePrivateProfileStringW
#define WritePrivateProfileSection WritePrivateProfileSectionW

// --- Environment. Names compare without regard to case; "windir" and "SystemRoot" are
// "C:\WINDOWS" unless set.
#define ERROR_ENVVAR_NOT_FOUND 203L
// Returns the length without terminator, or the size needed (with terminator) when buf is too small,
// or 0 with ERROR_ENVVAR_NOT_FOUND.
TVX_PLATFORM_API DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buf, DWORD size);
// A null value removes the variable.
TVX_PLATFORM_API BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
// "%VAR%" expansion; unknown names stay as written. Returns the size needed with terminator.
TVX_PLATFORM_API DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size);
TVX_PLATFORM_API UINT GetWindowsDirectoryW(LPWSTR buf, UINT size);
TVX_PLATFORM_API UINT GetSystemDirectoryW(LPWSTR buf, UINT size);
TVX_PLATFORM_API DWORD GetCurrentProcessId();
TVX_PLATFORM_API BOOL GetComputerNameW(LPWSTR buf, LPDWORD size);
TVX_PLATFORM_API BOOL GetUserNameW(LPWSTR buf, LPDWORD size);

#define GetEnvironmentVariable GetEnvironmentVariableW
#define SetEnvironmentVariable SetEnvironmentVariableW
#define ExpandEnvironmentStrings ExpandEnvironmentStringsW
#define GetWindowsDirectory GetWindowsDirectoryW
#define GetSystemDirectory GetSystemDirectoryW
#define GetComputerName GetComputerNameW
#define GetUserName GetUserNameW

// --- OS version: always 10.0 (build 19045, Windows NT platform).
#define VER_PLATFORM_WIN32_NT 2
struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using OSVERSIONINFO = OSVERSIONINFOW;
using OSVERSIONINFOEX = OSVERSIONINFOEXW;
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
using LPOSVERSIONINFO = OSVERSIONINFOW*;
// Fills the structure (the extended fields too when dwOSVersionInfoSize says so).
TVX_PLATFORM_API BOOL GetVersionExW(OSVERSIONINFOW* info);
inline BOOL GetVersionExW(OSVERSIONINFOEXW* info) {
  return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(info));
}
#define GetVersionEx GetVersionExW
