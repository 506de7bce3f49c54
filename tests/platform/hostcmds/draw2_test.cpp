// The options of PLINE, RECTANG, ELLIPSE and XLINE, the prompts that driving modules read back
// from LASTPROMPT, and the defaults kept in CIRCLERAD and TEXTSIZE.
#include "hostcmds_fixture.h"

using hctest::Case;
using hctest::Drawing;
using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::N;
using hctest::P;

namespace {
// Gives LASTPROMPT as narrow text, so that it can be compared directly with the string literals in
// the prompt table, trailing blank included.
std::string LastPrompt() {
  return hctest::Narrow(tvx_sysvar_string(L"LASTPROMPT"));
}
// Reads a system variable through the real member of the result buffer without looking at the
// buffer's type, so it suits real-valued variables only. The check is an EXPECT because gtest's
// ASSERT macros return without a value and do not compile in a function that returns a double.
double RealVar(const wchar_t* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
  return rb.resval.rreal;
}
// RECTANG keeps its options from run to run; this puts them back to the new-session values.
const std::wstring kRectReset = L"RECTANG F 0 C 0 0 E 0 T 0 W 0 0,0 R 0\n>> esc\n";

// Model space's ellipses with their parameters.
std::vector<std::string> Ellipses(AcDbDatabase* db) {
  // The database is a parameter so that the same text can be made from the open drawing and from a
  // copy read back from disk. Start and end parameters are part of the text because the ELLIPSE
  // lines expected elsewhere in these tests show just centre, major axis and ratio, which would
  // not tell an arc from a whole ellipse.
  std::vector<std::string> out;
  tvxtest::ForEachEntity(db, [&](AcDbEntity* e) {
    // The cast gives null for an entity of another class, so other entities are passed over. The
    // major axis is a vector; adding it to the origin turns it into a point that P can format.
    if (auto* el = AcDbEllipse::cast(e))
      out.push_back(P(el->center()) + " major=" + P(AcGePoint3d::kOrigin + el->majorAxis()) + " ratio=" +
                    N(el->radiusRatio()) + " p=" + N(el->startParam()) + ".." + N(el->endParam()));
  });
  return out;
}
}  // namespace

