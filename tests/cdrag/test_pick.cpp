// Pick, kind, highlight, snap-string, calculator, draw-order and pick-box routines.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "cdrag_fixture.h"
#include "nested_geom.h"
#include "tvx_pick.h"

namespace {

// Sets variables that SETVAR refuses as read-only, such as VIEWSIZE and SCREENSIZE, so a test can
// fix the view it calculates with.
void SetInternal(const wchar_t* name, const resbuf& value) {
  tvx_sysvar_set_internal(name, &value, false);
}

// 37 is 1 + 4 + 32, hence END, CEN and INT. Bit 16384 switches running snaps off and wins over the
// mode bits, as -1 shows with all bits set. 0x3FFF has fourteen bits but gives twelve names,
// because 4096 and 8192 add none; 4096 alone therefore gives an empty string, not NON.
TEST(PickStrings, OsmodeBecomesItsModeString) {
  struct Case {
    int osmode;
    const wchar_t* text;
  } cases[] = {{0, L"NON"},          {16384, L"NON"},
               {-1, L"NON"},         {1, L"END"},
               {37, L"END,CEN,INT"}, {4096, L""},
               {2048, L"APP"},       {0x3FFF, L"END,MID,CEN,NOD,QUA,INT,INS,PER,TAN,NEA,GCE,APP"}};
  for (const Case& c : cases) {
    CString out;
    Tvx_OsmodeToString(out, c.osmode);
    EXPECT_STREQ(out, c.text) << c.osmode;
  }
}

// Without the rewrite the calculator would divide 10/4 as integers and give 2. Numbers that
// already have a point or an exponent must pass unchanged, including the exponent's own digits in
// 1e+5, and a lone 0 stays as it is.
TEST(PickStrings, IntegerLiteralsBecomeRealsForTheCalculator) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"10/4", L"10.0/4.0"},         {L"0.5*2", L"0.5*2.0"}, {L"1/3", L"1.0/3.0"},     {L"2*0", L"2.0*0"},
      {L"(1+2)^2", L"(1.0+2.0)^2.0"}, {L".5+1", L".5+1.0"},   {L"1e+5*2", L"1e+5*2.0"}, {L"", L""}};
  for (const Case& c : cases) {
    wchar_t out[1024];
    Tvx_CalcRewrite(c.in, out, 1024);
    EXPECT_STREQ(out, c.out) << tvx_to_utf8(c.in);
  }
}

// Gives each test its own new document and quits the application afterwards, so system variables
// and entities do not carry over.
class PickDoc : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(tvx_doc_new(), nullptr); }
  void TearDown() override { tvx_app_quit(); }

  // Hands the entity to the database and closes it, so the caller keeps only the id and must
  // neither use nor delete the pointer afterwards. The block has to exist already.
  static AcDbObjectId Append(AcDbEntity* entity, const wchar_t* block = ACDB_MODEL_SPACE) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* record = nullptr;
    AcDbObjectId id;
    acdbCurDwg()->getBlockTable(table, AcDb::kForRead);
    table->getAt(block, record, AcDb::kForWrite);
    table->close();
    record->appendAcDbEntity(id, entity);
    record->close();
    entity->close();
    return id;
  }
  // The table is opened for write here because a record is added to it; Append only reads it. The
  // new record belongs to the database from add() on.
  static AcDbObjectId NewBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    acdbCurDwg()->getBlockTable(table, AcDb::kForWrite);
    auto record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
    table->close();
    return id;
  }
};

