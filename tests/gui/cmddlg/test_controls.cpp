// The command dialog's controls as the factory wraps them, and a command that loads, fills and
// reads its dialog through the client calls while the user works in it (">>" events).
#include "cmddlg_fixture.h"
#include "ed/commands.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"

namespace {

using CmdDlgControls = CmdDlgFixture;

TEST_F(CmdDlgControls, TheFactoryWrapsEachKindOfControl) {
  Load(L"CMDDIMLENG");
  CTvxCmdDlg* dlg = Dlg();
  EXPECT_EQ(dlg->m_edits.size(), 5u);
  EXPECT_EQ(dlg->m_combos.size(), 5u);
  ASSERT_EQ(dlg->m_pickButtons.size(), 1u);
  EXPECT_EQ(dlg->m_pickButtons[0]->m_nId, 4004);
  EXPECT_EQ(dlg->m_pickButtons[0]->m_bDlgRef, 0);
  EXPECT_TRUE(dlg->m_tiles.empty());
  int editable = 0;
  for (CDlgCombo* c : dlg->m_combos) {
    editable += c->m_bEditable;
    EXPECT_EQ(c->m_bEditable, c->GetDlgCtrlID() == 4205 ? 1 : 0) << c->GetDlgCtrlID();
  }
  EXPECT_EQ(editable, 1);
  // The edit fields and the editable combo stop at 255 characters.
  std::wstring longText(300, L'7');
  EXPECT_TRUE(Ui(L">> set 4102 " + longText));
  EXPECT_EQ(TextOf(4102).size(), 255u);
  HWND comboEdit = ::GetWindow(Item(4205), GW_CHILD);
  EXPECT_EQ(::SendMessageW(comboEdit, EM_GETLIMITTEXT, 0, 0), 255);

  ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  Load(L"CMDSYMBOL");
  dlg = Dlg();
  ASSERT_EQ(dlg->m_spins.size(), 2u);
  EXPECT_EQ(dlg->m_spins[0]->m_hBuddy, Item(4105));
  EXPECT_EQ(dlg->m_edits[0]->m_nSpin, 1);
  EXPECT_EQ(dlg->m_hPreviewPath, Item(4102));
  EXPECT_FALSE(dlg->m_rcPreview.IsRectEmpty());
  // The caption control is text 1 here: the title is drawn, its text still written.
  EXPECT_EQ(dlg->m_hTitle, Item(4101));
  EXPECT_EQ(Eval(L"(Tvxads_SetText 1 \"[X]\")"), L"nil");
  EXPECT_EQ(TextOf(4101), L"[X]");
  // A text control with a spin button takes it along.
  EXPECT_EQ(Eval(L"(Tvxads_ShowText 5 0)"), L"nil");
  EXPECT_FALSE(::IsWindowVisible(Item(4105)));
  EXPECT_FALSE(::IsWindowVisible(Item(4002)));
  EXPECT_EQ(Eval(L"(Tvxads_ModeText 7 0)"), L"nil");
  EXPECT_FALSE(::IsWindowEnabled(Item(4003)));

  ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  Load(L"CMDPARTS");
  EXPECT_EQ(Dlg()->m_pickButtons.size(), 3u);  // 4004 "RR", then 4006 and 4007 by the template's rule
}

TEST_F(CmdDlgControls, AnEditableComboTakesTheLineMatchingItsTypedText) {
  Load(L"CMDDIMLENG");
  for (const wchar_t* line : {L"H7", L"G6"}) Eval(std::wstring(L"(Tvxads_AddCmbList 5 \"") + line + L"\")");
  CDlgCombo* combo = nullptr;
  for (CDlgCombo* c : Dlg()->m_combos)
    if (c->GetDlgCtrlID() == 4205) combo = c;
  ASSERT_NE(combo, nullptr);
  // Opening the list looks the typed text up a moment later.
  ASSERT_TRUE(Ui(L">> set 4205 g6"));
  ::SendMessageW(Item(4205), CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(combo->GetCurSel(), -1);
  ASSERT_TRUE(Ui(L">> wait 100"));
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_STREQ(combo->m_szText, L"G6");
  ::SendMessageW(Item(4205), CB_SHOWDROPDOWN, FALSE, 0);
  // Choosing a line puts it into the edit field.
  ASSERT_TRUE(Ui(L">> select 4205 H7"));
  EXPECT_STREQ(combo->m_szText, L"H7");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 105)"), L"\"H7\"");
  // A text that is no line is kept as typed.
  ASSERT_TRUE(Ui(L">> set 4205 J9"));
  combo->TakeEditText();
  EXPECT_STREQ(combo->m_szText, L"J9");
}

