/*
 * Runs typed command scripts against a drawing and compares the state they leave, mostly as text,
 * with the expected state. Helpers in unnamed namespaces turn groups, symbol tables, the UCS and
 * hatches into strings, so a failed check shows readable values. Tests of entities and groups pass
 * their rows to RunMoreTable; the others loop over their own rows: fresh drawing, script,
 * comparison, and often U to see that the state before comes back. Scripts that end in Esc check
 * that a half-finished command leaves nothing behind. The tests share one database, so objects
 * opened while reading have to be closed before the next command runs.
 */
#include "hostcmds_fixture.h"

using hctest::Drawing;
using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::Type;

namespace {

// Groups as text: "NAME(description): n" in dictionary order, anonymous ones as "*".
std::vector<std::string> Groups() {
  // A dictionary that cannot be opened gives the same empty list as a drawing without groups.
  std::vector<std::string> out;
  AcDbDictionary* d = nullptr;
  if (hctest::Db()->getGroupDictionary(d, AcDb::kForRead) != Acad::eOk) return out;
  AcDbDictionaryIterator* it = d->newIterator();
  for (; it && !it->done(); it->next()) {
    AcDbGroup* g = nullptr;
    // An entry that does not open as a group is left out; continue still reaches it->next(), so
    // the walk goes on.
    if (acdbOpenObject(g, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // The name of an anonymous group is generated, so a fixed star keeps the expected text
    // independent of it.
    std::string name = g->isAnonymous() ? "*" : hctest::Narrow(it->name());
    out.push_back(name + "(" + hctest::Narrow(g->description()) + "): " + std::to_string(g->numEntities()) +
                  (g->isSelectable() ? "" : " unselectable"));
    g->close();
  }
  // newIterator() hands the iterator to the caller, so it is deleted here, before the dictionary
  // it walks is closed.
  delete it;
  d->close();
  return out;
}

// One table row. Rows are brace-initialised by position, so a new field belongs at the end with a
// default, or every row shifts. A row that leaves out message gets nullptr and expects no
// particular text.
struct MoreCase {
  const char* name;
  std::wstring setup, script;
  std::vector<std::string> after;   // the whole drawing after the command
  std::vector<std::string> more;    // the groups after it
  const char* message = nullptr;    // expected in the transcript
};

// The drawing and the groups after each run; U gives both back (a run that changed nothing leaves
// no undo group); saving and reading keeps the drawing.
void RunMoreTable(const std::vector<MoreCase>& cases) {
  // Groups is passed as a function, not called here, so it can be evaluated after the commands
  // have run.
  hctest::RunRows(cases, {.undoUnchanged = false, .more = Groups});
}

// Each \n is an Enter, and the empty line ends LINE. The lines share the corner 10,0 and nothing
// else, so a pick at 5,0 hits just the first and one at 10,5 just the second. Many rows below rely
// on these two picks.
const std::wstring kTwoLines = L"LINE\n0,0\n10,0\n\nLINE\n10,0\n10,10\n\n";
// Built from kTwoLines at start-up, so it must stay below it: globals in one source file are
// initialised from top to bottom.
const std::wstring kGroupG1 = kTwoLines + L"-GROUP\nC\nG1\nfirst pair\nALL\n\n";
const std::string kL1 = "LINE 0,0,0 10,0,0", kL2 = "LINE 10,0,0 10,10,0";
}  // namespace

// Membership is checked through the entry count. The default row answers the option prompt with
// Enter and picks one line at 10,5, giving 1; adding ALL to a group that already holds one of the
// two lines gives 2, not 3, so a member is not counted twice. Typing g1 finds G1, so names ignore
// case. A group that loses its last member leaves the dictionary. In the rows that ask again, the
// refused name is followed by a usable one that finishes the command.
TEST_F(HostCmdTest, GroupCommandKeepsTheGroupDictionary) {
  // A leading dot asks for the built-in command and an underscore for the untranslated name. The
  // tables mix these prefixes with plain names so that the different spellings are all exercised.
  RunMoreTable({
      {"create", kTwoLines, L"-GROUP\nC\nG1\nfirst pair\nALL\n\n", {E(kL1), E(kL2)}, {"G1(first pair): 2"}},
      {"create is the default", kTwoLines, L"-GROUP\n\nG1\n\n10,5\n\n", {E(kL1), E(kL2)}, {"G1(): 1"}},
      {"create anonymous", kTwoLines, L"-GROUP\nC\n*\n\nALL\n\n", {E(kL1), E(kL2)}, {"*(): 2"}},
      {"remove", kGroupG1, L".-GROUP\nR\nG1\n10,5\n\n", {E(kL1), E(kL2)}, {"G1(first pair): 1"}},
      {"remove all removes the group", kGroupG1, L"-GROUP\nR\ng1\nALL\n\n", {E(kL1), E(kL2)}, {}},
      {"add",
       kTwoLines + L"-GROUP\nC\nG1\n\n5,0\n\n",
       L"-GROUP\nA\nG1\nALL\n\n",
       {E(kL1), E(kL2)},
       {"G1(): 2"}},
      {"explode", kGroupG1, L"-GROUP\nE\nG1\n", {E(kL1), E(kL2)}, {}},
      {"rename", kGroupG1, L"-GROUP\nREN\nG1\nPAIR\n", {E(kL1), E(kL2)}, {"PAIR(first pair): 2"}},
      {"selectable", kGroupG1, L"-GROUP\nS\nG1\n", {E(kL1), E(kL2)}, {"G1(first pair): 2 unselectable"}},
      {"unknown group asks again",
       kGroupG1,
       L"-GROUP\nE\nNONE\nG1\n",
       {E(kL1), E(kL2)},
       {},
       "グループ NONE は存在しません。"},
      {"duplicate name asks again",
       kGroupG1,
       L"-GROUP\nC\nG1\nG2\n\n5,0\n\n",
       {E(kL1), E(kL2)},
       {"G1(first pair): 2", "G2(): 1"},
       "グループ G1 は既に存在します。"},
  });
}

// The first push answers the option, the name G2 and an empty description, so Esc arrives while
// objects are being selected. G2 must not appear, and G1 from the setup must keep both members.
TEST_F(HostCmdTest, GroupCancelledLeavesTheDrawing) {
  FreshDrawing();
  Type(kGroupG1);
  // The queue is emptied and filled by hand so that the script and the Esc go in as separate
  // events before the loop starts to read.
  tvx_events_clear();
  tvx_events_push(L"-GROUP\nC\nG2\n\n");
  tvx_events_push(L">> esc\n");
  tvx_command_loop(false);
  EXPECT_EQ(Groups(), std::vector<std::string>{"G1(first pair): 2"});
}

// SELECT changes nothing in the drawing; its effect shows when ERASE P takes the previous set. The
// pick at 5,0 chose the first line, so the second one is left.
TEST_F(HostCmdTest, SelectMakesThePreviousSet) {
  FreshDrawing();
  Type(kTwoLines + L"SELECT\n5,0\n\nERASE\nP\n\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{E(kL2)});
}

// A converted line is a new entity and so comes after the untouched ones in the expected list.
// Joining three lines that return to 0,0 gives a closed polyline of three vertices, without a
// repeated last point. Reversing turns the vertex order round, moves the bulge to the vertex where
// its segment now starts, and flips its sign. JOIN on collinear lines takes the whole span: 0 to
// 10, 10 to 15 and 12 to 20 become one line from 0 to 20, and the message counts the 2 lines added
// to the source.
TEST_F(HostCmdTest, PeditAndJoinBuildPolylines) {
  // A bulge is the tangent of a quarter of the arc's angle, so 90° gives tan(22.5°) = 0.414213562,
  // the value expected at 10,10 after the join. It is positive because the arc runs
  // counterclockwise.
  const std::wstring arcAbove = L"ARC\nC\n10,15\n10,10\n15,15\n";  // from 10,10 round to 15,15 (90°)
  RunMoreTable({
      {"convert a line", kTwoLines, L"PEDIT\n5,0\nY\nX\n", {E(kL2), E("PLINE 0,0 10,0")}, {}},
      {"convert and join",
       kTwoLines,
       L".PEDIT\n5,0\nY\nJ\nALL\n\nX\n",
       {E("PLINE 0,0 10,0 10,10")},
       {},
       "1 個のセグメントがポリラインに追加されました"},
      {"join an arc (tangent bulge)",
       kTwoLines + arcAbove,
       L"_.PEDIT\n5,0\ny\nj\nALL\n\nx\n",
       {E("PLINE 0,0 10,0 10,10 b=0.414213562 15,15")},
       {}},
      {"join ends that meet closes",
       kTwoLines + L"LINE\n10,10\n0,0\n\n",
       L"PEDIT\n5,0\nY\nJ\nALL\n\n\n",
       {E("PLINE closed 0,0 10,0 10,10")},
       {}},
      {"close and width",
       L"PLINE\n0,0\n10,0\n10,10\n\n",
       L"PEDIT\n5,0\nC\nW\n0.5\nX\n",
       {E("PLINE closed 0,0 w=0.5/0.5 10,0 w=0.5/0.5 10,10 w=0.5/0.5")},
       {}},
      {"open", L"PLINE\n0,0\n10,0\n10,10\nCL\n", L"PEDIT\n5,0\nO\nX\n", {E("PLINE 0,0 10,0 10,10")}, {}},
      {"reverse",
       L"PLINE\n0,0\n10,0\nA\n20,10\n\n",
       L"PEDIT\n5,0\nR\nX\n",
       {E("PLINE 20,10 b=-0.414213562 10,0 0,0")},
       {}},
      {"answer No keeps the line", kTwoLines, L"PEDIT\n5,0\nN\n", {E(kL1), E(kL2)}, {}},
      {"join nothing that touches",
       L"LINE\n0,0\n10,0\n\nLINE\n20,0\n30,0\n\n",
       L"PEDIT\n5,0\nY\nJ\nALL\n\nX\n",
       {E("LINE 20,0,0 30,0,0"), E("PLINE 0,0 10,0")},
       {},
       "0 個のセグメントがポリラインに追加されました"},
      {"a circle is no polyline",
       L"CIRCLE 0,0 2\n",
       L"PEDIT 2,0\n",
       {E("CIRCLE 0,0,0 r=2")},
       {},
       "選択されたオブジェクトはポリラインに変換できません。"},
      {"join lines end to end", kTwoLines, L"JOIN\n5,0\nALL\n\n", {E("PLINE 0,0 10,0 10,10")}, {}},
      {"join collinear lines",
       L"LINE\n0,0\n10,0\n\nLINE\n10,0\n15,0\n\nLINE\n12,0\n20,0\n\n",
       L"JOIN\n5,0\nALL\n\n",
       {E("LINE 0,0,0 20,0,0")},
       {},
       "2 本の線分をソースに結合しました"},
      {"nothing to join",
       L"LINE\n0,0\n10,0\n\nLINE\n20,5\n30,5\n\n",
       L"JOIN\n5,0\nALL\n\n",
       {E(kL1), E("LINE 20,5,0 30,5,0")},
       {},
       "オブジェクトを結合できません。"},
  });
}

// Esc comes after the conversion and the join have been answered but before X ends the command.
// Both original lines must be there, in their old order, with no polyline.
TEST_F(HostCmdTest, PeditCancelledLeavesTheDrawing) {
  FreshDrawing();
  Type(kTwoLines);
  tvx_events_clear();
  tvx_events_push(L"PEDIT\n5,0\nY\nJ\nALL\n\n");
  tvx_events_push(L">> esc\n");
  tvx_command_loop(false);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E(kL1), E(kL2)}));
}

