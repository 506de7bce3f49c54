// The tab bar's command dialogs and the command line's menu: a dialog opens over the drawing at the
// remembered position, inside the drawing area, and is remembered where it was closed.
#include "tabbar_fixture.h"

#include "mfc/host_automation.h"

using namespace tabtest;

namespace {

RECT MdiRect() {
  return WindowRect(tvx_host_windows().mdiClient);
}

// The current document's dialog of a template: a child of the host frame with the template's id.
HWND Dialog(int templateId) {
  return GetDlgItem(adsw_acadMainWnd(), templateId);
}

HWND FindByTitleEnd(HWND parent, const std::wstring& end) {
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    wchar_t title[256] = L"";
    GetWindowTextW(h, title, 256);
    std::wstring t = title;
    if (t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0) return h;
    if (HWND found = FindByTitleEnd(h, end)) return found;
  }
  return nullptr;
}

class CmdDlgTest : public TabBarTest {
 protected:
  void Start() {
    SetDword(ProfileKey() + L"\\Settings", L"DispMsg", 3510);
    ASSERT_NO_FATAL_FAILURE(LoadModules());
    ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  }
};

}  // namespace

TEST_F(CmdDlgTest, TheDialogOpensInsideTheDrawingAreaAndComesBackWhereItWasClosed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A stored position far outside: the dialog is pulled in, right and bottom edges first.
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"DlgPosX", 100000), 1);
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"DlgPosY", -500), 1);
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_LoadDlg \"CMDCHAMFER\")\n"));
  HWND dlg = Dialog(5300);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(IsWindowVisible(dlg));
  EXPECT_EQ(GetParent(dlg), adsw_acadMainWnd());
  RECT mdi = MdiRect(), r = WindowRect(dlg);
  EXPECT_EQ(r.right, mdi.right);
  EXPECT_EQ(r.top, mdi.top);
  EXPECT_GT(r.right - r.left, 24);

  // Dragged somewhere else and unloaded: the corner is stored.
  POINT at{mdi.left + 50, mdi.top + 40};
  ScreenToClient(adsw_acadMainWnd(), &at);
  SetWindowPos(dlg, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  tvx_automation_reset();
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_UnloadDlg)\n"));
  EXPECT_FALSE(IsWindow(dlg));
  EXPECT_EQ(tvx_automation_idle_calls(), std::vector<long>{0});
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DlgPosX", 0), mdi.left + 50);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DlgPosY", 0), mdi.top + 40);
  EXPECT_EQ(GetFocus(), adsw_acadMainWnd());

  // The next dialog opens at the same place.
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_LoadDlg \"CMDFILLET\")\n"));
  HWND next = Dialog(5301);
  ASSERT_NE(next, nullptr);
  r = WindowRect(next);
  EXPECT_EQ(r.left, mdi.left + 50);
  EXPECT_EQ(r.top, mdi.top + 40);
  // A second dialog for the same document is refused; the first stays.
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_LoadDlg \"CMDCHAMFER\")\n"));
  EXPECT_EQ(Dialog(5300), nullptr);
  EXPECT_TRUE(IsWindow(next));
}

TEST_F(CmdDlgTest, TakeOverHandsTheControlToTheCommandLineWithoutAnError) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_LoadDlg \"CMDCHAMFER\")\n"));
  ASSERT_NE(Dialog(5300), nullptr);
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_TakeOver 4101)\n(Tvxads_TakeOver)\n"));
  std::wstring out = tvx_transcript();
  EXPECT_EQ(out.find(L"Error"), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_EQ(out.find(L"ｴﾗｰ"), std::wstring::npos) << tvx_to_utf8(out);
}

TEST_F(CmdDlgTest, TheCommandLineMenuGreysWhatADialogForbids) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND cap = FindByTitleEnd(adsw_acadMainWnd(), L" - ｺﾏﾝﾄﾞｷｬﾌﾟﾁｬ");
  ASSERT_NE(cap, nullptr);
  auto choose = [&](const wchar_t* id) {
    tvx_transcript_clear();
    tvx_ui_queue_event(std::wstring(L"menu ") + id);
    SendMessageW(cap, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    tvx_pump_messages();
    return tvx_transcript().find(L"menu item greyed") != std::wstring::npos;
  };
  EXPECT_FALSE(choose(L"31001"));
  choose(L"31001");  // back as it was
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_LoadDlg \"CMDCHAMFER\")\n"));
  EXPECT_TRUE(choose(L"31001"));
  EXPECT_TRUE(choose(L"31004"));
  // The tab bar hidden: the menu offers it again, and choosing it shows the bar.
  ShowWindow(TabBar(), SW_HIDE);
  EXPECT_FALSE(choose(L"31010"));
  Run(L"");
  EXPECT_TRUE(IsWindowVisible(TabBar()));
}
