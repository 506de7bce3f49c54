// The small dimension tools typed in a script: TVX_DELDIM's choice of what to delete, TVX_REFDIMSTYLE
// taking a dimension's settings, and the distance listings of TVX_DIST and TVX_PDIST.
#include "dimlin_support.h"

namespace {

// Runs scripted commands through RunTvxcad, then checks two things the run leaves behind: the
// transcript and the saved drawing. Small readers reopen that drawing: CountEntities and
// ReadHeights walk its entities, while HeaderDimVar takes a current dimension variable from the
// database itself. Scripts first draw what a command needs, then feed its prompts and dialog in
// strict order, so a missing blank line or pick shifts every later answer. Tests that run several
// cases wrap each in SCOPED_TRACE so a failure names its case.
struct Counts {
  int dims = 0, leaders = 0, lines = 0, circles = 0, mtexts = 0;
};

// Tallies by class with cast(), which gives null for an object of another class and also accepts
// derived classes, so a dimension of any kind adds to dims. An entity that matches none of the
// five is ignored.
Counts CountEntities(const std::string& path) {
  Counts c;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    c.dims += AcDbDimension::cast(e) ? 1 : 0;
    c.leaders += AcDbLeader::cast(e) ? 1 : 0;
    c.lines += AcDbLine::cast(e) ? 1 : 0;
    c.circles += AcDbCircle::cast(e) ? 1 : 0;
    c.mtexts += AcDbMText::cast(e) ? 1 : 0;
  });
  return c;
}

// A layer "DL" drawn in the dimension line type.
const char* const kDimLayer = "LINETYPE LOAD DIMENSION TX.LIN\n\nLAYER MAKE DL LTYPE DIMENSION DL\n\nLAYER SET 0\n\n";

TEST(DelDimConsole, DeletesDimensionsLeadersAndDimensionLineTypeObjects) {
  // Draws one dimension, one line, three circles and one leader, then answers the selection prompt
  // with ALL. The object filter alone must therefore decide what goes: the dimension, the leader
  // and the first circle, leaving one line and two circles.
  std::string script = std::string(kDimLayer) +
                       "DIMLINEAR 0,0 30,0 15,10\nLINE 50,0 50,10\n\n"
                       "CIRCLE 100,0 5\nCHPROP L  LA DL \n"                   // BYLAYER on the dimension layer: deleted
                       "CIRCLE 120,0 5\nCHPROP L  LA DL LT CONTINUOUS \n"     // its own line type: kept
                       "CIRCLE 140,0 5\n"                                      // layer 0: kept
                       "TVX_LEADER\n" + std::string(dimtest::kPanel) +
                       ">> focus 4109\n>> set 4109 A\n>> focus 4109\n0,60\n20,70\n30,70\n\n>> esc\n"
                       "TVX_DELDIM\nALL\n\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("deldim", script);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  Counts c = CountEntities(run.dxf);
  EXPECT_EQ(c.dims, 0) << run.transcript;
  EXPECT_EQ(c.leaders, 0);
  EXPECT_EQ(c.lines, 1);
  EXPECT_EQ(c.circles, 2);
  EXPECT_NE(run.transcript.find("\n削除する寸法ｵﾌﾞｼﾞｪｸﾄを選択 :"), std::string::npos);

  // One U brings everything back.
  edittest::TvxcadRun undone = edittest::RunTvxcad("deldimundo", script + "U\n");
  Counts u = CountEntities(undone.dxf);
  EXPECT_EQ(u.dims, 1) << undone.transcript;
  // Two circles survived the deletion, so three here means the one removed for its line type came
  // back as well.
  EXPECT_EQ(u.circles, 3);
  EXPECT_EQ(u.leaders, 1);
}

// A current dimension variable of a saved drawing.
double HeaderDimVar(const std::string& path, double (AcDbDimStyleTableRecord::*get)() const) {
  // No default drawing is built, as readDwgFile needs an empty database to fill, and the database
  // is not tied to a document.
  AcDbDatabase db(false, true);
  // Failure is reported as -1, a value none of the callers expects, so an unreadable drawing fails
  // their comparison.
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return -1;
  AcDbDimStyleTableRecord* record = nullptr;
  // The record handed back is a copy of the database's current dimension settings that the caller
  // owns, hence the delete once the value is read.
  if (db.getDimstyleData(record) != Acad::eOk || !record) return -1;
  double value = (record->*get)();
  delete record;
  return value;
}
double HeaderDimtxt(const std::string& path) {
  return HeaderDimVar(path, &AcDbDimStyleTableRecord::dimtxt);
}

