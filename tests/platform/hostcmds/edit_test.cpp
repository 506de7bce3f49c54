/*
 * Runs editing, layer and linetype commands on small drawings and checks the result through text
 * dumps, the transcript and the database records themselves. Table cases give a setup, a script
 * and the whole drawing expected afterwards; the other tests open objects to see what a dump does
 * not show, such as extended data, dash texts or line weights. Selection by L takes the newest
 * entity, so the order in which a setup draws things decides what a script edits. System variables
 * can outlive a run, which is why several scripts set or restore them. Records opened for reading
 * are closed before further commands need them.
 */
#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;

namespace {
// Unlike the drawing tests' table, the expected list here includes what the setup drew, so a case
// also shows that unselected objects stay as they were.
struct EditCase {
  const char* name;
  std::wstring setup, script;
  std::vector<std::string> after;  // the whole drawing after the command
};

// The circle is drawn last on purpose: L then means the circle, and the line is the untouched
// neighbour. Its lowest point is 5,3, so a window up to y = 1 holds the line alone.
const std::wstring kLineCircle = L"LINE 0,0 10,0\n\nCIRCLE 5,5 2\n";
// Geometry only; pass it through E before comparing it with a dump, which also has the property
// tail.
const std::string kLine = "LINE 0,0,0 10,0,0";

// Gives an object extended data (the list is released).
void SetXData(const AcDbObjectId& id, resbuf* xd) {
  // ASSERT macros need a void function and leave only this helper, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
  // A non-fatal check, so that the object is still closed and the list released when setting
  // fails.
  EXPECT_EQ(o->setXData(xd), Acad::eOk);
  o->close();
  acutRelRb(xd);
}
// The object's extended data of an application (the caller releases it); null when none.
resbuf* XData(const AcDbObjectId& id, const wchar_t* app) {
  // A function with a return value cannot use ASSERT, so a failed open is reported as null too;
  // callers assert that the result is not null.
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  resbuf* got = o->xData(app);
  // The returned list is a separate allocation and stays valid after the object is closed.
  o->close();
  return got;
}
}  // namespace

