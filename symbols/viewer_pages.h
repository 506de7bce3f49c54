// The Block Viewer's page arithmetic and the order of its cells.
#pragma once

#include "host.h"

class CBlockView;
using CBlockViewArray = CArray<CBlockView*, CBlockView*>;

// Grid modes 0..4: 1, 4, 12, 20 and 30 cells per page.
struct TvxGridMode {
  int cells, rows, columns;
};
const TvxGridMode& Tvx_GridMode(int mode);

// One page of the block list: the page wrapped into 1..count (a page past the end is 1, one before
// the first the last), the page count and the range of the list it shows (first > last when empty).
struct TvxViewerPage {
  int page, count, first, last;
};
TvxViewerPage Tvx_ViewerPage(int blocks, int mode, int page);

// "%s              - Page: [ %d / %d ] -" with the title base.
CString Tvx_ViewerCaption(const CString& titleBase, int page, int count);

// Sorts in place: 0 by block-list position, 1 by name ascending, 2 descending (ordinal,
// case-sensitive). A Shell sort that keeps equal keys in their order.
void Tvx_SortCells(CBlockViewArray& cells, int order);
