// The unification dialogs on drawings of the test process: the modes and their OK rule, the drop
// panels, match and forced unification with their failure list, automatic unification 2, and
// automatic unification 1 with its confirmation dialog on a worker thread answered from the event
// stream.
#include <memory>
#include <thread>

#include "ed/msgbox.h"
#include "mfc/controls_extra.h"
#include "mfc/ui_events.h"
#include "symbols_fixture.h"
#include "unify_confirm.h"
#include "unify_dialog.h"
#include "viewer_preview.h"

namespace {

using namespace symtest;

// The id under which SetUp registers an empty popup, the parent window for the dialogs under test.
constexpr UINT kViewerTemplate = 9784;

// Records the failure list instead of showing it.
class TestCompDlg : public CCompDlg {
 public:
  using CCompDlg::CCompDlg;
  // These hold what the last call of ShowFailures received. With no call they stay empty, which is
  // how a test sees that every source was merged.
  CString operation;
  CStringArray failed;
  void ShowFailures(const CString& op, const CStringArray& names) override {
    operation = op;
    failed.Copy(names);
  }
};

// A test first builds its blocks, then opens the dialog over a plain window and drives it with
// event lines as a user would. What it checks afterwards is the drawing, the recorded failure list
// and the endings collected in ends_.
class Unify : public SymbolsDrawing {
 protected:
  void SetUp() override {
    SymbolsDrawing::SetUp();
    // The event stream and the message box log are shared by the whole process: an event left by
    // an earlier test would answer a dialog of this one.
    tvx_ui_clear_events();
    tvx_msgbox_clear_log();
    TvxDlgTemplate t;
    t.id = kViewerTemplate;
    t.caption = L"Viewer";
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 400;
    t.cy = 300;
    // The template is registered at run time, and this must come before Create, which finds it by
    // its id.
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(viewer_.Create(kViewerTemplate));
    viewer_.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The dialog goes first, since it was given the viewer as its parent and the previews as
    // drops. Only then are the previews deleted and the viewer destroyed, and the drawing is taken
    // down last.
    dialog_.reset();
    for (CBlockPreview* p : previews_) delete p;
    viewer_.DestroyWindow();
    tvx_ui_clear_events();
    SymbolsDrawing::TearDown();
  }