// The rows compare finished geometry, so an option that is accepted but ignored shows up as a
// wrong vertex, bulge, width or ratio. Values in the expected text are rounded to about ten
// significant digits, as in 0.414213562 for tan(22.5°).
TEST_F(HostCmdTest, OptionsOfTheDrawingCommandsShapeTheirEntities) {
  const std::wstring iso = L"SNAPSTYL 1\n";
  // A row holds a name, setup commands, the script under test and the expected entities. Angle and
  // centre: from 0,0 about 5,0, a turn of 90 degrees counter-clockwise ends at 5,-5. A chord of
  // 7.071 on radius 5 is the same quarter, since 2·5·sin 45° = 7.071. Half widths 0.5 and 2 are
  // stored as widths 1 and 4. Area with chamfers: four corners of 0.5 take 2 off, so 5·w - 2 = 19
  // gives w = 4.2.
  std::vector<Case> cases = {
      // PLINE arc constructions: bulge = tan(included angle / 4), counter-clockwise positive.
      {"pline angle and end", L"", L"PLINE 0,0 A A 90 10,0\n\n", {E("PLINE 0,0 b=0.414213562 10,0")}},
      {"pline negative angle turns clockwise",
       L"",
       L"PLINE 0,0 A A -90 10,0\n\n",
       {E("PLINE 0,0 b=-0.414213562 10,0")}},
      {"pline angle and centre", L"", L"PLINE 0,0 A A 90 CE 5,0\n\n", {E("PLINE 0,0 b=0.414213562 5,-5")}},
      {"pline angle and centre by C",
       L"",
       L"PLINE 0,0 A A 90 C 5,0\n\n",
       {E("PLINE 0,0 b=0.414213562 5,-5")}},
      {"pline angle, radius, chord direction",
       L"",
       L"PLINE 0,0 A A 180 R 5 90\n\n",
       {E("PLINE 0,0 b=1 0,10")}},
      {"pline angle, radius, default chord direction",
       L"",
       L"PLINE 0,0 10,0 A A 180 R 5\n\n\n",
       {E("PLINE 0,0 10,0 b=1 20,0")}},
      {"pline centre and a point on the end's ray",
       L"",
       L"PLINE 0,0 A CE 5,0 15,0\n\n",
       {E("PLINE 0,0 b=1 10,0")}},
      {"pline centre and angle", L"", L"PLINE 0,0 A CE 5,0 A -90\n\n", {E("PLINE 0,0 b=-0.414213562 5,5")}},
      {"pline centre and chord",
       L"",
       L"PLINE 0,0 A CE 5,0 L 7.0710678118654755\n\n",
       {E("PLINE 0,0 b=0.414213562 5,-5")}},
      {"pline direction and end", L"", L"PLINE 0,0 A D 90 10,0\n\n", {E("PLINE 0,0 b=-1 10,0")}},
      {"pline radius and end", L"", L"PLINE 0,0 A R 5 10,0\n\n", {E("PLINE 0,0 b=1 10,0")}},
      {"pline radius, angle, chord direction",
       L"",
       L"PLINE 0,0 A R 5 A 180 90\n\n",
       {E("PLINE 0,0 b=1 0,10")}},
      {"pline second point", L"", L"PLINE 0,0 A S 5,5 10,0\n\n", {E("PLINE 0,0 b=-1 10,0")}},
      {"pline half widths then widths",
       L"",
       L"PLINE 0,0 H 0.5 2 10,0 W 1\n\n20,0\n\n",
       {E("PLINE 0,0 w=1/4 10,0 w=1/1 20,0")}},
      {"pline length follows the arc's tangent",
       L"",
       L"PLINE 0,0 10,0 A 20,10 L L 5\n\n",
       {E("PLINE 0,0 10,0 b=0.414213562 20,10 20,15")}},
      {"pline zero length then undo takes back only that segment",
       L"",
       L"PLINE 0,0 10,0 L 0 u 10,5\n\n",
       {E("PLINE 0,0 10,0 10,5")}},
      {"pline undo of an arc keeps the arc mode",
       L"",
       L"PLINE 0,0 10,0 A 20,10 U 10,-10\n\n",
       {E("PLINE 0,0 10,0 b=-1 10,-10")}},
      {"pline close in arc mode after one arc",
       L"",
       L"PLINE 0,0 A S 5,5 10,0 CL\n",
       {E("PLINE closed 0,0 b=-1 10,0 b=-1")}},
      {"pline tangent arc straight ahead is a straight segment",
       L"",
       L"PLINE 0,0 10,0 A 5,0 20,0\n\n",
       {E("PLINE 0,0 10,0 20,0")}},
      // RECTANG options (the first chamfer distance along the first side, the second across).
      {"rectang chamfer",
       kRectReset,
       L"RECTANG C 1 2 0,0 10,5\n",
       {E("PLINE closed 1,0 9,0 10,2 10,3 9,5 1,5 0,3 0,2")}},
      {"rectang fillet",
       kRectReset,
       L"RECTANG F 1 0,0 10,5\n",
       {E("PLINE closed 1,0 9,0 b=0.414213562 10,1 10,4 b=0.414213562 9,5 1,5 b=0.414213562 0,4 0,1 "
          "b=0.414213562")}},
      {"rectang fillet drawn clockwise",
       kRectReset,
       L"RECTANG F 1 0,0 -4,3\n",
       {E("PLINE closed -1,0 -3,0 b=-0.414213562 -4,1 -4,2 b=-0.414213562 -3,3 -1,3 b=-0.414213562 0,2 0,1 "
          "b=-0.414213562")}},
      {"rectang fillet too large stays square",
       kRectReset,
       L"RECTANG F 3 0,0 4,10\n",
       {E("PLINE closed 0,0 4,0 4,10 0,10")}},
      {"rectang width",
       kRectReset,
       L"RECTANG W 0.5 0,0 4,3\n",
       {E("PLINE closed 0,0 w=0.5/0.5 4,0 w=0.5/0.5 4,3 w=0.5/0.5 0,3 w=0.5/0.5")}},
      {"rectang rotation", kRectReset, L"RECTANG 0,0 R 90 4,3\n", {E("PLINE closed 0,0 0,3 4,3 4,0")}},
      {"rectang rotation by two points and dimensions",
       kRectReset,
       L"RECTANG 0,0 R P 0,0 2,1.1547005383792515 D 4 2 1,1\n",
       {E("PLINE closed 0,0 3.464101615,2 2.464101615,3.732050808 -1,1.732050808")}},
      {"rectang in a turned UCS",
       kRectReset + L"UCS Z 90\n",
       L"RECTANG 0,0 4,3\n",
       {E("PLINE closed 0,0 0,4 -3,4 -3,0")}},
      {"rectang area by length", kRectReset, L"RECTANG 0,0 A 20 L 5\n", {E("PLINE closed 0,0 5,0 5,4 0,4")}},
      {"rectang area by width", kRectReset, L"RECTANG 0,0 A 20 W 2\n", {E("PLINE closed 0,0 10,0 10,2 0,2")}},
      {"rectang area counts the chamfers",
       kRectReset,
       L"RECTANG C 1 1 0,0 A 19 L 5\n",
       {E("PLINE closed 1,0 4,0 5,1 5,3.2 4,4.2 1,4.2 0,3.2 0,1")}},
      // ELLIPSE: the major axis points to the first axis point while that axis is the longer one.
      {"ellipse second axis longer",
       L"",
       L"ELLIPSE 0,0 4,0 5\n",
       {E("ELLIPSE 2,0,0 major=0,-5,0 ratio=0.4")}},
      {"ellipse by rotation", L"", L"ELLIPSE 0,0 10,0 R 60\n", {E("ELLIPSE 5,0,0 major=-5,0,0 ratio=0.5")}},
      {"ellipse rotation 90 is asked again",
       L"",
       L"ELLIPSE 0,0 10,0 R 90 60\n",
       {E("ELLIPSE 5,0,0 major=-5,0,0 ratio=0.5")}},
      {"isocircle needs the isometric snap",
       L"",
       L"ELLIPSE I 0,0 10,0 2\n",
       {E("ELLIPSE 5,0,0 major=-5,0,0 ratio=0.4")}},
      {"isocircle left plane",
       iso,
       L"ELLIPSE I 0,0 2\n",
       {E("ELLIPSE 0,0,0 major=1.224744871,-2.121320344,0 ratio=0.577350269")}},
      {"isocircle in a turned UCS",
       iso + L"UCS Z 90\n",
       L"ELLIPSE I 0,0 2\n",
       {E("ELLIPSE 0,0,0 major=2.121320344,1.224744871,0 ratio=0.577350269")}},
      {"isocircle top plane",
       iso + L"SNAPISOPAIR 1\n",
       L"ELLIPSE I 0,0 2\n",
       {E("ELLIPSE 0,0,0 major=-2.449489743,0,0 ratio=0.577350269")}},
      {"isocircle right plane by diameter",
       iso + L"SNAPISOPAIR 2\n",
       L"ELLIPSE I 1,1 D 4\n",
       {E("ELLIPSE 1,1,0 major=-1.224744871,-2.121320344,0 ratio=0.577350269")}},
      {"ellipse token form with NON",
       L"",
       L".ELLIPSE C NON 5,3 NON 10,3 NON 5,6\n",
       {E("ELLIPSE 5,3,0 major=5,0,0 ratio=0.6")}},
      // XLINE bisect and offset.
      {"xline bisect", L"", L"XLINE B 0,0 10,0 0,10\n\n", {E("XLINE 0,0,0 dir=0.707106781,0.707106781,0")}},
      {"xline bisect of a straight angle", L"", L"XLINE B 0,0 10,0 -10,0\n\n", {E("XLINE 0,0,0 dir=0,1,0")}},
      {"xline offset by distance",
       L"LINE 0,0 10,0\n\n",
       L"XLINE O 2 5,0 5,5 5,0 5,-5\n\n",
       {E("XLINE 0,2,0 dir=1,0,0"), E("XLINE 0,-2,0 dir=1,0,0")}},
      {"xline offset through a point",
       L"LINE 0,0 10,0\n\n",
       L"XLINE O T 5,0 3,7\n\n",
       {E("XLINE 3,7,0 dir=1,0,0")}},
      {"xline offset from a polyline segment",
       L"PLINE 0,0 10,0 10,10\n\n",
       L"XLINE O 1 10,5 20,5\n\n",
       {E("XLINE 11,0,0 dir=0,1,0")}},
      {"xline angle from a reference line",
       L"LINE 0,0 10,10\n\n",
       L"XLINE A R 5,5 45 0,0\n\n",
       {E("XLINE 0,0,0 dir=0,1,0")}},
      // LINE and ARC.
      {"line from the end of an arc asks a length",
       L"ARC 0,0 1,1 2,0\n",
       L"LINE\n\n3\n\n",
       {E("LINE 2,0,0 2,-3,0")}},
      {"arc with a negative included angle",
       L"",
       L"ARC C 0,0 1,0 A -90\n",
       {E("ARC 0,0,0 r=1 a=4.71238898..0")}},
  };
  // Rows that turn on rectangle options rely on kRectReset in their setup, because those options
  // carry over from one RECTANG to the next; a new RECTANG row needs it too.
  hctest::RunRows(cases);
}

