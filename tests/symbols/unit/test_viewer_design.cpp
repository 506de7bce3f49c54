// The Block Viewer dialog: pages and their wrap, the sort orders, the selection with its page and
// reference count, the settings it keeps, the refusals of its actions and the default action.
#include <memory>

#include "ed/msgbox.h"
#include "mfc/host_toolbars.h"
#include "symbols_fixture.h"
#include "tvx_settings.h"
#include "viewer_design.h"
#include "viewer_insert.h"

namespace {

using namespace symtest;

// Drives a real CDesignDlg over blocks made in the test's own database. A test adds its blocks
// first and then calls Open, because the list of previews is built at that moment. ids_ keeps the
// block ids by name for later inserts.
class Viewer : public SymbolsDrawing {
 protected:
  // The registry is renewed before a dialog opens, so settings stored by another test cannot
  // change the starting mode or order. The message log is cleared last, so LastMessage reports
  // boxes raised by the test itself.
  void SetUp() override {
    SymbolsDrawing::SetUp();
    tvxtest::UseFreshRegistry();
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_msgbox_clear_log();
  }
  // The dialog works on previews_ through a pointer, so the window and the dialog object go first,
  // then the previews, then the database.
  void TearDown() override {
    if (viewer_ && viewer_->m_hWnd) viewer_->DestroyWindow();
    viewer_.reset();
    Tvx_ClearBlockPreviews(previews_);
    SymbolsDrawing::TearDown();
  }
  // Blocks of one line each, in this block-table order.
  void AddBlocks(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
      AcDbObjectId block = AddBlock(name);
      // The line is needed: a block without anything to draw gives no preview and would be missing
      // from the viewer.
      Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)), block);
      ids_[name] = block;
    }
  }
  // Numbering from 100 keeps three digits for up to 900 blocks, so sorting by text matches sorting
  // by number. A count of 13 gives B100 to B112.
  void AddNumberedBlocks(int count) {
    for (int i = 0; i < count; ++i) {
      std::wstring name = L"B" + std::to_wstring(100 + i);
      AddBlocks({name.c_str()});
    }
  }
  // Can be called again within a test to reopen the viewer from its stored settings. The old
  // dialog is taken down before its previews are cleared, and the new list is filled in
  // block-table order, which is the order the viewer shows when unsorted.
  void Open() {
    if (viewer_ && viewer_->m_hWnd) viewer_->DestroyWindow();
    viewer_.reset();
    Tvx_ClearBlockPreviews(previews_);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    // The table is closed as soon as the iterator exists, so it is not held open while Load looks
    // blocks up by name.
    table->close();
    int index = 0;
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      it->getRecord(record, AcDb::kForRead);
      CString name = record->getName();
      record->close();
      // A leading asterisk marks the anonymous and layout blocks, such as *Model_Space, which are
      // not offered for insertion.
      if (name[0] == L'*') continue;
      if (CBlockPreview* p = CBlockPreview::Load(name, index)) {
        previews_.Add(p);
        // The index moves on only when a preview was made, so indexes have no gaps: if the second
        // of three blocks has nothing to draw, the third gets index 1.
        ++index;
      }
    }
    delete it;
    viewer_ = std::make_unique<CDesignDlg>();
    viewer_->SetBlocks(&previews_);
    ASSERT_TRUE(viewer_->Create(CDesignDlg::IDD));
    viewer_->ShowWindow(SW_SHOW);
  }
  static void Run(const std::string& script) {
    tvx_events_push(tvx_from_utf8(script));
    tvx_command_loop(false);
  }
  // Sends the command straight to the dialog, without going through the button, so it arrives even
  // when the button is hidden or disabled. Tests use this to turn the page while the page buttons
  // are hidden.
  void Press(UINT id) { viewer_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  CString Caption() const {
    CString text;
    viewer_->GetWindowText(text);
    return text;
  }
  // Joins the names of the current page's cells in display order with single blanks, for example
  // "B A C", so that a test can check page and order with one comparison.
  std::wstring PageNames() const {
    std::wstring names;
    for (INT_PTR i = 0; i < viewer_->PageCells().GetSize(); ++i) {
      CString name;
      viewer_->PageCells()[i]->GetName(name);
      names += (i ? L" " : L"") + std::wstring(name);
    }
    return names;
  }
  // Searches the viewer's whole cell list, not just the page on show. The comparison is
  // case-sensitive, so after KEEP is renamed to keep the old spelling gives null.
  CBlockView* Cell(const wchar_t* name) const {
    for (INT_PTR i = 0; i < viewer_->Cells().GetSize(); ++i) {
      CString n;
      viewer_->Cells()[i]->GetName(n);
      if (n == name) return viewer_->Cells()[i];
    }
    return nullptr;
  }
  // The press alone selects, so no release is sent. A failed ASSERT leaves this helper but not the
  // calling test, which goes on with the failure recorded.
  void Click(const wchar_t* name) {
    CBlockView* cell = Cell(name);
    ASSERT_NE(cell, nullptr) << tvx_to_utf8(name);
    cell->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  }
  CString RefLabel() const {
    CString text;
    viewer_->GetDlgItemText(CDesignDlg::kRefLabel, text);
    return text;
  }
  // Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
  // around it is shown.
  bool Visible(UINT id) const { return (viewer_->GetDlgItem(static_cast<int>(id))->GetStyle() & WS_VISIBLE) != 0; }
  std::wstring LastMessage() const { return tvx_msgbox_log().empty() ? L"" : tvx_msgbox_log().back().text; }

  CBlockPreviewArray previews_;
  std::unique_ptr<CDesignDlg> viewer_;
  std::map<std::wstring, AcDbObjectId> ids_;
};

