// Picks and windows test only the entities whose extents reach them: what they find must follow
// every change of the drawing (commands, undo and redo, a block's contents, new entities), a
// window takes a block reference by its own layer, and filters read the groups they ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {

AcDbObjectId Append(AcDbObjectId ownerId, AcDbEntity* e, const wchar_t* layer = nullptr) {
  AcDbBlockTableRecord* owner = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(owner, ownerId, AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(curDoc()->database());
  if (layer) EXPECT_EQ(e->setLayer(layer), Acad::eOk);
  EXPECT_EQ(owner->appendAcDbEntity(id, e), Acad::eOk);
  owner->close();
  e->close();
  return id;
}

LONG_PTR Name(AcDbObjectId id) {
  ads_name n = {0, 0};
  acdbGetAdsName(n, id);
  return n[0];
}

AcDbObjectId NewBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(curDoc()->database()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

void NewLayer(const wchar_t* name, bool off) {
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(curDoc()->database()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord();
  rec->setName(name);
  rec->setIsOff(off);
  ASSERT_EQ(layers->add(rec), Acad::eOk);
  rec->close();
  layers->close();
}

void Type(const std::wstring& script) {
  tvx_events_clear();
  tvx_transcript_clear();
  tvx_events_push(script);
  tvx_command_loop(false);
}

resbuf* Points(const std::vector<AcGePoint3d>& pts) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& p : pts) {
    ads_point q = {p.x, p.y, p.z};
    *tail = acutBuildList(RT3DPOINT, q, 0);
    tail = &(*tail)->rbnext;
  }
  return head;
}

class Reach : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    ms_ = curDoc()->database()->currentSpaceId();
  }
  void Letter(char c, AcDbObjectId id) { letters_[Name(id)] = c; }
  // The members' letters in order ("?" for an entity not lettered, "-" for no selection).
  std::string Select(const wchar_t* mode, const void* p1, const void* p2 = nullptr,
                     const resbuf* filter = nullptr) {
    ads_name ss;
    if (acedSSGet(mode, p1, p2, filter, ss) != RTNORM) return "-";
    std::string out;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      acedSSName(ss, i, e);
      auto it = letters_.find(e[0]);
      out += it == letters_.end() ? '?' : it->second;
    }
    acedSSFree(ss);
    return out;
  }
  std::string Pick(double x, double y) {
    ads_point p = {x, y, 0};
    return Select(nullptr, p);
  }
  std::string Crossing(double x0, double y0, double x1, double y1) {
    ads_point a = {x0, y0, 0}, b = {x1, y1, 0};
    return Select(L"C", a, b);
  }
  AcDbObjectId ms_;
  std::map<LONG_PTR, char> letters_;
};