// In "erase remove from set" the window takes both objects, R switches to removing and L drops the
// circle, so only the line is erased. MOVE with an empty second point uses the first as a
// displacement: 5,5 plus 3,4 is 8,9. Giving @ twice to COPY names the same last point, hence a
// copy exactly on top of the source.
TEST_F(HostCmdTest, EditingCommandsChangeTheSelection) {
  // References are differences or ratios: ROTATE R 30 120 turns by 90 degrees, taking 5,5 to -5,5,
  // and SCALE R 2 6 multiplies by 3, giving 15,15 and radius 6. Mirroring the arc about x = 5 puts
  // its centre at 10,0 and turns 0..90 degrees into 90..180. The block inserted at 1,1 explodes
  // into its parts shifted by 1,1. For the arc offset, 1,1 lies inside radius 5, so distance 1
  // gives 4. Moving the circle to layer Parts leaves its colour at 256, although that layer has
  // colour 3.
  hctest::RunRows<EditCase>({
      {"erase last", kLineCircle, L"ERASE L\n\n", {E(kLine)}},
      {"erase window", kLineCircle, L".ERASE W -1,-1 11,1\n\n", {E("CIRCLE 5,5,0 r=2")}},
      {"erase remove from set", kLineCircle, L"ERASE W -1,-1 11,11 R L\n\n", {E("CIRCLE 5,5,0 r=2")}},
      {"move", kLineCircle, L".MOVE L\n\nNON 0,0 NON 3,4\n", {E(kLine), E("CIRCLE 8,9,0 r=2")}},
      {"move by displacement", kLineCircle, L"MOVE L\n\n3,4\n\n", {E(kLine), E("CIRCLE 8,9,0 r=2")}},
      {"copy in place",
       kLineCircle,
       L"_.COPY L\n\n@ @\n\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2"), E("CIRCLE 5,5,0 r=2")}},
      {"copy multiple",
       kLineCircle,
       L".COPY L\n\nNON 0,0 NON 10,0 20,0 E\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2"), E("CIRCLE 15,5,0 r=2"), E("CIRCLE 25,5,0 r=2")}},
      {"rotate", kLineCircle, L".ROTATE L\n\nNON 0,0 90\n", {E(kLine), E("CIRCLE -5,5,0 r=2")}},
      {"rotate reference", kLineCircle, L"ROTATE L\n\n0,0 R 30 120\n", {E(kLine), E("CIRCLE -5,5,0 r=2")}},
      {"rotate copy",
       kLineCircle,
       L"ROTATE L\n\n0,0 C 180\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2"), E("CIRCLE -5,-5,0 r=2")}},
      {"scale", kLineCircle, L"SCALE L\n\nNON 0,0 2\n", {E(kLine), E("CIRCLE 10,10,0 r=4")}},
      {"scale reference", kLineCircle, L"SCALE L\n\n0,0 R 2 6\n", {E(kLine), E("CIRCLE 15,15,0 r=6")}},
      {"mirror keeping the source",
       kLineCircle,
       L"_.MIRROR L\n\nNON 0,0 NON 0,10 N\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2"), E("CIRCLE -5,5,0 r=2")}},
      {"mirror erasing the source",
       kLineCircle,
       L".mirror L\n\nNON 0,0 NON 0,10 Y\n",
       {E(kLine), E("CIRCLE -5,5,0 r=2")}},
      {"mirror text stays readable",
       L"TEXT 1,0 2 0 Hi\n",
       L"MIRROR L\n\n0,0 0,10 N\n",
       {E("TEXT \"Hi\" 1,0,0 h=2 rot=0 j=0/0"), E("TEXT \"Hi\" -1,0,0 h=2 rot=0 j=0/0")}},
      {"mirror text about a horizontal line",
       L"TEXT 1,1 2 0 Hi\n",
       L"MIRROR L\n\n0,0 10,0 N\n",
       {E("TEXT \"Hi\" 1,1,0 h=2 rot=0 j=0/0"), E("TEXT \"Hi\" 1,-1,0 h=2 rot=0 j=0/0")}},
      {"mirror arc",
       L"ARC C 0,0 1,0 A 90\n",
       L"MIRROR L\n\n5,0 5,10 N\n",
       {E("ARC 0,0,0 r=1 a=0..1.570796327"), E("ARC 10,0,0 r=1 a=1.570796327..3.141592654")}},
      {"explode polyline",
       L"RECTANG 0,0 4,3\n",
       L"EXPLODE L\n\n",
       {E("LINE 0,0,0 4,0,0"), E("LINE 4,0,0 4,3,0"), E("LINE 4,3,0 0,3,0"), E("LINE 0,3,0 0,0,0")}},
      {"explode block reference",
       kLineCircle + L"-BLOCK B 0,0 W -1,-1 11,11\n\n-INSERT B 1,1 1\n\n0\n",
       L"EXPLODE L\n\n",
       {E("LINE 1,1,0 11,1,0"), E("CIRCLE 6,6,0 r=2")}},
      {"offset line by distance",
       L"LINE 0,0 10,0\n\n",
       L"OFFSET 2 5,0 5,5\n\n",
       {E(kLine), E("LINE 0,2,0 10,2,0")}},
      {"offset line other side",
       L"LINE 0,0 10,0\n\n",
       L".offset 2 5,0 5,-5\n\n",
       {E(kLine), E("LINE 0,-2,0 10,-2,0")}},
      {"offset circle through",
       L"CIRCLE 0,0 5\n",
       L".offset T 5,0 8,0\n\n",
       {E("CIRCLE 0,0,0 r=5"), E("CIRCLE 0,0,0 r=8")}},
      {"offset arc inside",
       L"ARC C 0,0 5,0 A 90\n",
       L"OFFSET 1 5,0 1,1\n\n",
       {E("ARC 0,0,0 r=5 a=0..1.570796327"), E("ARC 0,0,0 r=4 a=0..1.570796327")}},
      {"chprop colour",
       kLineCircle,
       L"_.CHPROP L\n\nC 1\n\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2", " [0 1 ByLayer]")}},
      {"chprop layer",
       kLineCircle + L"-LAYER N Parts C 3 Parts\n\n",
       L".CHPROP L\n\nLA Parts\n\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2", " [Parts 256 ByLayer]")}},
  });
}

TEST_F(HostCmdTest, MirroredTextWithMirrtextIsMirrored) {
  // Y erases the source, so the last entity is the mirrored text and no other text remains to be
  // mistaken for it.
  Run(L"MIRRTEXT 1\nTEXT 1,0 2 0 Hi\nMIRROR L\n\n0,0 0,10 Y\n");
  AcDbObjectId id;
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  acdbGetObjectId(id, last);
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  // The variable's value is printed on failure, which separates a setting that did not take from a
  // MIRROR that ignored it.
  EXPECT_TRUE(t->isMirroredInX()) << Transcript() << tvx_sysvar_int(L"MIRRTEXT");
  EXPECT_NEAR(t->position().x, -1, 1e-9);
  t->close();
}

TEST_F(HostCmdTest, OopsBringsBackTheLastErase) {
  // The window takes both objects in one ERASE; a single OOPS then has to bring back the pair, in
  // the old order.
  Run(kLineCircle + L"ERASE W -1,-1 11,11\n\n");
  EXPECT_TRUE(Drawing().empty());
  Run(L"OOPS\n");
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E(kLine), E("CIRCLE 5,5,0 r=2")}));
}