  static AcDbObjectId Block(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    Db()->getBlockTable(table, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    // Once added, the record belongs to the table, so it is closed and not deleted. Left open, the
    // record or the table would refuse the next open for write. The id stays valid after both are
    // closed.
    record->close();
    table->close();
    return id;
  }
  // A block of one line from the origin to (x, 1).
  static AcDbObjectId LineBlock(const wchar_t* name, double x) {
    // The x value decides which blocks count as equal: two blocks made with the same x have
    // identical contents, and a different x makes them differ. LineBlock(L"P", 2) and
    // LineBlock(L"Q", 2) can be unified, while LineBlock(L"Q", 3) matches neither.
    AcDbObjectId id = Block(name);
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(x, 1, 0)), id);
    return id;
  }
  static bool HasBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    Db()->getBlockTable(table, AcDb::kForRead);
    // Symbol table lookups ignore case, so this cannot tell "BOLT" from "bolt".
    const bool has = table->has(name);
    table->close();
    return has;
  }
  // The name is reached in two steps, from the reference to the id of its block record and from
  // there to the record's name. It is therefore right after a renaming of the block as well as
  // after a change of the reference.
  static CString BlockOf(AcDbObjectId ref) {
    AcDbBlockReference* r = nullptr;
    EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId id = r->blockTableRecord();
    r->close();
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    record->getName(name);
    // The pointer from getName belongs to the record, so the text is copied before the record is
    // closed.
    CString out = name;
    record->close();
    return out;
  }
  static AcDbObjectId Layer(const wchar_t* name, bool locked) {
    AcDbLayerTable* table = nullptr;
    Db()->getLayerTable(table, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    // The layer is locked before anything is placed on it, so the merges have to cope with the
    // lock and put it back, which IsLocked checks afterwards.
    layer->setIsLocked(locked);
    AcDbObjectId id;
    table->add(id, layer);
    layer->close();
    table->close();
    return id;
  }
  static bool IsLocked(AcDbObjectId layer) {
    AcDbLayerTableRecord* r = nullptr;
    EXPECT_EQ(acdbOpenObject(r, layer, AcDb::kForRead), Acad::eOk);
    const bool locked = r->isLocked();
    r->close();
    return locked;
  }
  // A reference in model space on the layer.
  static AcDbObjectId RefOn(AcDbObjectId block, AcDbObjectId layer) {
    const AcDbObjectId ref = Insert(block);
    AcDbEntity* e = nullptr;
    // The reference is opened for write while it is still on the layer that Insert gave it. Once
    // it is on a locked layer, an ordinary open for write is refused, so the layer is changed
    // last.
    acdbOpenObject(e, ref, AcDb::kForWrite);
    e->setLayer(layer);
    e->close();
    return ref;
  }

  void Open() {
    // The dialog reports its end through this callback and not through a return value. The
    // callback captures the fixture, so the dialog must not outlive it.
    dialog_ = std::make_unique<TestCompDlg>(&viewer_, [this](bool reload) { ends_.push_back(reload); });
    ASSERT_TRUE(dialog_->Create());
  }
  // This carries out one line at once, on the calling thread. Lines for a dialog that opens only
  // later go through tvx_ui_queue_event instead. The "target" line names the dialog by its caption
  // and so comes before the first "press" or "set".
  bool Event(const std::wstring& line) {
    std::wstring verb;
    std::vector<std::wstring> args;
    tvx_ui_split_directive(line, verb, args);
    return tvx_ui_dispatch(verb, args);
  }
  bool OkEnabled() const { return dialog_->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }
  CBlockPreview* Preview(const wchar_t* name) {
    // The number passed along is the count of previews so far, so the previews of one test are
    // numbered 0, 1, 2 and so on. The block must already be in the drawing.
    CBlockPreview* p = CBlockPreview::Load(name, static_cast<int>(previews_.size()));
    EXPECT_NE(p, nullptr) << tvx_to_utf8(name);
    // The fixture keeps the pointer and deletes it in TearDown. The panels only borrow it, so the
    // same preview can be dropped several times.
    previews_.push_back(p);
    return p;
  }
  void Drop(CCtrDLg& panel, std::initializer_list<CBlockPreview*> blocks) {
    CBlockPreviewArray a;
    for (CBlockPreview* p : blocks) a.Add(p);
    // The dialog finds the panel from the window handle under the cursor. A panel that shows its
    // list is hit on the list, otherwise on its preview area.
    dialog_->OnDropFromViewer(panel.List().IsWindowVisible() ? panel.List().m_hWnd : panel.Panel().m_hWnd, a);
  }
  static CString Row(CListCtrl& list, int row) { return list.GetItemText(row, 0); }

  CDialog viewer_;
  std::unique_ptr<TestCompDlg> dialog_;
  // One entry for each time the dialog ended, true when it asked for a reload. Comparing the whole
  // vector also shows that it ended exactly once.
  std::vector<bool> ends_;
  std::vector<CBlockPreview*> previews_;
};

