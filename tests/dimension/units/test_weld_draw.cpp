// The welding-symbol drawing on a document: frame, layout, basic symbols of both sides, texts, the
// leader, the block and its reference, the records, and undo of the whole group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "test_support.h"
#include "tvx_numeric.h"
#include "tvx_symtab.h"
#include "tvx_xdata.h"
#include "weld_data.h"
#include "weld_draw.h"
#include "weld_fixture.h"
#include "weld_tables.h"

namespace {

class WeldDraw : public WeldDrawingTest {
 protected:
  void SetUp() override {
    WeldDrawingTest::SetUp();
    settings_.Load();
    info_.m_standard = L"JIS Z3021:1981";
    info_.m_upper.SURFACED = info_.m_lower.SURFACED = L"なし";
  }

  bool Create(const AcGePoint3d& tip, const AcGePoint3d& start, double s = 1, bool right = true) {
    CWeldDrawCtrl ctrl;
    bool ok = ctrl.CreateSymbol(info_, {tip, start}, s, right, settings_, symbol_);
    leader_ = ctrl.LeaderId();
    return ok;
  }
  AcDbObjectId BlockOf(AcDbObjectId ref) {
    AcDbBlockReference* r = nullptr;
    EXPECT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id = r->blockTableRecord();
    r->close();
    return id;
  }
  // The block's entities, described; `check` sees each entity too.
  std::vector<std::string> BlockEntities(AcDbObjectId ref, std::function<void(AcDbEntity*)> check = nullptr) {
    std::vector<std::string> out;
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, BlockOf(ref), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      it->getEntity(e, AcDb::kForRead);
      out.push_back(Describe(e));
      if (check) check(e);
      e->close();
    }
    delete it;
    block->close();
    return out;
  }
  // Entities drawn for the current info at K = (0, 0) as BuildSymbol gives them (no preview).
  std::vector<std::string> Built(bool right = true, double s = 1) {
    CWeldDrawCtrl ctrl;
    WeldEntityList list;
    EXPECT_TRUE(ctrl.BuildSymbol(info_, {{-10, -10, 0}, {0, 0, 0}}, s, right, list, settings_, false));
    std::vector<std::string> out;
    for (AcDbEntity* e : list) out.push_back(Describe(e));
    Weld_DeleteEntities(list);
    return out;
  }
  static bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  static std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += e + "\n";
    return s;
  }

  CWeldSettings settings_;
  CWeldSymInfo info_;
  AcDbObjectId symbol_, leader_;
};

TEST_F(WeldDraw, NoSymbolIsAReferenceLineOfTheMinimumLength) {
  ASSERT_TRUE(Create({0, 0, 0}, {20, 10, 0}));
  EXPECT_EQ(BlockEntities(symbol_), (std::vector<std::string>{"LINE 0,0 15,0"}));
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, symbol_, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->position(), AcGePoint3d(20, 10, 0));
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 1);
  ref->close();
  AcDbLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, leader_, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(leader->numVertices(), 2);
  EXPECT_EQ(leader->vertexAt(0), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(leader->vertexAt(1), AcGePoint3d(20, 10, 0));
  EXPECT_DOUBLE_EQ(leader->dimscale(), 1);
  EXPECT_DOUBLE_EQ(leader->dimasz(), 3.5);
  AcDbObjectId arrow;
  ASSERT_EQ(Tvx_GetBlockId(arrow, L"ARRI", db_), Acad::eOk);  // loaded from the arrow drawing
  EXPECT_EQ(leader->dimldrblk(), arrow);
  leader->close();
  resbuf* child = Xdata(leader_, Weld_GetChildAppName());
  TCHAR owner[256];
  EXPECT_TRUE(Weld_GetParentSymbol(child, owner));
  EXPECT_EQ(std::wstring(owner), Handle(symbol_));
  acutRelRb(child);
  EXPECT_EQ(ArrowsList(symbol_).size(), 4u);
  resbuf* sym = Xdata(symbol_, Weld_GetSymAppName());
  EXPECT_TRUE(Weld_HasSymbolData(sym));
  acutRelRb(sym);
}