TEST(RefDimStyleConsole, TheOverriddenValueBecomesCurrentAfterARefusal) {
  // DIMTXT is 2.5 in the drawing while the dimension alone carries 5. The first click hits the
  // line and is refused; the second hits the dimension line at y = 10, and the 5 must end up in
  // the header.
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "refdimstyle", "DIMTXT\n2.5\nDIMLINEAR 0,0 30,0 15,10\nDIMOVERRIDE DIMTXT 5\n\nL\n\nLINE 50,0 50,10\n\n"
                     "TVX_REFDIMSTYLE\n>> click left 50,5\n>> click left 20,10\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NEAR(HeaderDimtxt(run.dxf), 5.0, 1e-12) << run.transcript;
  size_t refused = run.transcript.find("\n指示した図形は寸法図形ではありません.");
  size_t taken = run.transcript.find("\n寸法設定を変更しました.");
  ASSERT_NE(refused, std::string::npos) << run.transcript;
  EXPECT_GT(taken, refused);
}

TEST(RefDimStyleConsole, ACancelledPickChangesNothing) {
  edittest::TvxcadRun run =
      edittest::RunTvxcad("refcancel", "DIMTXT\n2.5\nDIMLINEAR 0,0 30,0 15,10\nDIMOVERRIDE DIMTXT 5\n\nL\n\n"
                                       "TVX_REFDIMSTYLE\n>> esc\n");
  // The dimension still carries its override of 5, so 2.5 in the header shows that drawing it and
  // cancelling the pick left the current value alone.
  EXPECT_NEAR(HeaderDimtxt(run.dxf), 2.5, 1e-12) << run.transcript;
}

double HeaderDimlfac(const std::string& path) {
  return HeaderDimVar(path, &AcDbDimStyleTableRecord::dimlfac);
}

// In the second case the step from 0,0 to -30,-40 has length 50 and angle 180 + 53.130102 =
// 233.130102, yet its deltas are listed without sign as 30 and 40. Ending after one point still
// prints the heading and rules, with no rows.
TEST(DistConsole, ListingsByteForByte) {
  struct Case {
    const char* name;
    const char* script;
    const char* listing;
  } cases[] = {
      {"DIST, 100 apart", "TVX_DIST\n0,0\n100,0\n",
       "\n--------------------------------------------------------------------"
       "\n   長さ          角度(°)      ﾃﾞﾙﾀ-X        ﾃﾞﾙﾀ-Y        ﾃﾞﾙﾀ-Z"
       "\n  100.000000      0.000000    100.000000      0.000000      0.000000"
       "\n--------------------------------------------------------------------"},
      {"PDIST, to the lower left", "TVX_PDIST\n0,0\n-30,-40\n-30,0\n\n",
       "\n---------------------------------------------------------------------------"
       "\n点No.     長さ          角度(°)      ﾃﾞﾙﾀ-X        ﾃﾞﾙﾀ-Y        ﾃﾞﾙﾀ-Z"
       "\n---------------------------------------------------------------------------"
       "\n01-02     50.000000    233.130102     30.000000     40.000000      0.000000"
       "\n02-03     40.000000     90.000000      0.000000     40.000000      0.000000"
       "\n---------------------------------------------------------------------------"},
      {"PDIST ended after one point", "TVX_PDIST\n0,0\n\n",
       "\n---------------------------------------------------------------------------"
       "\n点No.     長さ          角度(°)      ﾃﾞﾙﾀ-X        ﾃﾞﾙﾀ-Y        ﾃﾞﾙﾀ-Z"
       "\n---------------------------------------------------------------------------"
       "\n---------------------------------------------------------------------------"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A DIMLFAC of 3 would turn 100 into 300 if it reached the listing; the expected lengths are
    // unscaled, and the variable must still be 3 afterwards.
    edittest::TvxcadRun run = edittest::RunTvxcad("dist", std::string("DIMLFAC\n3\n") + c.script);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_NE(run.transcript.find(c.listing), std::string::npos) << run.transcript;
    EXPECT_NEAR(HeaderDimlfac(run.dxf), 3.0, 1e-12);
  }
}

TEST(DistConsole, ACancelledPickWritesNoTableAndRestoresDimlfac) {
  edittest::TvxcadRun run = edittest::RunTvxcad("distcancel", "DIMLFAC\n3\nTVX_PDIST\n0,0\n10,0\n>> esc\n");
  // Two points were already given, enough for a 01-02 row, so the missing heading shows that
  // cancelling drops the whole table.
  EXPECT_EQ(run.transcript.find("点No."), std::string::npos) << run.transcript;
  EXPECT_NEAR(HeaderDimlfac(run.dxf), 3.0, 1e-12);
}

}  // namespace

