// TVX_CHAMFER driven by cursor moves and clicks, with the whole system loaded.
#include <cmath>
#include <set>

#include "edit_module_fixture.h"
#include "tvx_settings.h"

namespace {

using edittest::EditModule;

std::wstring g_statusAtEnd;
// Runs when the script has been used up while the command still waits: the status bar as the
// command left it after its last chamfer; then the input ends.
bool CaptureStatus(const std::wstring&, std::wstring*) {
  g_statusAtEnd = tvx_status_text();
  return false;
}

class ChamferCommand : public EditModule {
 protected:
  void SetUp() override {
    EditModule::SetUp();
    g_statusAtEnd = L"<none>";
    tvx_events_set_refill(&CaptureStatus);
  }
  void TearDown() override {
    tvx_events_set_refill(nullptr);
    EditModule::TearDown();
  }
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
  static AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    ms->close();
    return id;
  }
  static void SetObjectScale(AcDbObjectId id, const wchar_t* scale) {
    acdbRegApp(L"TVXOBJSC");
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, scale, 0);
    object->setXData(xdata);
    acutRelRb(xdata);
    object->close();
  }
  static void SetReal(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  static double Real(const wchar_t* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint;
  }
  static int Short(const wchar_t* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.resval.rint;
  }
  static std::string Line(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return "<gone>";
    auto fmt = [](const AcGePoint3d& p) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g,%g", std::round(p.x * 1e6) / 1e6 + 0.0, std::round(p.y * 1e6) / 1e6 + 0.0);
      return std::string(buf);
    };
    std::string text = fmt(line->startPoint()) + " " + fmt(line->endPoint());
    line->close();
    return text;
  }
  // The lines added by the command, each with its ends in either order as "a b|b a".
  static std::vector<AcDbObjectId> NewLines(const std::set<AcDbObjectId>& before) {
    std::vector<AcDbObjectId> added;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      AcDbEntity* e = nullptr;
      if (before.count(id) || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (AcDbLine::cast(e)) added.push_back(id);
      e->close();
    }
    delete it;
    ms->close();
    return added;
  }
  static std::set<AcDbObjectId> Ids(std::initializer_list<AcDbObjectId> ids) { return std::set<AcDbObjectId>(ids); }
  static bool SameSegment(const std::string& line, const std::string& a, const std::string& b) {
    return line == a + " " + b || line == b + " " + a;
  }
  static std::vector<std::wstring> MenRecord(AcDbObjectId id) { return edittest::MenRecord(id); }
  static std::wstring Handle(AcDbObjectId id) { return edittest::HandleText(id); }
  // Two clicks: one on each element of the corner at (10,0).
  static constexpr const wchar_t* kTwoPicks = L">> move 5,0\n>> click left 5,0\n>> move 10,5\n>> click left 10,5\n";
};

TEST_F(ChamferCommand, TwoPointDesignationWithEachTrimOption) {
  struct Case {
    const wchar_t* press;  // the panel's two-point option, none for 0
    const char* first;
    const char* second;
    int flag1, flag2, trimMode;
  };
  const Case cases[] = {
      {L"", "0,0 8,0", "10,3 10,10", 1, 1, 1},
      {L">> press 1要素目ﾄﾘﾑ\n", "0,0 8,0", "10,0 10,10", 1, 0, 1},
      // The second element only: the elements go to the host reversed with the distances swapped,
      // so each distance still belongs to its element.
      {L">> press 2要素目ﾄﾘﾑ\n", "0,0 10,0", "10,3 10,10", 1, 0, 1},
      {L">> press 4007\n", "0,0 10,0", "10,0 10,10", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
    SetReal(L"CHAMFERA", 2);
    SetReal(L"CHAMFERB", 3);
    std::wstring script = std::wstring(L"TVX_CHAMFER\n>> target TVXCAD\n") + c.press + kTwoPicks;
    std::set<AcDbObjectId> before = Ids({a, b});
    Run(script);
    EXPECT_EQ(Line(a), c.first);
    EXPECT_EQ(Line(b), c.second);
    std::vector<AcDbObjectId> added = NewLines(before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(SameSegment(Line(added[0]), "8,0", "10,3")) << Line(added[0]);
    EXPECT_EQ(MenRecord(added[0]),
              (std::vector<std::wstring>{L"1001:TVX_MEN_XD", L"1005:" + Handle(a), L"1070:" + std::to_wstring(c.flag1),
                                         L"1005:" + Handle(b), L"1070:" + std::to_wstring(c.flag2)}));
    EXPECT_EQ(Short(L"TRIMMODE"), c.trimMode);
    EXPECT_DOUBLE_EQ(Real(L"CHAMFERA"), 2.0);
    EXPECT_DOUBLE_EQ(Real(L"CHAMFERB"), 3.0);
    // Clean drawing for the next row.
    for (AcDbObjectId id : {a, b, added[0]}) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
    }
  }
}

// A click where the pick box finds nothing but the cursor's surroundings hold both elements takes
// both at once.
TEST_F(ChamferCommand, OnePointDesignationTakesBothElements) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  SetReal(L"CHAMFERA", 2);
  SetReal(L"CHAMFERB", 2);
  Run(L"TVX_CHAMFER\n>> move 8.5,1.5\n>> click left 8.5,1.5\n");
  EXPECT_EQ(Line(a), "0,0 8,0");
  EXPECT_EQ(Line(b), "10,2 10,10");
  EXPECT_EQ(NewLines(Ids({a, b})).size(), 1u);
  EXPECT_EQ(Short(L"TRIMMODE"), 1);
}