// Checks how typed angles become the stored ellipse parameters, then that the arc survives a save
// and reload and that one U removes it. Angles are measured from the major axis, which in the rows
// given by two axis points points back to the first of them.
TEST_F(HostCmdTest, EllipticalArcsTakeAnglesParametersAndIncludedAngles) {
  // The parameter is not the angle unless both lie on an axis. In the row with the included angle
  // the ratio is 0.5, so 30° becomes atan(tan 30° / 0.5) = 0.857, and the end at 30 + 90 = 120°
  // becomes 1.852. An answer given after P is used as the parameter itself, so 45 is stored as
  // 0.785.
  struct ArcCase {
    const char* name;
    std::wstring setup, script;
    // Written in the form that Ellipses produces, with the parameters in radians. A picked start
    // of 5,5 lies straight up from the centre 5,0 while the major axis points to 180°, so it
    // counts as 270° and reads 4.71238898. An end of 0 is then stored as a full turn, 6.283185307,
    // to keep it above the start.
    std::string expected;
  } cases[] = {
      {"angles", L"", L"ELLIPSE A 0,0 10,0 2.5 0 90\n", "5,0,0 major=-5,0,0 ratio=0.5 p=0..1.570796327"},
      {"start parameter then end angle", L"", L"ELLIPSE A 0,0 10,0 2.5 P 45 A 90\n",
       "5,0,0 major=-5,0,0 ratio=0.5 p=0.785398163..1.570796327"},
      {"included angle from the centre", L"", L"ELLIPSE A C 0,0 4,0 2 30 I 90\n",
       "0,0,0 major=4,0,0 ratio=0.5 p=0.857071948..1.851831228"},
      {"included angle default 180", L"", L"ELLIPSE A 0,0 10,0 2.5 0 I\n\n",
       "5,0,0 major=-5,0,0 ratio=0.5 p=0..3.141592654"},
      {"equal ends keep the whole ellipse", L"", L"ELLIPSE A 0,0 10,0 2.5 0 0\n",
       "5,0,0 major=-5,0,0 ratio=0.5 p=0..6.283185307"},
      {"picked start is measured from the major axis", L"", L"ELLIPSE A 0,0 10,0 2.5 5,5 0\n",
       "5,0,0 major=-5,0,0 ratio=0.5 p=4.71238898..6.283185307"},
      {"isocircle arc", L"SNAPSTYL 1\nSNAPISOPAIR 1\n", L"ELLIPSE A I 0,0 2 0 P 180\n",
       "0,0,0 major=-2.449489743,0,0 ratio=0.577350269 p=0..3.141592654"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Run(c.setup);
    Run(c.script);
    // The comparison with a one-element list also fails when the command leaves a second ellipse
    // behind or none at all.
    EXPECT_EQ(Ellipses(hctest::Db()), std::vector<std::string>{c.expected}) << Transcript();
    std::wstring path = tvx_from_utf8(tvxtest::SandboxDir() + "/arc.dwg");
    // The rows share one file name, so a failed save has to stop the test here; going on would
    // read back the arc of the row before.
    ASSERT_EQ(hctest::Db()->saveAs(path.c_str()), Acad::eOk);
    // The first argument leaves the database without its default contents, as readDwgFile expects
    // to fill an empty one; the second keeps it apart from any document. It is destroyed at the
    // end of each round.
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(path.c_str()), Acad::eOk);
    EXPECT_EQ(Ellipses(&other), std::vector<std::string>{c.expected});
    // A single U has to take back the whole ELLIPSE with all its options. Setup commands of the
    // row just set variables, so the drawing is empty afterwards.
    Run(L"U\n");
    EXPECT_TRUE(Drawing().empty());
  }
}