TEST_F(HostCmdTest, LayerCommandSetsStatesAndTheCurrentLayer) {
  // M creates the layer and makes it current, so the line lands on Parts. In the second call one
  // comma list creates A and B, and S 0 leaves Parts before the later drawing.
  Run(L"-LAYER M Parts C red Parts L Continuous Parts\n\nLINE 0,0 1,0\n\n"
      L"-LAYER N A,B LO A F B S 0\n\n");
  // The colour reads 256 although the layer is red: the entity refers to its layer and does not
  // copy the colour.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0,0 1,0,0 [Parts 256 ByLayer]"});
  AcDbDatabase* db = hctest::Db();
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db->getLayerTable(t, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord *parts = nullptr, *a = nullptr, *b = nullptr;
  ASSERT_EQ(t->getAt(L"Parts", parts, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(t->getAt(L"A", a, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(t->getAt(L"B", b, AcDb::kForRead), Acad::eOk);
  // The records were opened on their own and remain usable after the table is closed.
  t->close();
  EXPECT_EQ(parts->color().colorIndex(), 1);
  EXPECT_TRUE(a->isLocked());
  EXPECT_TRUE(b->isFrozen());
  EXPECT_FALSE(a->isFrozen());
  parts->close();
  a->close();
  b->close();
  // The current layer went back to 0; a locked layer's objects are not moved.
  Run(L"LINE 5,5 6,5\n\nCHPROP L\n\nLA A\n\n-LAYER LO A\n\nMOVE W 4,4 7,7\n\n1,1\n\n");
  // A was already locked when CHPROP put the line on it. The window 4,4 7,7 holds just this line,
  // so an unchanged position means MOVE refused it, not that it missed it.
  EXPECT_EQ(Drawing()[1], "LINE 5,5,0 6,5,0 [A 256 ByLayer]");
  EXPECT_NE(Transcript().find("ロックされた画層上にあります"), std::string::npos) << Transcript();
}

// Equal points give MIRROR no axis, and breaking the circle twice at 7,5 would leave a full 360
// degree arc. Where C was answered before Esc, no copy may be left behind. After 300 is refused as
// a colour and blue is given, the Esc must still leave the circle's colour alone.
TEST_F(HostCmdTest, BadPicksAndCancelsChangeNothing) {
  struct Bad {
    const wchar_t* script;
    const char* message;
  } bad[] = {
      {L"MOVE\n\n", "オブジェクトが選択されていません。"},
      {L"ROTATE L\n\n0,0\n>> esc\n", "*キャンセル*"},
      {L"MOVE L\n\n0,0\n>> esc\n", "*キャンセル*"},
      {L"MIRROR L\n\n0,0 0,0 0,0\n>> esc\n", "2 点が一致しています。"},
      {L"CHPROP L\n\nLA NoSuch\n\n", "見つかりません"},
      {L"CHPROP L\n\nC 300 blue\n>> esc\n", "色の名前または番号"},
      {L"SCALE L\n\n0,0 -2\n>> esc\n", "値は正でなければなりません。"},
      {L"ROTATE L\n\n0,0 C\n>> esc\n", "*キャンセル*"},
      {L"SCALE L\n\n0,0 C R 2\n>> esc\n", "*キャンセル*"},
      {L"BREAK 50,50\n\n", "オブジェクトが選択されていません。"},
      {L"BREAK 5,3 F 7,5 7,5\n", "円弧を 360 度にすることはできません。"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(tvx_to_utf8(b.script));
    FreshDrawing();
    // Each row starts from the same two objects, so a row that wrongly changes something cannot
    // affect the next.
    Run(kLineCircle);
    std::vector<std::string> before = Drawing();
    // The setup's output has to go first, or a message printed there could satisfy the search
    // below.
    tvx_transcript_clear();
    Run(b.script);
    EXPECT_EQ(Drawing(), before);
    EXPECT_NE(Transcript().find(b.message), std::string::npos) << Transcript();
  }
}

// Copying must give the new circle the same extended data, except that a handle pointing to an
// object copied along with it has to point to that object's copy.
TEST_F(HostCmdTest, CopyKeepsExtendedDataAndTranslatesHandles) {
  Run(kLineCircle);
  // Extended data can only be attached under a registered application name; without this setXData
  // would fail.
  acdbRegApp(L"TVXAPP");
  ads_name line, circle;
  // Entities are walked in creation order, so the first is the line and the next the circle.
  ASSERT_EQ(acdbEntNext(nullptr, line), RTNORM);
  ASSERT_EQ(acdbEntNext(line, circle), RTNORM);
  AcDbObjectId lineId, circleId;
  acdbGetObjectId(lineId, line);
  acdbGetObjectId(circleId, circle);
  ACHAR handle[32];
  lineId.handle().getIntoAsciiBuffer(handle);
  // Group 1000 is a plain string that must survive as it is; group 1005 holds the line's handle as
  // text and is the one to be translated.
  ASSERT_NO_FATAL_FAILURE(SetXData(circleId, acutBuildList(1001, L"TVXAPP", 1000, L"tag", 1005, handle, RTNONE)));
  // The window must take both objects. If the circle were copied alone, there would be no copy of
  // the line for the handle to point to.
  Run(L"COPY W -1,-1 11,11\n\n0,0 0,20\n\n");
  std::vector<std::string> d = Drawing();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[2], E("LINE 0,20,0 10,20,0"));
  ads_name copyLine, copyCircle;
  // The copies follow the originals in the same order: after the circle comes the copied line,
  // then the copied circle.
  ASSERT_EQ(acdbEntNext(circle, copyLine), RTNORM);
  ASSERT_EQ(acdbEntNext(copyLine, copyCircle), RTNORM);
  AcDbObjectId copyLineId, copyCircleId;
  acdbGetObjectId(copyLineId, copyLine);
  acdbGetObjectId(copyCircleId, copyCircle);
  resbuf* got = XData(copyCircleId, L"TVXAPP");
  ASSERT_NE(got, nullptr);
  ACHAR copyHandle[32];
  copyLineId.handle().getIntoAsciiBuffer(copyHandle);
  // The flags catch a group that is missing altogether, which the comparison inside the loop would
  // pass over without a word.
  bool sawTag = false, sawHandle = false;
  for (resbuf* r = got; r; r = r->rbnext) {
    if (r->restype == 1000) sawTag = std::wstring(r->resval.rstring) == L"tag";
    if (r->restype == 1005) {
      sawHandle = true;
      EXPECT_STREQ(r->resval.rstring, copyHandle);
    }
  }
  acutRelRb(got);
  EXPECT_TRUE(sawTag);
  EXPECT_TRUE(sawHandle);
}

TEST_F(HostCmdTest, LinetypeLoadsFromALinFileAndSetsTheCurrentOne) {
  // In a .lin pattern positive numbers are dashes and negative ones gaps. A bracket puts text on
  // the element before it, with style, scale S and offset X.
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/mine.lin",
                                        "; comment\n*DASHED2,Dashed __ __\nA,.5,-.25\n"
                                        "*FENCE,Fence\nA,.25,-.1,[\"GAS\",STANDARD,S=.1,X=-.1],-.1\n");
  std::wstring win = tvx_to_windows(file);
  // Cuts the four characters of ".lin", so that the later loads show the extension being added
  // when it is left out.
  std::wstring stem = win.substr(0, win.size() - 4);
  // L only loads; S makes DASHED2 current, which the line then takes. The failed load of NOSUCH
  // prints a message but does not make the script fail.
  ASSERT_EQ(Run(L"-LINETYPE L DASHED2 " + win +
                L"\n\n-LINETYPE S DASHED2\n\nLINE 0,0 1,0\n\n"
                L"LINETYPE L FENCE " +
                stem + L"\n\nLINETYPE L NOSUCH " + stem + L"\n\n"),
            RTNORM);
  EXPECT_EQ(Drawing(), std::vector<std::string>{"LINE 0,0,0 1,0,0 [0 256 DASHED2]"});
  EXPECT_NE(Transcript().find("線種 \"NOSUCH\" がファイルに見つかりません。"), std::string::npos)
      << Transcript();
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(hctest::Db()->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  AcDbLinetypeTableRecord *d = nullptr, *f = nullptr;
  EXPECT_FALSE(t->has(L"NOSUCH"));
  ASSERT_EQ(t->getAt(L"DASHED2", d, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(t->getAt(L"FENCE", f, AcDb::kForRead), Acad::eOk);
  t->close();
  EXPECT_EQ(d->numDashes(), 2);
  // Gaps count with their absolute value: 0.5 + 0.25 = 0.75, and for FENCE 0.25 + 0.1 + 0.1 =
  // 0.45.
  EXPECT_NEAR(d->patternLength(), 0.75, 1e-12);
  EXPECT_EQ(f->numDashes(), 3);
  EXPECT_NEAR(f->patternLength(), 0.45, 1e-12);
  // The text follows the first gap in the file, so it belongs to element 1, not 0.
  EXPECT_STREQ(f->textAt(1), L"GAS");
  EXPECT_DOUBLE_EQ(f->shapeScaleAt(1), 0.1);
  EXPECT_DOUBLE_EQ(f->shapeOffsetAt(1).x, -0.1);
  // The style name has been resolved to an object in this drawing.
  EXPECT_FALSE(f->shapeStyleAt(1).isNull());
  d->close();
  f->close();
}

TEST_F(HostCmdTest, LinetypeWithAnUnknownTextStyleIsNotLoaded) {
  // HOT asks for a text style the drawing does not have. LEAD begins with a text, before any dash
  // it could belong to. PLAIN comes last and shows that refused definitions do not stop the rest
  // of the file.
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/styles.lin",
                                        "*HOT,x\nA,.5,-.2,[\"HW\",NOSUCHSTYLE,S=.1],-.2\n"
                                        "*LEAD,x\nA,[\"HW\",STANDARD],.5,-.2\n*PLAIN,x\nA,.5,-.25\n");
  // The star loads whatever the file defines, and the command ends normally even though two
  // definitions are refused.
  ASSERT_EQ(Run(L"-LINETYPE L * " + tvx_to_windows(file) + L"\n\n"), RTNORM);
  EXPECT_NE(Transcript().find("NOSUCHSTYLE"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("線種 LEAD の定義が無効です。"), std::string::npos) << Transcript();
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(hctest::Db()->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(t->has(L"HOT"));
  EXPECT_FALSE(t->has(L"LEAD"));
  EXPECT_TRUE(t->has(L"PLAIN"));
  t->close();
}

TEST_F(HostCmdTest, RedefiningALinetypeDropsTheTextsOfItsOldDashes) {
  // Here the text follows the dash of 0.5, so it sits on element 0, the one examined below.
  std::string marked = tvxtest::WriteFile(tvxtest::SandboxDir() + "/marked.lin",
                                          "*MARKED,x\nA,.5,[\"T\",STANDARD,S=2],-.2\n");
  std::string plain = tvxtest::WriteFile(tvxtest::SandboxDir() + "/plain.lin", "*MARKED,x\nA,.5,-.2\n");
  // Loading the name a second time redefines it from a pattern of equal length without text, so a
  // leftover could only come from the first definition.
  ASSERT_EQ(Run(L"-LINETYPE L MARKED " + tvx_to_windows(marked) + L"\n\n-LINETYPE L MARKED " +
                tvx_to_windows(plain) + L"\n\n"),
            RTNORM);
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(hctest::Db()->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  AcDbLinetypeTableRecord* r = nullptr;
  ASSERT_EQ(t->getAt(L"MARKED", r, AcDb::kForRead), Acad::eOk);
  t->close();
  EXPECT_STREQ(r->textAt(0), L"");
  EXPECT_TRUE(r->shapeStyleAt(0).isNull());
  // The first definition set this scale to 2; it must be back at the neutral 1.
  EXPECT_DOUBLE_EQ(r->shapeScaleAt(0), 1);
  r->close();
}

TEST_F(HostCmdTest, LinetypeRefusesPatternsThatCannotBeDrawn) {
  // nan, inf and lengths whose sum overflows would reach the saved drawing as non-finite numbers.
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.lin",
                                        "*NANDASH,x\nA,.5,nan\n*INFDASH,x\nA,inf,-.25\n"
                                        "*HUGE,x\nA,1e308,-1e308\n*GOOD,x\nA,.5,-.25\n");
  std::wstring win = tvx_to_windows(file);
  // HUGE is made of finite numbers, but 1e308 + 1e308 is beyond the largest double, about 1.8e308,
  // so the pattern length would be infinite.
  ASSERT_EQ(Run(L"-LINETYPE L * " + win + L"\n\n"), RTNORM);
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(hctest::Db()->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  for (const wchar_t* bad : {L"NANDASH", L"INFDASH", L"HUGE"}) {
    EXPECT_FALSE(t->has(bad)) << bad;
    // A missing record is not enough: the user must also be told by name which definition was
    // refused.
    EXPECT_NE(Transcript().find("線種 " + tvx_to_utf8(bad) + " の定義が無効です。"), std::string::npos)
        << Transcript();
  }
  EXPECT_TRUE(t->has(L"GOOD"));
  t->close();
}

TEST_F(HostCmdTest, EditingTokenFormsThroughAcedCommandS) {
  Run(kLineCircle);
  ads_name circle, line;
  // Both names are fetched before any command runs, because acdbEntLast would afterwards return
  // one of the copies.
  ASSERT_EQ(acdbEntLast(circle), RTNORM);
  ASSERT_EQ(acdbEntNext(nullptr, line), RTNORM);
  ads_point o = {0, 0, 0}, up = {0, 10, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L"_.COPY", RTENAME, circle, RTSTR, L"", RTSTR, L"@", RTSTR, L"@", RTSTR, L"",
                         RTNONE),
            RTNORM);
  // The axis through 0,0 and 0,10 is the y axis, so the line's end goes from 10,0 to -10,0.
  ASSERT_EQ(acedCommandS(RTSTR, L"_.MIRROR", RTENAME, line, RTSTR, L"", RTSTR, L"NON", RTPOINT, o, RTSTR,
                         L"NON", RTPOINT, up, RTSTR, L"N", RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E(kLine), E("CIRCLE 5,5,0 r=2"), E("CIRCLE 5,5,0 r=2"),
                                                 E("LINE 0,0,0 -10,0,0")}));
  ASSERT_EQ(acedCommandS(RTSTR, L".ERASE", RTSTR, L"LAST", RTSTR, L"", RTNONE), RTNORM);
  // LAST meant the mirrored line, leaving the line and two circles.
  EXPECT_EQ(Drawing().size(), 3u);
  Run(L"RECTANG 0,0 1,1\n");
  // The list ends right after the selection and EXPLODE still completes. One polyline becomes four
  // lines: 3 + 1 - 1 + 4 = 7.
  ASSERT_EQ(acedCommandS(RTSTR, L".EXPLODE", RTSTR, L"L", RTNONE), RTNORM);
  EXPECT_EQ(Drawing().size(), 7u);
  ASSERT_EQ(
      acedCommandS(RTSTR, L"_.CHPROP", RTSTR, L"L", RTSTR, L"", RTSTR, L"C", RTSHORT, 4, RTSTR, L"", RTNONE),
      RTNORM);
  // The last of the four lines is the rectangle's closing side, and the colour passed as a short
  // is set on it alone.
  EXPECT_EQ(Drawing().back(), "LINE 0,1,0 0,0,0 [0 4 ByLayer]");
}

TEST_F(HostCmdTest, ListShowsTypeLayerAndGeometry) {
  Run(L"CIRCLE 5,5 2\n");
  // Drops the echo of the CIRCLE command, so the values found below were printed by LIST.
  tvx_transcript_clear();
  ASSERT_EQ(Run(L"LIST L\n\n"), RTNORM);
  std::string t = Transcript();
  EXPECT_NE(t.find("CIRCLE      画層: \"0\""), std::string::npos) << t;
  EXPECT_NE(t.find("中心点 点, X=5.0000  Y=5.0000"), std::string::npos) << t;
  EXPECT_NE(t.find("半径 2.0000"), std::string::npos) << t;
}

TEST_F(HostCmdTest, OffsetEraseLayerMultipleAndUndo) {
  // OFFSETERASE and the layer choice outlive the run, as in the host: each case sets them.
  const std::wstring line = L"OFFSETERASE 0\nLINE 0,0 10,0\n\n",
                     other = L"LINE 0,0 10,0\n\n-LAYER M Other\n\n";
  // M offsets the last result again: distance 2 twice gives y = 2 and y = 4. With through points
  // the radii are the distances from the centre, 7 and 10. When the source is to be erased, only
  // the original goes and the first result stays, although the second was made from it. U takes
  // back one offset at a time, including the erasing of its source.
  hctest::RunRows<EditCase>({
      {"erase the source", line, L"OFFSET E Y 2 5,0 5,5\n\n", {E("LINE 0,2,0 10,2,0")}},
      {"keep the source", line, L"OFFSET E N 2 5,0 5,5\n\n", {E(kLine), E("LINE 0,2,0 10,2,0")}},
      {"on the current layer",
       other,
       L"OFFSET L C 2 5,0 5,5\n\n",
       {E(kLine), E("LINE 0,2,0 10,2,0", " [Other 256 ByLayer]")}},
      {"on the source's layer", other, L"OFFSET L S 2 5,0 5,5\n\n", {E(kLine), E("LINE 0,2,0 10,2,0")}},
      {"multiple offsets from the last result",
       line,
       L"OFFSET 2 5,0 M 5,5 5,5\n\n\n",
       {E(kLine), E("LINE 0,2,0 10,2,0"), E("LINE 0,4,0 10,4,0")}},
      {"multiple through points",
       L"CIRCLE 0,0 5\n",
       L"OFFSET T 5,0 M 7,0 0,10\n\n\n",
       {E("CIRCLE 0,0,0 r=5"), E("CIRCLE 0,0,0 r=7"), E("CIRCLE 0,0,0 r=10")}},
      {"undo inside multiple", line, L"OFFSET 2 5,0 M 5,5 5,5 U\n\n\n", {E(kLine), E("LINE 0,2,0 10,2,0")}},
      {"multiple with erase erases the source once",
       line,
       L"OFFSET E Y 2 5,0 M 5,5 5,5\n\n\n",
       {E("LINE 0,2,0 10,2,0"), E("LINE 0,4,0 10,4,0")}},
      {"undo at the object prompt takes the last offset back",
       line,
       L"OFFSET 2 5,0 5,5 5,0 5,-5 U\n\n",
       {E(kLine), E("LINE 0,2,0 10,2,0")}},
      {"undo brings an erased source back", line, L"OFFSET E Y 2 5,0 5,5 U\n\n", {E(kLine)}},
  });
  // With nothing to take back, U says so.
  FreshDrawing();
  // Drawing the line is not an offset, so U finds nothing to take back even though the drawing is
  // not empty.
  Run(L"OFFSETERASE 0\nLINE 0,0 10,0\n\nOFFSET 2 U\n\n");
  EXPECT_NE(Transcript().find("元に戻す操作はありません。"), std::string::npos) << Transcript();
  EXPECT_EQ(tvx_sysvar_int(L"OFFSETERASE", -1), 0);
}

TEST_F(HostCmdTest, OffsetTokenFormsKeepTheSourceUnlessAsked) {
  Run(L"LINE 0,0 10,0\n\nOFFSETERASE 1\n");
  ads_name line;
  ASSERT_EQ(acdbEntLast(line), RTNORM);
  ads_point pick = {5, 0, 0}, side = {5, 5, 0};
  // The setting of 1 applies here too: the source goes and only the line at y = 2 is left.
  ASSERT_EQ(acedCommandS(RTSTR, L".offset", RTREAL, 2.0, RTENAME, line, RTPOINT, side, RTSTR, L"", RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("LINE 0,2,0 10,2,0")});
  Run(L"OFFSETERASE 0\n");
  // The old name belongs to the erased source; the line to offset next is the result at y = 2.
  ASSERT_EQ(acdbEntLast(line), RTNORM);
  // With T the point is one the result must pass through, not a side to offset to. Going through
  // 5,0 gives the line at y = 0, and with OFFSETERASE 0 the source stays.
  ASSERT_EQ(acedCommandS(RTSTR, L".offset", RTSTR, L"T", RTENAME, line, RTPOINT, pick, RTSTR, L"", RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 0,2,0 10,2,0"), E(kLine)}));
}

TEST_F(HostCmdTest, LayerListAndLineWeight) {
  // The two layers get opposite states, so the listing further down can show on and off, frozen,
  // and locked in both forms.
  Run(L"-LAYER N Parts,Holes C 1 Parts OFF Holes F Holes LO Parts LW 0.3 Parts\n\n");
  struct Row {
    const wchar_t* lw;
    int expected;  // hundredths of a millimetre; -3 "Default"
  };
  // Widths go to the nearest standard value, so 0.31 becomes 30, and a unit suffix is accepted.
  // Default must stay the last row: the undo check at the end expects its -3.
  for (const Row& r : std::vector<Row>{
           {L"0.3", 30}, {L"0.31", 30}, {L"2.11", 211}, {L"0", 0}, {L"0.5mm", 50}, {L"Default", -3}}) {
    SCOPED_TRACE(hctest::Narrow(r.lw));
    Run(std::wstring(L".LAYER LW ") + r.lw + L" Holes\n\n");
    AcDbLayerTable* t = nullptr;
    ASSERT_EQ(hctest::Db()->getLayerTable(t, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* h = nullptr;
    ASSERT_EQ(t->getAt(L"Holes", h, AcDb::kForRead), Acad::eOk);
    t->close();
    EXPECT_EQ(static_cast<int>(h->lineWeight()), r.expected);
    h->close();
  }
  // Out of range or not a number: the host's message and the question again.
  tvx_transcript_clear();
  // 3 is above the widest value, 2.11, and abc is no number. Both are refused, and 0.25 then
  // answers the same question.
  Run(L"-LAYER LW 3 abc 0.25 Holes\n\n");
  std::string t = Transcript();
  size_t first = t.find("線の太さが無効です。");
  ASSERT_NE(first, std::string::npos) << t;
  // Searching from first + 1 finds a second occurrence, which proves that each bad answer got its
  // own message.
  EXPECT_NE(t.find("線の太さが無効です。", first + 1), std::string::npos) << t;
  // The list: name, on/off, frozen, locked, colour, line type, line weight of each matching layer.
  tvx_transcript_clear();
  // The pattern matches Parts and Holes, which end in s, but not layer 0.
  Run(L"-LAYER ? *s\n\n");
  t = Transcript();
  EXPECT_NE(t.find("\"Parts\"              オン     -        ロック    1 (赤)      Continuous       0.30mm"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\"Holes\"              オフ     フリーズ     -      7 (白)      Continuous       0.25mm"),
            std::string::npos)
      << t;
  // The trailing space stands for the padding of a list row; the line naming the current layer
  // also quotes "0" and would match without it.
  EXPECT_EQ(t.find("\"0\" "), std::string::npos) << t;
  EXPECT_NE(t.find("現在の画層: \"0\""), std::string::npos) << t;
  // The line weight is a layer property of the file (group 370).
  std::string path = tvxtest::SandboxDir() + "/layers.dxf";
  ASSERT_EQ(hctest::Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  std::string dxf = tvxtest::ReadFile(path);
  // Searching from the layer's own name keeps the 370 group of an earlier record from being taken
  // for that of Parts.
  size_t parts = dxf.find("\r\nParts\r\n");
  ASSERT_NE(parts, std::string::npos);
  EXPECT_NE(dxf.find("370\r\n30\r\n", parts), std::string::npos);
  // The first argument leaves the database without default contents, as readDwgFile needs for
  // filling it from a file.
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(tvx_from_utf8(path).c_str()), Acad::eOk);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(other.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* p = nullptr;
  ASSERT_EQ(lt->getAt(L"Parts", p, AcDb::kForRead), Acad::eOk);
  lt->close();
  EXPECT_EQ(static_cast<int>(p->lineWeight()), 30);
  p->close();
  // U takes the line weight back (the listing before it is a group of its own).
  Run(L"U\nU\n");
  // The first U undoes the listing and the second the change to 0.25, so Holes is back at the
  // Default set by the last row of the loop.
  ASSERT_EQ(hctest::Db()->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* h = nullptr;
  ASSERT_EQ(lt->getAt(L"Holes", h, AcDb::kForRead), Acad::eOk);
  lt->close();
  EXPECT_EQ(static_cast<int>(h->lineWeight()), -3);
  h->close();
}

TEST_F(HostCmdTest, LayerTokenFormWithLineWeightAsAReal) {
  // LW takes its width as a real in millimetres, 0.35, and stores hundredths, 35. Options with a
  // value are followed by the layer they apply to.
  ASSERT_EQ(acedCommandS(RTSTR, L".LAYER", RTSTR, L"N", RTSTR, L"Hatch", RTSTR, L"C", RTSHORT, 3, RTSTR, L"Hatch",
                         RTSTR, L"L", RTSTR, L"Continuous", RTSTR, L"Hatch", RTSTR, L"LW", RTREAL, 0.35, RTSTR,
                         L"Hatch", RTSTR, L"", RTNONE),
            RTNORM);
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(hctest::Db()->getLayerTable(t, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* h = nullptr;
  ASSERT_EQ(t->getAt(L"Hatch", h, AcDb::kForRead), Acad::eOk);
  t->close();
  EXPECT_EQ(h->color().colorIndex(), 3);
  EXPECT_EQ(static_cast<int>(h->lineWeight()), 35);
  h->close();
}

// Objects clicked at the idle prompt (PICKFIRST 1) are the next command's selection; Ctrl+C at the
// prompt or another command lets go of them.
TEST_F(HostCmdTest, ClicksAtTheIdlePromptBuildThePickFirstSet) {
  // Most rows click the line but then erase L, the circle, so the object left over shows which
  // selection was used. MOVE gets its base point at once because the two clicks already answered
  // the selection prompt; 7,5 lies on the circle's edge. With a command in between, L is the new
  // circle at 20,20. The PICKFIRST row sets the variable back to 1 for the rows after it.
  hctest::RunRows<EditCase>({
      {"erase takes the picked line", kLineCircle, L">> click left 5,0\nERASE\n", {E("CIRCLE 5,5,0 r=2")}},
      {"two picks move both",
       kLineCircle,
       L">> click left 5,0\n>> click left 7,5\nMOVE NON 0,0 NON 0,1\n",
       {E("LINE 0,1,0 10,1,0"), E("CIRCLE 5,6,0 r=2")}},
      {"ctrl+c lets go", kLineCircle, L">> click left 5,0\n\x03\nERASE L\n\n", {E(kLine)}},
      {"without PICKFIRST the command asks",
       kLineCircle,
       L"(setvar \"PICKFIRST\" 0)\n>> click left 5,0\nERASE L\n\n(setvar \"PICKFIRST\" 1)\n",
       {E(kLine)}},
      {"a command in between lets go",
       kLineCircle + L">> click left 5,0\nCIRCLE 20,20 1\n",
       L"ERASE L\n\n",
       {E(kLine), E("CIRCLE 5,5,0 r=2")}},
      {"a miss picks nothing", kLineCircle, L">> click left 50,50\nERASE L\n\n", {E(kLine)}},
  });
}

// Extended-data world points, displacements, distances and scale factors follow an edit command's
// move and scale; plain points and reals stay.
TEST_F(HostCmdTest, MoveAndScaleCarryTheExtendedDataWorldValues) {
  Run(L"LINE 0,0 10,0\n\n");
  acdbRegApp(L"TVXAPP");
  ads_name line;
  ASSERT_EQ(acdbEntNext(nullptr, line), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, line);
  ads_point at = {10, 0, 0}, shift = {1, 0, 0}, plain = {5, 5, 0};
  ASSERT_NO_FATAL_FAILURE(SetXData(id, acutBuildList(1001, L"TVXAPP", 1011, at, 1012, shift, 1010, plain, 1041,
                                                     2.0, 1042, 3.0, 1040, 4.0, RTNONE)));
  // The world point 10,0 moves to 15,5 and, scaled by 2 about 5,5, ends at 25,5. The displacement
  // 1,0 ignores the move and only doubles.
  Run(L"MOVE L\n\n0,0 5,5\nSCALE L\n\n5,5 2\n");
  resbuf* got = XData(id, L"TVXAPP");
  ASSERT_NE(got, nullptr);
  // Pairs are kept in list order, so the comparison also fails if a group is lost, added or moved.
  std::vector<std::pair<int, std::vector<double>>> values;
  for (resbuf* r = got; r; r = r->rbnext) {
    if (r->restype == 1011 || r->restype == 1012 || r->restype == 1010)
      values.push_back({r->restype, {r->resval.rpoint[0], r->resval.rpoint[1]}});
    if (r->restype == 1041 || r->restype == 1042 || r->restype == 1040) values.push_back({r->restype, {r->resval.rreal}});
  }
  acutRelRb(got);
  // Distance 1041 and scale factor 1042 double, from 2 to 4 and from 3 to 6. The plain point 1010
  // and the real 1040 keep the values they were given.
  const std::vector<std::pair<int, std::vector<double>>> expected = {
      {1011, {25, 5}}, {1012, {2, 0}}, {1010, {5, 5}}, {1041, {4}}, {1042, {6}}, {1040, {4}}};
  EXPECT_EQ(values, expected);
}