TEST_F(Unify, OkNeedsAutomatic1OrASeparatorOrBothPanelsFilled) {
  LineBlock(L"A", 1);
  LineBlock(L"B", 1);
  Open();
  // A new dialog starts in automatic mode 1, which needs no input: OK is enabled while the
  // separator and the panels are not.
  EXPECT_TRUE(dialog_->IsDlgButtonChecked(CCompDlg::kAuto1));
  EXPECT_TRUE(OkEnabled());
  EXPECT_FALSE(dialog_->GetDlgItem(CCompDlg::kSeparator)->IsWindowEnabled());
  EXPECT_FALSE(dialog_->SourcePanel().IsWindowEnabled());
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1246"));
  EXPECT_TRUE(dialog_->GetDlgItem(CCompDlg::kSeparator)->IsWindowEnabled());
  EXPECT_FALSE(OkEnabled());  // no separator yet
  ASSERT_TRUE(Event(L">> set 1248 \"_x\""));  // the edit takes one character
  CString separator;
  dialog_->GetDlgItemText(CCompDlg::kSeparator, separator);
  EXPECT_EQ(separator, L"_");
  EXPECT_TRUE(OkEnabled());
  // In this mode the separator typed before no longer counts, and OK waits for blocks in both
  // panels.
  ASSERT_TRUE(Event(L">> press 1247"));
  EXPECT_FALSE(OkEnabled());
  EXPECT_TRUE(dialog_->SourcePanel().IsWindowEnabled());
  EXPECT_TRUE(dialog_->AcceptsDrops(nullptr));
  // A source without a target is not enough. OK follows only with the second drop.
  Drop(dialog_->SourcePanel(), {Preview(L"A")});
  EXPECT_FALSE(OkEnabled());
  Drop(dialog_->TargetPanel(), {Preview(L"B")});
  EXPECT_TRUE(OkEnabled());
}

TEST_F(Unify, PanelsListSourcesOnceAndHoldOneTarget) {
  LineBlock(L"A", 1);
  LineBlock(L"B", 2);
  LineBlock(L"LONG_NAME_OF_A_BLOCK_THAT_DOES_NOT_FIT_THE_PANEL", 3);
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1247"));
  CCtrDLg& source = dialog_->SourcePanel();
  CCtrDLg& target = dialog_->TargetPanel();
  CBlockNameListCtr& list = source.List();
  // The empty list shows a placeholder row, so the row count is 1 while the block count is 0.
  // Sources are therefore counted with GetBlockCount or GetBlockNames and not by rows.
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(Row(list, 0), L"ここにドラッグ");

  // Hovering colours the panel under the cursor blue when it would take the blocks.
  dialog_->OnHoverFromViewer(list.m_hWnd, 2);
  EXPECT_EQ(source.GetBackgroundColor(), CCompDlg::kAcceptColor);
  // Moving on to the other panel also has to take the colour away from the one just left.
  dialog_->OnHoverFromViewer(target.Panel().m_hWnd, 2);
  EXPECT_NE(source.GetBackgroundColor(), CCompDlg::kAcceptColor);
  EXPECT_NE(target.GetBackgroundColor(), CCompDlg::kAcceptColor);  // the target takes one block only
  dialog_->OnHoverFromViewer(target.Panel().m_hWnd, 1);
  EXPECT_EQ(target.GetBackgroundColor(), CCompDlg::kAcceptColor);

  CBlockPreview* a = Preview(L"A");
  CBlockPreview* b = Preview(L"B");
  // The second drop brings A again and must add nothing: the names stay A, B in the order of the
  // first drop.
  Drop(source, {a, b});
  Drop(source, {a});
  CStringArray names;
  source.GetBlockNames(names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], L"A");
  EXPECT_EQ(names[1], L"B");
  // A drop ends the hover, so the accept colour is gone and the two panels look alike again.
  EXPECT_EQ(target.GetBackgroundColor(), dialog_->SourcePanel().GetBackgroundColor());

  // Two blocks at once are refused as a whole, and the first is not taken in their place. A single
  // block replaces the one before it, so after A and then B the target holds B.
  Drop(target, {a, b});
  EXPECT_EQ(target.GetBlockCount(), 0);
  Drop(target, {a});
  Drop(target, {b});
  // The array still has the two source names, so it is emptied before it is used for the target.
  names.RemoveAll();
  target.GetBlockNames(names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], L"B");
  ASSERT_NE(target.Panel().Preview(), nullptr);
  EXPECT_EQ(target.Panel().Preview()->GetAlpha(), 255);

  // A long name widens the column beyond the panel.
  CRect rc;
  // The width is measured before the drop, so the column is compared with the panel as it was
  // without the long name.
  list.GetClientRect(&rc);
  Drop(source, {Preview(L"LONG_NAME_OF_A_BLOCK_THAT_DOES_NOT_FIT_THE_PANEL")});
  EXPECT_GT(list.GetColumnWidth(0), rc.Width());

  // A click on a row shows its block above the list.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_NE(list.ItemPreview(), nullptr);
  EXPECT_EQ(list.ItemPreview()->GetAlpha(), CBlockNameListCtr::kItemAlpha);

  // Removing every source brings the placeholder back.
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  // All rows are selected above, so this one call empties the list. The row counted afterwards is
  // the placeholder, which is no block.
  list.RemoveSelected();
  EXPECT_EQ(source.GetBlockCount(), 0);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(Row(list, 0), L"ここにドラッグ");

  // Disabled, the target shows no preview.
  target.EnableWindow(FALSE);
  EXPECT_EQ(target.Panel().Preview(), nullptr);
}

