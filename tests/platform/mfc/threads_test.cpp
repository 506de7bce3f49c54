#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ed/msgbox.h"
#include "host.h"
#include "mfc/ui_events.h"
#include "test_support.h"

namespace {

constexpr UINT WM_PROGRESS = WM_APP + 1;
constexpr int IDC_STATUS = 100;

TvxDlgTemplate WaitTemplate() {
  TvxDlgTemplate t;
  t.caption = L"お待ちください";
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 160;
  t.cy = 50;
  t.items = {{IDC_STATUS, L"Static", L"処理中...", SS_LEFT, 7, 7, 140, 8},
             {IDCANCEL, L"Button", L"中止", BS_PUSHBUTTON | WS_TABSTOP, 55, 28, 50, 14}};
  return t;
}

// The block viewer's wait dialog: built and driven by a worker, shown while the command thread pumps.
class WaitDialog : public CDialog {
 public:
  std::vector<WPARAM> progress;  // WM_PROGRESS values in arrival order (command thread)
  int ticks = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetTimer(1, 100, nullptr);
    return TRUE;
  }
  void OnTimer(UINT_PTR) override { ++ticks; }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_PROGRESS) progress.push_back(wParam);
    return CDialog::WindowProc(msg, wParam, lParam);
  }
};

// Pumps (as the command thread does while a worker lives) until `done` or 10 s of real time.
template <class F>
bool PumpUntil(F done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    tvx_wait_pumping(20);
    std::this_thread::yield();
  }
  return true;
}

std::wstring Text(HWND h) {
  wchar_t buf[128];
  GetWindowTextW(h, buf, 128);
  return buf;
}

TEST(Threads, WorkerCreatesModelessDialogTheCommandThreadPumpsAndCloses) {
  std::atomic<HWND> created{nullptr};
  std::atomic<bool> finished{false};
  std::atomic<WaitDialog*> dlgSeen{nullptr};
  std::thread worker([&] {
    WaitDialog dlg;
    dlg.SetTemplate(WaitTemplate());
    ASSERT_TRUE(dlg.Create(0u, nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlgSeen = &dlg;
    created = dlg.m_hWnd;
    for (WPARAM i = 1; i <= 5; ++i) {
      dlg.SetDlgItemTextW(IDC_STATUS, (std::to_wstring(i) + L"/5").c_str());
      ::PostMessageW(dlg.m_hWnd, WM_PROGRESS, i, 0);
      std::this_thread::yield();
    }
    // Stays until the command thread has closed the window.
    while (::IsWindow(created.load())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished = true;
  });
  // The window is there before the worker has stored its handle.
  ASSERT_TRUE(PumpUntil([&] { return created.load() != nullptr; }));
  HWND dlg = FindWindowW(L"#32770", L"お待ちください");
  EXPECT_EQ(dlg, created.load());
  HWND status = GetDlgItem(dlg, IDC_STATUS);
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Text(status) == L"5/5"; }));
  ASSERT_TRUE(PumpUntil([&] { return dlgSeen.load() && dlgSeen.load()->progress.size() == 5; }));
  EXPECT_EQ(dlgSeen.load()->progress, (std::vector<WPARAM>{1, 2, 3, 4, 5}));  // posted order kept
  int before = dlgSeen.load()->ticks;
  tvx_wait_pumping(1000);
  EXPECT_GE(dlgSeen.load()->ticks, before + 9);  // its timer runs on the command thread's pump
  EXPECT_TRUE(DestroyWindow(dlg));
  ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
  worker.join();
  EXPECT_FALSE(IsWindow(dlg));
}

TEST(Threads, WorkerTypesIntoADialogAndEndsIt) {
  // The hand-off: the command thread shows a tool dialog, a worker fills its text and ends it.
  TvxDlgTemplate t = WaitTemplate();
  t.caption = L"受け渡し";
  CDialog dlg;
  dlg.SetTemplate(t);
  ASSERT_TRUE(dlg.Create(0u, nullptr));
  HWND h = dlg.m_hWnd;
  dlg.ShowWindow(SW_SHOW);
  std::atomic<int> step{0};
  std::thread worker([&] {
    HWND found = FindWindowW(nullptr, L"受け渡し");
    ::SetDlgItemTextW(found, IDC_STATUS, L"M10x1.5");
    wchar_t back[32] = {};
    ::GetDlgItemTextW(found, IDC_STATUS, back, 32);
    step = std::wstring(back) == L"M10x1.5" ? 1 : -1;
    ::EndDialog(found, IDOK);
    step = step == 1 ? 2 : -1;
  });
  ASSERT_TRUE(PumpUntil([&] { return step.load() != 0 && step.load() != 1; }));
  worker.join();
  EXPECT_EQ(step.load(), 2);
  EXPECT_FALSE(IsWindowVisible(h));  // a modeless dialog is only hidden by EndDialog
  wchar_t buf[32];
  GetDlgItemTextW(h, IDC_STATUS, buf, 32);
  EXPECT_STREQ(buf, L"M10x1.5");
}