// Modules that drive these commands recognise where they are from LASTPROMPT.
TEST_F(HostCmdTest, PromptsAreTheHostsTexts) {
  // The script stops in the middle of a command, and the prompt it stops at is the result. Pairs
  // of rows differ by one condition: the close option appears in PLINE once there is a segment,
  // and the isocircle option appears in ELLIPSE when SNAPSTYL is 1.
  struct PromptCase {
    // Setup also carries defaults into the prompt. XLINE O 2.5 followed by Esc draws nothing, yet
    // the next XLINE O offers 2.5000, and after O T it offers the through point.
    std::wstring setup, script;
    // The whole prompt, with its closing colon and blank. Long prompts are split into adjacent
    // literals that the compiler joins, so a blank at the end of a piece, as in "半径(R)/2 ",
    // belongs to the text.
    const char* prompt;
  } cases[] = {
      {L"", L"PLINE\n", "始点を指定: "},
      {L"", L"PLINE 0,0\n", "次の点を指定 または[円弧(A)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]: "},
      {L"", L"PLINE 0,0 1,0\n",
       "次の点を指定 または[円弧(A)/閉じる(C)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]: "},
      {L"", L"PLINE 0,0 1,0 L\n", "線分の長さを指定: "},
      {L"", L"PLINE 0,0 A\n",
       "円弧の終点を指定 または[角度(A)/中心(CE)/方向(D)/2分の1幅(H)/線分(L)/半径(R)/2 "
       "点目(S)/元に戻す(U)/幅(W)]: "},
      {L"", L"PLINE 0,0 1,0 A\n",
       "円弧の終点を指定 または[角度(A)/中心(CE)/閉じる(CL)/方向(D)/2分の1幅(H)/線分(L)/半径(R)/2 "
       "点目(S)/元に戻す(U)/"
       "幅(W)]: "},
      {L"", L"PLINE 0,0 1,0 A A\n", "中心角を指定: "},
      {L"", L"PLINE 0,0 1,0 A A 90\n", "円弧の終点を指定 または [中心(CE)/半径(R)]: "},
      {L"", L"PLINE 0,0 1,0 A A 90 R\n", "円弧の半径を指定: "},
      {L"", L"PLINE 0,0 1,0 A A 90 R 1\n", "円弧の弦の方向を指定 <0>: "},
      {L"", L"PLINE 0,0 1,0 A S\n", "円弧上の 2 点目を指定: "},
      {L"", L"PLINE 0,0 1,0 A S 2,1\n", "円弧の終点を指定: "},
      {L"", L"PLINE 0,0 1,0 A CE\n", "円弧の中心点を指定: "},
      {L"", L"PLINE 0,0 1,0 A CE 1,1\n", "円弧の終点を指定 または [角度(A)/長さ(L)]: "},
      {L"", L"PLINE 0,0 1,0 A CE 1,1 L\n", "弦の長さを指定: "},
      {L"", L"PLINE 0,0 1,0 A D\n", "円弧の始点の接線方向を指定: "},
      {L"", L"PLINE 0,0 1,0 A D 90\n", "円弧の終点を指定: "},
      {L"", L"PLINE 0,0 1,0 A R 1\n", "円弧の終点を指定 または [角度(A)]: "},
      {L"", L"PLINE 0,0 W\n", "始点での幅を指定 <0.0000>: "},
      {L"", L"PLINE 0,0 H 1\n", "終点での 1/2 幅を指定 <1.0000>: "},
      {L"", L"ELLIPSE\n", "楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)]: "},
      {L"SNAPSTYL 1\n", L"ELLIPSE\n", "楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)/等角円(I)]: "},
      {L"", L"ELLIPSE A\n", "楕円弧の軸の 1 点目を指定 または [中心(C)]: "},
      {L"SNAPSTYL 1\n", L"ELLIPSE A\n", "楕円弧の軸の 1 点目を指定 または [中心(C)/等角円(I)]: "},
      {L"", L"ELLIPSE 0,0\n", "軸の 2 点目を指定: "},
      {L"", L"ELLIPSE 0,0 4,0\n", "もう一方の軸の距離を指定 または [回転(R)]: "},
      {L"", L"ELLIPSE 0,0 4,0 R\n", "主軸を基準とする回転角度を指定: "},
      {L"", L"ELLIPSE A 0,0 4,0 1\n", "始点での角度を指定 または [パラメータ(P)]: "},
      {L"", L"ELLIPSE A 0,0 4,0 1 P\n", "開始パラメータを指定 または [角度(A)]: "},
      {L"", L"ELLIPSE A 0,0 4,0 1 0\n", "終点での角度を指定 または [パラメータ(P)/中心角(I)]: "},
      {L"", L"ELLIPSE A 0,0 4,0 1 P 0\n", "終了パラメータを指定 または [角度(A)/中心角(I)]: "},
      {L"", L"ELLIPSE A 0,0 4,0 1 0 I\n", "円弧の中心角を指定 <180>: "},
      {L"", L"ELLIPSE C\n", "楕円の中心を指定: "},
      {L"", L"ELLIPSE C 0,0\n", "軸の端点を指定: "},
      {L"", L"ELLIPSE A C\n", "楕円弧の中心を指定: "},
      {L"SNAPSTYL 1\n", L"ELLIPSE I\n", "等角円の中心を指定: "},
      {L"SNAPSTYL 1\n", L"ELLIPSE I 0,0\n", "等角円の半径を指定 または [直径(D)]: "},
      {L"SNAPSTYL 1\n", L"ELLIPSE I 0,0 D\n", "等角円の直径を指定: "},
      {L"", L"LINE\n", "1 点目を指定: "},
      {L"", L"LINE 0,0\n", "次の点を指定 または [元に戻す(U)]: "},
      {L"", L"ARC\n", "円弧の始点を指定 または [中心(C)]: "},
      {L"", L"ARC 0,0\n", "円弧の 2 点目を指定 または [中心(C)/終点(E)]: "},
      {L"", L"ARC 0,0 C\n", "円弧の中心点を指定: "},
      {L"", L"ARC 0,0 C 1,0\n", "円弧の終点を指定 または [角度(A)/弦の長さ(L)]: "},
      {L"", L"ARC 0,0 C 1,0 A\n", "中心角を指定: "},
      {L"", L"ARC 0,0 C 1,0 L\n", "弦の長さを指定: "},
      {L"", L"ARC 0,0 E\n", "円弧の終点を指定: "},
      {L"", L"ARC 0,0 E 2,0\n", "円弧の中心点を指定 または [角度(A)/方向(D)/半径(R)]: "},
      {L"", L"ARC 0,0 E 2,0 D\n", "円弧の始点の接線方向を指定: "},
      {L"", L"ARC 0,0 E 2,0 R\n", "円弧の半径を指定: "},
      {L"", L"ARC C 0,0\n", "円弧の始点を指定: "},
      {L"ARC 0,0 1,1 2,0\n", L"LINE\n\n", "線分の長さ: "},
      {L"", L"XLINE B\n", "角度の頂点を指定: "},
      {L"", L"XLINE B 0,0 1,0\n", "角度の終点を指定: "},
      {L"XLINE O T\n>> esc\n", L"XLINE O\n", "オフセット距離を指定 または [通過点(T)] <通過点>: "},
      {L"XLINE O 2.5\n>> esc\n", L"XLINE O\n", "オフセット距離を指定 または [通過点(T)] <2.5000>: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hctest::Narrow(c.script));
    FreshDrawing();
    Run(c.setup);
    Run(c.script);  // the stream ends at the prompt
    // Full equality, not a search: driving modules tell states apart by this text, and several
    // prompts differ in a single option.
    EXPECT_EQ(LastPrompt(), c.prompt);
  }
}

// A refused answer must give its message and leave the geometry untouched. Where the script goes
// on with a good answer, the row also shows that the command asked again instead of ending.
TEST_F(HostCmdTest, RefusedAnswersShowTheHostsMessages) {
  // Why some answers are refused: a chord of 20 does not fit radius 5, whose longest chord is 10;
  // radius 1 cannot reach a point 10 away; 0,0 5,0 10,0 lie on one line and give no arc. In the
  // ELLIPSE row that repeats 0,0 the second point is dropped and 10,0 takes its place, hence
  // centre 5,0 and ratio 2/5.
  struct Bad {
    const wchar_t* script;
    const char* message;
    // What is left after the script; an empty list means that nothing was drawn. For the polyline
    // closed too early, the first C is refused with one segment, 10,10 adds the second, and the
    // next C closes it.
    std::vector<std::string> drawing;
  } bad[] = {
      {L"PLINE 0,0 U\n\n", "取り消す線はもうありません.", {}},
      {L"LINE 0,0 U 1,1 2,1\n\n", "取り消す線はもうありません.", {E("LINE 1,1,0 2,1,0")}},
      {L"PLINE 0,0 10,0 C 10,10 C\n",
       "2 本以上の線を作図してから 閉じる(C) を使用してください.",
       {E("PLINE closed 0,0 10,0 10,10")}},
      {L"PLINE 0,0 A CE 5,0 L 20\n\n", "*無効*", {}},
      {L"PLINE 0,0 A R 1 10,0\n\n", "*無効*", {}},
      {L"PLINE 0,0 A S 5,0 10,0\n\n", "*無効*", {}},
      {L"PLINE 0,0 10,0 A 5,0\n\n", "*無効*", {E("PLINE 0,0 10,0")}},
      {L"ELLIPSE 0,0 0,0 10,0 2\n", "*無効*", {E("ELLIPSE 5,0,0 major=-5,0,0 ratio=0.4")}},
      {L"ELLIPSE 0,0 10,0 R 90\n>> esc\n", "*無効*", {}},
      {L"ELLIPSE C 0,0 0,0\n>> esc\n", "*無効*", {}},
      {L"ARC C 0,0 1,0 A 360\n", "円弧を作成できません。", {}},
      {L"ARC\n\n", "接続する線分 または 円弧がありません.", {}},
      {L"XLINE O 2 5,5\n\n", "オブジェクトが選択されていません。", {}},
      {L"CIRCLE 0,0 3\nXLINE O 2 3,0\n\n", "線分オブジェクトではありません。", {E("CIRCLE 0,0,0 r=3")}},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(hctest::Narrow(b.script));
    FreshDrawing();
    Run(b.script);
    EXPECT_EQ(Drawing(), b.drawing);
    // A search, because the transcript holds the prompts and echoes around the message as well.
    EXPECT_NE(Transcript().find(b.message), std::string::npos) << Transcript();
  }
}

// Elevation and thickness do not appear in the expected entity texts of the rows above, so this
// test opens the polyline and reads them from the object, both in the open drawing and in the
// reloaded copy.
TEST_F(HostCmdTest, RectangKeepsItsModesAndGivesElevationAndThickness) {
  // The reset comes first because a chamfer or fillet left from an earlier RECTANG would change
  // the shape drawn here.
  Run(kRectReset + L"RECTANG E 5 T 2 W 0.25 0,0 4,3\n");
  // In the drawing and after saving and reading it back.
  std::wstring path = tvx_from_utf8(tvxtest::SandboxDir() + "/rect.dwg");
  ASSERT_EQ(hctest::Db()->saveAs(path.c_str()), Acad::eOk);
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(path.c_str()), Acad::eOk);
  // Both databases go through the same checks, so a value lost in the file shows up in the second
  // round.
  for (AcDbDatabase* db : {hctest::Db(), &other}) {
    AcDbBlockTable* bt = nullptr;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead);
    // The table can be closed as soon as the record is open; the record stays open on its own
    // until its own close.
    bt->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    AcDbEntity* e = nullptr;
    // The rectangle is the one entity drawn here, so the iterator's first position is enough and
    // no loop is needed.
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    // The caller owns the iterator and has to delete it. The entity stays open after that and
    // after the record is closed.
    delete it;
    ms->close();
    auto* pl = AcDbPolyline::cast(e);
    ASSERT_NE(pl, nullptr);
    double width = 0;
    EXPECT_DOUBLE_EQ(pl->elevation(), 5);
    EXPECT_DOUBLE_EQ(pl->thickness(), 2);
    // The call succeeds when all segments have the same width, so its status is a check in itself,
    // apart from the value 0.25.
    EXPECT_EQ(pl->getConstantWidth(width), Acad::eOk);
    EXPECT_DOUBLE_EQ(width, 0.25);
    EXPECT_TRUE(pl->isClosed());
    // The cast pointer and e are the same object, so one close ends the access, and it has to come
    // after the last read.
    e->close();
  }
  // The next RECTANG says which modes are on and uses them again.
  tvx_transcript_clear();
  // Just the two corners are given; elevation, thickness and width have to come from the RECTANG
  // before. The transcript was emptied first, so the mode line found below can only be from this
  // run.
  Run(L"RECTANG 10,10 12,12\n");
  EXPECT_NE(Transcript().find("現在の長方形のモード:  高さ=5.0000  厚さ=2.0000  幅=0.2500"),
            std::string::npos)
      << Transcript();
  EXPECT_EQ(Drawing().back(),
            E("PLINE closed 10,10 w=0.25/0.25 12,10 w=0.25/0.25 12,12 w=0.25/0.25 10,12 w=0.25/0.25"));
  // The modes would otherwise carry over into the rectangles of later tests.
  Run(kRectReset);
}

