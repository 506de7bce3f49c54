/*
 * Feeds drawing commands to the host, as typed scripts or as acedCommandS argument lists, and
 * compares the entities left in the drawing with their expected text dumps. A dump line ends in
 * brackets holding layer, colour and line type; E supplies that tail where a test does not spell
 * it out. Whole vectors are compared, so creation order counts. Tests for refused or cancelled
 * input compare the drawing before and after and look for the host's message in the transcript.
 */
#include "hostcmds_fixture.h"

using hctest::Case;
using hctest::Drawing;
using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;

TEST_F(HostCmdTest, DrawingCommandsMakeTheirEntities) {
  // @3<90 is polar: from 3,1 it reaches 3,4. The clockwise arc 0,0 1,1 2,0 is dumped
  // counterclockwise, as 0 to pi. After the line to 1,0 the tangent arc to 1,2 has its centre at
  // 1,1 and runs from 270 to 90 degrees. DONUT takes diameters, so 0.5 and 1.0 give two half
  // circles at radius (0.25 + 0.5) / 2 = 0.375 with width 0.25. DTEXT drops the second line by 5/3
  // of the height, here 5. The longer half axis of an ellipse becomes the major one: 2 and 4 give
  // ratio 0.5.
  std::vector<Case> cases = {
      {"line closed",
       L"",
       L".LINE NONE 0,0 NONE 10,0 10,10 C\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 10,0,0 10,10,0"), E("LINE 10,10,0 0,0,0")}},
      {"line undo segment", L"", L"LINE 0,0 5,5 u 10,0\n\n", {E("LINE 0,0,0 10,0,0")}},
      {"line relative points",
       L"",
       L"_.LINE 1,1 @2,0 @3<90\n\n",
       {E("LINE 1,1,0 3,1,0"), E("LINE 3,1,0 3,4,0")}},
      {"line continues from the last line", L"LINE 0,0 2,0\n\n", L"LINE\n\n2,5\n\n", {E("LINE 2,0,0 2,5,0")}},
      {"circle radius", L"", L".CIRCLE NON 5,5 3\n", {E("CIRCLE 5,5,0 r=3")}},
      {"circle diameter", L"", L"CIRCLE 5,5 D 4\n", {E("CIRCLE 5,5,0 r=2")}},
      {"circle default radius", L"CIRCLE 0,0 7\n", L"CIRCLE 1,1\n\n", {E("CIRCLE 1,1,0 r=7")}},
      {"circle 2P", L"", L"CIRCLE 2P 0,0 4,0\n", {E("CIRCLE 2,0,0 r=2")}},
      {"circle 3P", L"", L"CIRCLE 3P 0,0 4,0 0,4\n", {E("CIRCLE 2,2,0 r=2.828427125")}},
      {"circle TTR", L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n", L"CIRCLE T 5,0 0,5 2\n", {E("CIRCLE 2,2,0 r=2")}},
      {"arc 3 points clockwise", L"", L"ARC 0,0 1,1 2,0\n", {E("ARC 1,0,0 r=1 a=0..3.141592654")}},
      {"arc start centre end", L"", L".Arc NONE 1,0 C NONE 0,0 0,1\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc centre start angle", L"", L"ARC C 0,0 1,0 A 90\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc start centre chord",
       L"",
       L"ARC 1,0 C 0,0 L 1.4142135623730951\n",
       {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc start end radius", L"", L"ARC 1,0 E 0,1 R 1\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc start end angle", L"", L"ARC 1,0 E 0,1 A 90\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc start end direction", L"", L"ARC 1,0 E 0,1 D 90\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc start end centre", L"", L"ARC 1,0 E 0,1 0,0\n", {E("ARC 0,0,0 r=1 a=0..1.570796327")}},
      {"arc tangent continuation",
       L"LINE 0,0 1,0\n\n",
       L".Arc\n\n1,2\n",
       {E("ARC 1,1,0 r=1 a=4.71238898..1.570796327")}},
      {"pline with tangent arcs closed by CL",
       L"",
       L"PLINE NON 0,0 NON 10,0 A NON 10,10 L NON 0,10 A CL\n",
       {E("PLINE closed 0,0 10,0 b=1 10,10 0,10 b=1")}},
      {"pline widths and close",
       L"",
       L"PLINE 0,0 W 1 2 5,0 5,5 C\n",
       {E("PLINE closed 0,0 w=1/2 5,0 w=2/2 5,5 w=2/2")}},
      {"pline undo", L"", L"PLINE 0,0 5,0 9,9 U 5,5\n\n", {E("PLINE 0,0 5,0 5,5")}},
      {"pline: a typed Ctrl+C leaves an option's prompt only",
       L"",
       L"PLINE 0,0 5,0 A CE \x03L 5,5\n\n",
       {E("PLINE 0,0 5,0 5,5")}},
      {"pline: Esc at an option's prompt ends it, keeping what was drawn",
       L"",
       L"PLINE 0,0 5,0 A CE\n>> esc\n",
       {E("PLINE 0,0 5,0")}},
      {"rectang", L"", L"RECTANG 0,0 4,3\n", {E("PLINE closed 0,0 4,0 4,3 0,3")}},
      {"rectang dimensions", L"", L"RECTANG 1,1 D 4 3 0,0\n", {E("PLINE closed 1,1 -3,1 -3,-2 1,-2")}},
      {"text left",
       L"",
       L"TEXT 1,2 3.5 0 Hello world\n",
       {E("TEXT \"Hello world\" 1,2,0 h=3.5 rot=0 j=0/0")}},
      {"text default height and rotation",
       L"TEXT 9,9 4 0 X\n",
       L"_.TEXT non 1,2\n\n30\nAbc\n",
       {E("TEXT \"Abc\" 1,2,0 h=4 rot=0.523598776 j=0/0")}},
      {"dtext two lines",
       L"",
       L"DTEXT 0,0 3 0\nOne\nTwo\n\n",
       {E("TEXT \"One\" 0,0,0 h=3 rot=0 j=0/0"), E("TEXT \"Two\" 0,-5,0 h=3 rot=0 j=0/0")}},
      {"point", L"", L"POINT NON 3,4\n", {E("POINT 3,4,0")}},
      {"polygon inscribed typed radius",
       L"",
       L"POLYGON 4 0,0 I 1.4142135623730951\n",
       {E("PLINE closed 1,-1 1,1 -1,1 -1,-1")}},
      {"polygon circumscribed picked",
       L"",
       L"POLYGON 4 0,0 C 1,0\n",
       {E("PLINE closed 1,1 -1,1 -1,-1 1,-1")}},
      {"polygon by edge", L"", L"POLYGON 3 E 0,0 2,0\n", {E("PLINE closed 0,0 2,0 1,1.732050808")}},
      {"ellipse by axis", L"", L"ELLIPSE 0,0 10,0 2\n", {E("ELLIPSE 5,0,0 major=-5,0,0 ratio=0.4")}},
      {"ellipse by centre",
       L"",
       L".ELLIPSE C NON 0,0 NON 0,2 NON 4,0\n",
       {E("ELLIPSE 0,0,0 major=-4,0,0 ratio=0.5")}},
      {"xline at an angle", L"", L"XLINE A 90 NON 3,0\n\n", {E("XLINE 3,0,0 dir=0,1,0")}},
      {"xline through two points",
       L"",
       L"XLINE 0,0 1,1\n\n",
       {E("XLINE 0,0,0 dir=0.707106781,0.707106781,0")}},
      {"ray", L"", L"RAY 1,1 1,5 5,1\n\n", {E("RAY 1,1,0 dir=0,1,0"), E("RAY 1,1,0 dir=1,0,0")}},
      {"solid triangle", L"", L".SOLID 0,0 4,0 0,3\n\n", {E("SOLID 0,0 4,0 0,3 0,3")}},
      {"solid quad", L"", L".SOLID 0,0 4,0 0,3 4,3\n\n", {E("SOLID 0,0 4,0 0,3 4,3")}},
      {"donut",
       L"",
       L".donut 0.5 1.0 2,2\n\n",
       {E("PLINE closed 1.625,2 b=1 w=0.25/0.25 2.375,2 b=1 w=0.25/0.25")}},
  };
  // A setup script leaves defaults or a last point for the tested script to accept with an empty
  // answer, as with the radius 7. Entities drawn by the setup are not in the expected list.
  hctest::RunRows(cases);
}

TEST_F(HostCmdTest, JustifiedTextKeepsItsAlignmentPoint) {
  ASSERT_EQ(Run(L"_.TEXT M non 5,5 2 90 Mid\n"), RTNORM);
  std::vector<std::string> d = Drawing();
  ASSERT_EQ(d.size(), 1u);
  // Only the tail of the dump is matched: the insertion point follows from the text's extents,
  // while the alignment point must stay exactly where it was picked.
  EXPECT_NE(d[0].find("rot=1.570796327 j=4/0 al=5,5,0"), std::string::npos) << d[0];
  // Without an emptied drawing the second text would be d[1] and the size check would fail.
  FreshDrawing();
  ASSERT_EQ(Run(L"TEXT J TR 5,5 2 0 Top\n"), RTNORM);
  d = Drawing();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("j=2/3 al=5,5,0"), std::string::npos) << d[0];
}

