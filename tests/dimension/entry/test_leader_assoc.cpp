// Leader annotations made by TVX_LEADER and kept together by the module's reactors while host
// commands copy, move and stretch their parts, run in-process from scripts.
#include "leader_assoc_support.h"

namespace {

using namespace ldrtest;

TEST_F(LeaderAssoc, LeaderWithTwoTextsCarriesTheRecord) {
  Ids ids = OneLeader(L">> focus 4109\n>> set 4109 *A\n>> focus 4111\n>> focus 4111\n>> set 4111 B\n>> focus 4109\n");
  ASSERT_FALSE(ids.leader.isNull()) << tvx_to_utf8(tvx_transcript());
  ASSERT_EQ(ids.texts.size(), 2u);
  EXPECT_EQ(Contents(ids.texts[0]), L"A");  // the "*" keeps the text and is not drawn
  EXPECT_EQ(Contents(ids.texts[1]), L"B");
  auto parent = Record(ids.leader, L"TVXLEADER");
  ASSERT_EQ(parent.size(), 17u);
  const wchar_t* keys[] = {L"MYHANDLE",    L"FIRSTTEXT",   L"SECONDTEXT",  L"CHMFERLINE",  L"CHMFERSUBLINE",
                           L"BASEPOINT",   L"SECONDBASEPOINT", L"SECONDPOINT", L"BEFOREPOINT", L"LASTPOINT",
                           L"CHMSTTPOINT", L"CHMENDPOINT", L"TEXTPOINTLU", L"TEXTPOINTRU", L"TEXTPOINTLD",
                           L"TEXTPOINTRD", L"LEADERTYPE"};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(parent[i].first, keys[i]);
  EXPECT_EQ(Value(parent, L"MYHANDLE"), Handle(ids.leader));
  EXPECT_EQ(Value(parent, L"FIRSTTEXT"), Handle(ids.texts[0]));
  EXPECT_EQ(Value(parent, L"SECONDTEXT"), Handle(ids.texts[1]));
  EXPECT_EQ(Value(parent, L"CHMFERLINE"), L"0");
  EXPECT_EQ(Value(parent, L"BASEPOINT"), L"0.000000,0.000000");
  EXPECT_EQ(Value(parent, L"SECONDBASEPOINT"), L"20.000000,10.000000");
  EXPECT_EQ(Value(parent, L"CHMSTTPOINT"), L"0.000000,0.000000");
  EXPECT_EQ(Value(parent, L"LEADERTYPE"), L"LEADER_PARA");
  for (AcDbObjectId text : ids.texts) {
    auto child = Record(text, L"TVXLEADERCHILD");
    ASSERT_EQ(child.size(), 2u);
    EXPECT_EQ(child[0], std::make_pair(std::wstring(L"LEADER"), Handle(ids.leader)));
    EXPECT_EQ(child[1], std::make_pair(std::wstring(L"MYHANDLE"), Handle(text)));
  }
  // The turn cancelled at its first input is a step of its own; the next U takes the leader back
  // with its texts.
  Run(L"U\n");
  Ids kept = Entities();
  EXPECT_FALSE(kept.leader.isNull());
  EXPECT_EQ(kept.texts.size(), 2u);
  Run(L"U\n");
  Ids after = Entities();
  EXPECT_TRUE(after.leader.isNull());
  EXPECT_TRUE(after.texts.empty());
}

TEST_F(LeaderAssoc, LeaderTypesAndTheirLandings) {
  struct Case {
    const wchar_t* type;  // the common setting a previous run left
    size_t vertices;
    const wchar_t* record;
    double landingSign;  // the landing's direction in x, 0 for none
  } cases[] = {
      {L"0", 3, L"LEADER_PARA", 0},
      {L"1", 4, L"LEADER_LEVEL", +1},
      {L"2", 4, L"LEADER_LEVEL", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.type));
    Run(L"ERASE ALL\n\n");
    Tvx_SetCfgCmnStr(L"TvxLeaderType", c.type);
    Run(L"TVX_LEADER\n>> focus 4109\n>> set 4109 A\n>> focus 4111\n0,0\n20,10\n30,10\n\n>> esc\n");
    Ids ids = Entities();
    auto v = Vertices(ids.leader);
    ASSERT_EQ(v.size(), c.vertices) << tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"LEADERTYPE"), c.record);
    if (c.landingSign != 0) {
      EXPECT_DOUBLE_EQ(v[3].y, 10.0);
      EXPECT_GT((v[3].x - v[2].x) * c.landingSign, 0);
    }
  }
}

