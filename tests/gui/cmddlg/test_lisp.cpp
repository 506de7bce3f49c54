// The dialog-driver LISP functions on the command dialog's controls: tiles, texts, lists, trees,
// the focus mask, the hand-over and their argument and control-number errors.
#include "cmddlg_fixture.h"

namespace {

using CmdDlgLisp = CmdDlgFixture;

// Begins with the closing bracket so that a test can put "TvxGUI Error[" and a function's name in
// front of it and compare the whole box text.
const std::wstring kInvalid = L"]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.";

// The calls build on each other's state, so their order matters. Tile number n is control 4000 +
// n, and Check reads the button itself rather than asking the LISP side.
TEST_F(CmdDlgLisp, SetTileFollowsTheRadioGroups) {
  Load(L"CMDCHAMFER");
  // Group 4002-4003 (one point) and 4004-4007 (two points); 4001 and 4008 are check boxes.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 2)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 4 1)"), L"nil");
  // Tile 6 must clear tile 4, set just before in the same group, while tile 2 from the first call
  // keeps its mark.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 6 1)"), L"nil");
  EXPECT_EQ(Check(4004), 0);
  EXPECT_EQ(Check(4006), 1);
  EXPECT_EQ(Check(4002), 1);  // the other group is left alone
  // A control number may also come as a string. The mark moves from 6 to 7, and the loop checks
  // the whole group so that a second mark left behind would show.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile \"7\" 1)"), L"nil");
  for (int id = 4004; id <= 4007; ++id) EXPECT_EQ(Check(id), id == 4007 ? 1 : 0) << id;
  // Value 0 only unchecks.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 7 0)"), L"nil");
  for (int id = 4004; id <= 4007; ++id) EXPECT_EQ(Check(id), 0) << id;
  // A check box takes its state without touching its neighbours.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 1 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 8 1)"), L"nil");
  EXPECT_EQ(Check(4001), 1);
  EXPECT_EQ(Check(4008), 1);
  EXPECT_EQ(Check(4002), 1);
  struct Read {
    const wchar_t* expr;
    const wchar_t* value;
  } reads[] = {{L"(Tvxads_GetTile 1)", L"T"},    {L"(Tvxads_GetTile 3)", L"nil"},
               {L"(Tvxads_GetTile 2.7)", L"T"},  {L"(Tvxads_GetTile 0)", L"nil"},
               {L"(Tvxads_GetTile 25)", L"nil"}, {L"(Tvxads_SetTile 25 1)", L"nil"}};
  // 2.7 is cut to 2, not rounded: tile 2 is checked and gives T, while tile 3 is not and would
  // give nil. Numbers outside the dialog's tiles, 0 and 25, answer nil without a message box.
  for (const Read& r : reads) EXPECT_EQ(Eval(r.expr), r.value) << r.expr;
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
  tvx_transcript_clear();
  // Argument errors go to the command line, not to a box. Here the name is printed in parentheses,
  // but Tvxads_SetTile below prints it bare, so the two expected texts can't share one pattern.
  EXPECT_EQ(Eval(L"(Tvxads_GetTile)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ (Tvxads_GetTile) : 引き数が足りません."));
  // The quoted list counts as an argument of the wrong type, so the text differs from the one for
  // a missing argument.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile '(1))"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ Tvxads_SetTile : 引き数が間違っています."));
}

// Text number n is control 4100 + n, so text 3 (4103) and tile 3 (4003) are different controls.
// The focus and selection checks rely on the texts written earlier in the test.
TEST_F(CmdDlgLisp, TextsAreWrittenReadEnabledAndShown) {
  Load(L"CMDCHAMFER");
  EXPECT_EQ(Eval(L"(Tvxads_SetText 3 \"1.5\")"), L"nil");
  EXPECT_EQ(TextOf(4103), L"1.5");
  EXPECT_EQ(Eval(L"(Tvxads_GetText \"3\")"), L"\"1.5\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 5)"), L"nil");  // empty
  EXPECT_EQ(Eval(L"(Tvxads_GetText 2)"), L"\"距離1:\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 19)"), L"nil");  // no such control, no message
  EXPECT_EQ(Eval(L"(Tvxads_SetTileText 8 \"毎回\")"), L"nil");
  EXPECT_EQ(TextOf(4008), L"毎回");
  // Unlike Tvxads_SetText, this call is also expected to move the keyboard focus into the field it
  // fills.
  EXPECT_EQ(Eval(L"(Tvxads_InputText 5 \"2\")"), L"nil");
  EXPECT_EQ(TextOf(4105), L"2");
  EXPECT_EQ(::GetFocus(), Item(4105));
  // With the flag 1 the whole text is selected: field 3 still holds "1.5", three characters, so
  // the selection runs from 0 to 3.
  EXPECT_EQ(Eval(L"(Tvxads_SetFocusText 3 1)"), L"nil");
  DWORD start = 0, end = 0;
  ::SendMessageW(Item(4103), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);

  // A group box with the group flag takes everything inside it along; the next group stays.
  EXPECT_EQ(Eval(L"(Tvxads_ModeText 6 0 1)"), L"nil");
  EXPECT_FALSE(::IsWindowEnabled(Item(4106)));
  EXPECT_FALSE(::IsWindowEnabled(Item(4002)));
  EXPECT_FALSE(::IsWindowEnabled(Item(4003)));
  EXPECT_TRUE(::IsWindowEnabled(Item(4004)));
  // Enabling and showing are separate states: 4003 was disabled through group 6 above, yet it
  // stays visible when group 7 is hidden.
  EXPECT_EQ(Eval(L"(Tvxads_ShowText 7 0 1)"), L"nil");
  EXPECT_FALSE(::IsWindowVisible(Item(4005)));
  EXPECT_TRUE(::IsWindowVisible(Item(4003)));
  // Without the group flag only the control changes.
  EXPECT_EQ(Eval(L"(Tvxads_ModeText 1 0)"), L"nil");
  EXPECT_FALSE(::IsWindowEnabled(Item(4101)));
  EXPECT_TRUE(::IsWindowEnabled(Item(4103)));
  EXPECT_EQ(Eval(L"(Tvxads_ModeTile 1 0)"), L"nil");
  EXPECT_FALSE(::IsWindowEnabled(Item(4001)));
  EXPECT_EQ(Eval(L"(Tvxads_ShowTile 8 0)"), L"nil");
  EXPECT_FALSE(::IsWindowVisible(Item(4008)));
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
}

