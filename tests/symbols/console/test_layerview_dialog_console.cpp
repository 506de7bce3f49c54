// The Layer View's dialog driven by scripts: panes selected through their name labels, the
// property buttons changing the saved layer flags, the current layer's freeze box, the dialog's
// UNDO, 終了 storing the settings, the settings file exported and read back, pages with their
// wrap, and a CAD operation that reopens the dialog as it was.
#include <fstream>
#include <sstream>

#include "symbols_console.h"

namespace {

using namespace symcon;

constexpr char kLayers[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
print("current", doc.header.get("$CLAYER"))
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    print(layer.dxf.name, "frozen" if layer.is_frozen() else "thawed", "off" if layer.is_off() else "on")
)PY";

// A pane is 233 x 89 pixels in the dialog's first layout; its label starts 1 pixel in, so these
// label coordinates fall on the pane's freeze button in its bottom-right corner.
constexpr char kFreezeButton[] = "220,78";

std::string Layers(const std::string& name, const std::string& dxf) {
  std::string report;
  EXPECT_EQ(tvxtest::RunEzdxf(name, kLayers, dxf, report), 0) << report;
  return report;
}

std::string TwoLayers() {
  return "-LAYER\nM\nA\nM\nB\n\nLINE\n0,0\n10,10\n\n";
}

TEST(LayerViewDialogConsole, PaneButtonsFreezeBoxAndClosingStoresTheSettings) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvpanes.dxf";
  std::string def = tvxtest::SandboxDir() + "/lvset.def";
  std::remove(def.c_str());
  std::string script = TwoLayers() + "TVX_LayerView\n>> mouse left \" A\" 5,5\n>> mouse left \" A\" " + kFreezeButton +
                       "\n>> mouse left \" * B\" " + kFreezeButton + "\n>> msgbox ok\n" +
                       ">> menu 40058\n>> file " + def + "\n>> menu 40057\n>> file " + def + "\n>> menu 40034\n" +
                       "(tvx_getcfgcmn \"TvxLayerView/DlgSizeX\")\n";
  std::string transcript = symcon::Run("lvpanes", script, dxf);
  tvx_app_quit();
  EXPECT_NE(transcript.find("[UI] message box \"画層 - フリーズできません\": この画層は現在の画層のため、フリーズすることは"
                            "できません。"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("not answered"), std::string::npos) << transcript;
  // 終了 stored the window's size.
  size_t size = transcript.find("(tvx_getcfgcmn \"TvxLayerView/DlgSizeX\")\n");
  ASSERT_NE(size, std::string::npos) << transcript;
  EXPECT_NE(transcript.substr(size, 80).find("\"1"), std::string::npos) << transcript.substr(size, 80);
  std::string report = Layers("lvpanes", dxf);
  EXPECT_NE(report.find("current B"), std::string::npos) << report;
  EXPECT_NE(report.find("A frozen on"), std::string::npos) << report;
  EXPECT_NE(report.find("B thawed on"), std::string::npos) << report;
  // The exported file: 53 lines and one per excluded layer, CR LF, read back without a question.
  std::ifstream in(def, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 55u) << text;
  EXPECT_EQ(transcript.find("設定ファイル選択エラー"), std::string::npos) << transcript;
}

TEST(LayerViewDialogConsole, DialogUndoPutsAFrozenLayerBack) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvundo.dxf";
  std::string script = TwoLayers() + "TVX_LayerView\n>> mouse left \" A\" " + kFreezeButton +
                       "\n>> press 1280\n>> menu 40034\n";
  std::string transcript = symcon::Run("lvundo", script, dxf);
  tvx_app_quit();
  EXPECT_NE(transcript.find("<1>: 1\n"), std::string::npos) << transcript;
  std::string report = Layers("lvundo", dxf);
  EXPECT_NE(report.find("A thawed on"), std::string::npos) << report;
}