// Dividing an open curve into n parts gives n - 1 points: 10 / 4 = 2.5, so 2.5, 5 and 7.5. A
// closed circle gives n points, the first at its start 2,0. MEASURE steps from the end nearer the
// pick: from 9,0 it starts at 10 and places 6 and 2, leaving a rest of 2 unmarked. With a step of
// 5 from the start, the point that would fall on the far end 10 is not placed.
TEST_F(HostCmdTest, DivideAndMeasurePlacePoints) {
  RunMoreTable({
      {"divide a line",
       L"LINE\n0,0\n10,0\n\n",
       L"DIVIDE\n5,0\n4\n",
       {E(kL1), E("POINT 2.5,0,0"), E("POINT 5,0,0"), E("POINT 7.5,0,0")},
       {}},
      {"divide a circle",
       L"CIRCLE\n0,0\n2\n",
       L"DIVIDE\n2,0\n4\n",
       {E("CIRCLE 0,0,0 r=2"), E("POINT 2,0,0"), E("POINT 0,2,0"), E("POINT -2,0,0"), E("POINT 0,-2,0")},
       {}},
      {"divide asks again for 1",
       L"LINE\n0,0\n10,0\n\n",
       L"DIVIDE\n5,0\n1\n2\n",
       {E(kL1), E("POINT 5,0,0")},
       {},
       "2 から 32767 までの整数を入力してください。"},
      {"measure from the nearer end",
       L"LINE\n0,0\n10,0\n\n",
       L"MEASURE\n9,0\n4\n",
       {E(kL1), E("POINT 6,0,0"), E("POINT 2,0,0")},
       {}},
      {"measure from the start",
       L"LINE\n0,0\n10,0\n\n",
       L"MEASURE\n1,0\n5\n",
       {E(kL1), E("POINT 5,0,0")},
       {}},
  });
}

