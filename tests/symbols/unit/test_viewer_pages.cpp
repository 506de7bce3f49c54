// The Block Viewer's pages (count, wrap, range), its caption and the stable sort of its cells.
#include <memory>

#include "symbols_fixture.h"
#include "viewer_cell.h"
#include "viewer_pages.h"

namespace {

TEST(ViewerPages, CountWrapAndRange) {
  const struct {
    int blocks, mode, page;
    TvxViewerPage want;
  } rows[] = {
      {13, 2, 1, {1, 2, 0, 11}},  {13, 2, 2, {2, 2, 12, 12}}, {13, 2, 3, {1, 2, 0, 11}},
      {13, 2, 0, {2, 2, 12, 12}}, {4, 1, 1, {1, 1, 0, 3}},    {4, 1, 7, {1, 1, 0, 3}},
      {30, 4, 1, {1, 1, 0, 29}},  {31, 0, 31, {31, 31, 30, 30}}, {0, 3, 1, {1, 0, 0, -1}},
  };
  for (const auto& r : rows) {
    TvxViewerPage p = Tvx_ViewerPage(r.blocks, r.mode, r.page);
    EXPECT_EQ(p.page, r.want.page) << r.blocks << "/" << r.mode << "/" << r.page;
    EXPECT_EQ(p.count, r.want.count) << r.blocks << "/" << r.mode << "/" << r.page;
    EXPECT_EQ(p.first, r.want.first) << r.blocks << "/" << r.mode << "/" << r.page;
    EXPECT_EQ(p.last, r.want.last) << r.blocks << "/" << r.mode << "/" << r.page;
  }
  EXPECT_EQ(Tvx_GridMode(3).cells, 20);
  EXPECT_EQ(Tvx_GridMode(4).columns, 6);
}

TEST(ViewerPages, CaptionHasFourteenBlanks) {
  EXPECT_EQ(Tvx_ViewerCaption(L"- TVX 2019 BLock Viewer -", 2, 3),
            CString(L"- TVX 2019 BLock Viewer -              - Page: [ 2 / 3 ] -"));
}

class ViewerSort : public symtest::SymbolsDrawing {};

// B, A, C in block-table order; a lower-case name sorts after the upper-case ones (ordinal).
// Block names are unique, so the Shell sort never meets equal keys.
TEST_F(ViewerSort, NoneAscendingDescendingStable) {
  const wchar_t* names[] = {L"B", L"A", L"C", L"b", L"AB"};
  std::vector<std::unique_ptr<CBlockPreview>> previews;
  std::vector<std::unique_ptr<CBlockView>> owned;
  CBlockViewArray cells;
  for (int i = 0; i < 5; ++i) {
    previews.push_back(std::make_unique<CBlockPreview>());
    previews.back()->SetName(names[i]);
    previews.back()->SetIndex(i);
    owned.push_back(std::make_unique<CBlockView>(nullptr));
    owned.back()->SetPreview(previews.back().get());
    cells.Add(owned.back().get());
  }
  auto order = [&] {
    std::vector<int> out;
    for (INT_PTR i = 0; i < cells.GetSize(); ++i) out.push_back(cells[i]->GetIndex());
    return out;
  };
  Tvx_SortCells(cells, 1);
  EXPECT_EQ(order(), (std::vector<int>{1, 4, 0, 2, 3}));  // A AB B C b
  Tvx_SortCells(cells, 2);
  EXPECT_EQ(order(), (std::vector<int>{3, 2, 0, 4, 1}));
  Tvx_SortCells(cells, 0);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