TEST(LayerViewDialogConsole, ThirtyOnePanesMakeTwoPagesThatWrap) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvpages.dxf";
  // Layer 0 and thirty more: 31 panes (Defpoints is excluded by default).
  std::string script = "-LAYER\n";
  for (int i = 1; i <= 30; ++i) script += "M\nL" + std::to_string(100 + i) + "\n";
  script += "\n(tvx_setcfgcmn \"TvxLayerView/BySize\" \"4\")\nTVX_LayerView\n";
  const char* steps[] = {"", ">> press 1331\n", ">> press 1331\n", ">> press 1330\n", ">> key left\n"};
  for (const char* step : steps) script += std::string(step) + ">> inspect \"- VELMOR Layer View -\"\n";
  script += ">> menu 40034\n";
  std::string transcript = symcon::Run("lvpages", script, dxf);
  tvx_app_quit();
  std::vector<std::string> pages;
  for (size_t at = transcript.find("\"- Page: [ "); at != std::string::npos; at = transcript.find("\"- Page: [ ", at + 1))
    pages.push_back(transcript.substr(at + 11, 5));
  EXPECT_EQ(pages, (std::vector<std::string>{"1 / 2", "2 / 2", "1 / 2", "2 / 2", "1 / 2"})) << transcript;
  Layers("lvpages", dxf);
}

TEST(LayerViewDialogConsole, CadOperationReopensWithSearchAndSelection) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvcadop.dxf";
  std::string script = "-LAYER\nM\nAX\nM\nBX\nM\nA2\n\nTVX_LayerView\n>> set 1298 A*\n>> press 1299\n"
                       ">> mouse left \" AX\" 5,5\n>> menu 40049\n>> target \"Layer View/CAD操作\"\n>> press 8\n"
                       ">> inspect \"- VELMOR Layer View -\"\n"
                       ">> menu 40035\n>> menu 40034\n";
  std::string transcript = symcon::Run("lvcadop", script, dxf);
  tvx_app_quit();
  // The reopened dialog shows the same search text and only the panes it found.
  size_t reopened = transcript.find("[UI] inspect: #32770 \"- VELMOR Layer View -\"");
  ASSERT_NE(reopened, std::string::npos) << transcript;
  std::string inspect = transcript.substr(reopened);
  EXPECT_NE(inspect.find("Edit \"A*\" id 1298"), std::string::npos) << inspect;
  EXPECT_NE(inspect.find("Static \" AX\" id 1283"), std::string::npos) << inspect;
  EXPECT_NE(inspect.find("Static \" * A2\" id 1283"), std::string::npos) << inspect;
  EXPECT_EQ(inspect.find("Static \" BX\" id 1283"), std::string::npos) << inspect;
  // The selection came back too: 現在画層にする made its one pane's layer current.
  std::string report = Layers("lvcadop", dxf);
  EXPECT_NE(report.find("current AX"), std::string::npos) << report;
  EXPECT_NE(report.find("BX thawed on"), std::string::npos) << report;
}

// A drawing of many entity kinds on named layers, made outside: a dimension, a hatch, a spline,
// texts with %% codes and a vertical style, a multiline text, a block reference with ByBlock
// entities, a leader, construction lines and a solid.
constexpr char kRealDrawing[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2010", setup=True)
for name, colour in (("MECH-OUTLINE", 7), ("MECH-HIDDEN", 2), ("DIM", 3), ("TEXT", 4), ("HATCH", 8)):
    doc.layers.add(name, color=colour)
msp = doc.modelspace()
blk = doc.blocks.new("BOLT")
blk.add_circle((0, 0), 2, dxfattribs={"color": 0})
blk.add_line((-3, 0), (3, 0), dxfattribs={"color": 0, "layer": "0"})
o = {"layer": "MECH-OUTLINE"}
msp.add_lwpolyline([(0, 0), (100, 0, 0, 0, 0.5), (100, 60), (0, 60)], format="xyseb", close=True, dxfattribs=o)
msp.add_circle((30, 30), 10, dxfattribs=o)
msp.add_arc((70, 30), 12, 30, 250, dxfattribs=o)
msp.add_ellipse((50, 80), major_axis=(20, 0), ratio=0.4, dxfattribs=o)
msp.add_spline([(0, 90), (20, 110), (40, 85), (60, 105)], dxfattribs=o)
msp.add_blockref("BOLT", (10, 10), dxfattribs={"layer": "MECH-OUTLINE", "color": 1})
h = {"layer": "MECH-HIDDEN", "linetype": "HIDDEN"}
msp.add_line((0, 30), (100, 30), dxfattribs=h)
msp.add_xline((0, 0), (1, 1), dxfattribs=h)
msp.add_ray((100, 60), (1, 0), dxfattribs=h)
d = msp.add_linear_dim(base=(50, -15), p1=(0, 0), p2=(100, 0), dxfattribs={"layer": "DIM"})
d.render()
msp.add_leader([(100, 60), (120, 80), (140, 80)], dxfattribs={"layer": "DIM"})
t = {"layer": "TEXT", "height": 3.5}
msp.add_text("%%c20 %%p0.1 45%%d %%u%%", dxfattribs=t).set_placement((0, -30))
msp.add_text("M10x1.5", dxfattribs=dict(t, style="OpenSans")).set_placement((60, -30))
msp.add_mtext("Material: S45C\\PHeat treatment: none", dxfattribs={"layer": "TEXT", "char_height": 2.5}).set_location((0, -40))
hatch = msp.add_hatch(color=8, dxfattribs={"layer": "HATCH"})
hatch.set_pattern_fill("ANSI31", scale=0.5)
hatch.paths.add_polyline_path([(110, 0), (130, 0), (130, 20), (110, 20)], is_closed=True)
msp.add_solid([(140, 0), (150, 0), (140, 10), (150, 10)], dxfattribs={"layer": "HATCH"})
msp.add_point((5, 55), dxfattribs=o)
doc.header["$CLAYER"] = "TEXT"
doc.saveas(sys.argv[1])
)PY";

