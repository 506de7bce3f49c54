// The property value dialog beside the conversion dialog: captions and offered values, the checks
// of a confirmation, the window kept per class, and the pick hand-off to TVX_TOACAD's loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cnv_dialog.h"
#include "cnv_fixture.h"
#include "cnv_helpers.h"
#include "cnv_linfile.h"
#include "cnv_rulefile.h"
#include "ed/sysvars.h"
#include "cnv_seldlg.h"
#include "ed/events.h"
#include "ed/msgbox.h"
#include "mfc/ui_events.h"
#include "module_session.h"
#include "tvx_settings.h"

namespace {

// Drives the conversion dialog and the dialogs it opens by sending them the commands and button
// clicks a user would cause, then checks captions, offered lists, focus and the resulting tree
// text. The conversion dialog holds one slot in m_pSlots per child class; a slot is set when its
// dialog opens and goes back to null when it closes, which is how the tests tell a confirmation
// from a refusal. This fixture owns the conversion dialog, and the later fixtures derive from it
// and add support files. Several globals outlive a dialog (window place, pick kind, picked
// values), so they are reset before each test.
class CnvSelDlg : public cnvtest::Drawing {
 protected:
  void SetUp() override {
    cnvtest::Drawing::SetUp();
    Tvx_EnsureCnvTemplates();
    cnv_ = new CCnvDlg(nullptr);
    ASSERT_TRUE(cnv_->Create(CCnvDlg::IDD, nullptr));
    // The trailing slash matters: WrittenSection8 appends the bare file name to this folder to
    // find the saved rule file.
    cnv_->m_strCfgFolder = cnvtest::W(tvxtest::SandboxDir() + "/");
    // These globals carry over from one dialog to the next, so a place or a pending pick left by
    // an earlier test would change the outcome of this one.
    g_rcSelDlg.SetRectEmpty();
    g_nPickKind = 0;
    g_aPickValues.RemoveAll();
  }
  // The window goes before its object and the base fixture last, the reverse of SetUp. g_pCnvDlg
  // is cleared because the pick test points it at cnv_, and it would dangle after the delete.
  void TearDown() override {
    if (::IsWindow(cnv_->GetSafeHwnd())) cnv_->DestroyWindow();
    delete cnv_;
    g_pCnvDlg = nullptr;
    cnvtest::Drawing::TearDown();
  }
  // A setting of the section, selected, and the value dialog opened by the menu command.
  CSelDlg* Open(int section, UINT command) {
    // Command 40001 adds a setting under the selected section and leaves it selected. setting_ has
    // to be read between the two commands, since the tree selection is the only link to the new
    // node. Every call makes a fresh setting, so Entry(0) afterwards concerns this dialog alone.
    cnv_->m_tree.SelectItem(cnv_->SectionItem(section));
    cnv_->OnTreeCommand(40001);
    setting_ = cnv_->m_tree.GetSelectedItem();
    cnv_->OnTreeCommand(command);
    // The cast is unchecked; when no dialog opened the slot is null and stays null, so callers
    // assert on the result before using it.
    return static_cast<CSelDlg*>(cnv_->m_pSlots[0]);
  }
  static std::vector<std::wstring> Offered(CSelDlg* d) {
    std::vector<std::wstring> out;
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(1013));
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString s;
      combo->GetLBText(i, s);
      out.push_back(static_cast<LPCTSTR>(s));
    }
    return out;
  }
  static std::wstring Text(CWnd* w) {
    CString s;
    w->GetWindowText(s);
    return static_cast<LPCTSTR>(s);
  }
  // The selection is cleared before the text is set, because CB_SETCURSEL with -1 also empties the
  // edit field and would wipe the text in the other order.
  static void Type(CSelDlg* d, const wchar_t* text) {
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(1013));
    combo->SetCurSel(-1);
    combo->SetWindowText(text);
  }
  // The command's input loop takes the Ctrl+C that the pick request typed.
  static void WakeLoop() {
    // One call takes one typed cancel, so it belongs between a press of the pick button and
    // ServePick, before the click events are queued. The expectation fails if the pick request
    // typed nothing.
    int type = 0;
    resbuf rb{};
    EXPECT_EQ(acedGrRead(15, &type, &rb), RTCAN);
  }
  // The click is sent, not posted, so the handler has finished when this returns and the slot can
  // be checked on the next line. After IDOK or IDCANCEL the dialog may be gone.
  static void Press(CWnd* d, UINT id) { d->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Reads the child of setting_ at a zero-based position. Too few children give an empty string,
  // which the tests use to mean that no entry was written. The text is copied into the result
  // before the temporary CString dies.
  std::wstring Entry(int index) {
    HTREEITEM c = cnv_->m_tree.GetChildItem(setting_);
    for (int i = 0; c && i < index; ++i) c = cnv_->m_tree.GetNextSiblingItem(c);
    return c ? static_cast<LPCTSTR>(cnv_->m_tree.GetItemText(c)) : L"";
  }
  CCnvDlg* cnv_ = nullptr;
  HTREEITEM setting_ = nullptr;
};