TEST_F(Unify, MatchModeMergesEqualSourcesAndListsTheOthers) {
  // BOLT and the copy have the same line and can be matched. OTHER ends at x 6 instead of 5 and
  // has to be left alone.
  const AcDbObjectId bolt = LineBlock(L"BOLT", 5);
  // In AutoCAD's name patterns @ stands for a letter and # for a digit. Used as a pattern, this
  // name would not even match itself, since a letter would be needed where the @ stands.
  const AcDbObjectId copy = LineBlock(L"COPY@1#2", 5);
  const AcDbObjectId other = LineBlock(L"OTHER", 6);
  const AcDbObjectId locked = Layer(L"LOCKED", true);
  // The copy's reference lies on a locked layer, so the merge succeeds only if the lock is lifted
  // for it and restored afterwards.
  const AcDbObjectId r1 = RefOn(copy, locked), r2 = Insert(other), r0 = Insert(bolt);
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1247"));
  CBlockPreview* target = Preview(L"BOLT");
  Drop(dialog_->TargetPanel(), {target});
  // "bolt" finds the same block as the target, since names ignore case. It must be neither merged
  // into itself nor purged, and it is reported with the name as it was loaded.
  Drop(dialog_->SourcePanel(), {Preview(L"COPY@1#2"), Preview(L"OTHER"), Preview(L"bolt")});
  // 1 is IDOK. The whole merge runs inside this call, so the drawing can be checked on the next
  // line.
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_EQ(BlockOf(r0), L"BOLT");
  EXPECT_EQ(BlockOf(r1), L"BOLT");
  EXPECT_EQ(BlockOf(r2), L"OTHER");
  EXPECT_FALSE(HasBlock(L"COPY@1#2"));  // purged by its escaped name
  EXPECT_TRUE(HasBlock(L"OTHER"));
  EXPECT_TRUE(IsLocked(locked));
  EXPECT_EQ(dialog_->operation, L"一致統合");
  ASSERT_EQ(dialog_->failed.GetSize(), 2);
  EXPECT_EQ(dialog_->failed[0], L"OTHER");
  EXPECT_EQ(dialog_->failed[1], L"bolt");  // the target's own name
  EXPECT_EQ(ends_, std::vector<bool>{true});
  // The viewer has to accept input again once the dialog has ended.
  EXPECT_TRUE(viewer_.IsWindowEnabled());
  EXPECT_FALSE(dialog_->IsWindowVisible());
}