// The stored values serve as defaults in both directions: a command updates the variable, and a
// typed variable changes what Enter means at the next prompt.
TEST_F(HostCmdTest, CircleRadiusAndTextHeightLiveInSystemVariables) {
  Run(L"CIRCLE 0,0 7\n");
  EXPECT_DOUBLE_EQ(RealVar(L"CIRCLERAD"), 7);
  // The empty answer at the radius prompt takes the 3 just set.
  Run(L"CIRCLERAD 3\nCIRCLE 1,1\n\n");
  EXPECT_EQ(Drawing().back(), E("CIRCLE 1,1,0 r=3"));
  // A diameter is stored as a radius, so 10 leaves 5 in CIRCLERAD.
  Run(L"CIRCLE 2,2 D 10\n");
  EXPECT_DOUBLE_EQ(RealVar(L"CIRCLERAD"), 5);

  // Enter at the height prompt takes 4 from TEXTSIZE, 0 is the rotation and abc the text.
  Run(L"TEXTSIZE 4\nTEXT 0,0\n\n0\nabc\n");
  EXPECT_EQ(Drawing().back(), E("TEXT \"abc\" 0,0,0 h=4 rot=0 j=0/0"));
  Run(L"TEXT 0,5 6 0 def\n");
  EXPECT_DOUBLE_EQ(RealVar(L"TEXTSIZE"), 6);
  // Undo takes the stored height back with the command.
  Run(L"U\n");
  // Back to 4, the value from before the TEXT that typed 6.
  EXPECT_DOUBLE_EQ(RealVar(L"TEXTSIZE"), 4);
  // An Esc before the text leaves the height as it was.
  Run(L"TEXT 0,9 8\n>> esc\n");
  // The 8 was accepted at its prompt but the command did not finish, so the height is stored with
  // the completed text and not at the prompt.
  EXPECT_DOUBLE_EQ(RealVar(L"TEXTSIZE"), 4);
}