// Each row opens the dialog for one section and command. In these rows the 4002x commands give the
// caption for what is to be converted and the 4003x ones the caption for the result. Section 1
// offers 0:BYBLOCK and 256:BYLAYER for colour where section 6 starts at 1, and the angle offers
// nothing.
TEST_F(CnvSelDlg, CaptionsAndOfferedValuesFollowPropertyRoleAndSection) {
  CreateOrUpdateLayer(L"WALL", nullptr, 3);
  cnv_->m_tree.SelectItem(cnv_->SectionItem(7));
  // Layer names are merged without regard to case: the drawing's 0 and WALL come first, wall is
  // dropped as a duplicate of WALL, and NEWLAYER follows from the rule set, giving 0, WALL,
  // NEWLAYER.
  cnv_->PutLayerEntry(L"wall", L"1:赤", L"CONTINUOUS");  // the drawing has it in another case
  cnv_->PutLayerEntry(L"NEWLAYER", L"1:赤", L"CONTINUOUS");
  struct Row {
    int section;
    UINT command;
    std::wstring caption, label;
    std::vector<std::wstring> offered;
  } rows[] = {
      {1, 40023, L"色の指定(変換対象の設定)", L"色 :",
       {L"0:BYBLOCK", L"256:BYLAYER", L"1:赤", L"2:黄", L"3:緑", L"4:水色", L"5:青", L"6:紫", L"7:白"}},
      {6, 40033, L"色の指定(変換後の設定)", L"色 :", {L"1:赤", L"2:黄", L"3:緑", L"4:水色", L"5:青", L"6:紫", L"7:白"}},
      {1, 40035, L"文字高さの指定(変換後の設定)", L"文字高さ :", {L"2.24", L"3.15", L"4.5", L"6.3", L"9.0"}},
      {6, 40022, L"線種の指定(変換対象の設定)", L"線種 :", {L"Continuous"}},
      {1, 40021, L"画層の指定(変換対象の設定)", L"画層 :", {L"0", L"WALL", L"NEWLAYER"}},
      {1, 40026, L"文字角度の指定(変換対象の設定)", L"文字角度 :", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.section << " " << r.command);
    CSelDlg* d = Open(r.section, r.command);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d), r.caption);
    EXPECT_EQ(Text(d->GetDlgItem(1031)), r.label);
    if (r.command == 40022) {
      // Section 6 leaves the two pseudo line types out.
      for (const std::wstring& name : Offered(d)) {
        EXPECT_NE(name, L"ByLayer");
        EXPECT_NE(name, L"ByBlock");
      }
    } else {
      EXPECT_EQ(Offered(d), r.offered);
    }
    // The value dialog acts as modal by disabling the conversion dialog, so closing it must enable
    // that dialog again, on Cancel too. Closing also frees the slot for the next row, since an
    // occupied slot stops another dialog of the class.
    EXPECT_FALSE(cnv_->IsWindowEnabled());
    Press(d, IDCANCEL);
    EXPECT_EQ(cnv_->m_pSlots[0], nullptr);
    EXPECT_TRUE(cnv_->IsWindowEnabled());
  }
}

// The count says how many ParNN values are read, here Par00 to Par03. 0 and -3 are dropped, and
// the others keep their spelling, so 2.50 is not shortened to 2.5.
TEST_F(CnvSelDlg, ConfiguredHeightsLeaveOutWhatIsNotAboveZero) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx"}));
  Tvx_SetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", 4);
  Tvx_SetCfgCmnStr(L"TvxTextHeight/Par00", L"2.50");
  Tvx_SetCfgCmnStr(L"TvxTextHeight/Par01", L"0");
  Tvx_SetCfgCmnStr(L"TvxTextHeight/Par02", L"-3");
  Tvx_SetCfgCmnStr(L"TvxTextHeight/Par03", L"7");
  CSelDlg* d = Open(1, 40025);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Offered(d), (std::vector<std::wstring>{L"2.50", L"7"}));
  // The count is put back so that these heights are not offered to other tests; the caption test
  // expects the five from 2.24 to 9.0.
  Tvx_SetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", 0);
}

// What OK does with the typed text depends on the property. A colour becomes a number, so abc
// gives 0. An empty height gives 0, while 2x stays as typed. A layer keeps its text, wildcard
// included, but an empty layer is refused.
TEST_F(CnvSelDlg, ConfirmationConvertsNumbersAndRefusesAnEmptyValue) {
  struct Row {
    UINT command;
    const wchar_t* typed;
    std::wstring entry;
  } rows[] = {{40023, L"abc", L"色 が <0> のとき"},
              {40035, L"", L"文字高さ を <0> に変更する"},
              {40035, L"2x", L"文字高さ を <2x> に変更する"},
              {40021, L"A*", L"画層 が <A*> のとき"}};
  for (const Row& r : rows) {
    // Two rows share command 40035, so the typed length, 0 or 2, tells them apart in a failure
    // message.
    SCOPED_TRACE(testing::Message() << r.command << " " << std::wstring(r.typed).size());
    CSelDlg* d = Open(1, r.command);
    ASSERT_NE(d, nullptr);
    Type(d, r.typed);
    Press(d, IDOK);
    EXPECT_EQ(cnv_->m_pSlots[0], nullptr);
    EXPECT_EQ(Entry(0), r.entry);
  }
  // An empty layer keeps the dialog open, the focus on the value.
  CSelDlg* d = Open(1, 40021);
  Type(d, L"");
  Press(d, IDOK);
  // The same pointer shows that the dialog stayed open, not that it was closed and opened anew.
  ASSERT_EQ(cnv_->m_pSlots[0], d);
  CWnd* focus = CWnd::GetFocus();
  ASSERT_NE(focus, nullptr);
  // A combo box with an edit field passes the focus to its inner edit control, so the focused
  // window may be the combo or a child of it. The other focus checks below allow for both as well.
  EXPECT_TRUE(focus == d->GetDlgItem(1013) || focus->GetParent() == d->GetDlgItem(1013));
  EXPECT_TRUE(Entry(0).empty());
  Press(d, IDCANCEL);
}

