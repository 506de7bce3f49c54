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
                       ">> mouse left \" AX\" 5,5\n>> menu 40049\n>> inspect \"- VELMOR Layer View -\"\n"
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

}  // namespace