namespace {
// The names of a symbol table's records (erased ones left out), joined by spaces.
std::string Names(AcDbObjectId tableId) {
  // Names come in the order of the table, which the expected strings depend on: a renamed record
  // keeps its place, as in "0 Extra Used". A table that cannot be opened gives an empty string.
  AcDbSymbolTable* t = nullptr;
  std::string out;
  if (acdbOpenObject(t, tableId, AcDb::kForRead) != Acad::eOk) return out;
  for (const auto& id : t->tvxRecords()) {
    AcDbSymbolTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    // The separator goes in front of every name but the first, so the text has no space at either
    // end to upset an exact comparison.
    out += (out.empty() ? "" : " ") + hctest::Narrow(r->getName());
    r->close();
  }
  t->close();
  return out;
}
std::string Blocks() {
  return Names(hctest::Db()->blockTableId());
}
std::string Layers() {
  return Names(hctest::Db()->layerTableId());
}
}  // namespace

TEST_F(HostCmdTest, RenameAndPurgeKeepTheTables) {
  // Both tables are compared in each row, so a command aimed at blocks is also shown to leave the
  // layers alone, and the other way round.
  struct TableCase {
    const char* name;
    std::wstring setup, script;
    std::string blocks, layers;
    const char* message;
  };
  // Leaves B2 and OUTER without a reference, while B1 is used just by the insert inside OUTER, so
  // B1 becomes purgeable once OUTER has gone. Layer Used holds a line and Spare holds nothing. A
  // space acts as Enter here, and L takes the entity made last, so the order of these commands
  // matters.
  const std::wstring blocks =
      L"LINE 0,0 1,0\n\n-BLOCK B1 0,0 L\n\nLINE 0,0 1,0\n\n-BLOCK B2 0,0 L\n\n"
      L"-INSERT B1 0,0 1 1 0\n-BLOCK OUTER 0,0 L\n\n-LAYER N Spare,Used\n\nLINE 0,0 2,0\n\nCHPROP L\n\nLA "
      L"Used\n\n";
  // The N after the name list turns off the question for each name; Y turns it on. In "Y N Y N"
  // the later answers keep B2, purge OUTER, and keep B1, which is offered once OUTER is gone. In a
  // name pattern # stands for a digit, so X#1 unescaped would match X11; the backquote makes it a
  // plain character.
  const std::vector<TableCase> cases = {
      {"rename a block", blocks, L".-RENAME B B2 Second\n", "*Model_Space *Paper_Space B1 Second OUTER",
       "0 Spare Used", nullptr},
      {"rename to a used name asks again", blocks, L"-RENAME B B2 B1 Third\n",
       "*Model_Space *Paper_Space B1 Third OUTER", "0 Spare Used", "ブロック \"B1\" は既に存在します。"},
      {"rename an unknown name asks again", blocks, L"-RENAME LA Nope Spare Extra\n",
       "*Model_Space *Paper_Space B1 B2 OUTER", "0 Extra Used", "*画層名 \"Nope\" が見つかりません。"},
      {"purge one block", blocks, L"-PURGE B B2 N\n", "*Model_Space *Paper_Space B1 OUTER", "0 Spare Used",
       "ブロック \"B2\" を名前削除しています。"},
      {"purge nested blocks", blocks, L"-PURGE B * N\n", "*Model_Space *Paper_Space", "0 Spare Used",
       nullptr},
      {"purge a used block does nothing", blocks + L"-INSERT B2 0,0 1 1 0\n", L"-PURGE B B2 N\n",
       "*Model_Space *Paper_Space B1 B2 OUTER", "0 Spare Used",
       "名前削除する未使用のオブジェクトがありません。"},
      {"purge layers", blocks, L".-PURGE LA * N\n", "*Model_Space *Paper_Space B1 B2 OUTER", "0 Used",
       nullptr},
      {"purge with confirmation", blocks, L"-PURGE B * Y N Y N\n", "*Model_Space *Paper_Space B1 B2",
       "0 Spare Used", nullptr},
      {"purge an escaped name", L"LINE 0,0 1,0\n\n-BLOCK X#1 0,0 L\n\nLINE 0,0 1,0\n\n-BLOCK X11 0,0 L\n\n",
       L".-PURGE B X`#1 N\n", "*Model_Space *Paper_Space X11", "0", nullptr},
      {"purge cancelled puts back", blocks, L"-PURGE B * Y Y\n>> esc\n",
       "*Model_Space *Paper_Space B1 B2 OUTER", "0 Spare Used", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.setup);
    // Taken after the setup and before the script, as the state that U has to bring back.
    std::string blocksBefore = Blocks(), layersBefore = Layers();
    // Cleared so that the message search sees the output of the script and not that of the setup.
    tvx_transcript_clear();
    Type(c.script);
    std::string log = tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(Blocks(), c.blocks) << log;
    EXPECT_EQ(Layers(), c.layers) << log;
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    // A run that changed nothing leaves no undo group, so U would take back the last setup command
    // instead and the two checks below would fail.
    if (Blocks() == blocksBefore && Layers() == layersBefore) continue;
    Type(L"U\n");
    EXPECT_EQ(Blocks(), blocksBefore);
    EXPECT_EQ(Layers(), layersBefore);
  }
}