// Command 40011 on an entry opens the dialog filled from that entry, and OK rewrites the same tree
// node, so the handle taken before the edit stays usable after it.
TEST_F(CnvSelDlg, EditingStartsFromTheEntryAndAClassKeepsItsPlace) {
  CSelDlg* d = Open(1, 40021);
  Type(d, L"OLD");
  Press(d, IDOK);
  HTREEITEM entry = cnv_->m_tree.GetChildItem(setting_);
  cnv_->m_tree.SelectItem(entry);
  cnv_->OnTreeCommand(40011);
  d = static_cast<CSelDlg*>(cnv_->m_pSlots[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"OLD");
  // SWP_NOSIZE makes the two zero sizes ignored; the window only moves to 321,123, the place
  // expected of the next dialog.
  d->SetWindowPos(nullptr, 321, 123, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // A second dialog of the class is not opened while one is.
  cnv_->OnTreeCommand(40011);
  EXPECT_EQ(cnv_->m_pSlots[0], d);
  Type(d, L"NEW");
  Press(d, IDOK);
  EXPECT_EQ(std::wstring(cnv_->m_tree.GetItemText(entry)), L"画層 が <NEW> のとき");
  cnv_->m_tree.SelectItem(setting_);
  // This opens a colour dialog after a layer dialog. Both are CSelDlg, and the place belongs to
  // the class, so the new window appears where the layer dialog was closed.
  cnv_->OnTreeCommand(40023);
  d = static_cast<CSelDlg*>(cnv_->m_pSlots[0]);
  ASSERT_NE(d, nullptr);
  CRect at;
  d->GetWindowRect(&at);
  EXPECT_EQ(at.left, 321);
  EXPECT_EQ(at.top, 123);
  Press(d, IDCANCEL);
}

// Follows a pick through its steps: the button records the kind and hides both dialogs, the
// command loop is woken by the typed cancel, and ServePick asks for the entity, fills the value
// and shows the dialogs again. The events must be queued before ServePick is called, because it
// reads them while it runs.
TEST_F(CnvSelDlg, PickFillsTheValueFromThePickedEntity) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx"}));
  CreateOrUpdateLayer(L"PICKED", nullptr, 5);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer(L"PICKED");
  cnvtest::Append(line);
  // ServePick takes no argument, so the dialogs are reached through globals. TearDown clears this
  // one again.
  g_pCnvDlg = cnv_;
  tvx_events_clear();  // what loading typed
  CSelDlg* d = Open(1, 40021);
  ASSERT_NE(d, nullptr);
  Type(d, L"BEFORE");
  Press(d, 1229);
  Press(d, 1229);  // a second press while the pick is pending changes nothing
  // A kind other than 0 marks a pending pick. The second press left it at 1, and the single
  // WakeLoop below matches a single typed cancel.
  EXPECT_EQ(g_nPickKind, 1);
  EXPECT_FALSE(d->IsWindowVisible());
  EXPECT_FALSE(cnv_->IsWindowVisible());
  WakeLoop();
  // With the transcript emptied here, the prompt found below can only come from this ServePick.
  tvx_transcript_clear();
  // The point 5,0 lies on the line from 0,0 to 10,0. The second pick below clicks at 50,50, away
  // from it, and needs the cancel to end the prompt.
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  ServePick();
  EXPECT_NE(tvx_transcript().find(L"\n画層を指示:"), std::wstring::npos);
  EXPECT_EQ(g_nPickKind, 0);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_TRUE(cnv_->IsWindowVisible());
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"PICKED");
  // A pick that finds nothing brings the dialog back unchanged.
  Press(d, 1229);
  WakeLoop();
  tvx_events_push(L">> move 50,50\n>> click left 50,50\n>> cancel\n", L"test");
  ServePick();
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"PICKED");
  Press(d, IDOK);
  EXPECT_EQ(Entry(0), L"画層 が <PICKED> のとき");
}

// The kind selects what is read from the entity. Kind 1 gives the layer together with its colour
// and line type, the three values the layer dialog takes. Kind 3 gives the text's own colour,
// which is by layer, not the layer's 2. Numbers are written with four decimals and the rotation in
// degrees, so pi/2 becomes 90.0000.
TEST_F(CnvSelDlg, PickedValuesPerKind) {
  CreateOrUpdateLayer(L"TXT", L"CONTINUOUS", 2);
  const AcDbObjectId text = cnvtest::AddText(L"TXT", 3.5, 3.14159265358979323846 / 2);
  struct Row {
    int kind;
    std::vector<std::wstring> values;
  } rows[] = {{1, {L"TXT", L"2:黄", L"Continuous"}}, {3, {L"256:BYLAYER"}}, {5, {L"3.5000"}}, {6, {L"90.0000"}},
              {7, {L"1.0000"}},                      {9, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    // The return value tells whether anything was found; kind 9 finds nothing on a text and gives
    // false with an empty array.
    EXPECT_EQ(GetPickedEntityValues(text, r.kind, L"DIMASZ"), !r.values.empty());
    std::vector<std::wstring> got;
    // The array must hold this call's values alone: kind 3 runs after kind 1 and expects one
    // value, not four.
    for (INT_PTR i = 0; i < g_aPickValues.GetSize(); ++i) got.push_back(static_cast<LPCTSTR>(g_aPickValues[i]));
    EXPECT_EQ(got, r.values);
  }
}

TEST_F(CnvSelDlg, PickButtonIsOffForSystemVariablesAndLists) {
  CSelDlg* d = Open(1, 40029);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->GetDlgItem(1229)->IsWindowEnabled());
  // The message goes straight to the dialog and so gets past the disabled button. The handler has
  // to refuse by itself, which the kind still at 0 confirms.
  Press(d, 1229);
  EXPECT_EQ(g_nPickKind, 0);
  Press(d, IDCANCEL);
}

// ---- layer creation ----

class CnvSelLay : public CnvSelDlg {
 protected:
  // Takes a tree node in place of a section number, because a new entry starts from the section's
  // node (40016) and an edit from the entry's own node (40013).
  CSelLay* OpenLayer(HTREEITEM item, UINT command) {
    cnv_->m_tree.SelectItem(item);
    cnv_->OnTreeCommand(command);
    return static_cast<CSelLay*>(cnv_->m_pSlots[1]);
  }
  static std::vector<std::wstring> Listed(CWnd* d, UINT id) {
    std::vector<std::wstring> out;
    auto* combo = static_cast<CComboBox*>(d->GetDlgItem(id));
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString s;
      combo->GetLBText(i, s);
      out.push_back(static_cast<LPCTSTR>(s));
    }
    return out;
  }
  static void Set(CWnd* d, UINT id, const wchar_t* text) {
    // A combo box needs its selection cleared before the text is set, as in Type; another control,
    // such as the name field 1041, takes the text directly.
    if (auto* combo = dynamic_cast<CComboBox*>(d->GetDlgItem(id))) {
      combo->SetCurSel(-1);
      combo->SetWindowText(text);
    } else {
      d->SetDlgItemText(id, text);
    }
  }
  // Saves the rule file and returns the lines between the section's header and its end marker,
  // both left out. A file that cannot be opened gives an empty string.
  std::wstring WrittenSection8() {
    EXPECT_EQ(cnv_->SaveRuleFile(CNV_WORK_FILE_NAME), 1);
    FILE* f = _wfopen(cnv_->m_strCfgFolder + CNV_WORK_FILE_NAME, L"rt");
    std::wstring out;
    bool in = false;
    wchar_t line[1024];
    while (f && fgetws(line, 1024, f)) {
      const std::wstring l = line;
      // fgetws keeps the line end, so the header and the end marker are compared with their
      // newline.
      if (l == L"[線種のﾛｰﾄﾞ]\n") {
        in = true;
        continue;
      }
      // The marker counts only once the header has been seen, so an end marker further up does not
      // stop the search.
      if (in && l == L"---End---\n") break;
      if (in) out += l;
    }
    if (f) std::fclose(f);
    return out;
  }
  // Works like Entry but starts at the section's node, for sections such as 5 and 7 to 10 whose
  // entries have no setting in between.
  std::wstring SectionEntry(int section, int index) {
    HTREEITEM c = cnv_->m_tree.GetChildItem(cnv_->SectionItem(section));
    for (int i = 0; c && i < index; ++i) c = cnv_->m_tree.GetNextSiblingItem(c);
    return c ? static_cast<LPCTSTR>(cnv_->m_tree.GetItemText(c)) : L"";
  }
};

