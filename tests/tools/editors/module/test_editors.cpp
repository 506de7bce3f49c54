// Orniset in a session: TVX_Editor and TVX_TEXTEDITOR through the line editor, the dimension-text
// editor through its command, its LISP function and its export, all driven by script.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "tvx_productname.h"
#include "tvx_settings.h"

namespace {

std::string Doc(const wchar_t* key) {
  TCHAR text[256] = L"";
  if (!Tvx_GetCfgCurStr(key, text, L"<none>")) return "<none>";
  return tvx_to_utf8(text);
}

std::string Common(const wchar_t* key) {
  TCHAR text[256] = L"";
  if (!Tvx_GetCfgCmnStr(key, text, L"<none>")) return "<none>";
  return tvx_to_utf8(text);
}

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"Orniset.arx"}));
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  // Runs the script; false when the loop stopped on an error (a failed LISP call among them).
  static bool Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(true) == RTNORM;
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static bool Shows(const std::string& text) { return Transcript().find(text) != std::string::npos; }
  // The line editor's closing question answered.
  static std::wstring Close(const wchar_t* answer) { return std::wstring(L">> menu 57602\n>> msgbox ") + answer + L"\n"; }
};

TEST_F(EditorSession, TheLispEditorReturnsTheEditedLinesOnYesAndZeroOnNo) {
  struct Case {
    const wchar_t* call;
    const wchar_t* events;
    const char* result;
  } cases[] = {
      {L"(TVX_Editor 2 0 \"a\" \"b\")", L">> focus 1000\n>> set 1001 first\n>> vkey 1001 enter\n>> set 1001 second\n",
       "\n(2 \"first\" \"second\")"},
      {L"(TVX_Editor \"2\" \"0\" \"a\" \"b\")", L"", "\n(2 \"a\" \"b\")"},
      {L"(TVX_Editor 1.9 0 \"a\")", L">> focus 1000\n>> set 1001 x\n", "\n(1 \"x\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.call));
    tvx_transcript_clear();
    ASSERT_TRUE(Run(std::wstring(c.call) + L"\n" + c.events + Close(L"yes"))) << Transcript();
    EXPECT_TRUE(Shows(c.result)) << Transcript();
    EXPECT_TRUE(Shows("[UI] message box \"Tolvexｴﾃﾞｨﾀ\": 編集した内容に変更します。\\nよろしいですか？ -> Yes"))
        << Transcript();
  }
  tvx_transcript_clear();
  ASSERT_TRUE(Run(L"(TVX_Editor 2 0 \"a\" \"b\")\n>> focus 1000\n>> set 1001 x\n" + Close(L"no")));
  EXPECT_TRUE(Shows("\n(0)")) << Transcript();
  // Cancel keeps the editor open: the next answer ends it.
  tvx_transcript_clear();
  ASSERT_TRUE(Run(L"(TVX_Editor 1 0 \"a\")\n" + Close(L"cancel") + Close(L"yes")));
  EXPECT_TRUE(Shows("\n(1 \"a\")")) << Transcript();
}

TEST_F(EditorSession, ArgumentErrorsGiveTheirMessageAndAnErrorToLisp) {
  struct Case {
    const wchar_t* call;
    const char* message;
  } cases[] = {
      {L"(TVX_Editor)", "TVXｴﾗｰ Tvx_Editor : 引き数が足りません."},
      {L"(TVX_Editor 1)", "TVXｴﾗｰ Tvx_Editor : 引き数が足りません."},
      {L"(TVX_Editor '(1 2) 0 \"a\")", "TVXｴﾗｰ Tvx_Editor : 引き数が間違っています."},
      {L"(TVX_Editor 0 0)", "TVXｴﾗｰ Tvx_Editor : 編集文字列は1つ以上必要です."},
      {L"(TVX_Editor 2 0 \"a\")", "TVXｴﾗｰ Tvx_Editor : 編集文字列が足りません."},
      {L"(TVX_Editor 1 0 5)", "TVXｴﾗｰ Tvx_Editor : 編集文字列が足りません."},
      {L"(TVX_Editor 1 2 \"a\" \"r\")", "TVXｴﾗｰ Tvx_Editor : 参照文字列が足りません."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.call));
    tvx_transcript_clear();
    resbuf* result = nullptr;
    EXPECT_NE(tvx_lisp_eval(c.call, &result), RTNORM);
    acutRelRb(result);
    EXPECT_TRUE(Shows(c.message)) << Transcript();
    EXPECT_FALSE(Shows("[UI] dialog")) << "no editor opened: " << Transcript();
  }
  // Below -1 counts as no registered string at all.
  tvx_transcript_clear();
  ASSERT_TRUE(Run(L"(TVX_Editor 1 -5 \"a\")\n" + Close(L"yes")));
  EXPECT_TRUE(Shows("\n(1 \"a\")")) << Transcript();
}