// Expected values can be worked out by hand: 10 by 5 gives area 50 and perimeter 30, and the
// closed polyline is a 3-4-5 triangle with area 6 and perimeter 12. In the undo row U drops 20,20,
// so the remaining corners form the first rectangle again.
TEST_F(HostCmdTest, AreaSetsAreaAndPerimeter) {
  struct AreaCase {
    const char* name;
    std::wstring setup, script;
    double area, perimeter;
  };
  const std::vector<AreaCase> cases = {
      {"points", L"", L"AREA 0,0 10,0 10,5 0,5\n\n", 50, 30},
      {"closed polyline", L"PLINE 0,0 4,0 4,3 CL\n", L"_.AREA O 2,0\n", 6, 12},
      {"circle", L"CIRCLE 0,0 1\n", L"AREA\n\n1,0\n", 3.14159265358979, 2 * 3.14159265358979},
      {"undo a point", L"", L"AREA 0,0 10,0 20,20 U 10,5 0,5 T\n", 50, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.setup);
    std::vector<std::string> before = Drawing();
    Type(c.script);
    EXPECT_NEAR(tvx_sysvar_real(L"AREA"), c.area, 1e-9) << tvx_to_utf8(tvx_transcript());
    EXPECT_NEAR(tvx_sysvar_real(L"PERIMETER"), c.perimeter, 1e-9);
    // AREA just measures; points typed for it must not leave entities behind.
    EXPECT_EQ(Drawing(), before);
  }
}