constexpr char kCounts[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
counts = {}
for e in doc.modelspace():
    counts[e.dxf.layer] = counts.get(e.dxf.layer, 0) + 1
print(" ".join("%s=%d" % kv for kv in sorted(counts.items())))
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    print(layer.dxf.name, "frozen" if layer.is_frozen() else "thawed", "off" if layer.is_off() else "on")
)PY";

TEST(LayerViewDialogConsole, ARealDrawingRunsThroughTheLayerViewAndKeepsItsEntities) {
  std::string source = tvxtest::SandboxDir() + "/lvreal_in.dxf", saved = tvxtest::SandboxDir() + "/lvreal.dxf";
  std::string made;
  ASSERT_EQ(tvxtest::RunEzdxf("lvreal_make", kRealDrawing, source, made), 0) << made;
  std::string before;
  ASSERT_EQ(tvxtest::RunEzdxf("lvreal_before", kCounts, source, before), 0) << before;
  tvx_app_start();
  // Every pane painted on one page, the hidden layer frozen by its pane, the group overview, the
  // standard view again, the dialog undo, then 終了.
  std::string script = "TVX_LayerView\n>> inspect \"- VELMOR Layer View -\"\n>> mouse left \" MECH-HIDDEN\" " +
                       std::string(kFreezeButton) + "\n>> select 1378 1\n>> inspect \"- VELMOR Layer View -\"\n" +
                       ">> select 1378 0\n>> mouse left \" DIM\" " + kFreezeButton + "\n>> press 1280\n>> menu 40034\n";
  std::string transcript = tvxtest::RunTvxcad("lvreal", script,
                                              "--no-startup --load TvxDll.arx --load TvxGUI.arx --load TvxFunc6.arx " +
                                                  source + " --save " + saved + " --registry " +
                                                  tvxtest::SandboxDir() + "/lvreal.reg");
  tvx_app_quit();
  EXPECT_EQ(transcript.find("not answered"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("event not applicable"), std::string::npos) << transcript;
  size_t first = transcript.find("[UI] inspect: #32770 \"- VELMOR Layer View -\"");
  ASSERT_NE(first, std::string::npos) << transcript;
  std::string standard = transcript.substr(first);
  for (const char* label : {"\" 0\"", "\" MECH-OUTLINE\"", "\" MECH-HIDDEN\"", "\" DIM\"", "\" * TEXT\"", "\" HATCH\""})
    EXPECT_NE(standard.find(std::string("Static ") + label + " id 1283"), std::string::npos) << label << standard;
  // The group overview: MECH-OUTLINE and MECH-HIDDEN make one group.
  size_t second = transcript.find("[UI] inspect: #32770 \"- VELMOR Layer View -\"", first + 1);
  ASSERT_NE(second, std::string::npos) << transcript;
  std::string groups = transcript.substr(second);
  EXPECT_NE(groups.find("Static \" MECH\" id 1283"), std::string::npos) << groups;
  EXPECT_EQ(groups.find("Static \" DIM\" id 1283"), std::string::npos) << groups;
  std::string after;
  ASSERT_EQ(tvxtest::RunEzdxf("lvreal_after", kCounts, saved, after), 0) << after;
  // The entities are all there; the freeze of DIM was undone, that of MECH-HIDDEN stays.
  EXPECT_EQ(after.substr(0, after.find('\n')), before.substr(0, before.find('\n'))) << before << after;
  EXPECT_NE(after.find("MECH-HIDDEN frozen on"), std::string::npos) << after << transcript;
  EXPECT_NE(after.find("DIM thawed on"), std::string::npos) << after;
  EXPECT_NE(after.find("TEXT thawed on"), std::string::npos) << after;
}

// 適用 with the freeze state over a list of every layer: the others frozen, the current layer left
// thawed and the freeze box shown once; the dialog UNDO takes the whole apply back.
TEST(LayerViewDialogConsole, ApplyFreezeOverAListWithTheCurrentLayer) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvapply.dxf";
  // Select all, add to the list, freeze button to state 2, apply; then once more and UNDO.
  std::string script = TwoLayers() + "TVX_LayerView\n>> menu 40087\n>> press 1313\n>> press 1311\n>> press 1311\n"
                       ">> press 1317\n>> msgbox ok\n>> menu 40034\n";
  std::string transcript = symcon::Run("lvapply", script, dxf);
  tvx_app_quit();
  size_t box = transcript.find("[UI] message box \"画層 - フリーズできません\"");
  ASSERT_NE(box, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("[UI] message box \"画層 - フリーズできません\"", box + 1), std::string::npos) << transcript;
  std::string report = Layers("lvapply", dxf);
  EXPECT_NE(report.find("0 frozen on"), std::string::npos) << report;
  EXPECT_NE(report.find("A frozen on"), std::string::npos) << report;
  EXPECT_NE(report.find("B thawed on"), std::string::npos) << report;
}

