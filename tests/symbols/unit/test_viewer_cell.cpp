// Cells of the Block Viewer: the label along the bottom, selection by click, the default action on
// a double click, and the drag of a selection while unifying (images stacked two per row upward).
#include <memory>

#include "symbols_fixture.h"
#include "viewer_cell.h"

namespace {

using namespace symtest;

// SetUp registers the template under this id and then creates the viewer from it, so both calls
// must use the same number.
constexpr UINT kViewerTemplate = 9783;

// Plays both parts a cell needs: the parent window, as a CDialog, and the host that answers its
// questions and takes its calls. A test sets the flags before sending mouse messages and reads the
// recorded calls afterwards.
class FakeViewer : public CDialog, public CBlockViewHost {
 public:
  bool unifying = false, dragSelecting = false;
  std::vector<CBlockView*> selected;
  std::vector<bool> clickSelect;
  CString result;
  int defaultActions = 0, hovers = 0, drops = 0, droppedImages = 0;
  CBlockPreviewArray selection;

  bool IsUnifying() const override { return unifying; }
  bool IsDragSelecting() const override { return dragSelecting; }
  void SelectCell(CBlockView* cell) override { selected.push_back(cell); }
  void SetClickSelect(bool click) override { clickSelect.push_back(click); }
  void SetResultName(const CString& name) override { result = name; }
  void RunDefaultAction() override { ++defaultActions; }
  void GetSelectedBlocks(CBlockPreviewArray& previews) override { previews.Copy(selection); }
  void HoverOnUnify(HWND, int) override { ++hovers; }
  void DropOnUnify(HWND, CDragDlgArray& images) override {
    ++drops;
    // Counted during the call, because the cell's own image array is empty once the release has
    // been handled.
    droppedImages = static_cast<int>(images.GetSize());
  }
};

class Cells : public SymbolsDrawing {
 protected:
  // The order counts: the template is registered before the viewer is created, and the block gets
  // its line before Load, since a block with nothing to draw gives no preview.
  void SetUp() override {
    SymbolsDrawing::SetUp();
    TvxDlgTemplate t;
    t.id = kViewerTemplate;
    t.caption = L"V";
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 400;
    t.cy = 300;
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(viewer_.Create(kViewerTemplate));
    viewer_.ShowWindow(SW_SHOW);
    AcDbBlockTable* table = nullptr;
    Db()->getBlockTable(table, AcDb::kForWrite);
    auto* rec = new AcDbBlockTableRecord();
    rec->setName(L"BOLT");
    AcDbObjectId id;
    table->add(id, rec);
    table->close();
    // Table and record are closed before Append reaches the block through its id; a record still
    // open for write would refuse to be opened again.
    rec->close();
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0)), id);
    preview_.reset(CBlockPreview::Load(L"BOLT", 4));
    ASSERT_TRUE(preview_);
    cell_ = std::make_unique<CBlockView>(&viewer_);
    cell_->SetPreview(preview_.get());
    AcCmColor black;
    black.setRGB(0, 0, 0);
    cell_->SetBackgroundColor(black);
    ASSERT_TRUE(cell_->Create(&viewer_));
    cell_->ShowWindow(SW_SHOW);
  }
  // The cell goes before the window that is its parent. The keys are reset so that a Ctrl state
  // set by one test does not reach the next.
  void TearDown() override {
    cell_.reset();
    viewer_.DestroyWindow();
    tvx_reset_keys();
    SymbolsDrawing::TearDown();
  }
  // SendMessage returns after the cell has handled the message. The word parameter is 0, so a held
  // Ctrl has to come from the simulated key state and not from MK_CONTROL.
  void Mouse(UINT msg, int x, int y) { cell_->SendMessage(msg, 0, MAKELPARAM(x, y)); }

  // Members are destroyed in reverse order, so the cell goes before the preview it points to and
  // the viewer it calls.
  FakeViewer viewer_;
  std::unique_ptr<CBlockPreview> preview_;
  std::unique_ptr<CBlockView> cell_;
};

TEST_F(Cells, LabelAlongTheBottomShowsTheName) {
  CRect client, label;
  cell_->GetClientRect(&client);
  CWnd* l = cell_->GetDlgItem(CPreviewWindow::kLabelId);
  ASSERT_NE(l, nullptr);
  l->GetWindowRect(&label);
  cell_->ScreenToClient(&label);
  EXPECT_EQ(label.left, 1);
  EXPECT_EQ(label.right, client.right - 1);
  EXPECT_EQ(label.bottom, client.bottom);
  CString text;
  l->GetWindowText(text);
  EXPECT_EQ(text, L"BOLT");
  EXPECT_EQ(cell_->GetIndex(), 4);
  cell_->Rename(L"NUT");
  l->GetWindowText(text);
  EXPECT_EQ(text, L"NUT");
  // Rename reaches the preview as well as the label, so the two keep the same name.
  EXPECT_EQ(preview_->Name(), L"NUT");
}

