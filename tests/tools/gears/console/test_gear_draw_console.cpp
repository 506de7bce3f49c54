// IVGDR's drawing in whole sessions: the outline of a checked gear, placed at the picked point,
// grouped on request, at the current object scale; a cancelled placement leaves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;
using edittest::TvxcadRun;

// z = 20, m = 2, x = 0, da = 44, df = 35, no fillets; `extra` lines go before OK.
std::string Gear(const std::string& extra = "") {
  return "IVGDR\n>> set 106 20\n>> set 109 20\n>> set 110 2\n>> set 117 3\n>> set 118 3.5\n>> press 126\n"
         ">> set 116 0\n>> set 121 44\n>> set 122 35\n>> set 123 0\n>> set 124 0\n" +
         extra + ">> ok\n";
}

struct Outline {
  int splines = 0, lines = 0, groups = 0, grouped = 0;
  std::map<std::wstring, int> scales;  // object scale stamp → count
  std::map<long, int> arcRadii;  // radius · 1000 → count
  std::vector<AcGePoint3d> centres;
  std::vector<int> lineColours;
  std::vector<std::wstring> lineTypes;
  AcGePoint3d lineMid;
};

Outline Read(const std::string& path) {
  Outline o;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return o;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return o;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbSpline::cast(e)) ++o.splines;
    if (resbuf* xd = e->xData(L"TVXOBJSC")) {
      for (resbuf* r = xd; r; r = r->rbnext)
        if (r->restype == 1000) ++o.scales[r->resval.rstring];
      acutRelRb(xd);
    }
    if (auto* a = AcDbArc::cast(e)) {
      ++o.arcRadii[std::lround(a->radius() * 1000)];
      o.centres.push_back(a->center());
    }
    if (auto* l = AcDbLine::cast(e)) {
      ++o.lines;
      o.lineColours.push_back(l->colorIndex());
      ACHAR* type = l->linetype();
      o.lineTypes.push_back(type);
      acutDelString(type);
      o.lineMid = l->startPoint() + (l->endPoint() - l->startPoint()) / 2;
    }
    e->close();
  }
  delete it;
  ms->close();
  AcDbDictionary* groups = nullptr;
  if (db.getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
    AcDbDictionaryIterator* g = groups->newIterator();
    for (; g && !g->done(); g->next()) {
      AcDbGroup* group = nullptr;
      if (acdbOpenObject(group, g->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      ++o.groups;
      o.grouped += static_cast<int>(group->numEntities());
      group->close();
    }
    delete g;
    groups->close();
  }
  return o;
}

// Placed at (100, 50): per tooth two flanks, two tip and two root arcs, all about the picked
// point; the centre lines in red through it, of the line type CENS once loaded; 120 members in the
// one group, the lines not.
TEST(GearDrawConsole, OutlinePlacedAtThePickedPointAndGrouped) {
  const std::string load =
      "-LINETYPE L CENS " + tvx_to_utf8(tvx_to_windows(tvxtest::BinDir() + "/TX.LIN")) + "\n\n";
  TvxcadRun run = RunTvxcad("gear_placed", load + Gear(">> check 100 1\n") + "100,50\n", {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_NE(run.transcript.find("配置点を指示："), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find(" UCSToWCS -1000.000, -1000.000"), std::string::npos) << run.transcript;
  Outline o = Read(run.dxf);
  EXPECT_EQ(o.splines, 40);
  EXPECT_EQ(o.arcRadii, (std::map<long, int>{{17500, 40}, {22000, 40}}));
  for (const AcGePoint3d& c : o.centres) EXPECT_LT(c.distanceTo(AcGePoint3d(100, 50, 0)), 1e-9);
  EXPECT_EQ(o.lines, 2);
  EXPECT_EQ(o.lineColours, (std::vector<int>{1, 1}));
  EXPECT_EQ(o.lineTypes, (std::vector<std::wstring>{L"CENS", L"CENS"}));
  EXPECT_LT(o.lineMid.distanceTo(AcGePoint3d(100, 50, 0)), 1e-9);
  EXPECT_EQ(o.groups, 1);
  EXPECT_EQ(o.grouped, 120);
}

// "1/1" at DIMSCALE 2 draws twice as large, stamped "1/1" by the scale module, and without the
// flag makes no group; "1/2" at DIMSCALE 2 keeps the true size; fillets trim every flank; a tip
// fillet too large for the tooth draws nothing; a cancelled drag leaves nothing, and U takes back a
// placed gear.
TEST(GearDrawConsole, ScaleFilletsCancelAndUndo) {
  struct Case {
    const char* what;
    std::string setup, boxes, after;
    std::map<long, int> radii;
    int stamped;
    const char* message;
  } cases[] = {
      {"1/1 at 2", "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/1\")\n", "", "0,0\n", {{35000, 40}, {44000, 40}}, 122,
       nullptr},
      {"1/2 at 2", "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n", "", "0,0\n", {{17500, 40}, {22000, 40}}, 122,
       nullptr},
      {"fillets", "", ">> set 123 0.5\n>> set 124 0.5\n", "0,0\n", {{500, 80}, {17500, 40}, {22000, 40}}, 0, nullptr},
      {"tip fillet too large", "", ">> set 123 5\n", "", {}, 0, "歯先Ｒが間違っています!!"},
      {"cancelled", "", "", ">> esc\n", {}, 0, nullptr},
      {"undone", "", "", "0,0\nU\n", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TvxcadRun run = RunTvxcad("gear_scaled", c.setup + Gear(c.boxes) + c.after, {}, 60);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    if (c.message) EXPECT_NE(run.transcript.find(c.message), std::string::npos) << run.transcript;
    Outline o = Read(run.dxf);
    EXPECT_EQ(o.arcRadii, c.radii);
    EXPECT_EQ(o.splines, c.radii.empty() ? 0 : 40);
    EXPECT_EQ(o.lines, c.radii.empty() ? 0 : 2);
    EXPECT_EQ(o.groups, 0);
    for (const std::wstring& type : o.lineTypes) EXPECT_EQ(type, L"ByLayer");  // CENS not loaded
    int stamped = 0;
    for (const auto& [scale, count] : o.scales) stamped += scale == L"1/1" || scale == L"1/2" ? count : 0;
    EXPECT_EQ(stamped, c.stamped);
  }
}

}  // namespace