// The line type list starts with the drawing's names and adds those of section 8. HIDDEN is new
// and is added; continuous matches the drawing's Continuous apart from case and is left out.
TEST_F(CnvSelLay, NewLayerOffersRealColoursAndTheRuleSetsLineTypes) {
  cnv_->m_tree.SelectItem(cnv_->SectionItem(8));
  cnv_->PutLinetypeEntry(L"acad.lin", L"HIDDEN");
  cnv_->PutLinetypeEntry(L"acad.lin", L"continuous");  // the drawing has it already
  CSelLay* d = OpenLayer(cnv_->SectionItem(7), 40016);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d), L"画層の線種と色");
  EXPECT_EQ(Listed(d, 1013), (std::vector<std::wstring>{L"1:赤", L"2:黄", L"3:緑", L"4:水色", L"5:青", L"6:紫", L"7:白"}));
  EXPECT_EQ(Listed(d, 1014), (std::vector<std::wstring>{L"Continuous", L"HIDDEN"}));
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"7:白");
  EXPECT_EQ(Text(d->GetDlgItem(1014)), L"CONTINUOUS");
  EXPECT_FALSE(cnv_->IsWindowEnabled());
  Set(d, 1041, L"NEW");
  Set(d, 1013, L"3:緑");
  Set(d, 1014, L"HIDDEN");
  Press(d, IDOK);
  EXPECT_EQ(cnv_->m_pSlots[1], nullptr);
  EXPECT_TRUE(cnv_->IsWindowEnabled());
  EXPECT_EQ(SectionEntry(7, 0), L"<NEW> を <3:緑, HIDDEN> で作成");
  EXPECT_EQ(cnv_->m_tree.GetItemData(cnv_->m_tree.GetChildItem(cnv_->SectionItem(7))), CCnvDlg::MakeData(7, 2, 3, 1, 52));
}

// Each row spoils one field and keeps the other two valid, so the expected focus points at the
// field that was refused. An empty field is refused silently, while a forbidden character in the
// name, here | or <, also brings a message box.
TEST_F(CnvSelLay, InvalidNamesAndEmptyFieldsKeepTheDialogOpen) {
  struct Row {
    const wchar_t *name, *colour, *linetype;
    UINT focus;
    bool message;
  } rows[] = {{L"", L"1:赤", L"CONTINUOUS", 1041, false},
              {L"X|REF", L"1:赤", L"CONTINUOUS", 1041, true},
              {L"A<B", L"1:赤", L"CONTINUOUS", 1041, true},
              {L"OK", L"", L"CONTINUOUS", 1013, false},
              {L"OK", L"1:赤", L"", 1014, false}};
  CSelLay* d = OpenLayer(cnv_->SectionItem(7), 40016);
  ASSERT_NE(d, nullptr);
  // One dialog serves all five rows, as a refusal must leave it open and usable.
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    // Cleared for each row, so that an empty log means this row showed no message.
    tvx_msgbox_clear_log();
    Set(d, 1041, r.name);
    Set(d, 1013, r.colour);
    Set(d, 1014, r.linetype);
    Press(d, IDOK);
    ASSERT_EQ(cnv_->m_pSlots[1], d);
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == d->GetDlgItem(r.focus) || focus->GetParent() == d->GetDlgItem(r.focus));
    EXPECT_EQ(tvx_msgbox_log().empty(), !r.message);
    if (r.message) EXPECT_EQ(tvx_msgbox_log().back().caption, L"画層");
  }
  EXPECT_TRUE(SectionEntry(7, 0).empty());
  Press(d, IDCANCEL);
}

TEST_F(CnvSelLay, EditingAndPickingFillTheThreeFields) {
  cnv_->m_tree.SelectItem(cnv_->SectionItem(7));
  cnv_->PutLayerEntry(L"OLD", L"5:青", L"HIDDEN");
  CSelLay* d = OpenLayer(cnv_->m_tree.GetChildItem(cnv_->SectionItem(7)), 40013);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(1041)), L"OLD");
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"5:青");
  EXPECT_EQ(Text(d->GetDlgItem(1014)), L"HIDDEN");
  // The colour dialog's answer.
  tvx_ui_queue_event(L"color 12");
  Press(d, 1021);
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"12");
  // A pick's layer, colour and line type.
  g_aPickValues.RemoveAll();
  // OnPickResult reads the values by position: layer, colour, line type, the order in which kind 1
  // delivers them. Calling it directly leaves out the pick itself.
  g_aPickValues.Add(L"PICKED");
  g_aPickValues.Add(L"2:黄");
  g_aPickValues.Add(L"Continuous");
  d->OnPickResult();
  EXPECT_EQ(Text(d->GetDlgItem(1041)), L"PICKED");
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"2:黄");
  EXPECT_EQ(Text(d->GetDlgItem(1014)), L"Continuous");
  Press(d, IDOK);
  EXPECT_EQ(SectionEntry(7, 0), L"<PICKED> を <2:黄, Continuous> で作成");
  EXPECT_EQ(cnv_->m_tree.GetCount(), 12u);  // root, ten sections, the one entry
}

// ---- line type load ----

