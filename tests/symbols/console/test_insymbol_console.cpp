// Symbol insertion through the outside selector on scripts: the selector's stand-in answers in the
// same script, and the return mode decides whether the command repeats with or without it.
#include <filesystem>

#include "symbols_console.h"

namespace {

namespace fs = std::filesystem;
using namespace symcon;

// Every insert of a saved drawing: block, position, scales and rotation in degrees.
constexpr char kInserts[] = R"PY(
import sys, math, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace().query("INSERT"):
    print("%s %g,%g %g,%g,%g %g" % (e.dxf.name, e.dxf.insert[0], e.dxf.insert[1], e.dxf.xscale, e.dxf.yscale,
                                    e.dxf.zscale, round(e.dxf.rotation, 6)))
)PY";

// The values stay text because Answering pastes them unchanged into script lines, so a mode such
// as -1 or a rotation of 30 arrives exactly as written in the test.
struct Answer {
  const char* mode;
  const char* scaleX;
  const char* scaleY;
  const char* rotation;
};

// RunOn has to come before Inserts, which reads back whatever drawing the latest run left in dxf_.
class SelectorInsert : public ::testing::Test {
 protected:
  // Googletest calls this before each test, so the one-circle block drawing is written anew every
  // time; the directory has to exist before the run saves into it.
  void SetUp() override {
    fs::create_directories(tvxtest::SandboxDir() + "/sym");
    symcon::Run("valve", "CIRCLE 0,0 1\n", tvxtest::SandboxDir() + "/sym/VALVE.dxf");
  }
  // The selector's window answered: request shown, then the answer values and OK.
  static std::string Answering(const Answer& a) {
    // The inspect comes before the values are set, so the transcript holds the request's labels,
    // such as NextFlg, for the tests to search.
    return std::string(">> inspect kestrunsel\n>> set kestrunsel.RETPATH C:\\sym\\VALVE.dxf\n>> set kestrunsel.RETMOD ") +
           a.mode + "\n>> set kestrunsel.scaleX " + a.scaleX + "\n>> set kestrunsel.scaleY " + a.scaleY +
           "\n>> set kestrunsel.SymbolRnd " + a.rotation + "\n>> press kestrunsel.OK\n";
  }
  // With mapped false the options are empty and nothing stands in for kestrunsel.exe. Each call
  // replaces dxf_, so a second run in one test hides the first drawing from Inserts.
  std::string RunOn(const std::string& name, const std::string& script, bool mapped = true) {
    dxf_ = tvxtest::SandboxDir() + "/" + name + ".dxf";
    return symcon::Run(name, script, dxf_,
               mapped ? "--program kestrunsel.exe=" + tvxtest::TestBinDir() + "/kestrunsel.exe" : std::string());
  }
  std::string Inserts() {
    std::string out;
    // An ASSERT cannot be used in a function that returns a value; after a failure the script's
    // output is still returned and the caller's comparison shows it.
    EXPECT_EQ(tvxtest::RunEzdxf("inserts", kInserts, dxf_, out), 0) << out;
    return out;
  }
  std::string dxf_;
};

// DIMSCALE 0 counts as a factor of 1 here: the answered 2 stays 2, where a plain product would
// give 0.
TEST_F(SelectorInsert, ModeTwoInsertsOnceWithTheScalesTimesDimscaleAndEnds) {
  std::string t = RunOn("mode2", "DIMSCALE\n0\nTVX_INSYMBOL\n" + Answering({"2", "2", "2", "30"}) + "5,5\n");
  EXPECT_NE(t.find("kestrunsel.PartsFlg label \"0\""), std::string::npos) << t;
  EXPECT_NE(t.find("kestrunsel.NextFlg label \"0\""), std::string::npos) << t;
  EXPECT_EQ(Inserts(), "VALVE 5,5 2,2,2 30\n") << t;
}