TEST_F(LeaderAssoc, CircleStartAndSingleClick) {
  Run(L"CIRCLE 0,0 10\nTVX_LEADER\n>> focus 4109\n>> set 4109 A\n>> focus 4111\n>> click left 10,0\n20,0\n\n>> esc\n");
  Ids ids = Entities();
  auto v = Vertices(ids.leader);
  ASSERT_GE(v.size(), 2u) << tvx_to_utf8(tvx_transcript());
  EXPECT_NEAR(v[0].x, 10.0, 1e-9);
  EXPECT_NEAR(v[0].y, 0.0, 1e-9);
  Run(L"ERASE ALL\n\nTVX_LEADER\n>> focus 4109\n>> set 4109 A\n>> focus 4111\n0,0\n\n>> esc\n");
  EXPECT_TRUE(Entities().leader.isNull());
}

TEST_F(LeaderAssoc, CoordinatesText) {
  Tvx_SetCfgCmnStr(L"TvxLeaderXyCod", L"1");
  Run(L"DIMDEC 1\nTVX_LEADER\n5,7\n20,20\n30,20\n\n>> esc\n");
  Ids ids = Entities();
  ASSERT_EQ(ids.texts.size(), 1u) << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Contents(ids.texts[0]), L"(5.0,7.0)");
}

TEST_F(LeaderAssoc, CopyRelinksAWholeAnnotationAndStripsALoneText) {
  Ids ids = OneLeader();
  ASSERT_EQ(ids.texts.size(), 1u);
  Run(L"COPY C -5,-5 60,30\n\n0,0\n100,0\n");
  auto leaders = AllLeaders();
  ASSERT_EQ(leaders.size(), 2u);
  AcDbObjectId copy = leaders[1].leader;
  auto parent = Record(copy, L"TVXLEADER");
  ASSERT_EQ(parent.size(), 17u);
  EXPECT_EQ(Value(parent, L"MYHANDLE"), Handle(copy));
  AcDbObjectId copiedText;
  AcDbDatabase* db = acDocManager->curDocument()->database();
  ASSERT_EQ(db->getAcDbObjectId(copiedText, false, AcDbHandle(Value(parent, L"FIRSTTEXT").c_str())), Acad::eOk);
  EXPECT_NE(copiedText, ids.texts[0]);
  EXPECT_EQ(Value(Record(copiedText, L"TVXLEADERCHILD"), L"LEADER"), Handle(copy));
  // The copy relink writes the text corners before the chamfer points.
  EXPECT_EQ(parent[10].first, L"TEXTPOINTLU");
  EXPECT_EQ(parent[14].first, L"CHMSTTPOINT");
  EXPECT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"MYHANDLE"), Handle(ids.leader));

  // The text alone: its copy keeps no link.
  AcDbMText* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, ids.texts[0], AcDb::kForRead), Acad::eOk);
  AcGePoint3dArray box;
  text->getBoundingPoints(box);
  text->close();
  wchar_t window[160];
  swprintf(window, 160, L"COPY W %f,%f %f,%f\n\n0,0\n0,50\n", box[2].x - 0.5, box[2].y - 0.5, box[1].x + 0.5,
           box[1].y + 0.5);
  Run(window);
  Ids all = Entities();
  ASSERT_EQ(all.texts.size(), 3u);
  EXPECT_TRUE(Record(all.texts[2], L"TVXLEADERCHILD").empty());
}

TEST_F(LeaderAssoc, MovedTextPullsTheLandingAlong) {
  struct Case {
    const wchar_t* key;  // held during the move, or null
    bool linked;
    bool landingMoves;
  } cases[] = {{nullptr, true, true}, {L"tab", true, false}, {L"ctrl", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? tvx_to_utf8(c.key) : "no key");
    Run(L"ERASE ALL\n\n");
    Ids ids = OneLeader();
    auto before = Vertices(ids.leader);
    auto record = Record(ids.leader, L"TVXLEADER");
    std::wstring script = L"MOVE W 10,10.2 40,40\n\n0,0\n";
    if (c.key) script += std::wstring(L">> key down ") + c.key + L"\n";
    script += L"10,0\n";
    if (c.key) script += std::wstring(L">> key up ") + c.key + L"\n";
    Run(script);
    auto after = Vertices(ids.leader);
    auto rewritten = Record(ids.leader, L"TVXLEADER");
    EXPECT_EQ(!rewritten.empty(), c.linked);
    if (c.linked) EXPECT_NE(Value(rewritten, L"TEXTPOINTLU"), Value(record, L"TEXTPOINTLU"));
    EXPECT_EQ(after.back().isEqualTo(before.back()), !c.landingMoves);
    EXPECT_TRUE(after.front().isEqualTo(before.front()));
  }
}

