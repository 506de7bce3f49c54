// Symbol placement through the parts browser on scripts: the browser's stand-in chooses the drawing
// in the file dialog, the command dialog's edits change the values while the insert waits.
#include <filesystem>

#include "symbols_console.h"

namespace {

namespace fs = std::filesystem;
using namespace symcon;

// Every insert of a saved drawing, then the user blocks.
constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace().query("INSERT"):
    print("%s %g,%g %g,%g,%g %g" % (e.dxf.name, e.dxf.insert[0], e.dxf.insert[1], e.dxf.xscale, e.dxf.yscale,
                                    e.dxf.zscale, round(e.dxf.rotation, 6)))
print("blocks", " ".join(sorted(b.name for b in doc.blocks if not b.name.startswith("*"))))
if "VALVE" in doc.blocks:
    print("VALVE holds", " ".join(sorted(e.dxftype() for e in doc.blocks["VALVE"])))
)PY";

// Each test drives the host as a separate run through RunOn and then compares the whole Report
// text, so a stray insert or a leftover block definition fails the test as surely as a wrong scale
// does.
class BrowserPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tvxtest::SandboxDir() + "/sym");
    // The symbol file comes from a host run of its own, a circle of radius 1 around the origin.
    // The scripts name the same file as C:\sym\VALVE.dxf, so folder and file name here must agree
    // with kChoose.
    symcon::Run("valve", "CIRCLE 0,0 1\n", tvxtest::SandboxDir() + "/sym/VALVE.dxf");
  }
  // Remembers the saved drawing in dxf_ for Report, so a test with several runs must report on one
  // before it starts the next. The optional drawing goes last on the command line, as the file the
  // host opens.
  std::string RunOn(const std::string& name, const std::string& script, const std::string& drawing = "") {
    dxf_ = tvxtest::SandboxDir() + "/" + name + ".dxf";
    const std::string doubles = tvxtest::TestBinDir() + "/symbols/";
    return symcon::Run(name, script, dxf_,
                       "--load " + doubles + "TvxFile.arx --load " + doubles + "TvxParts.arx " + drawing);
  }
  // Gives one line per insert (name, point, three scales, rotation), then the sorted names of the
  // blocks not starting with an asterisk. With no such block the line is "blocks" and a trailing
  // space, which the cancel tests compare literally.
  std::string Report() {
    std::string out;
    EXPECT_EQ(tvxtest::RunEzdxf("report", kReport, dxf_, out), 0) << out;
    return out;
  }
  std::string dxf_;
};

// Ends after the file choice, so what a test appends is answered while the insert is already
// waiting for its point.
constexpr char kChoose[] = "TVX_INSYMBOL\n>> file C:\\sym\\VALVE.dxf\n";

TEST_F(BrowserPlacement, TheFirstPlacementTakesScalesOneAndNoRotationUntilEscape) {
  // Two points without choosing the file again give two inserts: the placement repeats until the
  // escape.
  std::string t = RunOn("first", std::string(kChoose) + "5,5\n20,5\n>> esc\n");
  EXPECT_EQ(Report(), "VALVE 5,5 1,1,1 0\nVALVE 20,5 1,1,1 0\nblocks VALVE\nVALVE holds CIRCLE\n") << t;
  EXPECT_EQ(t.find("kestrunsel"), std::string::npos);
}

TEST_F(BrowserPlacement, AnEditWhileTheInsertWaitsRestartsItWithNothingLeftBehind) {
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"xtwo", "2", "VALVE 5,5 2,1,2 0\nblocks VALVE\nVALVE holds CIRCLE\n"},
      // An X scale not above 0 resets to 1.
      {"xzero", "0", "VALVE 5,5 1,1,1 0\nblocks VALVE\nVALVE holds CIRCLE\n"},
      {"xnegative", "1-3", "VALVE 5,5 1,1,1 0\nblocks VALVE\nVALVE holds CIRCLE\n"},
  };
  // Focus moves from 4105 to 4107 before the point is given, so the edited field has been left by
  // then. With "2" the expected scales are 2,1,2: Z follows X while Y keeps its own value.
  for (const auto& c : cases) {
    std::string t = RunOn(c.name, std::string(kChoose) + ">> target \"VELMORｺﾏﾝﾄﾞ\"\n>> focus 4105\n>> set 4105 " + c.text +
                                      "\n>> focus 4107\n5,5\n>> esc\n");
    EXPECT_EQ(Report(), c.expected) << c.name << t;
  }
  // Two edits before the insert takes its point: both apply.
  std::string t = RunOn("xy", std::string(kChoose) +
                                  ">> target \"VELMORｺﾏﾝﾄﾞ\"\n>> focus 4105\n>> set 4105 2\n>> focus 4107\n"
                                  ">> set 4107 3\n>> focus 4109\n>> set 4109 90\n>> focus 4105\n5,5\n>> esc\n");
  // 4105 gives X and Z, 4107 gives Y and 4109 the rotation in degrees, hence 2,3,2 90. The single
  // insert line shows that the restarts placed no extra symbol.
  EXPECT_EQ(Report(), "VALVE 5,5 2,3,2 90\nblocks VALVE\nVALVE holds CIRCLE\n") << t;
}