TEST(CnvLinFile, DefinitionsAfterALineBreakWithACommaAreListed) {
  struct Row {
    const char* name;
    std::wstring text;
    std::vector<std::wstring> rows;  // "name|description"
  } rows[] = {
      {"first line not listed", L"*FIRST,One\n*DASHED,Dashed __ __ __\n", {L"DASHED| [Dashed __ __ __]"}},
      {"further commas", L";c\r\n*BORDER,Border __ . __,more,end  \r\nA,.5,-.25\r\n",
       {L"BORDER| [Border __ . __  [more  [end]"}},
      {"no comma, semicolon, CONTINUOUS", L"\n*NOCOMMA\n*;X,y\n*A;B,c\n*CONTINUOUS,Solid\n*continuous,low\n",
       {L"continuous| [low]"}},
      {"name alone", L"\n*SHORT,\n", {L"SHORT| []"}},
      {"no line end after the last", L"\n*LAST,desc", {}},
      {"empty definition", L"\n*\n*NEXT,n\n", {L"NEXT| [n]"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::wstring> got;
    for (const CnvLinRow& row : CnvParseLinText(r.text.c_str()))
      got.push_back(std::wstring(row.name) + L"|" + std::wstring(row.description));
    EXPECT_EQ(got, r.rows);
  }
}

// At most 8192 characters are read, so the 9000 byte file is cut there, while the short one comes
// back whole with its 6. A file that does not exist reads as empty text, the same as an empty
// file.
TEST(CnvLinFile, OnlyTheHeadOfAFileIsRead) {
  const std::string dir = tvxtest::SandboxDir();
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t length;  // of the text read
  } rows[] = {{"short.lin", "\n*A,b\n", 6}, {"empty.lin", "", 0}, {"long.lin", std::string(9000, 'x'), 8192}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tvxtest::WriteFile(dir + "/" + r.name, r.bytes);
    EXPECT_EQ(static_cast<std::size_t>(CnvReadLinHead(cnvtest::W(dir + "/" + r.name)).GetLength()), r.length);
  }
  EXPECT_TRUE(CnvReadLinHead(cnvtest::W(dir + "/missing.lin")).IsEmpty());
}

// Puts one line type file on the support path. Its first line is a comment, so DASHED follows a
// line break and can be listed. CONTINUOUS is skipped, which leaves DASHED as row 0 and HIDDEN2 as
// row 1.
class CnvSelLine : public CnvSelLay {
 protected:
  void SetUp() override {
    CnvSelLay::SetUp();
    support_ = tvxtest::SandboxDir() + "/support";
    tvxtest::WriteFile(support_ + "/TEST.LIN",
                       "; test line types\r\n*DASHED,Dashed __ __ __\r\nA,.5,-.25\r\n*CONTINUOUS,Solid\r\n"
                       "*HIDDEN2,Hidden (.5x) _ _ _\r\nA,.125,-.0625\r\n");
    // The path has to be set before a dialog opens, because the file list is already filled when
    // the test first looks at it.
    ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(support_).c_str()), RTNORM);
    file_ = tvx_to_windows(support_ + "/TEST.LIN");
  }
  std::vector<std::wstring> Names(CWnd* d) {
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(1036));
    std::vector<std::wstring> out;
    for (int i = 0; i < list->GetItemCount(); ++i)
      out.push_back(std::wstring(list->GetItemText(i, 0)) + L"|" + std::wstring(list->GetItemText(i, 1)));
    return out;
  }
  std::string support_;
  std::wstring file_;
};

TEST_F(CnvSelLine, ChoosingAFileListsItsLineTypes) {
  CSelLine* d = nullptr;
  cnv_->m_tree.SelectItem(cnv_->SectionItem(8));
  cnv_->OnTreeCommand(40016);
  d = static_cast<CSelLine*>(cnv_->m_pSlots[2]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Listed(d, 1013), (std::vector<std::wstring>{file_}));
  EXPECT_TRUE(Names(d).empty());
  auto* files = static_cast<CComboBox*>(d->GetDlgItem(1013));
  files->SetCurSel(0);
  // SetCurSel sends no notification to the parent, so the message a user's choice would cause is
  // sent by hand; it is what fills the list of line types.
  d->SendMessage(WM_COMMAND, MAKEWPARAM(1013, CBN_SELENDOK), 0);
  EXPECT_EQ(Names(d), (std::vector<std::wstring>{L"DASHED| [Dashed __ __ __]", L"HIDDEN2| [Hidden (.5x) _ _ _]"}));
  // OK without a row does nothing.
  Press(d, IDOK);
  ASSERT_EQ(cnv_->m_pSlots[2], d);
  // The row is found without regard to case, and the entry takes the list's spelling, so hidden2
  // is stored as HIDDEN2.
  ASSERT_TRUE(d->SelectRow(L"hidden2"));
  Press(d, IDOK);
  EXPECT_EQ(cnv_->m_pSlots[2], nullptr);
  EXPECT_EQ(SectionEntry(8, 0), L"<HIDDEN2> をﾛｰﾄﾞ（" + file_ + L"）");
  EXPECT_EQ(WrittenSection8(), file_ + L", HIDDEN2\n");
}

// The entry's dashed selects row 0, DASHED, when the dialog opens. A picked line type that is not
// listed clears the selection, so the row of the previous pick cannot be confirmed by mistake.
// Cancel leaves the entry with its own lower case spelling.
TEST_F(CnvSelLine, EditingSelectsTheEntrysLineTypeAndAPickSelectsItsOwn) {
  cnv_->m_tree.SelectItem(cnv_->SectionItem(8));
  cnv_->PutLinetypeEntry(file_.c_str(), L"dashed");
  cnv_->m_tree.SelectItem(cnv_->m_tree.GetChildItem(cnv_->SectionItem(8)));
  cnv_->OnTreeCommand(40011);
  auto* d = static_cast<CSelLine*>(cnv_->m_pSlots[2]);
  ASSERT_NE(d, nullptr);
  auto* list = static_cast<CListCtrl*>(d->GetDlgItem(1036));
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  g_aPickValues.RemoveAll();
  g_aPickValues.Add(L"HIDDEN2");
  d->OnPickResult();
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
  g_aPickValues.RemoveAll();
  g_aPickValues.Add(L"NOTLISTED");
  d->OnPickResult();
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), -1);
  Press(d, IDCANCEL);
  EXPECT_EQ(SectionEntry(8, 0), L"<dashed> をﾛｰﾄﾞ（" + file_ + L"）");
}

// ---- arrow blocks ----

class CnvSelArw : public CnvSelLay {
 protected:
  void SetUp() override {
    CnvSelLay::SetUp();
    const std::string dir = tvxtest::SandboxDir() + "/arrows";
    tvxtest::WriteFile(dir + "/ARRA.DWG", "x");
    tvxtest::WriteFile(dir + "/ARRB.DWG", "x");
    // The trailing backslash belongs to the value: the dialog shows the folder with it, and the
    // tests append a file name to get the full path.
    folder_ = tvx_to_windows(dir) + L"\\";
    g_strArwLastFolder = folder_.c_str();
    g_rcSelArw.SetRectEmpty();
  }
  void TearDown() override {
    // The last folder is a global that outlives the dialog, so it is emptied to keep a later test
    // from opening in this one's folder.
    g_strArwLastFolder.Empty();
    CnvSelLay::TearDown();
  }
  CSelArw* OpenArrow(HTREEITEM item, UINT command) {
    cnv_->m_tree.SelectItem(item);
    cnv_->OnTreeCommand(command);
    return static_cast<CSelArw*>(cnv_->m_pSlots[5]);
  }
  static std::wstring Chosen(CSelArw* d) {
    auto* list = static_cast<CListBox*>(d->GetDlgItem(1036));
    CString s;
    if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), s);
    return static_cast<LPCTSTR>(s);
  }
  std::wstring folder_;
};

