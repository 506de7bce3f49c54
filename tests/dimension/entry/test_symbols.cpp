// TVX_DATUMSYM and TVX_TOLSYM run in-process on small drawings: the target picked (point, line,
// arc, circle, leader, extension lines of dimensions, radius and diameter dimension lines, a
// dimension inside a block reference), the leader's vertices, the extension line or arc, the
// symbol's place by side, its record, the annotation link, the object scale and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "entity_walk.h"
#include "host.h"
#include "input_watch.h"
#include "test_support.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"
#include "tvxcad_run.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

AcDbObjectId Add(AcDbEntity* e, AcDbObjectId space = AcDbObjectId()) {
  e->setDatabaseDefaults(Db());
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, space.isNull() ? Db()->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  ms->close();
  if (auto* d = AcDbDimension::cast(e)) d->recomputeDimBlock();
  e->close();
  return id;
}

// A block holding a rotated dimension from (0,0) to (50,0) with its line at y 20, inserted at
// (100,100) with scale 2: its second extension line runs up x = 200 from y 101.25 to 142.5.
void AddDimensionInBlock() {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord();
  record->setName(L"DIMS");
  AcDbObjectId block;
  ASSERT_EQ(table->add(block, record), Acad::eOk);
  record->close();
  table->close();
  Add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 20, 0)), block);
  auto* ref = new AcDbBlockReference(AcGePoint3d(100, 100, 0), block);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  Add(ref);
}

std::string P(const AcGePoint3d& p) {
  return edittest::Pt(p);
}

struct Seen {
  std::vector<std::string> leaders;     // vertices joined by " "
  std::vector<std::string> extensions;  // LINE / ARC as the drawing reader writes them
  std::vector<AcDbObjectId> symbols;    // block references carrying TVXDATUMSYM
  std::vector<AcDbObjectId> frames;
  AcDbObjectId leader;
  int entities = 0;
};

Seen Look(AcDbObjectId spaceId = AcDbObjectId()) {
  Seen s;
  tvxtest::ForEachEntity(
      [&](AcDbEntity* e) {
        ++s.entities;
        if (auto* l = AcDbLeader::cast(e)) {
          std::string v;
          for (int i = 0; i < l->numVertices(); ++i) v += (i ? " " : "") + P(l->vertexAt(i));
          s.leaders.push_back(v);
          s.leader = e->objectId();
        } else if (auto* line = AcDbLine::cast(e)) {
          s.extensions.push_back("LINE " + P(line->startPoint()) + " " + P(line->endPoint()));
        } else if (auto* a = AcDbArc::cast(e)) {
          s.extensions.push_back("ARC " + P(a->center()) + " r" + edittest::Num(a->radius()) + " " +
                                 edittest::Deg(a->startAngle()) + ".." + edittest::Deg(a->endAngle()));
        } else if (AcDbBlockReference::cast(e)) {
          if (resbuf* x = e->xData(L"TVXDATUMSYM")) {
            s.symbols.push_back(e->objectId());
            acutRelRb(x);
          }
        } else if (AcDbFcf::cast(e)) {
          s.frames.push_back(e->objectId());
        }
      },
      spaceId);
  return s;
}

// Width and height of the symbol's frame and its position, rotation and scale.
struct SymbolSeen {
  AcGePoint3d position;
  double rotation = 0, scale = 0, w = 0, h = 0;
  std::string blockName;
};

SymbolSeen Symbol(AcDbObjectId id) {
  SymbolSeen s;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) return s;
  s.position = ref->position();
  s.rotation = ref->rotation();
  s.scale = ref->scaleFactors().sx;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    const ACHAR* name = nullptr;
    block->getName(name);
    s.blockName = tvx_to_utf8(name);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* pl = AcDbPolyline::cast(e)) {
        AcGePoint2d a, c;
        pl->getPointAt(0, a);
        pl->getPointAt(2, c);
        s.w = c.x - a.x;
        s.h = c.y - a.y;
      }
      e->close();
    }
    delete it;
    block->close();
  }
  ref->close();
  return s;
}

int AnonymousBlocks() {
  int n = 0;
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForRead);
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* r = nullptr;
    if (it->getRecord(r, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    r->getName(name);
    std::wstring s = name;
    if (s.rfind(L"*D", 0) == 0 && !r->isErased()) ++n;
    r->close();
  }
  delete it;
  table->close();
  return n;
}

