// TVX_FILLET, TVX_FILLEDIT and TVX_CHAMEDIT driven by cursor moves and clicks with the whole system
// loaded; the corner record on the new arcs and lines.
#include <cmath>
#include <set>

#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

using edittest::EditModule;

class CornerCommands : public EditModule {
 protected:
  static AcDbObjectId Add(AcDbEntity* e) { return edittest::AddToModelSpace(e); }
  static AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  static void SetReal(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  static int Short(const wchar_t* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.resval.rint;
  }
  static std::string Fmt(const AcGePoint3d& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", std::round(p.x * 1e4) / 1e4 + 0.0, std::round(p.y * 1e4) / 1e4 + 0.0);
    return buf;
  }
  static std::string Describe(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "<gone>";
    std::string text;
    if (auto* line = AcDbLine::cast(e)) {
      text = Fmt(line->startPoint()) + " " + Fmt(line->endPoint());
    } else if (auto* arc = AcDbArc::cast(e)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " r%g %g..%g", std::round(arc->radius() * 1e4) / 1e4,
                    std::round(arc->startAngle() * 180 / M_PI * 1e3) / 1e3, std::round(arc->endAngle() * 180 / M_PI * 1e3) / 1e3);
      text = "ARC " + Fmt(arc->center()) + buf;
    } else if (auto* x = AcDbXline::cast(e)) {
      text = "XLINE " + Fmt(x->basePoint());
    } else {
      text = tvx_to_utf8(e->isA()->name());
    }
    e->close();
    return text;
  }
  // The entities the command added (by id), in drawing order.
  static std::vector<AcDbObjectId> Added(const std::set<AcDbObjectId>& before) {
    std::vector<AcDbObjectId> added;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, acdbCurDwg()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      AcDbEntity* e = nullptr;
      if (before.count(id) || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (!AcDbPoint::cast(e)) added.push_back(id);
      e->close();
    }
    delete it;
    ms->close();
    return added;
  }
  static std::vector<std::wstring> MenRecord(AcDbObjectId id) { return edittest::MenRecord(id); }
  static std::wstring Handle(AcDbObjectId id) { return edittest::HandleText(id); }
  static std::vector<std::wstring> Record(AcDbObjectId a, int fa, AcDbObjectId b, int fb) {
    return {L"1001:TVX_MEN_XD", L"1005:" + Handle(a), L"1070:" + std::to_wstring(fa), L"1005:" + Handle(b),
            L"1070:" + std::to_wstring(fb)};
  }
  static void Erase(std::initializer_list<AcDbObjectId> ids) {
    for (AcDbObjectId id : ids) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
    }
  }
  // The corner record as the chamfer writes it, both elements trimmed.
  static void WriteRecord(AcDbObjectId corner, AcDbObjectId a, AcDbObjectId b) {
    acdbRegApp(L"TVX_MEN_XD");
    resbuf* list = acutBuildList(1001, L"TVX_MEN_XD", 1005, Handle(a).c_str(), 1070, 1, 1005, Handle(b).c_str(), 1070, 1, 0);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, corner, AcDb::kForWrite), Acad::eOk);
    object->setXData(list);
    object->close();
    acutRelRb(list);
  }
  // One click just off each element of the corner at (10,0): the bottom line, then the side.
  static constexpr const wchar_t* kTwoPicks =
      L">> move 5,0.1\n>> click left 5,0.1\n>> move 9.9,5\n>> click left 9.9,5\n";
};

TEST_F(CornerCommands, FilletByTwoPicksWithEachTrimChoice) {
  struct Case {
    const wchar_t* press;
    const char* bottom;
    const char* side;
    int flag1, flag2, trimMode;
  };
  const Case cases[] = {
      {L"", "0,0 8,0", "10,2 10,10", 1, 1, 1},
      {L">> press 4007\n", "0,0 8,0", "10,0 10,10", 1, 0, 1},
      {L">> press 4008\n", "0,0 10,0", "10,2 10,10", 0, 1, 1},
      {L">> press 4009\n", "0,0 10,0", "10,0 10,10", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag1 * 10 + c.flag2);
    AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
    SetReal(L"FILLETRAD", 2);
    Run(std::wstring(L"TVX_FILLET\n>> target Tolvexｺﾏﾝﾄﾞ\n") + c.press + kTwoPicks);
    EXPECT_EQ(Describe(a), c.bottom);
    EXPECT_EQ(Describe(b), c.side);
    std::vector<AcDbObjectId> added = Added({a, b});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Describe(added[0]), "ARC 8,2 r2 270..0");
    EXPECT_EQ(MenRecord(added[0]), Record(a, c.flag1, b, c.flag2));
    EXPECT_EQ(Short(L"TRIMMODE"), c.trimMode);
    Erase({a, b, added[0]});
    Run(L"TVX_FILLET\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4006\n>> esc\n");
  }
}

