// Symbol and parts registration on scripts with the symbol save tool as the child it is: the
// objects written with the slide into the chosen library folder, the drawing left as it was.
#include <filesystem>

#include "symbols_console.h"

namespace {

namespace fs = std::filesystem;
using namespace symcon;

// The entities of a saved drawing, "TYPE layer" each.
constexpr char kEntities[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
print(" ".join(sorted(e.dxftype() for e in doc.modelspace())))
)PY";

class Registration : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = tvxtest::SandboxDir() + "/Lib";
    fs::create_directories(library_);
    request_ = tvxtest::WriteFile(tvxtest::SandboxDir() + "/wb-request.reg",
                                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tolvex2019\\"
                                  "TVXKESTRUNSEL\\Settings]\n\"SymBolDir\"=\"C:\\\\Lib\"\n\"PartsDir\"=\"C:\\\\Lib\"\n");
  }
  std::string RunOn(const std::string& name, const std::string& script) {
    dxf_ = tvxtest::SandboxDir() + "/" + name + ".dxf";
    return symcon::Run(name, "LINE 0,0 10,0 \nCIRCLE 5,5 2\n" + script, dxf_, "--reg-import " + request_);
  }
  std::string Entities() {
    std::string out;
    EXPECT_EQ(tvxtest::RunEzdxf("wb-entities", kEntities, dxf_, out), 0) << out;
    return out;
  }
  // Temporary drawings and slides of a registration left anywhere in the sandbox.
  static int LeftTemporaries() {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(tvxtest::SandboxDir()))
      if (e.path().stem() == "kestrunsel") ++n;
    return n;
  }
  std::string library_, request_, dxf_;
};

TEST_F(Registration, ASavedSymbolLiesBesideItsSlideAndTheDrawingKeepsItsObjects) {
  std::string t = RunOn("wbsymbol", "TVX_WBSYMBOL\n0,0\nALL\n\n\n>> inspect KestrunSavFrm\n>> set KestrunSavFrm.KestrunSavName V1\n"
                                    ">> press KestrunSavFrm.KestrunSavBtn\n(princ (getvar \"UNDOCTL\"))\n");
  EXPECT_NE(t.find("[UI] form KestrunSavFrm \"記号登録\""), std::string::npos) << t;
  // The capture's undo of its WBLOCK shows nothing before the slide prompt.
  EXPECT_NE(t.find("を選択: ｽﾗｲﾄﾞとして登録する図形"), std::string::npos) << t;
  EXPECT_EQ(t.find("GROUP"), std::string::npos) << t;
  EXPECT_TRUE(fs::exists(library_ + "/V1.DWG")) << t;
  EXPECT_GT(fs::file_size(library_ + "/V1.sld"), 34u) << t;
  EXPECT_EQ(LeftTemporaries(), 0);
  EXPECT_EQ(Entities(), "CIRCLE LINE\n");
  // The library drawing holds the objects about the base point.
  std::string out;
  EXPECT_EQ(tvxtest::RunEzdxf("wb-saved", kEntities, library_ + "/V1.DWG", out), 0) << out;
  EXPECT_EQ(out, "CIRCLE LINE\n");
}

TEST_F(Registration, PartsAskUntilSomethingIsChosenAndACancelledSaveLeavesTheTemporaries) {
  // UNDO switched off before: the objects still come back and UNDO stays off.
  std::string t = RunOn("wbparts", "UNDO C N\nTVX_WBPARTS\n0,0\n\n>> msgbox ok\nALL\n\n\n>> inspect KestrunSavFrm\n"
                                   ">> press KestrunSavFrm.KestrunSavCanBtn\n(princ (strcat \"[undoctl=\" (itoa "
                                   "(getvar \"UNDOCTL\")) \"]\"))\n");
  EXPECT_NE(t.find("オブジェクトを選択してください"), std::string::npos) << t;
  EXPECT_NE(t.find("[UI] form KestrunSavFrm \"部品登録\""), std::string::npos) << t;
  EXPECT_NE(t.find("[undoctl=0]"), std::string::npos) << t;
  EXPECT_EQ(LeftTemporaries(), 2);
  // The drawing and slide of fixed names lie in the run's own folder, which no other user may enter,
  // never in the shared temporary folder itself.
  for (const auto& e : fs::recursive_directory_iterator(tvxtest::SandboxDir())) {
    if (e.path().stem() != "kestrunsel") continue;
    EXPECT_EQ(e.path().parent_path().filename().string().rfind("tvx-work-", 0), 0u) << e.path();
    EXPECT_EQ(fs::status(e.path().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all) << e.path();
  }
  EXPECT_FALSE(fs::exists(library_ + "/V1.DWG"));
  EXPECT_EQ(Entities(), "CIRCLE LINE\n");
}

TEST_F(Registration, BothAreRefusedInTheBlockEditor) {
  std::string t = RunOn("wbbedit", "-BLOCK B 0,0 L \nBEDIT B\nTVX_WBSYMBOL\nTVX_WBPARTS\nBCLOSE\n");
  EXPECT_NE(t.find("** ブロックエディタ内では「記号登録」ｺﾏﾝﾄﾞは使えません。 **"), std::string::npos) << t;
  EXPECT_NE(t.find("** ブロックエディタ内では「部品登録」ｺﾏﾝﾄﾞは使えません。 **"), std::string::npos) << t;
  EXPECT_EQ(t.find("挿入基点を指示"), std::string::npos) << t;
}

TEST_F(Registration, ACaptureThatEndsEarlyStartsNoSaveTool) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"wbslidecancel", "TVX_WBSYMBOL\n0,0\nALL\n\n>> esc\n"},
      {"wbnobase", "TVX_WBSYMBOL\n>> esc\n"},
      {"wbemptyset", "TVX_WBSYMBOL\n0,0\n\n"},
  };
  for (const auto& c : cases) {
    std::string t = RunOn(c.name, c.script);
    EXPECT_EQ(t.find("KestrunSavFrm"), std::string::npos) << t;
    EXPECT_EQ(t.find("スライド ファイル名"), std::string::npos) << t;
    EXPECT_EQ(Entities(), "CIRCLE LINE\n") << c.name;
  }
}

}  // namespace
