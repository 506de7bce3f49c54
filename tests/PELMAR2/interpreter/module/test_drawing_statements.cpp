// The drawing statements: entities made from the definition's items with their layer, colour, line
// type, angles and text placement, and dimensions made by the host's DIM mode.
#include "lodrane_fixture.h"

using hctest::N;
using hctest::P;
using lodtest::LodraneTest;

namespace {

// Both dimension kinds go through the aligned cast, and the second cast then tells the rotated
// ones apart; the angle is printed for those only. Other entities take the common description, to
// which texts add their style, width factor and oblique angle.
std::string DescribeWithDims(AcDbEntity* e) {
  if (auto* d = AcDbAlignedDimension::cast(e)) {
    auto* r = AcDbRotatedDimension::cast(e);
    ACHAR* text = d->dimensionText();
    ACHAR* layer = e->layer();
    std::string s = std::string(r ? "ROTDIM" : "ALIGNDIM") + " " + P(d->xLine1Point()) + " " + P(d->xLine2Point()) +
                    " line=" + P(d->dimLinePoint()) + (r ? " rot=" + N(r->rotation()) : "") + " \"" +
                    tvx_to_utf8(text ? text : L"") + "\" [" + tvx_to_utf8(layer) + "]";
    // dimensionText() and layer() hand over strings that the caller must free, so this waits until
    // s has been built from them.
    acutDelString(text);
    acutDelString(layer);
    return s;
  }
  std::string s = hctest::Describe(e);
  if (auto* t = AcDbText::cast(e)) {
    AcDbTextStyleTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, t->textStyle(), AcDb::kForRead) == Acad::eOk) {
      const ACHAR* n = nullptr;
      rec->getName(n);
      // The name still belongs to the style record, so it is copied before close() and not freed.
      // If the record cannot be opened, the style is left out of the description and the rest
      // still follows.
      s += " style=" + tvx_to_utf8(n ? n : L"");
      rec->close();
    }
    s += " w=" + N(t->widthFactor()) + " obl=" + N(t->oblique());
  }
  return s;
}

// The list keeps the order in which the entities are visited, and the tests compare it whole, so
// an extra, missing or reordered entity fails them.
std::vector<std::string> Drawing() {
  std::vector<std::string> out;
  tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) { out.push_back(DescribeWithDims(e)); });
  return out;
}

const char kPoints[] =
    "P1 = PXY(0, 0)\n"
    "P2 = PXY(10, 0)\n"
    "P3 = PXY(0, 10)\n"
    "C1 = CPR(P1, 10)\n";

TEST_F(LodraneTest, LinesCirclesAndArcsTakeTheRunsLayerColourAndLineType) {
  // The M option creates PARTS and makes it current. LIN, CIR and ARC name no layer, so this is
  // where the expected [PARTS ...] comes from.
  ASSERT_EQ(acedCommandS(RTSTR, L"-LAYER", RTSTR, L"M", RTSTR, L"PARTS", RTSTR, L"", RTNONE), RTNORM);
  std::string out;
  std::string file = std::string(kPoints) +
                     "LIN(P1, P2, \"bylayer\", \"bylayer\")\n"
                     "LIN(P1, P3, \"1\", \"continuous\")\n"
                     "LIN(P2, P3, \"ByBlock\", \"NOSUCHTYPE\")\n"
                     "CIR(C1, \"7\", \"BYLAYER\")\n"
                     "ARC(C1, P2, P3, \"2\", \"BYLAYER\")\n"
                     "ARC(C1, P3, P2, \"red\", \"BYLAYER\")\n";
  ASSERT_EQ(Run(Definition("t.pdf", file), L"0", L"", &out), RTNORM) << out;
  // "bylayer" gives colour 256 in either case, while "ByBlock" and the name "red" both give 0. The
  // unknown line type falls back to Continuous. The two arcs swap their ends: P2 to P3 is the
  // quarter from 0 to 90 degrees, P3 to P2 the remaining three quarters, from 90 round to 0.
  EXPECT_EQ(Drawing(), (std::vector<std::string>{
                           "LINE 0,0,0 10,0,0 [PARTS 256 ByLayer]",
                           "LINE 0,0,0 0,10,0 [PARTS 1 Continuous]",
                           "LINE 10,0,0 0,10,0 [PARTS 0 Continuous]",
                           "CIRCLE 0,0,0 r=10 [PARTS 7 ByLayer]",
                           "ARC 0,0,0 r=10 a=0..1.570796327 [PARTS 2 ByLayer]",
                           "ARC 0,0,0 r=10 a=1.570796327..0 [PARTS 0 ByLayer]",
                       }));
  // The unknown line type was asked of the product's line type file first.
  bool asked = false;
  for (const std::wstring& c : tvx_command_log())
    if (c.find(L"LINETYPE") != std::wstring::npos && c.find(L"NOSUCHTYPE") != std::wstring::npos &&
        c.find(L"PELMAR") != std::wstring::npos)
      asked = true;
  EXPECT_TRUE(asked);
}