// A click near the corner with nothing under the pick box takes both elements at once.
TEST_F(CornerCommands, OneClickNearTheCorner) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  SetReal(L"FILLETRAD", 2);
  Run(L"TVX_FILLET\n>> move 8.5,1.5\n>> click left 8.5,1.5\n");
  EXPECT_EQ(Describe(a), "0,0 8,0");
  EXPECT_EQ(Describe(b), "10,2 10,10");
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(MenRecord(added[0]), Record(a, 1, b, 1));
}

// An xline that stays untrimmed is replaced by a whole new one; the record names the new one.
TEST_F(CornerCommands, XlineKeptWhole) {
  AcDbObjectId a = AddLine(0, 0, 10, 0);
  auto* x = new AcDbXline();
  x->setBasePoint(AcGePoint3d(10, 0, 0));
  x->setUnitDir(AcGeVector3d(0, 1, 0));
  AcDbObjectId b = Add(x);
  SetReal(L"FILLETRAD", 2);
  Run(std::wstring(L"TVX_FILLET\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4007\n") + kTwoPicks);
  EXPECT_EQ(Describe(a), "0,0 8,0");
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 2u) << Describe(b);
  EXPECT_EQ(Describe(added[0]), "ARC 8,2 r2 270..0");
  EXPECT_EQ(Describe(added[1]), "XLINE 10,0");
  EXPECT_EQ(Describe(b), "<gone>");
  EXPECT_EQ(MenRecord(added[0]), Record(a, 1, added[1], 0));
}

// Radius 0 brings the lines to a sharp corner; a radius too large for them changes nothing and
// the command goes on.
TEST_F(CornerCommands, SharpCornerAndTooLargeRadius) {
  AcDbObjectId a = AddLine(0, 0, 8, 0), b = AddLine(10, 2, 10, 10);
  SetReal(L"FILLETRAD", 0);
  Run(std::wstring(L"TVX_FILLET\n") + kTwoPicks);
  EXPECT_EQ(Describe(a), "0,0 10,0");
  EXPECT_EQ(Describe(b), "10,0 10,10");
  EXPECT_TRUE(Added({a, b}).empty());

  AcDbObjectId c = AddLine(20, 0, 21, 0), d = AddLine(21, 0, 21, 1);
  SetReal(L"FILLETRAD", 5);
  tvx_transcript_clear();
  Run(L"TVX_FILLET\n>> move 20.5,0.1\n>> click left 20.5,0.1\n>> move 20.9,0.5\n>> click left 20.9,0.5\n");
  EXPECT_EQ(Describe(c), "20,0 21,0");
  EXPECT_EQ(Describe(d), "21,0 21,1");
  EXPECT_TRUE(Added({a, b, c, d}).empty());
  EXPECT_NE(tvx_transcript().find(L"半径 が大きすぎます"), std::wstring::npos);
}

// A fillet made with the first element only trimmed, edited to a larger radius: the first line is
// trimmed to the new tangent point, the second keeps its shape, the new arc has the old record.
TEST_F(CornerCommands, FilletEditKeepsRecordAndUntrimmedShape) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  SetReal(L"FILLETRAD", 2);
  Run(std::wstring(L"TVX_FILLET\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4007\n") + kTwoPicks);
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 1u);
  std::vector<std::wstring> record = MenRecord(added[0]);
  ASSERT_EQ(record, Record(a, 1, b, 0));

  Run(L"TVX_FILLEDIT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4104\n>> set 4104 3\n>> vkey 4104 enter\n"
      L">> move 9.4142,0.5858\n>> click left 9.4142,0.5858\n");
  EXPECT_EQ(Describe(a), "0,0 7,0");
  EXPECT_EQ(Describe(b), "10,0 10,10");
  std::vector<AcDbObjectId> now = Added({a, b});
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(Describe(now[0]), "ARC 7,3 r3 270..0");
  EXPECT_EQ(MenRecord(now[0]), record);
  // The whole edit is one step back.
  Run(L"U\n");
  EXPECT_EQ(Describe(a), "0,0 8,0");
  EXPECT_EQ(Describe(added[0]), "ARC 8,2 r2 270..0");
}

// A chamfer line with its record, edited to a new size: equal distances on both elements, the
// record unchanged.
TEST_F(CornerCommands, ChamferEditSetsEqualDistances) {
  AcDbObjectId a = AddLine(0, 0, 8, 0), b = AddLine(10, 2, 10, 10);
  AcDbObjectId corner = AddLine(8, 0, 10, 2);
  WriteRecord(corner, a, b);
  std::vector<std::wstring> record = MenRecord(corner);
  Run(L"TVX_CHAMEDIT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4104\n>> set 4104 3\n>> vkey 4104 enter\n>> move 9,1\n>> click left 9,1\n");
  EXPECT_EQ(Describe(a), "0,0 7,0");
  EXPECT_EQ(Describe(b), "10,3 10,10");
  std::vector<AcDbObjectId> now = Added({a, b});
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(Describe(now[0]), "7,0 10,3") << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(MenRecord(now[0]), record);
}