// The purge of a list whose layers all hold objects names each of them; an empty layer that is
// also the target goes from the drawing and takes the target pane with it.
TEST(LayerViewDialogConsole, PurgeNamesTheLayersItCannotPurgeAndRemovesAnEmptyOne) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvpurge.dxf";
  std::string script = "-LAYER\nM\nA\nM\nE\nM\nB\n\nLINE\n0,0\n10,10\n\n-LAYER\nS\nA\n\nLINE\n0,5\n10,5\n\n"
                       "TVX_LayerView\n>> mouse left \" * A\" 5,5\n>> press 1313\n>> mouse left \" B\" 5,5\n"
                       ">> press 1313\n>> press 1279\n>> msgbox ok\n>> msgbox ok\n"
                       ">> mouse left \" E\" 5,5\n>> press 1318\n>> menu 40039\n>> msgbox ok\n>> msgbox ok\n"
                       ">> inspect \"- VELMOR Layer View -\"\n>> menu 40034\n";
  std::string transcript = symcon::Run("lvpurge", script, dxf);
  tvx_app_quit();
  EXPECT_NE(transcript.find("[UI] message box \"－ 画層のパージ －\": パージを完了しました。\\n　下記の画層はパージ出来ません"
                            "\\n　・A\\n　・B -> OK"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("[UI] message box \"－ 画層のパージ －\": パージを完了しました。 -> OK"), std::string::npos)
      << transcript;
  size_t inspect = transcript.find("[UI] inspect: #32770 \"- VELMOR Layer View -\"");
  ASSERT_NE(inspect, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Static \" E\" id 1283", inspect), std::string::npos) << transcript.substr(inspect);
  std::string report = Layers("lvpurge", dxf);
  EXPECT_EQ(report.find("\nE "), std::string::npos) << report;
  EXPECT_NE(report.find("A thawed on"), std::string::npos) << report;
  EXPECT_NE(report.find("B thawed on"), std::string::npos) << report;
}

// A layer frozen in the dialog cannot become current: the box, the current layer stays, and the
// refused step is taken back alone, the freeze before it kept.
TEST(LayerViewDialogConsole, MakeCurrentIsRefusedForAFrozenLayer) {
  tvx_app_start();
  std::string dxf = tvxtest::SandboxDir() + "/lvcurrent.dxf";
  std::string script = TwoLayers() + "TVX_LayerView\n>> mouse left \" A\" " + kFreezeButton +
                       "\n>> mouse left \" A\" 5,5\n>> menu 40035\n>> msgbox ok\n>> menu 40034\n";
  std::string transcript = symcon::Run("lvcurrent", script, dxf);
  tvx_app_quit();
  EXPECT_NE(transcript.find("[UI] message box \"画層 - 現在の画層にできません\": 選択した画層を現在の画層にする事はできません。"
                            "\\n 次の画層を現在の画層にする事はできません。\\n　・外部参照の従属画層\\n　・フリーズ画層"),
            std::string::npos)
      << transcript;
  std::string report = Layers("lvcurrent", dxf);
  EXPECT_NE(report.find("current B"), std::string::npos) << report;
  EXPECT_NE(report.find("A frozen on"), std::string::npos) << report;
}

}  // namespace