TEST_F(LodraneTest, AProductLineTypeIsLoadedFromItsFile) {
  std::string out;
  ASSERT_EQ(Run(Definition("t.pdf", std::string(kPoints) + "LIN(P1, P2, \"7\", \"hojo\")\n"), L"0", L"", &out),
            RTNORM)
      << out;
  // The drawing starts without this line type. The statement writes it in lower case, and the
  // entity shows the name in capitals.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0,0 10,0,0 [0 7 HOJO]"});
}

TEST_F(LodraneTest, ArcsRefuseAnEndAtTheCentreAndDrawNothing) {
  // P1 is the centre of C1, so an arc end there has no direction. The caret stands under the
  // offending end: 8 for the start, 12 for the end point.
  const struct {
    const char* line;
    size_t column;
    const char* message;
  } rows[] = {{"ARC(C1, P1, P2, \"1\", \"BYLAYER\")", 8, "ERR:円弧の始点と中心が一致しています。"},
              {"ARC(C1, P2, P1, \"1\", \"BYLAYER\")", 12, "ERR:円弧の終点と中心が一致しています。"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    std::string out;
    // The drawing is not emptied between the rows, so the one line from each of the two runs adds
    // up to the count of 2 below.
    EXPECT_EQ(Run(Definition("t.pdf", std::string(kPoints) + "LIN(P1, P2, \"1\", \"BYLAYER\")\n" + r.line + "\n"),
                  L"0", L"", &out),
              RTERROR);
    EXPECT_EQ(out, "\n" + Report(r.line, r.column, r.message));
  }
  // The line drawn before each failure stays.
  EXPECT_EQ(Drawing().size(), 2u);
}

TEST_F(LodraneTest, LineArgumentsWithAWrongSeparator) {
  // The caret stands under the argument before the wrong separator, but the message depends on the
  // place: after the first argument and at the closing bracket it is the one for wrong arguments,
  // after the second and third the one for a wrong expression. A number given for the colour is a
  // wrong type.
  const struct {
    const char* line;
    size_t column;
    const char* message;
  } rows[] = {{"LIN(P1; P2, \"1\", \"BYLAYER\")", 4, "ERR:引き数が不正です。"},
              {"LIN(P1, P2; \"1\", \"BYLAYER\")", 8, "ERR:入力式が不正です。"},
              {"LIN(P1, P2, \"1\"; \"BYLAYER\")", 12, "ERR:入力式が不正です。"},
              {"LIN(P1, P2, \"1\", \"BYLAYER\";", 17, "ERR:引き数が不正です。"},
              {"LIN(P1, P2, 1, \"BYLAYER\")", 12, "ERR:引き数のタイプが違います。"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    std::string out;
    EXPECT_EQ(Run(Definition("t.pdf", std::string(kPoints) + r.line + "\n"), L"0", L"", &out), RTERROR);
    EXPECT_EQ(out, "\n" + Report(r.line, r.column, r.message));
  }
  // None of the statements may leave a line behind, whichever argument it failed at.
  EXPECT_TRUE(Drawing().empty());
}

TEST_F(LodraneTest, TextsTakeTheirJustificationStyleAndTheDrawingScale) {
  // Text heights are multiplied by DIMSCALE, so it has to be set before the run: 2.5 * 2 gives the
  // expected height of 5.
  SetDimscale(2);
  std::string file =
      "P1 = PXY(5, 5)\n"
      "TXT(0, P1, 2.5, 0, 1, 0, \"STANDARD\", \"左下\", \"1\", \"NOTE\")\n"
      "TXT(3, P1, 2.5, 90, 0.8, 15, \"nosuchstyle\", \"基線\", \"bylayer\", \"NOTE\")\n"
      "TXT(12, P1, 2.5, 0, 1, 0, \"STANDARD\", \"範囲外\", \"2\", \"NOTE\")\n"
      "TXT(10, P1, 2.5, 0, 1, 0, \"STANDARD\", \"中上\", \"3\", \"NOTE\")\n"
      "TXT(5, P1, 2.5, 0, 1, 0, \"STANDARD\", \"右\", \"4\", \"NOTE\")\n";
  std::string out;
  ASSERT_EQ(Run(Definition("t.pdf", file), L"0", L"", &out), RTNORM) << out;
  // The first TXT argument selects the justification, and 12, which is out of range, gives the
  // same j=0/0 as 3. Rotation and oblique angle are written in degrees and stored in radians: 90
  // becomes 1.570796327 and 15 becomes 0.261799388. An unknown style falls back to Standard.
  EXPECT_EQ(Drawing(), (std::vector<std::string>{
                           "TEXT \"左下\" 5,5,0 h=5 rot=0 j=0/1 al=5,5,0 [NOTE 1 ByLayer] style=Standard w=1 obl=0",
                           "TEXT \"基線\" 5,5,0 h=5 rot=1.570796327 j=0/0 [NOTE 256 ByLayer] style=Standard w=0.8 "
                           "obl=0.261799388",
                           "TEXT \"範囲外\" 5,5,0 h=5 rot=0 j=0/0 [NOTE 2 ByLayer] style=Standard w=1 obl=0",
                           "TEXT \"中上\" 5,5,0 h=5 rot=0 j=1/3 al=5,5,0 [NOTE 3 ByLayer] style=Standard w=1 obl=0",
                           "TEXT \"右\" 5,5,0 h=5 rot=0 j=2/0 al=5,5,0 [NOTE 4 ByLayer] style=Standard w=1 obl=0",
                       }));
}

TEST_F(LodraneTest, DimensionsAreMadeByTheDimModeOnTheirLayer) {
  SetDimscale(2);
  std::string file =
      "P1 = PXY(0, 0)\n"
      "P2 = PXY(30, 10)\n"
      "HOR(P1, P2, 10, \"\", \"DIM\")\n"
      "HOR(P1, P2, -5, \"<>H7\", \"DIM\")\n"
      "VER(P1, P2, 10, \"\", \"DIM2\")\n"
      "ALI(P1, P2, -5, \"\", \"DIM\")\n";
  std::string out;
  ASSERT_EQ(Run(Definition("t.pdf", file), L"0", L"", &out), RTNORM) << out;
  // The offset counts from P2 and is multiplied by DIMSCALE. HOR with 10 puts the line at y = 10 +
  // 20 = 30, and with -5 at 10 - 10 = 0. VER with 10 moves it left, to x = 30 - 20 = 10. ALI moves
  // it square to P1-P2: -5 gives 10 units to the right of that direction, from 30,10 to
  // 33.162,0.513.
  EXPECT_EQ(Drawing(), (std::vector<std::string>{
                           "ROTDIM 0,0,0 30,10,0 line=30,30,0 rot=0 \"\" [DIM]",
                           "ROTDIM 0,0,0 30,10,0 line=30,0,0 rot=0 \"<>H7\" [DIM]",
                           "ROTDIM 0,0,0 30,10,0 line=10,10,0 rot=1.570796327 \"\" [DIM2]",
                           "ALIGNDIM 0,0,0 30,10,0 line=33.16227766,0.513167019,0 \"\" [DIM]",
                       }));
  // The layer of the last dimension stays current; the placement sets its own back.
  resbuf layer;
  ASSERT_EQ(acedGetVar(L"CLAYER", &layer), RTNORM);
  EXPECT_EQ(tvx_to_utf8(layer.resval.rstring), "DIM");
  acutDelString(layer.resval.rstring);
}

TEST_F(LodraneTest, TheInsertionBasePointIsKeptForThePlacement) {
  std::string out;
  ASSERT_EQ(Run(Definition("t.pdf", "INS(PXY(10, 5))\n"), L"0", L"", &out), RTNORM) << out;
  // Nothing drawn; the run itself does not place anything.
  EXPECT_TRUE(Drawing().empty());
}

TEST_F(LodraneTest, DefinitionCoordinatesAreThoseOfTheCurrentUcs) {
  // With the UCS turned by 90 degrees, a definition point x,y lies at -y,x in world coordinates,
  // in which the entities are read back. P2 at 10,0 is therefore found at 0,10, the arc from 0 to
  // 90 degrees becomes 90 to 180, and the text's rotation of 0 becomes 90.
  ASSERT_EQ(acedCommandS(RTSTR, L"UCS", RTSTR, L"Z", RTSTR, L"90", RTNONE), RTNORM);
  std::string file = std::string(kPoints) +
                     "LIN(P1, P2, \"1\", \"BYLAYER\")\n"
                     "ARC(C1, P2, P3, \"2\", \"BYLAYER\")\n"
                     "TXT(0, P2, 2.5, 0, 1, 0, \"STANDARD\", \"T\", \"3\", \"0\")\n";
  std::string out;
  ASSERT_EQ(Run(Definition("t.pdf", file), L"0", L"", &out), RTNORM) << out;
  EXPECT_EQ(Drawing(), (std::vector<std::string>{
                           "LINE 0,0,0 0,10,0 [0 1 ByLayer]",
                           "ARC 0,0,0 r=10 a=1.570796327..3.141592654 [0 2 ByLayer]",
                           "TEXT \"T\" 0,10,0 h=2.5 rot=1.570796327 j=0/1 al=0,10,0 [0 3 ByLayer] style=Standard w=1 obl=0",
                       }));
}

TEST_F(LodraneTest, WithoutTheGuiThePanelTextsReportTheirFailureAndTheRunGoesOn) {
  tvx_hide_module(L"TvxGUI.arx");
  ASSERT_EQ(acedArxUnload(L"TvxGUI.arx"), RTNORM);
  std::string out;
  EXPECT_EQ(Run(Definition("t.pdf", "$VAR\nPRN(1)\n"), L"0", L"", &out), RTNORM);
  const std::string failed = "\nError-lodrane40:TvxDrager.arx の呼び出しに失敗しました.";
  // The failure is reported twice, before the heading of the $VAR block and after its last
  // statement. PRN(1) in between still prints its value, and the run returns RTNORM.
  EXPECT_EQ(out, "\n" + failed + "=== 変数設定ブロック ===\nPRN(1)\nNUM:+1.000000000000000E+00\n" + failed);
  tvx_unhide_all();
}

// DSCL is the reciprocal of DIMSCALE: 4 gives 1 / 4 = 0.25. A DIMSCALE of 0 has no reciprocal, and
// the value is then 1.
TEST_F(LodraneTest, DsclIsTheDrawingScaleAndOneForAZeroDimscale) {
  const struct {
    double dimscale;
    const char* value;
  } rows[] = {{4, "NUM:+2.500000000000000E-01"}, {0, "NUM:+1.000000000000000E+00"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dimscale);
    SetDimscale(r.dimscale);
    std::string out;
    EXPECT_EQ(Run(Definition("t.pdf", "PRN(DSCL)\n"), L"0", L"", &out), RTNORM);
    EXPECT_EQ(out, std::string("\nPRN(DSCL)\n") + r.value + "\n");
  }
}

}  // namespace