// Every basic symbol of the base editions, alone on each side (467 opposite: the asymmetric ones
// move left) and in the pairings that share a leg. K = (0, 0), H = 6, k = 5, S = 3, X = 1; each
// list is the whole drawing: the reference line first, then the symbol.
TEST_F(WeldDraw, BasicSymbolsOnBothSides) {
  struct Case {
    int upper, lower;
    std::vector<std::string> entities;
  };
  const Case cases[] = {
      {437, 467, {"LINE 0,0 16,0", "ARC 3,5 r5 270>0", "ARC 15,5 r5 180>270"}},
      {467, 437, {"LINE 0,0 16,0", "ARC 3,-5 r5 0>90", "ARC 15,-5 r5 90>180"}},
      {439, 467, {"LINE 0,0 11,0", "LINE 3,5 3,0", "ARC 10,5 r5 180>270"}},
      {467, 439, {"LINE 0,0 11,0", "LINE 3,-5 3,0", "ARC 10,-5 r5 90>180"}},
      {456, 467, {"LINE 0,0 7,0", "LINE 3,6 3,0", "LINE 6,6 6,0"}},
      {520, 467, {"LINE 0,0 14,0", "LINE 3,5 8,0", "LINE 13,5 8,0"}},
      {467, 520, {"LINE 0,0 14,0", "LINE 3,-5 8,0", "LINE 13,-5 8,0"}},
      {472, 467, {"LINE 0,0 9,0", "LINE 3,5 3,0", "LINE 8,5 3,0"}},
      {459, 467, {"LINE 0,0 8,0", "LINE 3,6 3,0", "ARC 3,6 r4 270>0"}},
      {467, 459, {"LINE 0,0 8,0", "LINE 3,-6 3,0", "ARC 3,-6 r4 0>90"}},
      {516, 467, {"LINE 0,0 12,0", "LINE 7,2 7,0", "ARC 7,6 r4 180>0"}},
      {467, 516, {"LINE 0,0 12,0", "LINE 7,-2 7,0", "ARC 7,-6 r4 0>180"}},
      {444, 467, {"LINE 0,0 16,0", "ARC 3,0 r5 0>90", "ARC 15,0 r5 90>180"}},
      {467, 444, {"LINE 0,0 16,0", "ARC 3,0 r5 270>0", "ARC 15,0 r5 180>270"}},
      {442, 467, {"LINE 0,0 11,0", "LINE 3,5 3,0", "ARC 10,0 r5 90>180"}},
      {502, 467, {"LINE 0,0 9,0", "CPOLY 3,5 3,0 8,0"}},
      {467, 502, {"LINE 0,0 9,0", "CPOLY 3,-5 3,0 8,0"}},
      {470, 467, {"LINE 0,0 10,0", "POLY 3,0 3,3 9,3 9,0"}},
      {467, 488, {"LINE 0,0 10,0", "POLY 3,0 3,-3 9,-3 9,0"}},
      {434, 467, {"LINE 0,0 14.392305,0", "ARC 8.196152,-3 r6 30>150"}},
      {467, 434, {"LINE 0,0 14.392305,0", "ARC 8.196152,3 r6 210>330"}},
      {465, 467, {"LINE 0,0 24.78461,0", "ARC 8.196152,-3 r6 30>150", "ARC 18.588457,-3 r6 30>150"}},
      {510, 467, {"LINE 0,0 9,0", "CPOLY 3,5 3,0 8,0"}},
      {467, 510, {"LINE 0,0 9,0", "CPOLY 3,-5 3,0 8,0"}},
      {513, 467, {"LINE 0,0 9,0", "CPOLY 8,5 3,0 8,0"}},
      {467, 513, {"LINE 0,0 9,0", "CPOLY 3,-5 8,0 3,0"}},
      {490, 467, {"LINE 0,0 14,0", "LINE 3,5 8,0", "LINE 8,5 8,0", "LINE 8,0 13,5"}},
      {467, 431, {"LINE 0,0 14,0", "LINE 3,-10 13,0", "LINE 8,-10 8,0", "LINE 3,0 13,-10"}},
      {481, 467,
       {"LINE 0,0 24,0", "LINE 3,5 8,0", "LINE 8,5 8,0", "LINE 8,0 13,5", "LINE 13,5 18,0", "LINE 18,0 23,5",
        "LINE 18,0 18,5"}},
      {430, 467,
       {"LINE 0,0 24,0", "LINE 3,10 13,0", "LINE 8,10 8,0", "LINE 13,10 3,0", "LINE 13,10 23,0", "LINE 18,10 18,0",
        "LINE 23,10 13,0"}},
      // Pairings: double fillet and K groove share their leg at C; a fillet opposite an I is not
      // paired; two I symbols are centred; a spot on both sides is a six-armed star.
      {502, 502, {"LINE 0,0 9,0", "CPOLY 3,5 3,0 8,0", "CPOLY 3,-5 3,0 8,0"}},
      {502, 456, {"LINE 0,0 9,0", "CPOLY 3,5 3,0 8,0", "LINE 3,-6 3,0", "LINE 6,-6 6,0"}},
      {456, 456, {"LINE 0,0 7,0", "LINE 3,6 3,0", "LINE 6,6 6,0", "LINE 3,-6 3,0", "LINE 6,-6 6,0"}},
      {456, 472, {"LINE 0,0 9,0", "LINE 3,6 3,0", "LINE 6,6 6,0", "LINE 3,-5 3,0", "LINE 8,-5 3,0"}},
      {472, 472, {"LINE 0,0 9,0", "LINE 3,5 3,0", "LINE 8,5 3,0", "LINE 3,-5 3,0", "LINE 8,-5 3,0"}},
      {490, 490,
       {"LINE 0,0 14,0", "LINE 3,5 8,0", "LINE 8,5 8,0", "LINE 8,0 13,5", "LINE 3,-5 8,0", "LINE 8,-5 8,0",
        "LINE 8,0 13,-5"}},
      // Numbers the base class does not draw: nothing, no extent.
      {457, 436, {"LINE 0,0 4,0"}},
  };
  for (const Case& c : cases) {
    info_.m_upper.symbol = c.upper;
    info_.m_lower.symbol = c.lower;
    EXPECT_EQ(Built(), c.entities) << c.upper << "/" << c.lower;
  }
}