TEST_F(HostCmdTest, NewEntitiesTakeTheCurrentProperties) {
  Run(L"CECOLOR 1\nLINE 0,0 1,0\n\n");
  std::vector<std::string> d = Drawing();
  ASSERT_EQ(d.size(), 1u);
  // The tail is spelled out because the entity carries colour 1 itself instead of 256, ByLayer.
  EXPECT_EQ(d[0], "LINE 0,0,0 1,0,0 [0 1 ByLayer]");
  resbuf lp{};
  acedGetVar(L"LASTPOINT", &lp);
  EXPECT_DOUBLE_EQ(lp.resval.rpoint[0], 1);
}

// Three points on one line define neither circle nor arc, and a radius of 1 cannot span a chord of
// 10. The TTR pick at 50,50 misses the only line.
TEST_F(HostCmdTest, ImpossibleRequestsAndCancelsChangeNothing) {
  struct Bad {
    const wchar_t* script;
    const char* message;
  } bad[] = {
      {L"CIRCLE 3P 0,0 1,1 2,2\n", "円が存在しません。"},
      {L"ARC 0,0 1,1 2,2\n", "円弧を作成できません。"},
      {L"ARC 0,0 E 10,0 R 1\n", "円弧を作成できません。"},
      {L"CIRCLE 5,5\n>> esc\n", "*キャンセル*"},
      {L"TEXT 0,0 2 0\n>> esc\n", "*キャンセル*"},
      {L"RECTANG 0,0\n>> esc\n", "*キャンセル*"},
      {L"CIRCLE T 50,50\n>> esc\n", "オブジェクトが選択されていません。"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(tvx_to_utf8(b.script));
    FreshDrawing();
    // An entity drawn beforehand means that "nothing changed" also covers existing objects, not
    // just an empty drawing.
    Run(L"LINE 0,0 10,0\n\n");
    std::vector<std::string> before = Drawing();
    // Clearing here makes sure the message found below comes from the tested script and not from
    // the setup.
    tvx_transcript_clear();
    Run(b.script);
    EXPECT_EQ(Drawing(), before);
    EXPECT_NE(Transcript().find(b.message), std::string::npos) << Transcript();
  }
}

TEST_F(HostCmdTest, InvalidAnswersArePromptedAgain) {
  // Neither abc nor -1 ends the command: the radius is asked again until 2 fits, so the script
  // still finishes with RTNORM.
  ASSERT_EQ(Run(L"CIRCLE 0,0 abc -1 2\n"), RTNORM);
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("CIRCLE 0,0,0 r=2")});
  EXPECT_NE(Transcript().find("値は正でなければなりません。"), std::string::npos) << Transcript();
}

TEST_F(HostCmdTest, CommandsRunThroughAcedCommandS) {
  ads_point p0 = {0, 0, 0}, p1 = {3, 4, 0};
  // Each NONE switches object snap off for the one point after it, so the coordinates are taken as
  // given. RTNONE ends the variable argument list and must be last.
  ASSERT_EQ(acedCommandS(RTSTR, L"_.LINE", RTSTR, L"NONE", RTPOINT, p0, RTSTR, L"NONE", RTPOINT, p1, RTSTR,
                         L"", RTNONE),
            RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L".CIRCLE", RTSTR, L"NON", RTPOINT, p1, RTREAL, 2.5, RTNONE), RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 0,0,0 3,4,0"), E("CIRCLE 3,4,0 r=2.5")}));
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, last);
  AcDbCircle* c = nullptr;
  // The typed open succeeds only if the last entity really is a circle. It has to be closed again,
  // or later opens for write would fail.
  ASSERT_EQ(acdbOpenObject(c, id, AcDb::kForRead), Acad::eOk);
  c->close();
}