TEST_F(EditorSession, MinusOneTakesTheRegisteredStringsFromTheSettingsWithQuestionMarksForMissingOnes) {
  Tvx_SetCfgCmnStr(L"TvxText/TvxTextNum", L"3");
  Tvx_SetCfgCurStr(L"TvxText/Param01", L" Q ");
  // The third of three entries is a missing one ("?"), the second the stored one trimmed.
  ASSERT_TRUE(Run(L"(TVX_Editor 2 -1 \"a\" \"b\")\n>> focus 1000\n>> dblclick 1002 2\n>> vkey 1001 enter\n>> dblclick 1002 1\n" +
                  Close(L"yes")))
      << Transcript();
  EXPECT_TRUE(Shows("\n(2 \"?\" \"Q\")")) << Transcript();
  // No registered strings when the count is below 1: the message, and the editor still runs.
  Tvx_SetCfgCmnStr(L"TvxText/TvxTextNum", L"0");
  tvx_transcript_clear();
  ASSERT_TRUE(Run(L"(TVX_Editor 1 -1 \"a\")\n" + Close(L"yes")));
  EXPECT_TRUE(Shows("TVXｴﾗｰ Tvx_Editor : 参照文字列がありません.")) << Transcript();
  EXPECT_TRUE(Shows("\n(1 \"a\")")) << Transcript();
}

TEST_F(EditorSession, RegisteredStringsAreAppendedOrInsertedAtTheCaret) {
  ASSERT_TRUE(Run(L"(TVX_Editor 2 2 \"ab\" \"cd\" \"X\" \"YY\")\n>> focus 1000\n"
                  // Line 0 is edited with all of it selected: a click appends.
                  L">> select 1002 X\n"
                  // Typed text leaves the caret after it: the string goes in there.
                  L">> vkey 1001 enter\n>> set 1001 zz\n>> select 1002 YY\n" +
                  Close(L"yes")))
      << Transcript();
  EXPECT_TRUE(Shows("\n(2 \"abX\" \"zzYY\")")) << Transcript();
}

TEST_F(EditorSession, TheTextEditorCommandWritesTheLinesBackOnlyOnYes) {
  Tvx_SetCfgCurStr(L"TvxEd/Lot", L"2");
  Tvx_SetCfgCurStr(L"TvxEd/Param00", L"one");
  Tvx_SetCfgCurStr(L"TvxEd/Param01", L"two");
  ASSERT_TRUE(Run(L"TVX_TEXTEDITOR\n>> focus 1000\n>> set 1001 uno\n" + Close(L"no"))) << Transcript();
  EXPECT_EQ(Doc(L"TvxEd/Result"), "0");
  EXPECT_EQ(Doc(L"TvxEd/Param00"), "one");
  ASSERT_TRUE(Run(L"TVX_TEXTEDITOR\n>> focus 1000\n>> set 1001 uno\n>> vkey 1001 enter\n>> set 1001 dos\n" + Close(L"yes")))
      << Transcript();
  EXPECT_EQ(Doc(L"TvxEd/Result"), "1");
  EXPECT_EQ(Doc(L"TvxEd/Param00"), "uno");
  EXPECT_EQ(Doc(L"TvxEd/Param01"), "dos");
  // No lines: nothing opens and nothing is written.
  Tvx_SetCfgCurStr(L"TvxEd/Lot", L"lots");
  Tvx_SetCfgCurStr(L"TvxEd/Result", L"7");
  tvx_transcript_clear();
  ASSERT_TRUE(Run(L"TVX_TEXTEDITOR\n"));
  EXPECT_EQ(Doc(L"TvxEd/Result"), "7");
  EXPECT_FALSE(Shows("[UI]")) << Transcript();
}