// A predefined arrow name is taken exactly as typed, so _closed keeps its case even though a
// folder was listed. With a folder in the field the entry is the folder plus the drawing chosen in
// the list, and that folder is remembered for the next dialog.
TEST_F(CnvSelArw, PredefinedNamesPassAsTypedAndDrawingsByTheirPath) {
  CSelArw* d = OpenArrow(cnv_->SectionItem(10), 40016);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d), L"矢印のﾛｰﾄﾞ");
  EXPECT_EQ(Text(d->GetDlgItem(1041)), folder_);
  EXPECT_EQ(static_cast<CListBox*>(d->GetDlgItem(1036))->GetCount(), 2);
  Set(d, 1041, L"_closed");
  Press(d, IDOK);
  EXPECT_EQ(cnv_->m_pSlots[5], nullptr);
  EXPECT_EQ(SectionEntry(10, 0), L"<_closed> をﾛｰﾄﾞ");

  g_strArwLastFolder.Empty();
  d = OpenArrow(cnv_->SectionItem(10), 40016);
  ASSERT_NE(d, nullptr);
  Set(d, 1041, folder_.c_str());
  // Setting the field's text does not fill the list, so it is filled here before a drawing can be
  // chosen.
  d->FillBlockList(folder_.c_str());
  auto* list = static_cast<CListBox*>(d->GetDlgItem(1036));
  list->SetCurSel(list->FindStringExact(-1, L"ARRB.DWG"));
  Press(d, IDOK);
  EXPECT_EQ(SectionEntry(10, 1), L"<" + folder_ + L"ARRB.DWG> をﾛｰﾄﾞ");
  EXPECT_EQ(std::wstring(g_strArwLastFolder), folder_);
}

TEST_F(CnvSelArw, MissingChoicesAreRefusedWithTheirMessages) {
  CSelArw* d = OpenArrow(cnv_->SectionItem(10), 40016);
  ASSERT_NE(d, nullptr);
  tvx_msgbox_clear_log();
  Press(d, IDOK);  // the folder, no drawing chosen
  ASSERT_EQ(cnv_->m_pSlots[5], d);
  EXPECT_EQ(tvx_msgbox_log().back().text, L"ﾌｧｲﾙを指定してください.");
  auto* list = static_cast<CListBox*>(d->GetDlgItem(1036));
  list->SetCurSel(list->FindStringExact(-1, L"ARRA.DWG"));
  // The file is deleted after it was listed and chosen, so the refusal proves that OK checks the
  // disk again and does not rely on the list.
  DeleteFileW((folder_ + L"ARRA.DWG").c_str());
  Press(d, IDOK);
  ASSERT_EQ(cnv_->m_pSlots[5], d);
  EXPECT_EQ(tvx_msgbox_log().back().text, L"[" + folder_ + L"ARRA.DWG]\nﾌｧｲﾙが存在しません.");
  EXPECT_TRUE(SectionEntry(10, 0).empty());
  Press(d, IDCANCEL);
}

// The module's pictures: the pick button's icon, the folder button's icon and the arrow list's
// strip of one 16 x 13 picture per arrow row (at 96 DPI).
TEST_F(CnvSelArw, ButtonsAndTheArrowListShowTheModulesPictures) {
  CSelDlg* value = Open(1, 40021);
  ASSERT_NE(value, nullptr);
  EXPECT_NE(value->m_hPickIcon, nullptr);
  Press(value, IDCANCEL);
  CSelArw* arrow = OpenArrow(cnv_->SectionItem(10), 40016);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->m_hFolderIcon, nullptr);
  Press(arrow, IDCANCEL);
  cnv_->m_tree.SelectItem(cnv_->SectionItem(5));
  cnv_->OnTreeCommand(40016);
  CSelDim* dim = nullptr;
  // The dialog is looked up by type, not by slot number; an empty slot gives null from the cast
  // and is passed over.
  for (CWnd* slot : cnv_->m_pSlots)
    if (auto* d = dynamic_cast<CSelDim*>(slot)) dim = d;
  ASSERT_NE(dim, nullptr);
  BITMAP strip{};
  ASSERT_NE(dim->m_arrowPictures.m_hObject, nullptr);
  dim->m_arrowPictures.GetBitmap(&strip);
  EXPECT_EQ(strip.bmWidth, 16 * kCnvArrowCount);
  EXPECT_EQ(strip.bmHeight, 13);
  Press(dim, IDCANCEL);
}

TEST_F(CnvSelArw, EditingOpensOnTheEntrysFolderOrName) {
  cnv_->m_tree.SelectItem(cnv_->SectionItem(10));
  cnv_->PutArrowEntry((folder_ + L"ARRB.DWG").c_str());
  cnv_->PutArrowEntry(L"_DOT");
  HTREEITEM path = cnv_->m_tree.GetChildItem(cnv_->SectionItem(10));
  HTREEITEM name = cnv_->m_tree.GetNextSiblingItem(path);
  // With no last folder left, the folder shown below can only come from the entry's path.
  g_strArwLastFolder.Empty();
  CSelArw* d = OpenArrow(path, 40013);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(1041)), folder_);
  EXPECT_EQ(Chosen(d), L"ARRB.DWG");
  Press(d, IDCANCEL);
  g_strArwLastFolder = folder_.c_str();
  d = OpenArrow(name, 40013);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(1041)), L"_DOT");
  EXPECT_EQ(static_cast<CListBox*>(d->GetDlgItem(1036))->GetCount(), 2);
  auto* list = static_cast<CListBox*>(d->GetDlgItem(1036));
  list->SetCurSel(0);
  // Choosing a drawing puts the listed folder back in place of _DOT, so the field and the list
  // together name one file. A list box sends no LBN_SELCHANGE for SetCurSel, hence the message.
  d->SendMessage(WM_COMMAND, MAKEWPARAM(1036, LBN_SELCHANGE), 0);
  EXPECT_EQ(Text(d->GetDlgItem(1041)), folder_);
  Press(d, IDCANCEL);
}

// ---- text styles ----

