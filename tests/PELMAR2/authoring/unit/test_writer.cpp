// The definition file's lines.
#include "crendal_fixture.h"
#include "def_writer.h"

#include <filesystem>

#include "test_support.h"

namespace crendaltest {
namespace {

// Each test builds the model by hand, renumbers the items and compares the lines as one string.
// Lines() puts nothing between the lines, so each must bring its own newline, and it asks for them
// anew at every call, so a later change to the model shows.
class WriterTest : public ModelTest {
 protected:
  std::string Lines() {
    std::string out;
    for (const std::wstring& l : Def_DefinitionLines()) out += tvx_to_utf8(l);
    return out;
  }
};

TEST_F(WriterTest, SectionsWithLinesArcsCirclesDimensionsAndTexts) {
  PointItem* o = Origin();
  PointItem* p2 = Fixed(40, 0, L"40,0");
  PointItem* p3 = Fixed(40, 20, L"40,20");
  Fixed(99, 99, L"99,99");  // used by nothing drawn: not written, and P4 is the next used number
  PointItem* p5 = Fixed(60, 0, L"60,0");
  // Two segments on one infinite line: one straight statement, two LIN lines.
  StraightItem* s1 = Line(0, 0, 40, 0);
  StraightItem* s2 = Def_AddStraightItem(p5, Pt(80, 0));
  ASSERT_EQ(Def_WriteRecord(L"SPP", Group(L'S', s1), {{L'P', o}, {L'P', p2}}), kDefOk);
  // The end at 80,0 gets its point only here, after s2 already uses that place. The $GEO lines
  // follow the order of these calls, so it comes out as P00006, behind P00005 and ahead of C00001.
  PointItem* p80 = Fixed(80, 0, L"80,0");
  LineDrawItem line;
  line.straight = s1;
  line.linetype = L"BYLAYER";
  Def_AddLineDraw(line);
  // The same local is filled in again. The first segment kept the colour the item starts with,
  // which is written as "256"; the second one sets 1.
  line.straight = s2;
  line.colour = 1;
  line.linetype = L"HIDDEN";
  Def_AddLineDraw(line);
  // An arc and a full circle on the same circle: ARC and CIR with one C number.
  CircleItem* arc = Def_AddCircleItem(p3, 10, Pt(50, 20), Pt(30, 20));
  CircleItem* full = Def_AddCircleItem(p3, 10, nullptr, nullptr);
  // Only the full circle's group gets the CPR record, yet the ARC line must name C00001 too, since
  // both have centre P3 and radius 10.
  ASSERT_EQ(Def_WriteRecord(L"CPR", Group(L'C', full), {{L'P', p3}}, L"10"), kDefOk);
  Fixed(50, 20, L"50,20");
  Fixed(30, 20, L"30,20");
  ArcDrawItem a;
  a.circle = arc;
  a.colour = 3;
  a.linetype = L"BYLAYER";
  Def_AddArcDraw(a);
  a.circle = full;
  Def_AddArcDraw(a);
  // A dimension without an offset formula writes its stored offset.
  VariableItem v;
  v.kind = L'H';
  v.p1 = o;
  v.p2 = p2;
  v.value = 12.5;
  DimensionDrawItem dim;
  dim.variable = Def_AddVariableItem(v);
  dim.text = L"<>";
  dim.layer = L"0";
  Def_AddDimensionDraw(dim);
  // Reusing v is possible because the first variable keeps its own values: the HOR line still
  // shows P1, P2 and 12.5 after these changes.
  v.kind = L'V';
  v.p1 = p2;
  v.p2 = p3;
  v.value = -3;
  dim.variable = Def_AddVariableItem(v);
  dim.layer = L"寸法";
  Def_AddDimensionDraw(dim);
  TextSource* src = Def_AddTextSource(p3, nullptr);
  TextDrawItem text;
  text.source = src;
  text.align = 4;
  text.height = 3.5;
  text.rotation = 90;
  text.width = 0.8;
  text.oblique = -15;
  text.style = L"STANDARD";
  text.text = L"部品 A";
  text.colour = 256;
  text.layer = L"TEXT";
  Def_AddTextDraw(text);
  ASSERT_EQ(Def_RenumberItems(), kDefOk);

  // P00004 is absent because the unused point at 99,99 holds its number without being written.
  // $VAR stays as a bare heading, as neither variable was given a number or a record. Stored
  // numbers have six decimals, and a minus sign takes the place of the blank after the comma: "P2,
  // 12.500000" but "P3,-3.000000".
  EXPECT_EQ(Lines(),
            "$VAR\n"
            "$GEO\n"
            "P00001 = PXY(0.0, 0.0)\n"
            "P00002 = PPXY(P1,40,0)\n"
            "P00003 = PPXY(P1,40,20)\n"
            "P00005 = PPXY(P1,60,0)\n"
            "P00006 = PPXY(P1,80,0)\n"
            "C00001 = CPR(P3,10)\n"
            "P00007 = PPXY(P1,50,20)\n"
            "P00008 = PPXY(P1,30,20)\n"
            "$CON\n"
            "LIN(P00001, P00002, \"256\", \"BYLAYER\")\n"
            "LIN(P00005, P00006, \"1\", \"HIDDEN\")\n"
            "ARC(C00001, P00007, P00008, \"3\", \"BYLAYER\")\n"
            "CIR(C00001, \"3\", \"BYLAYER\")\n"
            "$ATR\n"
            "HOR(P1, P2, 12.500000, \"<>\", \"0\")\n"
            "VER(P2, P3,-3.000000, \"<>\", \"寸法\")\n"
            "TXT(4, P3, 3.500000, 90.000000, 0.800000,-15.000000, \"STANDARD\", \"部品 A\", \"256\", \"TEXT\")\n");
  EXPECT_EQ(p80->out, 6);
  EXPECT_EQ(s1->out, 0);  // no statement draws or uses the straight

  // Another base point than the origin adds INS.
  M().base = p5;
  std::string lines = Lines();
  EXPECT_NE(lines.find("$CON\nINS(P00005)\nLIN("), std::string::npos) << lines;
}

// V1 is used by a point and a dimension, V3 only by that dimension's offset, V2 by nothing. V2's
// line is dropped and the numbers do not close up, so V00003 follows V00001.
TEST_F(WriterTest, VariablesOffsetsAndUsedConstructions) {
  PointItem* o = Origin();
  VariableItem values;
  values.kind = L'H';
  values.p1 = o;
  values.value = 10;
  values.number = 1;
  VariableItem* v1 = Def_AddVariableItem(values);
  values.number = 2;
  VariableItem* v2 = Def_AddVariableItem(values);  // nothing uses V2
  values.number = 3;
  VariableItem* v3 = Def_AddVariableItem(values);  // used by the offset only
  M().nextVariable = 4;
  PointItem* p2 = Fixed(25.5, 0, L"V1,0");
  v1->p2 = v2->p2 = v3->p2 = p2;
  PieceList prompt;
  // The pieces are joined without blanks: the opening quote, the prompt, the closing quote with
  // its comma, then 25.5. With PRO around them they read PRO("幅",25.5).
  Def_AppendPieces(prompt, {{L'O', L"\""}});
  Def_SplitVariableText(prompt, L"幅");
  Def_AppendPieces(prompt, {{L'O', L"\","}, {L'O', L"25.5"}});
  // Each section keeps the records' order.
  Def_AppendRecord(L'V', v1, L"PRO", std::move(prompt), L"");
  PieceList two, three;
  Def_SplitVariableText(two, L"V1*2");
  Def_AppendRecord(L'V', v2, L"", std::move(two), L"");
  Def_SplitVariableText(three, L"V1/2");
  Def_AppendRecord(L'V', v3, L"", std::move(three), L"");
  DimensionDrawItem dim;
  dim.variable = v1;
  // A formula takes the place of the stored offset, so the value 10 is not written. It follows the
  // comma without a blank, giving "P2,V3+2".
  Def_SplitVariableText(dim.offset, L"V3+2");
  dim.text = L"V1";
  dim.layer = L"0";
  Def_AddDimensionDraw(dim);
  ASSERT_EQ(Def_RenumberItems(), kDefOk);
  EXPECT_EQ(Lines(),
            "$VAR\n"
            "V00001 = PRO(\"幅\",25.5)\n"
            "V00003 = V1/2\n"
            "$GEO\n"
            "P00001 = PXY(0.0, 0.0)\n"
            "P00002 = PPXY(P1,V1,0)\n"
            "$CON\n"
            "$ATR\n"
            "HOR(P1, P2,V3+2, \"V1\", \"0\")\n");
}

TEST_F(WriterTest, FileInTheCodePageWithCrLfOrTheMessageAndNoFile) {
  PointItem* o = Origin();
  StraightItem* s = Def_AddStraightItem(o, Fixed(10, 0, L"10,0"));
  LineDrawItem line;
  line.straight = s;
  line.linetype = L"破線";
  Def_AddLineDraw(line);
  Def_RenumberItems();
  std::string dir = tvxtest::SandboxDir();
  std::wstring path = tvx_to_windows(dir + "/def.pdf");
  tvx_transcript_clear();
  ASSERT_EQ(Def_WriteDefinitionFile(path.c_str()), kDefOk);
  // The file ends its lines with CR LF and holds the line type's name in the code page's bytes,
  // while the transcript checked below has the same LIN line with a plain newline.
  std::string text = "$VAR\r\n$GEO\r\nP00001 = PXY(0.0, 0.0)\r\nP00002 = PPXY(P1,10,0)\r\n$CON\r\n"
                     "LIN(P00001, P00002, \"256\", \"\x94\x6a\x90\xfc\")\r\n$ATR\r\n";
  EXPECT_EQ(tvxtest::ReadFile(dir + "/def.pdf"), text);
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("LIN(P00001, P00002, \"256\", \"破線\")\n"), std::string::npos);

  // A folder that is not there: the message, and neither the file nor its temporary.
  tvx_transcript_clear();
  std::wstring missing = tvx_to_windows(dir + "/nowhere/def.pdf");
  EXPECT_EQ(Def_WriteDefinitionFile(missing.c_str()), kDefError);
  // The whole transcript is compared, so no definition line may be echoed before the file has been
  // opened.
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "\n書出しファイルがオープンできません。");
  EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere/def.pdf.tmp"));
}

}  // namespace
}  // namespace crendaltest