TEST_F(PickDoc, TheCalculatorDividesInRealNumbers) {
  wchar_t out[64] = L"";
  double value = 0;
  ASSERT_TRUE(Tvx_CalcExpression(L"10/4", out, 64, &value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_TRUE(Tvx_CalcExpression(L"7", out, 64, &value) && value == 7.0);
  // Cleared so that the message searched for below can only come from the malformed expression.
  tvx_transcript_clear();
  EXPECT_FALSE(Tvx_CalcExpression(L"1+*", out, 64, &value));
  EXPECT_NE(tvx_transcript().find(L"\n式が間違っています"), std::wstring::npos);
}

// The constructor sets bits 1 and 2, so 96 becomes 99 and 0 becomes 3. The starts 127 and 3 have
// both bits already: they show that the destructor writes back the saved value, since clearing the
// two bits would turn 3 into 0.
TEST_F(PickDoc, SortentsGetsSelectionAndSnapBitsForTheLifetime) {
  for (int start : {127, 96, 3, 0}) {
    SetShortVar(L"SORTENTS", start);
    {
      CSortEnts sort;
      EXPECT_EQ(tvx_sysvar_int(L"SORTENTS"), start | 3) << start;
    }
    EXPECT_EQ(tvx_sysvar_int(L"SORTENTS"), start) << start;
  }
}

// The three results are RTNONE with no running snap, RTNORM with a snapped point and RTERROR when
// nothing is near enough. In the first and last case the input point is still copied out, so a
// caller can use the output whatever the result.
TEST_F(PickDoc, OsnapPointWithoutRunningSnapKeepsThePoint) {
  SetShortVar(L"OSMODE", 0);
  ads_point in = {3, 4, 0}, out = {0, 0, 0};
  EXPECT_EQ(Tvx_OsnapPoint(in, out), RTNONE);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 4);
  Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  SetShortVar(L"OSMODE", 1);
  // Just 0.1 short of the line's end and 0.05 above it, so the end snap must give exactly 10.
  ads_point near = {9.9, 0.05, 0};
  EXPECT_EQ(Tvx_OsnapPoint(near, out), RTNORM);
  EXPECT_DOUBLE_EQ(out[0], 10);
  ads_point far = {500, 500, 0};
  EXPECT_EQ(Tvx_OsnapPoint(far, out), RTERROR);
  EXPECT_EQ(out[0], 500);
}

TEST_F(PickDoc, PickBoxHalfSideFollowsPickboxViewAndScreen) {
  SetShortVar(L"PICKBOX", 3);
  resbuf size{};
  size.restype = RTREAL;
  size.resval.rreal = 100;
  SetInternal(L"VIEWSIZE", size);
  resbuf screen{};
  screen.restype = RTPOINT;
  screen.resval.rpoint[0] = 800;
  screen.resval.rpoint[1] = 500;
  SetInternal(L"SCREENSIZE", screen);
  // Zero initialisation leaves the view centre at the origin; the box must still lie around p, not
  // around the view centre.
  resbuf ctr{};
  ctr.restype = RT3DPOINT;
  SetInternal(L"VIEWCTR", ctr);
  ads_point p = {10, 20, 0}, ll, ur;
  EXPECT_EQ(Tvx_PickBoxCorners(p, ll, ur), RTNORM);
  EXPECT_NEAR(ur[0] - 10, 2.6, 1e-9);
  EXPECT_NEAR(20 - ll[1], 2.6, 1e-9);
}

// The coefficients a, b, c satisfy ax + by + c = 0 with a = y2 - y1 and b = x1 - x2. From (0,0) to
// (1,1) that is 1, -1, 0; after the end moves to (2,0) it is 0, -2.
TEST_F(PickDoc, PrepareUcsGivesTheLineEquation) {
  TvxSelectInfo info;
  info.m_curve.m_nKind = kTvxKindLine;
  info.m_curve.m_pt1.set(0, 0, 0);
  info.m_curve.m_pt2.set(1, 1, 0);
  double coef[3];
  info.m_curve.PrepareUcs(coef, 0);
  EXPECT_DOUBLE_EQ(coef[0], 1);
  EXPECT_DOUBLE_EQ(coef[1], -1);
  EXPECT_DOUBLE_EQ(coef[2], 0);
  // Kept until forced.
  info.m_curve.m_pt2.set(2, 0, 0);
  info.m_curve.PrepareUcs(coef, 0);
  EXPECT_DOUBLE_EQ(coef[0], 1);
  // The second argument forces a new calculation. Code that changes the points after a first call
  // must pass 1, or it gets the old line's coefficients.
  info.m_curve.PrepareUcs(coef, 1);
  EXPECT_DOUBLE_EQ(coef[0], 0);
  EXPECT_DOUBLE_EQ(coef[1], -2);
}

// The result is the mask bit that matched, or 0. Bit 0x4000 accepts elliptical arcs only, while
// 0x200 accepts both arcs and full ellipses.
TEST_F(PickDoc, EllipticalArcsAndFullEllipsesByMask) {
  AcDbEllipse full(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(10, 0, 0), 0.5);
  AcDbEllipse arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(10, 0, 0), 0.5, 0, 1.5);
  TvxSelectInfo info;
  info.m_nMask = 0x4000;
  EXPECT_EQ(Tvx_MatchSelectKind(&arc, &info, 0), 0x4000);
  EXPECT_EQ(Tvx_MatchSelectKind(&full, &info, 0), 0);
  info.m_nMask = 0x200;
  EXPECT_EQ(Tvx_MatchSelectKind(&arc, &info, 0), 0x200);
  EXPECT_EQ(Tvx_MatchSelectKind(&full, &info, 0), 0x200);
  // A nested pick needs one of 0x20, 0x1000, 0x2000; with 0x20 any kind goes.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  info.m_nMask = 0x2;
  EXPECT_EQ(Tvx_MatchSelectKind(&line, &info, 1), 0);
  info.m_nMask = 0x20;
  // The result is the line's own kind, 0x1, though the mask holds only 0x20: for a nested pick the
  // mask decides whether, and the entity decides what.
  EXPECT_EQ(Tvx_MatchSelectKind(&line, &info, 1), 0x1);
}

