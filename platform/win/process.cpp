#include "win/process.h"
#include "win/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
#include "win/modules.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/registry_batch.h"
#include "win/win_internal.h"
#include "win/outside.h"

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
  int channel = -1;  // the parent's end of the child's event channel
  int pidfd = -1;    // readable when the child ends (where the kernel has pidfds)
  std::string inbox;  // bytes read from the channel, not yet a whole message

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
    // The child's stream ends with the handle: a child still asking for lines gets the end.
    if (channel >= 0) close(channel);
    if (pidfd >= 0) close(pidfd);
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

// The program map travels to children as TVX_PROGRAM_MAP: one "KEY=PATH" a line.
constexpr const char* kProgramMapVariable = "TVX_PROGRAM_MAP";

// The map a parent handed down, so that a program started by a started program finds the same
// programs.
std::map<std::wstring, std::string> InheritedProgramMap() {
  std::map<std::wstring, std::string> m;
  const char* v = std::getenv(kProgramMapVariable);
  std::string text = v ? v : "";
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(at, end - at);
    at = end + 1;
    size_t eq = entry.find('=');
    if (eq == 0 || eq == std::string::npos || eq + 1 == entry.size()) continue;
    m[FoldUpper(tvx_utf8_to_wide(entry.substr(0, eq)))] = entry.substr(eq + 1);
  }
  return m;
}

std::map<std::wstring, std::string>& ProgramMap() {
  static auto* m = new std::map<std::wstring, std::string>(InheritedProgramMap());
  return *m;
}

// The map as a child gets it ("" when empty); a path with a line break cannot travel and stays home.
std::string ProgramMapForChild() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string out;
  for (const auto& [key, path] : ProgramMap()) {
    std::string name = tvx_wide_to_utf8(key);
    if (path.find('\n') != std::string::npos || name.find('\n') != std::string::npos) continue;
    if (!out.empty()) out += '\n';
    out += name + "=" + path;
  }
  return out;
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

// --- The event channel: one message a line, a kind letter then the text with "\\", "\n" and "\r"
// escaped. Child to parent: "L<text>" transcript text, "R<prompt>" a request for the next line.
// Parent to child: "D<line>" the line, "E" the end of the stream.

std::string Escape(const std::wstring& text) {
  std::string u = tvx_wide_to_utf8(text), out;
  for (char c : u) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += text[i];
    }
  }
  return tvx_utf8_to_wide(out);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SendMessageLine(int fd, char kind, const std::wstring& text) {
  return WriteAll(fd, std::string(1, kind) + Escape(text) + "\n");
}

TvxChildStreamHooks& Hooks() {
  static auto* h = new TvxChildStreamHooks();
  return *h;
}
std::mutex g_hooks_mutex;

TvxChildStreamHooks CurrentHooks() {
  std::lock_guard<std::mutex> lock(g_hooks_mutex);
  return Hooks();
}

// Handles the whole messages in the inbox: shows text, answers requests (unless the child has ended).
void HandleInbox(ProcessObject& p, bool answer) {
  size_t nl;
  while ((nl = p.inbox.find('\n')) != std::string::npos) {
    std::string msg = p.inbox.substr(0, nl);
    p.inbox.erase(0, nl + 1);
    if (msg.empty()) continue;
    TvxChildStreamHooks hooks = CurrentHooks();
    if (msg[0] == 'L') {
      if (hooks.show) hooks.show(Unescape(msg.substr(1)));
    } else if (msg[0] == 'R' && answer && p.channel >= 0) {
      std::wstring line;
      bool ok = hooks.takeLine && hooks.takeLine(Unescape(msg.substr(1)), &line);
      if (!(ok ? SendMessageLine(p.channel, 'D', line) : SendMessageLine(p.channel, 'E', L""))) {
        close(p.channel);
        p.channel = -1;
      }
    }
  }
}

