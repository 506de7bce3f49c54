// Table contents read from ruled lines and texts drawn in the drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "table_ruled.h"
#include "test_support.h"

namespace {

const double kPi = 3.14159265358979323846;

class TableRuled : public ::testing::Test {
 public:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
  // The entity must come from new. Once appended it belongs to the database, so it is closed and
  // not deleted, and the caller must not use the pointer afterwards. The ids are collected in
  // drawing order, which matters where two lines coincide.
  AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    ids_.append(id);
    return id;
  }
  void Line(double x0, double y0, double x1, double y1) {
    Add(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)));
  }
  void Pline(std::initializer_list<AcGePoint2d> pts, bool closed) {
    auto* p = new AcDbPolyline;
    unsigned i = 0;
    for (const AcGePoint2d& pt : pts) p->addVertexAt(i++, pt);
    // Closing adds the side from the last vertex back to the first, so four points give a frame of
    // four sides.
    p->setClosed(closed);
    Add(p);
  }
  AcDbObjectId TextStyle(const wchar_t* name, bool vertical) {
    AcDbTextStyleTable* table = nullptr;
    EXPECT_EQ(Db()->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbTextStyleTableRecord;
    record->setName(name);
    record->setIsVertical(vertical);
    AcDbObjectId id;
    // From here on the record belongs to the table. It is closed like the table itself and not
    // deleted.
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
  }

  AcDbObjectIdArray ids_;
};

TEST(TableRuledSegments, WorldDirectionsWithinTheTolerances) {
  struct Row {
    const char* name;
    // The order of the two ends must not matter. Over a length of 10, a deviation of 0.005 still
    // passes and 0.02 does not. The lines that lean left or fall slightly put the direction just
    // past a quarter turn and just below a full turn, where a plain comparison of angles would
    // miss them.
    AcGePoint3d a, b;
    TableSegmentKind kind;
  } rows[] = {
      {"rightwards", {0, 0, 0}, {10, 0, 0}, TableSegmentKind::kHorizontal},
      {"leftwards", {10, 5, 0}, {0, 5, 0}, TableSegmentKind::kHorizontal},
      {"up", {3, 0, 0}, {3, 10, 0}, TableSegmentKind::kVertical},
      {"down", {3, 10, 0}, {3, 0, 0}, TableSegmentKind::kVertical},
      {"almost vertical, leaning right", {0, 0, 0}, {0.005, 10, 0}, TableSegmentKind::kVertical},
      {"almost vertical, leaning left", {0, 0, 0}, {-0.005, 10, 0}, TableSegmentKind::kVertical},
      {"almost horizontal, falling", {0, 0, 0}, {10, -0.005, 0}, TableSegmentKind::kHorizontal},
      {"slanted past the tolerance", {0, 0, 0}, {10, 0.02, 0}, TableSegmentKind::kRejected},
      {"diagonal", {0, 0, 0}, {10, 10, 0}, TableSegmentKind::kRejected},
      {"shorter than 1e-6", {1, 1, 0}, {1 + 5e-7, 1, 0}, TableSegmentKind::kRejected},
  };
  for (const Row& r : rows) EXPECT_EQ(TableRuled_ClassifySegment(r.a, r.b), r.kind) << r.name;
}

TEST(TableRuledSegments, ListsOrderedTopLeftFirstWithoutDuplicates) {
  CTableRuledLineReader reader;
  // The ends are passed upper first, and right first in the next loop, so the reader has to swap
  // them. The positions are out of order for the same reason: verticals must end up by rising x
  // and horizontals by falling y, which puts row 0 at the top.
  for (double x : {20.0, 0.0, 10.0, 10.005, 30.0}) reader.AddRuledLine({x, 8, 0}, {x, 2, 0}, true);
  for (double y : {0.0, 8.0, 4.0, 4.009}) reader.AddRuledLine({30, y, 0}, {0, y, 0}, false);
  std::vector<double> xs, ys;
  for (const TableRuledLine& l : reader.m_vertical) xs.push_back(l.p1.x);
  for (const TableRuledLine& l : reader.m_horizontal) ys.push_back(l.p1.y);
  EXPECT_EQ(xs, (std::vector<double>{0, 10, 20, 30})) << "10.005 lies on 10, which came first";
  EXPECT_EQ(ys, (std::vector<double>{8, 4, 0}));
  const TableRuledLine& v = reader.m_vertical[0];
  EXPECT_TRUE(v.vertical);
  EXPECT_EQ(v.p1.y, 2) << "the lower end first";
  // From y 2 to y 8.
  EXPECT_DOUBLE_EQ(v.length, 6);
  EXPECT_EQ(reader.m_horizontal[0].p1.x, 0) << "the left end first";
  EXPECT_FALSE(reader.m_horizontal[0].vertical);
}

