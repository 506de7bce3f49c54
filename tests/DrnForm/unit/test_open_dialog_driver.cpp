// The open-dialog driver's states against a fake dialog: the folder move and its test, the two
// layouts, the hook's hand-shake, the overwrite bits, the dialog closing and Escape.
#include <gtest/gtest.h>

#include <map>

#include "drn_opendlg.h"
#include "host.h"

namespace {

HWND H(int n) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(n));
}

// A file dialog of one layout. Confirming a folder shows it in the folder box the way the host's
// dialog does ("ローカル ディスク (C:)" for a drive root); confirming a name records it.
class FakeDialog : public DrnDialogPort {
 public:
  explicit FakeDialog(int layout) : m_layout(layout) {
    if (layout == 0) {
      m_controls = {{H(10), {0xFFFF, L"Static"}}, {H(11), {1137, L"ComboBox"}}, {H(12), {1152, L"Edit"}},
                    {H(13), {1, L"Button"}},      {H(14), {2, L"Button"}}};
      m_edit = H(12);
    } else {
      m_controls = {{H(20), {13001, L"ComboBox"}}, {H(21), {13006, L"ComboBox"}}, {H(23), {1, L"Button"}}};
      m_edit = H(22);  // the combo's own edit box
    }
  }
  // Sleeps before the dialog shows up; sleeps after which Escape is held; a dialog that goes away
  // after that many sleeps once hooked (0: never).
  int appearAfter = 1, escapeAfter = -1, closeAfterHook = 0;
  bool answersReady = true;
  std::vector<std::wstring> log;
  std::map<HWND, std::wstring> text;
  DrnHookShared* shared = nullptr;
  int flags = 0;
  int sleeps = 0;
  std::wstring confirmed;

  HWND FindDialog() override { return sleeps >= appearAfter && !m_closed ? H(1) : nullptr; }
  std::vector<HWND> Children(HWND parent) override {
    std::vector<HWND> out;
    if (parent == H(1))
      for (const auto& c : m_controls) out.push_back(c.first);
    return out;
  }
  int ControlId(HWND w) override { return Find(w).first; }
  std::wstring ClassName(HWND w) override { return Find(w).second; }
  HWND FirstChild(HWND w) override { return w == H(21) ? H(22) : nullptr; }
  bool IsVisible(HWND) override { return true; }
  std::wstring GetText(HWND w) override { return text[w]; }
  void SetText(HWND w, const std::wstring& t) override { text[w] = t; }
  void Focus(HWND w) override { log.push_back(L"focus " + std::to_wstring(reinterpret_cast<intptr_t>(w))); }
  void Activate(HWND w) override { log.push_back(L"activate " + std::to_wstring(reinterpret_cast<intptr_t>(w))); }
  void Post(HWND w, UINT msg, WPARAM wp, LPARAM lp) override {
    if (w == H(1) && msg == kDrnReadyMessage) {
      if (answersReady) Drn_HookBefore(*shared, *this, flags, msg, wp);
      return;
    }
    if (w == H(1) && msg == WM_COMMAND && LOWORD(wp) == IDOK) {
      if (m_hooked) Drn_HookBefore(*shared, *this, flags, msg, wp);
      Confirm();
      return;
    }
    log.push_back(L"post " + std::to_wstring(reinterpret_cast<intptr_t>(w)) + L" " + std::to_wstring(msg) + L" " +
                  std::to_wstring(wp));
  }
  bool Hook(HWND) override {
    if (m_hooked) return false;
    m_hooked = true;
    m_hookedAt = sleeps;
    return true;
  }
  std::vector<DWORD> delays;
  void Sleep(DWORD ms) override {
    delays.push_back(ms);
    ++sleeps;
    if (m_hooked && closeAfterHook && sleeps - m_hookedAt >= closeAfterHook && !m_closed) {
      m_closed = true;
      Drn_HookAfterDestroy(*shared);
    }
    if (sleeps > 10000) shared->stop = true;  // a runaway loop ends the test instead of hanging it
  }
  bool EscapeDown() override { return escapeAfter >= 0 && sleeps >= escapeAfter; }
  bool SetCurrentFolder(const std::wstring& f) override {
    log.push_back(L"cd " + f);
    return true;
  }
  bool ProbeFile(const std::wstring& p) override {
    log.push_back(L"probe " + p);
    return false;
  }
  void Print(const std::wstring& t) override { log.push_back(L"print" + t); }
  int folderConfirms = 0;