TEST_F(Unify, ForcedModeNeverMergesABlockIntoOneThatHoldsItOrThatItHolds) {
  // The four lines all end at a different x, so no pair is equal and any merge here is due to
  // forced mode alone.
  const AcDbObjectId frame = LineBlock(L"FRAME", 5);
  const AcDbObjectId nut = LineBlock(L"NUT", 1);
  const AcDbObjectId holder = LineBlock(L"HOLDER", 2);
  const AcDbObjectId plain = LineBlock(L"PLAIN", 3);
  Insert(nut, frame);      // FRAME holds NUT
  Insert(frame, holder);   // HOLDER holds FRAME
  const AcDbObjectId r = Insert(plain);
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1247"));
  // This turns on forced mode within the mode chosen just before.
  ASSERT_TRUE(Event(L">> press 1252"));
  Drop(dialog_->TargetPanel(), {Preview(L"FRAME")});
  // The failures are expected in the order of this drop, NUT before HOLDER. Replacing NUT by FRAME
  // would turn the reference inside FRAME into one to FRAME itself, so that merge has to be
  // refused.
  Drop(dialog_->SourcePanel(), {Preview(L"NUT"), Preview(L"HOLDER"), Preview(L"PLAIN")});
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_EQ(BlockOf(r), L"FRAME");
  EXPECT_FALSE(HasBlock(L"PLAIN"));
  EXPECT_TRUE(HasBlock(L"NUT"));
  EXPECT_TRUE(HasBlock(L"HOLDER"));
  EXPECT_EQ(dialog_->operation, L"強制統合");
  ASSERT_EQ(dialog_->failed.GetSize(), 2);
  EXPECT_EQ(dialog_->failed[0], L"NUT");
  EXPECT_EQ(dialog_->failed[1], L"HOLDER");
}

// A block that holds itself (a drawing can bring one): the search for what it holds ends, and as it
// neither holds the target nor is held by it, forced mode merges it.
TEST_F(Unify, ForcedModeEndsOnABlockThatHoldsItself) {
  const AcDbObjectId loop = LineBlock(L"LOOP", 5);
  // The second argument is the owner, so LOOP's own record receives a reference to LOOP. A search
  // that followed references without noting the blocks it has visited would never come back from
  // here.
  Insert(loop, loop);
  const AcDbObjectId plain = LineBlock(L"PLAIN", 3);
  const AcDbObjectId r = Insert(plain);
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1247"));
  ASSERT_TRUE(Event(L">> press 1252"));
  Drop(dialog_->TargetPanel(), {Preview(L"PLAIN")});
  Drop(dialog_->SourcePanel(), {Preview(L"LOOP")});
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_EQ(BlockOf(r), L"PLAIN");
  EXPECT_EQ(dialog_->failed.GetSize(), 0);
  // The only reference to LOOP was the one inside it, and that must not keep the block in the
  // drawing.
  EXPECT_FALSE(HasBlock(L"LOOP"));
  EXPECT_TRUE(HasBlock(L"PLAIN"));
}

TEST_F(Unify, Automatic2MergesNumberedVariantsAndRelocksLayers) {
  const AcDbObjectId locked = Layer(L"LOCKED", true);
  std::vector<AcDbObjectId> refs;
  // No block named BOLT exists yet: the result has to take its name from the part before the
  // separator. BOLT_10 shows that a number of two digits counts as a variant too.
  for (const wchar_t* name : {L"BOLT_1", L"BOLT_2", L"BOLT_10"}) refs.push_back(RefOn(LineBlock(name, 4), locked));
  // This block has the same line as the others but no "_" in its name, so with that separator it
  // belongs to no group and keeps its name.
  const AcDbObjectId two = Insert(LineBlock(L"NUT--1", 4));
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1246"));
  ASSERT_TRUE(Event(L">> set 1248 _"));
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_TRUE(HasBlock(L"BOLT"));
  for (const wchar_t* gone : {L"BOLT_1", L"BOLT_2", L"BOLT_10"}) EXPECT_FALSE(HasBlock(gone)) << tvx_to_utf8(gone);
  for (AcDbObjectId ref : refs) EXPECT_EQ(BlockOf(ref), L"BOLT");
  EXPECT_EQ(BlockOf(two), L"NUT--1");
  EXPECT_TRUE(IsLocked(locked));
  EXPECT_EQ(ends_, std::vector<bool>{true});
}

TEST_F(Unify, CloseEndsWithoutReload) {
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  // 2 is IDCANCEL. The callback still runs once, with false, because nothing in the drawing was
  // changed.
  ASSERT_TRUE(Event(L">> press 2"));
  EXPECT_EQ(ends_, std::vector<bool>{false});
  EXPECT_FALSE(dialog_->IsWindowVisible());
}