TEST_F(Reach, PicksAndWindowsFollowEveryChange) {
  Letter('L', Append(ms_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  AcDbObjectId part = NewBlock(L"PART");
  AcDbObjectId circle = Append(part, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  Letter('R', Append(ms_, new AcDbBlockReference(AcGePoint3d(50, 0, 0), part)));
  struct Check {
    std::function<std::string()> query;
    std::string expected;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Check> checks;
  };
  auto pick = [&](double x, double y) { return [=, this] { return Pick(x, y); }; };
  const Step steps[] = {
      {"as drawn",
       [] {},
       {{pick(5, 0), "L"},
        {pick(51, 0), "R"},
        {pick(55, 0), "-"},
        {[&] { return Crossing(-1, -1, 60, 1); }, "LR"}}},
      {"MOVE", [] { Type(L"MOVE\n5,0\n\n0,0 100,0\n"); }, {{pick(5, 0), "-"}, {pick(105, 0), "L"}}},
      {"U", [] { Type(L"U\n"); }, {{pick(5, 0), "L"}, {pick(105, 0), "-"}}},
      {"REDO", [] { Type(L"REDO\n"); }, {{pick(5, 0), "-"}, {pick(105, 0), "L"}}},
      {"the block's circle grown",
       [&] {
         AcDbCircle* c = nullptr;
         ASSERT_EQ(acdbOpenObject(c, circle, AcDb::kForWrite), Acad::eOk);
         c->setRadius(5);
         c->close();
       },
       {{pick(55, 0), "R"}, {pick(51, 0), "-"}, {[&] { return Crossing(44, -1, 46, 1); }, "R"}}},
      {"ERASE", [] { Type(L"ERASE\n55,0\n\n"); }, {{pick(55, 0), "-"}}},
      {"U of the erase", [] { Type(L"U\n"); }, {{pick(55, 0), "R"}}},
      {"a new line",
       [&] { Letter('N', Append(ms_, new AcDbLine(AcGePoint3d(200, 0, 0), AcGePoint3d(210, 0, 0)))); },
       {{pick(205, 0), "N"}}},
      {"COPY", [] { Type(L"COPY\n205,0\n\n0,0 0,50\n"); }, {{pick(205, 50), "?"}, {pick(205, 0), "N"}}},
      {"U of the copy", [] { Type(L"U\n"); }, {{pick(205, 50), "-"}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    for (const Check& c : s.checks) EXPECT_EQ(c.query(), c.expected) << tvx_to_utf8(tvx_transcript());
  }
}

// The references of one block are measured by walking the block once: each must still follow a
// change inside it or inside a block it holds, however it is turned and scaled.
TEST_F(Reach, ReferencesOfOneBlockFollowAChangeInsideIt) {
  AcDbObjectId inner = NewBlock(L"INNER");
  AcDbObjectId circle = Append(inner, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  AcDbObjectId outer = NewBlock(L"OUTER");
  Append(outer, new AcDbBlockReference(AcGePoint3d(10, 0, 0), inner));
  Letter('A', Append(ms_, new AcDbBlockReference(AcGePoint3d(0, 0, 0), inner)));
  auto* turned = new AcDbBlockReference(AcGePoint3d(0, 100, 0), inner);
  turned->setRotation(AcGe::kPi / 2);
  turned->setScaleFactors(AcGeScale3d(2, 2, 2));
  Letter('T', Append(ms_, turned));
  Letter('O', Append(ms_, new AcDbBlockReference(AcGePoint3d(0, 200, 0), outer)));
  // Standing up: the block's y goes to the drawing's z, its z to the drawing's y.
  auto* standing = new AcDbBlockReference(AcGePoint3d(0, 300, 0), inner);
  standing->setNormal(AcGeVector3d(0, -1, 0));
  Letter('S', Append(ms_, standing));
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::pair<AcGePoint3d, std::string>> picks;
  };
  const Step steps[] = {
      {"as drawn",
       [] {},
       {{{1, 0, 0}, "A"}, {{0, 102, 0}, "T"}, {{11, 200, 0}, "O"}, {{1, 300, 0}, "S"}, {{5, 0, 0}, "-"}}},
      {"the inner circle grown",
       [&] {
         AcDbCircle* c = nullptr;
         ASSERT_EQ(acdbOpenObject(c, circle, AcDb::kForWrite), Acad::eOk);
         c->setRadius(5);
         c->close();
       },
       {{{5, 0, 0}, "A"},
        {{1, 0, 0}, "-"},
        {{0, 110, 0}, "T"},
        {{15, 200, 0}, "O"},
        {{5, 300, 0}, "S"}}},
      {"a line added inside",
       [&] { Append(inner, new AcDbLine(AcGePoint3d(20, 0, 0), AcGePoint3d(30, 0, 0))); },
       {{{25, 0, 0}, "A"}, {{0, 150, 0}, "T"}, {{35, 200, 0}, "O"}, {{25, 300, 0}, "S"}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    for (const auto& [p, expected] : s.picks) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(Pick(p.x, p.y), expected);
    }
  }
}

// The plain kinds are indexed by boxes made without their geometry: every point of them must
// still be inside, whatever the plane of a circle or the bulge of a polyline's segment.
TEST_F(Reach, PicksReachTheFarthestPointsOfThePlainKinds) {
  Letter('A', Append(ms_, new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, AcGe::kPi)));
  // Bulges beyond a half circle: open, and on the closing segment of a closed one.
  auto* open = new AcDbPolyline();
  open->addVertexAt(0, AcGePoint2d(20, 0), 3);
  open->addVertexAt(1, AcGePoint2d(30, 0));
  Letter('P', Append(ms_, open));
  auto* closed = new AcDbPolyline();
  closed->addVertexAt(0, AcGePoint2d(50, 0));
  closed->addVertexAt(1, AcGePoint2d(60, 0));
  closed->addVertexAt(2, AcGePoint2d(60, 10), 3);
  closed->setClosed(true);
  Letter('Q', Append(ms_, closed));
  // Standing on its edge: a line in the plan.
  Letter('C', Append(ms_, new AcDbCircle(AcGePoint3d(80, 0, 0), AcGeVector3d::kXAxis, 5)));
  Letter('L', Append(ms_, new AcDbLine(AcGePoint3d(90, 0, 5), AcGePoint3d(100, 0, -5))));
  struct Case {
    double x, y;
    std::string expected;
  };
  // A bulge of 3 on a chord of 10: its circle's radius is 8 1/3, its middle 15 off the chord.
  const Case cases[] = {{0, 5, "A"},    {0, -5, "-"},   {25, -15, "P"},   {25, 15, "-"},
                        {25, -5, "-"},  {80, 5, "C"},   {75, 0, "-"},     {95, 0, "L"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Pick(c.x, c.y), c.expected);
  }
  // The closing arc from (60,10) to (50,0), its middle 3 * 7.07 away from the triangle.
  const double apex = 3 * std::sqrt(200.0) / 2 / std::sqrt(2.0);
  EXPECT_EQ(Pick(55 - apex, 5 + apex), "Q");
  EXPECT_EQ(Pick(55 + apex, 5 - apex), "-");
}

// A window or crossing takes a block reference by its own layer and visibility, whatever the
// layers of its block's entities; a reference on a layer that is off stays out.
TEST_F(Reach, WindowsTakeAReferenceByItsOwnLayer) {
  NewLayer(L"HIDDEN", true);
  AcDbObjectId part = NewBlock(L"PART");
  Append(part, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), L"HIDDEN");
  Letter('R', Append(ms_, new AcDbBlockReference(AcGePoint3d(50, 0, 0), part)));
  Letter('H', Append(ms_, new AcDbBlockReference(AcGePoint3d(50, 10, 0), part), L"HIDDEN"));
  auto* invisible = new AcDbBlockReference(AcGePoint3d(50, 20, 0), part);
  invisible->setVisibility(AcDb::kInvisible);
  Letter('I', Append(ms_, invisible));
  ads_point lo = {40, -5, 0}, hi = {60, 25, 0}, c0 = {50.5, -0.5, 0}, c1 = {52, 20.5, 0};
  EXPECT_EQ(Select(L"W", lo, hi), "R");
  EXPECT_EQ(Select(L"C", c0, c1), "R");
  resbuf* polygon = Points({{40, -5, 0}, {60, -5, 0}, {60, 25, 0}, {40, 25, 0}});
  EXPECT_EQ(Select(L"WP", polygon), "R");
  EXPECT_EQ(Select(L"CP", polygon), "R");
  acutRelRb(polygon);
  resbuf* fence = Points({{51, -5, 0}, {51, 25, 0}});
  EXPECT_EQ(Select(L"F", fence), "R");
  acutRelRb(fence);
  EXPECT_EQ(Select(L"X", nullptr), "RHI");
}

// Filters read the entity's type and layer without its whole list, and the rest of an "and" after
// a false item (or of an "or" after a true one) is read past, nested groups and all.
TEST_F(Reach, FiltersOfEveryShape) {
  NewLayer(L"L1", false);
  NewLayer(L"L2", false);
  Letter('a', Append(ms_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), L"L1"));
  AcDbObjectId red = Append(ms_, new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)), L"L2");
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, red, AcDb::kForWrite), Acad::eOk);
  e->setColorIndex(1);
  e->close();
  Letter('b', red);
  Letter('c', Append(ms_, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1), L"L2"));
  struct Case {
    const char* what;
    resbuf* filter;
    std::string expected;
  };
  const Case cases[] = {
      {"type", acutBuildList(RTDXF0, L"LINE", 0), "ab"},
      {"layer, any case", acutBuildList(8, L"l2", 0), "bc"},
      {"type and colour", acutBuildList(RTDXF0, L"LINE", 62, 1, 0), "b"},
      {"or of type and colour", acutBuildList(-4, L"<OR", RTDXF0, L"CIRCLE", 62, 1, -4, L"OR>", 0), "bc"},
      {"not", acutBuildList(-4, L"<NOT", 8, L"L1", -4, L"NOT>", 0), "bc"},
      {"xor", acutBuildList(-4, L"<XOR", RTDXF0, L"LINE", 8, L"L2", -4, L"XOR>", 0), "ac"},
      {"an and decided early, with a group in it, inside an or",
       acutBuildList(-4, L"<OR", -4, L"<AND", RTDXF0, L"CIRCLE", -4, L"<NOT", 8, L"L1", -4, L"NOT>", -4, L"AND>",
                     62, 1, -4, L"OR>", 0),
       "bc"},
      {"items after a decided and", acutBuildList(RTDXF0, L"ARC", -4, L"<OR", 8, L"L1", -4, L"OR>", 0), "-"},
      {"a wildcard layer", acutBuildList(8, L"L*", 0), "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Select(L"X", nullptr, nullptr, c.filter), c.expected);
    ads_point lo = {-1, -1, 0}, hi = {7, 7, 0};
    EXPECT_EQ(Select(L"W", lo, hi, c.filter), c.expected);
    acutRelRb(c.filter);
  }
}

}  // namespace
