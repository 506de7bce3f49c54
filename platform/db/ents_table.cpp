// Tables.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/internal.h"
#include "db/value_range.h"
#include "ge/text_metrics.h"

// Stores a table as a row-major grid of cells with row heights and column widths, and draws it as
// lines and text. The setters change only the stored values. On closing after a change, the row
// heights are fitted to the texts again and the table's block is refilled from what explode
// produces. Two height lists matter here: m_minRowHeights holds the heights as set, while
// m_rowHeights holds the fitted ones used for drawing and extents. Cells, heights and widths must
// keep matching sizes, since cell() finds its entry from the row and column counts.
AcDbTable::Cell* AcDbTable::cell(int r, int c) {
  if (r < 0 || c < 0 || r >= static_cast<int>(numRows()) || c >= static_cast<int>(numColumns()))
    return nullptr;
  // With 3 columns, row 2 column 1 is entry 2 * 3 + 1 = 7.
  return &m_cells[static_cast<size_t>(r) * numColumns() + static_cast<size_t>(c)];
}
const AcDbTable::Cell* AcDbTable::cell(int r, int c) const {
  return const_cast<AcDbTable*>(this)->cell(r, c);
}

// Makes a plain setter that takes its value unchecked. It does not redraw; the block catches up in
// tvxBeforeModifiedClose.
#define TVX_TSET(NAME, TYPE, MEMBER)          \
  Acad::ErrorStatus AcDbTable::NAME(TYPE v) { \
    assertWriteEnabled();                     \
    MEMBER = v;                               \
    return Acad::eOk;                         \
  }