TEST_F(Viewer, ThirteenBlocksOfTwelveAPageMakeTwoPagesThatWrap) {
  AddNumberedBlocks(13);
  Open();
  // Nothing is stored in the fresh registry, so this is the default mode, with 12 cells a page.
  EXPECT_EQ(viewer_->GetGridMode(), 2);
  EXPECT_EQ(Caption(), L"- VELMOR Block Viewer -");
  EXPECT_EQ(viewer_->PageCells().GetSize(), 12);
  EXPECT_TRUE(Visible(CDesignDlg::kPrevPage) && Visible(CDesignDlg::kNextPage));
  Press(CDesignDlg::kNextPage);
  EXPECT_EQ(viewer_->GetPage(), 2);
  EXPECT_EQ(Caption(), L"- VELMOR 2019 BLock Viewer -              - Page: [ 2 / 2 ] -");
  // Page 1 takes cells 0 to 11, which leaves cell 12 alone on page 2, placed at the grid's top
  // left corner again.
  ASSERT_EQ(viewer_->PageCells().GetSize(), 1);
  CRect cell, grid = viewer_->GetGridRect();
  viewer_->PageCells()[0]->GetWindowRect(&cell);
  viewer_->ScreenToClient(&cell);
  EXPECT_EQ(cell.TopLeft(), grid.TopLeft());
  // Cells of 3 x 4 with 2-pixel gaps fill the grid.
  EXPECT_NEAR(cell.Width(), (grid.Width() - 3 * 2.0) / 4, 1.0);
  // Three rows have two gaps between them: a grid 304 pixels high gives (304 - 4) / 3 = 100 for a
  // cell. One pixel is allowed for rounding.
  EXPECT_NEAR(cell.Height(), (grid.Height() - 2 * 2.0) / 3, 1.0);
  // Paging wraps both ways: next on page 2 of 2 leads to page 1, and previous on page 1 leads back
  // to page 2.
  Press(CDesignDlg::kNextPage);
  EXPECT_EQ(viewer_->GetPage(), 1);
  Press(CDesignDlg::kPrevPage);
  EXPECT_EQ(viewer_->GetPage(), 2);
}

// The size slider has one stop per grid mode: the thumb shows the mode, and a click on the
// channel near a stop chooses that stop's mode.
TEST_F(Viewer, TheSizeSliderStopsAtEachGridMode) {
  AddNumberedBlocks(3);
  Open();
  auto* slider = static_cast<CSliderCtrl*>(viewer_->GetDlgItem(CDesignDlg::kSlider));
  ASSERT_NE(slider, nullptr);
  // One tic for each of the modes 0 to 4; the positions lie 100 apart, so mode 2 stands at 200.
  EXPECT_EQ(slider->GetNumTics(), 5u);
  EXPECT_EQ(slider->GetPos(), 200);  // mode 2
  CRect thumb;
  slider->GetThumbRect(&thumb);
  const struct {
    int tic;
    int mode;
  } cases[] = {{2, 3}, {0, 1}, {1, 2}};
  for (const auto& c : cases) {
    // Aims two pixels beside the tic, so the slider has to settle on the nearest stop and not on
    // the exact spot clicked. The thumb's rectangle serves just for the height of the channel,
    // which does not change as the thumb moves.
    LPARAM at = MAKELPARAM(slider->GetTicPos(c.tic) - 2, (thumb.top + thumb.bottom) / 2);
    slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    slider->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(viewer_->GetGridMode(), c.mode);
    EXPECT_EQ(slider->GetPos(), 100 * c.mode);
  }
}