// Reads what the channel holds (waiting up to ms for something: the child's message or its end,
// -1 without limit) and handles it. False when nothing happened in time.
bool ServeChannel(ProcessObject& p, int ms) {
  if (p.channel < 0) {
    if (ms != 0) {
      if (p.pidfd >= 0) {
        pollfd f{p.pidfd, POLLIN, 0};
        poll(&f, 1, ms);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms < 0 || ms > 10 ? 10 : ms));
      }
    }
    return false;
  }
  pollfd fds[2] = {{p.channel, POLLIN, 0}, {p.pidfd, POLLIN, 0}};
  int nfds = p.pidfd >= 0 ? 2 : 1;
  int wait = ms;
  if (p.pidfd < 0 && (ms < 0 || ms > 10)) wait = 10;  // the child's end is only seen by polling
  int r = poll(fds, static_cast<nfds_t>(nfds), wait);
  if (r <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
  char buf[4096];
  ssize_t n = recv(p.channel, buf, sizeof buf, MSG_DONTWAIT);
  if (n <= 0) {
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      close(p.channel);
      p.channel = -1;
    }
    return n == 0;
  }
  p.inbox.append(buf, static_cast<size_t>(n));
  HandleInbox(p, true);
  return true;
}

// After the child ended: what it wrote before is still in the channel.
void DrainChannel(ProcessObject& p) {
  if (p.channel < 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = recv(p.channel, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    p.inbox.append(buf, static_cast<size_t>(n));
  }
  HandleInbox(p, false);
  close(p.channel);
  p.channel = -1;
}

// True once the child has ended (its last text handled).
bool Ended(ProcessObject& p) {
  if (!p.Poll(false)) return false;
  DrainChannel(p);
  return true;
}

std::string PosixTempDir() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, buf);
  std::string t = n ? tvx_to_posix(buf) : "";
  while (t.size() > 1 && t.back() == '/') t.pop_back();
  return t;
}

// The run's own settings a child inherits, over what the environment (given or this process's) says.
std::vector<std::string> ChildEnvironment(LPVOID environment, DWORD flags, int channelFd) {
  std::vector<std::string> env;
  if (environment && (flags & CREATE_UNICODE_ENVIRONMENT)) {
    for (const wchar_t* e = static_cast<const wchar_t*>(environment); *e; e += wcslen(e) + 1)
      env.push_back(tvx_wide_to_utf8(e));
  } else {
    for (char** e = environ; e && *e; ++e) env.push_back(*e);
  }
  TvxDrive c;
  std::vector<std::pair<std::string, std::string>> run = {
      {"TVX_REGISTRY", tvx_registry_path()},
      {"TVX_TEMP", PosixTempDir()},
      {"TVX_SANDBOX", tvx_get_drive(L'C', &c) ? c.root : std::string()},
      {"TVX_INSTALL_DIR", tvx_install_dir()},
      {kProgramMapVariable, ProgramMapForChild()},
      {"TVX_EVENT_CHANNEL", channelFd >= 0 ? std::to_string(channelFd) : std::string()}};
  for (const auto& entry : run) {
    const std::string prefix = entry.first + "=";
    std::erase_if(env, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    if (!entry.second.empty()) env.push_back(prefix + entry.second);
  }
  return env;
}

// The child's end of its channel is this descriptor number in the child.
constexpr int kChildChannelFd = 3;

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
  // The child's event channel: a socket pair whose child end becomes descriptor 3 in the child.
  int pair[2] = {-1, -1};
  bool channel = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0;
  if (channel && pair[1] == kChildChannelFd) {
    int moved = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    close(pair[1]);
    pair[1] = moved;
    channel = moved >= 0;
  }
  std::vector<std::string> envStore = ChildEnvironment(environment, flags, channel ? kChildChannelFd : -1);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (channel) posix_spawn_file_actions_adddup2(&actions, pair[1], kChildChannelFd);
  if (startup && (startup->dwFlags & STARTF_USESTDHANDLES)) {
    const HANDLE standard[3] = {startup->hStdInput, startup->hStdOutput, startup->hStdError};
    for (int target = 0; target < 3; ++target) {
      int fd = standard[target] ? tvxwin::FileHandleFd(standard[target]) : -1;
      if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, target);
    }
  }
  if (currentDir && *currentDir) {
    std::string dir = tvx_to_posix(currentDir);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  }
  pid_t pid = 0;
  std::fflush(nullptr);  // what the parent wrote comes before what the child writes to the same output
  int rc = posix_spawn(&pid, posix.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  tvx_registry_batch_refresh();  // the child may write to the registry from now on
  if (channel) close(pair[1]);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    record.started = rc == 0;
    ProcessRecords().push_back(record);
  }
  if (rc != 0) {
    if (channel) close(pair[0]);
    return Fail(tvx_error_from_errno(rc));
  }
  auto proc = std::make_shared<ProcessObject>();
  proc->pid = pid;
  proc->channel = channel ? pair[0] : -1;
