// A script stops at a directive it cannot run, wherever it is read: at the command prompt, while
// a command waits for input, inside a modal dialog that does not take the event.
#include <gtest/gtest.h>

#include "host.h"

namespace {

constexpr UINT kDialog = 4321;

TEST(ScriptStop, ABadOrRefusedDirectiveStopsTheScriptWhereverItIsRead) {
  TvxDlgTemplate t;
  t.id = kDialog;
  t.caption = L"設定";
  t.cx = 120;
  t.cy = 60;
  t.items = {{1001, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 5, 60, 14},
             {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 30, 40, 14},
             {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 50, 30, 40, 14}};
  tvx_register_dialog(L"", t);
  static int after = 0;
  acedRegCmds->addCommand(L"G", L"TVX_DLG", L"TVX_DLG", 0, [] {
    CDialog d(kDialog);
    d.DoModal();
  });
  acedRegCmds->addCommand(L"G", L"TVX_PT", L"TVX_PT", 0, [] {
    ads_point p;
    acedGetPoint(nullptr, L"\n点: ", p);
  });
  acedRegCmds->addCommand(L"G", L"TVX_AFTER", L"TVX_AFTER", 0, [] { ++after; });
  struct Case {
    const wchar_t* script;
    const wchar_t* error;  // the start of the loop's message
    const wchar_t* note;   // a line the transcript shows
  };
  const Case cases[] = {
      {L"TVX_DLG\n>> set 1001 5\n>> press 9999\n>> ok\nTVX_AFTER\n",
       L"stop.scr:3: 指示を実行できません: >> press 9999",
       L"[UI] event not applicable to \"設定\": press 9999"},
      {L"TVX_PT\n>> frobnicate 1\n5,5\nTVX_AFTER\n", L"stop.scr:2: 指示を実行できません: >> frobnicate 1",
       L"*キャンセル*"},
      {L">> click sideways\nTVX_AFTER\n", L"stop.scr:1: 指示を実行できません: >> click sideways", L""},
  };
  for (const Case& c : cases) {
    tvx_doc_new();
    after = 0;
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_events_push(c.script, L"stop.scr");
    EXPECT_EQ(tvx_command_loop(true), RTERROR) << tvx_to_utf8(c.script);
    EXPECT_EQ(after, 0) << tvx_to_utf8(c.script);
    EXPECT_EQ(tvx_command_loop_error().rfind(c.error, 0), 0u) << tvx_to_utf8(tvx_command_loop_error());
    EXPECT_NE(tvx_transcript().find(c.note), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  }
  // The interactive command line (and a test's own lines) only print the message and go on.
  after = 0;
  tvx_events_clear();
  tvx_events_push(L"TVX_DLG\n>> press 9999\n>> ok\nTVX_AFTER\n");
  EXPECT_EQ(tvx_command_loop(false), RTNORM);
  EXPECT_EQ(after, 1);
  acedRegCmds->removeGroup(L"G");
}

}  // namespace
