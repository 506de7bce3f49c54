// Dialogs 150 and 151 driven by UI events, the value list's in-place editing, and the transfer of
// object-scale records.
#include <filesystem>
#include <fstream>
#include <memory>

#include "parts_dialogs.h"
#include "parts_files.h"
#include "parts_info_def.h"
#include "parts_refblock.h"
#include "parts_settings.h"
#include "records_fixture.h"
#include "tvx_inplace.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

using partstest::RecordsUnit;

// The narrow form can be searched with narrow literals and streamed into failure messages.
std::string Utf8(const std::wstring& text) {
  return tvx_to_utf8(text);
}

// Each test gets two sandbox support folders for parts-list files, an empty message-box log and an
// empty event queue. Dialogs receive pointers to def_ and refs_, which belong to the fixture and
// so outlive every dialog a test creates on its stack.
class PartsDialogs : public RecordsUnit {
 protected:
  void SetUp() override {
    RecordsUnit::SetUp();
    tvx_msgbox_clear_log();
    tvx_ui_clear_events();
    support_ = std::filesystem::path(tvxtest::SandboxDir()) / "support";
    std::filesystem::create_directories(support_ / "a");
    std::filesystem::create_directories(support_ / "b");
    SetSupport({});
  }
  void TearDown() override {
    // The in-place editor is shared through free functions rather than owned by a dialog, so one
    // left open would still be there for the next test.
    Tvx_DestroyInplaceEdit();
    RecordsUnit::TearDown();
  }
  // The support path: the given folders of the sandbox's support folder.
  void SetSupport(const std::vector<std::string>& folders) {
    CString path;
    for (const std::string& f : folders) {
      if (!path.IsEmpty()) path += L";";
      path += tvx_from_utf8((support_ / f).string()).c_str();
    }
    // An empty list falls back to folder a, so the variable is never set to an empty path. With
    // {"a", "b"} the result is the two full paths joined by one semicolon.
    if (path.IsEmpty()) path = tvx_from_utf8((support_ / "a").string()).c_str();
    acedSetEnv(L"ACAD", path);
  }
  std::string WritePld(const std::string& file, const std::string& groups) {
    std::filesystem::path p = support_ / file;
    // The groups are inserted as they stand and must already be well-formed XML. The temporary
    // stream closes at the end of this statement, so the file is complete before its path is
    // returned.
    std::ofstream(p) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PartsInfoXML FileVersion=\"1.0.0\">" << groups
                     << "</PartsInfoXML>";
    return p.string();
  }
  // Events have to be queued before DoModal, which doesn't return until the dialog has ended.
  // Clearing first keeps events left by an earlier run out of this one. An empty list suits
  // dialogs that end themselves during initialisation.
  static INT_PTR Run(CDialog& dlg, const std::vector<std::wstring>& events) {
    tvx_ui_clear_events();
    for (const std::wstring& e : events) tvx_ui_queue_event(e);
    return dlg.DoModal();
  }
  static bool NotApplicable(const char* event) {
    // The dialog title is part of the searched text, so a refused event in another dialog doesn't
    // count.
    return Utf8(tvx_transcript()).find(std::string("event not applicable to \"部品情報配置\": ") + event) !=
           std::string::npos;
  }
  // Items of the built-in definition, all used.
  void LoadDefinition() {
    def_.LoadDefaults(0);
    // Items without a name stay unused.
    for (auto& item : def_.m_items) item->SetUsed(!item->Name.IsEmpty());
  }
  // Gives null for an unknown name, and the tests dereference the result directly, so load the
  // definition first and ask for names it contains.
  CPartsInfoItem* Item(const wchar_t* name) {
    for (auto& item : def_.m_items)
      if (item->Name == name) return item.get();
    return nullptr;
  }
  std::filesystem::path support_;
  CPartsInfoDef def_;
  CPartsRefBlock refs_;
};

constexpr const char kPartA[] =
    "<Group><PartsInfo Item=\"BOM1\">A-1</PartsInfo><PartsInfo Item=\"BOM2\">Pin</PartsInfo></Group>";
