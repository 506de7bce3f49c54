#include "win/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/win_internal.h"

extern char** environ;

// The UI layer's transcript line (platform/mfc/ui_events.h); weak so that the OS layer runs alone.
TVX_PLATFORM_API void tvx_ui_note(const std::wstring& line) __attribute__((weak));

using tvxwin::FoldUpper;

namespace {

struct ProcessObject : tvxwin::KernelObject {
  std::mutex mutex;
  pid_t pid = 0;
  bool exited = false;
  DWORD exitCode = STILL_ACTIVE;

  // Reaps the child if it has ended; true once it has.
  bool Poll(bool block) {
    std::lock_guard<std::mutex> lock(mutex);
    if (exited) return true;
    int status = 0;
    pid_t r = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) {
      exited = true;
      exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1u;
    } else if (r < 0 && errno == ECHILD) {
      exited = true;
      if (exitCode == STILL_ACTIVE) exitCode = 1;
    }
    return exited;
  }

  ~ProcessObject() override {
    // Closing the handle never ends the child; reap it in the background so no zombie remains.
    if (!exited && pid > 0) {
      pid_t p = pid;
      std::thread([p] {
        int st;
        waitpid(p, &st, 0);
      }).detach();
    }
  }
};

// A thread's shared state: the thread keeps it alive after its handle is closed.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

// A thread (or the primary thread of a started process, which counts as ended at once).
struct ThreadObject : tvxwin::KernelObject {
  std::shared_ptr<ThreadState> state = std::make_shared<ThreadState>();
  ThreadObject() = default;
  explicit ThreadObject(bool ended) {
    state->finished = ended;
    state->exitCode = 0;
  }
};

struct EventObject : tvxwin::KernelObject {
  std::mutex mutex;
  std::condition_variable cv;
  bool manualReset = false;
  bool signaled = false;
};

template <typename Pred>
bool WaitOn(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms, Pred pred) {
  if (ms == INFINITE) {
    cv.wait(lock, pred);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(ms), pred);
}

struct Waitable : tvxwin::KernelObject {
  std::function<DWORD(DWORD)> wait;
  std::function<void()> onClose;
  ~Waitable() override {
    if (onClose) onClose();
  }
};

std::mutex g_mutex;
std::map<std::wstring, std::string>& ProgramMap() {
  static auto* m = new std::map<std::wstring, std::string>();
  return *m;
}
std::map<std::wstring, TvxProgramRunner>& Runners() {
  static auto* m = new std::map<std::wstring, TvxProgramRunner>();
  return *m;
}
std::vector<TvxProcessRecord>& ProcessRecords() {
  static auto* v = new std::vector<TvxProcessRecord>();
  return *v;
}
std::vector<TvxShellRecord>& ShellRecords() {
  static auto* v = new std::vector<TvxShellRecord>();
  return *v;
}
int g_shell_result = 42;
std::optional<int> g_shell_next_result;
std::vector<TvxHelpRecord>& HelpRecords() {
  static auto* v = new std::vector<TvxHelpRecord>();
  return *v;
}

void Note(const std::wstring& line) {
  if (tvx_ui_note) tvx_ui_note(line);
}

// Takes the result of this call (g_mutex held): the one-shot result first.
std::optional<int> TakeNextResultLocked() {
  std::optional<int> r = g_shell_next_result;
  g_shell_next_result.reset();
  return r;
}

void NoteShell(const TvxShellRecord& r) {
  Note(L"[UI] shell " + (r.verb.empty() ? std::wstring(L"open") : r.verb) + L" \"" + r.file + L"\" \"" +
       r.parameters + L"\"");
}

std::wstring FilePart(const std::wstring& p) {
  std::size_t s = p.find_last_of(L"\\/");
  return s == std::wstring::npos ? p : p.substr(s + 1);
}

std::wstring MapKey(const std::wstring& program) {
  std::wstring f = FilePart(program);
  if (f.find(L'.') == std::wstring::npos) f += L".exe";
  return FoldUpper(f);
}