// While the close check is on (the host closing a reference edit), a moved linked text is left as
// it is: the leader keeps its landing.
TEST_F(LeaderAssoc, TheCloseCheckLeavesAMovedTextsLeaderAlone) {
  for (int check : {1, 0}) {
    SCOPED_TRACE(check);
    Run(L"ERASE ALL\n\n");
    Ids ids = OneLeader();
    auto before = Vertices(ids.leader);
    Tvx_SetCfgCurInt(L"REFCLOSECHK", check);
    Run(L"MOVE W 10,10.2 40,40\n\n0,0\n10,0\n");
    Tvx_SetCfgCurInt(L"REFCLOSECHK", 0);
    EXPECT_EQ(Vertices(ids.leader).back().isEqualTo(before.back()), check == 1);
  }
}

TEST_F(LeaderAssoc, GripStretchAndPaletteEditsAreFinished) {
  Ids ids = OneLeader();
  AcDbMText* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, ids.texts[0], AcDb::kForRead), Acad::eOk);
  AcGePoint3d at = text->location();
  text->close();
  auto before = Vertices(ids.leader);
  wchar_t script[160];
  swprintf(script, 160, L"GRIP_STRETCH\n%f,%f\n%f,%f\n", at.x, at.y, at.x + 10, at.y);
  Run(script);
  auto after = Vertices(ids.leader);
  EXPECT_FALSE(after.back().isEqualTo(before.back()));
  // Busy was cleared at its end: the next edit is recorded and re-fitted again, here from the
  // properties palette, outside any command.
  Run(L">> palette move " + Handle(ids.texts[0]) + L" 10,0\n");
  auto palette = Vertices(ids.leader);
  EXPECT_NEAR(palette.back().x - after.back().x, 10.0, 1e-6);
}

TEST_F(LeaderAssoc, UndoPutsOsmodeBackOnlyFromTheCommandLine) {
  acedSetEnv(L"Osmode", L"33");
  // TvxOsmodeType is 0 in a new drawing: U at the command line writes it back.
  Run(L"LINE 0,0 1,1\n\nU\n");
  wchar_t value[32] = L"";
  acedGetEnv(L"Osmode", value, 32);
  EXPECT_STREQ(value, L"0");
  acedSetEnv(L"Osmode", L"33");
  Run(L"LINE 0,0 1,1\n\nUNDO 1\n", true);
  acedGetEnv(L"Osmode", value, 32);
  EXPECT_STREQ(value, L"33");
}

}  // namespace