// Two groups make two list rows, B-1 and B-2. The lower-case bom1 checks that case is ignored in
// item names, and the 99 is a number that must not reach the BALLOONNO item.
constexpr const char kPartB[] =
    "<Group><PartsInfo Item=\"bom1\">B-1</PartsInfo><PartsInfo Item=\"BALLOONNO\">99</PartsInfo>"
    "<PartsInfo Item=\"BOM3\">SUS</PartsInfo></Group>"
    "<Group><PartsInfo Item=\"BOM1\">B-2</PartsInfo></Group>";

TEST_F(PartsDialogs, PlacementDialogWithoutRecordsEndsAtOnce) {
  CPartsInfoInsDialog noDefinition(nullptr, &refs_, -1);
  // Nothing is queued, so the dialog has to end by itself; a missing definition and a missing
  // block give the same code.
  EXPECT_EQ(Run(noDefinition, {}), CPartsInfoInsDialog::kNoDefinition);
  CPartsInfoInsDialog noBlock(&def_, nullptr, -1);
  EXPECT_EQ(Run(noBlock, {}), CPartsInfoInsDialog::kNoDefinition);
}

// Without the block the number is 1; without references and without parts-list files the two
// buttons take no press. Executing stores the rectangle, cancelling does not.
TEST_F(PartsDialogs, PlacementDialogButtonsAndWhatItStores) {
  LoadDefinition();
  Tvx_LoadPartsRefBlock(refs_);
  CPartsInfoInsDialog cancelled(&def_, &refs_, -1);
  // The number is fetched before cancelling, yet the item is still empty afterwards: what is in
  // the rows reaches the items when the dialog is executed.
  EXPECT_EQ(Run(cancelled, {L"press 部品番号取得", L"cancel"}), IDCANCEL);
  CRect rect;
  EXPECT_FALSE(Tvx_LoadInfoInsDlgRect(rect));
  EXPECT_EQ(Item(L"BALLOONNO")->Value, L"");

  CPartsInfoInsDialog dlg(&def_, &refs_, -1);
  // The edit event names control 1000, row 1 and column 1, which is the value cell of BOM1.
  // Fetching the number twice must not count the dialog's own unsaved number, so the row stays at
  // 1.
  EXPECT_EQ(Run(dlg, {L"press 図形から取込", L"press 部品リスト参照", L"press 部品番号取得", L"press 部品番号取得",
                      L"edit 1000 1 1 X-1", L"ok"}),
            IDOK);
  // DoModal also returns IDOK when the user chooses to take values from the drawing, so the two
  // outcomes are told apart by GetResult.
  EXPECT_EQ(dlg.GetResult(), CPartsInfoInsDialog::kExecute);
  EXPECT_TRUE(NotApplicable("press 図形から取込")) << Utf8(tvx_transcript());
  EXPECT_TRUE(NotApplicable("press 部品リスト参照"));
  // Nothing in the drawing carries a number, so the highest is 0 and the row gets 0 + 1.
  EXPECT_EQ(dlg.GetHighestNumber(), 0);
  EXPECT_EQ(Item(L"BALLOONNO")->Value, L"1");
  EXPECT_EQ(Item(L"BOM1")->Value, L"X-1");
  EXPECT_TRUE(Tvx_LoadInfoInsDlgRect(rect));
}

