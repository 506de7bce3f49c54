/*
 * Runs the editing commands FILLET, CHAMFER, TRIM, EXTEND, ARRAY, STRETCH and LENGTHEN, and
 * compares the resulting drawing as text. Table rows go through hctest::RunRows, which draws the
 * setup, types the script, checks the whole drawing, saves and reloads it, and expects one U to
 * bring the setup back. The other checks type scripts or pass tokens to acedCommandS on the
 * current drawing, and call FreshDrawing where a scenario must not see the entities of the one
 * before. Expected lists follow drawing order, so an object edited in place keeps its position
 * while a replacement or a split-off piece comes at the end.
 */
#include <cmath>

#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::N;
using hctest::Type;

namespace {
// Has `after` and no `added`, so RunRows compares the entire drawing with the list instead of
// appending to what the setup drew. It has no `message` or `more` either, so those checks are not
// compiled in.
struct ModCase {
  const char* name;
  std::wstring setup, script;
  std::vector<std::string> after;  // the whole drawing after the command
};

// Two lines that meet exactly at the origin, so a corner command has to cut both back: radius 2
// leaves them starting at 2,0 and 0,2.
const std::wstring kCorner = L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n";
// Both lines run 5 past the crossing, so radius 0 has something to trim off.
const std::wstring kCross = L"LINE -5,0 10,0\n\nLINE 0,-5 0,10\n\n";
// Formatted with the same N that Describe uses, so the expected angles are rounded to the same
// nine decimals as the drawing's text.
const std::string kPi = N(M_PI), k3Pi2 = N(1.5 * M_PI), kPi2 = N(M_PI / 2);

std::string LineArcFillet() {
  // Circle r=5 at the origin, line y=6, radius 1: centre (sqrt 11, 5) on the outer offset circle.
  double cx = std::sqrt(11.0);
  double a2 = std::atan2(5.0, cx);  // tangent point on the circle, seen from the fillet centre
  // The arc starts straight above its centre, at pi/2, where it touches the line y=6. It ends
  // towards the origin, the opposite of the direction a2, hence the added pi: about 0.985 + 3.142
  // = 4.127.
  return "ARC " + N(cx) + ",5,0 r=1 a=" + N(M_PI / 2) + ".." + N(a2 + M_PI);
}
}  // namespace

// The picks matter beyond naming the objects: the picked side of each line is the one that stays.
// On the crossing lines, 5,0 and 0,5 keep the positive halves.
TEST_F(HostCmdTest, FilletAndChamferMakeTheCorner) {
  // In the construction line row the pick at 8,0 keeps the part beyond x=5, and the ray is listed
  // after the line because it is a new entity. The circle in the next row stays whole and just the
  // line is cut. For chamfers the first distance belongs to the first pick: D 2 3 cuts at 2,0 and
  // 0,3. Length 2 at 45 degrees gives 2 * tan 45 = 2 on the second line.
  hctest::RunRows<ModCase>({
      {"fillet radius 2",
       kCorner,
       L"FILLET R 2 5,0 0,5\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"), E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2)}},
      {"fillet radius 0 trims crossing lines",
       kCross,
       L"_.FILLET R 0 5,0 0,5\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0")}},
      {"fillet radius 0 extends lines that do not meet",
       L"LINE 2,0 10,0\n\nLINE 0,3 0,10\n\n",
       L"FILLET R 0 5,0 0,5\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0")}},
      {"fillet without trimming",
       kCorner,
       L"FILLET T N R 2 5,0 0,5\n(setvar \"TRIMMODE\" 1)\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0"), E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2)}},
      {"fillet of a construction line turns it into a ray",
       L"XLINE 0,0 1,0\n\nLINE 5,-5 5,5\n\n",
       L"FILLET R 0 8,0 5,-3\n",
       {E("LINE 5,-5,0 5,0,0"), E("RAY 5,0,0 dir=1,0,0")}},
      {"fillet of a line and a circle",
       L"CIRCLE 0,0 5\nLINE -10,6 10,6\n\n",
       L"FILLET R 1 5,6 5,0\n",
       {E("CIRCLE 0,0,0 r=5"), E("LINE " + N(std::sqrt(11.0)) + ",6,0 10,6,0"), E(LineArcFillet())}},
      {"chamfer by distances",
       kCorner,
       L"CHAMFER D 2 3 5,0 0,5\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,3,0 0,10,0"), E("LINE 2,0,0 0,3,0")}},
      {"chamfer by length and angle",
       kCorner,
       L"CHAMFER A 2 45 5,0 0,5\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"), E("LINE 2,0,0 0,2,0")}},
  });
}

