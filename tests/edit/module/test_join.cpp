// TVX_JOIN: joins through the host's PEDIT, the refused bases, and a preselected base.
#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

// Drives TVX_JOIN in two ways. JoinCommand runs whole command scripts and compares the resulting
// drawing and transcript with a table, while JoinInProcess puts entities straight into model
// space, so a test can preselect them or set polyline flags before the command starts. In both,
// the script answers the base prompt first and the object selection next, so a base taken or
// refused early shifts what the following input answers.
class JoinCommand : public edittest::TvxcadTest {};

// The drawing is compared as a whole, so an extra or left-over entity fails the case. A null
// message means that the completion text must be absent.
struct JoinCase {
  const char* name;
  const char* script;
  std::vector<std::string> drawing;
  const char* message;
};

// Picks must land on geometry: the block's line runs from 0,0 to 1,0 and is inserted at 5,5, so
// 5.5,5 hits its middle.
const JoinCase kCases[] = {
    {"a line as base becomes a polyline with the line joined",
     "LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nTVX_JOIN\n0,0\n10,5\n\n", {"AcDbPolyline"}, "\nポリラインとして結合完了"},
    {"a circle is refused", "CIRCLE 0,0 5\nLINE 5,0 10,0\n\nTVX_JOIN\n0,5\n", {"CIRCLE 0,0 r5", "LINE 5,0 10,0"},
     "\n円は選択できません."},
    {"a block reference is refused", "LINE 0,0 1,0\n\n-BLOCK\nB\n0,0\nL\n\n-INSERT\nB\n5,5\n1\n1\n0\nTVX_JOIN\n5.5,5\n",
     {"AcDbBlockReference"}, "\nこの図形は複合図形なので分解する必要があります."},
    {"a closed polyline is refused", "PLINE 0,0 10,0 10,10 C\nLINE 10,10 20,10\n\nTVX_JOIN\n5,0\n",
     {"AcDbPolyline", "LINE 10,10 20,10"}, "\nこの図形は閉じたポリラインなので分解する必要があります."},
    {"a cancelled selection changes nothing", "LINE 0,0 10,0\n\nTVX_JOIN\n0,0\n>> esc\n", {"LINE 0,0 10,0"}, nullptr},
};

TEST_F(JoinCommand, BasesAreCheckedAndJoinedByPedit) {
  for (const JoinCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("join", c.script), c.drawing) << run_.transcript;
    if (c.message) EXPECT_NE(run_.transcript.find(c.message), std::string::npos) << run_.transcript;
    if (!c.message) EXPECT_EQ(run_.transcript.find("結合完了"), std::string::npos) << run_.transcript;
  }
}

TEST_F(JoinCommand, UTakesTheJoinBack) {
  // A single U must bring back both lines, so the join has to count as one undo step.
  EXPECT_EQ(Run("join-u", "LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nTVX_JOIN\n0,0\n10,5\n\nU\n"),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 10,0 10,10"}))
      << run_.transcript;
}

class JoinInProcess : public edittest::EditModule {
 protected:
  static AcDbObjectId Add(AcDbEntity* e) { return edittest::AddToModelSpace(e); }
  static int Count(const wchar_t* type) { return edittest::CountOfType(type); }
};

// One preselected line is the base without a prompt; PICKFIRST is on again afterwards. Two
// preselected objects are not taken: the base is asked for.
TEST_F(JoinInProcess, PreselectedBase) {
  AcDbObjectId base = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId other = Add(new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)));
  ads_name first;
  acdbGetAdsName(first, base);
  ads_name ss;
  ASSERT_EQ(acedSSAdd(first, nullptr, ss), RTNORM);
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  tvx_transcript_clear();
  // With the base already taken, 10,5 answers the object selection and picks the second line; the
  // blank line ends it.
  Run(L"TVX_JOIN\n10,5\n\n");
  EXPECT_EQ(tvx_transcript().find(L"基準になる図形を指示"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Count(L"LWPOLYLINE"), 1);
  EXPECT_EQ(Count(L"LINE"), 0);
  resbuf pickfirst{};
  acedGetVar(L"PICKFIRST", &pickfirst);
  EXPECT_EQ(pickfirst.resval.rint, 1);

  // These lines lie at y = 20, clear of the polyline joined above.
  AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(10, 20, 0)));
  AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(30, 20, 0), AcGePoint3d(40, 20, 0)));
  ads_name ea, eb;
  acdbGetAdsName(ea, a);
  acdbGetAdsName(eb, b);
  acedSSAdd(ea, nullptr, ss);
  // Passing ss as both source and result adds the second line to the existing set, giving two
  // members.
  acedSSAdd(eb, ss, ss);
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  tvx_transcript_clear();
  Run(L"TVX_JOIN\n>> esc\n");
  EXPECT_NE(tvx_transcript().find(L"基準になる図形を指示"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  (void)other;
}

// A closed polyline with line-type generation (flags 129) is not refused: PEDIT gets it.
TEST_F(JoinInProcess, ClosedPolylineWithLinetypeGenerationPasses) {
  auto* pline = new AcDbPolyline();
  pline->addVertexAt(0, AcGePoint2d(0, 0));
  pline->addVertexAt(1, AcGePoint2d(10, 0));
  pline->addVertexAt(2, AcGePoint2d(10, 10));
  pline->setClosed(true);
  // Closed is 1 and line-type generation is 128, together 129; the closed polyline in the table
  // lacks the 128 and is refused.
  pline->setPlinegen(true);
  Add(pline);
  tvx_transcript_clear();
  Run(L"TVX_JOIN\n5,0\n>> esc\n");
  EXPECT_EQ(tvx_transcript().find(L"閉じたポリライン"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  // Without this check a command that stopped early for another reason would pass too.
  EXPECT_NE(tvx_transcript().find(L"オブジェクトを選択"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

}  // namespace