// The references carry 3 and 7: the row gets 8, and again 8 on the second press; an unused item
// keeps its value whatever is typed into its row.
TEST_F(PartsDialogs, PartsNumberFromTheReferencesOfTheDrawing) {
  AcDbObjectId block = MakeBlock(kTvxPartsRefBlockName, {L"BALLOONNO", L"BOM1"});
  for (const wchar_t* number : {L"3", L"7"}) {
    auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    AcDbObjectId id = Add(ref);
    AcDbBlockReference* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    auto* attr = new AcDbAttribute();
    attr->setTag(L"BALLOONNO");
    attr->setTextString(number);
    // Once appended, the attribute belongs to the reference and is open in the database, so it is
    // closed here and not deleted.
    opened->appendAttribute(attr);
    attr->close();
    opened->close();
  }
  Tvx_LoadPartsRefBlock(refs_);
  def_.LoadDefaults(0);
  // BALLOONNO alone is used, so the text typed into the BOM1 row below must leave "old" in place.
  for (auto& item : def_.m_items) item->SetUsed(item->Name == L"BALLOONNO");
  Item(L"BOM1")->SetValue(L"old");
  CPartsInfoInsDialog dlg(&def_, &refs_, -1);
  // No "ok" is queued, because the last press ends the dialog itself.
  EXPECT_EQ(Run(dlg, {L"press 部品番号取得", L"press 部品番号取得", L"edit 1000 1 1 new", L"press 図形から取込"}),
            IDOK);
  EXPECT_EQ(dlg.GetResult(), CPartsInfoInsDialog::kTakeFromDrawing);
  // The highest number stays 7 after both presses, as it is taken from the references and not from
  // the row, so each press gives 7 + 1 = 8.
  EXPECT_EQ(dlg.GetHighestNumber(), 7);
  EXPECT_EQ(Item(L"BALLOONNO")->Value, L"8");
  EXPECT_EQ(Item(L"BOM1")->Value, L"old");
}

// "部品リスト参照" hands the items without the parts number to dialog 151: the file's BALLOONNO is
// not taken; a lower-case item name fills its column.
TEST_F(PartsDialogs, PartsListReferenceFillsTheUsedItemsButNotTheNumber) {
  WritePld("a/B.pld", kPartB);
  LoadDefinition();
  Tvx_LoadPartsRefBlock(refs_);
  CPartsInfoInsDialog dlg(&def_, &refs_, -1);
  // One queue serves both dialogs: the row selection and the first "ok" go to the parts list
  // opened by the press, the second "ok" to the placement dialog.
  EXPECT_EQ(Run(dlg, {L"press 部品リスト参照", L"select 1005 0", L"ok", L"ok"}), IDOK) << Utf8(tvx_transcript());
  EXPECT_EQ(Item(L"BALLOONNO")->Value, L"");
  EXPECT_EQ(Item(L"BOM1")->Value, L"B-1");
  EXPECT_EQ(Item(L"BOM3")->Value, L"SUS");
}