TEST_F(HostCmdTest, TrimAndExtendCutAtTheEdges) {
  // The lines cross at 5,0 and either one can be the edge. TRIM removes the part that is picked:
  // 8,0 leaves 0 to 5, while 2,0 leaves 5 to 10.
  const std::wstring cutter = L"LINE 0,0 10,0\n\nLINE 5,-5 5,5\n\n";
  // An empty answer at the first prompt makes every object an edge. When the middle is cut out,
  // the first piece stays in the original's place and 7,0 to 10,0 is appended. A trimmed circle is
  // replaced by a new arc, so it follows the line. In the last row the edge starts at y=1 and
  // misses the line's path, so E E lets edges count as extended; E N switches that off again
  // within the same script.
  hctest::RunRows<ModCase>({
      {"trim with every object as an edge",
       cutter,
       L"TRIM\n\n8,0\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 5,-5,0 5,5,0")}},
      {"trim with a chosen edge",
       cutter,
       L"_.TRIM 5,3\n\n2,0\n\n",
       {E("LINE 5,0,0 10,0,0"), E("LINE 5,-5,0 5,5,0")}},
      {"trim the middle splits the line",
       L"LINE 0,0 10,0\n\nLINE 3,-5 3,5\n\nLINE 7,-5 7,5\n\n",
       L"TRIM\n\n5,0\n\n",
       {E("LINE 0,0,0 3,0,0"), E("LINE 3,-5,0 3,5,0"), E("LINE 7,-5,0 7,5,0"), E("LINE 7,0,0 10,0,0")}},
      {"trim a circle leaves an arc",
       L"CIRCLE 0,0 5\nLINE -10,0 10,0\n\n",
       L"TRIM\n\n0,5\n\n",
       {E("LINE -10,0,0 10,0,0"), E("ARC 0,0,0 r=5 a=" + kPi + "..0")}},
      {"trim a polyline",
       L"PLINE 0,0 10,0 10,10\n\nLINE 5,-5 5,5\n\n",
       L"TRIM\n\n2,0\n\n",
       {E("LINE 5,-5,0 5,5,0"), E("PLINE 5,0 10,0 10,10")}},
      {"trim along a fence",
       L"LINE 0,0 10,0\n\nLINE 0,2 10,2\n\nLINE 5,-5 5,5\n\n",
       L"TRIM\n\nF 8,-1 8,3\n\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 5,2,0"), E("LINE 5,-5,0 5,5,0")}},
      {"extend a line to the edge",
       L"LINE 0,0 3,0\n\nLINE 5,-5 5,5\n\n",
       L"EXTEND\n\n2,0\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 5,-5,0 5,5,0")}},
      {"extend an arc to the edge",
       L"ARC C 0,0 10,0 A 45\nLINE 0,0 0,20\n\n",
       L"EXTEND\n\n7.0710678,7.0710678\n\n",
       {E("ARC 0,0,0 r=10 a=0.." + kPi2), E("LINE 0,0,0 0,20,0")}},
      {"extend to an implied edge",
       L"LINE 0,0 3,0\n\nLINE 5,1 5,5\n\n",
       L"EXTEND 5,3\n\nE E 2,0 E N\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 5,1,0 5,5,0")}},
  });
}

// Covers refusals and cancelled prompts. Radius 5 at a square corner, for example, needs tangent
// points 5 from the corner, but the lines are just 3 long; parallel lines have no corner at all.
TEST_F(HostCmdTest, ImpossibleCornersAndTrimsChangeNothing) {
  struct Bad {
    const wchar_t* setup;
    const wchar_t* script;
    const char* message;
    bool lastPrompt;  // the Parts read the failure from LASTPROMPT
  } bad[] = {
      {L"LINE 0,0 10,0\n\nLINE 0,5 10,5\n\n", L"FILLET R 1 5,0 5,5\n",
       "アプリケーション エラー: 関数がキャンセルされました", true},
      {L"LINE 0,0 3,0\n\nLINE 0,0 0,3\n\n", L"FILLET R 5 2,0 0,2\n", "半径 が大きすぎます", true},
      {L"LINE 0,0 3,0\n\nLINE 0,0 0,3\n\n", L"CHAMFER D 5 5 2,0 0,2\n", "距離 が大きすぎます", true},
      {L"LINE 0,0 10,0\n\nLINE 0,5 10,5\n\n", L"CHAMFER D 1 1 5,0 5,5\n",
       "アプリケーション エラー: 関数がキャンセルされました", true},
      {L"LINE 0,0 10,0\n\nLINE 20,-5 20,5\n\n", L"TRIM\n\n5,0\n\n",
       "オブジェクトはエッジと交差していません。", false},
      {L"LINE 0,0 3,0\n\nLINE 5,1 5,5\n\n", L"EXTEND\n\n2,0\n\n", "オブジェクトは境界エッジと交差しません。",
       false},
      {L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n", L"FILLET R 2 5,0\n>> esc\n", "*キャンセル*", false},
      {L"PLINE 0,0 10,0 10,1 0,1\n\n", L"FILLET R 2 P 5,0\n", "2 本は短すぎます", false},
      {L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n-LAYER LO 0\n\n", L"FILLET R 1 5,0 0,5\n",
       "ロックされた画層上にあります", false},
      {L"CIRCLE 0,0 1\n", L"ARRAY L\n\nR 0\n>> esc\n", "値は 0 以外でなければなりません。", false},
      {L"CIRCLE 0,0 1\n", L"ARRAY L\n\nP 0,0 4 400\n>> esc\n",
       "値は -360 から 360 の範囲でなければなりません。", false},
      {L"LINE 0,0 10,0\n\n", L"STRETCH C 8,-2 12,2\n\n0,0\n>> esc\n", "*キャンセル*", false},
      {L"LINE 0,0 10,0\n\n", L"LENGTHEN DE\n>> esc\n", "*キャンセル*", false},
      {L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n", L"CHAMFER D 1\n>> esc\n", "*キャンセル*", false},
      {L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n", L"FILLET R 2 P 5,0\n\n", "ポリラインではありません", false},
      {L"LINE 0,0 10,0\n\nLINE 0,0 0,10\n\n", L"FILLET X 50,50 5,0\n>> esc\n",
       "点またはオプション キーワードが必要です。", false},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(tvx_to_utf8(b.script));
    FreshDrawing();
    Type(b.setup);
    // Taken after the setup, which may do more than draw: one row also locks layer 0 so that
    // FILLET is refused.
    std::vector<std::string> before = Drawing();
    // Drops the setup's output, so a message found below can come only from the script under test.
    tvx_transcript_clear();
    Type(b.script);
    EXPECT_EQ(Drawing(), before);
    std::string t = tvx_to_utf8(tvx_transcript());
    EXPECT_NE(t.find(b.message), std::string::npos) << t;
    if (b.lastPrompt) {
      // Stricter than the search above: LASTPROMPT must be exactly the message, with no other text
      // around it.
      EXPECT_EQ(tvx_to_utf8(tvx_sysvar_string(L"LASTPROMPT")), b.message);
    }
  }
}

// The line from 0 to 10 is tagged and then split at 3 and 7. Both remaining pieces must carry the
// tag, and the two cutting lines must not.
TEST_F(HostCmdTest, TrimmedPiecesKeepExtendedData) {
  Type(L"LINE 0,0 10,0\n\nLINE 3,-5 3,5\n\nLINE 7,-5 7,5\n\n");
  // Extended data can be attached only under a registered application name, so this must come
  // before setXData.
  acdbRegApp(L"TVXAPP");
  ads_name first;
  // A null start gives the first entity in the drawing, here the horizontal line, because it was
  // drawn first.
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, first);
  resbuf* xd = acutBuildList(1001, L"TVXAPP", 1000, L"tag", RTNONE);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  l->setXData(xd);
  // Closed before TRIM is typed, because the command cannot modify an object that is still open
  // for write here. setXData copies the list, so the test still has to free its own.
  l->close();
  acutRelRb(xd);
  Type(L"TRIM\n\n5,0\n\n");
  // Three lines plus the piece split off; the loop below visits at most this many.
  ASSERT_EQ(Drawing().size(), 4u);
  // The walk can start from the old name because the trimmed line is kept in place, not replaced.
  ads_name e = {first[0], first[1]};
  int withData = 0;
  for (int i = 0; i < 4; ++i) {
    AcDbObjectId eid;
    acdbGetObjectId(eid, e);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, eid, AcDb::kForRead), Acad::eOk);
    // xData returns a newly allocated list, or null when the entity has nothing under this name; a
    // list that comes back has to be freed.
    if (resbuf* got = ent->xData(L"TVXAPP")) {
      ++withData;
      acutRelRb(got);
    }
    ent->close();
    ads_name next;
    if (acdbEntNext(e, next) != RTNORM) break;
    // An ads_name is an array and cannot be assigned as a whole, so its two parts are copied.
    e[0] = next[0], e[1] = next[1];
  }
  EXPECT_EQ(withData, 2);  // the line kept in place and its new piece
}

