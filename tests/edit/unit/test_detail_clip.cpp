// Cutting a region's objects at a border: the filters, the break-up of crossing block references
// and the trims, on small drawings.
#include <algorithm>
#include <cmath>

#include "detail_clip.h"
#include "edit_unit_fixture.h"
#include "tvx_ssnewer.h"

namespace {

using edittest::EditUnit;

// Each test builds a small drawing, runs one clip function on a selection set, and compares either
// the set (Members) or model space (Drawing). Drawing compares text because trimming may leave
// lines whose ids a test can't know in advance.
class DetailClip : public EditUnit {
 protected:
  static AcDbObjectId Line(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  // The rectangle (0,0)-(10,10) as four lines.
  static std::vector<AcDbObjectId> Square() {
    // The order matters to callers: element 0 is the bottom edge, which a test puts into the
    // clipped set as well as the border.
    return {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)};
  }
  // Reads the set in its own order, so tests can check order as well as content. Entries without a
  // valid name or id are left out.
  static std::vector<AcDbObjectId> Members(const ads_name ss) {
    AcDbObjectIdArray ids;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.append(id);
    }
    return std::vector<AcDbObjectId>(ids.begin(), ids.end());
  }
  // Every line of model space as "x1,y1-x2,y2" (ends ordered), sorted; other entities by class.
  static std::vector<std::string> Drawing() {
    std::vector<std::string> out;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    // By default the iterator passes over erased entities, so the list shows just what a clip left
    // behind.
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      char text[128];
      if (auto* l = AcDbLine::cast(e)) {
        AcGePoint3d a = l->startPoint(), b = l->endPoint();
        // Direction is dropped so that a trim may return a line either way round: the top edge,
        // drawn from (10,10) to (0,10), reads "0,10-10,10". Ends with equal x, within 1e-9, are
        // ordered by y.
        if (b.x < a.x - 1e-9 || (std::fabs(b.x - a.x) < 1e-9 && b.y < a.y)) std::swap(a, b);
        // Adding 0.0 turns a negative zero into plain zero, which would otherwise print as "-0"
        // and fail the text comparison.
        std::snprintf(text, sizeof text, "%.3g,%.3g-%.3g,%.3g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
      } else {
        std::snprintf(text, sizeof text, "%s", tvx_to_utf8(e->isA()->name()).c_str());
      }
      out.push_back(text);
      e->close();
    }
    delete it;
    ms->close();
    std::sort(out.begin(), out.end());
    return out;
  }
  // Empties model space between the cases of one test, so that leftovers of one case don't show up
  // in the next Drawing().
  static void EraseAll() {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForWrite) != Acad::eOk) continue;
      e->erase();
      e->close();
    }
    delete it;
    ms->close();
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // The database owns the record and its parts once they are added, so they are closed here and
  // not deleted. The record goes into the table first, so it is already in the database when the
  // parts join it.
  static AcDbObjectId Block(const wchar_t* name, std::vector<AcDbEntity*> parts) {
    AcDbBlockTable* table = nullptr;
    Db()->getBlockTable(table, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    for (AcDbEntity* part : parts) {
      record->appendAcDbEntity(part);
      part->close();
    }
    record->close();
    table->close();
    return id;
  }
};

// Matches the rectangle drawn by Square(), so the corner points and the border set describe the
// same region.
const ads_point kLo = {0, 0, 0}, kHi = {10, 10, 0};