// Enter at the first prompt of ARC continues from the last line or arc, and that memory has to be
// kept per document rather than for the whole session.
TEST_F(HostCmdTest, ContinuationBelongsToItsDrawing) {
  Run(L"LINE 0,0 2,0\n\n");
  // Kept before the new document becomes current, as it is needed to switch back.
  AcApDocument* first = acDocManager->curDocument();
  tvx_doc_new();
  tvx_transcript_clear();
  // In the new document there is nothing to continue, although the other document has just drawn a
  // line.
  Run(L"ARC\n\n");
  EXPECT_NE(Transcript().find("接続する線分 または 円弧がありません."), std::string::npos) << Transcript();
  EXPECT_TRUE(Drawing().empty());
  acDocManager->setCurDocument(first);
  Run(L"ARC\n\n2,2\n");
  // The arc starts at the line's end 2,0 and leaves along its direction +X. Ending at 2,2 it is a
  // half circle about 2,1 with radius 1, from 270° (4.71238898) to 90° (1.570796327).
  EXPECT_EQ(Drawing().back(), E("ARC 2,1,0 r=1 a=4.71238898..1.570796327"));
}

// Of the widths 0.5 and 1 the ending one goes to PLINEWID. LASTPOINT is read after the ARC that
// follows, so the value checked is the end of that arc.
TEST_F(HostCmdTest, PlineStoresTheLastWidthAndLeavesLastPointAtTheEnd) {
  Run(L"PLINE 0,0 W 0.5 1 10,0 10,10\n\n");
  EXPECT_DOUBLE_EQ(RealVar(L"PLINEWID"), 1);
  Run(L"ARC C 0,0 1,0 A 90\n");
  resbuf lp{};
  ASSERT_EQ(acedGetVar(L"LASTPOINT", &lp), RTNORM);
  // The quarter arc from 1,0 about 0,0 ends at 0,1. The end is computed with sine and cosine, so
  // it is compared with a tolerance.
  EXPECT_NEAR(lp.resval.rpoint[0], 0, 1e-12);
  EXPECT_NEAR(lp.resval.rpoint[1], 1, 1e-12);
}

