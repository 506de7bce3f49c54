// TVX_LayerView run by the console host on a script: the block editor refused, UNDO Auto on for the
// run and off again, and the saved drawing read back by ezdxf with its layers as they were.
#include "symbols_console.h"

namespace {

using namespace symcon;

constexpr char kLayers[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    print(layer.dxf.name, "off" if layer.is_off() else "on", "locked" if layer.is_locked() else "free")
)PY";

TEST(LayerViewConsole, RefusalAndUndoAutoRoundTrip) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lv.dxf";
  std::string transcript = symcon::Run("lv",
                               "-LAYER\nM\nA\nLO\nA\n\nLINE\n0,0\n10,10\n\n._UNDO\nA\nOF\n"
                               "TVX_LayerView\n(getvar \"UNDOCTL\")\nBEDIT\n\nTVX_ALV\nBCLOSE\n",
                               dxf);
  tvx_app_quit();
  EXPECT_NE(transcript.find(" ブロック編集中は実行できません。"), std::string::npos) << transcript;
  // UNDO Auto on for the run, off again at its end; UNDOCTL afterwards without bit 4.
  size_t run = transcript.find("TVX_LayerView\n");
  ASSERT_NE(run, std::string::npos) << transcript;
  size_t on = transcript.find("<オン>: ON\n", run), off = transcript.find("<オン>: OF\n", run);
  EXPECT_LT(on, off) << transcript;
  EXPECT_NE(transcript.find("(getvar \"UNDOCTL\")\n17\n", off), std::string::npos) << transcript;
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("lv", kLayers, dxf, report), 0) << report << transcript;
  EXPECT_NE(report.find("A on locked"), std::string::npos) << report;
}

}  // namespace

namespace {

// A double click on a pane (its label and picture let the click through) reaches the pane: with
// the default action (1) its layer stays the only one on and the Layer View closes at once.
TEST(LayerViewConsole, ADoubleClickOnAPaneShowsOnlyItsLayerAndCloses) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvdbl.dxf";
  std::string transcript = symcon::Run("lvdbl",
                                       "-LAYER\nM\nA\nM\nB\n\nLINE\n0,0\n10,10\n\nTVX_LayerView\n"
                                       ">> mouse dblclick \" A\" 5,5\nUSERI1\n3\n",
                                       dxf);
  tvx_app_quit();
  EXPECT_EQ(transcript.find("not answered"), std::string::npos) << transcript;
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("lvdbl", kLayers, dxf, report), 0) << report << transcript;
  EXPECT_NE(report.find("A on free\nB off free\n"), std::string::npos) << report << transcript;
}

}  // namespace