TEST_F(CmdDlgLisp, InvalidControlNumbersShowTheFunctionsMessage) {
  Load(L"CMDCHAMFER");
  // Each row pairs a call with the name its message must carry. Validity depends on the loaded
  // dialog: list 1 is refused here but works in the tests that load CMDDIMLENG.
  const wchar_t* calls[][2] = {
      {L"(Tvxads_SetText 19 \"x\")", L"Tvxads_SetText"},
      {L"(Tvxads_SetText 0 \"x\")", L"Tvxads_SetText"},
      {L"(Tvxads_SetTileText 20 \"x\")", L"Tvxads_SetTileText"},
      {L"(Tvxads_SetFocusText 19)", L"Tvxads_SetFocusText"},
      {L"(Tvxads_ModeText 19 1)", L"Tvxads_ModeText"},
      {L"(Tvxads_ShowText 19 1)", L"Tvxads_ShowText"},
      {L"(Tvxads_ModeTile 20 1)", L"Tvxads_ModeTile"},
      {L"(Tvxads_ShowTile -1 1)", L"Tvxads_ShowTile"},
      {L"(Tvxads_ShowCombo 1 1)", L"Tvxads_ShowCombo"},
      {L"(Tvxads_MaskEvent 21)", L"Tvxads_MaskEvent"},
      {L"(Tvxads_AddCmbList 1 \"A\")", L"Tvxads_AddCmbList"},
      {L"(Tvxads_SortCmbList 1 \"A\")", L"Tvxads_SortCmbList"},
      {L"(Tvxads_SetCmbText 1 \"A\")", L"Tvxads_SetCmbText"},
      {L"(Tvxads_GetCmbLines 1)", L"Tvxads_GetCmbLines"},
  };
  for (auto& c : calls) {
    // Clearing before each call ties the single expected box to this row. The ASSERT on the size
    // also guards the access to element 0 below it.
    tvx_msgbox_clear_log();
    EXPECT_EQ(Eval(c[0]), L"nil") << c[0];
    ASSERT_EQ(tvx_msgbox_log().size(), 1u) << c[0];
    EXPECT_EQ(tvx_msgbox_log()[0].text, std::wstring(L"TvxGUI Error[") + c[1] + kInvalid);
    // The type also holds the button bits, so the mask leaves just the icon for comparison.
    EXPECT_EQ(tvx_msgbox_log()[0].type & MB_ICONMASK, MB_ICONWARNING);
  }
  tvx_msgbox_clear_log();
  // Kept out of the table because its box carries no icon, where the others show a warning.
  EXPECT_EQ(Eval(L"(Tvxads_InputText 19 \"x\")"), L"nil");
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"TvxGUI Error[Tvxads_InputText" + kInvalid);
  EXPECT_EQ(tvx_msgbox_log()[0].type & MB_ICONMASK, 0u);
  // Missing and wrong arguments are printed with the function's name; nothing else happens.
  tvx_msgbox_clear_log();
  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(Tvxads_SetText 3)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ Tvxads_SetText : 引き数が足りません."));
  EXPECT_EQ(Eval(L"(Tvxads_SetText 3 4)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ Tvxads_SetText : 引き数が間違っています."));
  // The rejected calls must not have written anything: the field is still as empty as after
  // loading.
  EXPECT_EQ(TextOf(4103), L"");
  EXPECT_TRUE(tvx_msgbox_log().empty());
}