TEST_F(EditorSession, AStringThatWouldPassTwoHundredFiftyFiveCharactersIsRefused) {
  std::wstring line(100, L'x'), string(200, L'r');
  Tvx_SetCfgCurStr(L"TvxEd/Lot", L"1");
  Tvx_SetCfgCurStr(L"TvxEd/Param00", line.c_str());
  Tvx_SetCfgCmnStr(L"TvxText/TvxTextNum", L"1");
  Tvx_SetCfgCmnStr(L"TvxText/Param00", string.c_str());
  CString title = Tvx_GetProductNameYear() + L" ｴﾃﾞｨﾀ";
  ASSERT_TRUE(Run(L"TVX_TEXTEDITOR\n>> focus 1000\n>> select 1002 0\n>> inspect \"" + std::wstring(title) + L"\"\n" + Close(L"yes")))
      << Transcript();
  EXPECT_TRUE(Shows("255文字を超えて編集できません.")) << Transcript();
  EXPECT_EQ(Doc(L"TvxEd/Param00"), tvx_to_utf8(line));
  EXPECT_EQ(Doc(L"TvxEd/Result"), "1");
}

TEST_F(EditorSession, TheDimensionTextEditorRegistersAtTheTopAndSavesItsListOnEveryEnding) {
  Tvx_SetCfgCmnStr(L"TvxText/TvxTextNum", L"1");
  for (int i = 0; i < 4; ++i) {
    CString key;
    key.Format(L"TvxDimHi/Param%02d", i);
    Tvx_SetCfgCmnStr(key, CString(L"t") + static_cast<wchar_t>(L'0' + i));
  }
  Tvx_SetCfgCurStr(L"TvxDimDlg", L"start");
  // Three texts are loaded even with TvxTextNum 1; registering t2 moves it to the top; Cancel
  // keeps the text and still saves the list (the fourth slot, not loaded, goes).
  ASSERT_TRUE(Run(L"(TVX_DimEditor)\n>> set 1001 T2\n>> press 3\n>> cancel\n")) << Transcript();
  EXPECT_EQ(Doc(L"TvxDimDlg"), "start");
  EXPECT_EQ(Common(L"TvxDimHi/Param00"), "T2");
  EXPECT_EQ(Common(L"TvxDimHi/Param01"), "t0");
  EXPECT_EQ(Common(L"TvxDimHi/Param02"), "t1");
  EXPECT_EQ(Common(L"TvxDimHi/Param03"), "<none>");
  EXPECT_TRUE(Shows("\nnil")) << Transcript();
  // OK takes the text trimmed; a double-click puts an entry in whole; the second list by the mode.
  Tvx_SetCfgCmnStr(L"TvxDimLo/Param00", L"low");
  Tvx_SetCfgCurStr(L"TvxDimDlgMode", L"1");
  ASSERT_TRUE(Run(L"TVX_DIMTEXTEDIT\n>> dblclick 1000 low\n>> ok\n")) << Transcript();
  EXPECT_EQ(Doc(L"TvxDimDlg"), "low");
  Tvx_SetCfgCurStr(L"TvxDimDlgMode", L"0");
  ASSERT_TRUE(Run(L"(TVX_DimEditor)\n>> set 1001 \"  new one  \"\n>> press 4\n>> ok\n")) << Transcript();
  EXPECT_EQ(Doc(L"TvxDimDlg"), "new one");
  // The export, as the dimensioning module binds it.
  auto editor = reinterpret_cast<int (*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"Orniset.arx"), "dll_tvx_DimEditor")));
  ASSERT_NE(editor, nullptr);
  tvx_events_push(L">> set 1001 exported\n>> ok\n");
  EXPECT_EQ(editor(), 1);
  EXPECT_EQ(Doc(L"TvxDimDlg"), "exported");
}

TEST_F(EditorSession, RegistersItsGroupAndDefinesItsLispFunctionsInEveryDrawing) {
  for (const auto& row : {std::pair<const wchar_t*, int>{L"TVX_TEXTEDITOR", 0}, {L"TVX_DIMTEXTEDIT", 3}}) {
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(row.first);
    ASSERT_NE(c, nullptr) << tvx_to_utf8(row.first);
    EXPECT_STREQ(c->groupName(), L"TVX_DLL_COMMANDS4_2");
    EXPECT_EQ(c->commandFlags(), row.second);
  }
  ASSERT_NE(tvx_doc_new(), nullptr);
  resbuf* result = nullptr;
  tvx_events_push(L">> cancel\n");
  EXPECT_EQ(tvx_lisp_eval(L"(TVX_DimEditor)", &result), RTNORM) << Transcript();
  acutRelRb(result);
  ASSERT_EQ(acedArxUnload(L"Orniset.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_TEXTEDITOR"), nullptr);
  EXPECT_NE(tvx_lisp_eval(L"(TVX_DimEditor)", &result), RTNORM);
  acutRelRb(result);
}

}  // namespace
