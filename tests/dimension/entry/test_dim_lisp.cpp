// The module's utility and named-group LISP functions, called from script lines in a drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvx_bind.h"

namespace {

// Gives each test a new document in an in-process host with the start-up module loaded, then
// drives it in two ways. Eval hands one LISP expression to the evaluator, while Script queues
// prompt input and runs the command loop over it. Both clear the transcript first, so a test sees
// just the output of its own call. Results are judged by the printed value, the transcript and
// host state such as the group dictionary, the message box log and the process records. Some
// functions return nil on success as well as on bad arguments, so there the state or the
// transcript has to tell the two apart.
class DimLisp : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    // Nothing here loads TvxFunc5.arx directly: loading the start-up module must have brought it
    // in. A failure at this point keeps the test body from running.
    ASSERT_NE(GetModuleHandleW(L"TvxFunc5.arx"), nullptr);
  }
  // GoogleTest calls this even when an assertion in SetUp failed, so the host is shut down in that
  // case too.
  void TearDown() override { tvx_app_quit(); }

  // Evaluates one expression: its printed value ("nil" for none) and what it printed.
  std::wstring Eval(const std::wstring& text, std::wstring* printed = nullptr) {
    tvx_transcript_clear();
    resbuf* result = nullptr;
    int rc = tvx_lisp_eval(text, &result);
    // A failed evaluation gives "<error>" and not "nil", so a case that expects nil cannot pass
    // because the evaluator itself failed.
    std::wstring value = rc == RTNORM ? tvx_lisp_format(result) : L"<error>";
    // The result list belongs to this function and is released once its value has been formatted
    // into a string of its own.
    acutRelRb(result);
    if (printed) *printed = tvx_transcript();
    return value;
  }
  // Runs script lines at the command prompt.
  std::wstring Script(const std::wstring& lines) {
    tvx_transcript_clear();
    // The input must be queued before the loop starts. Each newline acts as Enter, so an empty
    // line ends a LINE command or a selection.
    tvx_events_push(lines);
    tvx_command_loop(false);
    return tvx_transcript();
  }
  static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }
  // Group name -> number of its entities.
  static std::map<std::wstring, int> Groups() {
    std::map<std::wstring, int> out;
    AcDbDictionary* dict = nullptr;
    // A dictionary that cannot be opened gives an empty map, the same as a drawing without groups.
    // Tests that need groups therefore assert the size before they use a name.
    if (Db()->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk) return out;
    for (const auto& entry : dict->tvxEntries()) {
      AcDbGroup* group = nullptr;
      if (acdbOpenObject(group, entry.second, AcDb::kForRead) != Acad::eOk) continue;
      out[entry.first] = static_cast<int>(group->numEntities());
      group->close();
    }
    // The dictionary and its groups are closed before returning, because an object left open for
    // read would stop a later command from opening it for write.
    dict->close();
    return out;
  }
};