TEST_F(WeldDraw, TextsStackingAndContourMarks) {
  struct Case {
    const char* what;
    std::function<void(CWeldSideInfo&)> set;
    std::vector<std::string> entities;
  };
  const Case cases[] = {
      {"partial penetration V: the size text in a circle whose rightmost point is above the anchor",
       [](CWeldSideInfo& u) {
         u.symbol = 520;
         u.SIZE = L"6";
         u.PORTION = 1;
       },
       {"LINE 0,0 18.689512,0", "LINE 7.689512,5 12.689512,0", "LINE 17.689512,5 12.689512,0",
        "CIRCLE 4.844756,2.844756 r1.844756", "TEXT 6 4.844756,2.844756 h3 m42"}},
      {"fillet with leg pair, length, number and pitch",
       [](CWeldSideInfo& u) {
         u.symbol = 502;
         u.DEEPORLEGLEN = L"6";
         u.SIZE = L"9";
         u.LENGTH = L"50";
         u.LOT = L"3";
         u.PITCH = L"150";
       },
       {"LINE 0,0 32,0", "CPOLY 11.5,5 11.5,0 16.5,0", "TEXT (6X9) 10.5,1 h3 m21", "TEXT 50(3)-150 17.5,1 h3 m01"}},
      {"plug without a leg: (X10)",
       [](CWeldSideInfo& u) {
         u.symbol = 470;
         u.SIZE = L"10";
       },
       {"LINE 0,0 18.5,0", "POLY 11.5,0 11.5,3 17.5,3 17.5,0", "TEXT (X10) 10.5,1 h3 m21"}},
      {"bead: length X number - pitch",
       [](CWeldSideInfo& u) {
         u.symbol = 434;
         u.LENGTH = L"50";
         u.LOT = L"3";
         u.PITCH = L"150";
       },
       {"LINE 0,0 27.392305,0", "ARC 8.196152,-3 r6 30>150", "TEXT 50X3-150 14.392305,1 h3 m01"}},
      {"an I groove shows no size text",
       [](CWeldSideInfo& u) {
         u.symbol = 456;
         u.SIZE = L"6";
       },
       {"LINE 0,0 7,0", "LINE 3,6 3,0", "LINE 6,6 6,0"}},
      {"root gap inside the V at full depth, the angle stacked beyond it, convex mark and finish",
       [](CWeldSideInfo& u) {
         u.symbol = 520;
         u.GAP = L"2";
         u.ANG = L"60";
         u.SURFACED = L"凸";
         u.FINISHED = L"G";
       },
       {"LINE 0,0 14,0", "LINE 3,5 8,0", "LINE 13,5 8,0", "TEXT 2 8,3 h2 m11", "TEXT 60° 8,5.9 h3 m11",
        "ARC 8,2.871797 r8 60>120", "TEXT G 8,11.771797 h3 m11"}},
      {"bevel with an added fillet: no leg, texts left-aligned from the stem",
       [](CWeldSideInfo& u) {
         u.symbol = 472;
         u.GAP = L"2";
         u.ANG = L"60";
         u.SURFACED = L"凸";
         u.FINISHED = L"G";
         u.SUMINIKUADD = 1;
         u.ADDSIZE = L"4";
         u.ADDLENGTH = L"30";
       },
       {"LINE 0,0 16.944365,0", "LINE 10.5,5 5.5,0", "TEXT 2 6.5,3 h2 m01", "TEXT 60° 6.5,5.9 h3 m01",
        "POLY 5.5,0 5.5,14.8 10.5,9.8 5.5,9.8", "ARC 3.737417,8.037417 r8 15>75", "TEXT G 10.030667,14.330667 h3 m01",
        "TEXT 4 4.5,9.8 h3 m21", "TEXT 30 12.944365,9.8 h3 m01"}},
      {"flat mark along a fillet's slope, finishing text beyond it",
       [](CWeldSideInfo& u) {
         u.symbol = 502;
         u.SURFACED = L"平ら";
         u.FINISHED = L"C";
       },
       {"LINE 0,0 9.964823,0", "CPOLY 3,5 3,0 8,0", "LINE 3.307969,5.964823 8.964823,0.307969",
        "TEXT C 6.772792,3.772792 h3 m01"}},
      {"a contour なし draws nothing and a finishing text alone is not drawn",
       [](CWeldSideInfo& u) {
         u.symbol = 520;
         u.FINISHED = L"G";
       },
       {"LINE 0,0 14,0", "LINE 3,5 8,0", "LINE 13,5 8,0"}},
  };
  for (const Case& c : cases) {
    info_.m_upper = CWeldSideInfo();
    info_.m_upper.SURFACED = L"なし";
    c.set(info_.m_upper);
    EXPECT_EQ(Built(), c.entities) << c.what;
  }
  // A one-character gap in a bead stands on the line although its corner crosses the arc (H = 7);
  // a longer one is stacked.
  settings_.SetText(CWeldSettings::kWeldSymHightBase, L"7");
  info_.m_upper = CWeldSideInfo();
  info_.m_upper.SURFACED = L"なし";
  info_.m_upper.symbol = 434;
  info_.m_upper.GAP = L"3";
  EXPECT_TRUE(Contains(Built(), "TEXT 3 9.062178,1 h2 m11")) << Join(Built());
  info_.m_upper.GAP = L"10";
  EXPECT_TRUE(Contains(Built(), "TEXT 10 9.062178,4.4 h2 m11")) << Join(Built());
  settings_.SetText(CWeldSettings::kWeldSymHightBase, L"6");

  // The lower side mirrors the layout downwards: texts top-aligned below the line.
  info_.m_upper = CWeldSideInfo();
  info_.m_upper.SURFACED = L"なし";
  info_.m_lower.symbol = 520;
  info_.m_lower.GAP = L"2";
  info_.m_lower.LENGTH = L"50";
  EXPECT_EQ(Built(), (std::vector<std::string>{"LINE 0,0 18,0", "LINE 3,-5 8,0", "LINE 13,-5 8,0",
                                               "TEXT 50 14,-1 h3 m03", "TEXT 2 8,-3 h2 m13"}));
}