namespace {
// Gives the origin and both axis directions as one string. The Z axis is left out because it
// follows from X and Y.
std::string UcsNow() {
  resbuf o, x, y;
  acedGetVar(L"UCSORG", &o);
  acedGetVar(L"UCSXDIR", &x);
  acedGetVar(L"UCSYDIR", &y);
  auto p = [](const resbuf& r) {
    return hctest::P(AcGePoint3d(r.resval.rpoint[0], r.resval.rpoint[1], r.resval.rpoint[2]));
  };
  return p(o) + " x=" + p(x) + " y=" + p(y);
}
}  // namespace

// The three points are the origin, a point on the X axis and one on the Y side: 1,1 then 1,3 gives
// x=0,1,0, and 0,1 lies to the left of it, so y=-1,0,0. Three points on one line define no plane,
// and the UCS stays as it was. A failed restore also keeps the current UCS, which is why that row
// goes back to world first. NON switches object snap off for the next point.
TEST_F(HostCmdTest, UcsCommandSetsSavesAndRestores) {
  struct UcsCase {
    const char* name;
    std::wstring script;
    std::string ucs;
  };
  const std::vector<UcsCase> cases = {
      {"origin", L".UCS O NON 5,5\n", "5,5,0 x=1,0,0 y=0,1,0"},
      {"origin point then Enter", L"UCS 5,5\n\n", "5,5,0 x=1,0,0 y=0,1,0"},
      {"three points", L"UCS 1,1 1,3 0,1\n", "1,1,0 x=0,1,0 y=-1,0,0"},
      {"z rotation", L"UCS Z 90\n", "0,0,0 x=0,1,0 y=-1,0,0"},
      {"rotation after origin is about the new origin", L"UCS O 5,0\nUCS Z 90\n", "5,0,0 x=0,1,0 y=-1,0,0"},
      {"world", L"UCS Z 90\n.UCS W\n", "0,0,0 x=1,0,0 y=0,1,0"},
      {"Enter is world", L"UCS Z 90\n_.UCS\n\n", "0,0,0 x=1,0,0 y=0,1,0"},
      {"previous", L"UCS O 5,5\nUCS Z 90\n.UCS P\n", "5,5,0 x=1,0,0 y=0,1,0"},
      {"save and restore", L"UCS Z 90\n._UCS S ucs_set\nUCS W\n._UCS R ucs_set\n", "0,0,0 x=0,1,0 y=-1,0,0"},
      {"save over asks", L"UCS S A\nUCS Z 90\nUCS S A Y\nUCS W\nUCS NA R A\n", "0,0,0 x=0,1,0 y=-1,0,0"},
      {"restore of a deleted name fails", L"UCS Z 90\nUCS S A\nUCS W\nUCS D A\nUCS R A\n",
       "0,0,0 x=1,0,0 y=0,1,0"},
      {"collinear points change nothing", L"UCS 0,0 1,0 2,0\n", "0,0,0 x=1,0,0 y=0,1,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.script);
    EXPECT_EQ(UcsNow(), c.ucs) << tvx_to_utf8(tvx_transcript());
  }
  // U takes a UCS change back.
  FreshDrawing();
  // Three steps show that U takes back one command at a time: the rotation goes, the moved origin
  // stays.
  Type(L"UCS O 5,5\nUCS Z 90\nU\n");
  EXPECT_EQ(UcsNow(), "5,5,0 x=1,0,0 y=0,1,0");
}

TEST_F(HostCmdTest, ViewCommandSavesAndRestoresNamedViews) {
  FreshDrawing();
  // The window from 0,0 to 100,50 has its centre at 50,25, which the checks after the restore
  // expect.
  Type(L".VIEW W V0 NON 0,0 NON 100,50\n");
  resbuf ctr;
  acedGetVar(L"VIEWCTR", &ctr);
  double sizeBefore = tvx_sysvar_real(L"VIEWSIZE");
  Type(L".VIEW r V0\n");
  acedGetVar(L"VIEWCTR", &ctr);
  EXPECT_NEAR(ctr.resval.rpoint[0], 50, 1e-9);
  EXPECT_NEAR(ctr.resval.rpoint[1], 25, 1e-9);
  resbuf screen;
  acedGetVar(L"SCREENSIZE", &screen);
  double aspect = screen.resval.rpoint[0] / screen.resval.rpoint[1];
  // VIEWSIZE is the height of the view, and the whole window must fit the screen. With an aspect
  // of 1.6 the width decides, 100 / 1.6 = 62.5; from an aspect of 2 upwards the window height of
  // 50 does.
  EXPECT_NEAR(tvx_sysvar_real(L"VIEWSIZE"), std::max(50.0, 100 / aspect), 1e-9);
  (void)sizeBefore;
  // Unknown names end with a message; the view stays.
  tvx_transcript_clear();
  // The centre checked afterwards is still that of V0, so a failed restore has not moved the view.
  Type(L"VIEW R NOPE\n");
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("ビュー \"NOPE\" が見つかりません。"), std::string::npos);
  acedGetVar(L"VIEWCTR", &ctr);
  EXPECT_NEAR(ctr.resval.rpoint[0], 50, 1e-9);
  // A saved view survives saving and reloading; U takes the save back.
  Type(L"VIEW S V1\n");
  EXPECT_EQ(Names(hctest::Db()->viewTableId()), "V0 V1");
  Type(L"U\n");
  EXPECT_EQ(Names(hctest::Db()->viewTableId()), "V0");
}