class Symbols : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    ASSERT_NE(GetModuleHandleW(L"TvxFunc5.arx"), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  static void Run(const std::wstring& script) {
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_events_push(script.c_str());
    tvx_command_loop(false);
  }
  static std::string Log() { return tvx_to_utf8(tvx_transcript()); }
};

// The leader ends at the symbol's facing edge: with the frame's size in the drawing, the centre
// expected for each side.
AcGePoint3d CentreBySide(const AcGePoint3d& end, int side, double w, double h) {
  switch (side) {
    case 0: return end + AcGeVector3d(0, -h / 2, 0);
    case 1: return end + AcGeVector3d(0, h / 2, 0);
    case 2: return end + AcGeVector3d(-w / 2, 0, 0);
    default: return end + AcGeVector3d(w / 2, 0, 0);
  }
}

const double kBeyond = 1.25 + 2.5 / std::sqrt(3.0);  // DIMEXE plus the datum arrow's height

TEST_F(Symbols, DatumOnEachKindOfTarget) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::wstring script;
    std::string leader;
    int side;
    std::string extension;  // "" none
  };
  const Case cases[] = {
      {"a point in empty space", [] {}, L"\n200,200\n210,220\n\n", "200,200 210,220", 1, ""},
      {"a line, the foot on it",
       [] { Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0))); },
       L"B\n>> move 50,0\n50,0\n60,-20\n\n", "60,0 60,-20", 0, ""},
      {"a line, the foot past its end by less than the offset",
       [] { Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0))); },
       L"B\n>> move 50,0\n50,0\n100.5,-20\n\n", "100.5,0 100.5,-20", 0, ""},
      {"a line, the foot beyond its end",
       [] { Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0))); },
       L"B\n>> move 50,0\n50,0\n120,-20\n\n", "120,0 120,-20", 0, "LINE 100.625,0 " + edittest::Num(120 + kBeyond) + ",0"},
      {"a line, the foot before its start, then a further point",
       [] { Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0))); },
       L"B\n>> move 50,0\n50,0\n-10,10\n-30,10\n\n", "-10,0 -10,10 -30,10", 2,
       "LINE " + edittest::Num(-10 - kBeyond) + ",0 -0.625,0"},
      {"an arc, the cursor outside its span",
       [] { Add(new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0, kPi / 2)); },
       L"\n>> move 7.0711,7.0711\n7.0711,7.0711\n0,-30\n\n", "0,-10 0,-30", 0, "ARC 0,0 r10 262.838..356.419"},
      {"an arc, the cursor inside its span",
       [] { Add(new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0, kPi / 2)); },
       L"\n>> move 7.0711,7.0711\n7.0711,7.0711\n30,30\n\n", "7.0711,7.0711 30,30", 3, ""},
      {"a circle picked from inside",
       [] { Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10)); },
       L"\n>> move 10,0\n10,0\n3,4\n\n", "6,8 3,4", 0, ""},
      {"the last segment of a leader",
       [] {
         auto* l = new AcDbLeader();
         l->appendVertex(AcGePoint3d(-20, 20, 0));
         l->appendVertex(AcGePoint3d(0, 0, 0));
         l->appendVertex(AcGePoint3d(20, 0, 0));
         Add(l);
       },
       L"\n>> move 10,0\n10,0\n30,-10\n\n", "30,0 30,-10", 0, "LINE 20.625,0 " + edittest::Num(30 + kBeyond) + ",0"},
      {"the second extension line of a rotated dimension",
       [] { Add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 20, 0))); },
       L"\n>> move 50,10\n50,10\n70,10\n\n", "50,10 70,10", 3, ""},
      {"an aligned dimension's extension line, the arrow beyond it",
       [] { Add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 10, 0))); },
       L"\n>> move 0,5\n0,5\n-10,30\n\n", "0,30 -10,30", 2, "LINE 0,11.875 0," + edittest::Num(30 + kBeyond)},
      {"a dimension inside a scaled block reference, the arrow beyond its extension line",
       [] { AddDimensionInBlock(); },
       L"\n>> move 200,120\n200,120\n180,160\n\n", "200,160 180,160", 2,
       "LINE 200,143.125 200," + edittest::Num(160 + kBeyond)},
      {"a radius dimension along the X axis",
       [] { Add(new AcDbRadialDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 5)); },
       L"\n>> move 12,0\n12,0\n30,10\n\n", "10,0 30,0", 3, ""},
      {"a radius dimension off the X axis: the base point is not a vertex",
       [] { Add(new AcDbRadialDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0), 5)); },
       L"\n>> move 0,12\n0,12\n20,30\n\n", "0,10 0,30", 1, ""},
      {"a diameter dimension picked on the far side",
       [] { Add(new AcDbDiametricDimension(AcGePoint3d(10, 0, 0), AcGePoint3d(-10, 0, 0), 5)); },
       L"\n>> move 5,0\n5,0\n-30,5\n\n", "-10,0 -30,0", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    c.draw();
    Seen old = Look();
    Run(L"TVX_DATUMSYM\n" + c.script);
    Seen s = Look();
    int before = old.entities;
    // What the command added.
    auto added = [](std::vector<std::string> now, const std::vector<std::string>& was) {
      for (const std::string& w : was) now.erase(std::find(now.begin(), now.end(), w));
      return now;
    };
    std::vector<std::string> ext = added(s.extensions, old.extensions);
    s.leaders = added(s.leaders, old.leaders);
    ASSERT_EQ(s.leaders.size(), 1u) << Log();
    EXPECT_EQ(s.leaders[0], c.leader) << Log();
    ASSERT_EQ(s.symbols.size(), 1u);
    SymbolSeen sym = Symbol(s.symbols[0]);
    EXPECT_EQ(sym.blockName.rfind("*D", 0), 0u);
    AcDbLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, s.leader, AcDb::kForRead), Acad::eOk);
    AcGePoint3d end = leader->lastVertex();
    EXPECT_EQ(leader->annotationObjId(), s.symbols[0]);
    leader->close();
    EXPECT_EQ(P(sym.position), P(CentreBySide(end, c.side, sym.w, sym.h))) << "side " << c.side;
    EXPECT_EQ(s.entities, before + (c.extension.empty() ? 2 : 3));
    EXPECT_EQ(ext, c.extension.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.extension});
  }
}