TEST_F(HostCmdTest, ArrayStretchAndLengthenChangeTheObjects) {
  // ARRAY L picks the last object drawn, which is this circle. With R 2 3 10 20 it becomes two
  // rows 10 apart and three columns 20 apart, listed row by row.
  const std::wstring circle = L"CIRCLE 0,0 1\n";
  // Starts 10 from the array centre and points outwards, so a rotated copy differs from one that
  // is merely moved: at 90 degrees they end at 0,12 and 2,10.
  const std::wstring line = L"LINE 10,0 12,0\n\n";
  // The window from 8,-2 to 12,2 holds the line's right end and the circle's centre but not 0,0,
  // so STRETCH moves the end and the circle by 5 and leaves the start.
  const std::wstring lineAndCircle = L"LINE 0,0 10,0\n\nCIRCLE 10,0 1\n";
  // In the polar rows a zero or empty answer leaves one value to be worked out: filling 180
  // degrees in steps of 90 gives three items. LENGTHEN changes the end nearer the pick, so a total
  // of 20 picked at 2,0 moves the start to -10,0. The arc's delta is a length along the curve:
  // 7.853981634 on radius 10 is pi/4, taking the end from pi/2 to 3pi/4. The dynamic row drops
  // 15,3 onto the line's direction, giving 15,0.
  hctest::RunRows<ModCase>({
      {"array copy in place",
       circle,
       L".array L\n\nR 1 2 0\n",
       {E("CIRCLE 0,0,0 r=1"), E("CIRCLE 0,0,0 r=1")}},
      {"array rows and columns",
       circle,
       L"ARRAY L\n\nR 2 3 10 20\n",
       {E("CIRCLE 0,0,0 r=1"), E("CIRCLE 20,0,0 r=1"), E("CIRCLE 40,0,0 r=1"), E("CIRCLE 0,10,0 r=1"),
        E("CIRCLE 20,10,0 r=1"), E("CIRCLE 40,10,0 r=1")}},
      {"polar array of four rotated",
       line,
       L"ARRAY L\n\nP NON 0,0 4 360 Y\n",
       {E("LINE 10,0,0 12,0,0"), E("LINE 0,10,0 0,12,0"), E("LINE -10,0,0 -12,0,0"),
        E("LINE 0,-10,0 0,-12,0")}},
      {"polar array by fill and item angles, not rotated",
       line,
       L"ARRAY L\n\nP NON 0,0\n\n180 90 N\n",
       {E("LINE 10,0,0 12,0,0"), E("LINE 0,10,0 2,10,0"), E("LINE -10,0,0 -8,0,0")}},
      {"polar array by count and item angle",
       line,
       L"ARRAY L\n\nP NON 0,0 3 0 90 Y\n",
       {E("LINE 10,0,0 12,0,0"), E("LINE 0,10,0 0,12,0"), E("LINE -10,0,0 -12,0,0")}},
      {"stretch moves the points inside the crossing window",
       lineAndCircle,
       L"STRETCH C 8,-2 12,2\n\nNON 0,0 NON 5,0\n",
       {E("LINE 0,0,0 15,0,0"), E("CIRCLE 15,0,0 r=1")}},
      {"stretch with an object removed from the set",
       lineAndCircle,
       L".STRETCH C 8,-2 12,2 R 10,1\n\n5,0\n\n",
       {E("LINE 0,0,0 15,0,0"), E("CIRCLE 10,0,0 r=1")}},
      {"stretch of the previous set in a crossing window",
       lineAndCircle + L"SELECT L\n\n",
       L".STRETCH P C NON 8,-2 NON 12,2\n\nNON 0,0 NON 5,0\n",
       {E("LINE 0,0,0 15,0,0"), E("CIRCLE 15,0,0 r=1")}},
      {"lengthen by a delta", L"LINE 0,0 10,0\n\n", L"LENGTHEN DE 2 8,0\n\n", {E("LINE 0,0,0 12,0,0")}},
      {"lengthen by percent", L"LINE 0,0 10,0\n\n", L"LENGTHEN P 50 8,0\n\n", {E("LINE 0,0,0 5,0,0")}},
      {"lengthen to a total at the start",
       L"LINE 0,0 10,0\n\n",
       L"LENGTHEN T 20 2,0\n\n",
       {E("LINE -10,0,0 10,0,0")}},
      {"lengthen an arc by a delta",
       L"ARC C 0,0 10,0 A 90\n",
       L"LENGTHEN DE 7.853981633974483 0,10\n\n",
       {E("ARC 0,0,0 r=10 a=0.." + N(0.75 * M_PI))}},
      {"lengthen dynamically", L"LINE 0,0 10,0\n\n", L".LENGTHEN DY 8,0 15,3\n\n", {E("LINE 0,0,0 15,0,0")}},
  });
  // A change that would leave nothing is refused.
  FreshDrawing();
  Type(L"LINE 0,0 10,0\n\n");
  // Length 10 with a delta of -20 would come out at -10.
  Type(L"LENGTHEN DE -20 8,0\n\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("LINE 0,0,0 10,0,0")});
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("長さが 0 以下になります。"), std::string::npos);
}