TEST_F(Viewer, OnePageHidesThePageButtons) {
  // Stored before Open, since the dialog takes its mode from the setting. Mode 1 fits these four
  // blocks on one page.
  Tvx_SetCfgCmnInt(L"TvxDesignCenter/BySize", 1);
  AddNumberedBlocks(4);
  Open();
  EXPECT_EQ(viewer_->PageCells().GetSize(), 4);
  EXPECT_FALSE(Visible(CDesignDlg::kPrevPage));
  EXPECT_FALSE(Visible(CDesignDlg::kNextPage));
  Press(CDesignDlg::kNextPage);  // a page past the last wraps to the first
  EXPECT_EQ(Caption(), L"- VELMOR 2019 BLock Viewer -              - Page: [ 1 / 1 ] -");
}

TEST_F(Viewer, SortOrdersAndThePageOfTheSelection) {
  // The table order B A C differs from both sorted orders, so going back to unsorted cannot pass
  // by accident.
  AddBlocks({L"B", L"A", L"C"});
  Open();
  EXPECT_EQ(PageNames(), L"B A C");
  Press(CDesignDlg::kSortUp);
  EXPECT_EQ(PageNames(), L"A B C");
  Press(CDesignDlg::kSortDown);
  EXPECT_EQ(PageNames(), L"C B A");
  Press(CDesignDlg::kSortNone);
  EXPECT_EQ(PageNames(), L"B A C");

  // One cell a page: the selected cell's page is shown after a change of mode or order.
  Click(L"C");
  // The size labels have consecutive ids in mode order, so the first stands for mode 0. C is the
  // third cell in B A C and, with one cell a page, lands on page 3.
  viewer_->SendMessage(WM_COMMAND, MAKEWPARAM(CDesignDlg::kFirstSizeLabel, STN_CLICKED), 0);
  EXPECT_EQ(viewer_->GetGridMode(), 0);
  EXPECT_EQ(viewer_->GetPage(), 3);
  EXPECT_EQ(PageNames(), L"C");
  // In A B C the selected cell is third again, so the page stays 3 and the selection survives the
  // sort.
  Press(CDesignDlg::kSortUp);
  EXPECT_EQ(viewer_->GetPage(), 3);
  EXPECT_EQ(viewer_->GetSelectedCell(), Cell(L"C"));
  Press(CDesignDlg::kPrevPage);  // the selection is off the page now
  EXPECT_EQ(viewer_->GetSelectedCell(), nullptr);
  Press(CDesignDlg::kSortDown);
  EXPECT_EQ(viewer_->GetPage(), 1);
}

TEST_F(Viewer, TheReferenceLabelCountsNestedReferences) {
  AddBlocks({L"BOLT", L"PLATE", L"UNUSED"});
  // Each of the three PLATE references brings the two BOLT references inside it, 3 x 2 = 6; the
  // two direct ones make 8.
  for (int i = 0; i < 2; ++i) Insert(ids_[L"BOLT"], ids_[L"PLATE"]);
  for (int i = 0; i < 3; ++i) Insert(ids_[L"PLATE"]);
  for (int i = 0; i < 2; ++i) Insert(ids_[L"BOLT"]);
  Open();
  EXPECT_EQ(RefLabel(), L"(参照=----個)");
  Click(L"BOLT");
  EXPECT_EQ(RefLabel(), L"(参照=8個)");
  Click(L"UNUSED");
  // A block without references shows the same dashes as no selection, not a zero.
  EXPECT_EQ(RefLabel(), L"(参照=----個)");
}

TEST_F(Viewer, ExplodeInsertFollowsTheSelectedBlock) {
  AddBlocks({L"SOLID", L"LOOSE"});
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, ids_[L"SOLID"], AcDb::kForWrite), Acad::eOk);
  record->setExplodable(false);
  record->close();
  Open();
  CWnd* explode = viewer_->GetDlgItem(CDesignDlg::kExplodeInsert);
  EXPECT_TRUE(explode->IsWindowEnabled());
  // The button follows the block's explodable flag at each change of selection, and having no
  // selection counts as explodable.
  Click(L"SOLID");
  EXPECT_FALSE(explode->IsWindowEnabled());
  Click(L"LOOSE");
  EXPECT_TRUE(explode->IsWindowEnabled());
  viewer_->SelectCell(nullptr);
  EXPECT_TRUE(explode->IsWindowEnabled());
}