TEST_F(CmdDlgControls, TheSpinButtonFollowsItsBuddyWhenTheyDisagree) {
  Load(L"CMDSYMBOL");
  struct Step {
    const wchar_t* typed;  // typed into the buddy first, or null
    int scrollTo;          // the spin's new position
    const wchar_t* result;
  } steps[] = {
      {L"10", 10, L"10"},   {nullptr, 11, L"11"}, {L"50", 12, L"50"},
      {nullptr, 51, L"51"}, {L"0", 0, L"0"},      {nullptr, -1, L"-1"},
  };
  for (const Step& s : steps) {
    if (s.typed) {
      ASSERT_TRUE(Ui(std::wstring(L">> set 4105 ") + s.typed));
    }
    ASSERT_TRUE(Ui(L">> set 4002 " + std::to_wstring(s.scrollTo)));
    EXPECT_EQ(TextOf(4105), s.result) << s.scrollTo;
    EXPECT_EQ(Dlg()->m_spins[0]->GetPos32(), std::stoi(s.result));
  }
}

TEST_F(CmdDlgControls, SelfDrawnTilesKeepTheirMarksAndTheCurrentTile) {
  Load(L"CMDTEXT");
  CTvxCmdDlg* dlg = Dlg();
  ASSERT_EQ(dlg->m_tiles.size(), 13u);
  EXPECT_EQ(dlg->m_tiles[0]->m_nStyle, 1);
  EXPECT_EQ(dlg->m_tiles[12]->m_nIndex, 12);
  ASSERT_FALSE(dlg->m_trees.empty());
  EXPECT_EQ(dlg->m_trees[0]->m_bNotice, 1);
  EXPECT_EQ(dlg->m_nCurTile, -1);
  // The tiles and the two radio buttons form one group under the group box.
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 14)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 5)"), L"nil");
  EXPECT_EQ(Check(4014), 0);
  EXPECT_EQ(Check(4005), 1);
  EXPECT_EQ(dlg->m_nCurTile, 4);
  EXPECT_EQ(Eval(L"(Tvxads_SetTile 15)"), L"nil");
  EXPECT_EQ(Check(4005), 0);
  EXPECT_EQ(dlg->m_nCurTile, -1);
  // Self-drawn tiles are marked, not enabled or shown as windows.
  EXPECT_EQ(Eval(L"(Tvxads_ModeTile 3 0)"), L"nil");
  EXPECT_EQ(dlg->m_tiles[2]->m_bDisabled, 1);
  EXPECT_EQ(Eval(L"(Tvxads_ShowTile 3 0)"), L"nil");
  EXPECT_EQ(dlg->m_tiles[2]->m_bShown, 0);
  // The group flag reaches the tiles inside the group box.
  EXPECT_EQ(Eval(L"(Tvxads_ShowText 1 1 1)"), L"nil");
  EXPECT_EQ(dlg->m_tiles[2]->m_bShown, 1);
  EXPECT_FALSE(::IsWindowVisible(Item(4003)));  // hidden windows, drawn by the dialog
  EXPECT_EQ(Eval(L"(Tvxads_ModeText 1 0 1)"), L"nil");
  for (CDlgRBtn* t : dlg->m_tiles) EXPECT_EQ(t->m_bDisabled, 1) << t->m_nId;
  EXPECT_FALSE(::IsWindowEnabled(Item(4014)));
  EXPECT_TRUE(::IsWindowEnabled(Item(4023)));
}