class CnvSelFont : public CnvSelLay {
 protected:
  void SetUp() override {
    CnvSelLay::SetUp();
    const std::string a = tvxtest::SandboxDir() + "/fonts1", b = tvxtest::SandboxDir() + "/fonts2";
    tvxtest::WriteFile(a + "/ROMANS.SHX", std::string("AutoCAD-86 shapes 1.0\r\n\x1a\x01\x02", 26));
    tvxtest::WriteFile(a + "/EXTFONT.SHX", std::string("AutoCAD-86 bigfont 1.0\r\n\x1a\x81\x9f", 27));
    tvxtest::WriteFile(b + "/EXTFONT.SHX", std::string("AutoCAD-86 bigfont 1.0\r\n", 24));
    tvxtest::WriteFile(b + "/SHORT.SHX", "");
    ASSERT_EQ(acedSetEnv(L"ACAD", (tvx_to_windows(a) + L";" + tvx_to_windows(b)).c_str()), RTNORM);
  }
  CSelFont* OpenFont(HTREEITEM item, UINT command) {
    cnv_->m_tree.SelectItem(item);
    cnv_->OnTreeCommand(command);
    return static_cast<CSelFont*>(cnv_->m_pSlots[3]);
  }
};

// The kind is 1 when the first line contains bigfont, 0 for other files and -1 when the file
// cannot be read. The word on the second line does not count, nor does it after 300 other
// characters.
TEST(CnvShxFile, TheFirstLineTellsABigFont) {
  const std::string dir = tvxtest::SandboxDir();
  // The binary row passes its length explicitly because its first byte is zero; without the length
  // the string would be empty.
  struct Row {
    const char* name;
    std::string bytes;
    int kind;
  } rows[] = {{"big.shx", "AutoCAD-86 bigfont 1.0\r\n\x1a", 1},
              {"plain.shx", "AutoCAD-86 shapes 1.1\r\nbigfont on the second line\n", 0},
              {"empty.shx", "", 0},
              {"binary.shx", std::string("\x00\xff\xfe\x81", 4), 0},
              {"long.shx", std::string(300, 'x') + "bigfont", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tvxtest::WriteFile(dir + "/" + r.name, r.bytes);
    EXPECT_EQ(CnvShxKind(cnvtest::W(dir + "/" + r.name)), r.kind);
  }
  EXPECT_EQ(CnvShxKind(cnvtest::W(dir + "/missing.shx")), -1);
}

TEST_F(CnvSelFont, ShapeFontsAndBigFontsAreListedApart) {
  CSelFont* d = OpenFont(cnv_->SectionItem(9), 40016);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d), L"字体のﾛｰﾄﾞ");
  ASSERT_EQ(d->m_aBigFonts.GetSize(), 1);
  EXPECT_EQ(d->m_aBigFonts[0], CString(L"EXTFONT.SHX"));
  std::vector<std::wstring> shx;
  for (INT_PTR i = 0; i < d->m_aShx.GetSize(); ++i) shx.push_back(static_cast<LPCTSTR>(d->m_aShx[i]));
  EXPECT_EQ(shx, (std::vector<std::wstring>{L"ROMANS.SHX", L"SHORT.SHX"}));
  // A new entry starts on the TrueType faces.
  EXPECT_EQ(Text(d->GetDlgItem(1031)), L"ﾌｫﾝﾄ名");
  EXPECT_EQ(static_cast<INT_PTR>(static_cast<CComboBox*>(d->GetDlgItem(1013))->GetCount()), d->m_aTrueType.GetSize());
  EXPECT_FALSE(d->GetDlgItem(1014)->IsWindowEnabled());
  Press(d, 1222);
  EXPECT_EQ(Text(d->GetDlgItem(1031)), L"SHXﾌｫﾝﾄ");
  EXPECT_EQ(Listed(d, 1013), shx);
  EXPECT_EQ(Listed(d, 1014), (std::vector<std::wstring>{L"EXTFONT.SHX"}));
  Set(d, 1041, L"JS");
  Set(d, 1013, L"ROMANS.SHX");
  // CheckDlgButton changes the state without a notification, and the sent click runs the handler
  // without changing the state, so both are needed, in this order.
  d->CheckDlgButton(1211, BST_CHECKED);
  Press(d, 1211);
  EXPECT_TRUE(d->GetDlgItem(1014)->IsWindowEnabled());
  Set(d, 1014, L"");
  Press(d, IDOK);  // the big font is asked for
  ASSERT_EQ(cnv_->m_pSlots[3], d);
  Set(d, 1014, L"EXTFONT.SHX");
  Press(d, IDOK);
  EXPECT_EQ(cnv_->m_pSlots[3], nullptr);
  EXPECT_EQ(SectionEntry(9, 0), L"<JS> を作成 （ROMANS.SHX,EXTFONT.SHX）");
}

// The extension of the stored font chooses the mode, and a stored big font ticks its box. Neither
// file is in the support folders set up here, yet both names are shown, so an entry can be edited
// without its fonts being present.
TEST_F(CnvSelFont, EditingAnShxEntryOpensInShxModeWithTheBigFont) {
  cnv_->m_tree.SelectItem(cnv_->SectionItem(9));
  cnv_->PutFontEntry(L"STD", L"txt.shx", L"bigfont.shx");
  CSelFont* d = OpenFont(cnv_->m_tree.GetChildItem(cnv_->SectionItem(9)), 40013);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->m_nShxMode, 1);
  EXPECT_EQ(d->IsDlgButtonChecked(1222), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(d->IsDlgButtonChecked(1211), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(d->GetDlgItem(1041)), L"STD");
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"txt.shx");
  EXPECT_EQ(Text(d->GetDlgItem(1014)), L"bigfont.shx");
  // A picked text whose style uses a TrueType font switches the mode back.
  g_aPickValues.RemoveAll();
  // The values are the style name and its font file. With no third value there is no big font, and
  // the written entry names arial.ttf alone.
  g_aPickValues.Add(L"TT");
  g_aPickValues.Add(L"arial.ttf");
  d->OnPickResult();
  EXPECT_EQ(d->m_nShxMode, 0);
  EXPECT_EQ(d->IsDlgButtonChecked(1221), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(d->GetDlgItem(1013)), L"arial.ttf");
  Press(d, IDOK);
  EXPECT_EQ(SectionEntry(9, 0), L"<TT> を作成 （arial.ttf）");
}

// ---- dimension variables ----

