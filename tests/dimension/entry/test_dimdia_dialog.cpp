// TVX_DIMDIA and TVX_DIMRAD with the GUI's command dialog: what the command shows in it while the
// dimension line is placed, and how it ends at the pick.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvx_dlgdriver.h"

namespace {

std::map<int, std::wstring> g_shown;

// Reads the dialog's texts at the first cursor move while the host command waits.
void SnapshotDialog(const MSG* msg) {
  if (msg->message != WM_MOUSEMOVE || !g_shown.empty()) return;
  for (int item : {1, 8, 11, 101, 102, 103, 104, 105}) {
    TCHAR text[256] = L"?";
    TvxDlgGetText(item, text);
    g_shown[item] = text;
  }
}

class DimDiaDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    ASSERT_NE(GetModuleHandleW(L"TvxFunc5.arx"), nullptr);
    tvx_events_push(L"CIRCLE\n0,0\n10\n");
    tvx_command_loop(false);
    g_shown.clear();
  }
  void TearDown() override {
    acedRemoveWatchWinMsg(SnapshotDialog);
    tvx_app_quit();
  }
  static bool DialogLoaded() {
    resbuf* result = nullptr;
    int rc = tvx_lisp_eval(L"(Tvxads_GetText 1)", &result);
    acutRelRb(result);
    return rc == RTNORM;
  }
};

TEST_F(DimDiaDialog, TheCommandFillsItsDialogWithoutComplaints) {
  struct Case {
    const wchar_t* command;
    const wchar_t* title;
    const wchar_t* fit;  // tile 3 starts on for the diameter, off for the radius
  } cases[] = {
      {L"TVX_DIMDIA", L"[直径寸法]", L"2:寸-矢"},
      {L"TVX_DIMRAD", L"[半径寸法]", L"3:最適"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    g_shown.clear();
    ASSERT_TRUE(acedRegisterWatchWinMsg(SnapshotDialog));
    tvx_transcript_clear();
    tvx_events_push(L">> click left 10,0\n>> move 20,5\n20,5\n>> esc\n");
    EXPECT_EQ(tvx_run_command(c.command), RTNORM);
    acedRemoveWatchWinMsg(SnapshotDialog);
    EXPECT_EQ(tvx_transcript().find(L"TvxGUI Error"), std::wstring::npos) << tvx_transcript();
    EXPECT_EQ(g_shown[1], c.title);
    EXPECT_EQ(g_shown[102], c.fit);
    EXPECT_EQ(g_shown[103], L"0:一緒");
    EXPECT_EQ(g_shown[104], L"0.00");
    EXPECT_EQ(g_shown[105], L"なし");
    EXPECT_EQ(g_shown[11], L"<>");
    EXPECT_FALSE(DialogLoaded());
  }
}

// Escape at the first pick ends the command normally: the kept variables are back and the dialog
// is gone.
TEST_F(DimDiaDialog, EscapeAtThePickEndsTheCommand) {
  tvx_command_log_clear();
  tvx_events_push(L">> esc\n");
  EXPECT_EQ(tvx_run_command(L"TVX_DIMDIA"), RTNORM);
  EXPECT_FALSE(DialogLoaded());
  resbuf post{};
  ASSERT_EQ(acedGetVar(L"DIMPOST", &post), RTNORM);
  EXPECT_STREQ(post.resval.rstring, L"");
  acutDelString(post.resval.rstring);
  for (const std::wstring& line : tvx_command_log())
    EXPECT_EQ(line.find(L"._DIMDIAMETER"), std::wstring::npos) << line;
}

}  // namespace