// LENGTHEN DY takes an elliptical arc: the end nearer the pick goes to the point of the ellipse
// towards the new end point.
TEST_F(HostCmdTest, LengthenDynamicOnAnEllipticalArc) {
  FreshDrawing();
  // The axis runs from 0,0 to 20,0, so the centre is 10,0 and the half axes are 10 and 5. Angles
  // count from the first axis point: parameter 0 is at 0,0, the arc ends at 10,-5, and 20,0 lies
  // at pi.
  Type(L"ELLIPSE A 0,0 20,0 5 0 90\n\n");
  Type(L".LENGTHEN DY 10,-5 20,0\n\n");
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, last);
  AcDbEllipse* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  // The pick at 10,-5 is on the arc's end, so the start must not move and the end goes from pi/2
  // to pi.
  EXPECT_NEAR(e->startParam(), 0.0, 1e-9);
  EXPECT_NEAR(e->endParam(), M_PI, 1e-9);
  e->close();
}

TEST_F(HostCmdTest, FilletOfAnArcAndTheTokenForms) {
  // The fillet centre is 2 left of the line x=13, at x=11, and 10 + 2 = 12 from the origin, so y =
  // sqrt(144 - 121) = sqrt 23, about 4.796. Angle a is the direction from the origin to that
  // centre, where the two arcs touch.
  double y = std::sqrt(23.0), a = std::atan2(y, 11.0);
  // The arc is picked at 45 degrees and the line at y=10, so the arc keeps the part above a and
  // the line the part above y. The chamfer row sets TRIMMODE back to 1 because T N turned trimming
  // off.
  hctest::RunRows<ModCase>({
      {"fillet of an arc and a line",
       L"ARC C 0,0 10,0 A 90\nLINE 13,-5 13,20\n\n",
       L"FILLET R 2 7.0710678,7.0710678 13,10\n",
       {E("ARC 0,0,0 r=10 a=" + N(a) + ".." + N(M_PI / 2)), E("LINE 13," + N(y) + ",0 13,20,0"),
        E("ARC 11," + N(y) + ",0 r=2 a=" + N(M_PI + a) + "..0")}},
      {"chamfer without trimming",
       kCorner,
       L"CHAMFER T N D 2 2 5,0 0,5\n(setvar \"TRIMMODE\" 1)\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0"), E("LINE 2,0,0 0,2,0")}},
  });

  // The Parts' forms: the radius set in one call ended by an empty call, then (entity, point) pairs.
  FreshDrawing();
  Type(kCorner);
  ads_name l1, l2;
  ASSERT_EQ(acdbEntNext(nullptr, l1), RTNORM);
  ASSERT_EQ(acdbEntNext(l1, l2), RTNORM);
  ads_point p1 = {5, 0, 0}, p2 = {0, 5, 0};
  acedCommandS(RTSTR, L".fillet", RTSTR, L"r", RTREAL, 2.0, RTNONE);
  acedCommandS(RTNONE);
  // The radius has to outlast the abandoned command, since the next call passes no radius.
  EXPECT_EQ(tvx_sysvar_real(L"FILLETRAD", 0), 2.0);
  // RTLB and RTLE wrap an entity name and a pick point into one answer, so the command knows both
  // the object and the side to keep.
  EXPECT_EQ(acedCommandS(RTSTR, L"FILLET", RTLB, RTENAME, l1, RTPOINT, p1, RTLE, RTLB, RTENAME, l2, RTPOINT,
                         p2, RTLE, RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"),
                                                 E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2)}));
  // ".TRIM" "" (e,p) "": every object is an edge.
  FreshDrawing();
  Type(L"LINE 0,0 10,0\n\nLINE 5,-5 5,5\n\n");
  ASSERT_EQ(acdbEntNext(nullptr, l1), RTNORM);
  // Lies right of the crossing at 5,0, so the left half is what remains.
  ads_point p = {8, 0, 0};
  EXPECT_EQ(
      acedCommandS(RTSTR, L".TRIM", RTSTR, L"", RTLB, RTENAME, l1, RTPOINT, p, RTLE, RTSTR, L"", RTNONE),
      RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 0,0,0 5,0,0"), E("LINE 5,-5,0 5,5,0")}));
}