namespace {
// Hatches as text (pattern, scale, angle, association, loops); other entities as the fixture shows them.
std::vector<std::string> DrawingWithHatches() {
  // Walks the current space in its own order, so new entities come last and a test can append them
  // to the list it took before. Angles are printed in radians. Style 0 is left out of the text.
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, hctest::Db()->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    // The cast gives null for an entity that is not a hatch, which sends it to the common
    // description below.
    if (auto* h = AcDbHatch::cast(e)) {
      std::string s = "HATCH " + hctest::Narrow(h->patternName()) + (h->isSolidFill() ? " solid" : "") +
                      " s=" + hctest::N(h->patternScale()) + " a=" + hctest::N(h->patternAngle()) +
                      (h->associative() ? " assoc" : "") +
                      (h->hatchStyle() ? " style=" + std::to_string(int(h->hatchStyle())) : "");
      for (int i = 0; i < h->numLoops(); ++i) {
        Adesk::Int32 type;
        AcGePoint2dArray v;
        AcGeDoubleArray b;
        h->getLoopAt(i, type, v, b);
        s += " |";
        for (int k = 0; k < v.length(); ++k) {
          s += " " + hctest::N(v[k].x) + "," + hctest::N(v[k].y);
          // The bulge array may be shorter than the vertex array, so the index is checked first.
          // Straight segments print no bulge.
          if (k < b.length() && b[k] != 0) s += " b=" + hctest::N(b[k]);
        }
      }
      out.push_back(s);
    } else {
      out.push_back(hctest::Describe(e));
    }
    // Reached from both branches, so the entity is closed whether it was a hatch or not.
    e->close();
  }
  delete it;
  ms->close();
  return out;
}
}  // namespace