TEST_F(BrowserPlacement, ACancelledFirstInsertLeavesNoBlockBehind) {
  // Escaping before any point must take away the block definition as well as the insert, so the
  // report has no name after "blocks".
  std::string t = RunOn("cancelled", std::string(kChoose) + ">> esc\n");
  EXPECT_EQ(Report(), "blocks \n") << t;
}

TEST_F(BrowserPlacement, TheRedefineBoxDefinesAnExistingBlockAgainFromTheDrawing) {
  // The drawing's own VALVE is a line; the file's is a circle.
  const std::string own = "LINE 0,0 5,5 \n-BLOCK VALVE 0,0 L \n";
  // The script's -BLOCK takes the line out of model space into VALVE, so the insert is all that is
  // reported there. Without the redefine box the drawing's own definition wins over the file, and
  // VALVE still holds LINE.
  std::string kept = RunOn("kept", own + kChoose + "5,5\n>> esc\n");
  EXPECT_EQ(Report(), "VALVE 5,5 1,1,1 0\nblocks VALVE\nVALVE holds LINE\n") << kept;
  std::string redefined = RunOn("redefined", own + kChoose + ">> target \"VELMORｺﾏﾝﾄﾞ\"\n>> check 4005 1\n5,5\n>> esc\n");
  // The name=path form is how -INSERT is told to load a definition again although the name exists;
  // a bare name would reuse the line.
  EXPECT_NE(redefined.find("VALVE=C:\\sym\\VALVE.dxf"), std::string::npos) << redefined;
  EXPECT_EQ(Report(), "VALVE 5,5 1,1,1 0\nblocks VALVE\nVALVE holds CIRCLE\n") << redefined;
}

TEST_F(BrowserPlacement, ASymbolNamedLikeAnExternalReferenceIsRefusedAndAnotherChosen) {
  const std::string drawing = tvxtest::SandboxDir() + "/withxref.dxf";
  {
    // This fixture does not start the application in SetUp, so a test that builds a drawing in its
    // own process starts it here and quits it before the host runs.
    tvx_app_start();
    AcDbDatabase db(true, false);
    AcDbObjectId block = AddBlock(L"VALVE", &db);
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    // The flag turns the otherwise ordinary, empty block into the external reference that the
    // symbol's name must collide with.
    record->tvxSetFlags(4);
    record->close();
    ASSERT_EQ(db.saveAs(tvx_to_windows(drawing).c_str()), Acad::eOk);
    tvx_app_quit();
  }
  std::string t = RunOn("xref", std::string(kChoose) + ">> msgbox ok\n>> cancel\n", drawing);
  EXPECT_NE(t.find("外部参照と同じ名前の記号は配置できません。"), std::string::npos) << t;
  // The block name prompt of the insert command must not appear: the refusal comes before the
  // command is started. The script's cancel then answers the browser, which is open again for
  // another choice.
  EXPECT_EQ(t.find("ブロック名を入力"), std::string::npos) << t;
}

TEST_F(BrowserPlacement, AttributesAreFilledInTheDialogAndItsCancelTakesTheSymbolBack) {
  {
    tvx_app_start();
    AcDbDatabase db(true, false);
    Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), AcDbObjectId::kNull, &db);
    // The attribute definition has default text 1, tag NO and a prompt. It makes the dialog appear
    // after the insertion point, which the plain VALVE symbol does not need.
    Append(new AcDbAttributeDefinition(AcGePoint3d(0, -2, 0), L"1", L"NO", L"番号"), AcDbObjectId::kNull, &db);
    ASSERT_EQ(db.saveAs(tvx_to_windows(tvxtest::SandboxDir() + "/sym/TAG.dxf").c_str()), Acad::eOk);
    tvx_app_quit();
  }
  const std::string choose = "TVX_INSYMBOL\n>> file C:\\sym\\TAG.dxf\n";
  // The ok closes the attribute dialog, and the escape ends the next insert that is already
  // waiting. The report has no "holds" line because that is printed for VALVE alone.
  std::string ok = RunOn("attok", choose + "5,5\n>> ok\n>> esc\n");
  EXPECT_EQ(Report(), "TAG 5,5 1,1,1 0\nblocks TAG\n") << ok;
  std::string cancelled = RunOn("attcancel", choose + "5,5\n>> cancel\n");
  // Cancelling the dialog comes after the point was taken, so the placed insert and its definition
  // both have to be removed again. No escape follows in this script.
  EXPECT_EQ(Report(), "blocks \n") << cancelled;
}

}  // namespace