TEST_F(Symbols, DatumRecordScaleAndSymbolBlock) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  Tvx_SetObjectScale(line, L"1/2", 1.0);
  Run(L"TVX_DATUMSYM\nC\n>> move 50,0\n50,0\n60,-20\n\n");
  Seen s = Look();
  ASSERT_EQ(s.symbols.size(), 1u) << Log();
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, s.symbols[0], AcDb::kForRead), Acad::eOk);
  resbuf* x = obj->xData(L"TVXDATUMSYM");
  obj->close();
  wchar_t own[32] = L"";
  s.symbols[0].handle().getIntoAsciiBuffer(own);
  std::vector<std::pair<int, std::wstring>> items;
  for (resbuf* rb = x; rb; rb = rb->rbnext) items.emplace_back(rb->restype, rb->resval.rstring);
  acutRelRb(x);
  EXPECT_EQ(items, (std::vector<std::pair<int, std::wstring>>{
                       {1001, L"TVXDATUMSYM"}, {1000, L"MYHANDLE"}, {1005, own}, {1000, L"VERNUM"}, {1000, L"1.0.0"}}));
  // The symbol, the leader and the document take the line's scale; DIMLFAC = 1 / (DIMSCALE x 1/2).
  TCHAR scale[256] = L"";
  Tvx_GetObjectScale(s.symbols[0], scale);
  EXPECT_STREQ(scale, L"1/2");
  Tvx_GetObjectScale(s.leader, scale);
  EXPECT_STREQ(scale, L"1/2");
  TCHAR current[256] = L"";
  Tvx_GetCurScaleText(current);
  EXPECT_STREQ(current, L"1/2");
  resbuf rb{};
  acedGetVar(L"DIMLFAC", &rb);
  EXPECT_DOUBLE_EQ(rb.resval.rreal, 2.0);
  // The block: the identifier in the middle, the frame DIMTXT / 2 around it.
  SymbolSeen sym = Symbol(s.symbols[0]);
  EXPECT_DOUBLE_EQ(sym.scale, Db()->dimscale());
  EXPECT_GT(sym.w, Db()->dimtxt());
  EXPECT_NEAR(sym.h, 2 * Db()->dimtxt(), 1e-9);
}