// The 2:1 line in the square cell fills 80 % of its width, centred above the label.
TEST_F(Cells, PaintFitsTheBlockAboveTheLabel) {
  cell_->UpdateWindow();
  cell_->Invalidate();
  cell_->UpdateWindow();
  CRect client;
  cell_->GetClientRect(&client);
  bool drawn = false;
  for (const auto& op : tvx_window_paint_ops(cell_->m_hWnd)) {
    if (op.kind != "LineTo" || op.penWidth != 1) continue;  // not the insertion mark
    drawn = true;
    // The line runs from (0,0) to (20,10). Filling 80 % of the width leaves 10 % free on either
    // side, so its right end lies at 0.9 of the width.
    EXPECT_NEAR(op.pts.back().x, client.Width() * 0.9, 2.0);
  }
  EXPECT_TRUE(drawn);
}

TEST_F(Cells, ClickSelectsAndDoubleClickRunsTheDefaultAction) {
  Mouse(WM_LBUTTONDOWN, 10, 10);
  EXPECT_TRUE(cell_->IsSelected());
  ASSERT_EQ(viewer_.selected.size(), 1u);
  EXPECT_EQ(viewer_.selected[0], cell_.get());
  Mouse(WM_LBUTTONDBLCLK, 10, 10);
  EXPECT_EQ(viewer_.result, L"BOLT");
  EXPECT_EQ(viewer_.defaultActions, 1);
  viewer_.unifying = true;
  Mouse(WM_LBUTTONDBLCLK, 10, 10);
  EXPECT_EQ(viewer_.defaultActions, 1);  // nothing while unifying
}

TEST_F(Cells, CtrlClickWhileUnifyingTogglesWithoutSelectingAlone) {
  viewer_.unifying = viewer_.dragSelecting = true;
  tvx_set_key_state(VK_CONTROL, true);
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_LBUTTONUP, 10, 10);
  EXPECT_TRUE(cell_->IsSelected());
  // With Ctrl held, neither the press nor the release calls SelectCell; the cell just flips its
  // own state.
  EXPECT_TRUE(viewer_.selected.empty());
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_LBUTTONUP, 10, 10);
  EXPECT_FALSE(cell_->IsSelected());
  tvx_set_key_state(VK_CONTROL, false);
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_LBUTTONUP, 10, 10);
  EXPECT_TRUE(cell_->IsSelected());
  EXPECT_EQ(viewer_.selected.size(), 2u);  // the press and the plain click's release
}

// Three selected blocks dragged: two images in the lower row, one above, the row's bottom at the
// cursor; the drop hands the images over and they are gone afterwards.
TEST_F(Cells, DragStacksImagesTwoPerRowUpward) {
  viewer_.unifying = viewer_.dragSelecting = true;
  // The host's selection decides the number of images, so the same preview added three times gives
  // three windows.
  for (int i = 0; i < 3; ++i) viewer_.selection.Add(preview_.get());
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_MOUSEMOVE, 30, 40);
  const CDragDlgArray& images = cell_->DragImages();
  ASSERT_EQ(images.GetSize(), 3);
  CPoint cursor(30, 40);
  cell_->ClientToScreen(&cursor);
  CRect r0, r1, r2;
  images[0]->GetWindowRect(&r0);
  images[1]->GetWindowRect(&r1);
  images[2]->GetWindowRect(&r2);
  EXPECT_EQ(r0.left, cursor.x);
  EXPECT_EQ(r0.bottom, cursor.y);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(r1.top, r0.top);
  // Image 2 opens the second row: column 2 % 2 = 0 puts it back at the cursor's x, and row 2 / 2 =
  // 1 sets its bottom on the first row's top.
  EXPECT_EQ(r2.left, cursor.x);
  EXPECT_EQ(r2.bottom, r0.top);
  EXPECT_EQ(images[0]->GetAlpha(), 128);
  EXPECT_TRUE(images[0]->GetExStyle() & WS_EX_LAYERED);
  // A layered window that is also transparent lets mouse hits through to the window below, so the
  // images do not hide the drop target.
  EXPECT_TRUE(images[0]->GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(viewer_.hovers, 1);
  Mouse(WM_LBUTTONUP, 30, 40);
  EXPECT_EQ(viewer_.drops, 1);
  EXPECT_EQ(viewer_.droppedImages, 3);
  EXPECT_EQ(cell_->DragImages().GetSize(), 0);
}

// Unifying alone does not open the cells to clicks; the host must also report drag selection.
TEST_F(Cells, UnifyingWithoutDragSelectionIgnoresPresses) {
  viewer_.unifying = true;
  Mouse(WM_LBUTTONDOWN, 10, 10);
  EXPECT_FALSE(cell_->IsSelected());
  EXPECT_TRUE(viewer_.selected.empty());
}

}  // namespace
