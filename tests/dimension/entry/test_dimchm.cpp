// TVX_DIMCHM run in-process from scripts: the note text, its class, the position of the leader by
// mode and type, Escape and U, and the re-fits of notes made by the command when the host edits
// them.
#include "leader_assoc_support.h"

#include "tvx_objscale.h"

namespace {

using namespace ldrtest;

AcDbObjectId ById(const std::wstring& handle) {
  AcDbObjectId id;
  if (handle != L"0")
    acDocManager->curDocument()->database()->getAcDbObjectId(id, false, AcDbHandle(handle.c_str()));
  return id;
}

double SysReal(const wchar_t* name) {
  resbuf rb{};
  acedGetVar(name, &rb);
  return rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint;
}

class DimChm : public LeaderAssoc {
 protected:
  void SetUp() override {
    LeaderAssoc::SetUp();
    Tvx_SetCfgCmnStr(L"TvxDimChamferType", L"0");
    // Classes show as colours: element 4 (to scale) 3, 6 (not to scale) 2, 7 (text other than the
    // size) 1.
    Tvx_SetCfgCmnStr(L"UseNotScaleDim", L"1");
    const std::pair<int, const wchar_t*> colours[] = {{4, L"3"}, {6, L"2"}, {7, L"1"}};
    for (const auto& [element, colour] : colours) {
      wchar_t key[64];
      swprintf(key, 64, L"TvxLineType/Col%03d", element);
      Tvx_SetCfgCmnStr(key, colour);
    }
    Run(L"DIMDEC 0\nDIMTOLJ 0\nDIMZIN 8\n");
  }
  void TearDown() override {
    Tvx_SetCfgCmnStr(L"UseNotScaleDim", L"0");
    LeaderAssoc::TearDown();
  }
  // The chamfer line from (0,0) to (2,2), then the command with `script` (picks and points).
  static void Note(const std::wstring& script) {
    Run(L"ERASE ALL\n\nLINE 0,0 2,2\n\nTVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n" + script + L">> esc\n");
  }
  static std::wstring Class(AcDbObjectId leader) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, leader, AcDb::kForRead) != Acad::eOk) return L"?";
    int colour = e->colorIndex();
    e->close();
    return colour == 3 ? L"0" : colour == 2 ? L"1" : colour == 1 ? L"2" : L"colour " + std::to_wstring(colour);
  }
};