#ifdef SYS_pidfd_open
  proc->pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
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
  // The reads after the wait see what the child wrote to the registry.
  struct Refresh {
    ~Refresh() { tvx_registry_batch_refresh(); }
  } refresh;
  // The child is a real program, so this wait is real (bounded by ms); its channel is served meanwhile.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
  for (bool first = true;; first = false) {
    if (Ended(*p)) return WAIT_OBJECT_0;
    int left = -1;
    if (ms != INFINITE) {
      auto now = std::chrono::steady_clock::now();
      if (!first && now >= deadline) return WAIT_TIMEOUT;
      left = now >= deadline ? 0
                             : static_cast<int>(
                                   std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
    }
    // A poll (0 ms) still answers the child, so that a loop of polls never starves it.
    ServeChannel(*p, left);
  }
}

DWORD tvx_wait_for_handles(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                           const std::function<bool()>& wake) {
  if (count == 0 && !wake && ms == INFINITE) return WAIT_FAILED;
  std::vector<std::shared_ptr<ProcessObject>> procs;
  for (DWORD i = 0; i < count; ++i) {
    auto obj = tvxwin::GetHandle(handles[i]);
    if (!obj) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    if (auto p = std::dynamic_pointer_cast<ProcessObject>(obj)) procs.push_back(p);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
  std::vector<bool> done(count, false);
  for (;;) {
    bool all = true;
    for (DWORD i = 0; i < count; ++i) {
      if (!done[i]) done[i] = WaitForSingleObject(handles[i], 0) == WAIT_OBJECT_0;
      if (done[i] && !waitAll) return WAIT_OBJECT_0 + i;
      all = all && done[i];
    }
    if (waitAll && count > 0 && all) return WAIT_OBJECT_0;
    if (wake && wake()) return WAIT_OBJECT_0 + count;
    if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    // Block a short turn on the children (their channels and ends), else sleep it.
    int turn = 10;
    if (ms != INFINITE) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                      .count();
      turn = static_cast<int>(std::max<long long>(0, std::min<long long>(turn, left)));
    }
    std::vector<pollfd> fds;
    for (auto& p : procs) {
      if (p->channel >= 0) fds.push_back({p->channel, POLLIN, 0});
      if (p->pidfd >= 0) fds.push_back({p->pidfd, POLLIN, 0});
    }
    if (fds.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(turn));
    } else {
      poll(fds.data(), static_cast<nfds_t>(fds.size()), turn);
      for (auto& p : procs) ServeChannel(*p, 0);
    }
  }
}