TEST_F(PartsDialogs, PartsListDialogCases) {
  WritePld("a/B.pld", kPartA);
  // The same file name lies in both folders with different contents, so the stored last file must
  // be matched by its full path and not by name alone.
  WritePld("b/B.pld", kPartB);
  WritePld("a/A.pld", kPartA);
  SetSupport({"a", "b"});
  // Paths as the support-path search gives them.
  auto found = [&](const char* folder, const char* file) { return (support_ / folder).string() + "\\" + file; };
  std::string a = found("a", "B.pld"), b = found("b", "B.pld"), first = found("a", "A.pld");
  struct Case {
    const char* name;
    std::string last;  // PartsTable/LastSelePldFine
    std::vector<std::wstring> events;
    INT_PTR result;
    const wchar_t* bom1;     // BOM1's value afterwards
    const wchar_t* shared;   // the other item titled like BOM1
    std::string storedLast;  // PartsTable/LastSelePldFine afterwards
    bool warned;
  } const kCases[] = {
      {"opens on the last file", b, {L"select 1005 0", L"ok"}, IDOK, L"B-1", L"B-1", b, false},
      {"first file when the last is gone", "/nowhere/X.pld", {L"select 1005 0", L"ok"}, IDOK, L"A-1", L"A-1",
       first, false},
      {"another group chosen", b, {L"select 1004 0", L"select 1005 0", L"ok"}, IDOK, L"A-1", L"A-1", first,
       false},
      {"double click takes the row", b, {L"dblclick 1005 1"}, IDOK, L"B-2", L"B-2", b, false},
      {"ok without a row warns", b, {L"ok", L"cancel"}, IDCANCEL, L"before", L"same", b, true},
      {"cancel changes nothing", a, {L"select 1005 0", L"cancel"}, IDCANCEL, L"before", L"same", a, false},
  };
  // Items and dialog are built anew for each case, and the message log is cleared, so no value or
  // warning carries over. The last-file setting does persist, which is why each case writes its
  // own before the dialog is created.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    tvx_msgbox_clear_log();
    Tvx_SetPartsLastPld(tvx_from_utf8(c.last).c_str());
    // Two items under one title both take the cell of the later column with that heading; an unused
    // item takes nothing.
    CPartsInfoItem bom1(L"BOM1", L"図番", L"図番", L"30", 4), twin(L"BOM9", L"別", L"図番", L"30", 4);
    CPartsInfoItem unused(L"BOM3", L"材質", L"材質", L"20", 4);
    bom1.SetUsed(true);
    twin.SetUsed(true);
    bom1.SetValue(L"before");
    twin.SetValue(L"same");
    unused.SetValue(L"kept");
    // The order matters: twin gets the first column and bom1 the second, both headed alike. No
    // file has a BOM9 entry, so twin's own column is blank; taking the later column gives both
    // items B-1 when row 0 of b/B.pld is accepted.
    std::vector<CPartsInfoItem*> items = {&twin, &bom1, &unused};
    CPartsListDialog dlg(&items);
    EXPECT_EQ(Run(dlg, c.events), c.result);
    EXPECT_EQ(Utf8(std::wstring(bom1.Value)), Utf8(c.bom1));
    EXPECT_EQ(Utf8(std::wstring(twin.Value)), Utf8(c.shared));
    EXPECT_EQ(Utf8(std::wstring(unused.Value)), "kept");
    EXPECT_EQ(Utf8(std::wstring(Tvx_GetPartsLastPld())), c.storedLast);
    // ASSERT stops the test on a wrong count, since entry 0 of the log is read next.
    ASSERT_EQ(tvx_msgbox_log().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(tvx_msgbox_log()[0].text, L"参照したい部品情報を、リストボックスより選択してください。");
      EXPECT_EQ(tvx_msgbox_log()[0].caption, L"- 部品情報配置 -");
    }
  }
  CRect rect;
  EXPECT_TRUE(Tvx_LoadListDlgRect(rect));
  CPartsListDialog none(nullptr);
  EXPECT_EQ(Run(none, {}), CPartsListDialog::kNoItems);
}