TEST_F(CmdDlgLisp, ComboLinesAreAddedReadSelectedAndRemoved) {
  Load(L"CMDDIMLENG");  // list 1 (4201) is a drop-down list, list 5 (4205) a combo with an edit field
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 1)"), L"\"\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"\"0\"");
  for (const wchar_t* line : {L"A", L"", L"B"})
    EXPECT_EQ(Eval(std::wstring(L"(Tvxads_AddCmbList 1 \"") + line + L"\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 1)"), L"\"A,,B\"");
  // Insertion in a combo counts from 0, so position 0 puts Z in front of A. The tree test below
  // shows a different rule for trees.
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 1 0 \"Z\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 1)"), L"\"Z,A,,B\"");
  // Items are read counting from 1: in "Z,A,,B" item 2 is A, the empty line is item 3 and B is
  // item 4. So 0 and 5 both lie outside.
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbItem 1 2)"), L"\"A\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbItem 1 5)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbItem 1 0)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 101)"), L"\"\"");  // drop-down list without selection
  // Selecting counts from 1 but the index answer counts from 0 and is a string: item 4 comes back
  // as "3".
  EXPECT_EQ(Eval(L"(Tvxads_SelCmbItem 1 4)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 1)"), L"\"3\"");
  // The search ignores case, so "a" selects the line A at index 1 and the text read back is the
  // line's own spelling.
  EXPECT_EQ(Eval(L"(Tvxads_SetCmbText 1 \"a\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 1)"), L"\"1\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 101)"), L"\"A\"");
  // Text numbers above 100 address lists: 101 is list 1, control 4201. On a drop-down list,
  // setting the text selects the matching line.
  EXPECT_EQ(Eval(L"(Tvxads_SetText 101 \"b\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 101)"), L"\"B\"");
  // Removal ignores case here as well: "z" takes out Z. A tree compares exactly.
  EXPECT_EQ(Eval(L"(Tvxads_DelCmbList 1 \"z\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 1)"), L"\"A,,B\"");
  EXPECT_EQ(Eval(L"(Tvxads_ClrCmbList 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"\"0\"");
  // The editable combo answers with its typed text.
  EXPECT_EQ(Eval(L"(Tvxads_SetText 105 \"H7\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 105)"), L"\"H7\"");
  // List numbers that name nothing read as nothing, without a message.
  for (const wchar_t* expr :
       {L"(Tvxads_GetCmbList 0)", L"(Tvxads_GetCmbListLot 9)", L"(Tvxads_GetCmbItem 9 1)",
        L"(Tvxads_SelCmbItem 9 1)", L"(Tvxads_ClrCmbList 9)", L"(Tvxads_ModeCmbList 9 0)"})
    EXPECT_EQ(Eval(expr), L"nil") << expr;
  // Checked apart from the loop because list 9 answers with an empty string, while list 0 answers
  // nil.
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 9)"), L"\"\"");
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
  EXPECT_EQ(Eval(L"(Tvxads_ModeCmbList 2 0)"), L"nil");
  EXPECT_FALSE(::IsWindowEnabled(Item(4202)));
  EXPECT_EQ(Eval(L"(Tvxads_ShowCombo 3 0)"), L"nil");
  EXPECT_FALSE(::IsWindowVisible(Item(4203)));
  // The index function checks its number itself.
  tvx_transcript_clear();
  // The failure value is the integer -1, not a string like the valid indexes, and the complaint is
  // printed instead of shown in a box.
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 21)"), L"-1");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ Tvxads_GetCmbIndex : 引き数が間違っています."));
}

