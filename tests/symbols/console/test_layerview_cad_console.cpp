// The Layer View's CAD operations and pages driven by scripts: the operation dialog's moves,
// copies, rotations, scalings, stretches and erasures with their step-back and the main dialog's
// UNDO, the partial selection feeding the clipboard, the layer states and the dialog's place kept
// across an operation, and a layer made through the properties page.
#include "symbols_console.h"

namespace {

using namespace symcon;

constexpr char kEntities[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
rows = []
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        s, t = e.dxf.start, e.dxf.end
        r = lambda v: round(v, 6) + 0.0
        rows.append("%s (%g,%g)-(%g,%g)" % (e.dxf.layer, r(s.x), r(s.y), r(t.x), r(t.y)))
for row in sorted(rows):
    print(row)
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    print("layer", layer.dxf.name, "off" if layer.is_off() else "on", "locked" if layer.is_locked() else "unlocked")
)PY";

std::string Entities(const std::string& name, const std::string& dxf) {
  std::string report;
  EXPECT_EQ(tvxtest::RunEzdxf(name, kEntities, dxf, report), 0) << report;
  return report;
}

// Layer A (current) with two lines, layer B with one between them: a window round them all picks
// only A's lines, as the operation shows pane A's layers alone.
std::string Drawing() {
  return "-LAYER\nM\nB\n\nLINE\n2,2\n8,2\n\n-LAYER\nM\nA\n\nLINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\n";
}

// The Layer View opened on pane A, the operation chosen and A's lines picked by a window.
std::string Operation(int menu) {
  return "TVX_LayerView\n>> mouse left \" * A\" 5,5\n>> menu " + std::to_string(menu) + "\nW\n-1,-1\n20,20\n\n";
}

constexpr char kTarget[] = ">> target \"Layer View/CAD操作\"\n";
constexpr char kEnd[] = ">> target \"Layer View/CAD操作\"\n>> press 8\n>> menu 40034\n";

struct Outcome {
  std::string transcript, report;
};

Outcome RunScript(const std::string& name, const std::string& script) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
  Outcome r;
  r.transcript = symcon::Run(name, Drawing() + script, dxf);
  tvx_app_quit();
  r.report = Entities(name, dxf);
  return r;
}

void ExpectLines(const Outcome& r, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(r.report.find(line + "\n"), std::string::npos) << line << "\n" << r.report << r.transcript;
}

TEST(LayerViewCadConsole, MovesByTypedValuesAndByTwoPointsContinueFromTheLastPoint) {
  // Base 0,0; a picked second point 5,0; then X 0, Y 2 typed and Enter; a zero vector typed is
  // asked again; then a second point 10,2 from the moved base.
  Outcome r = RunScript("lvcadmove", Operation(40049) + "0,0\n5,0\n" + kTarget +
                                     ">> set 1434 0\n>> set 1435 0\n\n>> set 1435 2\n\n10,2\n" + kEnd);
  ExpectLines(r, {"A (10,2)-(20,2)", "A (10,7)-(20,7)", "B (2,2)-(8,2)"});
  EXPECT_EQ(r.transcript.find("not answered"), std::string::npos) << r.transcript;
}

TEST(LayerViewCadConsole, ThreeStepsAreThreeUndoStepsOfTheReopenedDialog) {
  Outcome r = RunScript("lvcadundo", Operation(40049) + "0,0\n5,0\n6,0\n7,0\n" + kTarget +
                                     ">> press 8\n>> target \"- VELMOR Layer View -\"\n>> press 1280\n>> press 1280\n"
                                     ">> press 1280\n>> menu 40034\n");
  ExpectLines(r, {"A (0,0)-(10,0)", "A (0,5)-(10,5)"});
}

TEST(LayerViewCadConsole, StepBackUndoesTheLastMoveAndPutsTheBaseBack) {
  // Two moves of 5 along x, one step back, then a move to 8,0 from the base 5,0.
  Outcome r = RunScript("lvcadback", Operation(40049) + "0,0\n5,0\n10,0\n" + kTarget + ">> press 1280\n8,0\n" + kEnd);
  ExpectLines(r, {"A (8,0)-(18,0)", "A (8,5)-(18,5)"});
}