TEST_F(Unify, ErrorListShowsTheOperationAndTheNamesInOrder) {
  CErrMessageDlg dialog;
  CStringArray names;
  // Z is added before A so that a sorted list would show.
  names.Add(L"Z");
  names.Add(L"A");
  dialog.SetContents(L"一致統合", names);
  ASSERT_TRUE(dialog.Create(CErrMessageDlg::IDD));
  CString caption, text;
  dialog.GetWindowText(caption);
  dialog.GetDlgItemText(CErrMessageDlg::kText, text);
  EXPECT_EQ(caption, L"- 統合時エラー -");
  EXPECT_EQ(text, L"一致統合を行った結果、\r\n以下のブロックは統合できません。");
  auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(CErrMessageDlg::kList));
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0, 0), L"Z");
  EXPECT_EQ(list->GetItemText(1, 0), L"A");
  dialog.DestroyWindow();
}

// ---- the confirmation ----

TEST_F(Unify, ConfirmationListsTheGroupInCaseSensitiveOrderAndChecksTheName) {
  // This block is in the drawing but not in the group shown below, so its name counts as taken,
  // whereas the names of the group itself stay open for use.
  LineBlock(L"UNRELATED", 1);
  CConfirmUnifyDlg dialog;
  ASSERT_TRUE(dialog.Create(CConfirmUnifyDlg::IDD));
  dialog.ShowWindow(SW_SHOW);
  CStringArray names;
  for (const wchar_t* n : {L"bolt", L"BOLT_A", L"Abc", L"BOLT"}) names.Add(n);
  // The order is by character code, capitals before small letters: Abc, BOLT, BOLT_A, bolt. A sort
  // that ignored case would put "bolt" next to "BOLT". The first name after sorting is the one
  // proposed.
  dialog.ShowGroup(names);
  const CStringArray& sorted = dialog.GroupNames();
  ASSERT_EQ(sorted.GetSize(), 4);
  EXPECT_EQ(sorted[0], L"Abc");
  EXPECT_EQ(sorted[1], L"BOLT");
  EXPECT_EQ(sorted[2], L"BOLT_A");
  EXPECT_EQ(sorted[3], L"bolt");
  CString proposed;
  dialog.GetDlgItemText(CConfirmUnifyDlg::kNameEdit, proposed);
  EXPECT_EQ(proposed, L"Abc");
  EXPECT_TRUE(dialog.GetDlgItem(CConfirmUnifyDlg::kList)->IsWindowVisible());
  EXPECT_FALSE(dialog.GetDlgItem(CConfirmUnifyDlg::kAnimation)->IsWindowVisible());

  // "abc" is usable because it differs only in case from a member of the group, while "unrelated"
  // meets a block outside it. "_CLOSEDX" is refused just as "_CLOSED" is, although the drawing has
  // no block of that name. The length limit lies between 255 and 256 characters.
  const struct {
    std::wstring name;
    bool usable;
  } cases[] = {
      {L"abc", true},         {L"NEW", true},           {L"UNRELATED", false}, {L"unrelated", false},
      {L"*U2", false},        {L"_CLOSED", false},      {L"_CLOSEDX", false},  {L"direct", false},
      {L"Overhead", false},   {std::wstring(255, L'N'), true}, {std::wstring(256, L'N'), false},
  };
  for (const auto& c : cases) {
    dialog.SetDlgItemText(CConfirmUnifyDlg::kNameEdit, c.name.c_str());
    EXPECT_EQ(dialog.IsNameUsable(), c.usable) << tvx_to_utf8(c.name);
  }

  // A double click on a row takes its name.
  auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(CConfirmUnifyDlg::kList));
  // The notification is filled in by hand and sent to the dialog, as the list would send it to its
  // parent. Item 3 is the fourth row in sorted order, "bolt".
  NMITEMACTIVATE na{};
  na.hdr.hwndFrom = list->m_hWnd;
  na.hdr.idFrom = CConfirmUnifyDlg::kList;
  na.hdr.code = NM_DBLCLK;
  na.iItem = 3;
  dialog.SendMessage(WM_NOTIFY, CConfirmUnifyDlg::kList, reinterpret_cast<LPARAM>(&na));
  dialog.GetDlgItemText(CConfirmUnifyDlg::kNameEdit, proposed);
  EXPECT_EQ(proposed, L"bolt");

  // Waiting reverses what ShowGroup set: the list is hidden and the animation is shown and
  // running.
  dialog.ShowWaiting();
  EXPECT_FALSE(dialog.GetDlgItem(CConfirmUnifyDlg::kList)->IsWindowVisible());
  EXPECT_TRUE(dialog.GetDlgItem(CConfirmUnifyDlg::kAnimation)->IsWindowVisible());
  TvxAnimateInfo info;
  ASSERT_TRUE(tvx_animate_info(dialog.GetDlgItem(CConfirmUnifyDlg::kAnimation)->m_hWnd, info));
  EXPECT_TRUE(info.playing);
  dialog.DestroyWindow();
}

