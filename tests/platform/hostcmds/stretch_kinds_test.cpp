// STRETCH on every kind of entity: a crossing window round some of its points moves just those
// (or the whole entity when its anchor lies inside), as the host does.
#include <algorithm>
#include <functional>

#include "hostcmds_fixture.h"

namespace hctest {
namespace {

// Takes a new entity that is in no database yet: appending hands it to the database, and after the
// close it is reached through the returned id. The checks are EXPECT because ASSERT cannot leave a
// function that returns a value.
AcDbObjectId Add(AcDbEntity* e) {
  AcDbObjectId id;
  e->setDatabaseDefaults(Db());
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, Db()->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  e->close();
  return id;
}

// The block holds one line from its origin to (5,0), which gives a crossing window round the
// insertion point something to touch. Table, record and line are closed again so that commands can
// open them.
AcDbObjectId BlockNamed(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  AcDbObjectId lineId;
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
  rec->appendAcDbEntity(lineId, line);
  line->close();
  rec->close();
  table->close();
  return id;
}

std::string Pts(const std::vector<AcGePoint3d>& pts) {
  std::string s;
  for (const auto& p : pts) s += (s.empty() ? "" : " ") + N(p.x) + "," + N(p.y);
  return s;
}

// What a row looks at after the stretch.
std::string Shape(AcDbEntity* e) {
  if (auto* l = AcDbLeader::cast(e)) {
    std::vector<AcGePoint3d> v;
    for (int i = 0; i < l->numVertices(); ++i) v.push_back(l->vertexAt(i));
    return "LEADER " + Pts(v);
  }
  if (auto* s = AcDbSpline::cast(e)) {
    std::vector<AcGePoint3d> v;
    for (int i = 0; i < s->numFitPoints(); ++i) {
      AcGePoint3d p;
      s->getFitPointAt(i, p);
      v.push_back(p);
    }
    return "SPLINE fit " + Pts(v);
  }
  if (auto* d = AcDbRotatedDimension::cast(e))
    return "DIM " + Pts({d->xLine1Point(), d->xLine2Point(), d->dimLinePoint()}) +
           " m=" + N(d->measurement());
  if (auto* d = AcDbRadialDimension::cast(e)) return "RADIAL " + Pts({d->center(), d->chordPoint()});
  if (auto* d = AcDbDiametricDimension::cast(e)) return "DIAMETER " + Pts({d->chordPoint(), d->farChordPoint()});
  if (auto* d = AcDb3PointAngularDimension::cast(e))
    return "ANGULAR " + Pts({d->centerPoint(), d->xLine1Point(), d->xLine2Point(), d->arcPoint()});
  if (auto* d = AcDbOrdinateDimension::cast(e))
    return "ORDINATE " + Pts({d->origin(), d->definingPoint(), d->leaderEndPoint()});
  if (auto* pl = AcDb2dPolyline::cast(e)) {
    std::vector<AcGePoint3d> v;
    // The caller owns the iterator and deletes it after the walk. Each vertex is an object of its
    // own that must be opened and closed again; one that does not open is left out of the text.
    AcDbObjectIterator* it = pl->vertexIterator();
    for (; !it->done(); it->step()) {
      AcDb2dVertex* vx = nullptr;
      if (pl->openVertex(vx, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      v.push_back(pl->vertexPosition(*vx));
      vx->close();
    }
    delete it;
    return "POLYLINE " + Pts(v);
  }
  if (auto* t = AcDbText::cast(e)) return "TEXT " + Pts({t->position()});
  // Cuts Describe's text before its bracketed part: "CIRCLE 10,0,0 r=10 [0 256 ByLayer]" leaves
  // "CIRCLE 10,0,0 r=10". Without a bracket, find gives npos and the text stays whole.
  return Describe(e).substr(0, Describe(e).find(" ["));
}

TEST_F(HostCmdTest, StretchMovesEachKindByItsOwnPoints) {
  struct Row {
    const char* kind;
    // A factory and not an entity: the object is made only after the row's new drawing has been
    // started, and that drawing then owns it.
    std::function<AcDbEntity*()> make;
    const wchar_t* window;  // the crossing window's corners
    std::string after;
  };
  auto leader = [] {
    auto* l = new AcDbLeader;
    l->appendVertex(AcGePoint3d(0, 0, 0));
    l->appendVertex(AcGePoint3d(20, 20, 0));
    l->appendVertex(AcGePoint3d(40, 20, 0));
    return l;
  };
  // The text leans by 0.3 radians, so at x = 20 its baseline has risen to about y = 6.2. The
  // window of the row "text elsewhere" crosses it there without holding the insertion point, so
  // the text must stay.
  auto text = [] {
    return new AcDbText(AcGePoint3d(0, 0, 0), L"LONG NOTE TEXT", AcDbObjectId::kNull, 2.5, 0.3);
  };
  // Every row is stretched by 10 along x. Points inside the window shift by that much and the
  // others stay: the line from 0,0 to 20,0 with its start inside becomes 10,0 to 20,0. A circle
  // goes by its centre alone, so a window that touches just its edge moves nothing.
  const Row rows[] = {
      {"leader tip", leader, L"-5,-5\n5,5", "LEADER 10,0 20,20 40,20"},
      {"leader whole", leader, L"-5,-5\n45,25", "LEADER 10,0 30,20 50,20"},
      {"line end", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0)); }, L"-5,-5\n5,5",
       "LINE 10,0,0 20,0,0"},
      {"spline fit point",
       [] {
         AcGePoint3dArray fit;
         fit.append(AcGePoint3d(0, 0, 0));
         fit.append(AcGePoint3d(10, 10, 0));
         fit.append(AcGePoint3d(20, 0, 0));
         return new AcDbSpline(fit);
       },
       L"15,-5\n25,5", "SPLINE fit 0,0 10,10 30,0"},
      {"dimension second point",
       [] {
         // The window holds only the second point, (20,0). It goes to (30,0), so the measurement
         // grows from 20 to 30 while the dimension line point stays at (10,10).
         return new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0),
                                         AcGePoint3d(10, 10, 0));
       },
       L"15,-5\n25,5", "DIM 0,0 30,0 10,10 m=30"},
      {"radial dimension's chord point",
       [] { return new AcDbRadialDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 0); }, L"8,-2\n12,2",
       "RADIAL 0,0 20,0"},
      {"diameter's near chord point",
       [] { return new AcDbDiametricDimension(AcGePoint3d(10, 0, 0), AcGePoint3d(-10, 0, 0), 0); },
       L"8,-2\n12,2", "DIAMETER 20,0 -10,0"},
      {"angular dimension's first line point",
       [] {
         return new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                                               AcGePoint3d(7, 7, 0));
       },
       L"8,-2\n12,2", "ANGULAR 0,0 20,0 0,10 7,7"},
      {"ordinate's feature and leader, not its origin",
       [] {
         // The window from (8,-2) to (12,12) holds the feature at (10,0) and the leader end at
         // (10,10) but not the origin at (0,0), which must keep its place.
         auto* o = new AcDbOrdinateDimension(true, AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0));
         o->setOrigin(AcGePoint3d(0, 0, 0));
         return o;
       },
       L"8,-2\n12,12", "ORDINATE 0,0 20,0 20,10"},
      {"ordinate whole with its origin",
       [] {
         auto* o = new AcDbOrdinateDimension(true, AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0));
         o->setOrigin(AcGePoint3d(0, 0, 0));
         return o;
       },
       L"-2,-2\n12,12", "ORDINATE 10,0 20,0 20,10"},
      {"old-style polyline's vertices",
       [] {
         AcGePoint3dArray v;
         v.append(AcGePoint3d(0, 0, 0));
         v.append(AcGePoint3d(20, 0, 0));
         v.append(AcGePoint3d(20, 10, 0));
         return new AcDb2dPolyline(AcDb::k2dSimplePoly, v);
       },
       L"18,-2\n22,12", "POLYLINE 0,0 30,0 30,10"},
      {"text by its insertion point", text, L"-2,-2\n2,2", "TEXT 10,0"},
      {"text elsewhere", text, L"15,2\n25,8", "TEXT 0,0"},
      {"circle by its centre", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10); },
       L"-2,-2\n12,2", "CIRCLE 10,0,0 r=10"},
      {"circle's edge only", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10); },
       L"8,-2\n12,2", "CIRCLE 0,0,0 r=10"},
      {"arc end keeps its height", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0, M_PI); },
       L"8,-2\n12,2", "ARC 5,-6.25,0 r=16.25 a=0.394791120..2.746801534"},
  };
  for (const Row& r : rows) {
    FreshDrawing();
    AcDbObjectId id = Add(r.make());
    ASSERT_EQ(Run(L"STRETCH\nC\n" + std::wstring(r.window) + L"\n\n0,0\n10,0\n"), RTNORM) << r.kind;
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    std::string got = Shape(e);
    e->close();
    // Moving the arc's end from (10,0) to (20,0) with its height of 10 kept gives a chord of 30, a
    // radius of (15 * 15 + 10 * 10) / 20 = 16.25 and a centre at y = 10 - 16.25 = -6.25. The first
    // 22 characters stop just before the angles, so those are not compared.
    if (std::string(r.kind).rfind("arc", 0) == 0)
      EXPECT_EQ(got.substr(0, 22), r.after.substr(0, 22)) << r.kind << "\n" << got;
    else
      EXPECT_EQ(got, r.after) << r.kind << "\n" << Narrow(tvx_transcript());
  }
  // A block reference by its insertion point.
  FreshDrawing();
  AcDbObjectId block = BlockNamed(L"B");
  AcDbObjectId ref = Add(new AcDbBlockReference(AcGePoint3d(50, 50, 0), block));
  ASSERT_EQ(Run(L"STRETCH\nC\n48,48\n52,52\n\n0,0\n10,0\n"), RTNORM);
  AcDbBlockReference* br = nullptr;
  ASSERT_EQ(acdbOpenObject(br, ref, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(br->position(), AcGePoint3d(60, 50, 0));
  br->close();
}

// A hatch traced from the given objects (one loop), associative to them as a file stores it.
AcDbObjectId AssociativeHatch(const std::vector<AcDbObjectId>& sources, const AcGePoint2dArray& v) {
  // The hatch is built with its loop, written out as DXF items, changed there and read back into
  // the same object. The loop need not match the sources: some tests pass a smaller one, so that a
  // hatch traced again can be told from one left alone.
  auto* h = new AcDbHatch;
  h->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
  AcGeDoubleArray b;
  for (int i = 0; i < v.length(); ++i) b.append(0);
  h->appendLoop(AcDbHatch::kExternal, v, b);
  h->setAssociative(true);
  TvxDxfItems items;
  h->tvxDxfOut(items);
  // Group code 97 gives the number of source objects and a 330 item follows for each, so the count
  // and the ids have to change together. The insertion may invalidate the iterator, which is not
  // used after it.
  auto count = std::find_if(items.begin(), items.end(), [](const TvxDxfItem& it) { return it.code == 97; });
  EXPECT_NE(count, items.end());
  count->i = static_cast<std::int64_t>(sources.size());
  TvxDxfItems ids;
  for (const auto& id : sources) ids.push_back(TvxDxfItem::Id(330, id));
  items.insert(count + 1, ids.begin(), ids.end());
  h->tvxClearListsFor(items);
  size_t pos = 0;
  EXPECT_EQ(h->tvxDxfIn(items, pos), Acad::eOk);
  return Add(h);
}

// Gives the vertices of loop 0 as text and the area through the pointer. If the hatch cannot be
// opened, the text is empty and the area keeps the value it had.
std::string HatchLoop(const AcDbObjectId& id, double* area) {
  AcDbHatch* h = nullptr;
  EXPECT_EQ(acdbOpenObject(h, id, AcDb::kForRead), Acad::eOk);
  if (!h) return "";
  Adesk::Int32 type;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  h->getLoopAt(0, type, v, b);
  h->getArea(*area);
  h->close();
  std::vector<AcGePoint3d> pts;
  for (int i = 0; i < v.length(); ++i) pts.push_back(AcGePoint3d(v[i].x, v[i].y, 0));
  return Pts(pts);
}

TEST_F(HostCmdTest, StretchedBoundaryTakesItsAssociativeHatchAlong) {
  AcGePoint2dArray square;
  for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}}) square.append(AcGePoint2d(x, y));
  // A closed polyline: the window holds its right side.
  FreshDrawing();
  auto* pl = new AcDbPolyline;
  for (int i = 0; i < square.length(); ++i) pl->addVertexAt(i, square[i]);
  pl->setClosed(true);
  AcDbObjectId outline = Add(pl);
  AcDbObjectId hatch = AssociativeHatch({outline}, square);
  ASSERT_EQ(Run(L"STRETCH\nC\n18,-2\n22,22\n\n0,0\n10,0\n"), RTNORM);
  double area = 0;
  EXPECT_EQ(HatchLoop(hatch, &area), "0,0 30,0 30,20 0,20");
  EXPECT_NEAR(area, 600, 1e-9);
  // Four lines, one drawn the other way round; the window holds the top side whole.
  FreshDrawing();
  std::vector<AcDbObjectId> sides;
  sides.push_back(Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(20, 20, 0), AcGePoint3d(20, 0, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(20, 20, 0), AcGePoint3d(0, 20, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(0, 0, 0))));
  hatch = AssociativeHatch(sides, square);
  // The top line lies wholly inside and each vertical side has its upper end inside, so the
  // corners stay together and the square grows to 20 by 25. Checking area and corners alone leaves
  // open where the traced loop starts and which way it runs.
  ASSERT_EQ(Run(L"STRETCH\nC\n-2,10\n22,22\n\n0,0\n0,5\n"), RTNORM);
  std::string got = HatchLoop(hatch, &area);
  EXPECT_NEAR(area, 500, 1e-9) << got;
  EXPECT_NE(got.find("20,25"), std::string::npos) << got;
  EXPECT_NE(got.find("0,25"), std::string::npos) << got;
  // Without its associativity the hatch is left where it was (it has no stretch points).
  FreshDrawing();
  pl = new AcDbPolyline;
  for (int i = 0; i < square.length(); ++i) pl->addVertexAt(i, square[i]);
  pl->setClosed(true);
  outline = Add(pl);
  hatch = AssociativeHatch({outline}, square);
  AcDbHatch* h = nullptr;
  ASSERT_EQ(acdbOpenObject(h, hatch, AcDb::kForWrite), Acad::eOk);
  // The stretch that follows is the one that gave an area of 600 above, so the unchanged loop
  // comes from the flag cleared here.
  h->setAssociative(false);
  h->close();
  ASSERT_EQ(Run(L"STRETCH\nC\n18,-2\n22,22\n\n0,0\n10,0\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "0,0 20,0 20,20 0,20");
}

// MOVE and grip edits of an associative hatch's boundary trace the hatch again from it, as STRETCH
// does; while the boundary does not close the hatch stays as it was.
TEST_F(HostCmdTest, MovedAndGripEditedBoundaryTakesItsAssociativeHatchAlong) {
  AcGePoint2dArray square, inset;
  for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}}) {
    square.append(AcGePoint2d(x, y));
    // The hatch's stored loop lies inside the outline, so that a pick on the outline takes the
    // outline alone.
    inset.append(AcGePoint2d(x == 0 ? 3 : 17, y == 0 ? 3 : 17));
  }
  // Starts a new drawing on each call, so ids from an earlier call no longer apply. The hatch id
  // is returned and the outline's is set through the reference.
  auto outlined = [&](AcDbObjectId& outline) {
    FreshDrawing();
    auto* pl = new AcDbPolyline;
    for (int i = 0; i < square.length(); ++i) pl->addVertexAt(i, square[i]);
    pl->setClosed(true);
    outline = Add(pl);
    return AssociativeHatch({outline}, inset);
  };
  double area = 0;
  AcDbObjectId outline;
  // The outline moved alone: the hatch is traced from where it went.
  AcDbObjectId hatch = outlined(outline);
  // The pick at (20,10) lies on the outline's right side. Had the stored loop merely been shifted,
  // it would run from (8,8) to (22,22); the expected corners are those of the moved outline.
  ASSERT_EQ(Run(L"MOVE\n20,10\n\n0,0\n5,5\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "5,5 25,5 25,25 5,25");
  EXPECT_NEAR(area, 400, 1e-9);
  // Moved together with its outline, the hatch moves once.
  hatch = outlined(outline);
  ASSERT_EQ(Run(L"MOVE\nW\n-1,-1\n21,21\n\n0,0\n5,5\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "5,5 25,5 25,25 5,25");

  // Four lines: one side moved off leaves the hatch, moved back traces it; a corner dragged grip by
  // grip (one side's end, then the other's) traces it again once the corner meets.
  FreshDrawing();
  std::vector<AcDbObjectId> sides;
  sides.push_back(Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(20, 0, 0), AcGePoint3d(20, 20, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(20, 20, 0), AcGePoint3d(0, 20, 0))));
  sides.push_back(Add(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(0, 0, 0))));
  hatch = AssociativeHatch(sides, inset);
  // With the top side at y = 25 the ends no longer meet, so the loop keeps its stored corners at 3
  // and 17. Moving the side back closes the outline, and the hatch then takes the outline's own
  // corners.
  ASSERT_EQ(Run(L"MOVE\n10,20\n\n0,0\n0,5\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "3,3 17,3 17,17 3,17");
  ASSERT_EQ(Run(L"MOVE\n10,25\n\n0,0\n0,-5\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "0,0 20,0 20,20 0,20");
  // The same script runs twice: the first drag takes one line's end, the second the end still left
  // at (20,0). Then the corner meets again, and the area is (25 + 20) / 2 * 20 = 450.
  ASSERT_EQ(Run(L"GRIP_STRETCH\n20,0\n25,0\n"), RTNORM);
  EXPECT_EQ(HatchLoop(hatch, &area), "0,0 20,0 20,20 0,20");
  ASSERT_EQ(Run(L"GRIP_STRETCH\n20,0\n25,0\n"), RTNORM);
  std::string got = HatchLoop(hatch, &area);
  EXPECT_NEAR(area, 450, 1e-9) << got;
  EXPECT_NE(got.find("25,0"), std::string::npos) << got;
}

// ROTATE, SCALE and MIRROR of the boundary alone, in place, and the properties palette's move take
// the hatch along; a copy leaves it.
TEST_F(HostCmdTest, TurnedScaledAndMirroredBoundaryTakesItsAssociativeHatchAlong) {
  AcGePoint2dArray square, inset;
  for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}}) {
    square.append(AcGePoint2d(x, y));
    inset.append(AcGePoint2d(x == 0 ? 3 : 17, y == 0 ? 3 : 17));
  }
  // The area tells the outcomes apart: the stored loop measures 14 * 14 = 196, the outline 400, or
  // 1600 at double scale. A turn by 90 degrees about the origin takes (20,20) to (-20,20), as does
  // mirroring over the y axis. The answers C and N keep the original in place, so the hatch must
  // stay.
  struct Case {
    const wchar_t* script;
    double area;
    const char* corner;  // a corner the traced loop must hold
  } cases[] = {
      {L"ROTATE\n20,10\n\n0,0\n90\n", 400, "-20,20"},
      {L"SCALE\n20,10\n\n0,0\n2\n", 1600, "40,40"},
      {L"MIRROR\n20,10\n\n0,0\n0,10\nY\n", 400, "-20,20"},
      {L"ROTATE\n20,10\n\n0,0\nC\n90\n", 196, "3,3"},
      {L"SCALE\n20,10\n\n0,0\nC\n2\n", 196, "3,3"},
      {L"MIRROR\n20,10\n\n0,0\n0,10\nN\n", 196, "3,3"},
      {L">> palette move OUTLINE 5,5\n", 400, "25,25"},
  };
  for (const Case& c : cases) {
    FreshDrawing();
    auto* pl = new AcDbPolyline;
    for (int i = 0; i < square.length(); ++i) pl->addVertexAt(i, square[i]);
    pl->setClosed(true);
    AcDbObjectId outline = Add(pl);
    AcDbObjectId hatch = AssociativeHatch({outline}, inset);
    // The outline has its handle only once it is in the database, so the script carries the word
    // OUTLINE and gets the handle put in here. Scripts without the word run as they are.
    wchar_t handle[32];
    outline.handle().getIntoAsciiBuffer(handle);
    std::wstring script = c.script;
    if (size_t at = script.find(L"OUTLINE"); at != std::wstring::npos) script.replace(at, 7, handle);
    ASSERT_EQ(Run(script), RTNORM);
    double area = 0;
    std::string got = HatchLoop(hatch, &area);
    EXPECT_NEAR(area, c.area, 1e-6) << got;
    EXPECT_NE(got.find(c.corner), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace hctest
