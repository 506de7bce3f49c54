// Table contents read from the drawing: straight horizontal and vertical LINE and LWPOLYLINE
// segments become the ruled lines of the cells, upright TEXT and MTEXT become their texts. The
// place-table dialog's "take from the drawing" button hands the window selection's ids to
// CollectRuledLines.
#pragma once

#include <vector>

#include "host.h"
#include "table_celldata.h"

enum class TableSegmentKind { kRejected, kHorizontal, kVertical };

// World coordinates: shorter than 1e-6, or more than 1e-3 off the axes, is rejected.
TableSegmentKind TableRuled_ClassifySegment(const AcGePoint3d& start, const AcGePoint3d& end);

class CTableRuledLineReader {
 public:
  // The result codes of the drawing import: cells filled, failed, or too few lines (pick again).
  enum { kFilled = 1, kFailed = 3, kPickAgain = 4 };

  // The objects from the last id to the first; at least two lines in each direction replace the
  // cell data (created when null) with the cells they rule.
  int CollectRuledLines(const AcDbObjectIdArray& ids, CTableCellData*& cells);

  // Vertical lines by x ascending, horizontal by y descending; a line within 0.01 of a kept one
  // is dropped (the first kept wins).
  void AddRuledLine(const AcGePoint3d& start, const AcGePoint3d& end, bool vertical);
  void AddLine(const AcDbLine* line);
  // Only all-straight polylines whose every segment is horizontal or vertical.
  void AddPolyline(const AcDbPolyline* pline);
  // Upright, unmirrored, non-empty texts; "%%u" and "%%o" removed.
  void AddText(const AcDbText* text);
  // Upright left-to-right texts; width code unwrapped, line breaks CR LF.
  void AddMText(const AcDbMText* mtext);

  std::vector<TableRuledLine> m_vertical, m_horizontal;
  std::vector<TableTextItem> m_texts;
};