TEST_F(Unify, Automatic1MergesEachConfirmedGroupUnderItsName) {
  const AcDbObjectId locked = Layer(L"LOCKED", true);
  // P and Q are equal and form one group, R and S form the other. Only the first group is on the
  // locked layer.
  const AcDbObjectId p = RefOn(LineBlock(L"P", 2), locked), q = RefOn(LineBlock(L"Q", 2), locked);
  const AcDbObjectId r = Insert(LineBlock(L"R", 3)), s = Insert(LineBlock(L"S", 3));
  // TAKEN equals no other block and so is never asked about. It is here only to make its name
  // unavailable.
  LineBlock(L"TAKEN", 9);
  Open();
  // First group (Q first, P last): a taken name is refused with its box, then a new name.
  for (const wchar_t* line : {L">> set 1041 TAKEN", L">> press 1265", L">> set 1041 PIN", L">> press 1265",
                              // Second group: proposed name confirmed.
                              L">> press 1265"})
    tvx_ui_queue_event(line);
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  // The answers are queued beforehand because this call returns only when the unification is over.
  // The refused name leaves the question open, so the next two lines still answer the first group,
  // and the fifth confirms R, the first name of the second group.
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_EQ(BlockOf(p), L"PIN");
  EXPECT_EQ(BlockOf(q), L"PIN");
  EXPECT_FALSE(HasBlock(L"P"));
  EXPECT_FALSE(HasBlock(L"Q"));
  EXPECT_EQ(BlockOf(r), L"R");
  EXPECT_EQ(BlockOf(s), L"R");
  EXPECT_FALSE(HasBlock(L"S"));
  EXPECT_TRUE(IsLocked(locked));
  // The log may hold other boxes, so it is searched for the refusal by caption and text together.
  bool refused = false;
  for (const TvxMsgBoxRecord& box : tvx_msgbox_log())
    refused |= box.caption == L"Block 統合" && box.text == L"既にあるブロック名は使用できません.";
  EXPECT_TRUE(refused);
  // The confirmation dialog on the worker thread must be gone by the time the command ends.
  EXPECT_EQ(tvx_current_modal_dialog(), nullptr);
  EXPECT_EQ(ends_, std::vector<bool>{true});
}

TEST_F(Unify, Automatic1StopsAtCloseLeavingEarlierGroupsMerged) {
  const AcDbObjectId p = Insert(LineBlock(L"P", 2)), q = Insert(LineBlock(L"Q", 2));
  const AcDbObjectId r = Insert(LineBlock(L"R", 3)), s = Insert(LineBlock(L"S", 3));
  Open();
  // The first answer accepts the proposed name for P and Q, the second closes the question about R
  // and S. The merge already made is not undone.
  for (const wchar_t* line : {L">> press 1265", L">> press 2"}) tvx_ui_queue_event(line);
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1"));
  // The group kept Q, renamed to the proposed (first sorted) name.
  EXPECT_EQ(BlockOf(p), L"P");
  EXPECT_EQ(BlockOf(q), L"P");
  EXPECT_FALSE(HasBlock(L"Q"));
  // The group that was being asked about stays as it was.
  EXPECT_EQ(BlockOf(r), L"R");
  EXPECT_EQ(BlockOf(s), L"S");
  EXPECT_EQ(tvx_current_modal_dialog(), nullptr);
}