TEST_F(CmdDlgControls, EscapeInAnEditFieldCancelsTheCommandOnce) {
  Load(L"CMDCHAMFER");
  HWND main = adsw_acadMainWnd();
  auto copies = [&] {
    int n = 0;
    for (const MSG& m : tvx_message_log(main))
      if (m.message == WM_COPYDATA) ++n;
    return n;
  };
  int before = copies();
  ASSERT_TRUE(Ui(L">> vkey 4103 esc"));
  EXPECT_EQ(Dlg()->m_bCancelled, 1);
  EXPECT_EQ(copies() - before, 1);
}

TEST_F(CmdDlgControls, LineTypeCombosShowThePresets) {
  UseTemplate(5201, {{4201, L"ComboBox", L"",
                      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, 8, 20, 90, 80}});
  struct Preset {
    int n;
    const wchar_t *par, *lin, *col;
  } presets[] = {{0, L"中心線", L"CENTER\t中心線 ____ _ ____", L"1"},
                 {1, L"下書線", L"dashed", L"256"},
                 {2, L"不完全", L"", L"3"},
                 {6, L"非比例", L"HIDDEN", L"0"}};
  for (const Preset& p : presets) {
    wchar_t key[64];
    tvx_swprintf(key, 64, L"TvxLineType/Par%03d", p.n);
    Tvx_SetCfgCmnStr(key, p.par);
    tvx_swprintf(key, 64, L"TvxLineType/Lin%03d", p.n);
    Tvx_SetCfgCmnStr(key, p.lin);
    tvx_swprintf(key, 64, L"TvxLineType/Col%03d", p.n);
    Tvx_SetCfgCmnStr(key, p.col);
  }
  Tvx_SetCfgCmnInt(L"TvxLineType/Use", 1);
  auto bound = [](const wchar_t* key) {
    wchar_t out[256] = L"";
    Tvx_GetCfgCurStr(key, out, L"");  // an empty text is kept as unset
    return std::wstring(out);
  };
  auto has = [](CDlgLine* line, const wchar_t* name) {
    for (const CString& n : line->m_names)
      if (n == CString(name)) return true;
    return false;
  };
  for (int notScale : {0, 1}) {
    Tvx_SetCfgCmnInt(L"UseNotScaleDim", notScale);
    Load(L"CMDCENTER");
    ASSERT_EQ(Dlg()->m_lines.size(), 1u);
    CDlgLine* line = Dlg()->m_lines[0];
    EXPECT_EQ(line->m_bPreset, 1);
    EXPECT_EQ(line->m_bPlain, 0);
    EXPECT_EQ(line->m_nCount, line->GetCount());
    ASSERT_GE(line->m_nCount, 2);
    EXPECT_TRUE(has(line, L"下書線"));
    EXPECT_FALSE(has(line, L"不完全"));  // its line type is empty
    EXPECT_EQ(has(line, L"非比例"), notScale == 1);
    EXPECT_EQ(line->m_ltypes[1], CString(L"DASHED"));
    EXPECT_EQ(bound(L"TvxBound/TxLineNam"), L"中心線");
    EXPECT_EQ(bound(L"TvxBound/AcLineNam"), L"CENTER");
    EXPECT_EQ(bound(L"TvxBound/AcColor"), L"1");
    EXPECT_EQ(bound(L"TvxBound/Index"), L"1");
    // Each line draws its colour swatch: AutoCAD's colour 1, "L" twice for ByLayer (256).
    auto drawn = [&](int item) {
      HDC dc = ::CreateCompatibleDC(nullptr);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_COMBOBOX;
      dis.itemID = static_cast<UINT>(item);
      dis.hDC = dc;
      dis.rcItem = RECT{0, 0, 120, 16};
      line->DrawItem(&dis);
      std::vector<TvxGdiOp> ops = tvx_dc_ops(dc);
      ::DeleteDC(dc);
      return ops;
    };
    bool red = false;
    for (const TvxGdiOp& op : drawn(0)) red = red || (op.kind == "FillRect" && op.color == RGB(255, 0, 0));
    EXPECT_TRUE(red);
    std::vector<LONG> marks;
    for (const TvxGdiOp& op : drawn(1))
      if (op.kind == "DrawText" && op.text == L"L") marks.push_back(op.rc.left);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1] - marks[0], 1);
    // The command asks for the selection after the user chose another line.
    ASSERT_TRUE(Ui(L">> select 4201 下書線"));
    EXPECT_EQ(Eval(L"(Tvxads_GetCmbLines 1)"), L"nil");
    EXPECT_EQ(bound(L"TvxBound/AcLineNam"), L"DASHED");
    EXPECT_EQ(bound(L"TvxBound/AcColor"), L"256");
    EXPECT_EQ(bound(L"TvxBound/Index"), L"2");
    // A list number that is no line-type combo resets the selection and complains.
    EXPECT_EQ(Eval(L"(Tvxads_GetCmbLines 2)"), L"nil");
    EXPECT_EQ(bound(L"TvxBound/AcLineNam"), L"");
    EXPECT_EQ(bound(L"TvxBound/Index"), L"-1");
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
  // Without complete presets the combo lists nothing and stores the reset values.
  for (int n = 0; n < 1000; ++n) {
    wchar_t key[64];
    tvx_swprintf(key, 64, L"TvxLineType/Col%03d", n);
    Tvx_SetCfgCmnStr(key, L"");
  }
  Load(L"CMDCENTER");
  EXPECT_EQ(Dlg()->m_lines[0]->m_bPreset, 0);
  EXPECT_EQ(Dlg()->m_lines[0]->GetCount(), 0);
  EXPECT_EQ(bound(L"TvxBound/AcColor"), L"-1");
}