TEST_F(Symbols, DatumFailuresLeaveNothing) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  struct Case {
    const char* name;
    std::wstring script;
    const char* message;
  } cases[] = {
      {"Esc at the identifier", L"TVX_DATUMSYM\n>> esc\n", nullptr},
      {"Enter at the target", L"TVX_DATUMSYM\nA\n\n", nullptr},
      {"Esc at the target", L"TVX_DATUMSYM\nA\n>> esc\n", nullptr},
      {"Enter at the base point", L"TVX_DATUMSYM\nA\n>> move 50,0\n50,0\n\n", nullptr},
      {"a base point on the line is asked again, then Esc", L"TVX_DATUMSYM\nA\n>> move 50,0\n50,0\n70,0\n>> esc\n",
       "引出線の始点と2点目までの距離が短すぎます."},
      {"Esc in the further points", L"TVX_DATUMSYM\nA\n>> move 50,0\n50,0\n60,-20\n>> esc\n", nullptr},
      {"Enter with one point only", L"TVX_DATUMSYM\nA\n200,200\n\n", nullptr},
      {"the same point twice, then Esc", L"TVX_DATUMSYM\nA\n200,200\n210,210\n210,210\n>> esc\n",
       "同じポイントを指示されました."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.script);
    Seen s = Look();
    EXPECT_EQ(s.entities, 1) << Log();
    EXPECT_EQ(AnonymousBlocks(), 0);
    if (c.message) EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
  }
}

TEST_F(Symbols, DatumInPaperSpace) {
  // TILEMODE 0: everything goes to paper space.
  resbuf tile{};
  tile.restype = RTSHORT;
  tile.resval.rint = 0;
  acedSetVar(L"TILEMODE", &tile);
  int modelBefore = Look().entities;
  Run(L"TVX_DATUMSYM\n\n500,500\n510,500\n\n");
  EXPECT_EQ(Look().entities, modelBefore);
  AcDbBlockTable* bt = nullptr;
  AcDbObjectId paper;
  Db()->getBlockTable(bt, AcDb::kForRead);
  bt->getAt(ACDB_PAPER_SPACE, paper);
  bt->close();
  Seen ps = Look(paper);
  EXPECT_EQ(ps.leaders.size(), 1u) << Log();
  EXPECT_EQ(ps.symbols.size(), 1u);
  std::string path = tvxtest::SandboxDir() + "/datum.dxf";
  ASSERT_EQ(Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  EXPECT_EQ(edittest::EzdxfAudit(path), "");
}

const std::wstring kFrame = L">> set 101 {\\Fgdt;j}%%v0.05%%vA\n>> ok\n";

TEST_F(Symbols, ToleranceFrameLandingBySide) {
  struct Case {
    const char* name;
    std::wstring script;
    std::string leader;
    bool right;
  } cases[] = {
      {"from the left: landing to the right", L"0,0\n10,10\n\n", "0,0 12.5,10", true},
      {"from the right by a little: still to the right", L"0,0\n-3,10\n\n", "0,0 -0.5,10", true},
      {"from the right by more than landing and half the frame", L"60,0\n0,10\n\n", "60,0 -2.5,10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(L"TVX_TOLSYM\n" + kFrame + c.script);
    Seen s = Look();
    ASSERT_EQ(s.leaders.size(), 1u) << Log();
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.leaders[0], c.leader);
    AcDbFcf* frame = nullptr;
    ASSERT_EQ(acdbOpenObject(frame, s.frames[0], AcDb::kForRead), Acad::eOk);
    AcDbExtents box;
    frame->getGeomExtents(box);
    ACHAR* text = frame->text();
    EXPECT_STREQ(text, L"{\\Fgdt;j}%%v0.05%%vA");
    acutDelString(text);
    // No record of the command's own: the host's overrides and the object scale only.
    resbuf* xdata = frame->xData(nullptr);
    for (resbuf* rb = xdata; rb; rb = rb->rbnext)
      if (rb->restype == 1001) {
        std::wstring app = rb->resval.rstring;
        EXPECT_TRUE(app == L"ACAD" || app == L"TVXOBJSC" || app == L"TVXDWGSC") << rb->resval.rstring;
      }
    acutRelRb(xdata);
    frame->close();
    AcDbLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, s.leader, AcDb::kForRead), Acad::eOk);
    AcGePoint3d end = leader->lastVertex();
    EXPECT_EQ(leader->annotationObjId(), s.frames[0]);
    leader->close();
    // The frame starts at the landing end, or ends there when the landing runs to the left.
    EXPECT_NEAR(c.right ? box.minPoint().x : box.maxPoint().x, end.x, 1e-9);
    EXPECT_NEAR((box.minPoint().y + box.maxPoint().y) / 2, end.y, 1e-9);
  }
}