TEST_F(DimChm, NoteTextsAndClasses) {
  struct Case {
    const char* name;
    const wchar_t* scale;  // object scale of the chamfer line
    const wchar_t* script;
    std::vector<std::wstring> texts, classes;  // in the order the notes were made
  } cases[] = {
      {"drawing scale", nullptr, L">> click left 1,1\n-10,12\n", {L"\\A0;C2"}, {L"0"}},
      {"object scale 1/2", L"1/2", L">> click left 1,1\n-10,12\n", {L"\\A0;C4"}, {L"1"}},
      {"template without placeholder, then back to C<>", nullptr,
       L">> focus 4105\n>> set 4105 C5\n>> focus 4204\n>> click left 1,1\n-10,12\n>> click left 1,1\n8,-6\n",
       {L"\\A0;C5", L"\\A0;C2"}, {L"2", L"0"}},
      {"kept template", nullptr,
       L">> focus 4105\n>> set 4105 *X<>\n>> focus 4204\n>> click left 1,1\n-10,12\n>> click left 1,1\n8,-6\n",
       {L"\\A0;X2", L"\\A0;X2"}, {L"2", L"2"}},
      {"template changed while dragging: the drag starts again, one note", nullptr,
       L">> click left 1,1\n>> focus 4105\n>> set 4105 C7\n>> focus 4204\n-10,12\n", {L"\\A0;C7"}, {L"2"}},
      {"plus-minus tolerance", nullptr,
       L">> press 4005\n>> focus 4108\n>> set 4108 0.1\n>> focus 4110\n>> set 4110 0.1\n>> focus 4204\n"
       L">> click left 1,1\n-10,12\n",
       {L"\\A0;C2{\\H0.7x;±0.1}"}, {L"0"}},
      // The tolerance stays on from the run before (kept while the module is loaded).
      {"upper and lower tolerance", nullptr,
       L">> focus 4108\n>> set 4108 0.1\n>> focus 4110\n>> set 4110 0\n>> focus 4204\n"
       L">> click left 1,1\n-10,12\n",
       {L"\\A0;C2{\\H1x;\\S+0.1^ 0;}"}, {L"0"}},
      // Signs: an upper deviation keeps its own; a lower one given as "-" reads as "+" above the line.
      {"signed deviations", nullptr,
       L">> focus 4108\n>> set 4108 -0.1\n>> focus 4110\n>> set 4110 -0.2\n>> focus 4204\n>> click left 1,1\n-10,12\n",
       {L"\\A0;C2{\\H1x;\\S-0.1^+0.2;}"}, {L"0"}},
      // Tolerance off again; zero suppression off and the precision "0.000" reach DIMZIN and DIMDEC
      // before the drag.
      {"precision and zero suppression", nullptr,
       L">> press 4005\n>> press 4004\n>> dblclick 4204 0.000\n>> click left 1,1\n-10,12\n", {L"\\A0;C2.000"},
       {L"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\nLINE 0,0 2,2\n\n");
    if (c.scale) Tvx_SetObjectScale(Lines()[0], c.scale, 1.0);
    Run(std::wstring(L"TVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n") + c.script + L">> esc\n");
    std::vector<Ids> all = AllLeaders();
    ASSERT_EQ(all.size(), c.texts.size()) << tvx_to_utf8(tvx_transcript());
    for (size_t i = 0; i < all.size(); ++i) {
      auto record = Record(all[i].leader, L"TVXLEADER");
      ASSERT_EQ(Value(record, L"LEADERTYPE"), L"CHMFER");
      AcDbObjectId text = ById(Value(record, L"FIRSTTEXT"));
      EXPECT_EQ(Contents(text), c.texts[i]) << i;
      EXPECT_EQ(Class(all[i].leader), c.classes[i]) << i;
    }
  }
}

TEST_F(DimChm, PositionsByModeAndType) {
  const double r = std::sqrt(0.5);
  const double exe = SysReal(L"DIMEXE") * SysReal(L"DIMSCALE"), exo = SysReal(L"DIMEXO") * SysReal(L"DIMSCALE");
  struct Case {
    const char* name;
    const wchar_t* before;  // tiles before the pick
    const wchar_t* during;  // keys while dragging
    double cx, cy;
    std::vector<AcGePoint3d> vertices;  // empty: only the count of `count`
    size_t count;
    bool subLine;
  } cases[] = {
      {"E, foot inside: from the middle", L">> press 4001\n", L"", -10, 12, {{1, 1, 0}, {-10, 12, 0}}, 2, false},
      {"E, foot beyond the end", L">> press 4001\n", L"", 0, 20, {{10, 10, 0}, {0, 20, 0}}, 2, true},
      {"F beyond the end: the middle", L">> press 4001\n", L">> key press f\n", 0, 20, {{1, 1, 0}, {-9, 11, 0}}, 2,
       false},
      {"S with the foot inside: the foot", L">> press 4001\n", L">> key press s\n", -8, 11, {{1.5, 1.5, 0}, {-8, 11, 0}},
       2, false},
      {"type 1: shoulder outward", L">> press 4002\n", L"", -4, 6, {}, 3, false},
      {"type 2: shoulder turned back", L">> press 4003\n", L"", -4, 6, {}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wchar_t point[64];
    swprintf(point, 64, L"%g,%g\n", c.cx, c.cy);
    Note(std::wstring(c.before) + L">> click left 1,1\n" + c.during + point);
    Ids ids = Entities();
    ASSERT_FALSE(ids.leader.isNull()) << tvx_to_utf8(tvx_transcript());
    auto v = Vertices(ids.leader);
    ASSERT_EQ(v.size(), c.count);
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(v[i].x, c.vertices[i].x, 1e-6) << i;
      EXPECT_NEAR(v[i].y, c.vertices[i].y, 1e-6) << i;
    }
    if (c.count == 3) {
      // Type 1 continues away from the line (to the left here), type 2 turns back over the leader.
      EXPECT_NEAR(v[2].y, v[1].y, 1e-9);
      EXPECT_EQ(v[2].x < v[1].x, c.before == std::wstring(L">> press 4002\n"));
    }
    auto record = Record(ids.leader, L"TVXLEADER");
    std::vector<AcDbObjectId> lines = Lines();
    ASSERT_EQ(lines.size(), c.subLine ? 2u : 1u);
    EXPECT_EQ(Value(record, L"CHMFERLINE"), Handle(lines[0]));
    if (!c.subLine) {
      EXPECT_EQ(Value(record, L"CHMFERSUBLINE"), L"0");
      continue;
    }
    EXPECT_EQ(Value(record, L"CHMFERSUBLINE"), Handle(lines[1]));
    // From DIMEXE x DIMSCALE beyond the chamfer end to DIMEXO x DIMSCALE beyond the leader's base.
    AcDbLine* sub = nullptr;
    ASSERT_EQ(acdbOpenObject(sub, lines[1], AcDb::kForRead), Acad::eOk);
    AcGePoint3d a = sub->startPoint(), b = sub->endPoint();
    sub->close();
    EXPECT_NEAR(a.x, 2 + exe * r, 1e-9);
    EXPECT_NEAR(a.y, 2 + exe * r, 1e-9);
    EXPECT_NEAR(b.x, 10 + exo * r, 1e-9);
    EXPECT_NEAR(b.y, 10 + exo * r, 1e-9);
    auto child = Record(lines[1], L"TVXLEADERCHILD");
    ASSERT_EQ(child.size(), 2u);
    EXPECT_EQ(child[0].second, Handle(ids.leader));
  }
}

TEST_F(DimChm, AModeKeyHoldsForTheNextNotesOfTheRun) {
  Note(L">> press 4001\n>> click left 1,1\n>> key press s\n-8,11\n>> click left 1,1\n-8,11\n");
  std::vector<Ids> all = AllLeaders();
  ASSERT_EQ(all.size(), 2u);
  for (const Ids& ids : all) EXPECT_NEAR(Vertices(ids.leader)[0].x, 1.5, 1e-6);
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"<現在=E>"), std::wstring::npos);
  EXPECT_NE(t.find(L"<現在=S>"), std::wstring::npos);
}