 private:
  std::pair<int, std::wstring> Find(HWND w) {
    for (const auto& c : m_controls)
      if (c.first == w) return c.second;
    return {0, L""};
  }
  void Confirm() {
    std::wstring t = text[m_edit];
    if (!t.empty() && t.back() == L'\\') {
      ++folderConfirms;
      std::wstring f = t.substr(0, t.size() - 1);
      size_t slash = f.rfind(L'\\');
      text[m_layout == 0 ? H(11) : H(20)] =
          slash == std::wstring::npos ? L"ローカル ディスク (" + f + L")" : f.substr(slash + 1);
      text[m_edit].clear();
    } else {
      confirmed = t;
    }
  }
  int m_layout;
  HWND m_edit;
  std::vector<std::pair<HWND, std::pair<int, std::wstring>>> m_controls;
  bool m_hooked = false, m_closed = false;
  int m_hookedAt = 0;
};

struct Outcome {
  int result;
  int state;
  int sendType;
};

Outcome Drive(FakeDialog& dialog, const std::wstring& path, int sendType, int flags) {
  DrnHookShared shared;
  dialog.shared = &shared;
  dialog.flags = flags;
  DrnOpenDialogDriver driver(dialog, shared, path, sendType, flags, 50);
  int r = driver.Run();
  return {r, driver.state(), driver.sendType()};
}

TEST(DrnOpenDialog, TypesTheNameOrThePathAndConfirms) {
  const struct {
    const char* what;
    int layout;
    const wchar_t* path;
    int sendType;
    const wchar_t* confirmed;
    int sendTypeAfter;
  } rows[] = {
      {"name", 0, L"C:\\dwg\\sub\\A.DWG", 1, L"A.DWG", 1},
      {"full path", 0, L"C:\\dwg\\sub\\A.DWG", 2, L"C:\\dwg\\sub\\A.DWG", 2},
      {"drive root", 0, L"C:\\A.DWG", 1, L"A.DWG", 1},
      {"layout 1 types the path", 1, L"C:\\dwg\\A.DWG", 1, nullptr, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    FakeDialog dialog(r.layout);
    dialog.appearAfter = 3;
    Outcome o = Drive(dialog, r.path, r.sendType, 0);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.state, 6);
    EXPECT_EQ(o.sendType, r.sendTypeAfter);
    if (r.layout == 0) {
      EXPECT_EQ(dialog.folderConfirms, 1);
      EXPECT_EQ(dialog.confirmed, r.confirmed);
    } else {
      // Layout 1 never moves to the folder: the full path, End, a space and Enter go to its edit box.
      EXPECT_EQ(dialog.folderConfirms, 0);
      EXPECT_EQ(dialog.text[H(22)], r.path);
      ASSERT_GE(dialog.log.size(), 4u);
      std::vector<std::wstring> tail(dialog.log.end() - 4, dialog.log.end());
      EXPECT_EQ(tail[0], L"post 22 256 35");
      EXPECT_EQ(tail[1], L"post 22 257 35");
      EXPECT_EQ(tail[2].rfind(L"post 22 256 ", 0), 0u);
      EXPECT_EQ(tail[3], L"post 22 256 13");
    }
  }
}