TEST_F(HostCmdTest, FilletRoundsEveryCornerOfAPolyline) {
  // A bulge is the tangent of a quarter of the arc's angle; a square corner turns 90 degrees,
  // which gives tan(pi/8), about 0.414213562.
  std::string b = N(std::tan(M_PI / 8));
  // Each vertex is replaced by two tangent points, the first carrying the bulge: 10,0 becomes 9,0
  // and 10,1. The list therefore starts at 0,1, the point before the old first vertex.
  hctest::RunRows<ModCase>({
      {"closed rectangle",
       L"PLINE 0,0 10,0 10,5 0,5 C\n",
       L"FILLET R 1 P 5,0\n",
       {E("PLINE closed 0,1 b=" + b + " 1,0 9,0 b=" + b + " 10,1 10,4 b=" + b + " 9,5 1,5 b=" + b + " 0,4")}},
  });
}

namespace {
// Two horizontal lines crossed at x=5 by a vertical one. The vertical is drawn last, so selecting
// the last object picks the cutting edge.
const std::wstring kTwoRows = L"LINE 0,0 10,0\n\nLINE 0,2 10,2\n\nLINE 5,-5 5,5\n\n";
// The same layout with the horizontals ending at x=3, short of the edge, so EXTEND has a gap of 2
// to close.
const std::wstring kTwoShort = L"LINE 0,0 3,0\n\nLINE 0,2 3,2\n\nLINE 5,-5 5,5\n\n";
// Cuts at 3 and 7 make the result depend on the pick: the middle splits the line, while an end
// just shortens it.
const std::wstring kTwoCuts = L"LINE 0,0 10,0\n\nLINE 3,-5 3,5\n\nLINE 7,-5 7,5\n\n";
const std::wstring kRect = L"PLINE 0,0 10,0 10,5 0,5 C\n";
// Holds the geometry text alone; E adds the layer, colour and line type where it is used.
const std::string kRows = "LINE 5,-5,0 5,5,0";

// Both horizontals from x0 to x1, followed by the edge. Rows(0, 5) is the result of trimming
// kTwoRows or extending kTwoShort, and Rows(0, 10) is kTwoRows untouched.
std::vector<std::string> Rows(double x0, double x1) {
  return {E("LINE " + N(x0) + ",0,0 " + N(x1) + ",0,0"), E("LINE " + N(x0) + ",2,0 " + N(x1) + ",2,0"),
          E(kRows)};
}
// Expects kRect with rounded corners, starting on the left side at 0,r. The radius must stay below
// 2.5, or the points r and 5-r on the short sides would meet or swap. For r=2 the right side keeps
// 10,2 to 10,3.
std::string RoundedRect(double r) {
  std::string b = " b=" + N(std::tan(M_PI / 8));
  return E("PLINE closed 0," + N(r) + b + " " + N(r) + ",0 " + N(10 - r) + ",0" + b + " 10," + N(r) + " 10," +
           N(5 - r) + b + " " + N(10 - r) + ",5 " + N(r) + ",5" + b + " 0," + N(5 - r));
}
}  // namespace