TEST_F(Unify, Automatic1WithoutAnswersOrIdenticalBlocksChangesNothing) {
  const AcDbObjectId p = Insert(LineBlock(L"P", 2)), q = Insert(LineBlock(L"Q", 2));
  Open();
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1"));  // the stream has no answer: the question is cancelled
  EXPECT_EQ(BlockOf(p), L"P");
  EXPECT_EQ(BlockOf(q), L"Q");
  EXPECT_EQ(tvx_current_modal_dialog(), nullptr);
}

// Without identical blocks no question is asked, and the waiting dialog takes no event of the stream.
TEST_F(Unify, Automatic1WithoutIdenticalBlocksLeavesTheStreamAlone) {
  // The lines end at x 2 and x 3, so there is no group to ask about.
  const AcDbObjectId p = Insert(LineBlock(L"P", 2)), q = Insert(LineBlock(L"Q", 3));
  Open();
  tvx_ui_queue_event(L">> press 2");
  ASSERT_TRUE(Event(L">> target \"ブロックの統合\""));
  ASSERT_TRUE(Event(L">> press 1"));
  EXPECT_EQ(BlockOf(p), L"P");
  EXPECT_EQ(BlockOf(q), L"Q");
  // The run counts as completed, so a reload is asked for although no block changed.
  EXPECT_EQ(ends_, std::vector<bool>{true});
  std::wstring verb;
  std::vector<std::wstring> args;
  // The event queued at the start is still the next one. Had the waiting dialog taken it, the
  // stream would be empty here.
  ASSERT_TRUE(tvx_ui_next_event(verb, args));
  EXPECT_EQ(verb, L"press");
}

// The worker keeps its dialog while the command thread holds it, however the dialog ended.
TEST_F(Unify, WorkerKeepsItsDialogUntilTheCommandThreadLetsGo) {
  // The worker is started directly, without a unification, so this test alone decides how long the
  // dialog is held.
  HANDLE thread = CreateThread(nullptr, 0, Tvx_UnifyWaitThread, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The exit code reads STILL_ACTIVE for as long as the thread runs. The handle has to stay open
  // for this, so it is closed only at the end.
  auto running = [&] {
    DWORD code = 0;
    return GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
  };
  std::unique_ptr<CConfirmUnifyHold> hold;
  // The worker creates the dialog in its own time, so a hold is tried until it has both an object
  // and a window. A hold that comes too early is dropped before messages are pumped, so that it
  // does not stand in the worker's way. The loop also ends if the thread does, which the assertion
  // below catches.
  while (running()) {
    hold = std::make_unique<CConfirmUnifyHold>();
    if (*hold && hold->Get()->m_hWnd) break;
    hold.reset();
    tvx_pump_messages();
  }
  ASSERT_TRUE(hold && *hold);
  CConfirmUnifyDlg* dialog = hold->Get();
  // "終了" from the stream while this thread holds the dialog.
  tvx_ui_queue_event(L">> press 2");
  while (Tvx_UnifyAnswer() != 2) tvx_pump_messages();
  // The dialog has been answered, so only the hold still keeps the worker. These 50 turns of at
  // least a millisecond give it the chance to end too early, and the loop stops at once if it
  // does.
  for (int i = 0; i < 50 && running(); ++i) {
    tvx_pump_messages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(running());
  CStringArray names;
  names.Add(L"X");
  dialog->ShowGroup(names);  // on a dead window: nothing, and no freed object
  // The object still takes the names although its window has ended.
  EXPECT_EQ(dialog->GroupNames().GetSize(), 1);
  // Letting go is what allows the worker to finish. Messages are pumped until it has, and only
  // then must a new hold find no dialog.
  hold.reset();
  while (running()) tvx_pump_messages();
  CConfirmUnifyHold after;
  EXPECT_FALSE(after);
  CloseHandle(thread);
}

}  // namespace