TEST(LayerViewCadConsole, CopyLeavesTheOriginalsAndRotateTurnsAboutTheBase) {
  Outcome copy = RunScript("lvcadcopy", Operation(40050) + "0,0\n0,10\n" + kEnd);
  ExpectLines(copy, {"A (0,0)-(10,0)", "A (0,5)-(10,5)", "A (0,10)-(10,10)", "A (0,15)-(10,15)"});
  Outcome rotate =
      RunScript("lvcadrotate", Operation(40051) + "0,0\n" + kTarget + ">> set 1043 abc\n\n>> set 1043 90\n\n" + kEnd);
  ExpectLines(rotate, {"A (0,0)-(0,10)", "A (-5,0)-(-5,10)"});
  EXPECT_NE(rotate.transcript.find(" 角度情報が正しく設定されていません。"), std::string::npos) << rotate.transcript;
}

TEST(LayerViewCadConsole, ScaleByReferenceLengthsRefusesAZeroReference) {
  Outcome r = RunScript("lvcadscale", Operation(40054) + kTarget +
                                      ">> press 1443\n>> set 1419 0\n>> set 1420 4\n0,0\n>> set 1419 2\n0,0\n" + kEnd);
  ExpectLines(r, {"A (0,0)-(20,0)", "A (0,10)-(20,10)"});
  EXPECT_NE(r.transcript.find(" 拡大率が正しく設定されていません。"), std::string::npos) << r.transcript;
}

TEST(LayerViewCadConsole, StretchMovesTheEndsInsideTheCrossingWindow) {
  std::string script = "TVX_LayerView\n>> mouse left \" * A\" 5,5\n>> menu 40053\nC\n9,-1\n11,6\n\n";
  Outcome r = RunScript("lvcadstretch", script + kTarget + ">> check 1427 1\n0,0\n5,0\n" + kEnd +
                                        "(tvx_getcfgcmn \"TvxLayerView/ModyDimHome\")\n");
  ExpectLines(r, {"A (0,0)-(15,0)", "A (0,5)-(15,5)"});
  size_t stored = r.transcript.find("(tvx_getcfgcmn \"TvxLayerView/ModyDimHome\")\n");
  ASSERT_NE(stored, std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.substr(stored, 60).find("\"1\""), std::string::npos) << r.transcript.substr(stored, 60);
}

TEST(LayerViewCadConsole, EraseAndStepBackBringTheLinesBack) {
  Outcome erased = RunScript("lvcaderase", Operation(40055) + kEnd);
  EXPECT_EQ(erased.report.find("A ("), std::string::npos) << erased.report;
  Outcome back = RunScript("lvcaderaseback", Operation(40055) + kTarget + ">> press 1280\n" + kEnd);
  ExpectLines(back, {"A (0,0)-(10,0)", "A (0,5)-(10,5)"});
  // Nothing selected: the message, and the selection is asked again.
  Outcome none = RunScript("lvcadnone", "TVX_LayerView\n>> mouse left \" * A\" 5,5\n>> menu 40055\n\n" + std::string(kEnd));
  EXPECT_NE(none.transcript.find(" 図形が選択されませんでした。"), std::string::npos) << none.transcript;
  ExpectLines(none, {"A (0,0)-(10,0)", "A (0,5)-(10,5)"});
}

TEST(LayerViewCadConsole, PartialSelectionFillsTheClipboardForTheNextPaste) {
  // One of A's lines picked; after 移動 the paste onto B takes only that line.
  Outcome r = RunScript("lvcadpartial", "TVX_LayerView\n>> mouse left \" * A\" 5,5\n>> menu 40048\nC\n-1,-1\n11,1\n\n"
                                    ">> target \"- VELMOR Layer View -\"\n>> menu 40036\n>> mouse left \" B\" 5,5\n"
                                    ">> menu 40038\n>> msgbox ok\n>> menu 40034\n");
  ExpectLines(r, {"B (0,0)-(10,0)", "A (0,5)-(10,5)", "B (2,2)-(8,2)"});
}

TEST(LayerViewCadConsole, LayerStatesAndTheDialogsPlaceAreKeptAcrossAnOperation) {
  // B off and locked, A locked: both come back so; the dialog opens at the stored ratios and
  // stores them again.
  Outcome r = RunScript("lvcadstates",
                    "-LAYER\nOFF\nB\nLO\nB\nLO\nA\n\n(tvx_setcfgcmn \"TvxLayerView/CadDlgPosRatioX\" 0.25)\n"
                    "(tvx_setcfgcmn \"TvxLayerView/CadDlgPosRatioY\" 0.5)\n" +
                        Operation(40049) + "0,0\n1,0\n" + kEnd +
                        "(tvx_getcfgcmn \"TvxLayerView/CadDlgPosRatioX\")\n");
  ExpectLines(r, {"A (1,0)-(11,0)", "layer A on locked", "layer B off locked"});
  EXPECT_NE(r.transcript.find("\"0.2500\""), std::string::npos) << r.transcript;
}

