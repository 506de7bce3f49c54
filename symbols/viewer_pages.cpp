/*
 * Works out which list positions a page of the grid shows, builds the title text and sorts the
 * cells in place; nothing is shared between calls except the constant mode table.
 */
#include "viewer_pages.h"

#include <algorithm>
#include <cwchar>

#include "viewer_cell.h"

const TvxGridMode& Tvx_GridMode(int mode) {
  static const TvxGridMode modes[5] = {{1, 1, 1}, {4, 2, 2}, {12, 3, 4}, {20, 4, 5}, {30, 5, 6}};
  return modes[mode >= 0 && mode <= 4 ? mode : 0];
}

TvxViewerPage Tvx_ViewerPage(int blocks, int mode, int page) {
  const int per = Tvx_GridMode(mode).cells;
  TvxViewerPage p{};
  // Rounds up, so a part-filled page counts: 25 blocks at 12 cells give (25 + 11) / 12 = 3 pages,
  // and page 3 shows only position 24.
  p.count = blocks > 0 ? (blocks + per - 1) / per : 0;
  p.page = page > p.count ? 1 : (page <= 0 ? p.count : page);
  p.first = per * (p.page - 1);
  p.last = std::min(per * p.page - 1, blocks - 1);
  return p;
}

CString Tvx_ViewerCaption(const CString& titleBase, int page, int count) {
  CString caption;
  caption.Format(L"%s              - Page: [ %d / %d ] -", static_cast<const TCHAR*>(titleBase), page, count);
  return caption;
}

void Tvx_SortCells(CBlockViewArray& cells, int order) {
  const int n = static_cast<int>(cells.GetSize());
  // Whether a must come after b.
  auto after = [order](CBlockView* a, CBlockView* b) {
    if (order == 0) return a->GetIndex() > b->GetIndex();
    CString na, nb;
    a->GetName(na);
    b->GetName(nb);
    int c = std::wcscmp(na, nb);
    return order == 1 ? c > 0 : c < 0;
  };
  // Gaps run 1, 4, 13, 40: for 20 cells this stops at 40 and sorting starts at 13.
  int gap = 1;
  while (gap <= n) gap = gap * 3 + 1;
  for (gap /= 3; gap >= 1; gap /= 3) {
    for (int i = gap; i < n; ++i) {
      CBlockView* v = cells[i];
      int j = i;
      while (j >= gap && after(cells[j - gap], v)) {
        cells[j] = cells[j - gap];
        j -= gap;
      }
      cells[j] = v;
    }
  }
}