// A 3 x 3 grid (x 0..30, y 0..30 step 10) with a text in a cell, an MTEXT with a width code in
// another, the frame drawn twice as closed polylines, a slanted line and an MTEXT turned over.
TEST_F(TableRuled, GridOfLinesGivesItsCellsAndTexts) {
  for (double v : {10.0, 20.0}) {
    Line(v, 0, v, 30);
    Line(30, v, 0, v);
  }
  // The frame supplies the outer lines at 0 and 30, which with the inner ones at 10 and 20 makes
  // four in each direction, enough for three rows and three columns. The second copy coincides
  // with the first and must not add any.
  for (int twice = 0; twice < 2; ++twice) Pline({{0, 0}, {30, 0}, {30, 30}, {0, 30}}, true);
  Line(0, 0, 30, 30);
  Line(10.004, 0, 10.004, 5);  // on the line at 10, drawn later: read first, so it is kept
  // The point lies between x 10 and 20 and between y 20 and 30, which is column 1 of the top row.
  // The underline and overline codes must not reach the cell.
  Add(new AcDbText(AcGePoint3d(12, 22, 0), L"%%uName%%o", AcDbObjectId::kNull, 2.5, 0));
  auto* m = new AcDbMText;
  // Column 0 of the bottom row, row 2. The width code and its braces are dropped, and \P becomes a
  // line break.
  m->setLocation(AcGePoint3d(1, 8, 0));
  m->setTextHeight(2);
  m->setContents(L"{\\W0.8;a\\Pb}");
  Add(m);
  auto* turned = new AcDbMText;
  // Would belong to row 2, column 2, if it were taken. That cell is checked to be empty further
  // down.
  turned->setLocation(AcGePoint3d(28, 2, 0));
  turned->setTextHeight(2);
  turned->setContents(L"x");
  turned->setRotation(kPi);
  Add(turned);

  CTableRuledLineReader reader;
  // Passed by reference: on kFilled it points to new cell data, which the caller has to delete.
  CTableCellData* cells = nullptr;
  ASSERT_EQ(reader.CollectRuledLines(ids_, cells), CTableRuledLineReader::kFilled);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(reader.m_vertical.size(), 4u) << "the frame twice and the slanted line add nothing";
  EXPECT_EQ(reader.m_horizontal.size(), 4u);
  // The line at 10.004 is 5 long and the one at 10 is 30 long, so the length tells which of the
  // two was kept.
  EXPECT_DOUBLE_EQ(reader.m_vertical[1].length, 5);
  EXPECT_EQ(reader.m_texts.size(), 2u) << "the turned MTEXT is left out";
  EXPECT_EQ(cells->RowCount(), 3);
  EXPECT_EQ(cells->ColumnCount(), 3);
  CString t;
  ASSERT_TRUE(cells->GetText(0, 1, t));
  EXPECT_EQ(t, CString(L"Name"));
  ASSERT_TRUE(cells->GetText(2, 0, t));
  EXPECT_EQ(t, CString(L"a\r\nb"));
  ASSERT_TRUE(cells->GetText(2, 2, t));
  EXPECT_EQ(t, CString(L""));
  delete cells;
}