// The same options given as typed result-buffer arguments instead of text, so points and numbers
// reach the prompts without being parsed from a string.
TEST_F(HostCmdTest, DrawingOptionsRunThroughAcedCommandS) {
  ads_point o = {5, 3, 0}, a1 = {10, 3, 0}, a2 = {5, 6, 0}, p = {3, 0, 0};
  // NON before a point switches off running object snaps for that point, so geometry nearby cannot
  // pull it away. The last point gives the other half axis by its distance from the centre: 5,3 to
  // 5,6 is 3, and 3/5 is the ratio 0.6.
  ASSERT_EQ(acedCommandS(RTSTR, L".ELLIPSE", RTSTR, L"C", RTSTR, L"NON", RTPOINT, o, RTSTR, L"NON", RTPOINT,
                         a1, RTSTR, L"NON", RTPOINT, a2, RTNONE),
            RTNORM);
  // The angle goes in as a real. The empty string stands for Enter and ends the repeating prompt
  // for through points; RTNONE closes the argument list.
  ASSERT_EQ(
      acedCommandS(RTSTR, L"XLINE", RTSTR, L"A", RTREAL, 90.0, RTSTR, L"NON", RTPOINT, p, RTSTR, L"", RTNONE),
      RTNORM);
  ads_point s = {0, 0, 0}, e = {10, 0, 0};
  // The point a1 serves here as the arc's centre 10,3. The start lies at -10,-3 from it, and a
  // quarter turn counter-clockwise gives 3,-10, so the arc ends at 13,-7. L then returns to
  // straight segments for the last point.
  ASSERT_EQ(acedCommandS(RTSTR, L"PLINE", RTSTR, L"NON", RTPOINT, s, RTSTR, L"A", RTSTR, L"CE", RTSTR, L"NON",
                         RTPOINT, a1, RTSTR, L"A", RTREAL, 90.0, RTSTR, L"L", RTSTR, L"NON", RTPOINT, e,
                         RTSTR, L"", RTNONE),
            RTNORM);
  // The entities are expected in the order drawn. The outer parentheses are needed because the
  // preprocessor would split the macro's argument at the commas inside the braces.
  EXPECT_EQ(Drawing(),
            (std::vector<std::string>{E("ELLIPSE 5,3,0 major=5,0,0 ratio=0.6"), E("XLINE 3,0,0 dir=0,1,0"),
                                      E("PLINE 0,0 b=0.414213562 13,-7 10,0")}));
}