TEST_F(Viewer, InsertIsRefusedWithoutASelection) {
  AddBlocks({L"OTHER"});
  Open();
  // Without a selection the action stays 0 and the viewer stays open, so its caller has nothing to
  // carry out.
  Press(CDesignDlg::kInsert);
  EXPECT_EQ(LastMessage(), L"** ブロック名が選択されていません。 **");
  EXPECT_EQ(tvx_msgbox_log().back().caption, L"ブロック挿入");
  EXPECT_TRUE(viewer_->IsWindowVisible());
  EXPECT_EQ(viewer_->GetAction(), 0);

  tvx_msgbox_clear_log();
  Click(L"OTHER");
  Press(CDesignDlg::kExplodeInsert);
  EXPECT_TRUE(tvx_msgbox_log().empty());
  // The accepted press shows no box and leaves its outcome in the dialog object, as an action and
  // a block name.
  EXPECT_EQ(viewer_->GetAction(), CDesignDlg::kExplode);
  EXPECT_EQ(viewer_->GetResultName(), L"OTHER");
}

TEST_F(Viewer, DeleteAndRenameRefusals) {
  AddBlocks({L"USED", L"FREE", L"KEEP"});
  Insert(ids_[L"USED"]);
  Open();
  Click(L"USED");
  Press(CDesignDlg::kDelete);
  EXPECT_EQ(LastMessage(), L"ブロック名[USED]は削除出来ません");
  // The refusal comes before anything is removed, so all three cells are still there.
  EXPECT_EQ(viewer_->Cells().GetSize(), 3);
  // A name that differs only in case renames without a command; a taken name is refused.
  Click(L"KEEP");
  // The rename dialog is modal, so its input must be queued before the button is pressed. Control
  // 1240 is the field for the new name.
  tvx_events_push(L">> set 1240 keep\n>> ok\n");
  Press(CDesignDlg::kRename);
  EXPECT_NE(Cell(L"keep"), nullptr);
  // FREE belongs to another block, so the rename is refused and the message names the block that
  // was to change.
  tvx_events_push(L">> set 1240 FREE\n>> ok\n");
  Click(L"keep");
  Press(CDesignDlg::kRename);
  EXPECT_EQ(LastMessage(), L"ブロック名[keep]は変更出来ません");

  // With this variable at 1 the viewer acts as it does inside the block editor. No script is
  // queued below, because the refusal comes before a dialog would open.
  resbuf on{};
  on.restype = RTSHORT;
  on.resval.rint = 1;
  tvx_sysvar_set_internal(L"BLOCKEDITOR", &on, false);
  const struct {
    UINT button;
    const wchar_t* text;
    const wchar_t* caption;
  } refusals[] = {
      {CDesignDlg::kDelete, L"** ブロックエディタ内では「ブロック削除」はできません。 **", L"ブロック削除"},
      {CDesignDlg::kRename, L"** ブロックエディタ内では「名前変更」はできません。 **", L"ブロック名変更"},
      {CDesignDlg::kUnify, L"** ブロックエディタ内では「ブロック統合」はできません。 **", L"ブロック統合"},
  };
  for (const auto& r : refusals) {
    // Cleared on each pass, so a log of size 1 proves that one press raises one box.
    tvx_msgbox_clear_log();
    Press(r.button);
    ASSERT_EQ(tvx_msgbox_log().size(), 1u) << r.button;
    EXPECT_EQ(tvx_msgbox_log()[0].text, r.text);
    EXPECT_EQ(tvx_msgbox_log()[0].caption, r.caption);
  }
}