std::atomic<int> g_workerTicks{0};

TEST(Threads, AWorkersFirstTimerTicksInTheCommandThreadsPump) {
  // The process's first timer starts the queue's watch of the clock, which the pump then looks at
  // with nothing else ordering the two threads (the relaxed flag); a ThreadSanitizer build shows a
  // data race there.
  std::atomic<UINT_PTR> id{0};
  std::atomic<bool> set{false};
  std::thread worker([&] {
    id = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++g_workerTicks; });
    set.store(true, std::memory_order_relaxed);
  });
  while (!set.load(std::memory_order_relaxed)) std::this_thread::yield();
  EXPECT_TRUE(PumpUntil([&] { return g_workerTicks.load() >= 2; }));
  worker.join();
  ASSERT_NE(id.load(), 0u);
  EXPECT_TRUE(KillTimer(nullptr, id.load()));
  int ticks = g_workerTicks.load();
  tvx_wait_pumping(200);
  EXPECT_EQ(g_workerTicks.load(), ticks);  // a killed timer ticks no more
}

TEST(Threads, ManyWorkersCreatingAndDestroyingWhilePumping) {
  // Races on the window tree show up here as crashes or lost windows.
  std::atomic<int> done{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < 50; ++i) {
        HWND top = CreateWindowExW(0, L"#32770", (L"w" + std::to_wstring(w)).c_str(), WS_POPUP, 0, 0, 100, 50,
                                   nullptr, nullptr, nullptr, nullptr);
        HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 50, 12, top,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(10)), nullptr, nullptr);
        SetWindowTextW(edit, std::to_wstring(i).c_str());
        PostMessageW(top, WM_NULL, 0, 0);
        DestroyWindow(top);
      }
      ++done;
    });
  EXPECT_TRUE(PumpUntil([&] { return done.load() == 4; }));
  for (auto& t : workers) t.join();
  for (int w = 0; w < 4; ++w) EXPECT_EQ(FindWindowW(nullptr, (L"w" + std::to_wstring(w)).c_str()), nullptr);
}

// A modal dialog whose loop runs on a worker: the command thread's pump dispatches its messages and
// hands it the events of the stream; its message boxes are answered as on the command thread.
class AskDialog : public CDialog {
 public:
  std::atomic<int> okPresses{0};
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
      ++okPresses;
      if (MessageBox(L"続けますか", L"確認", MB_YESNO) == IDYES) EndDialog(IDOK);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

TvxDlgTemplate AskTemplate(const wchar_t* caption) {
  TvxDlgTemplate t = WaitTemplate();
  t.caption = caption;
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 28, 45, 14});
  return t;
}

TEST(Threads, AWorkersModalDialogTakesTheStreamsEventsFromTheCommandThreadsPump) {
  tvx_ui_clear_events();
  tvx_msgbox_clear_log();
  std::atomic<INT_PTR> result{0};
  std::atomic<bool> done{false};
  AskDialog dlg;
  dlg.SetTemplate(AskTemplate(L"問い合わせ"));
  for (const wchar_t* line : {L">> press 1", L">> press 1"}) tvx_ui_queue_event(line);
  tvx_msgbox_queue_answer(IDNO);
  tvx_msgbox_queue_answer(IDYES);
  std::thread worker([&] {
    result = dlg.DoModal();
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), IDOK);
  EXPECT_EQ(dlg.okPresses.load(), 2);
  ASSERT_EQ(tvx_msgbox_log().size(), 2u);
  EXPECT_EQ(tvx_msgbox_log()[0].answer, IDNO);
  EXPECT_EQ(tvx_msgbox_log()[1].answer, IDYES);
  EXPECT_EQ(FindWindowW(nullptr, L"問い合わせ"), nullptr);
  EXPECT_EQ(tvx_current_modal_dialog(), nullptr);
}

TEST(Threads, AWorkersModalDialogEndsFromTheCommandThreadOrWhenTheStreamRunsOut) {
  tvx_ui_clear_events();
  for (int round = 0; round < 2; ++round) {
    std::atomic<INT_PTR> result{0};
    std::atomic<bool> done{false};
    CDialog dlg;
    dlg.SetTemplate(AskTemplate(L"待機"));
    std::thread worker([&] {
      result = dlg.DoModal();
      done = true;
    });
    HWND h = nullptr;
    // Without pumping: the stream is not read, the dialog waits.
    while (!(h = FindWindowW(nullptr, L"待機"))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (round == 0) EXPECT_TRUE(::EndDialog(h, 7));
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), round == 0 ? 7 : IDCANCEL);  // no event left: Cancel
    EXPECT_FALSE(IsWindow(h));
  }
}

}  // namespace