TEST_F(WeldDraw, FrameClearancesTailAndDirection) {
  info_.m_upper.symbol = info_.m_lower.symbol = 520;
  info_.SITEWORK = info_.AROUND = info_.TAIL = 1;
  info_.INSTRUCT1 = L"A";
  info_.INSTRUCT2 = L"B";
  info_.LINEFEED = 1;
  std::vector<std::string> right = {"LINE 0,0 18,0",   "SOLID 0,6 0,4 4,5", "LINE 0,6 0,0",
                                    "CIRCLE 0,0 r2",   "POLY 23,5 18,0 23,-5", "TEXT A 24,2.5 h3 m02",
                                    "TEXT B 24,-2.5 h3 m02", "LINE 7,5 12,0", "LINE 17,5 12,0",
                                    "LINE 7,-5 12,0",  "LINE 17,-5 12,0"};
  EXPECT_EQ(Built(true), right);
  std::vector<std::string> left = {"LINE 0,0 -18,0",   "SOLID 0,6 0,4 -4,5", "LINE 0,6 0,0",
                                   "CIRCLE 0,0 r2",    "POLY -23,5 -18,0 -23,-5", "TEXT A -24,2.5 h3 m22",
                                   "TEXT B -24,-2.5 h3 m22", "LINE -17,5 -12,0", "LINE -7,5 -12,0",
                                   "LINE -17,-5 -12,0", "LINE -7,-5 -12,0"};
  EXPECT_EQ(Built(false), left);
  // Site work alone: the lower symbol starts S + n from the start point, the upper S + Fw + n.
  info_.AROUND = 0;
  info_.m_lower.symbol = 502;
  std::vector<std::string> drawn = Built();
  EXPECT_TRUE(Contains(drawn, "LINE 7,5 12,0")) << Join(drawn);
  EXPECT_TRUE(Contains(drawn, "CPOLY 9,-5 9,0 14,0")) << Join(drawn);
  // Two tail lines at T = 4: t + T = 5.2 >= k, so the lines stand at E.y +/- 2.6.
  settings_.SetText(CWeldSettings::kTextHight, L"4");
  drawn = Built();
  EXPECT_TRUE(Contains(drawn, "TEXT A 24,2.6 h4 m02")) << Join(drawn);
  EXPECT_TRUE(Contains(drawn, "TEXT B 24,-2.6 h4 m02")) << Join(drawn);
}

