// The unification dialog in the console host, opened by the stand-in viewer of the UnifyTest
// plug-in and driven with `>> target`: automatic unification 2 on numbered and nested blocks, U
// taking the whole command back, and automatic unification 1 with its confirmation on the worker
// thread (a refused name, a confirmed one, "終了" at the next group). The saved drawings are audited
// and read back by ezdxf.
#include "symbols_console.h"

namespace {

constexpr char kMake[] = R"PY(
import sys, ezdxf
path = sys.argv[1]
doc = ezdxf.new("R2018", setup=False)
msp = doc.modelspace()
doc.layers.add("LOCKED").lock()
if path.endswith("numbered.dxf"):
    for name in ("BOLT_1", "BOLT_2", "BOLT_10", "K@2#_1", "K@2#_2"):
        doc.blocks.new(name).add_line((0, 0), (5, 1))
        msp.add_blockref(name, (0, 0), dxfattribs={"layer": "LOCKED"})
    for n in (1, 2):
        doc.blocks.new("NUT_%d" % n).add_circle((0, 0), 1)
        frame = doc.blocks.new("FRAME_%d" % n)
        frame.add_blockref("NUT_%d" % n, (0, 0))
        msp.add_blockref("FRAME_%d" % n, (10 * n, 0))
else:
    for name, x in (("P", 2), ("Q", 2), ("R", 3), ("S", 3), ("TAKEN", 9)):
        doc.blocks.new(name).add_line((0, 0), (x, 1))
        msp.add_blockref(name, (0, 0), dxfattribs={"layer": "LOCKED"})
doc.saveas(path)
)PY";

// Blocks (with the inserts inside them), model-space inserts and the locked layers, one line each.
constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for b in sorted(doc.blocks, key=lambda b: b.name):
    if b.name.startswith("*"): continue
    inner = sorted(e.dxf.name for e in b if e.dxftype() == "INSERT")
    print("block", b.name, *inner)
for e in doc.modelspace():
    if e.dxftype() == "INSERT": print("insert", e.dxf.name)
for l in doc.layers:
    if l.is_locked(): print("locked", l.dxf.name)
)PY";

class UnifyConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  }

  static std::string Make(const std::string& kind) {
    std::string path = tvxtest::SandboxDir() + "/unify_" + kind + ".dxf", out;
    EXPECT_EQ(tvxtest::RunEzdxf("make_" + kind, kMake, path, out), 0) << out;
    return path;
  }

  // Runs the script on the drawing and saves it; the report of the saved drawing.
  static std::string Unify(const std::string& name, const std::string& drawing, const std::string& script,
                           std::string* transcript) {
    std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
    *transcript = symcon::Run(name, script, dxf, "--load " + tvxtest::TestBinDir() + "/UnifyTest.arx '" + drawing + "'");
    std::string report;
    EXPECT_EQ(tvxtest::RunEzdxf(name, kReport, dxf, report), 0) << report << *transcript;
    return report;
  }
};

constexpr const char* kAutomatic2 =
    "UNIFYTEST\n>> target \"ブロックの統合\"\n>> press 1246\n>> set 1248 _\n>> press 1\n";

TEST_F(UnifyConsole, Automatic2MergesNumberedAndNestedBlocksUnderTheirNames) {
  std::string transcript;
  const std::string report = Unify("auto2", Make("numbered"), kAutomatic2, &transcript);
  EXPECT_EQ(report,
            "block BOLT\n"
            "block FRAME NUT\n"
            "block K@2#\n"
            "block NUT\n"
            "insert BOLT\ninsert BOLT\ninsert BOLT\ninsert K@2#\ninsert K@2#\ninsert FRAME\ninsert FRAME\n"
            "locked LOCKED\n")
      << transcript;
  EXPECT_NE(transcript.find("reload=1"), std::string::npos) << transcript;
}

TEST_F(UnifyConsole, UTakesTheWholeUnificationBack) {
  std::string transcript;
  const std::string report = Unify("auto2_undo", Make("numbered"), std::string(kAutomatic2) + "U\n", &transcript);
  EXPECT_EQ(report,
            "block BOLT_1\nblock BOLT_10\nblock BOLT_2\n"
            "block FRAME_1 NUT_1\nblock FRAME_2 NUT_2\n"
            "block K@2#_1\nblock K@2#_2\n"
            "block NUT_1\nblock NUT_2\n"
            "insert BOLT_1\ninsert BOLT_2\ninsert BOLT_10\ninsert K@2#_1\ninsert K@2#_2\n"
            "insert FRAME_1\ninsert FRAME_2\n"
            "locked LOCKED\n")
      << transcript;
}

TEST_F(UnifyConsole, Automatic1AsksEachGroupsNameAndStopsAtClose) {
  std::string transcript;
  const std::string report =
      Unify("auto1", Make("identical"),
            "UNIFYTEST\n>> target \"ブロックの統合\"\n>> press 1\n"
            // The first group (Q kept, P merged): a name another block has is refused, then a new one.
            ">> target \"統合の確認\"\n>> set 1041 TAKEN\n>> press 1265\n>> msgbox OK\n>> set 1041 PIN\n>> press 1265\n"
            // The second group is not merged.
            ">> press 2\n",
            &transcript);
  EXPECT_EQ(report,
            "block PIN\nblock R\nblock S\nblock TAKEN\n"
            "insert PIN\ninsert PIN\ninsert R\ninsert S\ninsert TAKEN\n"
            "locked LOCKED\n")
      << transcript;
  EXPECT_NE(transcript.find("[UI] message box \"Block 統合\": 既にあるブロック名は使用できません. -> OK"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("reload=1"), std::string::npos) << transcript;
}

}  // namespace