// A preselected arc is changed at once when a value is set.
TEST_F(CornerCommands, PreselectedArcChangedAtOnce) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  SetReal(L"FILLETRAD", 2);
  Run(std::wstring(L"TVX_FILLET\n") + kTwoPicks);
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 1u);
  Run(L"TVX_FILLEDIT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4104\n>> set 4104 1\n>> vkey 4104 enter\n>> esc\n");
  ads_name arc, ss;
  acdbGetAdsName(arc, added[0]);
  ASSERT_EQ(acedSSAdd(arc, nullptr, ss), RTNORM);
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  Run(L"TVX_FILLEDIT\n>> esc\n");
  EXPECT_EQ(Describe(a), "0,0 9,0");
  EXPECT_EQ(Describe(b), "10,1 10,10");
}

// Through-point mode: after the two picks the arc passes through the point given; of the two
// circles through it the larger one, whose arc faces the corner.
TEST_F(CornerCommands, FilletThroughAPoint) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  Run(std::wstring(L"TVX_FILLET\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4002\n") + kTwoPicks + L"9,1\n>> press 4002\n>> esc\n");
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(Describe(added[0]), "ARC 6.5858,3.4142 r3.4142 270..0");
  EXPECT_EQ(Describe(a), "0,0 6.5858,0");
  EXPECT_EQ(Describe(b), "10,3.4142 10,10");
}

// The radius is a paper size at the first element's object scale.
TEST_F(CornerCommands, RadiusAtTheFirstElementsScale) {
  AcDbObjectId a = AddLine(0, 0, 10, 0), b = AddLine(10, 0, 10, 10);
  acdbRegApp(L"TVXOBJSC");
  for (auto [id, scale] : {std::pair{a, L"1:2"}, std::pair{b, L"1:5"}}) {
    resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, scale, 0);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    object->setXData(xdata);
    object->close();
    acutRelRb(xdata);
  }
  SetReal(L"FILLETRAD", 2);
  Run(std::wstring(L"TVX_FILLET\n") + kTwoPicks);
  std::vector<AcDbObjectId> added = Added({a, b});
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(Describe(added[0]), "ARC 9,1 r1 270..0");
}

class FilletScripts : public edittest::TvxcadTest {};

TEST_F(FilletScripts, SavedDrawingsOpenElsewhere) {
  EXPECT_EQ(Run("fillet", "LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nFILLETRAD 2\nTVX_FILLET\n>> move 5,0.1\n>> click left 5,0.1\n"
                          ">> move 9.9,5\n>> click left 9.9,5\n>> esc\n"),
            (std::vector<std::string>{"ARC 8,2 r2 270..0", "LINE 0,0 8,0", "LINE 10,2 10,10"}))
      << run_.transcript;
  EXPECT_EQ(Run("fillet-u", "LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nFILLETRAD 2\nTVX_FILLET\n>> move 5,0.1\n"
                            ">> click left 5,0.1\n>> move 9.9,5\n>> click left 9.9,5\n>> esc\nU\n"),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 10,0 10,10"}))
      << run_.transcript;
}

// One Escape at the corner pick after a change ends the command: the script's next line is a
// command again.
TEST_F(FilletScripts, EscapeAfterAChangeEndsTheEdit) {
  const std::string value = ">> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4104\n>> set 4104 3\n>> vkey 4104 enter\n";
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> drawing;
  } cases[] = {
      {"filledit-esc",
       "LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nFILLETRAD 2\nTVX_FILLET\n>> move 5,0.1\n>> click left 5,0.1\n"
       ">> move 9.9,5\n>> click left 9.9,5\n>> esc\nTVX_FILLEDIT\n" +
           value + ">> move 9.4142,0.5858\n>> click left 9.4142,0.5858\n>> esc\nLINE 20,20 30,30\n\n",
       {"ARC 7,3 r3 270..0", "LINE 0,0 7,0", "LINE 10,3 10,10", "LINE 20,20 30,30"}},
      {"chamedit-esc",
       "LINE 0,0 8,0\n\nLINE 8,0 10,2\n\nLINE 10,2 10,10\n\nTVX_CHAMEDIT\n" + value +
           ">> move 9,1\n>> click left 9,1\n>> esc\nLINE 20,20 30,30\n\n",
       {"LINE 0,0 7,0", "LINE 10,3 10,10", "LINE 20,20 30,30", "LINE 7,0 10,3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> drawing = Run(c.name, c.script);
    std::sort(drawing.begin(), drawing.end());
    std::vector<std::string> expected = c.drawing;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawing, expected) << run_.transcript;
    EXPECT_EQ(run_.transcript.find("点またはオプション キーワードが必要です"), std::string::npos) << run_.transcript;
  }
}

}  // namespace