HANDLE FinishedProcess(DWORD exitCode) {
  auto p = std::make_shared<ProcessObject>();
  p->exited = true;
  p->exitCode = exitCode;
  return tvxwin::AddHandle(p);
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

std::vector<std::wstring> tvx_split_command_line(const wchar_t* commandLine) {
  std::vector<std::wstring> args;
  if (!commandLine) return args;
  const wchar_t* p = commandLine;
  while (*p == L' ' || *p == L'\t') ++p;
  if (!*p) return args;
  // The program name: quoted or up to the first blank, backslashes taken literally.
  std::wstring first;
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') first += *p++;
    if (*p == L'"') ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') first += *p++;
  }
  args.push_back(first);
  for (;;) {
    while (*p == L' ' || *p == L'\t') ++p;
    if (!*p) break;
    std::wstring arg;
    bool quoted = false;
    while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
      if (*p == L'\\') {
        std::size_t n = 0;
        while (*p == L'\\') {
          ++n;
          ++p;
        }
        if (*p == L'"') {
          arg.append(n / 2, L'\\');
          if (n % 2) {
            arg += L'"';
            ++p;
          }
        } else {
          arg.append(n, L'\\');
        }
      } else if (*p == L'"') {
        if (quoted && p[1] == L'"') {
          arg += L'"';
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        arg += *p++;
      }
    }
    args.push_back(arg);
  }
  return args;
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttr,
                    LPSECURITY_ATTRIBUTES threadAttr, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDir, STARTUPINFOW* startup, PROCESS_INFORMATION* info) {
  std::vector<std::wstring> words = tvx_split_command_line(commandLine);
  std::wstring program = application ? std::wstring(application) : (words.empty() ? L"" : words[0]);
  std::vector<std::wstring> args(words.size() > 1 ? words.begin() + 1 : words.end(), words.end());
  if (info) *info = PROCESS_INFORMATION{};
  TvxProcessRecord record{application ? application : L"", commandLine ? commandLine : L"", false};
  if (program.empty()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ProcessRecords().push_back(record);
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::wstring key = MapKey(program);
  TvxProgramRunner runner;
  std::string posix;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto r = Runners().find(key);
    if (r != Runners().end()) runner = r->second;
    auto m = ProgramMap().find(key);
    if (m != ProgramMap().end()) posix = m->second;
  }
  if (runner) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      record.started = true;
      ProcessRecords().push_back(record);
    }
    int code = runner(program, args);
    if (info) {
      info->hProcess = FinishedProcess(static_cast<DWORD>(code));
      info->hThread = tvxwin::AddHandle(std::make_shared<ThreadObject>(true));
    }
    return TRUE;
  }
  if (posix.empty()) {
    std::wstring withExe = program;
    if (FilePart(withExe).find(L'.') == std::wstring::npos) withExe += L".exe";
    posix = tvx_to_posix(withExe);
  }
  struct stat st;
  if (posix.empty() || stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      access(posix.c_str(), X_OK) != 0) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ProcessRecords().push_back(record);
    return Fail(ERROR_FILE_NOT_FOUND);
  }
  std::vector<std::string> argStore;
  argStore.push_back(posix);
  for (const auto& a : args) argStore.push_back(tvx_wide_to_utf8(a));
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  std::vector<char*> envp;
  char** envArg = environ;
  if (environment && (flags & CREATE_UNICODE_ENVIRONMENT)) {
    for (const wchar_t* e = static_cast<const wchar_t*>(environment); *e; e += wcslen(e) + 1)
      envStore.push_back(tvx_wide_to_utf8(e));
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    envArg = envp.data();
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (currentDir && *currentDir) {
    std::string dir = tvx_to_posix(currentDir);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, posix.c_str(), &actions, nullptr, argv.data(), envArg);
  posix_spawn_file_actions_destroy(&actions);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    record.started = rc == 0;
    ProcessRecords().push_back(record);
  }
  if (rc != 0) return Fail(tvx_error_from_errno(rc));
  auto proc = std::make_shared<ProcessObject>();
  proc->pid = pid;
  if (info) {
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
    info->hProcess = tvxwin::AddHandle(proc);
    info->hThread = tvxwin::AddHandle(std::make_shared<ThreadObject>(true));
  } else {
    tvxwin::AddHandle(proc);  // never closed by the caller, as on the host
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
  auto obj = tvxwin::GetHandle(h);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (auto w = std::dynamic_pointer_cast<Waitable>(obj)) return w->wait ? w->wait(ms) : WAIT_OBJECT_0;
  if (auto t = std::dynamic_pointer_cast<ThreadObject>(obj)) {
    std::unique_lock<std::mutex> lock(t->state->mutex);
    return WaitOn(lock, t->state->done, ms, [&] { return t->state->finished; }) ? WAIT_OBJECT_0
                                                                                : WAIT_TIMEOUT;
  }
  if (auto e = std::dynamic_pointer_cast<EventObject>(obj)) {
    std::unique_lock<std::mutex> lock(e->mutex);
    if (!WaitOn(lock, e->cv, ms, [&] { return e->signaled; })) return WAIT_TIMEOUT;
    if (!e->manualReset) e->signaled = false;
    return WAIT_OBJECT_0;
  }
  auto p = std::dynamic_pointer_cast<ProcessObject>(obj);
  if (!p) return WAIT_OBJECT_0;
  if (ms == INFINITE) return p->Poll(true) ? WAIT_OBJECT_0 : WAIT_FAILED;
  // The child is a real program, so this wait is real (bounded by ms).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (p->Poll(false)) return WAIT_OBJECT_0;
    if (std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

DWORD WaitForInputIdle(HANDLE process, DWORD ms) {
  return 0;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto p = tvxwin::GetHandleAs<ProcessObject>(process);
  if (!p || !exitCode) return Fail(ERROR_INVALID_HANDLE);
  p->Poll(false);
  std::lock_guard<std::mutex> lock(p->mutex);
  *exitCode = p->exited ? p->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto p = tvxwin::GetHandleAs<ProcessObject>(process);
  if (!p) return Fail(ERROR_INVALID_HANDLE);
  if (p->Poll(false)) return Fail(ERROR_ACCESS_DENIED);
  kill(p->pid, SIGKILL);
  p->Poll(true);
  std::lock_guard<std::mutex> lock(p->mutex);
  p->exitCode = exitCode;
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  auto p = tvxwin::GetHandleAs<ProcessObject>(process);
  if (process == GetCurrentProcess()) return static_cast<DWORD>(getpid());
  return p ? static_cast<DWORD>(p->pid) : 0;
}

HANDLE GetCurrentProcess() {
  return INVALID_HANDLE_VALUE;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId) {
  if (!start || (flags & CREATE_SUSPENDED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ThreadObject>();
  std::shared_ptr<ThreadState> state = obj->state;
  HANDLE h = tvxwin::AddHandle(obj);
  std::thread t([state, start, param] {
    DWORD r = start(param);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->exitCode = r;
    state->finished = true;
    state->done.notify_all();
  });
  if (threadId) *threadId = static_cast<DWORD>(std::hash<std::thread::id>()(t.get_id()));
  t.detach();
  return h;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto t = tvxwin::GetHandleAs<ThreadObject>(thread);
  if (!t || !exitCode) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(t->state->mutex);
  *exitCode = t->state->finished ? t->state->exitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD GetCurrentThreadId() {
  return static_cast<DWORD>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  auto e = std::make_shared<EventObject>();
  e->manualReset = manualReset;
  e->signaled = initialState;
  return tvxwin::AddHandle(e);
}

BOOL SetEvent(HANDLE event) {
  auto e = tvxwin::GetHandleAs<EventObject>(event);
  if (!e) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(e->mutex);
  e->signaled = true;
  if (e->manualReset) {
    e->cv.notify_all();
  } else {
    e->cv.notify_one();
  }
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto e = tvxwin::GetHandleAs<EventObject>(event);
  if (!e) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(e->mutex);
  e->signaled = false;
  return TRUE;
}

HANDLE tvx_create_waitable_handle(std::function<DWORD(DWORD ms)> wait, std::function<void()> onClose) {
  auto w = std::make_shared<Waitable>();
  w->wait = std::move(wait);
  w->onClose = std::move(onClose);
  return tvxwin::AddHandle(w);
}

void tvx_set_program_map(const wchar_t* programFileName, const std::string& posixPath) {
  if (!programFileName) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (posixPath.empty()) {
    ProgramMap().erase(MapKey(programFileName));
  } else {
    ProgramMap()[MapKey(programFileName)] = posixPath;
  }
}

void tvx_set_program_runner(const wchar_t* programFileName, TvxProgramRunner runner) {
  if (!programFileName) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (runner) {
    Runners()[MapKey(programFileName)] = std::move(runner);
  } else {
    Runners().erase(MapKey(programFileName));
  }
}

void tvx_clear_programs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ProgramMap().clear();
  Runners().clear();
}

std::vector<TvxProcessRecord> tvx_process_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return ProcessRecords();
}

void tvx_clear_process_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ProcessRecords().clear();
}

// --- Shell -----------------------------------------------------------------------------------------

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show) {
  TvxShellRecord record{verb ? verb : L"", file ? file : L"", parameters ? parameters : L"",
                        directory ? directory : L"", show, false};
  int result;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ShellRecords().push_back(record);
    result = TakeNextResultLocked().value_or(g_shell_result);
  }
  NoteShell(record);
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(result));
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  TvxShellRecord record{info->lpVerb ? info->lpVerb : L"", info->lpFile ? info->lpFile : L"",
                        info->lpParameters ? info->lpParameters : L"",
                        info->lpDirectory ? info->lpDirectory : L"", info->nShow,
                        (info->fMask & SEE_MASK_IDLIST) && info->lpIDList};
  std::optional<int> scripted;
  int result;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ShellRecords().push_back(record);
    scripted = TakeNextResultLocked();
    result = g_shell_result;
  }
  NoteShell(record);
  // As the OS: an empty name or a file that is not there is not found (an address such as
  // "https://..." or "mailto:..." is handed to its program as it is). A scripted result wins.
  std::wstring file = record.file;
  bool address = file.find(L':') != std::wstring::npos && file.find(L':') > 1;
  if (scripted) {
    result = *scripted;
  } else if (!record.idList &&
             (file.empty() || (!address && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES))) {
    result = SE_ERR_FNF;
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(result));
  info->hProcess = nullptr;
  if (result <= 32) {
    DWORD err = result == SE_ERR_FNF            ? ERROR_FILE_NOT_FOUND
                : result == SE_ERR_PNF          ? ERROR_PATH_NOT_FOUND
                : result == SE_ERR_ACCESSDENIED ? ERROR_ACCESS_DENIED
                : result == SE_ERR_NOASSOC      ? 1155L  // ERROR_NO_ASSOCIATION
                                                : ERROR_INVALID_FUNCTION;
    return Fail(err);
  }
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = FinishedProcess(0);
  return TRUE;
}