TEST(LayerViewCadConsole, NewLayerThroughThePropertiesPage) {
  Outcome r = RunScript("lvnewlayer", "TVX_LayerView\n>> press 1322\n>> press 1286\n>> press 1344\n>> menu 40034\n");
  ExpectLines(r, {"layer 画層001 on locked"});
}

// Layer contents moved and copied by the menu and by a drop onto another pane; the dialog's UNDO
// takes each back as one step. A copy drop waits for Ctrl to come up.
TEST(LayerViewCadConsole, MoveAndCopyByMenuAndByDropAreOneUndoStepEach) {
  const std::string select = "TVX_LayerView\n>> mouse left \" * A\" 5,5\n";
  const std::string drop = ">> mouse down \" * A\" 5,5\n>> mouse drag \" * A\" 40,40\n>> mouse drag \" B\" 20,20\n";
  const std::string paste = ">> mouse left \" B\" 5,5\n>> menu 40038\n>> msgbox ok\n";
  const std::string undo = ">> press 1280\n";
  const struct {
    const char* name;
    std::string steps;
    std::vector<std::string> lines;
  } cases[] = {
      {"lvmenumove", ">> menu 40036\n" + paste, {"B (0,0)-(10,0)", "B (0,5)-(10,5)"}},
      {"lvmenucopy", ">> menu 40037\n" + paste, {"A (0,0)-(10,0)", "A (0,5)-(10,5)", "B (0,0)-(10,0)", "B (0,5)-(10,5)"}},
      {"lvmenuundo", ">> menu 40036\n" + paste + undo, {"A (0,0)-(10,0)", "A (0,5)-(10,5)"}},
      {"lvdropmove", drop + ">> mouse up \" B\" 20,20\n>> msgbox ok\n", {"B (0,0)-(10,0)", "B (0,5)-(10,5)"}},
      {"lvdropcopy", drop + ">> key down ctrl\n>> mouse up \" B\" 20,20\n>> msgbox ok\n>> key up ctrl\n",
       {"A (0,0)-(10,0)", "A (0,5)-(10,5)", "B (0,0)-(10,0)", "B (0,5)-(10,5)"}},
      {"lvdropundo", drop + ">> mouse up \" B\" 20,20\n>> msgbox ok\n" + undo, {"A (0,0)-(10,0)", "A (0,5)-(10,5)"}},
  };
  for (const auto& c : cases) {
    Outcome r = RunScript(c.name, select + c.steps + ">> menu 40034\n");
    ExpectLines(r, c.lines);
    EXPECT_EQ(r.transcript.find("not answered"), std::string::npos) << c.name << r.transcript;
    size_t lines = 0;
    for (size_t at = r.report.find(")-("); at != std::string::npos; at = r.report.find(")-(", at + 1)) ++lines;
    EXPECT_EQ(lines, c.lines.size() + 1) << c.name << "\n" << r.report;  // and B's own line
  }
}

TEST(LayerViewCadConsole, RemovedObjectsStayBehindAndEscapeEndsWithoutAChange) {
  // Both lines picked, the lower one taken out again with 除外 before the move.
  Outcome removed = RunScript("lvcadremove", Operation(40049) + kTarget + ">> press 1423\n5,0\n\n0,0\n0,10\n" + kEnd);
  ExpectLines(removed, {"A (0,0)-(10,0)", "A (0,15)-(10,15)"});
  EXPECT_NE(removed.transcript.find("オブジェクトを選択:"), std::string::npos) << removed.transcript;
  // Escape at the second point: the dialog ends, the Layer View opens again, nothing moved.
  Outcome escaped = RunScript("lvcadesc", Operation(40049) + "0,0\n>> esc\n>> menu 40034\n");
  ExpectLines(escaped, {"A (0,0)-(10,0)", "A (0,5)-(10,5)", "layer B on unlocked"});
  EXPECT_EQ(escaped.transcript.find("not answered"), std::string::npos) << escaped.transcript;
}

// At a drawing scale of 1/2 a typed X of 10 moves by 5, and a picked vector shows doubled.
TEST(LayerViewCadConsole, TypedAndShownVectorsFollowTheDrawingScale) {
  Outcome r = RunScript("lvcadscaled", "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n" + Operation(40049) + "0,0\n" + kTarget +
                                           ">> set 1434 10\n\n4,0\n>> inspect \"Layer View/CAD操作\"\n" + kEnd);
  ExpectLines(r, {"A (4,0)-(14,0)", "A (4,5)-(14,5)"});
  EXPECT_NE(r.transcript.find("Edit \"-2.00000000\" id 1434"), std::string::npos) << r.transcript;
}

}  // namespace