// A distance too large changes nothing, also right after a chamfer of the same run, which stays.
TEST_F(ChamferCommand, DistanceTooLargeTakesBackOnlyThatAttempt) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  AcDbObjectId c = AddLine(20, 0, 21, 0), d = AddLine(21, 0, 21, 1);
  SetReal(L"CHAMFERA", 2);
  SetReal(L"CHAMFERB", 2);
  Run(std::wstring(L"TVX_CHAMFER\n") + kTwoPicks + L">> move 20.5,0\n>> click left 20.5,0\n>> move 21,0.5\n>> click left 21,0.5\n");
  EXPECT_EQ(Line(a), "0,0 8,0");
  EXPECT_EQ(Line(b), "10,2 10,10");
  EXPECT_EQ(Line(c), "20,0 21,0");
  EXPECT_EQ(Line(d), "21,0 21,1");
  EXPECT_EQ(NewLines(Ids({a, b, c, d})).size(), 1u);
  EXPECT_NE(tvx_transcript().find(L"距離 が大きすぎます"), std::wstring::npos);
  // U after the command takes the whole command back.
  Run(L"U\n");
  EXPECT_EQ(Line(a), "0,0 10,0");
  EXPECT_EQ(NewLines(Ids({a, b, c, d})).size(), 0u);
}

// Zero distances bring the elements to their corner without a chamfer line.
TEST_F(ChamferCommand, ZeroDistanceMakesASharpCorner) {
  AcDbObjectId a = AddLine(0, 0, 8, 0), b = AddLine(10, 2, 10, 10);
  SetReal(L"CHAMFERA", 0);
  SetReal(L"CHAMFERB", 0);
  Run(L"TVX_CHAMFER\n>> move 5,0\n>> click left 5,0\n>> move 10,5\n>> click left 10,5\n");
  EXPECT_EQ(Line(a), "0,0 10,0");
  EXPECT_EQ(Line(b), "10,0 10,10");
  EXPECT_EQ(NewLines(Ids({a, b})).size(), 0u);
}

// Distances are paper lengths of the first element's object scale: at 1:2 the chamfer is half the
// typed distance; elements of different scales show the warning and use the first one's.
TEST_F(ChamferCommand, ObjectScaleOfTheFirstElement) {
  struct Case {
    const wchar_t* first;
    const wchar_t* second;
    const char* firstAfter;
    const wchar_t* status;
  };
  const Case cases[] = {
      {L"1:2", L"1:2", "0,0 9,0", L""},
      {L"1:2", L"1:1", "0,0 9,0", L"異なる尺度です(1:2が使用されます)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.status));
    AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
    SetObjectScale(a, c.first);
    SetObjectScale(b, c.second);
    SetReal(L"CHAMFERA", 2);
    SetReal(L"CHAMFERB", 2);
    Run(std::wstring(L"TVX_CHAMFER\n") + kTwoPicks);
    EXPECT_EQ(Line(a), c.firstAfter);
    EXPECT_EQ(g_statusAtEnd, c.status);
    // The typed distances stay as typed.
    EXPECT_DOUBLE_EQ(Real(L"CHAMFERA"), 2.0);
    for (AcDbObjectId id : {a, b}) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
    }
  }
}

// "Input every time" is kept in the common settings when the command ends.
TEST_F(ChamferCommand, InputEveryTimeIsKept) {
  Run(L"TVX_CHAMFER\n>> target TVXCAD\n>> press 毎回行う\n>> esc\n");
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxInputR2", -1), 1);
  Run(L"TVX_CHAMFER\n>> target TVXCAD\n>> press 毎回行う\n>> esc\n");
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxInputR2", -1), 0);
}

}  // namespace