namespace {

// The -1 defaults match no expected height, so a drawing without a dimension or text fails the
// comparison.
struct Heights {
  double dimtxt = -1, text = -1;
};

// With several dimensions or texts the last one visited wins; the scripts here draw one of each.
Heights ReadHeights(const std::string& path) {
  Heights h;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (auto* d = AcDbDimension::cast(e)) h.dimtxt = d->dimtxt();
    if (auto* t = AcDbText::cast(e)) h.text = t->height();
  });
  return h;
}

// Text height is dimtxt times DIMSCALE: 2.5 * 4 = 10, and the typed 2*2 gives 4 * 4 = 16. A
// referenced text works the other way, 14 / 4 = 3.5, so that text keeps its height of 14.
TEST(DimCthConsole, HeightsTypedReferencedOrByDefault) {
  struct Case {
    const char* name;
    const char* dialog;
    double dimtxt, text;  // DIMSCALE 4
  } cases[] = {
      {"first use", "", 2.5, 10},
      {"an expression typed while selecting", ">> focus 4103\n>> set 4103 2*2\n>> focus 4001\n", 4, 16},
      {"a text of height 14 referenced", ">> press 4001\n>> click left 5,35\n", 3.5, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's index in the array goes into the registry file name, so a height stored by one
    // case cannot become the starting value of the next.
    edittest::TvxcadRun run = edittest::RunTvxcad(
        "dimcth", std::string("DIMSCALE\n4\nDIMLINEAR 0,0 30,0 15,10\nLINE 50,0 50,10\n\nTEXT\n0,30\n14\n0\nABC\n"
                              "TVX_DIMCTH\n") +
                      dimtest::kPanel + c.dialog + "ALL\n\n>> esc\n",
        {"--registry", tvxtest::SandboxDir() + "/dimcth-" + std::to_string(&c - cases) + ".db"});
    ASSERT_EQ(run.status, 0) << run.transcript;
    Heights h = ReadHeights(run.dxf);
    EXPECT_NEAR(h.dimtxt, c.dimtxt, 1e-9) << run.transcript;
    EXPECT_NEAR(h.text, c.text, 1e-9);
  }
}

// A reference pick on empty space writes the height text again in full; a cancelled one later in
// the run keeps the text typed since, however the earlier pick ended.
TEST(DimCthConsole, ACancelledReferencePickKeepsTheTypedHeight) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "dimcthcancel", std::string("TVX_DIMCTH\n") + dimtest::kPanel +
                          ">> press 4001\n>> click left 200,200\n>> inspect Tolvexｺﾏﾝﾄﾞ\n"
                          ">> focus 4103\n>> set 4103 3\n>> focus 4001\n>> press 4001\n>> esc\n"
                          ">> inspect Tolvexｺﾏﾝﾄﾞ\n>> esc\n",
      {"--registry", tvxtest::SandboxDir() + "/dimcth-cancel.db"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  size_t missed = t.find("\"2.5000000000\" id 4103");
  ASSERT_NE(missed, std::string::npos) << t;
  // Searching onward from the first match ties "3" to the later inspection, after the cancelled
  // pick.
  EXPECT_NE(t.find("\"3\" id 4103", missed), std::string::npos) << t;
}

}  // namespace