namespace {

using namespace ldrtest;

// Edits of the leader itself: the texts follow, the record takes the new shape.
TEST_F(LeaderAssoc, LeaderEditsMoveTheTextsAlong) {
  struct Case {
    const char* name;
    const wchar_t* edit;
    const wchar_t* key;  // held during the edit
    bool linked;
    double textDx, textDy;  // the text's lower-left corner moves by this (NaN: not checked)
    bool flipped;
  } cases[] = {
      {"whole annotation moved", L"MOVE C -5,-5 60,40\n\n0,0\n10,5\n", nullptr, true, 10, 5, false},
      {"last vertex stretched", L"GRIP_STRETCH\n30,10\n40,10\n", nullptr, true, 10, 0, false},
      // A crossing window round the arrow tip alone: the tip moves, the texts stay at the landing.
      {"tip stretched", L"STRETCH\nC\n-2,-2\n2,2\n\n0,0\n-5,0\n", nullptr, true, 0, 0, false},
      {"landing turned to the left", L"GRIP_STRETCH\n30,10\n10,10\n", nullptr, true, NAN, NAN, true},
      {"Tab held", L"GRIP_STRETCH\n30,10\n40,10\n", L"tab", true, 0, 0, false},
      {"Control held", L"GRIP_STRETCH\n30,10\n40,10\n", L"ctrl", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\n");
    Ids ids = OneLeader();
    ASSERT_EQ(ids.texts.size(), 1u);
    AcGePoint3d before = TextLowerLeft(ids.texts[0]);
    double rotation = TextRotation(ids.texts[0]);
    std::wstring script = c.edit;
    if (c.key) script = HoldKeyForLastInput(script, c.key);
    Run(script);
    auto record = Record(ids.leader, L"TVXLEADER");
    EXPECT_EQ(!record.empty(), c.linked) << tvx_to_utf8(tvx_transcript());
    AcGePoint3d after = TextLowerLeft(ids.texts[0]);
    if (!std::isnan(c.textDx)) {
      EXPECT_NEAR(after.x - before.x, c.textDx, 1e-6);
      EXPECT_NEAR(after.y - before.y, c.textDy, 1e-6);
    }
    if (c.linked) {
      auto v = Vertices(ids.leader);
      wchar_t base[64];
      swprintf(base, 64, L"%.6f,%.6f", v[0].x, v[0].y);
      EXPECT_EQ(Value(record, L"BASEPOINT"), base);
      wchar_t lu[64];
      swprintf(lu, 64, L"%.6f,%.6f", after.x, after.y);
      EXPECT_EQ(Value(record, L"TEXTPOINTLU"), lu);
    }
    // A landing turned round: the text is turned by half a turn about its flip centre and goes
    // round with the landing, so it reads as before, now over the new landing and anchored at its
    // right.
    double turned = std::fabs(std::remainder(TextRotation(ids.texts[0]) - rotation, 2 * 3.14159265358979323846));
    EXPECT_NEAR(turned, 0.0, 1e-6);
    if (c.flipped) {
      EXPECT_GT(after.x, 10.0) << before.x << "," << before.y << " -> " << after.x << "," << after.y << " " << tvx_to_utf8(Value(record, L"TEXTPOINTRU"));
      EXPECT_LT(after.x, 20.0);
      AcDbMText* text = nullptr;
      ASSERT_EQ(acdbOpenObject(text, ids.texts[0], AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(text->attachment(), AcDbMText::kBottomRight);
      text->close();
    }
  }
}

}  // namespace

namespace {

using namespace ldrtest;

// A chamfer note linked by TVX_SETLEADER whose arrow tip is dragged beyond the chamfer line's end:
// the tip stays on the line's extension and an extension line joins it to the line.
TEST_F(LeaderAssoc, ChamferTipBeyondTheLineGetsAnExtensionLine) {
  Run(L"LINE 0,10 10,0\n\nPLINE 4,3 5,5 6,3 5,5 15,15 25,15\n\nTEXT 16,16 2.5 0 C7\n"
      L"TVX_SETLEADER\n2\n>> click left 20,15\n>> click left 17,17\n>> click left 2,8\n\nX\n");
  Ids ids = Entities();
  ASSERT_FALSE(ids.leader.isNull()) << tvx_to_utf8(tvx_transcript());
  auto record = Record(ids.leader, L"TVXLEADER");
  ASSERT_EQ(Value(record, L"LEADERTYPE"), L"CHMFER") << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Value(record, L"CHMFERSUBLINE"), L"0");
  Run(L"GRIP_STRETCH\n5,5\n14,-4\n");
  record = Record(ids.leader, L"TVXLEADER");
  auto v = Vertices(ids.leader);
  EXPECT_NEAR(v[0].x + v[0].y, 10.0, 1e-6);  // on the chamfer line's extension
  EXPECT_NE(Value(record, L"CHMFERSUBLINE"), L"0") << tvx_to_utf8(tvx_transcript());
  // Back between the ends: the extension line goes again.
  Run(L"GRIP_STRETCH\n" + std::to_wstring(v[0].x) + L"," + std::to_wstring(v[0].y) + L"\n5,5\n");
  EXPECT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"CHMFERSUBLINE"), L"0");
}

}  // namespace

namespace {

using namespace ldrtest;

// Chamfer notes whose chamfer line is edited: the note follows the line and states its new size.
TEST_F(LeaderAssoc, ChamferNoteFollowsItsLine) {
  struct Case {
    const char* name;
    const wchar_t* edit;
    const wchar_t* text;  // the note's text after the edit
    double tipX, tipY;    // the arrow tip: the middle of the line
  } cases[] = {
      {"line moved alone", L"MOVE 1,9\n\n0,0\n20,0\n", L"C10", 25, 5},
      {"line lengthened", L"GRIP_STRETCH\n10,0\n12,-2\n", L"C12", 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\nDIMDEC 2\nLINE 0,10 10,0\n\nPLINE 4,3 5,5 6,3 5,5 15,15 25,15\n\nTEXT 16,16 2.5 0 C10\n"
        L"TVX_SETLEADER\n2\n>> click left 20,15\n>> click left 17,17\n>> click left 2,8\n\nX\n");
    Ids ids = Entities();
    ASSERT_FALSE(ids.leader.isNull());
    ASSERT_EQ(Value(Record(ids.leader, L"TVXLEADER"), L"LEADERTYPE"), L"CHMFER");
    Run(c.edit);
    auto v = Vertices(ids.leader);
    EXPECT_NEAR(v[0].x, c.tipX, 1e-6) << tvx_to_utf8(tvx_transcript());
    EXPECT_NEAR(v[0].y, c.tipY, 1e-6);
    ASSERT_EQ(ids.texts.size(), 1u);
    EXPECT_EQ(Contents(ids.texts[0]).rfind(c.text, 0), 0u) << tvx_to_utf8(Contents(ids.texts[0]));
    auto record = Record(ids.leader, L"TVXLEADER");
    wchar_t base[64];
    swprintf(base, 64, L"%.6f,%.6f", v[0].x, v[0].y);
    EXPECT_EQ(Value(record, L"BASEPOINT"), base);
  }
}

}  // namespace
