// Processes on posix_spawn (never through a shell) and the shell's "open" emulation. A program name
// is first looked up in the program map (file name without regard to case, so "…\Varnex.exe" finds
// the entry for "Varnex.exe"), then in the in-process runners tests register, then through the path
// layer. ShellExecute(Ex) is recorded, never run, with a scriptable result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/wintypes.h"

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using STARTUPINFO = STARTUPINFOW;
using LPSTARTUPINFOW = STARTUPINFOW*;
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

#define STARTF_USESHOWWINDOW 0x00000001
// hStdInput, hStdOutput and hStdError name the child's standard files (file handles of CreateFileW;
// another or a null handle leaves that descriptor as inherited). In-process runners ignore them.
#define STARTF_USESTDHANDLES 0x00000100
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define STILL_ACTIVE 259
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Command line split as the host does ("quoted args", backslashes before quotes).
TVX_PLATFORM_API BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine,
                                     LPSECURITY_ATTRIBUTES processAttr, LPSECURITY_ATTRIBUTES threadAttr,
                                     BOOL inheritHandles, DWORD flags, LPVOID environment, LPCWSTR currentDir,
                                     STARTUPINFOW* startup, PROCESS_INFORMATION* info);
// Waits for a process (real waiting: the child is a real program). 0 ms polls.
TVX_PLATFORM_API DWORD WaitForSingleObject(HANDLE h, DWORD ms);
// Returns at once: the stand-in has no input queue to wait on.
TVX_PLATFORM_API DWORD WaitForInputIdle(HANDLE process, DWORD ms);
// STILL_ACTIVE until the child ends, then its exit status.
TVX_PLATFORM_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
TVX_PLATFORM_API BOOL TerminateProcess(HANDLE process, UINT exitCode);
TVX_PLATFORM_API DWORD GetProcessId(HANDLE process);
TVX_PLATFORM_API HANDLE GetCurrentProcess();
#define CreateProcess CreateProcessW

// --- Threads and events (real waits: they synchronise real threads).
#define CREATE_SUSPENDED 0x00000004
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
// Runs start(param) on a new thread at once (CREATE_SUSPENDED is not supported and fails).
TVX_PLATFORM_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                                     LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                                     LPDWORD threadId);
// STILL_ACTIVE until the thread's function returns, then its result.
TVX_PLATFORM_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
TVX_PLATFORM_API DWORD GetCurrentThreadId();
TVX_PLATFORM_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                                     LPCWSTR name);
TVX_PLATFORM_API BOOL SetEvent(HANDLE event);
TVX_PLATFORM_API BOOL ResetEvent(HANDLE event);
#define CreateEvent CreateEventW

// A handle whose wait another area implements (events, threads): wait(ms) returns WAIT_OBJECT_0 or
// WAIT_TIMEOUT; onClose runs when CloseHandle closes it.
TVX_PLATFORM_API HANDLE tvx_create_waitable_handle(std::function<DWORD(DWORD ms)> wait,
                                                   std::function<void()> onClose = {});

// Maps a program file name (e.g. L"Varnex.exe") to a real program (POSIX path); an empty path
// removes the entry.
TVX_PLATFORM_API void tvx_set_program_map(const wchar_t* programFileName, const std::string& posixPath);
// An in-process stand-in for a program: called during CreateProcessW with the program name and the
// arguments (after the program); its return value is the exit code and the process has ended when
// CreateProcessW returns. A null function removes the runner.
using TvxProgramRunner =
    std::function<int(const std::wstring& program, const std::vector<std::wstring>& args)>;
TVX_PLATFORM_API void tvx_set_program_runner(const wchar_t* programFileName, TvxProgramRunner runner);
TVX_PLATFORM_API void tvx_clear_programs();
// Every CreateProcessW call: program as given, the full command line, and whether it started.
struct TvxProcessRecord {
  std::wstring application;
  std::wstring commandLine;
  bool started = false;
};
TVX_PLATFORM_API std::vector<TvxProcessRecord> tvx_process_records();
TVX_PLATFORM_API void tvx_clear_process_records();
// Splits a command line as the host's C run time does.
TVX_PLATFORM_API std::vector<std::wstring> tvx_split_command_line(const wchar_t* commandLine);

// --- Shell execution (recorded).
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_NOASYNC 0x00000100
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31
struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOW;
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
// Returns the scripted result as an HINSTANCE (> 32 is success; default 42).
TVX_PLATFORM_API HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                         LPCWSTR directory, INT show);
// TRUE when the scripted result is > 32; with SEE_MASK_NOCLOSEPROCESS hProcess is a handle of a
// process that has already ended with exit code 0.
TVX_PLATFORM_API BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
#define ShellExecute ShellExecuteW
#define ShellExecuteEx ShellExecuteExW

struct TvxShellRecord {
  std::wstring verb;
  std::wstring file;
  std::wstring parameters;
  std::wstring directory;
  int show = 0;
  bool idList = false;
};
// The result the next ShellExecute calls give (sticky until changed; default 42).
TVX_PLATFORM_API void tvx_shell_set_result(int result);
TVX_PLATFORM_API std::vector<TvxShellRecord> tvx_shell_records();
TVX_PLATFORM_API void tvx_shell_clear_records();
