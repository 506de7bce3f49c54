// DIST, ID, LIMITS and LEADER as a script types them, and the current dimension style's name.
#include "hostcmds_fixture.h"

namespace hctest {
namespace {

// Adds nothing of its own; it gives these tests their own suite name and inherits the SetUp that
// opens a new drawing and clears queued input and transcript.
class InquiryTest : public HostCmdTest {};

TEST_F(InquiryTest, DistAndIdPrintTheHostsLinesAndKeepDistanceAndLastPoint) {
  // The two DIST points differ by 40 and 30, so the distance is 50 and the angle atan(30/40) =
  // 36.87 degrees, which the printed line rounds to 37.
  ASSERT_EQ(Run(L"DIST\n10,20\n50,50\nID\n7,8\n"), RTNORM);
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"距離 = 50.0000、XY 平面上の角度 = 37、XY 平面からの角度 = 0"), std::wstring::npos)
      << Narrow(t);
  EXPECT_NE(t.find(L"X 増分 = 40.0000、Y 増分 = 30.0000、Z 増分 = 0.0000"), std::wstring::npos) << Narrow(t);
  EXPECT_NE(t.find(L"X = 7.0000     Y = 8.0000     Z = 0.0000"), std::wstring::npos) << Narrow(t);
  // Read before the next script, whose own DIST measures 5 and would replace this value.
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DISTANCE"), 50);
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"LASTPOINT", &rb), RTNORM);
  // DIST ended at 50,50, so 7,8 shows that ID, run after it, set the last point.
  EXPECT_EQ(rb.resval.rpoint[0], 7);
  EXPECT_EQ(rb.resval.rpoint[1], 8);
  // Transparent inside another command's prompt.
  ASSERT_EQ(Run(L"LINE\n0,0\n'DIST\n0,0\n3,4\n10,0\n\n"), RTNORM);
  // Type does not clear the transcript, so the first DIST output is still there; "5.0000" right
  // after the equals sign cannot match its "50.0000".
  EXPECT_NE(tvx_transcript().find(L"距離 = 5.0000"), std::wstring::npos);
  // The points given to DIST must not become vertices: the line runs from its own 0,0 to the 10,0
  // typed after DIST finished.
  EXPECT_EQ(Drawing().back(), E("LINE 0,0,0 10,0,0"));
}

TEST_F(InquiryTest, LeaderDrawsItsPathAndAttachesTheTypedLines) {
  struct Row {
    const wchar_t* script;
    // Points left on the path when the command ends: the last row types 30,30, takes it back with
    // U and adds -10,10, which leaves three.
    int vertices;
    const char* text;  // the attached MTEXT's contents, "" for none
    bool arrow, spline;
  };
  const Row rows[] = {
      {L"LEADER\n0,0\n10,10\n20,10\n\n部品A\n2 個\n\n", 3, "部品A\\P2 個", true, false},
      {L"LEADER\n0,0\n10,10\nA\nNOTE\n\n", 2, "NOTE", true, false},
      // Undo takes the last point back; Format changes the path and the arrow; no annotation.
      {L"LEADER\n0,0\n10,10\n30,30\nU\nF\nS\nF\nN\n-10,10\n\n\nN\n", 3, "", false, true},
  };
  for (const Row& row : rows) {
    FreshDrawing();
    ASSERT_EQ(Run(row.script), RTNORM) << Narrow(row.script);
    AcDbLeader* leader = nullptr;
    AcDbMText* text = nullptr;
    // The checks need the entities after the walk has returned, so clones are kept rather than the
    // pointers the walk hands out.
    tvxtest::ForEachEntity(Db(), [&](AcDbEntity* e) {
      if (AcDbLeader::cast(e)) {
        // A fatal assertion inside a lambda leaves only the lambda, so a second leader fails the
        // test without overwriting the first clone.
        ASSERT_EQ(leader, nullptr);
        leader = AcDbLeader::cast(e->clone());
      } else if (AcDbMText::cast(e)) {
        text = AcDbMText::cast(e->clone());
      }
    });
    ASSERT_NE(leader, nullptr) << Narrow(tvx_transcript());
    EXPECT_EQ(leader->numVertices(), row.vertices) << Narrow(row.script);
    EXPECT_EQ(leader->hasArrowHead(), row.arrow);
    EXPECT_EQ(leader->isSplined(), row.spline);
    // Index 1 is the second point, 10,10 in each row; in the last row it also shows that U removed
    // just 30,30.
    EXPECT_EQ(leader->vertexAt(1), AcGePoint3d(10, 10, 0));
    if (*row.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(Narrow(text->contentsConst()), row.text);
      EXPECT_FALSE(leader->annotationObjId().isNull());
      // Beside the last point, on the side the leader points to.
      EXPECT_GT(text->location().x, leader->lastVertex().x);
    } else {
      EXPECT_EQ(text, nullptr);
      EXPECT_TRUE(leader->annotationObjId().isNull());
    }
    // The clones were never added to a database, so the test owns them; deleting a null text is
    // allowed.
    delete leader;
    delete text;
  }
}