TEST_F(CmdDlgControls, TheArrowHeadComboDropsItsTwentiethLine) {
  UseTemplate(5520, {{4201, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 8, 20, 90, 80},
                     {4101, L"Edit", L"", ES_AUTOHSCROLL, 8, 40, 90, 12}});
  Load(L"CMDARCHGSTD");
  ASSERT_NE(Dlg()->m_pArrowCombo, nullptr);
  EXPECT_TRUE(Dlg()->m_combos.empty());
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"\"19\"");
  ASSERT_TRUE(Ui(L">> select 4201 2"));
  EXPECT_EQ(std::wstring(Dlg()->m_pArrowCombo->m_szText), CAcUiArrowHeadComboBox::ArrowHeadNames()[2]);
}

TEST_F(CmdDlgControls, ListFunctionsTellTheControlsByClass) {
  UseTemplate(5301, {{4201, L"Static", L"label", SS_LEFT, 8, 20, 90, 10},
                     {4202, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL, 8, 34, 90, 40}});
  Load(L"CMDFILLET");
  EXPECT_EQ(Dlg()->m_lists.size(), 1u);
  // A label is no list: the functions that complain name themselves, the others stay quiet.
  for (const wchar_t* name : {L"Tvxads_AddCmbList", L"Tvxads_DelCmbList", L"Tvxads_SortCmbList"}) {
    tvx_msgbox_clear_log();
    EXPECT_EQ(Eval(std::wstring(L"(") + name + L" 1 \"A\")"), L"nil");
    ASSERT_EQ(tvx_msgbox_log().size(), 1u) << name;
    EXPECT_EQ(tvx_msgbox_log()[0].text,
              std::wstring(L"TvxGUI Error[") + name + L"]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.");
  }
  tvx_msgbox_clear_log();
  EXPECT_EQ(Eval(L"(Tvxads_ClrCmbList 1)"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 1)"), L"\"\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbListLot 1)"), L"nil");
  EXPECT_EQ(TextOf(4201), L"label");
  // A list box takes lines like a combo box; sorting is for trees only.
  EXPECT_EQ(Eval(L"(Tvxads_AddCmbList 2 \"B\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_InsCmbList 2 0 \"A\")"), L"nil");
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbList 2)"), L"\"A,B\"");
  EXPECT_TRUE(tvx_msgbox_log().empty()) << Boxes();
  EXPECT_EQ(Eval(L"(Tvxads_SortCmbList 2 \"C\")"), L"nil");
  EXPECT_EQ(tvx_msgbox_log().size(), 1u);
  // The user's choice in the list is what the command reads.
  ASSERT_TRUE(Ui(L">> select 4202 B"));
  EXPECT_EQ(Eval(L"(Tvxads_GetCmbIndex 2)"), L"\"1\"");
  EXPECT_EQ(Eval(L"(Tvxads_GetText 102)"), L"\"B\"");
}