TEST_F(HostCmdTest, TrimAndExtendOptionsAndTheirUndo) {
  const std::vector<std::string> cutAt3And7 = {E("LINE 3,-5,0 3,5,0"), E("LINE 7,-5,0 7,5,0")};
  // A U typed inside the command takes back one step, while the U that RunRows types afterwards
  // must undo the complete command. After 9,0 1,0 U the right end stays cut at 7 and the left end
  // is whole again. Splitting, undoing and splitting again must leave one extra piece, not two.
  // With nothing to undo, U leaves the command running and the following pick still trims. The
  // shift rows swap the two commands' effects.
  hctest::RunRows<ModCase>({
      {"crossing trims the side inside the window", kTwoRows, L"TRIM\n\nC 7,-1 9,3\n\n", Rows(0, 5)},
      {"a pick on empty space starts a crossing window", kTwoRows, L"TRIM\n\nNON 9,3.5 7,-1.5\n\n",
       Rows(0, 5)},
      {"a crossing window that catches nothing changes nothing", kTwoRows, L"TRIM\n\nC 20,20 30,30\n\n",
       Rows(0, 10)},
      {"fence with its last point taken back", kTwoRows, L"TRIM\n\nF 8,-1 2,3 U 9,3\n\n\n", Rows(0, 5)},
      {"erase inside trim",
       kTwoRows,
       L"TRIM\n\nR 5,4\n\n\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,2,0 10,2,0")}},
      {"the rest beyond the nearest edge stays one object",
       kTwoCuts,
       L"TRIM\n\n9,0\n\n",
       {E("LINE 0,0,0 7,0,0"), cutAt3And7[0], cutAt3And7[1]}},
      {"undo takes back the last trim only",
       kTwoCuts,
       L"TRIM\n\n9,0 1,0 U\n\n",
       {E("LINE 0,0,0 7,0,0"), cutAt3And7[0], cutAt3And7[1]}},
      {"a split taken back and made again",
       kTwoCuts,
       L"TRIM\n\n5,0 U 5,0\n\n",
       {E("LINE 0,0,0 3,0,0"), cutAt3And7[0], cutAt3And7[1], E("LINE 7,0,0 10,0,0")}},
      {"undo of an erase",
       kTwoRows,
       L"TRIM\n\nR 5,4\n\nU 8,0\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 10,2,0"), E(kRows)}},
      {"undo with nothing done",
       kTwoRows,
       L"TRIM\n\nU 8,2\n\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,2,0 5,2,0"), E(kRows)}},
      {"projection none still trims",
       kTwoRows,
       L"TRIM\n\nP N 8,0\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 10,2,0"), E(kRows)}},
      {"extend in a crossing window", kTwoShort, L"EXTEND\n\nC 2,-1 4,3\n\n", Rows(0, 5)},
      {"extend from a pick on empty space", kTwoShort, L"EXTEND\n\n2.5,3.5 2.2,-1.5\n\n", Rows(0, 5)},
      {"crossing over part of a circle",
       L"CIRCLE 0,0 5\nLINE -10,0 10,0\n\n",
       L"TRIM\n\nC -1,4 1,6\n\n",
       {E("LINE -10,0,0 10,0,0"), E("ARC 0,0,0 r=5 a=" + kPi + "..0")}},
      {"a shift pick extends in TRIM",
       kTwoShort,
       L"TRIM\n\n>> key down shift\n>> click left 2,0\n>> key up shift\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 3,2,0"), E(kRows)}},
      {"a shift pick trims in EXTEND",
       kTwoRows,
       L"EXTEND\n\n>> key down shift\n>> click left 8,0\n>> key up shift\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 10,2,0"), E(kRows)}},
      {"esc keeps the trims made before it",
       kTwoCuts,
       L"TRIM\n\n9,0\n>> esc\n",
       {E("LINE 0,0,0 7,0,0"), E("LINE 3,-5,0 3,5,0"), E("LINE 7,-5,0 7,5,0")}},
      {"extend undo",
       kTwoShort,
       L"EXTEND\n\n2,0 2,2 U\n\n",
       {E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 3,2,0"), E(kRows)}},
  });
  // The projection choice is kept for the next TRIM.
  FreshDrawing();
  Type(kTwoRows + L"TRIM\n\nP V\n\n");
  // Cleared between the two commands, so the projection mode found below was printed by the second
  // TRIM.
  tvx_transcript_clear();
  Type(L"TRIM\n\n\n");
  EXPECT_NE(Transcript().find("投影モード = ビュー"), std::string::npos) << Transcript();
  // U with nothing to take back says so.
  FreshDrawing();
  Type(kTwoRows);
  tvx_transcript_clear();
  Type(L"TRIM\n\nU\n\n");
  EXPECT_NE(Transcript().find("コマンドはすべて元に戻されました。"), std::string::npos) << Transcript();
}

TEST_F(HostCmdTest, TrimAndExtendTokenFormsWithFences) {
  Type(kTwoRows);
  ads_name edge;
  // Selects the last object drawn, the vertical line at x=5, as the edge.
  ASSERT_EQ(acedSSGet(L"L", nullptr, nullptr, nullptr, edge), RTNORM);
  // The fence stands at x=8 and crosses both horizontals, y=0 and y=2, to the right of the edge.
  ads_point f1 = {8, -1, 0}, f2 = {8, 3, 0};
  // The empty string after the selection ends the choice of edges; of the two at the end, the
  // first closes the fence and the second leaves the command. NON switches object snap off for the
  // point that follows it.
  EXPECT_EQ(acedCommandS(RTSTR, L"_.TRIM", RTPICKS, edge, RTSTR, L"", RTSTR, L"F", RTSTR, L"NON", RTPOINT, f1,
                         RTSTR, L"NON", RTPOINT, f2, RTSTR, L"", RTSTR, L"", RTNONE),
            RTNORM);
  acedSSFree(edge);
  EXPECT_EQ(Drawing(), Rows(0, 5));

  FreshDrawing();
  Type(kTwoShort);
  ASSERT_EQ(acedSSGet(L"L", nullptr, nullptr, nullptr, edge), RTNORM);
  ads_point g1 = {2, -1, 0}, g2 = {2, 3, 0};
  EXPECT_EQ(acedCommandS(RTSTR, L"_.EXTEND", RTPICKS, edge, RTSTR, L"", RTSTR, L"_FENCE", RTPOINT, g1,
                         RTPOINT, g2, RTSTR, L"", RTSTR, L"", RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), Rows(0, 5));
  // Takes the extension back so that the same edge set can be used again with a single pick; the
  // set is therefore freed only after the next command.
  Type(L"U\n");
  ads_name first;
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  ads_point pick = {2, 0, 0};
  // One entity and point pair, so the lower line reaches 5 and the upper one stays at 3.
  EXPECT_EQ(acedCommandS(RTSTR, L"_.EXTEND", RTPICKS, edge, RTSTR, L"", RTLB, RTENAME, first, RTPOINT, pick,
                         RTLE, RTSTR, L"", RTNONE),
            RTNORM);
  acedSSFree(edge);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 0,0,0 5,0,0"), E("LINE 0,2,0 3,2,0"), E(kRows)}));

  // ".TRIM" "" "NON" point: the user's second corner follows, a typed "\n" ends the command.
  FreshDrawing();
  Type(kTwoRows);
  tvx_events_clear();
  // Queued directly because Type would start the command loop itself. This text waits until the
  // tokens below run out, then supplies the second corner.
  tvx_events_push(L"9,3.5\n\n");
  ads_point q = {7, -1.5, 0};
  EXPECT_EQ(acedCommandS(RTSTR, L".TRIM", RTSTR, L"", RTSTR, L"NON", RTPOINT, q, RTNONE), RTNORM);
  EXPECT_EQ(Drawing(), Rows(0, 5));
  // One U must undo the whole command, including the part answered from the queue.
  Type(L"U\n");
  EXPECT_EQ(Drawing(), Rows(0, 10));
}