TVX_TSET(setTableStyle, AcDbObjectId, m_style)
TVX_TSET(setPosition, const AcGePoint3d&, m_position)
TVX_TSET(setFlowDirection, AcDb::FlowDirection, m_flow)
TVX_TSET(setHorzCellMargin, double, m_hMargin)
TVX_TSET(setVertCellMargin, double, m_vMargin)
Acad::ErrorStatus AcDbTable::setDirection(const AcGeVector3d& d) {
  // Stored at unit length because explode and getGeomExtents multiply the direction by widths; a
  // direction of length 2 would double the table. A zero vector has no direction to keep, so it is
  // refused before anything changes.
  if (d.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_direction = d.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setNumRows(int n) {
  if (n < 1) return Acad::eInvalidInput;
  assertWriteEnabled();
  // New rows copy the last row's set height, not its fitted one, so a tall text there does not
  // make them taller. A table without rows starts at 1.0.
  double added = m_minRowHeights.empty() ? 1.0 : m_minRowHeights.back();
  m_rowHeights.resize(static_cast<size_t>(n), added);
  m_minRowHeights.resize(static_cast<size_t>(n), added);
  // Resizing at the end adds or drops whole rows, because the cells lie row by row.
  m_cells.resize(static_cast<size_t>(n) * numColumns());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setNumColumns(int n) {
  if (n < 1) return Acad::eInvalidInput;
  assertWriteEnabled();
  // A new column count moves nearly all cells, so they are copied to a new grid: from 2 to 3
  // columns, cell (1,0) goes from entry 2 to entry 3. The copy comes before the widths change, as
  // cell() must still work with the old column count.
  std::vector<Cell> cells(static_cast<size_t>(n) * numRows());
  for (int r = 0; r < static_cast<int>(numRows()); ++r)
    for (int c = 0; c < n && c < static_cast<int>(numColumns()); ++c)
      cells[static_cast<size_t>(r) * n + c] = *cell(r, c);
  m_colWidths.resize(static_cast<size_t>(n), m_colWidths.empty() ? 2.5 : m_colWidths.back());
  m_cells.swap(cells);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::insertRows(int row, double h, int n) {
  // A row equal to the row count is allowed and appends at the end.
  if (row < 0 || row > static_cast<int>(numRows()) || n < 1 || h <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_rowHeights.insert(m_rowHeights.begin() + row, static_cast<size_t>(n), h);
  m_minRowHeights.insert(m_minRowHeights.begin() + row, static_cast<size_t>(n), h);
  // With 3 columns, 2 rows inserted at row 1 put 6 blank cells before entry 3.
  m_cells.insert(m_cells.begin() + static_cast<long>(row) * numColumns(),
                 static_cast<size_t>(n) * numColumns(), Cell());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::deleteRows(int row, int n) {
  if (row < 0 || n < 1 || row + n > static_cast<int>(numRows())) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Cells and both height lists lose the same rows, which keeps them in step. All rows may go at
  // once, so other code has to cope with a table without rows.
  m_cells.erase(m_cells.begin() + static_cast<long>(row) * numColumns(),
                m_cells.begin() + static_cast<long>(row + n) * numColumns());
  m_rowHeights.erase(m_rowHeights.begin() + row, m_rowHeights.begin() + row + n);
  m_minRowHeights.erase(m_minRowHeights.begin() + row, m_minRowHeights.begin() + row + n);
  return Acad::eOk;
}
double AcDbTable::rowHeight(int r) const {
  // An index out of range gives 0 instead of an error, as in columnWidth.
  return r >= 0 && r < static_cast<int>(numRows()) ? m_rowHeights[static_cast<size_t>(r)] : 0.0;
}
Acad::ErrorStatus AcDbTable::setRowHeight(double h) {
  if (h <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Both lists get the height, so it takes effect at once and is also the floor for later fitting.
  // A text that needs more raises the row again when the table is closed.
  for (auto& v : m_rowHeights) v = h;
  for (auto& v : m_minRowHeights) v = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setRowHeight(int r, double h) {
  if (h <= 0 || r < 0 || r >= static_cast<int>(numRows())) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_rowHeights[static_cast<size_t>(r)] = h;
  m_minRowHeights[static_cast<size_t>(r)] = h;
  return Acad::eOk;
}
double AcDbTable::columnWidth(int c) const {
  return c >= 0 && c < static_cast<int>(numColumns()) ? m_colWidths[static_cast<size_t>(c)] : 0.0;
}
// Widths have no second list: texts wrap to the column and never widen it.
Acad::ErrorStatus AcDbTable::setColumnWidth(double w) {
  if (w <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  for (auto& v : m_colWidths) v = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setColumnWidth(int c, double w) {
  if (w <= 0 || c < 0 || c >= static_cast<int>(numColumns())) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_colWidths[static_cast<size_t>(c)] = w;
  return Acad::eOk;
}
double AcDbTable::height() const {
  double s = 0;
  for (double v : m_rowHeights) s += v;
  return s;
}
double AcDbTable::width() const {
  double s = 0;
  for (double v : m_colWidths) s += v;
  return s;
}
ACHAR* AcDbTable::textString(int r, int c) const {
  const ACHAR* t = tvxTextString(r, c);
  // Callers free the copy with acutDelString, which releases with free().
  size_t n = std::wcslen(t) + 1;
  // An empty text or a bad index still yields an allocated empty string that the caller must free;
  // null comes back only when memory runs out.
  auto* p = static_cast<ACHAR*>(std::malloc(n * sizeof(ACHAR)));
  if (p) std::wmemcpy(p, t, n);
  return p;
}
// The pointer leads into the cell's own string, so it holds only until that text or the cell grid
// changes. A bad index gives an empty string, not null.
const ACHAR* AcDbTable::tvxTextString(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->text.c_str() : L"";
}
// Makes a setter for one cell. The index is checked before assertWriteEnabled, so a bad one
// returns without touching the table; for the string setters null means empty.
#define TVX_CELLSET(NAME, TYPE, EXPR)                       \
  Acad::ErrorStatus AcDbTable::NAME(int r, int c, TYPE v) { \
    if (!cell(r, c)) return Acad::eInvalidIndex;            \
    assertWriteEnabled();                                   \
    Cell* x = cell(r, c);                                   \
    EXPR;                                                   \
    return Acad::eOk;                                       \
  }
TVX_CELLSET(setTextString, const ACHAR*, x->text = v ? v : L"")
TVX_CELLSET(setCellStyle, const ACHAR*, x->style = v ? v : L"")
TVX_CELLSET(setTextStyle, AcDbObjectId, x->textStyle = v)
TVX_CELLSET(setContentColor, const AcCmColor&, x->color = v)
Acad::ErrorStatus AcDbTable::setAlignment(int r, int c, AcDb::CellAlignment a) {
  // explode splits this number into a column and a row of a 3 by 3 grid and also passes it on as
  // the attachment point, so anything outside 1 to 9 would misplace the text.
  if (a < 1 || a > 9) return Acad::eInvalidInput;
  if (!cell(r, c)) return Acad::eInvalidIndex;
  assertWriteEnabled();
  cell(r, c)->alignment = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTable::setTextHeight(int r, int c, double h) {
  if (!tvxFinitePositive(h)) return Acad::eInvalidInput;
  if (!cell(r, c)) return Acad::eInvalidIndex;
  assertWriteEnabled();
  cell(r, c)->height = h;
  return Acad::eOk;
}
const ACHAR* AcDbTable::cellStyle(int r, int c) const {
  return cell(r, c) ? cell(r, c)->style.c_str() : L"";
}
AcDb::CellAlignment AcDbTable::alignment(int r, int c) const {
  // A cell out of range reads as top left, which keeps the result within 1 to 9.
  return static_cast<AcDb::CellAlignment>(cell(r, c) ? cell(r, c)->alignment : AcDb::kTopLeft);
}
AcDbObjectId AcDbTable::textStyle(int r, int c) const {
  return cell(r, c) ? cell(r, c)->textStyle : AcDbObjectId();
}
double AcDbTable::textHeight(int r, int c) const {
  return cell(r, c) ? cell(r, c)->height : 0.0;
}
AcCmColor AcDbTable::contentColor(int r, int c) const {
  return cell(r, c) ? cell(r, c)->color : AcCmColor();
}

Acad::ErrorStatus AcDbTable::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d d = m * m_direction, n = m * m_normal;
  // Tested before any member is written, so a refused transform leaves the table as it was.
  if (d.isZeroLength() || n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The stored direction has length 1, so its new length is the scale factor. A factor of 2 turns
  // a row of 1.5 into 3 and a margin of 0.1 into 0.2.
  double s = d.length();
  m_position = m * m_position;
  m_direction = d.normal();
  m_normal = n.normal();
  for (auto& v : m_rowHeights) v *= s;
  // The set heights must scale too, or the next fitting would start from the old size.
  for (auto& v : m_minRowHeights) v *= s;
  for (auto& v : m_colWidths) v *= s;
  for (auto& c : m_cells) c.height *= s;
  m_hMargin *= s;
  m_vMargin *= s;
  // The block holds the drawn pieces, so it has to follow the new sizes; a table outside a
  // database has none to refill.
  if (database()) tvxRecomputeBlock();
  return Acad::eOk;
}
namespace {

// The upper left corner: the position, or with rows flowing upwards the position (then the lower
// left corner) raised by the table's height.
AcGePoint3d TopLeft(const AcDbTable& t) {
  // Normal cross direction points up the table: normal z and direction x give y.
  AcGeVector3d up = t.normal().crossProduct(t.direction()).normal();
  return t.flowDirection() == AcDb::kBtoT ? t.position() + up * t.height() : t.position();
}

// The distance from the table's top edge down to the top of the row: row 0 is the top row, or the
// bottom row when rows flow upwards.
double RowTop(const AcDbTable& t, int row) {
  // For heights 1, 2, 3 the tops are 0, 1, 3 with rows flowing down, and 5, 3, 0 with rows flowing
  // up.
  double above = 0;
  int n = static_cast<int>(t.numRows());
  if (t.flowDirection() == AcDb::kBtoT) {
    for (int r = row + 1; r < n; ++r) above += t.rowHeight(r);
  } else {
    for (int r = 0; r < row; ++r) above += t.rowHeight(r);
  }
  return above;
}

// The rows' heights grown to hold their cells' texts, wrapped in their cells as drawn: a row is as
// high as it was set, and higher only where a text needs more (as the host fits its rows).
std::vector<double> FittedRowHeights(const AcDbTable& t, std::vector<double> rows) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(t.numColumns()); ++c) {
      const ACHAR* text = t.tvxTextString(r, c);
      if (!text || !*text) continue;
      // The room between the margins. If they take up the whole cell, the layout below is given 0
      // instead of a negative width.
      double w = t.columnWidth(c) - 2 * t.horzCellMargin();
      tvxge::MTextLayout lay = tvxge::LayoutMText(text, t.textHeight(r, c), w > 0 ? w : 0.0);
      double need = lay.actualHeight + 2 * t.vertCellMargin();
      // A row set to 1.0 with margins of 0.1 and a text 1.5 high grows to 1.7. The small tolerance
      // keeps rounding noise from changing a row that already fits.
      if (need > rows[static_cast<size_t>(r)] + 1e-9) rows[static_cast<size_t>(r)] = need;
    }
  return rows;
}

}  // namespace
Acad::ErrorStatus AcDbTable::getGeomExtents(AcDbExtents& e) const {
  // Only the four corners of the grid count; the cell texts are not measured.
  AcGeVector3d x = m_direction, down = -(m_normal.crossProduct(m_direction).normal());
  AcGePoint3d top = TopLeft(*this);
  e = AcDbExtents();
  e.addPoint(top);
  e.addPoint(top + x * width());
  e.addPoint(top + down * height());
  e.addPoint(top + x * width() + down * height());
  return Acad::eOk;
}
// Adds new lines and texts that the caller then owns; the table stays as it is.
Acad::ErrorStatus AcDbTable::explode(AcArray<AcDbEntity*>& out) const {
  AcGeVector3d x = m_direction, down = -(m_normal.crossProduct(m_direction).normal());
  const AcGePoint3d top = TopLeft(*this);
  double y = 0;
  for (size_t r = 0; r <= m_rowHeights.size(); ++r) {
    auto* l = new AcDbLine(top + down * y, top + down * y + x * width());
    l->setPropertiesFrom(this, false);
    out.append(l);
    if (r < m_rowHeights.size()) y += m_rowHeights[r];
  }
  double cx = 0;
  // Runs one step past the last column, so n columns get n + 1 upright lines, the last on the
  // right edge.
  for (size_t c = 0; c <= m_colWidths.size(); ++c) {
    auto* l = new AcDbLine(top + x * cx, top + x * cx + down * height());
    l->setPropertiesFrom(this, false);
    out.append(l);
    if (c < m_colWidths.size()) cx += m_colWidths[c];
  }
  for (int r = 0; r < static_cast<int>(numRows()); ++r) {
    // Taken from RowTop for each row, since with rows flowing up row 0 is at the bottom.
    y = RowTop(*this, r);
    cx = 0;
    for (int c = 0; c < static_cast<int>(numColumns()); ++c) {
      const Cell* k = cell(r, c);
      if (!k->text.empty()) {
        auto* t = new AcDbMText();
        // Alignment 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, that is, right and middle.
        int col = (k->alignment - 1) % 3, row = (k->alignment - 1) / 3;
        double w = m_colWidths[static_cast<size_t>(c)], h = m_rowHeights[static_cast<size_t>(r)];
        // The anchor's offset inside the cell. Right aligned in a column 3 wide with a margin of
        // 0.1 it is 2.9; centred it is 1.5, whatever the margin.
        double ax = col == 0 ? m_hMargin : col == 1 ? w / 2 : w - m_hMargin;
        double ay = row == 0 ? m_vMargin : row == 1 ? h / 2 : h - m_vMargin;
        t->setLocation(top + x * (cx + ax) + down * (y + ay));
        t->setNormal(m_normal);
        t->setDirection(m_direction);
        t->setAttachment(static_cast<AcDbMText::AttachmentPoint>(k->alignment));
        t->setTextHeight(k->height);
        // The text wraps inside its cell between the margins, as readers lay out the cell.
        if (w > 2 * m_hMargin) t->setWidth(w - 2 * m_hMargin);
        t->setTextStyle(k->textStyle);
        t->setContents(k->text.c_str());
        t->setPropertiesFrom(this, false);
        // Must follow setPropertiesFrom, which would overwrite the cell's colour with the table's.
        // A ByBlock or ByLayer cell keeps the table's colour.
        if (!k->color.isByBlock() && !k->color.isByLayer()) t->setColor(k->color);
        out.append(t);
      }
      cx += m_colWidths[static_cast<size_t>(c)];
    }
  }
  return Acad::eOk;
}
void AcDbTable::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  if (!m_style.isNull()) pointers.push_back(m_style);
  // The block is reported as a pointer, not as owned. A text style used by several cells is listed
  // once for each.
  if (!m_block.isNull()) pointers.push_back(m_block);
  for (const auto& c : m_cells)
    if (!c.textStyle.isNull()) pointers.push_back(c.textStyle);
}
void AcDbTable::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  // A copy gets a block of its own: it must not share (and later lay out) its original's.
  AcDbIdPair pair(m_block, AcDbObjectId(), false);
  // When the mapping has no entry for the block, the id becomes null instead of still naming the
  // original's block.
  m_block = m.compute(pair) ? pair.value() : AcDbObjectId();
  m_style = m.tvxTranslate(m_style);
  for (auto& c : m_cells) c.textStyle = m.tvxTranslate(c.textStyle);
}
void AcDbTable::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_style = db->tablestyle();
}
void AcDbTable::tvxClearListsFor(const TvxDxfItems& items) {
  for (const auto& it : items)
    if (it.code == 91 || it.code == 92) {
      m_rowHeights.clear();
      m_minRowHeights.clear();
      m_colWidths.clear();
      m_cells.clear();
      return;
    }
}

Acad::ErrorStatus AcDbTable::tvxRecomputeBlock() {
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  auto* owner = tvxPeekAs<AcDbBlockTableRecord>(ownerId());
  // Only a table placed directly in a layout gets its block drawn. Inside any other block this
  // counts as success and does nothing.
  if (!owner || !owner->isLayout()) return Acad::eOk;
  AcArray<AcDbEntity*> exploded;
  explode(exploded);
  // The block is drawn relative to the table's position: with the table at (10,5), a text at
  // (11,4) goes in at (1,-1).
  AcGeMatrix3d toBlock = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - m_position);
  std::vector<AcDbEntity*> pieces;
  for (int i = 0; i < exploded.length(); ++i) {
    exploded[i]->transformBy(toBlock);
    pieces.push_back(exploded[i]);
  }
  return tvxFillOwnBlock(db, m_block, L"*T", pieces);
}
void AcDbTable::tvxAfterAppend() {
  // Drops any block id the table brought along before a block is filled, so the new table does not
  // draw into another's.
  m_block.setNull();
  // Fitting comes before drawing, because explode reads m_rowHeights.
  m_rowHeights = FittedRowHeights(*this, m_minRowHeights);
  tvxRecomputeBlock();
}
// A table read without its block (files of writers that leave it out) gets one.
void AcDbTable::tvxAfterRead() {
  auto* rec = tvxPeekAs<AcDbBlockTableRecord>(m_block);
  // A block that is present is left alone, and the row heights stay as read, without fitting.
  if (!rec || rec->isErased()) tvxRecomputeBlock();
}
// An erased table takes its block with it (undo brings both back).
void AcDbTable::tvxBeforeModifiedClose() {
  if (!isErased()) {
    // Fitting starts from the set heights, not the last fitted ones, so a row shrinks back once
    // its long text is gone.
    m_rowHeights = FittedRowHeights(*this, m_minRowHeights);
    tvxRecomputeBlock();
    return;
  }
  AcDbBlockTableRecord* rec = nullptr;
  // If the block can't be opened there is nothing to erase and the close goes on. Once opened it
  // has to be closed again after the erase.
  if (acdbOpenObject(rec, m_block, AcDb::kForWrite) != Acad::eOk) return;
  rec->erase();
  rec->close();
}