void tvx_shell_set_result(int result) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_shell_result = result;
}

std::vector<TvxShellRecord> tvx_shell_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return ShellRecords();
}

void tvx_shell_clear_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ShellRecords().clear();
}

void tvx_shell_set_next_result(int result) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_shell_next_result = result;
}

// --- HTML Help ---------------------------------------------------------------------------------------

HWND HtmlHelpW(HWND, LPCWSTR file, UINT command, DWORD_PTR data) {
  TvxHelpRecord r;
  r.command = command;
  r.file = file ? file : L"";
  if (r.file.rfind(L"ms-its:", 0) == 0 || r.file.rfind(L"MS-ITS:", 0) == 0) r.file.erase(0, 7);
  std::size_t sep = r.file.find(L"::");
  if (sep != std::wstring::npos) {
    r.topic = r.file.substr(sep + 2);
    if (!r.topic.empty() && (r.topic[0] == L'/' || r.topic[0] == L'\\')) r.topic.erase(0, 1);
    r.file.erase(sep);
  } else if (command == HH_DISPLAY_TOPIC && data) {
    r.topic = reinterpret_cast<const wchar_t*>(data);
  } else if (command == HH_HELP_CONTEXT) {
    r.topic = std::to_wstring(static_cast<unsigned long>(data));
  }
  if (command == HH_DISPLAY_TEXT_POPUP && data) {
    const auto* popup = reinterpret_cast<const HH_POPUP*>(data);
    r.topic = popup->pszText ? popup->pszText : L"";
  }
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    HelpRecords().push_back(r);
  }
  if (command == HH_CLOSE_ALL) return nullptr;
  Note(L"[UI] help \"" + r.file + L"\" \"" + r.topic + L"\"");
  // No viewer exists; the caller only tests the handle for null.
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF0001));
}

std::vector<TvxHelpRecord> tvx_help_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return HelpRecords();
}

void tvx_help_clear_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  HelpRecords().clear();
}