TEST_F(CmdDlgLisp, ListsStopAt128LinesAndLongListsAreCut) {
  Load(L"CMDDIMLENG");
  std::wstring line(40, L'x');
  for (int i = 0; i < 130; ++i) Eval(L"(Tvxads_AddCmbList 1 \"" + line + L"\")");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"\"128\"");
  // Insertion obeys the same limit as adding, so the full list stays at 128.
  Eval(L"(Tvxads_InsCmbList 1 -1 \"y\")");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"\"128\"");
  // Twelve lines of 40 and their commas fit in 503 characters; the rest are left out.
  std::wstring all = Eval(L"(Tvxads_GetCmbList 1)");
  // Twelve lines and eleven commas make 12 * 41 - 1 = 491 characters, and the two quotes make 493.
  // A thirteenth line would need 491 + 41 = 532, over the 503 available.
  EXPECT_EQ(all.size(), 2 + 12 * 41 - 1u);
  // A short line after the cut still fits.
  Eval(L"(Tvxads_ClrCmbList 1)");
  for (int i = 0; i < 12; ++i) Eval(L"(Tvxads_AddCmbList 1 \"" + line + L"\")");
  // This thirteenth line is skipped, but reading goes on: ",ab" brings 491 to 494, which still
  // fits.
  Eval(L"(Tvxads_AddCmbList 1 \"" + line + L"\")");
  Eval(L"(Tvxads_AddCmbList 1 \"ab\")");
  all = Eval(L"(Tvxads_GetCmbList 1)");
  EXPECT_EQ(all.substr(all.size() - 4), L",ab\"");
}

TEST_F(CmdDlgLisp, TreeLinesAreRootItems) {
  Load(L"CMDTEXT");                                           // list 4 is the tree of saved texts
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 4 1 \"X\")"), L"nil");  // an empty tree takes no insertion
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 4)"), L"\"0\"");
  EXPECT_EQ(Eval(L"(Tvxads_AddCmbList 4 \"M\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 4 3 \"Q\")"), L"nil");  // fewer items than asked
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 4)"), L"\"M\"");
  // In a tree, position 1 is the front. The root items go from M to A,M, then A,B,M, then A,B,M,Z.
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 4 1 \"A\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 4 0 \"B\")"), L"nil");  // after the first
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 4 4 \"Z\")"), L"nil");  // after the third
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 4)"), L"\"A,B,M,Z\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 4)"), L"\"3\"");  // the inserted item is selected
  // On a tree this adds the line at its sorted place and selects it: C lands between B and M, at
  // index 2 counted from 0.
  EXPECT_EQ(Eval(L"(Tvxads_SortCmbList 4 \"C\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 4)"), L"\"A,B,C,M,Z\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 4)"), L"\"2\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 104)"), L"\"C\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbItem 4 4)"), L"\"M\"");
  EXPECT_EQ(Eval(L"(Tvxads_SelCmbItem 4 5)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 4)"), L"\"4\"");
  // Removing compares case-sensitively in a tree.
  EXPECT_EQ(Eval(L"(Tvxads_DelCmbList 4 \"m\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_DelCmbList 4 \"\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 4)"), L"\"5\"");
  EXPECT_EQ(Eval(L"(Tvxads_DelCmbList 4 \"M\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 4)"), L"\"A,B,C,Z\"");
  EXPECT_EQ(Eval(L"(Tvxads_ClrCmbList 4)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_AddCmbList 4 \"only\")"), L"nil");
  // Removing the last remaining item must leave a tree that still reads as an empty list.
  EXPECT_EQ(Eval(L"(Tvxads_DelCmbList 4 \"only\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 4)"), L"\"\"");
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
}

