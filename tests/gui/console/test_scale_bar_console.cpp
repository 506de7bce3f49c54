// The scale bar as a user meets it in the console host (tool-box GUI after TVX_StartTb): the paper
// and scale texts of drawings opened with their limits and dimension scale, a scale typed into the
// combo made current once, the scale tools greyed while a command runs, a picture for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host.h"
#include "test_support.h"
#include "toolbox_run.h"

namespace {

const char kProfile[] = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";

// One tvxcad run with the tool-box GUI (or the tab-bar GUI, the default), on the drawing when one
// is given.
std::string Tvxcad(const std::string& name, const std::string& script, const std::string& drawing = "",
                   tvxtest::Gui gui = tvxtest::Gui::kToolBox) {
  std::string dir = tvxtest::SandboxDir();
  tvxtest::WriteFile(dir + "/" + name + ".reg",
                     gui == tvxtest::Gui::kToolBox
                         ? std::string("REGEDIT4\n\n[") + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n"
                         : std::string("REGEDIT4\n"));
  std::string scr = tvxtest::WriteFile(dir + "/" + name + ".scr", script);
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + dir + "/" + name + ".db' --reg-import '" +
                    dir + "/" + name + ".reg' --script '" + scr + "' " + (drawing.empty() ? "" : "'" + drawing + "'") +
                    " > '" + out + "' 2>&1 < /dev/null";
  int status = std::system(cmd.c_str());
  std::string text = tvxtest::ReadFile(out);
  EXPECT_EQ(status, 0) << text;
  return text;
}

// What follows the echo of a LISP expression, up to the end of its line.
std::string Answer(const std::string& out, const std::string& expr, size_t from = 0) {
  size_t at = out.find(expr + "\n", from);
  if (at == std::string::npos) return "<none>";
  size_t start = at + expr.size() + 1;
  return out.substr(start, out.find('\n', start) - start);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ScaleBarConsole, PaperAndScaleTextsOfDrawingsOpenedWithTheirLimits) {
  const struct {
    double x, y, dimscale;
    const char* paper;
    const char* scale;
  } kCases[] = {
      {420, 297, 1, "A3", "1/1"},  {840, 594, 2, "A3", "1/2"},   {297, 420, 1, "A3ver", "1/1"},
      {500, 300, 1, "?", "1/1"},   {300, 500, 1, "?ver", "1/1"}, {210, 148.5, 0.5, "A3", "2/1"},
      {1050, 742.5, 2.5, "A3", "1/2.5"},
  };
  int n = 0;
  for (const auto& c : kCases) {
    std::string name = "limits" + std::to_string(++n);
    std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
    // ezdxf writes the limits of its own layout, so the header's are put in afterwards.
    char make[1024];
    std::snprintf(make, sizeof make,
                  "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.header['$DIMSCALE'] = %g\ndoc.saveas(sys.argv[1])\n"
                  "t = open(sys.argv[1]).read()\n"
                  "t = t.replace('$LIMMAX\\n 10\\n420.0\\n 20\\n297.0\\n', '$LIMMAX\\n 10\\n%g\\n 20\\n%g\\n', 1)\n"
                  "open(sys.argv[1], 'w').write(t)\n",
                  c.dimscale, c.x, c.y);
    std::string made;
    ASSERT_EQ(tvxtest::RunEzdxf(name, make, dxf, made), 0) << made;
    std::string out = Tvxcad(name, "(getvar \"LIMMAX\")\n(tvx_getcfgloc \"TvxPaperSize\")\n"
                                   "(tvx_getcfgloc \"TvxDwgScaleStr\")\n", dxf);
    EXPECT_EQ(Answer(out, "(tvx_getcfgloc \"TvxPaperSize\")"), "\"" + std::string(c.paper) + "\"")
        << c.x << "," << c.y << " " << Answer(out, "(getvar \"LIMMAX\")");
    EXPECT_EQ(Answer(out, "(tvx_getcfgloc \"TvxDwgScaleStr\")"), "\"" + std::string(c.scale) + "\"") << c.dimscale;
  }
}

// Both GUIs build the bar from the same classes.
class ScaleBarBothGuis : public ::testing::TestWithParam<tvxtest::Gui> {};

TEST_P(ScaleBarBothGuis, ATypedScaleBecomesCurrentOnceAndChoosingItAgainTypesNothing) {
  const tvxtest::Gui gui = GetParam();
  // The bar's picture stays for review.
  std::string review = tvxtest::TestBinDir() + "/../review/gui";
  std::filesystem::create_directories(review);
  const std::string picture =
      review + (gui == tvxtest::Gui::kToolBox ? "/scale_bar.png" : "/scale_bar_tabbar.png");
  std::filesystem::remove(picture);
  const std::string users1 = "(getvar \"USERS1\")", cursc = "(tvx_getcfgloc \"TvxCurSc\")";
  std::string out = Tvxcad("typed", "TVX_StartTb\n>> target 尺度\n>> set 3203 1:50\n>> vkey 3203 enter\n" + users1 +
                                        "\n" + cursc + "\n>> select 3203 1/50\n" + cursc + "\n>> snapshot 尺度 " +
                                        picture + "\n",
                           "", gui);
  EXPECT_EQ(Answer(out, users1), "\"1/50\"") << out;
  EXPECT_EQ(Answer(out, cursc), "\"1/50\"") << out;
  EXPECT_EQ(Answer(out, cursc, out.find(cursc + "\n") + 1), "\"1/50\"") << out;
  // Typed once, with the scale as the object-scale module's answer.
  EXPECT_EQ(Count(out, "コマンド: 'Tvx_SetObjSc新しいｵﾌﾞｼﾞｪｸﾄｽｹｰﾙを入力: 1/50\n"), 1u) << out;
  std::ifstream png(picture, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(ScaleBarConsole, AnEmptyNumeratorTakesTheFirstEntryAndAnyCaseOfDwgScaleIsDwgScale) {
  const std::string users1 = "(getvar \"USERS1\")";
  std::string out = Tvxcad("entries", "TVX_StartTb\n>> target 尺度\n>> set 3203 1:20\n>> vkey 3203 enter\n"
                                      ">> set 3203 /7\n>> vkey 3203 tab\n" + users1 + "\n>> set 3203 dwgscale\n"
                                      ">> vkey 3203 enter\n(list " + users1 + " (tvx_getcfgloc \"TvxCurSc\"))\n");
  EXPECT_EQ(Answer(out, users1), "\"1/20\"") << out;
  EXPECT_EQ(Answer(out, "(list " + users1 + " (tvx_getcfgloc \"TvxCurSc\"))"), "(\"DwgScale\" \"DwgScale\")") << out;
  EXPECT_EQ(Count(out, "コマンド: 'Tvx_SetObjSc新しいｵﾌﾞｼﾞｪｸﾄｽｹｰﾙを入力: "), 2u) << out;
}

TEST_P(ScaleBarBothGuis, TheScaleToolsAreGreyedWhileACommandRunsAndBackAfterIt) {
  std::string out =
      Tvxcad("during", "TVX_StartTb\nCIRCLE\n>> inspect 尺度\n0,0\n5\n>> inspect 尺度\n", "", GetParam());
  size_t during = out.find("[UI] inspect:       button 3204");
  ASSERT_NE(during, std::string::npos) << out;
  EXPECT_EQ(out.substr(during, out.find('\n', during) - during), "[UI] inspect:       button 3204 disabled") << out;
  size_t after = out.find("[UI] inspect:       button 3204", during + 1);
  ASSERT_NE(after, std::string::npos) << out;
  EXPECT_EQ(out.substr(after, out.find('\n', after) - after), "[UI] inspect:       button 3204") << out;
}

INSTANTIATE_TEST_SUITE_P(ScaleBarConsole, ScaleBarBothGuis,
                         ::testing::Values(tvxtest::Gui::kToolBox, tvxtest::Gui::kTabBar),
                         [](const auto& info) { return std::string(tvxtest::GuiName(info.param)); });

// The tab-bar GUI's command dialog gives the scale tools back when it goes.
TEST(ScaleBarConsole, TheTabBarsDialogUnloadEnablesTheScaleTools) {
  const std::string mask = "(tvx_getcfgloc \"TvxTbMask\")";
  std::string out = Tvxcad("unload",
                           "TVX_StartTb\n(TvxScCmbEnabled 0)\n" + mask + "\n(Tvxads_LoadDlg \"CMDCHAMFER\")\n"
                           "(Tvxads_UnloadDlg)\n" + mask + "\n",
                           "", tvxtest::Gui::kTabBar);
  size_t first = out.find(mask + "\n");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(Answer(out, mask), "\"1\"") << out;
  EXPECT_EQ(Answer(out, mask, first + 1), "\"0\"") << out;
}