// Search positions count characters from 1: "ca" in "abcab" is at 3, and "abc" after three
// Japanese characters is at 4. Equal tolerances give one ± value at 0.7 height; different ones are
// stacked without trailing zeros, so "+0.0250" becomes +0.025. A layer name joins the first text
// of the list, and the other texts stay as they are.
TEST_F(DimLisp, TextSearchAndLayerLists) {
  struct Case {
    const wchar_t* call;
    const wchar_t* value;
  } cases[] = {
      {L"(TVXADS_MBSTRSTR \"abcab\" \"ca\")", L"3"},
      {L"(TVXADS_MBSTRSTR \"abc\" \"ab\")", L"1"},
      {L"(TVXADS_MBSTRSTR \"abc\" \"\")", L"1"},
      {L"(TVXADS_MBSTRSTR \"寸法線abc\" \"abc\")", L"4"},
      {L"(TVXADS_MBSTRSTR \"abc\" \"x\")", L"nil"},
      {L"(TVXADS_MBSTRSTR \"abc\")", L"nil"},
      {L"(TVXADS_MBSTRSTR 1 \"a\")", L"nil"},
      {L"(TVXADS_GETMTXTTOL \"+0.0250\" \"0.0100\")", L"\"{\\\\H1.0000000000x;\\\\S+0.025^-0.01;}\""},
      {L"(TVXADS_GETMTXTTOL \"0.1\" \"0.1\")", L"\"{\\\\H0.7x;±0.1}\""},
      {L"(TVXADS_GETMTXTTOL \"0.1\")", L"nil"},
      {L"(TVXADS_GETMTXTTOL 1 \"0.1\")", L"nil"},
      {L"(TVXADS_LyrList (list \"A,B\") \"C\")", L"(\"A,B,C\")"},
      {L"(LENGTH (TVXADS_LyrList (list \"A,B\") \"C\"))", L"1"},
      {L"(TVXADS_LyrList (list \"A\" \"B\") \"C\")", L"(\"A,C\" \"B\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.call), c.value) << c.call;

  // 97 + 1 characters still merge; 97 + 2 start a new first text.
  std::wstring long97(97, L'L');
  // The comma counts towards the length: 97 + 1 + 1 makes 99 characters, while the two-letter name
  // in the next check would make 100.
  EXPECT_EQ(Eval(L"(CAR (TVXADS_LyrList (list \"" + long97 + L"\") \"x\"))"), L"\"" + long97 + L",x\"");
  // The new text goes to the front of the list, so it is the one a following call would try to
  // extend.
  EXPECT_EQ(Eval(L"(TVXADS_LyrList (list \"" + long97 + L"\") \"xy\")"), L"(\"xy\" \"" + long97 + L"\")");
}

// The name in a message can differ from the one called: TvxGetGNameFromEntity reports itself as
// Tvxads_GetGroupNameFromEntity. Missing, surplus and wrongly typed arguments have separate
// wordings.
TEST_F(DimLisp, ArgumentErrorsNameTheFunction) {
  struct Case {
    const wchar_t* call;
    const char* message;
  } cases[] = {
      {L"(TVXADS_Rdrw)", "TVXｴﾗｰ (Tvxads_Rdrw) : 引き数が足りません."},
      {L"(TVXADS_Rdrw \"0\")", "TVXｴﾗｰ (Tvxads_Rdrw) : 引き数が足りません."},
      {L"(TVXADS_Rdrw 1 2)", "TVXｴﾗｰ (Tvxads_Rdrw) : 引き数が間違っています."},
      {L"(TVXADS_Rdrw \"0\" \"2\")", "TVXｴﾗｰ (Tvxads_Rdrw) : 引き数が間違っています."},
      {L"(TVXADS_LyrList)", "TVXｴﾗｰ (Tvxads_LyrList) : 引き数が足りません."},
      {L"(TVXADS_LyrList \"A\" \"B\")", "TVXｴﾗｰ (Tvxads_LyrList) : 引き数が間違っています."},
      {L"(TVXADS_LyrList (list 1) \"B\")", "TVXｴﾗｰ (Tvxads_LyrList) : 引き数が間違っています."},
      {L"(TVXADS_LyrList (list \"A\"))", "TVXｴﾗｰ (Tvxads_LyrList) : 引き数が足りません."},
      {L"(TVXADS_LyrList (list \"A\") \"B\" \"C\")", "TVXｴﾗｰ (Tvxads_LyrList) : 引き数が多すぎます."},
      {L"(TVXADS_Shell)", "TVXｴﾗｰ (Tvxads_Shell) : 引き数が足りません."},
      {L"(TVXADS_Shell 1 \"\")", "TVXｴﾗｰ (Tvxads_Shell) : 第一引き数が間違っています."},
      {L"(TVXADS_Shell \"a.exe\")", "TVXｴﾗｰ (Tvxads_Shell) : 引き数が足りません."},
      {L"(TVXADS_Shell \"a.exe\" 2)", "TVXｴﾗｰ (Tvxads_Shell) : 第二引き数が間違っています."},
      {L"(TVXADS_YESNOMSGDLG)", "TVXｴﾗｰ  Tvxads_YesNoMsg() : 引き数が足りません."},
      {L"(TVXADS_YESNOMSGDLG 5)", "TVXｴﾗｰ  Tvxads_YesNoMsg() : 引き数が間違っています."},
      {L"(TvxGetGNameFromEntity)", "TVXｴﾗｰ (Tvxads_GetGroupNameFromEntity) : 引き数が足りません."},
      {L"(TvxGetGNameFromEntity \"x\")", "TVXｴﾗｰ (Tvxads_GetGroupNameFromEntity) : 第一引き数が間違っています."},
  };
  for (const Case& c : cases) {
    std::wstring printed;
    EXPECT_EQ(Eval(c.call, &printed), L"nil") << c.call;
    // Looks for the message anywhere in the output, so other text around it does not matter. The
    // transcript is converted to UTF-8 because the expected messages are narrow strings.
    EXPECT_EQ(tvx_to_utf8(printed).find(c.message) != std::string::npos, true)
        << tvx_to_utf8(c.call) << ": " << tvx_to_utf8(printed);
  }
  tvx_msgbox_clear_log();
  Eval(L"(TVXADS_YESNOMSGDLG)");
  // The argument error is written to the command line and opens no message box.
  EXPECT_TRUE(tvx_msgbox_log().empty());
}

TEST_F(DimLisp, YesNoBox) {
  tvx_msgbox_clear_log();
  // The answer has to be queued before the call, since the box is answered while the expression is
  // being evaluated.
  tvx_msgbox_queue_answer(IDYES);
  EXPECT_EQ(Eval(L"(TVXADS_YESNOMSGDLG \"消しますか?\")"), L"T");
  tvx_msgbox_queue_answer(IDNO);
  EXPECT_EQ(Eval(L"(TVXADS_YESNOMSGDLG \"消しますか?\")"), L"nil");
  ASSERT_EQ(tvx_msgbox_log().size(), 2u);
  const TvxMsgBoxRecord& box = tvx_msgbox_log()[0];
  EXPECT_EQ(box.text, L"消しますか?");
  EXPECT_EQ(box.caption, std::wstring(thunk_getTvxProductName()) + L" - ﾒｯｾｰｼﾞ");
  // MB_DEFBUTTON2 makes No the default button, so pressing Enter at once does not confirm the
  // question.
  EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
}

TEST_F(DimLisp, LinetypeAndNamelessBlocks) {
  // The function returns nil even when it creates the line type, so the outcome is read from the
  // current line type of the drawing.
  EXPECT_EQ(Eval(L"(TVXADS_LINETYPECREATE \"SOLIDX\")"), L"nil");
  AcDbObjectId made = Db()->celtype();
  AcDbLinetypeTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, made, AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  rec->getName(name);
  EXPECT_STREQ(name, L"SOLIDX");
  EXPECT_EQ(rec->numDashes(), 2);
  // Two dashes of 1e-15 add up to 2e-15. EXPECT_DOUBLE_EQ compares relative to the size of the
  // values; a usual absolute tolerance such as 1e-9 would accept zero as well.
  EXPECT_DOUBLE_EQ(rec->patternLength(), 2e-15);
  EXPECT_DOUBLE_EQ(rec->dashLengthAt(0), 1e-15);
  rec->close();
  // An existing line type is only made current.
  Eval(L"(TVXADS_LINETYPECREATE \"ByLayer\")");
  // Moving away from SOLIDX first gives the next call something to change; otherwise finding it
  // current again would prove nothing.
  EXPECT_NE(Db()->celtype(), made);
  EXPECT_EQ(Eval(L"(TVXADS_LINETYPECREATE \"SOLIDX\")"), L"nil");
  EXPECT_EQ(Db()->celtype(), made);
  EXPECT_EQ(Eval(L"(TVXADS_LINETYPECREATE 3)"), L"nil");
  // An argument that is not a string leaves the current line type alone.
  EXPECT_EQ(Db()->celtype(), made);

  EXPECT_EQ(Eval(L"(TVXADS_DELETEBLOCKTABLE)"), L"nil");
}

TEST_F(DimLisp, DimscaleOfASavedDrawing) {
  const std::string dir = tvxtest::SandboxDir();
  Db()->setDimscale(12.5);
  const std::wstring path = tvx_from_utf8(dir + "/dimscale.dxf");
  ASSERT_EQ(Db()->saveAs(path.c_str()), Acad::eOk);
  // The open drawing now differs from the saved one, so an answer of 12.5 can only have come from
  // the file.
  Db()->setDimscale(1.0);
  EXPECT_EQ(Eval(L"(TVXADS_GETDIMSCALEFROMDWG \"" + path + L"\")"), L"12.5");
  EXPECT_EQ(Eval(L"(TVXADS_GETDIMSCALEFROMDWG \"" + tvx_from_utf8(dir) + L"/missing.dwg\")"), L"nil");
  EXPECT_EQ(Eval(L"(TVXADS_GETDIMSCALEFROMDWG 1)"), L"nil");
  // Reading another drawing must not carry its scale into the working one.
  EXPECT_DOUBLE_EQ(Db()->dimscale(), 1.0);
}

TEST_F(DimLisp, ShellStartsAndWaitsForTheProgram) {
  const std::string mark = tvxtest::SandboxDir() + "/shell-mark";
  // A mark left by an earlier run would make the check below pass without the program having run.
  std::remove(mark.c_str());
  tvx_set_program_map(L"marker.exe", "/usr/bin/touch");
  tvx_clear_process_records();
  // The backslashes are escaped twice, for C++ and for LISP: four in this source are two in the
  // expression and one in the path.
  EXPECT_EQ(Eval(L"(TVXADS_Shell \"C:\\\\Tools\\\\marker.exe\" \"" + tvx_from_utf8(mark) + L"\")"), L"T");
  // Checked straight after the call with no delay, so it holds only if the function waited for the
  // program to finish.
  EXPECT_TRUE(std::ifstream(mark).good());
  auto records = tvx_process_records();
  ASSERT_EQ(records.size(), 1u);
  // The program path is put in quotes, and the parameters follow after a space as they were given.
  EXPECT_EQ(records[0].commandLine, L"\"C:\\Tools\\marker.exe\" " + tvx_from_utf8(mark));
  EXPECT_EQ(Eval(L"(TVXADS_Shell \"nowhere-at-all.exe\" \"\")"), L"nil");
  tvx_set_program_map(L"marker.exe", "");
}

TEST_F(DimLisp, AltWReachesTheCommandLineKeys) {
  const TvxHostWindows& w = tvx_host_windows();
  // The command line still shows its own first child first.
  EXPECT_EQ(GetWindow(w.commandLine, GW_CHILD), w.commandLineInner);
  // The pane is the sibling after the command line's inner window; the history window is its first
  // child, and the window that takes the keys is found by class below that.
  HWND pane = GetWindow(w.commandLineInner, GW_HWNDNEXT);
  HWND history = GetWindow(pane, GW_CHILD);
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(tvx_window_text(history), L"Vurar");
  HWND keys = FindWindowEx(history, nullptr, L"Afx:400000:8:10013:0:0", nullptr);
  ASSERT_NE(keys, nullptr);
  tvx_clear_message_log(keys);
  EXPECT_EQ(Eval(L"(Tvxads_ALTWDown)"), L"nil");
  auto log = tvx_message_log(keys);
  // The count must be exact before the loop below indexes entries 0 to 4.
  ASSERT_EQ(log.size(), 5u);
  // The order is part of the result: Alt goes down before W and is also released before it. In
  // these messages lParam carries the scan code and the key state flags, which is why the press
  // and release values of one key differ.
  struct Sent {
    UINT message;
    WPARAM key;
    LPARAM data;
  } expected[] = {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
                  {WM_SYSKEYDOWN, 'W', 0x20110001},
                  {WM_SYSCHAR, 'W', 0x20110001},
                  {WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u)},
                  {WM_KEYUP, 'W', static_cast<LPARAM>(0xC0110001u)}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(log[i].message, expected[i].message) << i;
    EXPECT_EQ(log[i].wParam, expected[i].key) << i;
    EXPECT_EQ(log[i].lParam, expected[i].data) << i;
  }
}

TEST_F(DimLisp, RedrawOfLayers) {
  Script(L"LINE 0,0 10,0\n\n");
  EXPECT_EQ(Eval(L"(TVXADS_Rdrw \"0\" 3)"), L"nil");
  EXPECT_EQ(Eval(L"(TVXADS_Rdrw \"\" 3)"), L"nil");
}

TEST_F(DimLisp, GroupsKeepEachObjectInOneGroup) {
  // Three separate lines are drawn, then ALL selects them and the empty line ends the selection,
  // which gives one group of 3.
  Script(L"LINE 0,0 10,0\n\nLINE 0,5 10,5\n\nLINE 0,9 10,9\n\nTvxMakeGroup\nALL\n\n");
  auto groups = Groups();
  ASSERT_EQ(groups.size(), 1u);
  const std::wstring first = groups.begin()->first;
  EXPECT_EQ(groups.begin()->second, 3);
  // The third line is the last entity made. The expected value includes quotes because Eval
  // returns strings as LISP prints them.
  EXPECT_EQ(Eval(L"(TvxGetGNameFromEntity (entlast))"), L"\"" + first + L"\"");

  // The last line moves to a new group; the first keeps the other two.
  std::wstring out = Script(L"TvxMakeGroup\nL\n\n");
  groups = Groups();
  ASSERT_EQ(groups.size(), 2u) << out;
  std::wstring second;
  for (const auto& g : groups)
    if (g.first != first) second = g.first;
  // Indexing a missing name gives 0, so a vanished group shows up as a wrong count here.
  EXPECT_EQ(groups[first], 2);
  EXPECT_EQ(groups[second], 1);
  EXPECT_NE(out.find(L"作成したｸﾞﾙｰﾌﾟ名は : " + second), std::wstring::npos) << out;
  EXPECT_EQ(Eval(L"(TvxGetGNameFromEntity (entlast))"), L"\"" + second + L"\"");

  // Gathering all three again erases both old groups without a word.
  out = Script(L"TvxMakeGroup\nALL\n\n");
  groups = Groups();
  ASSERT_EQ(groups.size(), 1u) << out;
  EXPECT_EQ(groups.begin()->second, 3);
  EXPECT_EQ(out.find(L"を削除しました"), std::wstring::npos);

  // Purge has nothing to say when no group is empty.
  out = Script(L"TvxGroupPurge\n");
  EXPECT_EQ(out.find(L"を削除しました"), std::wstring::npos) << out;
}

TEST_F(DimLisp, RemoveAndExplodeAPickedGroup) {
  // The crossing window from y = -1 to y = 6 catches the lines at y = 0 and y = 5 but not the one
  // at y = 30, so the group holds 2.
  Script(L"LINE 0,0 10,0\n\nLINE 0,5 10,5\n\nLINE 0,30 10,30\n\nTvxMakeGroup\nC 0,-1 10,6\n\n");
  auto groups = Groups();
  ASSERT_EQ(groups.size(), 1u);
  const std::wstring name = groups.begin()->first;
  EXPECT_EQ(groups.begin()->second, 2);

  // A line in no group is refused, the pick asked again; then the second line leaves the group
  // and, as the objects of the removal, is gathered into a group of its own.
  std::wstring out = Script(L"TvxRemoveGroup\n5,30\n5,0\n5,5\n\n");
  EXPECT_NE(out.find(L"選択した図形はｸﾞﾙｰﾌﾟ化された図形ではありません"), std::wstring::npos) << out;
  groups = Groups();
  ASSERT_EQ(groups.size(), 2u) << out;
  EXPECT_EQ(groups[name], 1) << out;
  std::wstring removed;
  for (const auto& g : groups)
    if (g.first != name) removed = g.first;
  EXPECT_EQ(groups[removed], 1);
  EXPECT_NE(out.find(L"編集されたｸﾞﾙｰﾌﾟ名は : " + removed), std::wstring::npos) << out;
  const std::wstring regrouped = name;

  // Selecting nothing to remove makes no new group.
  out = Script(L"TvxRemoveGroup\n5,0\n\n");
  EXPECT_EQ(Groups().size(), 2u) << out;
  EXPECT_EQ(out.find(L"編集されたｸﾞﾙｰﾌﾟ名は"), std::wstring::npos) << out;

  // Answer N keeps the group; Enter explodes it.
  out = Script(L"TvxExplodeGroup\n5,0\n\nN\n");
  EXPECT_NE(out.find(L"選択されたｸﾞﾙｰﾌﾟ [ " + regrouped + L" ] を分解します. よろしいですか? <Y>"), std::wstring::npos)
      << out;
  EXPECT_EQ(Groups().size(), 2u) << out;
  // The final empty line accepts the default <Y>.
  out = Script(L"TvxExplodeGroup\n5,0\n\n\n");
  groups = Groups();
  // The group made by the removal is still there; the exploded one is gone, which takes the count
  // from 2 to 1.
  EXPECT_EQ(groups.size(), 1u) << out;
  EXPECT_EQ(groups.count(name), 0u) << out;
}

}  // namespace