TEST_F(DetailClip, RectangleKeepsOrRemovesTheInside) {
  // Flag 0 keeps what lies inside and flag 1 what lies outside. The line from (-5,5) to (15,5)
  // becomes "0,5-10,5" with 0, and the two pieces "-5,5-0,5" and "10,5-15,5" with 1, where the
  // inner line "2,2-8,2" disappears.
  struct Case {
    int flag;
    std::vector<std::string> drawing;
  } cases[] = {
      {0, {"0,0-0,10", "0,0-10,0", "0,10-10,10", "0,5-10,5", "10,0-10,10", "2,2-8,2"}},
      {1, {"-5,5-0,5", "0,0-0,10", "0,0-10,0", "0,10-10,10", "10,0-10,10", "10,5-15,5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    EraseAll();
    std::vector<AcDbObjectId> square = Square();
    // A line through the region, one inside it, and the border's own bottom line in the set too.
    AcDbObjectId through = Line(-5, 5, 15, 5), inside = Line(2, 2, 8, 2);
    ads_name ss, border;
    // square[0] is in both sets; either flag must leave it whole, since both expected drawings
    // list "0,0-10,0".
    ASSERT_TRUE(MakeSet({through, inside, square[0]}, ss));
    ASSERT_TRUE(MakeSet(square, border));
    Tvx_ClipByRectangle(kLo, kHi, ss, border, c.flag);
    EXPECT_EQ(Drawing(), Sorted(c.drawing));
  }
}

TEST_F(DetailClip, CircleKeepsTheInside) {
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 5));
  AcDbObjectId through = Line(-5, 5, 15, 5);
  ads_name ss, border;
  ASSERT_TRUE(MakeSet({through}, ss));
  ASSERT_TRUE(MakeSet({circle}, border));
  ads_point centre = {5, 5, 0};
  // The circle of radius 5 around (5,5) meets the line y = 5 at x = 0 and x = 10, which are the
  // ends expected below.
  Tvx_ClipByCircle(centre, 5, ss, border, 0);
  EXPECT_EQ(Drawing(), Sorted({"0,5-10,5", "AcDbCircle"}));
}

TEST_F(DetailClip, DimensionsCrossingTheBorderAreDropped) {
  // The region is (-20,-20)-(40,40), or the circle around (10,10) of radius 30.
  auto* crossing = new AcDbAlignedDimension(AcGePoint3d(5, 5, 0), AcGePoint3d(60, 5, 0), AcGePoint3d(30, 7, 0));
  auto* inside = new AcDbAlignedDimension(AcGePoint3d(3, 3, 0), AcGePoint3d(7, 3, 0), AcGePoint3d(5, 4, 0));
  // The crossing dimension runs from x = 5 to 60, past both borders, which reach no further than x
  // = 40. The line crosses too, but must stay because these filters drop dimensions alone.
  AcDbObjectId a = Add(crossing), b = Add(inside), line = Line(-5, 5, 65, 5);
  ads_name ss;
  ASSERT_TRUE(MakeSet({a, b, line}, ss));
  const ads_point lo = {-20, -20, 0}, hi = {40, 40, 0};
  Tvx_DropCrossingDimsRect(ss, lo, hi);
  EXPECT_EQ(Members(ss), (std::vector<AcDbObjectId>{b, line}));
  // The set is built again because the rectangle filter has already taken the crossing dimension
  // out of it.
  ASSERT_TRUE(MakeSet({a, b, line}, ss));
  ads_point centre = {10, 10, 0};
  Tvx_DropCrossingDimsCircle(ss, centre, 30);
  EXPECT_EQ(Members(ss), (std::vector<AcDbObjectId>{b, line}));
}

TEST_F(DetailClip, OldPolylinesAndLockedObjectsAreDropped) {
  AcGePoint3dArray vertices;
  vertices.append(AcGePoint3d(1, 1, 0));
  vertices.append(AcGePoint3d(5, 1, 0));
  AcDbObjectId old = Add(new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices));
  AcDbLayerTable* layers = nullptr;
  Db()->getLayerTable(layers, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"LOCKED");
  layer->setIsLocked(true);
  layers->add(layer);
  layer->close();
  layers->close();
  // The layer has to be in the layer table before the line can take it by name, hence the order of
  // these steps.
  auto* onLocked = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(5, 2, 0));
  onLocked->setLayer(L"LOCKED");
  AcDbObjectId locked = Add(onLocked), kept = Line(1, 3, 5, 3);
  ads_name ss;
  ASSERT_TRUE(MakeSet({old, locked, kept}, ss));
  Tvx_DropOldPolylinesAndLocked(ss);
  EXPECT_EQ(Members(ss), (std::vector<AcDbObjectId>{kept}));
  EXPECT_NE(tvx_transcript().find(L"\nTvx警告:旧形式の ﾎﾟﾘﾗｲﾝ は除外されます."), std::wstring::npos);
}