TEST_F(Symbols, ToleranceOnTargetsAndItsEarlyEnds) {
  // A radius dimension off the X axis: along the dimension line to the base point's level, then the
  // landing beside the base point (the base point itself is not a vertex).
  Add(new AcDbRadialDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0), 5));
  Run(L"TVX_TOLSYM\n" + kFrame + L">> move 0,12\n0,12\n20,30\n\n");
  Seen s = Look();
  ASSERT_EQ(s.leaders.size(), 1u) << Log();
  EXPECT_EQ(s.leaders[0], "0,10 0,30 22.5,30");
  // A line with the arrow beyond its end: an extension line without the datum's widening.
  ASSERT_NE(tvx_doc_new(), nullptr);
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  Run(L"TVX_TOLSYM\n" + kFrame + L">> move 50,0\n50,0\n120,-20\n\n");
  s = Look();
  ASSERT_EQ(s.leaders.size(), 1u) << Log();
  EXPECT_EQ(s.leaders[0], "120,0 122.5,-20");
  EXPECT_EQ(s.extensions.back(), "LINE 100.625,0 121.25,0");
  // An extension line of a dimension inside a scaled block reference.
  ASSERT_NE(tvx_doc_new(), nullptr);
  AddDimensionInBlock();
  Run(L"TVX_TOLSYM\n" + kFrame + L">> move 200,120\n200,120\n210,170\n\n");
  s = Look();
  ASSERT_EQ(s.leaders.size(), 1u) << Log();
  EXPECT_EQ(s.leaders[0], "200,170 212.5,170");
  EXPECT_EQ(s.extensions.back(), "LINE 200,143.125 200,171.25");
  std::string path = tvxtest::SandboxDir() + "/tolsym.dxf";
  ASSERT_EQ(Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  EXPECT_EQ(edittest::EzdxfAudit(path), "");
  // An empty frame or a cancelled dialog ends before any pick; Esc later leaves nothing.
  for (const std::wstring& script : {std::wstring(L"TVX_TOLSYM\n>> ok\n0,0\n"), std::wstring(L"TVX_TOLSYM\n>> cancel\n"),
                                     L"TVX_TOLSYM\n" + kFrame + L"0,0\n>> esc\n"}) {
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(script);
    EXPECT_EQ(Look().entities, 0) << Log();
  }
}

// The previews at the base-point prompt: the extension line, the live leader and the symbol or
// frame at the cursor are drawn into the input's drawing context, and the input point stays the
// cursor's at every move.
TEST_F(Symbols, PreviewsDrawAtTheCursorAndLeaveTheInputPoint) {
  struct Case {
    const char* name;
    std::wstring script;
    std::vector<std::string> lines;  // line records the last move drew
    const char* symbolClass;
  } cases[] = {
      {"datum", L"TVX_DATUMSYM\nB\n",
       {"100.625,0 " + edittest::Num(120 + kBeyond) + ",0", "120,0 120,-20"}, "AcDbBlockReference"},
      {"tolerance", L"TVX_TOLSYM\n" + kFrame, {"100.625,0 121.25,0", "120,0 120,-20", "120,-20 122.5,-20"},
       "AcDbFcf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
    dimentry::InputWatch watch;
    Run(c.script + L">> move 50,0\n50,0\n>> move 120,-20\n>> esc\n");
    ASSERT_FALSE(watch.moves.empty()) << Log();
    for (const auto& m : watch.moves) EXPECT_EQ(P(m.computed), P(m.raw));
    const auto& last = watch.moves.back();
    EXPECT_EQ(P(last.raw), "120,-20");
    std::vector<std::string> lines;
    bool symbol = false;
    for (const TvxDrawRecord& r : last.drawn) {
      if (r.text == L"AcDbLine" && r.points.size() == 2) lines.push_back(P(r.points[0]) + " " + P(r.points[1]));
      if (r.text == tvx_from_utf8(c.symbolClass)) symbol = true;
    }
    for (const std::string& line : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_TRUE(symbol);
    EXPECT_EQ(Look().entities, 1);  // Esc: nothing stays
  }
}

}  // namespace
