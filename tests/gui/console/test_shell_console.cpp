// The shell's commands as a user runs them: scripts in the console host, drawings read by ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host.h"
#include "test_support.h"

namespace {

struct ScriptRun {
  int status = -1;
  std::string out;
  std::string dxf;
};

// The registry of the test running: kept between its runs, a new one for each test (the first run
// of a test is a first run, whatever ran before it).
std::string g_registry;

// One tvxcad run on a script with the test's registry.
ScriptRun Tvxcad(const std::string& name, const std::string& script, const std::string& extra = "") {
  std::string dir = tvxtest::SandboxDir();
  ScriptRun run;
  std::string scr = tvxtest::WriteFile(dir + "/" + name + ".scr", script);
  run.dxf = dir + "/" + name + ".dxf";
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + g_registry + "' " + extra +
                    " --script '" + scr + "' --save '" + run.dxf + "' > '" + out + "' 2>&1 < /dev/null";
  run.status = std::system(cmd.c_str());
  run.out = tvxtest::ReadFile(out);
  return run;
}

// ezdxf's view of the saved drawing: audit errors, then per model-space entity "TYPE:invisible",
// the layers that are on (but the reader's own "Defpoints"), $CLAYER and the visibility record.
std::string Inspect(const std::string& dxf) {
  const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("entities", " ".join("%s:%d" % (e.dxftype(), e.dxf.get("invisible", 0)) for e in doc.modelspace()))
print("on", " ".join(sorted(l.dxf.name for l in doc.layers if l.is_on() and l.dxf.name != "Defpoints")))
print("clayer", doc.header.get("$CLAYER"))
d = doc.rootdict.get("TVXSYSVAR")
x = d.get("TVXOBJVIS") if d is not None else None
print("objvis", " ".join("%d=%s" % (t.code, t.value) for t in x.tags) if x is not None else "none")
)";
  std::string out;
  EXPECT_EQ(tvxtest::RunEzdxf("shell_drawing", script, dxf, out), 0) << out;
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char kLayers[] = "-LAYER N A,B,C\n\n-LAYER S C\n\nLINE 0,0 10,0\n\n";
const char kNoHistory[] = "保存されている表示画層はありません";

// The start-up module installs the GUI variant (both build from the same sources).
class GuiConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    g_registry = tvxtest::SandboxDir() + "/shell-registry-" + std::to_string(++count) + ".db";
  }
  static std::string Variant() { return std::string(); }
};

TEST_F(GuiConsole, RdlyrKeepsTheNamedLayersAndPrlyrBringsTheRestBack) {
  ScriptRun r = Tvxcad("rdlyr", std::string(kLayers) + "RDLYR\nA\nB\n\n(getvar \"CLAYER\")\n", Variant());
  ASSERT_EQ(r.status, 0) << r.out;
  std::string dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "errors 0\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "on A B\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "clayer B\n")) << dxf;

  r = Tvxcad("prlyr",
             std::string(kLayers) +
                 "RDLYR\nA\nB\n\nPRLYR\n(getvar \"CLAYER\")\nPRLYR\n(setvar \"PICKBOX\" 4)\n"
                 "RDLYR\nZZ\n>> click left 300,200\n>> click left 5,0\n\n(getvar \"PICKBOX\")\n",
             Variant());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, kNoHistory), 1) << r.out;
  EXPECT_TRUE(Has(r.out, "\n<ZZ> という名前の画層はありません。")) << r.out;
  // A click on nothing says so and leaves the pick box; one on the line answers with its layer:
  // RDLYR kept only C.
  EXPECT_TRUE(Has(r.out, "\nｵﾌﾞｼﾞｪｸﾄが見つかりません.\n表示を残したい画層の図形を指示, または画層名を入力 :")) << r.out;
  EXPECT_TRUE(Has(r.out, "画層名を入力 :C\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "(getvar \"PICKBOX\")\n4\n")) << r.out;
  dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "on C\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "clayer C\n")) << dxf;
}

TEST_F(GuiConsole, RdallTwiceStoresOneState) {
  ScriptRun r = Tvxcad("rdall", std::string(kLayers) + "RDLYR\nA\n\nRDALL\nRDALL\nPRLYR\nPRLYR\nPRLYR\n", Variant());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, kNoHistory), 1) << r.out;
  size_t third = r.out.rfind("PRLYR");
  EXPECT_TRUE(Has(r.out.substr(third), kNoHistory)) << r.out;
  // The second PRLYR went back to the state before RDLYR: every layer on, C current.
  std::string dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "on 0 A B C\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "clayer C\n")) << dxf;
}