// Columns are rebuilt when their number differs, each list width / items wide but at least 15.
class ColumnProbe : public CPartsListDialog {
 public:
  using CPartsListDialog::CPartsListDialog;
  BOOL OnInitDialog() override {
    CPartsListDialog::OnInitDialog();
    CRect rect;
    m_list.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while MoveWindow on a child expects those of the
    // parent's client area.
    ScreenToClient(&rect);
    m_list.MoveWindow(rect.left, rect.top, 100, rect.Height());
    // Index 0 is deleted until the call fails, because the remaining columns shift left each time.
    // With no columns left, LoadGroup sees a differing count and rebuilds them for the new width
    // of 100.
    while (m_list.DeleteColumn(0)) {
    }
    LoadGroup(L"");
    for (int c = 0; c < m_list.GetHeaderCtrl()->GetItemCount(); ++c) widths.push_back(m_list.GetColumnWidth(c));
    rows = m_list.GetItemCount();
    // Ending the dialog here lets DoModal return without any queued event.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  std::vector<int> widths;
  // Starts at -1 so that a result of 0 shows that the initialisation really ran.
  int rows = -1;
};

TEST_F(PartsDialogs, EightItemsInAHundredPixelsAreFifteenPixelsEach) {
  // The dialog works on raw pointers, so this vector must keep the items alive for the whole run.
  // A list of 100 pixels divided by 8 items gives 12, which is raised to the minimum of 15.
  std::vector<std::unique_ptr<CPartsInfoItem>> owned;
  std::vector<CPartsInfoItem*> items;
  for (int i = 0; i < 8; ++i) {
    owned.push_back(std::make_unique<CPartsInfoItem>(L"N", L"P", L"T", L"10", 4));
    items.push_back(owned.back().get());
  }
  ColumnProbe dlg(&items);
  Run(dlg, {});
  EXPECT_EQ(dlg.widths, std::vector<int>(8, 15));
  EXPECT_EQ(dlg.rows, 0);
}

// A click on a value cell opens the editor only for a used item; the parts-number row takes digits.
TEST_F(PartsDialogs, ValueListOpensTheEditorOnlyWhereItMay) {
  LoadDefinition();
  Item(L"BOM2")->SetUsed(false);
  Tvx_LoadPartsRefBlock(refs_);
  struct Probe : CPartsInfoInsDialog {
    using CPartsInfoInsDialog::CPartsInfoInsDialog;
    BOOL OnInitDialog() override {
      CPartsInfoInsDialog::OnInitDialog();
      struct Click {
        int row, column;
        UINT flags;
      } const kClicks[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 0, 0}, {1, 1, MK_SHIFT}};
      // In order: the parts-number value, the value of BOM1, the value of the unused BOM2, the
      // name column of BOM1, and the value of BOM1 with Shift held. The first two open an editor,
      // for digits and for text; the others must not.
      for (const Click& k : kClicks) {
        // Removes the editor of the previous click, so an open window found below was opened by
        // this one.
        Tvx_DestroyInplaceEdit();
        CRect cell;
        m_list.GetItemRect(k.row, &cell, LVIR_BOUNDS);
        // Aims at the middle of the name column, or 5 pixels beyond its right edge to land in the
        // value column.
        int x = k.column == 0 ? m_list.GetColumnWidth(0) / 2 : m_list.GetColumnWidth(0) + 5;
        m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | k.flags, MAKELPARAM(x, (cell.top + cell.bottom) / 2));
        CInplaceEditCtrl* editor = Tvx_CreateInplaceEdit();
        // The control object is available either way, so the window handle decides whether the
        // editor is open.
        bool open = editor->m_hWnd && ::IsWindow(editor->m_hWnd);
        opened.push_back(open ? ((editor->GetStyle() & ES_NUMBER) ? 2 : 1) : 0);
        if (open) SetFocus();
      }
      std::vector<CPartsInfoItem*> data;
      Tvx_CollectListItemData(&m_list, data);
      rows = data;
      EndDialog(IDCANCEL);
      return TRUE;
    }
    std::vector<int> opened;  // 0 no editor, 1 text, 2 digits
    std::vector<CPartsInfoItem*> rows;
  } dlg(&def_, &refs_, -1);
  Run(dlg, {});
  EXPECT_EQ(dlg.opened, (std::vector<int>{2, 1, 0, 0, 0}));
  // Pointers are compared, so the rows must refer to the definition's own items, in the
  // definition's order.
  CPartsItemList named;
  def_.GetNamedItems(named);
  EXPECT_EQ(dlg.rows, named);
}