// "統合" opens the unification dialog as the viewer's child and disables the action row until the
// dialog ends the unification; the viewer deletes the dialog when it closes.
TEST_F(Viewer, UnifyOpensTheUnificationDialogUntilItEnds) {
  AddBlocks({L"BOLT", L"NUT"});
  Open();
  Click(L"BOLT");
  Press(CDesignDlg::kUnify);
  ASSERT_TRUE(viewer_->IsUnifying());
  // Entering the unification drops the selection made by the click.
  EXPECT_EQ(viewer_->GetSelectedCell(), nullptr);
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(CDesignDlg::kInsert), static_cast<UINT>(IDCANCEL)})
    EXPECT_FALSE(viewer_->GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
  Press(CDesignDlg::kUnify);  // ignored while unifying
  viewer_->EndUnification(false);
  EXPECT_FALSE(viewer_->IsUnifying());
  EXPECT_TRUE(viewer_->GetDlgItem(IDCANCEL)->IsWindowEnabled());
  // Ending with false leaves both blocks in the list.
  EXPECT_EQ(viewer_->Cells().GetSize(), 2);
  viewer_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_F(Viewer, TheDefaultActionClosesOnlyForAKnownAction) {
  const struct {
    int stored;
    int action;  // 0: the viewer stays open
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {-2, 0}};
  AddBlocks({L"BOLT"});
  for (const auto& c : cases) {
    // Written before each Open. The values 1 to 3 are known actions; 0, 7 and -2 fall outside them
    // and leave the viewer open.
    Tvx_SetCfgCmnInt(L"TvxDesignCenter/DefaultAction", c.stored);
    Open();
    Cell(L"BOLT")->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(viewer_->GetAction(), c.action) << c.stored;
    EXPECT_EQ(viewer_->IsWindowVisible(), c.action == 0) << c.stored;
    // The double click sets the result name even when no action follows.
    EXPECT_EQ(viewer_->GetResultName(), L"BOLT");
  }
}

TEST_F(Viewer, ClosingKeepsSizeModeOrderAndThePagePerDocument) {
  AddNumberedBlocks(30);
  Open();
  viewer_->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  // Mode 3 holds 20 cells, so the 30 blocks fill two pages.
  viewer_->SendMessage(WM_COMMAND, MAKEWPARAM(CDesignDlg::kFirstSizeLabel + 3, STN_CLICKED), 0);
  Press(CDesignDlg::kSortDown);
  // Turned last, because a change of order can bring the viewer back to page 1.
  Press(CDesignDlg::kNextPage);
  viewer_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxDesignCenter/BySize", -1), 3);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxDesignCenter/Sort", -1), 2);
  // The page goes through the current document's settings, while size, mode and order go through
  // the common ones.
  EXPECT_EQ(Tvx_GetCfgCurInt(L"BlocDesignPage", -1), 2);
  TCHAR text[64] = L"";
  Tvx_GetCfgCmnStr(L"TvxDesignCenter/DlgSizeX", text, L"");
  EXPECT_DOUBLE_EQ(_wtof(text), 900.0) << text;
  // This builds a new dialog, so what is checked from here on comes from the stored settings.
  Open();
  CRect window;
  viewer_->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 900);
  EXPECT_EQ(window.Height(), 700);
  EXPECT_EQ(viewer_->GetGridMode(), 3);
  EXPECT_EQ(viewer_->GetSortOrder(), 2);
  EXPECT_EQ(viewer_->GetPage(), 2);
  // Descending order starts at B129, so page 1 holds B129 to B110 and page 2 begins with B109.
  EXPECT_EQ(PageNames().substr(0, 4), L"B109");
}

// After a resize the action row stays centred, the page buttons meet at the panel's middle and
// "設定" keeps to the panel's right edge.
TEST_F(Viewer, ResizingKeepsTheLayoutRules) {
  AddNumberedBlocks(2);
  Open();
  viewer_->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOMOVE | SWP_NOZORDER);
  // Gives a control's rectangle in the dialog's client coordinates, so that controls can be
  // compared with each other and with the client area.
  auto rect = [this](UINT id) {
    CRect r;
    viewer_->GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
    viewer_->ScreenToClient(&r);
    return r;
  };
  CRect client;
  viewer_->GetClientRect(&client);
  const CRect first = rect(IDOK), last = rect(IDCANCEL), panel = rect(CDesignDlg::kGridPanel);
  EXPECT_NEAR(first.left - client.left, client.right - last.right, 1);
  const int middle = (panel.left + panel.right) / 2;
  // The buttons keep a gap of four pixels around the middle: a panel from 10 to 610 has its middle
  // at 310, so one ends at 308 and the other starts at 312.
  EXPECT_EQ(rect(CDesignDlg::kPrevPage).right, middle - 2);
  EXPECT_EQ(rect(CDesignDlg::kNextPage).left, middle + 2);
  EXPECT_EQ(rect(CDesignDlg::kPrevPage).bottom, panel.bottom - 1);
  EXPECT_EQ(rect(CDesignDlg::kSettings).right, panel.right);
  // The window cannot shrink below the size frame.
  MINMAXINFO info{};
  // The structure starts at zero, so the minimum width checked below must have been filled in
  // while the message was handled.
  viewer_->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_GT(info.ptMinTrackSize.x, 300);
}