DWORD WaitForInputIdle(HANDLE process, DWORD ms) {
  return 0;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto p = tvxwin::GetHandleAs<ProcessObject>(process);
  if (!p || !exitCode) return Fail(ERROR_INVALID_HANDLE);
  tvx_registry_batch_refresh();  // a loop asking until the child ends then reads what it wrote
  // A loop asking until the child ends serves its channel and waits a short turn each time, so it
  // neither spins nor starves the child.
  if (!Ended(*p)) {
    ServeChannel(*p, 10);
    Ended(*p);
  }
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
  DrainChannel(*p);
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

std::string tvx_program_map_lookup(const wchar_t* programFileName) {
  if (!programFileName) return "";
  std::lock_guard<std::mutex> lock(g_mutex);
  auto m = ProgramMap().find(MapKey(programFileName));
  return m == ProgramMap().end() ? std::string() : m->second;
}

void tvx_map_built_programs() {
  std::string dir = tvx_install_dir();
  for (const wchar_t* name : {L"Varnex.exe", L"KestrunSav.exe"}) {
    if (!tvx_program_map_lookup(name).empty()) continue;
    std::wstring stem = name;
    stem.erase(stem.size() - 4);
    for (const std::wstring& file : {stem, std::wstring(name)}) {
      std::string found = tvx_to_posix(tvx_to_windows(dir) + L"\\" + file);
      struct stat st;
      if (!found.empty() && stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(found.c_str(), X_OK) == 0) {
        tvx_set_program_map(name, found);
        break;
      }
    }
  }
}

bool tvx_map_program_option(const std::string& value, std::string* why) {
  size_t eq = value.find('=');
  std::string name = eq == std::string::npos ? "" : value.substr(0, eq);
  std::string path = eq == std::string::npos ? "" : value.substr(eq + 1);
  struct stat st;
  if (eq == std::string::npos || name.empty() || path.empty()) {
    if (why) *why = "--program needs NAME=PATH: " + value;
    return false;
  }
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
    if (why) *why = "--program " + name + ": no executable file " + path;
    return false;
  }
  tvx_set_program_map(tvx_utf8_to_wide(name).c_str(), path);
  return true;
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
  // An item given by its id list is shown by its path.
  if (record.idList && record.file.empty())
    record.file = tvx_shell_idlist_path(static_cast<LPCITEMIDLIST>(info->lpIDList));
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

// --- Event channel: the child's side and the hooks -----------------------------------------------

void tvx_set_child_stream_hooks(TvxChildStreamHooks hooks) {
  std::lock_guard<std::mutex> lock(g_hooks_mutex);
  Hooks() = std::move(hooks);
}

namespace {
std::mutex g_parent_mutex;
int g_parent_fd = -2;  // -2: not looked up yet
std::string g_parent_inbox;

// The channel from the parent, taken once from the environment; the variable is removed so that
// this process's own children get channels of their own.
int ParentChannel() {
  if (g_parent_fd != -2) return g_parent_fd;
  g_parent_fd = -1;
  const char* v = std::getenv("TVX_EVENT_CHANNEL");
  if (v && *v) {
    int fd = std::atoi(v);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      g_parent_fd = fd;
    }
    unsetenv("TVX_EVENT_CHANNEL");
  }
  return g_parent_fd;
}
}  // namespace

bool tvx_parent_channel_open() {
  std::lock_guard<std::mutex> lock(g_parent_mutex);
  return ParentChannel() >= 0;
}

bool tvx_parent_channel_take_line(const std::wstring& prompt, std::wstring* line) {
  std::lock_guard<std::mutex> lock(g_parent_mutex);
  int fd = ParentChannel();
  if (fd < 0 || !SendMessageLine(fd, 'R', prompt)) return false;
  for (;;) {
    size_t nl = g_parent_inbox.find('\n');
    if (nl != std::string::npos) {
      std::string msg = g_parent_inbox.substr(0, nl);
      g_parent_inbox.erase(0, nl + 1);
      if (msg.empty()) continue;
      if (msg[0] == 'D') {
        if (line) *line = Unescape(msg.substr(1));
        return true;
      }
      return false;  // "E": the parent's stream has ended
    }
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the parent is gone
    g_parent_inbox.append(buf, static_cast<size_t>(n));
  }
}

void tvx_parent_channel_show(const std::wstring& text) {
  std::lock_guard<std::mutex> lock(g_parent_mutex);
  int fd = ParentChannel();
  if (fd >= 0 && !text.empty()) SendMessageLine(fd, 'L', text);
}