// A full symbol made in one undo group: entity properties by kind, leader, reference, records; the
// scale leaves the block's geometry alone; undo takes everything back; the file passes the audit.
TEST_F(WeldDraw, CreateAddLeaderUndoAndTheSavedFile) {
  settings_.SetText(CWeldSettings::kTextColorName, L"3");
  settings_.SetText(CWeldSettings::kWeldSymColorName, L"255,0,0");
  settings_.m_nLineWeight = 35;
  info_.m_upper.symbol = 502;
  info_.m_upper.SIZE = L"6";
  info_.AROUND = 1;
  db_->tvxBeginUndoGroup(L"TEST");
  ASSERT_TRUE(Create({0, 0, 0}, {20, 10, 0}, 2));
  AcDbObjectId first = symbol_, firstLeader = leader_;
  CWeldDrawCtrl more;
  ASSERT_TRUE(more.AddLeader(first, {{20, 10, 0}, {30, 0, 0}}, 2, settings_));
  db_->tvxEndUndoGroup();

  WeldLineProperties line;
  Weld_ResolveLineProperties(settings_, false, line);
  std::vector<std::string> kinds;
  std::vector<std::string> atTwo = BlockEntities(first, [&](AcDbEntity* e) {
    EXPECT_EQ(e->layerId(), line.layer);
    std::string kind = AcDbText::cast(e) ? "text" : (AcDbLine::cast(e) ? "line" : "symbol");
    if (kind == "text") {
      EXPECT_EQ(e->colorIndex(), 3);
    } else if (kind == "line") {
      EXPECT_EQ(e->color(), line.color);
      EXPECT_EQ(e->linetypeId(), line.linetype);
      EXPECT_EQ(static_cast<int>(e->lineWeight()), line.lineWeight);
    } else {
      EXPECT_EQ(e->color().red(), 255);
      EXPECT_EQ(e->color().green(), 0);
      EXPECT_EQ(static_cast<int>(e->lineWeight()), 35);
      EXPECT_EQ(e->linetypeId(), line.linetype);
    }
    kinds.push_back(kind);
  });
  // The list goes into the block last entity first.
  EXPECT_EQ(kinds, (std::vector<std::string>{"text", "symbol", "symbol", "line"}));
  // The block holds the symbol at scale 1 with the start point at its origin.
  ASSERT_TRUE(Create({0, 0, 0}, {50, 10, 0}, 1));
  EXPECT_EQ(atTwo, BlockEntities(symbol_));
  EXPECT_EQ(atTwo.back(), "LINE 0,0 13.5,0");

  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->position(), AcGePoint3d(20, 10, 0));
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2);
  ref->close();
  AcDbLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, firstLeader, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(leader->dimscale(), 2);
  EXPECT_DOUBLE_EQ(leader->dimasz(), 3.5);
  EXPECT_EQ(leader->dimclrd(), line.color);
  leader->close();
  // The added leader starts at the last point picked and ends at the symbol.
  ASSERT_EQ(acdbOpenObject(leader, more.LeaderId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(leader->firstVertex(), AcGePoint3d(30, 0, 0));
  EXPECT_EQ(leader->lastVertex(), AcGePoint3d(20, 10, 0));
  leader->close();
  EXPECT_EQ(ArrowsList(first), (std::vector<std::wstring>{L"1001:TVX_WELDARROWSLIST", L"1002:{",
                                                           L"1005:" + Handle(firstLeader),
                                                           L"1005:" + Handle(more.LeaderId()), L"1002:}"}));

  if (!tvxtest::EzdxfPython().empty()) {
    std::string file = tvxtest::SandboxDir() + "/weld.dxf";
    ASSERT_EQ(db_->saveAs(tvx_from_utf8(file).c_str()), Acad::eOk);
    std::string out;
    int rc = tvxtest::RunEzdxf("weld",
                               "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "a = doc.audit()\n"
                               "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
                               "m = doc.modelspace()\n"
                               "print(len(m.query('INSERT')), len(m.query('LEADER')))\n",
                               file, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out, "2 3\n");
  }

  // Undo of the first group takes back the first symbol, its block, its leaders and records.
  ASSERT_TRUE(db_->tvxUndoLastGroup());  // the second symbol (outside the group)
  ASSERT_TRUE(db_->tvxUndoLastGroup());
  AcDbEntity* gone = nullptr;
  EXPECT_NE(acdbOpenObject(gone, first, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(acdbOpenObject(gone, firstLeader, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(acdbOpenObject(gone, more.LeaderId(), AcDb::kForRead), Acad::eOk);
}

// A symbol whose block a copy shares gets a new block when it is changed; the copy keeps its look.
TEST_F(WeldDraw, ModifyReplacesOrRefillsTheBlock) {
  info_.m_upper.symbol = 520;
  ASSERT_TRUE(Create({0, 0, 0}, {20, 10, 0}));
  AcDbObjectId block = BlockOf(symbol_);
  AcDbObjectId copy = Reference(block, AcGePoint3d(60, 10, 0));
  std::vector<std::string> before = BlockEntities(copy);
  info_.m_upper.symbol = 502;
  CWeldDrawCtrl ctrl;
  ASSERT_TRUE(ctrl.ModifySymbol(symbol_, block, {20, 10, 0}, 1, true, info_, settings_));
  EXPECT_NE(BlockOf(symbol_), block);
  EXPECT_EQ(BlockEntities(copy), before);
  EXPECT_EQ(BlockEntities(symbol_), (std::vector<std::string>{"CPOLY 3,5 3,0 8,0", "LINE 0,0 9,0"}));
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, BlockOf(symbol_), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::wstring(rec->getName()).substr(0, 2), L"*D");
  rec->close();
  // Alone on its block: the block is refilled in place; a lower number reads back from the record.
  AcDbObjectId own = BlockOf(symbol_);
  info_.m_upper.symbol = 467;
  ASSERT_TRUE(ctrl.ModifySymbol(symbol_, own, {20, 10, 0}, -2, false, info_, settings_));
  EXPECT_EQ(BlockOf(symbol_), own);
  EXPECT_EQ(BlockEntities(symbol_), (std::vector<std::string>{"LINE 0,0 -15,0"}));
  resbuf* sym = Xdata(symbol_, Weld_GetSymAppName());
  EXPECT_EQ(Tvx_GetXdataInt(sym, L"RIGHTLEFT", -1), 0);
  acutRelRb(sym);
}

// The preview of a new symbol: the leader as loose pieces, the symbol at the cursor and, from the
// third point on, a ghost at the last point picked, listed first.
TEST_F(WeldDraw, PreviewFollowsTheCursorWithAGhost) {
  CWeldDrawCtrl ctrl;
  WeldEntityList list;
  ASSERT_TRUE(ctrl.BuildSymbol(info_, {{0, 0, 0}, {20, 10, 0}}, 1, true, list, settings_, true));
  EXPECT_EQ(Describe(list.back()), "LINE 20,10 35,10");
  Weld_DeleteEntities(list);
  ASSERT_TRUE(ctrl.BuildSymbol(info_, {{0, 0, 0}, {20, 10, 0}, {40, 10, 0}}, 1, true, list, settings_, true));
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(Describe(list.front()), "LINE 20,10 35,10");
  AcCmColor ghost;
  Tvx_GetGhostColor(ghost);
  EXPECT_EQ(list.front()->color(), ghost);
  EXPECT_EQ(Describe(list.back()), "LINE 40,10 55,10");
  EXPECT_TRUE(Contains([&] {
    std::vector<std::string> d;
    for (AcDbEntity* e : list) d.push_back(Describe(e));
    return d;
  }(), "LINE 0,0 20,10"));
  Weld_DeleteEntities(list);
  ASSERT_TRUE(ctrl.PreviewLeader({{20, 10, 0}, {30, 0, 0}, {35, -5, 0}}, 1, list, settings_));
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(Describe(list.front()), "LINE 30,0 20,10");
  Weld_DeleteEntities(list);
}

}  // namespace