const char kDrawing[] = "TEXT 0,0 2.5 0 hello\nCIRCLE 50,50 10\nDIMLINEAR 0,20 40,20 20,30\n";

TEST_F(GuiConsole, ObjoffAndObjonHideAndShowKindsAndRecordThem) {
  struct Case {
    const char* name;
    const char* commands;
    const char* entities;
    const char* objvis;
  };
  const Case cases[] = {
      {"all-off", "OBJOFF A\n", "entities TEXT:1 CIRCLE:0 DIMENSION:1\n", "objvis 70=0\n"},
      {"text-on", "OBJOFF A\nOBJON T\n", "entities TEXT:0 CIRCLE:0 DIMENSION:1\n", "objvis 70=1\n"},
      {"undone", "OBJOFF A\nU\n", "entities TEXT:0 CIRCLE:0 DIMENSION:0\n", "objvis none\n"},
      // A dimension command brings the hidden dimensions back; the record stays.
      {"dim-again", "OBJOFF D\nDIMLINEAR 0,60 40,60 20,70\n", "entities TEXT:0 CIRCLE:0 DIMENSION:0 DIMENSION:0\n",
       "objvis 70=253\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptRun r = Tvxcad(c.name, std::string(kDrawing) + c.commands, Variant());
    ASSERT_EQ(r.status, 0) << r.out;
    std::string dxf = Inspect(r.dxf);
    EXPECT_TRUE(Has(dxf, "errors 0\n")) << dxf;
    EXPECT_TRUE(Has(dxf, c.entities)) << dxf;
    EXPECT_TRUE(Has(dxf, c.objvis)) << dxf;
  }
  ScriptRun r = Tvxcad("prompt", std::string(kDrawing) + "OBJON X\nH\n", Variant());
  EXPECT_TRUE(Has(r.out, "\n表示するｵﾌﾞｼﾞｪｸﾄ (T=文字 /D=寸法 /H=ﾊｯﾁﾝｸﾞ /R=下書線 /A=全て) ? ")) << r.out;
}

TEST_F(GuiConsole, FitviewZoomsBackToTheLimits) {
  ScriptRun r = Tvxcad("fitview", "ZOOM C 210,148.5 400\nFITVIEW\n(getvar \"VIEWSIZE\")\n(getvar \"VIEWCTR\")\n", Variant());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "\n297.0\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\n(210.0 148.5 0.0)\n")) << r.out;
}

TEST_F(GuiConsole, ShellCommands) {
  std::string script =
      "TvxScSym\n-\nab\n:\n(tvx_getcfgCmn \"TvxScSym\")\ntvxhelp\n"
      "(list (tvx_getcfgCmn \"TvxKbZoomPan\") (tvx_getcfgCmn \"TvxKbZoomSpeed\") (tvx_getcfgCmn \"TvxKbPanSpeed\"))\n"
      "NEW\n\ntvxt\n";
  ScriptRun first = Tvxcad("shell", script, Variant());
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(Has(first.out, "TVXSCSYM の新しい値 <\"/\"> -\n区切り記号には / か : を指定してください.\n")) << first.out;
  EXPECT_TRUE(Has(first.out, "TVXSCSYM の新しい値 <\"/\"> ab\n区切り記号は半角1文字で指定してください.\n")) << first.out;
  EXPECT_TRUE(Has(first.out, "\n\":\"\n")) << first.out;
  EXPECT_TRUE(Has(first.out, "\nｵﾝﾗｲﾝﾍﾙﾌﾟの表示には,ｲﾝﾀｰﾈｯﾄ ﾌﾞﾗｳｻﾞが必要です.")) << first.out;
  EXPECT_TRUE(Has(first.out, "\n(\"1\" \"5\" \"5\")\n")) << first.out;
  EXPECT_TRUE(Has(first.out, "\n================================\nTvxCmdLine(2個)\nDoc00:")) << first.out;
  EXPECT_EQ(Count(first.out, "\nExistDwgDoc"), 2) << first.out;
  // The first start updates the line-type settings once and reaches the configuration module.
  EXPECT_EQ(Count(first.out, "の線種を更新..."), 1) << first.out;
  EXPECT_EQ(Count(first.out, "cannot found TvxCfg.arx."), 0) << first.out;
  // The release box and the general settings it asks for come only in the first run.
  ScriptRun second = Tvxcad("shell2", "TvxScSym\n\n", Variant());
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_FALSE(Has(second.out, "cannot found")) << second.out;
  EXPECT_TRUE(Has(second.out, "TVXSCSYM の新しい値 <\":\"> ")) << second.out;
}

}  // namespace
