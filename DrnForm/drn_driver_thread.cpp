// The open-dialog driver bound to the host's file dialog, on its worker thread.
//
// The worker moves in lockstep with the command thread: it runs only while the command thread,
// advancing the clock past the end of the worker's sleep, waits for it to sleep again. Window
// calls from the worker therefore never meet the command thread's, and a run with `>> wait` lines
// is deterministic.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "drn_module.h"
#include "drn_opendlg.h"
#include "mfc/winuser.h"
#include "win/clock.h"
#include "win/keyboard.h"
#include "win/paths.h"

namespace {

const wchar_t kDialogTitle[] = L"ﾌｧｲﾙを選択";

DrnHookShared g_shared;
WNDPROC g_previous = nullptr;
HWND g_hooked = nullptr;
int g_hookFlags = 0;

struct Lockstep {
  std::mutex mu;
  std::condition_variable cv;
  bool workerAsleep = false;  // the worker waits in Sleep (or has not started its turn)
  bool granted = false;
  bool quit = false;
  bool finished = false;
  DWORD wake = 0;
  int listener = 0;
  std::thread thread;
} g_step;

// Worker side: hands the turn back and waits until the clock has passed `ms` from now.
void WorkerSleep(DWORD ms) {
  std::unique_lock<std::mutex> lock(g_step.mu);
  g_step.wake = GetTickCount() + ms;
  g_step.workerAsleep = true;
  g_step.granted = false;
  g_step.cv.notify_all();
  g_step.cv.wait(lock, [] { return g_step.granted || g_step.quit; });
  g_step.workerAsleep = false;
}

// Command-thread side, on every move of the clock.
void OnClock(DWORD now) {
  std::unique_lock<std::mutex> lock(g_step.mu);
  if (g_step.finished || !g_step.workerAsleep || static_cast<LONG>(now - g_step.wake) < 0) return;
  g_step.granted = true;
  g_step.cv.notify_all();
  g_step.cv.wait(lock, [] { return g_step.finished || (g_step.workerAsleep && !g_step.granted); });
}

class RealPort : public DrnDialogPort {
 public:
  HWND FindDialog() override {
    HWND w = FindWindowW(nullptr, kDialogTitle);
    if (!w) return nullptr;
    HWND owner = GetWindow(w, GW_OWNER);
    return owner == adsw_acadMainWnd() || ::GetParent(w) == adsw_acadMainWnd() ? w : nullptr;
  }
  std::vector<HWND> Children(HWND parent) override {
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
  }
  int ControlId(HWND w) override { return GetDlgCtrlID(w); }
  std::wstring ClassName(HWND w) override {
    wchar_t buf[256] = L"";
    GetClassNameW(w, buf, 256);
    return buf;
  }
  HWND FirstChild(HWND w) override { return GetWindow(w, GW_CHILD); }
  bool IsVisible(HWND w) override { return IsWindowVisible(w) != FALSE; }
  std::wstring GetText(HWND w) override {
    wchar_t buf[256] = L"";
    GetWindowTextW(w, buf, 256);
    return buf;
  }
  void SetText(HWND w, const std::wstring& text) override { SetWindowTextW(w, text.c_str()); }
  void Focus(HWND w) override { SetFocus(w); }
  void Activate(HWND w) override { SetActiveWindow(w); }
  void Post(HWND w, UINT msg, WPARAM wp, LPARAM lp) override { PostMessageW(w, msg, wp, lp); }
  bool Hook(HWND dialog) override;
  void Sleep(DWORD ms) override { WorkerSleep(ms); }
  bool EscapeDown() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
  bool SetCurrentFolder(const std::wstring& folder) override { return SetCurrentDirectoryW(folder.c_str()) != FALSE; }
  bool ProbeFile(const std::wstring& path) override {
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    GetFileSize(h, nullptr);
    CloseHandle(h);
    return true;
  }
  void Print(const std::wstring& text) override { acutPrintf(L"%s", text.c_str()); }
} g_port;

LRESULT CALLBACK Drn_OpenDialogHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Drn_HookBefore(g_shared, g_port, g_hookFlags, msg, wp);
  WNDPROC previous = g_previous;
  LRESULT r = previous ? CallWindowProcW(previous, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_DESTROY) {
    if (previous) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    g_previous = nullptr;
    g_hooked = nullptr;
    Drn_HookAfterDestroy(g_shared);
  }
  return r;
}

bool RealPort::Hook(HWND dialog) {
  if (g_hooked == dialog) return false;
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Drn_OpenDialogHook)));
  g_hooked = dialog;
  return true;
}

void WorkerMain(std::wstring path, int sendType, int ovwFlags, int delay) {
  {
    DrnOpenDialogDriver driver(g_port, g_shared, std::move(path), sendType, ovwFlags, delay);
    driver.Run();
    Drn_State().sendType = driver.sendType();
  }
  std::lock_guard<std::mutex> lock(g_step.mu);
  g_step.finished = true;
  g_step.cv.notify_all();
}

}  // namespace

void Drn_StartOpenDialogDriver() {
  Drn_StopOpenDialogDriver();
  DrnState& st = Drn_State();
  g_hookFlags = st.ovwFlags;
  {
    std::lock_guard<std::mutex> lock(g_step.mu);
    g_step.workerAsleep = false;
    g_step.granted = false;
    g_step.quit = false;
    g_step.finished = false;
  }
  g_step.listener = tvx_clock_add_listener(&OnClock);
  g_step.thread = std::thread(WorkerMain, std::wstring(st.fetchedPath), st.sendType, st.ovwFlags, st.stepDelay);
  // The worker's first turn (up to its first sleep) runs before the command thread goes on.
  std::unique_lock<std::mutex> lock(g_step.mu);
  g_step.cv.wait(lock, [] { return g_step.workerAsleep || g_step.finished; });
}

void Drn_StopOpenDialogDriver() {
  if (!g_step.thread.joinable()) return;
  g_shared.stop = true;
  {
    std::lock_guard<std::mutex> lock(g_step.mu);
    g_step.quit = true;
    g_step.cv.notify_all();
  }
  g_step.thread.join();
  tvx_clock_remove_listener(g_step.listener);
  g_step.listener = 0;
}

void Drn_ReleaseOpenDialogHook() {
  // The hook outlives the driver until its dialog goes; a module being unloaded takes it off first.
  if (g_hooked && g_previous) SetWindowLongPtrW(g_hooked, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  g_hooked = nullptr;
  g_previous = nullptr;
}