// A reference crossing the border is exploded (its parts join the set); one inside, and a symbol
// crossing it, stay whole.
TEST_F(DetailClip, CrossingBlockReferencesAreExploded) {
  // BAR is 4 wide and 1 high with its base at the origin. Placed at (8,5) it spans x = 8 to 12 and
  // crosses the border at x = 10; at (2,2) it ends at x = 6 and stays inside.
  AcDbObjectId bar = Block(L"BAR", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)),
                                    new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(4, 1, 0))});
  AcDbObjectId crossing = Add(new AcDbBlockReference(AcGePoint3d(8, 5, 0), bar));
  AcDbObjectId inside = Add(new AcDbBlockReference(AcGePoint3d(2, 2, 0), bar));
  AcDbObjectId symbol = Add(new AcDbBlockReference(AcGePoint3d(8, 7, 0), bar));
  // This reference crosses x = 10 just as the first does; the TVXDATUMSYM record is the one thing
  // that keeps it whole.
  SetXdata(symbol, acutBuildList(1001, L"TVXDATUMSYM", 1000, L"A", 0));
  ads_name ss;
  ASSERT_TRUE(MakeSet({crossing, inside, symbol}, ss));
  EXPECT_TRUE(Tvx_ExplodeCrossingInsertsRect(kLo, kHi, ss));
  std::vector<AcDbObjectId> members = Members(ss);
  // Two references stay and the exploded one gives two lines, which join behind them: 2 + 2 = 4.
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[0], inside);
  EXPECT_EQ(members[1], symbol);
  // The parts still reach x = 12: exploding replaces the reference by its lines but trims nothing.
  EXPECT_EQ(Drawing(), Sorted({"8,5-12,5", "8,6-12,6", "AcDbBlockReference", "AcDbBlockReference"}));
  ads_point centre = {5, 5, 0};
  // The circle covers x and y from 4 to 6. The inner reference ends at y = 3 and the other objects
  // start at x = 8, so nothing crosses and the result is false.
  EXPECT_FALSE(Tvx_ExplodeCrossingInsertsCircle(centre, 1, ss));
}

TEST_F(DetailClip, NewerEntitiesAreCollected) {
  AcDbObjectId first = Line(0, 0, 1, 0);
  ads_name last, set;
  acdbGetAdsName(last, first);
  EXPECT_EQ(Tvx_SsAddNewer(last, set), 0);
  AcDbObjectId a = Line(0, 1, 1, 1), b = Line(0, 2, 1, 2);
  // The call moves the marker on to the newest entity, as the last check shows, so it is set again
  // before each use.
  acdbGetAdsName(last, first);
  // The result 1 means that something was found; it is not a count, as two lines are collected
  // here.
  ASSERT_EQ(Tvx_SsAddNewer(last, set), 1);
  EXPECT_EQ(Members(set), (std::vector<AcDbObjectId>{a, b}));
  AcDbObjectId lastId;
  acdbGetObjectId(lastId, last);
  EXPECT_EQ(lastId, b);
}

TEST_F(DetailClip, PixelSizeFollowsTheView) {
  resbuf size{};
  acedGetVar(L"VIEWSIZE", &size);
  EXPECT_NEAR(Tvx_PixelSize(), size.resval.rreal / 210.0, 1e-12);
  // The centre is (10,10) and the radius 2, so the first point, straight to the right, has x = 12.
  // The caller owns the list and releases it.
  resbuf* polygon = Tvx_CirclePolygon(kHi, 2);
  int n = 0;
  for (resbuf* rb = polygon; rb; rb = rb->rbnext) ++n;
  EXPECT_EQ(n, 61);
  EXPECT_NEAR(polygon->resval.rpoint[0], 12, 1e-12);
  acutRelRb(polygon);
}

}  // namespace