// The wait between the driver's steps (DrnWait) is never shorter than 200 ms.
TEST(DrnOpenDialog, StepWaitIsAtLeast200Ms) {
  const struct {
    int configured;
    DWORD used;
  } rows[] = {{0, 200}, {50, 200}, {199, 200}, {200, 200}, {750, 750}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.configured);
    FakeDialog dialog(0);
    DrnHookShared shared;
    dialog.shared = &shared;
    DrnOpenDialogDriver driver(dialog, shared, L"C:\\dwg\\A.DWG", 1, 0, r.configured);
    EXPECT_EQ(driver.Run(), 0);
    ASSERT_FALSE(dialog.delays.empty());
    EXPECT_EQ(dialog.delays.front(), r.used);  // the wait before looking for the dialog
  }
}

TEST(DrnOpenDialog, OverwriteBitOneLeavesTheConfirmToTheUser) {
  FakeDialog dialog(0);
  Outcome o = Drive(dialog, L"C:\\dwg\\A.DWG", 1, 1 | 2 | 4);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(dialog.confirmed, L"");
  EXPECT_EQ(dialog.text[H(12)], L"A.DWG");
  ASSERT_GE(dialog.log.size(), 2u);
  EXPECT_EQ(dialog.log[dialog.log.size() - 2], L"activate 13");
  EXPECT_EQ(dialog.log.back(), L"focus 13");
  // Bits 2 and 4 came before the hook: the folder made current, the file probed (and reported).
  std::vector<std::wstring> want = {L"cd C:\\dwg\\", L"probe C:\\dwg\\A.DWG", L"print\nﾌｧｲﾙ情報の取得に失敗:[C:\\dwg\\A.DWG]"};
  for (const std::wstring& w : want)
    EXPECT_NE(std::find(dialog.log.begin(), dialog.log.end(), w), dialog.log.end()) << tvx_to_utf8(w);
}

TEST(DrnOpenDialog, EndsForEscapeOrADialogThatWentAway) {
  {
    SCOPED_TRACE("lower-case drive root: the folder test never passes until Escape");
    FakeDialog dialog(0);
    dialog.escapeAfter = 40;
    Outcome o = Drive(dialog, L"c:\\a.dwg", 1, 0);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.state, 2);
    EXPECT_GT(dialog.folderConfirms, 3);
  }
  {
    SCOPED_TRACE("the dialog closed while the driver waits for the hook");
    FakeDialog dialog(0);
    dialog.answersReady = false;
    dialog.closeAfterHook = 3;
    Outcome o = Drive(dialog, L"C:\\dwg\\A.DWG", 1, 0);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.state, 5);
    EXPECT_EQ(dialog.confirmed, L"");
  }
  {
    SCOPED_TRACE("Escape before the dialog shows");
    FakeDialog dialog(0);
    dialog.appearAfter = 100;
    dialog.escapeAfter = 5;
    Outcome o = Drive(dialog, L"C:\\dwg\\A.DWG", 1, 0);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.state, 1);
  }
}

TEST(DrnOpenDialog, TheHookRetypesTheNameOnConfirmUnlessBitOne) {
  for (int flags : {0, 1}) {
    SCOPED_TRACE(flags);
    FakeDialog dialog(0);
    DrnHookShared shared;
    shared.edit = H(12);
    shared.retype = L"A.DWG";
    dialog.text[H(12)] = L"A.DWG.bak";
    Drn_HookBefore(shared, dialog, flags, WM_COMMAND, MAKEWPARAM(IDOK, 0));
    EXPECT_EQ(dialog.text[H(12)], flags ? L"A.DWG.bak" : L"A.DWG");
    Drn_HookBefore(shared, dialog, flags, WM_COMMAND, MAKEWPARAM(IDOK, 1));  // a notification: left alone
    Drn_HookAfterDestroy(shared);
    EXPECT_TRUE(shared.stop);
    EXPECT_FALSE(shared.ready);
    EXPECT_EQ(shared.edit.load(), nullptr);
  }
}

}  // namespace