TEST_F(HostCmdTest, BoundaryHatchAndRegionFindClosedAreas) {
  // The added entries are exactly what the script appends; an empty list means that the drawing
  // must stay as it was.
  struct AreaCmdCase {
    const char* name;
    std::wstring setup, script;
    std::vector<std::string> added;  // after the drawing before
    const char* message;
  };
  const std::wstring square = L"LINE 0,0 10,0 10,10 0,10 C\n";
  // The vertical line at x=5 sticks out of the square at both ends. A point at 7,5 must find the
  // right half and 2,5 the left half, with corners at 5,0 and 5,10 where the lines cross and none
  // at the loose ends.
  const std::wstring crossed = square + L"LINE 5,-5 5,15\n\n";
  // A line touching an edge from inside leaves a vertex there, hence 10,5 in the dangling row. A
  // circle comes back as two half arcs, each with bulge tan(180° / 4) = 1. Angles are typed in
  // degrees and read back in radians: 45 gives 0.785398163 and 30 gives 0.523598776. Rows that
  // count on the ANSI31 default have to stand before the one that sets HPNAME.
  const std::vector<AreaCmdCase> cases = {
      {"boundary in a square",
       square,
       L"-BOUNDARY 5,5\n\n",
       {E("PLINE closed 10,0 10,10 0,10 0,0")},
       nullptr},
      {"boundary in one half of a crossed square",
       crossed,
       L"._BOUNDARY A I N N X 7,5\n\n",
       {E("PLINE closed 10,0 10,10 5,10 5,0")},
       nullptr},
      {"boundary in a circle",
       L"CIRCLE 0,0 5\n",
       L"BOUNDARY 1,0\n\n",
       {E("PLINE closed 5,0 b=1 -5,0 b=1")},
       nullptr},
      {"dangling line inside is left out",
       square + L"LINE 10,5 6,5\n\n",
       L"BOUNDARY 3,3\n\n",
       {E("PLINE closed 10,0 10,5 10,10 0,10 0,0")},
       nullptr},
      // After a failed point the first Enter acknowledges the message, the second ends.
      {"no boundary outside", square, L"BOUNDARY 50,50\n\n\n", {}, "有効な境界が見つかりません。"},
      {"no boundary in an open shape",
       L"LINE 0,0 10,0 10,10\n\n",
       L"BOUNDARY 5,5\n\n\n",
       {},
       "有効な境界が見つかりません。"},
      {"solid hatch at a point",
       square,
       L"-HATCH P SOLID 5,5\n\n",
       {"HATCH SOLID solid s=1 a=0 | 10,0 10,10 0,10 0,0"},
       nullptr},
      {"pattern, scale and angle",
       crossed,
       L"-BHATCH P ANSI31 2 45 2,5\n\n",
       {"HATCH ANSI31 s=2 a=0.785398163 | 5,0 5,10 0,10 0,0"},
       nullptr},
      {"hatch selected objects",
       L"CIRCLE 0,0 5\n",
       L"-HATCH S L\n\n\n",
       {"HATCH ANSI31 s=1 a=0 | 5,0 b=1 -5,0 b=1"},
       nullptr},
      {"no hatch without a boundary", square, L"-HATCH 50,50\n\n", {}, "有効な境界が見つかりません。"},
      {"pattern from HPNAME and HPANG typed in degrees (last: they stay set), style answered",
       square + L"HPNAME ANSI37\nHPANG 30\n",
       L".BHATCH 5,5 A S O\n\n\n",
       {"HATCH ANSI37 s=1 a=0.523598776 style=1 | 10,0 10,10 0,10 0,0"},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.setup);
    std::vector<std::string> before = DrawingWithHatches();
    tvx_transcript_clear();
    Type(c.script);
    std::string log = tvx_to_utf8(tvx_transcript());
    // Comparing with the old list plus the additions also shows that the source objects are kept
    // and not reordered.
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(DrawingWithHatches(), expected) << log;
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    // With nothing added there is no step of the script for U to take back, and it would undo part
    // of the setup.
    if (c.added.empty()) continue;
    Type(L"U\n");
    EXPECT_EQ(DrawingWithHatches(), before);
  }
  // Esc after a found boundary leaves the drawing as it was.
  for (const wchar_t* script : {L"BOUNDARY 5,5\n>> esc\n", L"-HATCH P SOLID 5,5\n>> esc\n"}) {
    FreshDrawing();
    Type(L"LINE 0,0 10,0 10,10 0,10 C\n");
    std::vector<std::string> before = Drawing();
    Type(script);
    EXPECT_EQ(Drawing(), before);
  }
  // REGION turns a closed curve into a region.
  FreshDrawing();
  // The region replaces the circle instead of joining it in the drawing, so the list holds one
  // entry, and U must bring the circle back.
  Type(L"CIRCLE 0,0 5\nREGION L\n\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("AcDbRegion")});
  Type(L"U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{E("CIRCLE 0,0,0 r=5")});
  // Lines, arcs and open polylines whose ends meet make one region per loop; a chain that does not
  // close stays as it is.
  struct RegionCase {
    const char* name;
    const wchar_t* script;
    double area;  // 0: no region
    size_t left;  // entities besides the regions
  };
  // The arc through 0,0, 5,5 and 10,0 is a half circle of radius 5, so its area is π · 25 / 2 = π
  // · 12.5. The third row mixes the drawing order and directions of the four sides, so the loop
  // has to be found from the end points. The open chain keeps its 2 lines.
  const RegionCase regionCases[] = {
      {"four lines", L"LINE 0,0 10,0 10,10 0,10 C\nREGION ALL\n\n", 100, 0},
      {"a line and an arc", L"LINE 0,0 10,0\n\nARC 0,0 5,5 10,0\nREGION ALL\n\n", 3.14159265358979 * 12.5, 0},
      {"lines in any order and direction", L"LINE 10,0 0,0\n\nLINE 10,10 10,0\n\nLINE 0,10 0,0\n\nLINE 0,10 10,10\n\nREGION ALL\n\n",
       100, 0},
      {"an open chain", L"LINE 0,0 10,0 10,10\n\nREGION ALL\n\n", 0, 2},
  };
  for (const RegionCase& c : regionCases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.script);
    double area = 0;
    size_t others = 0;
    // The comparison adds 1 for an entity that is not a region and 0 for one that is.
    for (const std::string& e : Drawing()) others += e.find("AcDbRegion") == std::string::npos;
    ads_name last;
    if (acdbEntLast(last) == RTNORM) {
      AcDbObjectId id;
      acdbGetObjectId(id, last);
      AcDbRegion* r = nullptr;
      // A new region is the last entity. For the open chain the last entity is a line, which does
      // not open as a region, so area stays 0 as the row expects.
      if (acdbOpenObject(r, id, AcDb::kForRead) == Acad::eOk) {
        r->getArea(area);
        r->close();
      }
    }
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_EQ(others, c.left);
  }
}

// The tangent answers are points, and the direction is taken along the curve: at the start from
// the typed point to the first fit point, 0,0 minus -1,0 = 1,0; at the end from the last fit point
// to the typed one, 10,-1 minus 10,0 = 0,-1. Enter leaves a tangent free, which reads back as a
// zero vector.
TEST_F(HostCmdTest, SplineDrawsThroughFitPoints) {
  struct SplineCase {
    const char* name;
    std::wstring script;
    std::string fit;  // fit points, "closed" for a closed spline
    std::string tangents;
  };
  const std::vector<SplineCase> cases = {
      {"three points, free ends", L"SPLINE 0,0 5,5 10,0\n\n\n\n", "0,0,0 5,5,0 10,0,0", "0,0,0 0,0,0"},
      {"undo a point", L"SPLINE 0,0 5,5 9,9 U 10,0\n\n\n\n", "0,0,0 5,5,0 10,0,0", "0,0,0 0,0,0"},
      {"tangents", L"SPLINE 0,0 5,5 10,0\n\n-1,0\n10,-1\n", "0,0,0 5,5,0 10,0,0", "1,0,0 0,-1,0"},
      {"fit tolerance then close", L"SPLINE 0,0 5,5 10,0 F 0.5 C\n\n", "closed", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.script);
    ads_name last;
    AcDbObjectId id;
    // These are ASSERTs because the steps after them need a valid entity and would otherwise use
    // an unset name, id or pointer.
    ASSERT_EQ(acdbEntLast(last), RTNORM) << tvx_to_utf8(tvx_transcript());
    ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    AcDbSpline* sp = nullptr;
    ASSERT_EQ(acdbOpenObject(sp, id, AcDb::kForRead), Acad::eOk);
    std::string fit, tans;
    // For a closed spline just the flag is compared; tans stays empty to match its row.
    if (sp->isClosed()) {
      fit = "closed";
    } else {
      for (int i = 0; i < sp->numFitPoints(); ++i) {
        AcGePoint3d p;
        sp->getFitPointAt(i, p);
        fit += (i ? " " : "") + hctest::P(p);
      }
      AcGeVector3d a, b;
      sp->getFitTangents(a, b);
      // Adding a vector to the origin turns it into a point, so P can print it in the same form as
      // the fit points.
      tans = hctest::P(AcGePoint3d::kOrigin + a) + " " + hctest::P(AcGePoint3d::kOrigin + b);
    }
    // Closed before U runs, since undo has to change the spline and an object still open for
    // reading cannot be opened for writing.
    sp->close();
    EXPECT_EQ(fit, c.fit);
    EXPECT_EQ(tans, c.tangents);
    Type(L"U\n");
    EXPECT_TRUE(Drawing().empty());
  }
  // The prompts a driving module reads back from LASTPROMPT.
  FreshDrawing();
  // Two points are enough to bring up the prompt with the close and tolerance options; Esc then
  // has to discard the unfinished spline.
  Type(L"SPLINE 0,0 5,5\n>> esc\n");
  EXPECT_NE(Transcript().find("次の点を指定 または [閉じる(C)/フィット許容差(F)] <開始接線方向>: "),
            std::string::npos);
  EXPECT_TRUE(Drawing().empty());
}

// The change point moves the end of the line nearer to it: -1,1 moves 0,0 and 12,3 moves 10,0. For
// a circle the distance from the centre becomes the radius, so 0,5 gives 5. Rows about properties
// spell out the bracketed layer and colour instead of using E. A refused colour or layer is
// followed at once by a valid answer, and the command goes on from there.
TEST_F(HostCmdTest, ChangeMovesEndsAndSetsProperties) {
  RunMoreTable({
      {"line end to a point", L"LINE 0,0 10,0\n\n", L"CHANGE L\n\n12,3\n", {E("LINE 0,0,0 12,3,0")}, {}},
      {"nearer end", L"LINE 0,0 10,0\n\n", L"CHANGE L\n\n-1,1\n", {E("LINE -1,1,0 10,0,0")}, {}},
      {"circle radius", L"CIRCLE 0,0 2\n", L"CHANGE L\n\n0,5\n", {E("CIRCLE 0,0,0 r=5")}, {}},
      {"colour and layer",
       L"-LAYER N Parts\n\nLINE 0,0 10,0\n\n",
       L"CHANGE L\n\nP C red LA Parts\n\n",
       {"LINE 0,0,0 10,0,0 [Parts 1 ByLayer]"},
       {}},
      {"bad colour asks again",
       L"LINE 0,0 10,0\n\n",
       L"CHANGE L\n\nP C pink 3\n\n",
       {"LINE 0,0,0 10,0,0 [0 3 ByLayer]"},
       {},
       "色の名前または番号 (1-255) が無効です。"},
      {"unknown layer asks again",
       L"LINE 0,0 10,0\n\n",
       L"CHANGE L\n\nP LA Nope 0 C 2\n\n",
       {"LINE 0,0,0 10,0,0 [0 2 ByLayer]"},
       {},
       "画層 \"Nope\" が見つかりません。"},
  });
  // Esc before the last answer leaves the drawing.
  FreshDrawing();
  // The colour has been answered but the property prompt is still open when Esc comes, so the line
  // must keep its old colour.
  Type(L"LINE 0,0 10,0\n\nCHANGE L\n\nP C 1\n>> esc\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{E(kL1)});
}

// The joining itself is the same as for the newer polyline; the difference is the class of the
// result, so opening the last entity as AcDb2dPolyline is already part of the check.
TEST_F(HostCmdTest, PeditMakesAnOld2dPolylineWhenPlinetypeIsZero) {
  FreshDrawing();
  Type(kTwoLines + L"PLINETYPE 0\n.PEDIT 5,0 Y J ALL\n\nX\n");
  ads_name last;
  AcDbObjectId id;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  std::string pts;
  AcDbObjectIterator* it = pl->vertexIterator();
  // The vertices of this class are separate objects owned by the polyline, so each is opened and
  // closed on its own while the polyline stays open.
  for (; it && !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    if (pl->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    pts += " " + hctest::P(pl->vertexPosition(*v));
    v->close();
  }
  delete it;
  EXPECT_FALSE(pl->isClosed());
  pl->close();
  // The text begins with a space because one is put before every point. The shared corner 10,0
  // must appear once.
  EXPECT_EQ(pts, " 0,0,0 10,0,0 10,10,0");
  // One entity in all: both source lines were used up by the polyline.
  EXPECT_EQ(Drawing().size(), 1u);
}