TEST_F(HostCmdTest, FilletAndChamferMultipleUndoAndMethods) {
  // Adds a second corner at 10,0, so the bottom line takes part in two corners and can be cut at
  // both ends, from 2 to 8 with radius 2.
  const std::wstring uShape = kCorner + L"LINE 10,0 10,10\n\n";
  // Length 3 at 30 degrees reaches 3 * tan 30 = sqrt 3, about 1.732, up the second line.
  const std::string sqrt3 = N(std::sqrt(3.0));
  // With M the command goes on asking for pairs, and U takes back one corner at a time. The row
  // with three U for two corners shows that an extra U does no harm. The pair 5,0 and 5,20 is
  // parallel and fails, yet the next pair is still filleted. In the method rows both kinds of
  // values are entered first, and E then chooses which of them is used.
  hctest::RunRows<ModCase>({
      {"fillet multiple",
       uShape,
       L"FILLET R 2 M 5,0 0,5 5,0 10,5\n\n",
       {E("LINE 2,0,0 8,0,0"), E("LINE 0,2,0 0,10,0"), E("LINE 10,2,0 10,10,0"),
        E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2), E("ARC 8,2,0 r=2 a=" + k3Pi2 + "..0")}},
      {"fillet multiple with the last corner taken back",
       uShape,
       L"FILLET R 2 M 5,0 0,5 5,0 10,5 U\n\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"), E("LINE 10,0,0 10,10,0"),
        E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2)}},
      {"fillet multiple, every corner taken back",
       uShape,
       L"FILLET M R 2 5,0 0,5 5,0 10,5 U U U\n\n",
       {E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0"), E("LINE 10,0,0 10,10,0")}},
      {"fillet multiple goes on after a failure",
       uShape + L"LINE 0,20 10,20\n\n",
       L"FILLET R 2 M 5,0 5,20 5,0 0,5\n\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"), E("LINE 10,0,0 10,10,0"), E("LINE 0,20,0 10,20,0"),
        E("ARC 2,2,0 r=2 a=" + kPi + ".." + k3Pi2)}},
      {"chamfer multiple with undo",
       uShape,
       L"CHAMFER D 1 1 M 5,0 0,5 5,0 10,5 U\n\n",
       {E("LINE 1,0,0 10,0,0"), E("LINE 0,1,0 0,10,0"), E("LINE 10,0,0 10,10,0"), E("LINE 1,0,0 0,1,0")}},
      {"chamfer method back to distances",
       kCorner,
       L"CHAMFER D 1 1 A 2 45 E D 5,0 0,5\n",
       {E("LINE 1,0,0 10,0,0"), E("LINE 0,1,0 0,10,0"), E("LINE 1,0,0 0,1,0")}},
      {"chamfer method to the stored length and angle",
       kCorner,
       L"CHAMFER A 2 45 D 1 1 E A 5,0 0,5\n",
       {E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"), E("LINE 2,0,0 0,2,0")}},
      {"chamfer angle typed through the variables",
       kCorner + L"CHAMFERC 3\nCHAMFERD 30\nCHAMMODE 1\n",
       L"CHAMFER 5,0 0,5\n",
       {E("LINE 3,0,0 10,0,0"), E("LINE 0," + sqrt3 + ",0 0,10,0"), E("LINE 3,0,0 0," + sqrt3 + ",0")}},
  });
  // A radius set between two corners stays when the corner before it is taken back.
  FreshDrawing();
  Type(uShape + L"FILLET M R 2 5,0 0,5 R 3 U\n\n");
  // U takes back the corner but not the setting, so the lines are whole again while the radius
  // remains 3.
  EXPECT_EQ(tvx_sysvar_real(L"FILLETRAD", 0), 3.0);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 0,0,0 10,0,0"), E("LINE 0,0,0 0,10,0"),
                                                 E("LINE 10,0,0 10,10,0")}));
  // The chamfer method is the CHAMMODE variable.
  Type(L"CHAMFER E A\n");
  // 1 selects length and angle, 0 the two distances; choosing the method is enough to change it,
  // although no line was picked.
  EXPECT_EQ(tvx_sysvar_int(L"CHAMMODE", -1), 1);
  Type(L"CHAMFER E D\n");
  EXPECT_EQ(tvx_sysvar_int(L"CHAMMODE", -1), 0);
  // The chamfer angle leaves no triangle: the distance is too large.
  FreshDrawing();
  Type(kCorner);
  std::vector<std::string> before = Drawing();
  // The corner already takes 90 degrees, and 90 + 100 exceeds the 180 of a triangle, so the
  // chamfer line never meets the second line.
  Type(L"CHAMFER A 2 100 5,0 0,5\n");
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(tvx_to_utf8(tvx_sysvar_string(L"LASTPROMPT")), "距離 が大きすぎます");

  // The callers' forms: distances in one call ended by an empty call (the distance method again),
  // then the two (entity, point) pairs.
  FreshDrawing();
  Type(kCorner);
  ads_name l1, l2;
  ASSERT_EQ(acdbEntNext(nullptr, l1), RTNORM);
  ASSERT_EQ(acdbEntNext(l1, l2), RTNORM);
  ads_point p1 = {5, 0, 0}, p2 = {0, 5, 0};
  // The angle chamfer just before left the other method in use; giving distances has to switch
  // back, which the CHAMMODE check below confirms.
  acedCommandS(RTSTR, L".chamfer", RTSTR, L"d", RTREAL, 2.0, RTREAL, 2.0, RTNONE);
  acedCommandS(RTNONE);
  EXPECT_EQ(tvx_sysvar_int(L"CHAMMODE", -1), 0);
  EXPECT_EQ(acedCommandS(RTSTR, L"CHAMFER", RTLB, RTENAME, l1, RTPOINT, p1, RTLE, RTLB, RTENAME, l2, RTPOINT,
                         p2, RTLE, RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 2,0,0 10,0,0"), E("LINE 0,2,0 0,10,0"),
                                                 E("LINE 2,0,0 0,2,0")}));
}