// A line of a block inserted at (100, 50), scale 2; a circle of radius 5 in a block at scale 3.
class NestedCopies : public PickDoc {
 protected:
  // The reference gets no scale of its own. The scales 2 and 3 come from the matrices the tests
  // pass in, so the expected coordinates follow from those and not from the reference.
  void SetUp() override {
    PickDoc::SetUp();
    block_ = NewBlock(L"B");
    line_ = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), L"B");
    circle_ = Append(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 5), L"B");
    AcGePoint3dArray fit;
    auto spline = new AcDbSpline();
    (void)fit;
    spline_ = Append(spline, L"B");
    ref_ = Append(new AcDbBlockReference(AcGePoint3d(100, 50, 0), block_));
  }
  // Fills the row form, with the translation in the last column and 0, 0, 0, 1 as the last row.
  // Scaling is uniform, which lets a circle stay a circle.
  static void Rows(double scale, double tx, double ty, ads_matrix m) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] = r == c ? (r < 3 ? scale : 1) : 0;
    m[0][3] = tx;
    m[1][3] = ty;
  }
  AcDbObjectId block_, line_, circle_, spline_, ref_;
};

TEST_F(NestedCopies, MatrixFormGivesWorldCoordinates) {
  ads_matrix rows;
  Rows(2, 100, 50, rows);
  AcGeMatrix3d m = Tvx_MatrixFromRows(rows);
  // The path runs from the outermost container to the picked entity; its first id is the one
  // expected in m_idHilite.
  AcDbObjectIdArray path;
  path.append(ref_);
  path.append(line_);
  TvxSelectInfo info;
  info.m_nMask = 0x20;
  info.m_idPicked = line_;
  AcDbEntity* opened = nullptr;
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(TvxCpd(opened, copy, path, m, m.entry[0][0], &info), 1);
  EXPECT_EQ(info.m_curve.m_nKind, 0x1);
  EXPECT_TRUE(info.m_curve.m_pt1.isEqualTo(AcGePoint3d(100, 50, 0)));
  // The end point is 10 * 2 + 100 = 120 and 0 * 2 + 50 = 50.
  EXPECT_TRUE(info.m_curve.m_pt2.isEqualTo(AcGePoint3d(120, 50, 0)));
  ASSERT_NE(AcDbLine::cast(copy), nullptr);
  EXPECT_TRUE(AcDbLine::cast(copy)->endPoint().isEqualTo(AcGePoint3d(120, 50, 0)));
  EXPECT_EQ(info.m_bNested, 1);
  EXPECT_EQ(info.m_idHilite, ref_);
  EXPECT_EQ(info.m_path.objectIds().length(), 2);
  // The copy is not in the database, so the caller owns it and has to delete it after each
  // successful call.
  delete copy;

  Rows(3, 0, 0, rows);
  // Only m_idPicked changes; the path still ends in the line. The circle's data below shows that
  // the entity is taken from the record, not from the path.
  info.m_idPicked = circle_;
  ASSERT_EQ(TvxCpd(opened, copy, path, Tvx_MatrixFromRows(rows), 3, &info), 1);
  EXPECT_EQ(info.m_curve.m_nKind, 0x2);
  // The radius is 5 * 3 = 15 and the centre 1 * 3 = 3, with no translation this time.
  EXPECT_DOUBLE_EQ(info.m_curve.m_dRadius, 15);
  EXPECT_TRUE(info.m_curve.m_pt1.isEqualTo(AcGePoint3d(3, 3, 0)));
  delete copy;

  // A spline keeps its kind only: an untransformed clone.
  info.m_curve.m_pt1.set(-1, -1, 0);
  info.m_idPicked = spline_;
  ASSERT_EQ(TvxCpd(opened, copy, path, Tvx_MatrixFromRows(rows), 3, &info), 1);
  EXPECT_EQ(info.m_curve.m_nKind, 0x100);
  EXPECT_NE(AcDbSpline::cast(copy), nullptr);
  EXPECT_TRUE(info.m_curve.m_pt1.isEqualTo(AcGePoint3d(-1, -1, 0)));
  delete copy;
}