TEST_F(SelectorInsert, ModeOneRepeatsWithoutTheSelectorUntilEscape) {
  // One answer serves both points; the second insert repeats scales 1 and 3 without another
  // request.
  std::string t = RunOn("mode1", "TVX_INSYMBOL\n" + Answering({"1", "1", "3", "0"}) + "0,0\n10,0\n>> esc\n");
  EXPECT_EQ(Inserts(), "VALVE 0,0 1,3,1 0\nVALVE 10,0 1,3,1 0\n") << t;
}

TEST_F(SelectorInsert, XAndEnterAtThePointAskTheXScaleAndInsertAgain) {
  // The typed 3 replaces the answered X scale of 1, while Y keeps its answered 1.
  std::string t = RunOn("xkey", "TVX_INSYMBOL\n" + Answering({"2", "1", "1", "0"}) +
                                    ">> key press X\n>> key press enter\n>> esc\n3\n5,5\n");
  EXPECT_NE(t.find("Ｘの倍率を入力:"), std::string::npos) << t;
  // Without a Z the insert takes the X scale for it.
  EXPECT_EQ(Inserts(), "VALVE 5,5 3,1,3 0\n") << t;
}

TEST_F(SelectorInsert, AnEscapedModeElevenAsksTheSelectorAgainWithTheNextFlag) {
  std::string t = RunOn("mode11", "TVX_INSYMBOL\n" + Answering({"11", "1", "1", "0"}) + ">> esc\n>> inspect kestrunsel\n"
                                  ">> close kestrunsel\n");
  const size_t again = t.find("kestrunsel.NextFlg label \"1\"");
  EXPECT_NE(again, std::string::npos) << t;
  EXPECT_EQ(Inserts(), "") << t;
}

TEST_F(SelectorInsert, TheReturnModeDecidesWhetherTheNextRunAsksTheSelectorAgain) {
  const struct {
    const char* mode;
    const char* rest;  // after the answer
    const char* inserts;
    size_t selectorRuns;
    const char* secondNextFlag;  // in the second request, or null
  } cases[] = {
      {"-1", "", "", 1, nullptr},
      {"12", "5,5\n>> inspect kestrunsel\n>> close kestrunsel\n", "VALVE 5,5 1,1,1 0\n", 2, "1"},
      {"5", "5,5\n>> inspect kestrunsel\n>> close kestrunsel\n", "VALVE 5,5 1,1,1 0\n", 2, "0"},
  };
  for (const auto& c : cases) {
    // The mode is part of the run's name, so each case saves its own drawing.
    std::string t = RunOn(std::string("mode") + c.mode, "TVX_INSYMBOL\n" + Answering({c.mode, "1", "1", "0"}) + c.rest);
    EXPECT_EQ(Inserts(), c.inserts) << c.mode << t;
    size_t runs = 0;
    for (size_t at = t.find("[UI] form kestrunsel"); at != std::string::npos; at = t.find("[UI] form kestrunsel", at + 1))
      ++runs;
    EXPECT_EQ(runs, c.selectorRuns) << c.mode << t;
    if (c.secondNextFlag) {
      // Searching from the last request keeps the first one's label from matching, which matters
      // for mode 5, where the expected flag is 0.
      const size_t second = t.rfind("[UI] form kestrunsel");
      EXPECT_NE(t.find(std::string("kestrunsel.NextFlg label \"") + c.secondNextFlag + "\"", second), std::string::npos)
          << c.mode << t;
    }
  }
}

TEST_F(SelectorInsert, NothingIsInsertedWithoutAnAnswerOrWithoutTheProgram) {
  std::string closed = RunOn("closed", "TVX_INSYMBOL\n>> close kestrunsel\n");
  EXPECT_EQ(Inserts(), "") << closed;
  std::string missing = RunOn("missing", "TVX_INSYMBOL\n", false);
  EXPECT_EQ(Inserts(), "") << missing;
  // The first box of any kind must sit where the last VELMOR 2019 box does, so no other box may
  // precede it and it may not appear twice.
  EXPECT_EQ(missing.find("[UI] message box"), missing.rfind("[UI] message box \"VELMOR\": VELMOR 2019")) << missing;
}

}  // namespace