TEST_F(DimChm, EscapeWhileDraggingMakesNoNoteAndUTakesOneNoteBack) {
  Run(L"OSMODE 33\n");
  Note(L">> click left 1,1\n>> move -5,5\n>> esc\n");
  EXPECT_EQ(SysReal(L"OSMODE"), 33);
  EXPECT_EQ(static_cast<int>(SysReal(L"UNDOCTL")) & 8, 0) << "no undo group left open";
  Ids none = Entities();
  EXPECT_TRUE(none.leader.isNull());
  EXPECT_TRUE(none.texts.empty()) << "the dragged text is erased";
  EXPECT_EQ(Lines().size(), 1u);
  Note(L">> click left 1,1\n-10,12\n>> click left 1,1\n8,-6\n");
  ASSERT_EQ(AllLeaders().size(), 2u);
  Run(L"U\n");
  EXPECT_EQ(AllLeaders().size(), 1u);
  EXPECT_EQ(Entities().texts.size(), 1u);
  EXPECT_EQ(Lines().size(), 1u);
}

// Host edits of a note made by the command: a type 1 note on the line (0,10)-(10,0) ("C10"), from
// the middle (5,5) over (15,15) with its shoulder to the right.
TEST_F(DimChm, RefitsOfNotesMadeByTheCommand) {
  struct Case {
    const char* name;
    const wchar_t* edit;     // LAST, +10,0 and LEFT stand for points of the note (below)
    const wchar_t* key;      // held during the edit
    bool linked;
    const wchar_t* type;     // the record's type afterwards
    double tipX, tipY;       // NaN: the tip lies on the line x + y = 10
    const wchar_t* text;     // the text afterwards (prefix), null: unchanged
    double textDx, textDy;   // the text's lower-left corner moves by this (NaN: not checked)
    bool flipped;
    double turn = 0;  // the text's rotation changes by this
  } cases[] = {
      {"whole annotation moved", L"MOVE C -5,-5 60,40\n\n0,0\n10,5\n", nullptr, true, L"CHMFER", 15, 10, nullptr, 10, 5,
       false},
      {"whole annotation rotated", L"ROTATE C -5,-5 60,40\n\n0,0\n90\n", nullptr, true, L"CHMFER", -5, 5, nullptr,
       NAN, NAN, false, 3.14159265358979323846 / 2},
      // The tip slides along the line to the foot of the new point; the rest follows.
      {"arrow tip stretched off the line", L"GRIP_STRETCH\n5,5\n8,4\n", nullptr, true, L"CHMFER", 7, 3, nullptr, 2,
       -2, false},
      {"last vertex stretched", L"GRIP_STRETCH\nLAST\n+10,0\n", nullptr, true, L"CHMFER", 5, 5, nullptr, 10, 0, false},
      {"landing turned to the left", L"GRIP_STRETCH\nLAST\nLEFT\n", nullptr, true, L"CHMFER", 5, 5, nullptr, NAN, NAN,
       true},
      {"chamfer line lengthened", L"GRIP_STRETCH\n10,0\n12,-2\n", nullptr, true, L"CHMFER", 6, 4, L"\\A0;C12", NAN,
       NAN, false},
      {"chamfer line moved alone", L"MOVE 1,9\n\n0,0\n20,0\n", nullptr, true, L"CHMFER", 25, 5, L"\\A0;C10", 20, 0,
       false},
      {"chamfer line moved from the palette", L">> palette move LINE 20,0\n", nullptr, true, L"CHMFER", 25, 5,
       L"\\A0;C10", 20, 0, false},
      // The line's loss shows at the next edit of the leader.
      {"chamfer line erased", L"ERASE 1,9\n\nGRIP_STRETCH\nLAST\n+10,0\n", nullptr, true, L"LEADER_LEVEL", 5, 5,
       nullptr, 10, 0, false},
      {"Tab held", L"GRIP_STRETCH\nLAST\n+10,0\n", L"tab", true, L"CHMFER", 5, 5, nullptr, 0, 0, false},
      {"Control held", L"GRIP_STRETCH\nLAST\n+10,0\n", L"ctrl", false, nullptr, 5, 5, nullptr, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\nLINE 0,10 10,0\n\nTVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4002\n>> click left 1,9\n15,15\n>> esc\n");
    Ids ids = Entities();
    ASSERT_FALSE(ids.leader.isNull()) << tvx_to_utf8(tvx_transcript());
    ASSERT_EQ(ids.texts.size(), 1u);
    ASSERT_EQ(Contents(ids.texts[0]), L"\\A0;C10");
    auto made = Vertices(ids.leader);
    ASSERT_EQ(made.size(), 3u);
    AcGePoint3d before = TextLowerLeft(ids.texts[0]);
    double rotation = TextRotation(ids.texts[0]);
    // LAST: the shoulder end; +10,0 ten to its right; LEFT: as far to the left of the bend.
    std::wstring script = c.edit;
    auto put = [&](const std::wstring& token, const AcGePoint3d& p) {
      size_t at = script.find(token);
      if (at == std::wstring::npos) return;
      wchar_t xy[64];
      swprintf(xy, 64, L"%.6f,%.6f", p.x, p.y);
      script.replace(at, token.size(), xy);
    };
    put(L"LAST", made[2]);
    put(L"+10,0", made[2] + AcGeVector3d(10, 0, 0));
    put(L"LEFT", made[1] - (made[2] - made[1]));
    size_t line = script.find(L"palette move LINE");
    if (line != std::wstring::npos) script.replace(line + 13, 4, Handle(Lines()[0]));
    if (c.key) script = HoldKeyForLastInput(script, c.key);
    Run(script);
    auto record = Record(ids.leader, L"TVXLEADER");
    ASSERT_EQ(!record.empty(), c.linked) << tvx_to_utf8(tvx_transcript());
    auto v = Vertices(ids.leader);
    if (std::isnan(c.tipX)) {
      EXPECT_NEAR(v[0].x + v[0].y, 10.0, 1e-6) << "the tip back on the chamfer line";
    } else {
      EXPECT_NEAR(v[0].x, c.tipX, 1e-6);
      EXPECT_NEAR(v[0].y, c.tipY, 1e-6);
    }
    if (c.text) EXPECT_EQ(Contents(ids.texts[0]), c.text);
    AcGePoint3d after = TextLowerLeft(ids.texts[0]);
    if (!std::isnan(c.textDx)) {
      EXPECT_NEAR(after.x - before.x, c.textDx, 1e-6);
      EXPECT_NEAR(after.y - before.y, c.textDy, 1e-6);
    }
    double turned = std::remainder(TextRotation(ids.texts[0]) - rotation - c.turn, 2 * 3.14159265358979323846);
    EXPECT_NEAR(turned, 0.0, 1e-6) << "the text turns with the whole note only";
    if (c.flipped) {
      EXPECT_LT(after.x, v[1].x);
      AcDbMText* text = nullptr;
      ASSERT_EQ(acdbOpenObject(text, ids.texts[0], AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(text->attachment(), AcDbMText::kBottomRight);
      text->close();
    }
    if (!c.linked) continue;
    EXPECT_EQ(Value(record, L"LEADERTYPE"), c.type);
    wchar_t base[64];
    swprintf(base, 64, L"%.6f,%.6f", v[0].x, v[0].y);
    EXPECT_EQ(Value(record, L"BASEPOINT"), base);
    if (std::wstring(c.type) != L"CHMFER") {
      EXPECT_EQ(Value(record, L"CHMFERLINE"), L"0");
      EXPECT_EQ(Value(record, L"CHMFERSUBLINE"), L"0");
    }
    wchar_t lu[64];
    swprintf(lu, 64, L"%.6f,%.6f", after.x, after.y);
    EXPECT_EQ(Value(record, L"TEXTPOINTLU"), lu);
  }
}

// The tip pulled beyond the line's end stays on its extension and gets an extension line; pulled
// back, the extension line goes; lengthening the line over the tip erases it too.
TEST_F(DimChm, ExtensionLineFollowsTheTip) {
  Run(L"LINE 0,10 10,0\n\nTVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n>> click left 1,9\n15,15\n>> esc\n");
  Ids ids = Entities();
  ASSERT_FALSE(ids.leader.isNull());
  EXPECT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"CHMFERSUBLINE"), L"0");
  Run(L"GRIP_STRETCH\n5,5\n14,-4\n");
  auto v = Vertices(ids.leader);
  EXPECT_NEAR(v[0].x + v[0].y, 10.0, 1e-6);
  EXPECT_GT(v[0].x, 10.0);
  EXPECT_NE(Value(Record(ids.leader, L"TVXLEADER"), L"CHMFERSUBLINE"), L"0") << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Lines().size(), 2u);
  Run(L"GRIP_STRETCH\n" + std::to_wstring(v[0].x) + L"," + std::to_wstring(v[0].y) + L"\n5,5\n");
  EXPECT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"CHMFERSUBLINE"), L"0");
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(DimChm, ALineWithoutLengthMakesNoNote) {
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, acDocManager->curDocument()->database()->modelSpaceId(), AcDb::kForWrite),
            Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(5, 5, 0));
  AcDbObjectId id;
  ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  Run(L"TVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n>> click left 5,5\n10,10\n>> esc\n");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(tvx_transcript().find(L"寸法線の位置を指定"), std::wstring::npos) << "the line was picked and dragged";
  Ids ids = Entities();
  EXPECT_TRUE(ids.leader.isNull());
  EXPECT_TRUE(ids.texts.empty());
}

// An edit of the chamfer line inside a command that is then cancelled stays collected: the note is
// fitted at the next end of a command.
TEST_F(DimChm, ACancelledEditIsFinishedAtTheNextCommandEnd) {
  Run(L"LINE 0,10 10,0\n\nTVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4002\n>> click left 1,9\n15,15\n>> esc\n");
  Ids ids = Entities();
  ASSERT_FALSE(ids.leader.isNull());
  Run(L"LENGTHEN\nDE\n2.8284271247461903\n9,1\n>> esc\n");
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, Lines()[0], AcDb::kForRead), Acad::eOk);
  AcGePoint3d end = line->endPoint();
  line->close();
  ASSERT_NEAR(end.x, 12, 1e-6) << tvx_to_utf8(tvx_transcript());
  EXPECT_NEAR(Vertices(ids.leader)[0].x, 5, 1e-6) << "not fitted at the cancel";
  Run(L"REDRAW\n");
  auto v = Vertices(ids.leader);
  EXPECT_NEAR(v[0].x, 6, 1e-6);
  EXPECT_NEAR(v[0].y, 4, 1e-6);
  EXPECT_EQ(Contents(ids.texts[0]), L"\\A0;C12");
}

}  // namespace