// ---- A command that drives its dialog --------------------------------------------------------

struct CommandLog {
  std::wstring distance1, distance2, tiles;
  int textCalls = 0;
} g_log;

int OnText(int, const TCHAR*) {
  ++g_log.textCalls;
  return 0;
}
void OnTile(int) {}

// What a command module does: load its dialog by key, hand over its handlers, fill the dialog,
// wait for the user, read the dialog and unload it.
void ChamferCommand() {
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_LoadDlg", RTSTR, L"CMDCHAMFER", RTNONE);
  resbuf* result = nullptr;
  if (acedInvoke(args, &result) == RTNORM && result) acutRelRb(result);
  acutRelRb(args);
  TvxDlgFpText(&OnText);
  TvxDlgFpTile(&OnTile);
  TvxDlgSetTextById(3, L"1");
  TvxDlgSetTextById(5, L"1");
  TvxDlgSetTileById(2, 1);
  TvxDlgSetTileById(4, 1);
  ads_point pt;
  acedGetPoint(nullptr, L"\n1点目を指示:", pt);
  TCHAR text[256] = L"";
  TvxDlgGetText(3, text);
  g_log.distance1 = text;
  TvxDlgGetText(5, text);
  g_log.distance2 = text;
  for (int tile = 1; tile <= 8; ++tile) {
    resbuf* get = acutBuildList(RTSTR, L"Tvxads_GetTile", RTSHORT, tile, RTNONE);
    resbuf* value = nullptr;
    acedInvoke(get, &value);
    g_log.tiles += value && value->restype == RTT ? L'1' : L'0';
    if (value) acutRelRb(value);
    acutRelRb(get);
  }
  TvxDlgUnload();
}

TEST_F(CmdDlgControls, ACommandFillsItsDialogAndReadsWhatTheUserSet) {
  g_log = CommandLog{};
  ASSERT_EQ(
      acedRegCmds->addCommand(L"TVXTEST", L"TVX_CHAMTEST", L"CHAMTEST", ACRX_CMD_MODAL, &ChamferCommand),
      Acad::eOk);
  tvx_events_push(
      L">> set 4103 2.5\n"
      L">> press 4007\n"
      L">> check 4001 1\n"
      L">> press 4003\n"
      L"10,10\n");
  tvx_run_command(L"TVX_CHAMTEST");
  EXPECT_EQ(g_log.distance1, L"2.5");
  EXPECT_EQ(g_log.distance2, L"1");
  EXPECT_EQ(g_log.tiles, L"10100010");
  EXPECT_EQ(Dlg(), nullptr);
  EXPECT_EQ(tvx_transcript().find(L"Error"), std::wstring::npos) << tvx_transcript();
  EXPECT_EQ(tvx_transcript().find(L"TVXｴﾗｰ"), std::wstring::npos) << tvx_transcript();
}

}  // namespace