// A stored rectangle wider than the template: the list follows the right edge at 8 pixels, the two
// buttons keep their gap centred; the first size is the smallest the user can drag to.
TEST_F(PartsDialogs, PlacementDialogFollowsItsStoredRectangle) {
  LoadDefinition();
  Tvx_LoadPartsRefBlock(refs_);
  // The rectangle is 800 by 500 and must be stored before the dialog initialises, as that is when
  // it is restored.
  Tvx_SaveInfoInsDlgRect(CRect(100, 100, 900, 600));
  struct Probe : CPartsInfoInsDialog {
    using CPartsInfoInsDialog::CPartsInfoInsDialog;
    BOOL OnInitDialog() override {
      CPartsInfoInsDialog::OnInitDialog();
      GetWindowRect(&window);
      GetClientRect(&client);
      list = Tvx_ChildClientRect(this, 1000);
      ok = Tvx_ChildClientRect(this, IDOK);
      cancel = Tvx_ChildClientRect(this, IDCANCEL);
      MINMAXINFO mmi{};
      // The message is sent by hand to read the drag limit without resizing. The structure is
      // zeroed first, so an unhandled message would leave 0 and fail the check for a positive
      // width.
      SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      minimum = CSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    CRect window, client, list, ok, cancel;
    CSize minimum;
  } dlg(&def_, &refs_, -1);
  Run(dlg, {});
  EXPECT_EQ(dlg.window, CRect(100, 100, 900, 600));
  EXPECT_EQ(dlg.list.right, dlg.client.right - 8);
  int gap = dlg.cancel.left - dlg.ok.right;
  EXPECT_GT(gap, 0);
  // This centres the gap between the buttons. With a client width of 784 and a gap of 8, OK ends
  // at 784 - 396 = 388 and Cancel starts at 396, leaving 388 pixels on either side.
  EXPECT_EQ(dlg.ok.right, dlg.client.Width() - (gap + dlg.client.Width()) / 2);
  EXPECT_EQ(dlg.ok.top, dlg.cancel.top);
  EXPECT_GT(dlg.list.bottom, 0);
  // The limit must be below the restored width of 800, which shows it was taken before the stored
  // rectangle was applied.
  EXPECT_LT(dlg.minimum.cx, 800);
  EXPECT_GT(dlg.minimum.cx, 0);
}

TEST_F(PartsDialogs, ObjectScaleRecordsAreCopiedBothOrNeither) {
  auto line = [] { return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))); };
  // Sums up both records in one string: the scale text or "-", then "+d" if the drawing-scale
  // record exists. For example, "1/2+d" means both are present.
  auto scaleOf = [](AcDbObjectId id) {
    AcDbObject* o = nullptr;
    EXPECT_EQ(acdbOpenObject(o, id, AcDb::kForRead), Acad::eOk);
    // xData returns a list owned by the caller, so it stays readable after the object is closed
    // and has to be released below.
    resbuf* a = o->xData(TVX_XDATA_OBJSCALE);
    resbuf* b = o->xData(TVX_XDATA_DWGSCALE);
    o->close();
    std::wstring text = a && a->rbnext ? a->rbnext->resval.rstring : L"-";
    text += b ? L"+d" : L"";
    acutRelRb(a);
    acutRelRb(b);
    return text;
  };
  AcDbObjectId scaled = line(), plain = line(), half = line();
  Tvx_SetObjectScale(scaled, L"1/2", 1.0);
  // setXData rejects an application name that isn't registered in the drawing, so the name is
  // registered before the record is built by hand.
  acdbRegApp(TVX_XDATA_OBJSCALE);
  {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenObject(o, half, AcDb::kForWrite), Acad::eOk);
    // Writes the scale record without its partner, a state that Tvx_SetObjectScale isn't used for
    // here because it writes both.
    resbuf* only = acutBuildList(1001, TVX_XDATA_OBJSCALE, 1000, L"1/5", RTNONE);
    o->setXData(only);
    acutRelRb(only);
    o->close();
  }
  struct Case {
    const char* name;
    AcDbObjectId source;
    bool result;
    const wchar_t* target;  // the target's records afterwards
  } const kCases[] = {
      {"both records copied", scaled, true, L"1/2+d"},
      {"neither: the target's are removed", plain, true, L"-"},
      {"only one: nothing changes", half, false, L"1/3+d"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId target = line();
    // The target starts with both records and a scale found in no source, so copied, removed and
    // untouched each give a different string.
    Tvx_SetObjectScale(target, L"1/3", 1.0);
    EXPECT_EQ(Tvx_CopyObjectScaleXData(target, c.source), c.result);
    EXPECT_EQ(scaleOf(target), c.target);
  }
  EXPECT_FALSE(Tvx_CopyObjectScaleXData(AcDbObjectId(), scaled));
  // Checked after successful, refused and null-id calls alike: none of them may leave a
  // transaction open.
  EXPECT_EQ(actrTransactionManager->numActiveTransactions(), 0);
}

}  // namespace