TEST(ViewerBlockNames, HiddenPrefixesAndExternalReferenceNames) {
  const struct {
    const wchar_t* name;
    bool hidden;
  } cases[] = {
      {L"*U12", true},       {L"*Model_Space", true}, {L"_Open", true},    {L"_OPEN90X", true},
      {L"arrival", true},    {L"ARR", false},         {L"_OPE", false},    {L"SITE|DOOR", true},
      {L"PELMARV2_LOAD_PDF_INITIAL_BLOCK2", true},    {L"BOLT", false},    {L"OPEN", false},
      {L"X_DOT", false},
  };
  // The near misses mark the limits: _OPE is too short, OPEN lacks the underscore, and X_DOT has
  // it in the wrong place. Case does not matter for _Open and _OPEN90X, and a bar marks a name
  // that comes from an external reference.
  for (const auto& c : cases)
    EXPECT_EQ(CBlockViewerSession::IsHiddenBlockName(c.name), c.hidden) << tvx_to_utf8(c.name);
}

}  // namespace

namespace {

// Makes a small visible window for the session to find. Static is a system class; other classes
// are registered first. Registering a name a second time fails, and that result is ignored because
// the class is there already.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* title) {
  if (std::wcscmp(cls, L"Static") != 0) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
  }
  return CreateWindowExW(0, cls, title, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
}

// During an insertion run every window of the frame but the document area is disabled, and inside
// the dock bars every window but the old drawing-aids bar; the host's own toolbar of that title
// (a window of another class) goes with the others.
TEST_F(Viewer, TheInsertionRunDisablesTheHostWindowsButTheDrawingAidsBar) {
  int toolbar = tvx_toolbar_find(L"作図補助");
  if (!toolbar) toolbar = tvx_toolbar_create(L"作図補助", L"TX_TB");
  ASSERT_NE(toolbar, 0);
  tvx_toolbar_show(toolbar, true);
  HWND toolbarWindow = tvx_toolbar_window(toolbar);
  ASSERT_NE(toolbarWindow, nullptr);
  HWND bar = ::GetParent(toolbarWindow);
  wchar_t cls[64] = L"";
  ::GetClassNameW(bar, cls, 64);
  // If the parent were of another class, the windows made below would not stand in a dock bar and
  // the test would prove nothing.
  ASSERT_STREQ(cls, L"AfxControlBar");
  // This window and the next share class and parent, so the title must tell them apart. The host's
  // toolbar has the same title but another class, so the class must count too.
  HWND aids = Child(bar, L"AfxWnd110u", L"作図補助");
  HWND other = Child(bar, L"AfxWnd110u", L"別");
  HWND panel = Child(adsw_acadMainWnd(), L"Static", L"panel");
  // Disabled before the run starts. If the session listed it, ending the run would enable a window
  // that the run had not disabled.
  HWND off = Child(adsw_acadMainWnd(), L"Static", L"off");
  ::EnableWindow(off, FALSE);
  // The platform keeps its document area in a frame window of its own; a frame whose document area
  // is its direct child keeps that enabled.
  HWND mdi = Child(adsw_acadMainWnd(), L"MDIClient", L"");

  CBlockViewerSession session;
  session.DisableAcadWindows();
  for (HWND w : {toolbarWindow, other, panel}) EXPECT_FALSE(::IsWindowEnabled(w));
  for (HWND w : {aids, mdi}) EXPECT_TRUE(::IsWindowEnabled(w));
  // The list holds the windows that are enabled again at the end. The dock bar must stay out of
  // it, because disabling a parent also cuts off input to the drawing-aids bar inside.
  for (INT_PTR i = 0; i < session.DisabledWindows().GetSize(); ++i) {
    EXPECT_NE(session.DisabledWindows()[i], off);
    EXPECT_NE(session.DisabledWindows()[i], bar);
  }
  session.EnableAcadWindows();
  for (HWND w : {toolbarWindow, other, panel}) EXPECT_TRUE(::IsWindowEnabled(w));
  EXPECT_FALSE(::IsWindowEnabled(off));
  tvx_toolbars_reset();
}

}  // namespace