TEST_F(TableRuled, FewerThanTwoLinesInADirectionAsksForAnotherPick) {
  struct Row {
    const char* name;
    // In the third case the frame's right side at x 10 would be a second vertical beside the line
    // at x 0, and its top and bottom would be two horizontals. The result is still kPickAgain,
    // because one slanted side rules out the whole polyline. In the last case x 0 and x 0.005
    // count as the same line.
    void (*draw)(TableRuled&);
  } rows[] = {
      {"horizontal lines only", [](TableRuled& f) { f.Line(0, 0, 10, 0), f.Line(0, 5, 10, 5); }},
      {"one vertical",
       [](TableRuled& f) { f.Line(0, 0, 10, 0), f.Line(0, 5, 10, 5), f.Line(0, 0, 0, 5); }},
      {"a frame with one slanted side beside a vertical",
       [](TableRuled& f) { f.Line(0, 0, 0, 5), f.Pline({{0, 0}, {10, 0}, {10, 5}, {0.5, 5}}, true); }},
      {"two verticals on the same x",
       [](TableRuled& f) { f.Line(0, 0, 10, 0), f.Line(0, 5, 10, 5), f.Line(0, 0, 0, 2), f.Line(0.005, 3, 0.005, 5); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Entities from earlier rows stay in the drawing. Only the ids are cleared, and the reader
    // looks at nothing but the ids it is given.
    ids_.setLogicalLength(0);
    r.draw(*this);
    CTableRuledLineReader reader;
    // A non-null pointer shows that a failed read neither replaces the caller's cell data nor
    // takes it over: the caller still deletes it.
    CTableCellData* previous = new CTableCellData;
    CTableCellData* cells = previous;
    EXPECT_EQ(reader.CollectRuledLines(ids_, cells), CTableRuledLineReader::kPickAgain);
    EXPECT_EQ(cells, previous) << "the cell data is kept";
    delete cells;
  }
}

TEST_F(TableRuled, OnlyUprightReadableTextsAreTaken) {
  AcDbObjectId upright = TextStyle(L"yoko", false), vertical = TextStyle(L"tate", true);
  struct TextRow {
    const char* name;
    // A TEXT may deviate slightly from level: 1e-4 short of a full turn passes, 0.01 does not. A
    // half turn is accepted here, whereas the MTEXT rows below reject it.
    double rotation;
    int mirror;  // 1 in X, 2 in Y
    const wchar_t* text;
    const wchar_t* taken;  // null: left out
  } texts[] = {
      {"level", 0, 0, L"%%uA%%o", L"A"},
      {"upside down reads as a row", kPi, 0, L"B", L"B"},
      {"just below a full turn", 2 * kPi - 1e-4, 0, L"C", L"C"},
      {"upright column", kPi / 2, 0, L"D", nullptr},
      {"slightly turned", 0.01, 0, L"E", nullptr},
      {"mirrored in X", 0, 1, L"F", nullptr},
      {"mirrored in Y", 0, 2, L"G", nullptr},
      {"empty", 0, 0, L"", nullptr},
  };
  for (const TextRow& r : texts) {
    SCOPED_TRACE(r.name);
    // Lives on the stack and is not added to the drawing, as AddText reads the entity directly and
    // needs no id.
    AcDbText text(AcGePoint3d(5, 5, 0), r.text, AcDbObjectId::kNull, 2.5, r.rotation);
    if (r.mirror == 1) text.mirrorInX(true);
    if (r.mirror == 2) text.mirrorInY(true);
    CTableRuledLineReader reader;
    reader.AddText(&text);
    ASSERT_EQ(reader.m_texts.size(), r.taken ? 1u : 0u);
    if (r.taken) {
      EXPECT_EQ(reader.m_texts[0].text, CString(r.taken));
      EXPECT_FALSE(reader.m_texts[0].mtext);
      // Has to hold for the text turned by half a turn as well, which runs leftwards from its
      // insertion point, so the corners must be put in order.
      EXPECT_LT(reader.m_texts[0].minPt.x, reader.m_texts[0].maxPt.x);
    }
  }
  struct MTextRow {
    const char* name;
    double rotation;
    // kByStyle leaves the direction to the text style, so that style has to be found and must not
    // be vertical. A null style id therefore excludes the text. The rows with kLtoR and kTtoB are
    // decided without that lookup.
    AcDbMText::FlowDirection flow;
    AcDbObjectId style;
    // A single line feed becomes \r\n, while an existing \r\n is kept and not doubled: p\nq\r\nr
    // gives p\r\nq\r\nr.
    const wchar_t* contents;
    const wchar_t* taken;
  } mtexts[] = {
      {"width code around all", 0, AcDbMText::kLtoR, upright, L"{\\W0.7;x\\Py}", L"x\r\ny"},
      {"width code in front", 0, AcDbMText::kLtoR, upright, L"\\W0.7;z", L"z"},
      {"line feeds", 0, AcDbMText::kLtoR, upright, L"p\nq\r\nr", L"p\r\nq\r\nr"},
      {"by a level style", 0, AcDbMText::kByStyle, upright, L"s", L"s"},
      {"by a vertical style", 0, AcDbMText::kByStyle, vertical, L"t", nullptr},
      {"by a style that is not there", 0, AcDbMText::kByStyle, AcDbObjectId::kNull, L"u", nullptr},
      {"top to bottom", 0, AcDbMText::kTtoB, upright, L"v", nullptr},
      {"turned over", kPi, AcDbMText::kLtoR, upright, L"w", nullptr},
      {"turned upright", kPi / 2, AcDbMText::kLtoR, upright, L"x", nullptr},
  };
  for (const MTextRow& r : mtexts) {
    SCOPED_TRACE(r.name);
    AcDbMText m;
    m.setLocation(AcGePoint3d(5, 5, 0));
    m.setTextHeight(2);
    m.setContents(r.contents);
    m.setRotation(r.rotation);
    m.setFlowDirection(r.flow);
    m.setTextStyle(r.style);
    CTableRuledLineReader reader;
    reader.AddMText(&m);
    ASSERT_EQ(reader.m_texts.size(), r.taken ? 1u : 0u);
    if (r.taken) {
      EXPECT_EQ(reader.m_texts[0].text, CString(r.taken));
      EXPECT_TRUE(reader.m_texts[0].mtext);
    }
  }
}

}  // namespace