TEST_F(HostCmdTest, PolylineCornersRoundedChamferedAndSharpenedAgain) {
  // A new radius works from the sharp corners, not from the old tangent points, so radius 1
  // followed by 2 equals 2 alone. With D 1 2 the corner at 10,0 is cut 1 before it, at 9,0, and 2
  // after it, at 10,2. The open polyline keeps both ends, and its corner at 10,10 stays because an
  // arc starts there; b=1 is that half circle.
  hctest::RunRows<ModCase>({
      {"radius 0 gives the sharp corners back",
       kRect + L"FILLET R 1 P 5,0\n",
       L"FILLET R 0 P 5,0\n",
       {E("PLINE closed 0,0 10,0 10,5 0,5")}},
      {"a new radius replaces the old fillets",
       kRect + L"FILLET R 1 P 5,0\n",
       L"FILLET R 2 P 5,0\n",
       {RoundedRect(2)}},
      {"chamfer every corner, first distance before the vertex",
       kRect,
       L"CHAMFER D 1 2 P 5,0\n",
       {E("PLINE closed 0,1 2,0 9,0 10,2 10,4 8,5 1,5 0,3")}},
      {"chamfer every corner by length and angle",
       kRect,
       L"CHAMFER A 1 45 P 5,0\n",
       {E("PLINE closed 0,1 1,0 9,0 10,1 10,4 9,5 1,5 0,4")}},
      {"an open polyline keeps its ends and skips arcs",
       L"PLINE 0,0 10,0 10,10 A 0,10\n\n",
       L"FILLET R 1 P 5,0\n",
       {E("PLINE 0,0 9,0 b=" + N(std::tan(M_PI / 8)) + " 10,1 10,10 b=1 0,10")}},
      {"fillet polylines in multiple mode, the second taken back",
       kRect + L"PLINE 20,0 30,0 30,5\n\n",
       L"FILLET R 1 M P 5,0 P 25,0 U\n\n",
       {RoundedRect(1), E("PLINE 20,0 30,0 30,5")}},
  });
  FreshDrawing();
  Type(kRect);
  tvx_transcript_clear();
  Type(L"FILLET R 1 P 5,0\n");
  // The count is of corners rounded, one for each vertex of the closed rectangle.
  EXPECT_NE(Transcript().find("4 本の線がフィレットされました"), std::string::npos) << Transcript();
  // Each 5 long side has room for one cut of 3 only: the corners reached first take it.
  FreshDrawing();
  Type(kRect);
  tvx_transcript_clear();
  Type(L"CHAMFER D 3 3 P 5,0\n");
  EXPECT_NE(Transcript().find("2 本の線が面取りされました"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("2 本は短すぎます"), std::string::npos) << Transcript();
  // The corners at 0,0 and 10,0 are cut first and leave 2 on each short side, too little for
  // another 3, so 10,5 and 0,5 stay sharp.
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("PLINE closed 0,3 3,0 7,0 10,3 10,5 0,5")});
}

TEST_F(HostCmdTest, FilletOfAnOld2dPolylineKeepsItsKind) {
  AcGePoint3dArray pts;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}})
    pts.append(AcGePoint3d(x, y, 0));
  // Builds the polyline kind whose vertices are separate objects, closed and at elevation 0. No
  // command is used, so it has to be appended to model space by hand.
  auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, true);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, hctest::Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(ms->appendAcDbEntity(id, pl), Acad::eOk);
  // The database owns the polyline from here on; it is closed so that FILLET can open it.
  pl->close();
  ms->close();
  // Opens the polyline again by its id on each call. If FILLET had erased it or put another kind
  // of entity in its place, the open would fail and the result would read "gone".
  auto vertices = [&] {
    std::string s;
    AcDb2dPolyline* p = nullptr;
    if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) return std::string("gone");
    AcDbObjectIterator* it = p->vertexIterator();
    for (; it && !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      // Vertices are opened and closed one at a time; the loop still steps on when one cannot be
      // opened.
      if (p->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      s += " " + N(v->position().x) + "," + N(v->position().y);
      if (v->bulge() != 0) s += " b=" + N(v->bulge());
      v->close();
    }
    // The iterator is allocated for the caller, so it is deleted here.
    delete it;
    p->close();
    return s;
  };
  std::string before = vertices();
  Type(L"FILLET R 1 P 5,0\n");
  std::string b = " b=" + N(std::tan(M_PI / 8));
  // The same eight points and bulges as for the closed rectangle drawn with PLINE, this time read
  // from vertex objects.
  EXPECT_EQ(vertices(), " 0,1" + b + " 1,0 9,0" + b + " 10,1 10,4" + b + " 9,5 1,5" + b + " 0,4");
  // Shows that the rounding happened inside the old polyline, with no arcs or second polyline
  // added.
  EXPECT_EQ(Drawing().size(), 1u);
  Type(L"U\n");
  EXPECT_EQ(vertices(), before);
}