TEST_F(InquiryTest, DimstyleReadsTheCurrentStylesName) {
  // The LISP result is echoed as a quoted string, hence the quotes in the text searched for.
  ASSERT_EQ(Run(L"(getvar \"DIMSTYLE\")\n"), RTNORM);
  EXPECT_NE(tvx_transcript().find(L"\"Standard\""), std::wstring::npos) << Narrow(tvx_transcript());
  AcDbDimStyleTable* table = nullptr;
  ASSERT_EQ(Db()->getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbDimStyleTableRecord;
  rec->setName(L"JIS");
  AcDbObjectId id;
  ASSERT_EQ(table->add(id, rec), Acad::eOk);
  // Adding the record hands ownership to the table but leaves it open, so it is closed here and
  // not deleted.
  rec->close();
  table->close();
  ASSERT_EQ(Db()->setDimstyle(id), Acad::eOk);
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"DIMSTYLE", &rb), RTNORM);
  // The value is a union, so the type has to be confirmed before the string member is read.
  ASSERT_EQ(rb.restype, RTSTR);
  EXPECT_STREQ(rb.resval.rstring, L"JIS");
  // acedGetVar allocates the string for its caller, who must free it.
  acutDelString(rb.resval.rstring);
  EXPECT_NE(acedSetVar(L"DIMSTYLE", &rb), RTNORM);
}

namespace {
// Reads the limits through the system variables as one line, such as "0,0 420,297 check=0" for a
// new drawing, so a row can compare corners and check together.
std::string LimitsNow() {
  resbuf lo{}, hi{};
  acedGetVar(L"LIMMIN", &lo);
  acedGetVar(L"LIMMAX", &hi);
  return N(lo.resval.rpoint[0]) + "," + N(lo.resval.rpoint[1]) + " " + N(hi.resval.rpoint[0]) + "," +
         N(hi.resval.rpoint[1]) + " check=" + std::to_string(tvx_sysvar_int(L"LIMCHECK", -1));
}
}  // namespace

// LIMITS sets the corners or the check; the drawing keeps them in its file, and with the check on
// a point outside the limits is refused.
TEST_F(InquiryTest, LimitsSetsTheCornersOrTheCheckAndTheCheckRefusesPointsOutside) {
  struct Row {
    const char* name;
    const wchar_t* script;
    const char* after;
    const wchar_t* message;
  } rows[] = {
      {"both corners", L"LIMITS\n-10,-5\n841,594\n", "-10,-5 841,594 check=0", L"左下コーナーを指定 または [オン(ON)/オフ(OFF)] <0.0000,0.0000>: "},
      {"Enter keeps a corner", L"LIMITS\n\n594,420\n", "0,0 594,420 check=0", L"右上コーナーを指定 <420.0000,297.0000>: "},
      {"on", L"LIMITS\nON\n", "0,0 420,297 check=1", nullptr},
      {"a corner below the other changes nothing", L"LIMITS\n100,100\n50,200\n", "0,0 420,297 check=0",
       L"**図面範囲が無効です。"},
      {"Esc changes nothing", L"LIMITS\n100,100\n>> esc\n", "0,0 420,297 check=0", L"*キャンセル*"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The limits belong to the drawing, so a new one brings back 0,0 and 420,297 with the check
    // off before the next row.
    FreshDrawing();
    Run(r.script);
    EXPECT_EQ(LimitsNow(), r.after) << Narrow(tvx_transcript());
    if (r.message) EXPECT_NE(tvx_transcript().find(r.message), std::wstring::npos) << Narrow(tvx_transcript());
  }
  // The check: a line's point outside is asked again; OFF lets it through; the file keeps all.
  FreshDrawing();
  // With the limits at 0,0 and 100,100 the point 200,10 is refused, the same prompt takes 90,10,
  // and the empty line ends LINE.
  ASSERT_EQ(Run(L"LIMITS\n0,0\n100,100\nLIMITS\nON\nLINE\n10,10\n200,10\n90,10\n\n"), RTNORM);
  EXPECT_NE(tvx_transcript().find(L"**範囲外です"), std::wstring::npos) << Narrow(tvx_transcript());
  EXPECT_EQ(Drawing().back(), E("LINE 10,10,0 90,10,0"));
  ASSERT_EQ(Run(L"'LIMITS\nOFF\nLINE\n10,10\n200,10\n\n"), RTNORM);
  EXPECT_EQ(Drawing().back(), E("LINE 10,10,0 200,10,0"));
  // Switched on again because OFF was the last setting; a saved 0 could not be told from the
  // default.
  ASSERT_EQ(Run(L"LIMITS\nON\n"), RTNORM);
  // The database is built without default contents, as readDwgFile requires of the one it fills.
  AcDbDatabase back(false, true);
  std::wstring path = tvx_from_utf8(tvxtest::SandboxDir() + "/limits.dxf");
  ASSERT_EQ(Db()->saveAs(path.c_str()), Acad::eOk);
  ASSERT_EQ(back.readDwgFile(path.c_str()), Acad::eOk);
  TvxDxfItem check;
  ASSERT_TRUE(back.tvxGetHeaderVar(L"LIMCHECK", check));
  EXPECT_EQ(N(back.limmax().x) + "," + N(back.limmax().y) + " " + std::to_string(check.i), "100,100 1");
}

}  // namespace
}  // namespace hctest