class CnvSelDim : public CnvSelLay {
 protected:
  CSelDim* OpenDim(HTREEITEM item, UINT command) {
    cnv_->m_tree.SelectItem(item);
    cnv_->OnTreeCommand(command);
    return static_cast<CSelDim*>(cnv_->m_pSlots[4]);
  }
  HTREEITEM NewSetting(int section) {
    cnv_->m_tree.SelectItem(cnv_->SectionItem(section));
    cnv_->OnTreeCommand(40001);
    return cnv_->m_tree.GetSelectedItem();
  }
  // A click on the list row of the variable.
  static void ClickRow(CSelDim* d, const wchar_t* variable) {
    auto* rows = static_cast<CListCtrl*>(d->GetDlgItem(1036));
    for (int i = 0; i < rows->GetItemCount(); ++i)
      if (rows->GetItemText(i, 0) == variable) rows->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
      else rows->SetItemState(i, 0, LVIS_SELECTED);
    NMHDR header{rows->GetSafeHwnd(), 1036, static_cast<UINT>(NM_CLICK)};
    d->SendMessage(WM_NOTIFY, 1036, reinterpret_cast<LPARAM>(&header));
  }
  std::wstring ChildText(HTREEITEM parent, int index) {
    HTREEITEM c = cnv_->m_tree.GetChildItem(parent);
    for (int i = 0; c && i < index; ++i) c = cnv_->m_tree.GetNextSiblingItem(c);
    return c ? static_cast<LPCTSTR>(cnv_->m_tree.GetItemText(c)) : L"";
  }
};

TEST_F(CnvSelDim, TheListAllFlagAddsTwoVariablesAndRowsStayAligned) {
  struct Row {
    int section;
    UINT command;
    int count;
  } rows[] = {{2, 40038, 64}, {5, 40016, 66}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.section);
    CSelDim* d = OpenDim(r.section == 2 ? NewSetting(2) : cnv_->SectionItem(5), r.command);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d), L"寸法設定");
    auto* list = static_cast<CListCtrl*>(d->GetDlgItem(1036));
    const std::vector<std::wstring> names = Listed(d, 1013);
    ASSERT_EQ(static_cast<int>(names.size()), r.count);
    ASSERT_EQ(list->GetItemCount(), r.count);
    // Row i of the list and entry i of the combo must name the same variable, so that an index
    // from one can be used in the other.
    for (int i = 0; i < r.count; ++i) EXPECT_EQ(std::wstring(list->GetItemText(i, 0)), names[static_cast<std::size_t>(i)]);
    const int asz = static_cast<int>(std::find(names.begin(), names.end(), L"DIMASZ") - names.begin());
    EXPECT_EQ(list->GetItemText(asz, 1), CString(L"実数"));
    EXPECT_EQ(list->GetItemText(asz, 2), CString(L"寸法線および引出線で使用する矢印のサイズをコントロールします。"));
    EXPECT_EQ(std::find(names.begin(), names.end(), L"DIMSHO") != names.end(), r.count == 66);
    Press(d, IDCANCEL);
  }
}

// Choosing an arrow variable swaps the plain value field 1041 for the list of arrow kinds 1014.
// The list has 21 entries, 0 to 20, and the last one stands for a user block whose name goes into
// 1015. That field is enabled for the user entry, and OK refuses to go on while it is empty.
TEST_F(CnvSelDim, ArrowVariablesTakeAnArrowKindOrAUserBlock) {
  cnvtest::AddBlock(L"MYARROW");
  HTREEITEM setting = NewSetting(2);
  CSelDim* d = OpenDim(setting, 40038);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->GetDlgItem(1041)->IsWindowVisible());
  ClickRow(d, L"DIMBLK1");
  EXPECT_EQ(d->m_nArrowMode, 1);
  EXPECT_FALSE(d->GetDlgItem(1041)->IsWindowVisible());
  EXPECT_TRUE(d->GetDlgItem(1014)->IsWindowVisible());
  const std::vector<std::wstring> arrows = Listed(d, 1014);
  ASSERT_EQ(arrows.size(), 21u);
  EXPECT_EQ(arrows[2], L"閉矢印 (_CLOSED)");
  EXPECT_EQ(arrows[20], L"ﾕｰｻﾞ指定 (ﾌﾞﾛｯｸ名を入力)");
  auto* kinds = static_cast<CComboBox*>(d->GetDlgItem(1014));
  kinds->SetCurSel(20);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(1014, CBN_SELENDOK), 0);
  EXPECT_TRUE(d->GetDlgItem(1015)->IsWindowEnabled());
  Set(d, 1015, L"");
  Press(d, IDOK);  // the user block is asked for
  ASSERT_EQ(cnv_->m_pSlots[4], d);
  Set(d, 1015, L"MYARROW");
  Press(d, IDOK);
  EXPECT_EQ(ChildText(setting, 0), L"<DIMBLK1> を <ﾕｰｻﾞ指定 (MYARROW)> に変更する");

  // Editing it restores the kind and the block; another kind writes its own text.
  CSelDim* e = OpenDim(cnv_->m_tree.GetChildItem(setting), 40013);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_nArrowMode, 1);
  EXPECT_EQ(static_cast<CComboBox*>(e->GetDlgItem(1014))->GetCurSel(), 20);
  EXPECT_EQ(Text(e->GetDlgItem(1015)), L"MYARROW");
  // No notification is sent this time, and OK still writes kind 6, so the selection is read when
  // confirming. The block name is dropped from the text.
  static_cast<CComboBox*>(e->GetDlgItem(1014))->SetCurSel(6);
  Press(e, IDOK);
  EXPECT_EQ(ChildText(setting, 0), L"<DIMBLK1> を <開矢印 (_OPEN)> に変更する");
}

TEST_F(CnvSelDim, PlainValuesAndThePickNeedAVariable) {
  CSelDim* d = OpenDim(cnv_->SectionItem(5), 40016);
  ASSERT_NE(d, nullptr);
  // Without a variable the pick has nothing to ask for, so it is refused, the kind stays 0 and the
  // focus moves to the variable list.
  Press(d, 1229);  // no variable chosen yet
  EXPECT_EQ(g_nPickKind, 0);
  CWnd* focus = CWnd::GetFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus == d->GetDlgItem(1013) || focus->GetParent() == d->GetDlgItem(1013));
  // A typed name selects no entry, so it is no arrow variable.
  Set(d, 1013, L"DIMBLKX");
  d->SendMessage(WM_COMMAND, MAKEWPARAM(1013, CBN_SELENDOK), 0);
  EXPECT_EQ(d->m_nArrowMode, 0);
  ClickRow(d, L"DIMASZ");
  // An empty value is refused and keeps the dialog open; 3.5 then goes through as typed.
  Set(d, 1041, L"");
  Press(d, IDOK);
  ASSERT_EQ(cnv_->m_pSlots[4], d);
  Set(d, 1041, L"3.5");
  Press(d, IDOK);
  EXPECT_EQ(cnv_->m_pSlots[4], nullptr);
  EXPECT_EQ(SectionEntry(5, 0), L"<DIMASZ> を <3.5> に変更する");
}

}  // namespace