// The second overload takes the containers as a result buffer list without the picked entity and
// appends that itself, so one container gives a path of length 2. The circle becomes radius 5 * 2
// = 10 with its centre at 1 * 2 + 100 = 102 and 1 * 2 + 50 = 52.
TEST_F(NestedCopies, RowFormAndSetFromNestedAgree) {
  ads_matrix rows;
  Rows(2, 100, 50, rows);
  ads_name refName;
  acdbGetAdsName(refName, ref_);
  resbuf* containers = acutBuildList(RTENAME, refName, RTNONE);
  TvxSelectInfo info;
  info.m_nMask = 0x20;
  info.m_idPicked = circle_;
  AcDbEntity* opened = nullptr;
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(TvxCpd(opened, copy, containers, rows, rows[0][0], &info), 1);
  EXPECT_DOUBLE_EQ(info.m_curve.m_dRadius, 10);
  EXPECT_TRUE(info.m_curve.m_pt1.isEqualTo(AcGePoint3d(102, 52, 0)));
  EXPECT_EQ(info.m_idHilite, ref_);
  ASSERT_EQ(info.m_path.objectIds().length(), 2);
  EXPECT_EQ(info.m_path.objectIds()[1], circle_);
  EXPECT_EQ(Tvx_MatchSelectKind(copy, &info, 1), 0x2);
  delete copy;
  // The list stays the caller's after the call.
  acutRelRb(containers);

  TvxSelectInfo again;
  again.m_idPicked = line_;
  // This fills the curve data from m_idPicked and the matrix alone, without a path or a copy.
  ASSERT_EQ(again.SetFromNested(rows, 2), 1);
  EXPECT_TRUE(again.m_curve.m_pt2.isEqualTo(AcGePoint3d(120, 50, 0)));
  again.m_idPicked = AcDbObjectId::kNull;
  EXPECT_EQ(again.SetFromNested(rows, 2), 0);
  // An object that does not open.
  tvx_transcript_clear();
  // The record still holds the null id, so opening fails; the result is 0 and a message goes to
  // the command line.
  EXPECT_EQ(TvxCpd(opened, copy, AcDbObjectIdArray(), Tvx_MatrixFromRows(rows), 1, &again), 0);
  EXPECT_NE(tvx_transcript().find(L"\nTvxError: TvxCpd\n"), std::wstring::npos);
}

// A horizontal rotated dimension from (0,0) to (40,0) with its line at y = 15: its block holds the
// extension lines (vertical) and the dimension line (horizontal, through the line point).
class NestedDimension : public PickDoc {
 protected:
  void SetUp() override {
    PickDoc::SetUp();
    auto dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 15, 0));
    dim->setDatabaseDefaults();
    dim_ = Append(dim);
    AcDbDimension* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, dim_, AcDb::kForWrite), Acad::eOk);
    // The lines exist only once the dimension's block has been generated, and that needs the
    // dimension open for write.
    open->recomputeDimBlock();
    AcDbObjectId blockId = open->dimBlockId();
    open->close();
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      AcDbLine* line = nullptr;
      // Opening as AcDbLine fails for texts, arrowheads and points, which skips them.
      if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
      bool horizontal = std::fabs(line->startPoint().y - line->endPoint().y) < 1e-9;
      (horizontal ? dimLine_ : extLine_) = id;
      line->close();
    }
    delete it;
    block->close();
    ASSERT_FALSE(dimLine_.isNull());
    ASSERT_FALSE(extLine_.isNull());
  }
  AcDbObjectId dim_, dimLine_, extLine_;
};

TEST_F(NestedDimension, DimensionMasksCopyTheWholeDimension) {
  struct Case {
    int mask;
    bool pickDimLine;
    int kind;            // the record's kind after the copy
    bool copyIsDimension;
  };
  const Case cases[] = {
      {0x1000, false, 0x1000, true},  // picked anywhere: the whole dimension
      {0x2000, true, 0x2000, true},   // its own dimension line
      {0x2000, false, 0x1, false},    // an extension line stays a line
      {0x20, true, 0x1, false},       // plain nested pick: the line in world coordinates
  };
  ads_matrix rows;
  // An identity matrix, because the geometry in a dimension's block already has world coordinates.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = r == c ? 1 : 0;
  for (const auto& c : cases) {
    AcDbObjectIdArray path;
    path.append(dim_);
    TvxSelectInfo info;
    info.m_nMask = c.mask;
    info.m_idPicked = c.pickDimLine ? dimLine_ : extLine_;
    path.append(info.m_idPicked);
    AcDbEntity* opened = nullptr;
    AcDbEntity* copy = nullptr;
    ASSERT_EQ(TvxCpd(opened, copy, path, Tvx_MatrixFromRows(rows), 1, &info), 1) << c.mask;
    EXPECT_EQ(info.m_curve.m_nKind, c.kind) << c.mask;
    EXPECT_EQ(AcDbRotatedDimension::cast(copy) != nullptr, c.copyIsDimension) << c.mask;
    // The dimension is highlighted even when the copy is only one of its lines.
    EXPECT_EQ(info.m_idHilite, dim_);
    delete copy;
  }
}

}  // namespace