TEST_F(CmdDlgLisp, TheFocusMaskHoldsEachTileOnce) {
  Load(L"CMDCHAMFER");
  EXPECT_EQ(Eval(L"(Tvxads_MaskEvent 2)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_MaskEvent 2 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_MaskEvent 3 1)"), L"nil");
  // Three calls leave two entries, because tile 2 is named twice but stored once. The mask holds
  // window handles in the order they were added, so removing tile 2 moves tile 3 to the front.
  ASSERT_EQ(Dlg()->m_focusMask.size(), 2u);
  EXPECT_EQ(Dlg()->m_focusMask[0], Item(4002));
  EXPECT_EQ(Eval(L"(Tvxads_MaskEvent 2 0)"), L"nil");
  ASSERT_EQ(Dlg()->m_focusMask.size(), 1u);
  EXPECT_EQ(Dlg()->m_focusMask[0], Item(4003));
}

TEST_F(CmdDlgLisp, HandlersAreKeptOnlyAsLongPointers) {
  EXPECT_EQ(Eval(L"(Tvxads_FpText 5)"), L"<error>");  // no dialog
  Load(L"CMDCHAMFER");
  // A small integer is refused even with a dialog loaded. If it were kept, it would later be
  // called as a function address, hence the null check below.
  EXPECT_EQ(Eval(L"(Tvxads_FpText 5)"), L"<error>");
  EXPECT_EQ(Eval(L"(Tvxads_FpTile)"), L"<error>");
  EXPECT_EQ(Dlg()->m_pTextFunc, nullptr);
  // The refusal shows just in the returned error; nothing is printed.
  EXPECT_TRUE(tvx_transcript().find(L"TVXｴﾗｰ") == std::wstring::npos);
}

TEST_F(CmdDlgLisp, TakeOverChecksTheControlNumber) {
  Load(L"CMDCHAMFER");
  tvx_transcript_clear();
  // This function takes the full control id, such as 4103, not the short number the other
  // functions use.
  EXPECT_EQ(Eval(L"(Tvxads_TakeOver 3999)"), L"nil");
  EXPECT_TRUE(Printed(L"\nError[Tvxads_TakeOver]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です."));
  EXPECT_EQ(Eval(L"(Tvxads_TakeOver '(1))"), L"nil");
  EXPECT_TRUE(Printed(L"\nError[Tvxads_TakeOver]: 引き数が間違っています."));
  // The check for the absence of "Error" below needs a fresh transcript, since the two calls above
  // printed that word. All four calls return nil, so the transcript alone tells success from
  // failure.
  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(Tvxads_TakeOver 4103)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_TakeOver)"), L"nil");
  EXPECT_FALSE(Printed(L"Error"));
}

TEST_F(CmdDlgLisp, ToolbarFunctionsWithoutToolbarsOnlyCheckTheirArguments) {
  Load(L"CMDCHAMFER");
  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(Tvxads_ModeInit)"), L"3");  // no drawing-aids bar
  EXPECT_EQ(Eval(L"(Tvxads_GetTB2Btn 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_OSnapMode 33)"), L"nil");
  EXPECT_EQ(Eval(L"(TvxScAddCmbList \"1/2\" 1)"), L"nil");
  EXPECT_EQ(Eval(L"(TvxScClrCmbList)"), L"nil");
  // Must come before the two faulty calls below, which do print this prefix.
  EXPECT_FALSE(Printed(L"TVXｴﾗｰ"));
  EXPECT_EQ(Eval(L"(TvxScAddCmbList 2)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ TvxScAddCmbList : 引き数が間違っています."));
  EXPECT_EQ(Eval(L"(Tvxads_GetTB2Btn)"), L"nil");
  EXPECT_TRUE(Printed(L"TVXｴﾗｰ (Tvxads_GetTB2Btn) : 引き数が足りません."));
}

}  // namespace
