// The display-mode bar and the draft-mode commands as a user meets them in the console host: the
// bar's buttons type the object commands, the LISP query follows the bar, the draft mode toggles,
// the zoom to the limits.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"
#include "toolbox_run.h"

namespace {

using tvxtest::BarRun;

BarRun Tvxcad(const std::string& name, const std::string& script) {
  return tvxtest::RunToolBoxGui(name, script);
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The object command as the command line echoes it: its name, then its prompt answered with the key.
std::string Obj(bool on, char key) {
  return std::string(on ? "Tvx_ObjOn\n表示する" : "Tvx_ObjOff\n非表示にする") +
         "ｵﾌﾞｼﾞｪｸﾄ (T=文字 /D=寸法 /H=ﾊｯﾁﾝｸﾞ /R=下書線 /A=全て) ? " + key + "\n";
}

// What follows the echo of a LISP expression, up to the end of its line.
std::string Answer(const std::string& out, const std::string& expr, size_t from = 0) {
  size_t at = out.find(expr + "\n", from);
  if (at == std::string::npos) return "<none>";
  size_t start = at + expr.size() + 1;
  return out.substr(start, out.find('\n', start) - start);
}

std::string Inspect(const std::string& dxf) {
  const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("entities", " ".join("%s:%d" % (e.dxftype(), e.dxf.get("invisible", 0)) for e in doc.modelspace()))
d = doc.rootdict.get("TVXSYSVAR")
x = d.get("TVXOBJVIS") if d is not None else None
print("objvis", " ".join("%d=%s" % (t.code, t.value) for t in x.tags) if x is not None else "none")
)";
  std::string out;
  EXPECT_EQ(tvxtest::RunEzdxf("display_bar", script, dxf, out), 0) << out;
  return out;
}

}  // namespace

// Both GUIs build the bar from the same classes.
class DisplayBarBothGuis : public ::testing::TestWithParam<tvxtest::Gui> {};

TEST_P(DisplayBarBothGuis, TheTextButtonHidesAndShowsTextsAndTheQueryFollowsIt) {
  const std::string drawing = "TEXT 0,0 2.5 0 hello\nLINE 0,10 20,10\n\n";
  const std::string query = "(Tvxads_GetTB2Btn 0)";
  const tvxtest::Gui gui = GetParam();
  auto Tvxcad = [gui](const std::string& name, const std::string& script) {
    return tvxtest::RunGui(gui, name, script);
  };
  BarRun r =
      Tvxcad("text-off", drawing + ">> tbpress 表示モード 3107\n" + query + "\n(Tvxads_GetTB2Btn 1)\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, Obj(false, 'T'))) << r.out;
  EXPECT_EQ(Answer(r.out, query), "nil") << r.out;
  EXPECT_EQ(Answer(r.out, "(Tvxads_GetTB2Btn 1)"), "T") << r.out;
  std::string dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "entities TEXT:1 LINE:0\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "objvis 70=254\n")) << dxf;

  r = Tvxcad("text-on", drawing + ">> tbpress 表示モード 3107\n>> tbpress 表示モード 3107\n" + query + "\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, Obj(true, 'T'))) << r.out;
  EXPECT_EQ(Answer(r.out, query), "T") << r.out;
  EXPECT_TRUE(Has(Inspect(r.dxf), "entities TEXT:0 LINE:0\n"));
}

// The draft-mode menu (owned by the tool box, or by the tab bar in its place) runs the chosen item.
TEST_P(DisplayBarBothGuis, TheDraftModeMenuTogglesTheModeAndHidesTheDraftLines) {
  const std::string mode = "(tvx_getcfgloc \"TvxHojoMode\")";
  BarRun r = tvxtest::RunGui(GetParam(), "draft-menu",
                             mode + "\nTVX_DRAFTMODE\n>> menu 32991\n" + mode +
                                 "\n>> inspect 表示モード\n"
                                 "TVX_DRAFTMODE\n>> menu 32993\n");
  ASSERT_EQ(r.status, 0) << r.out;
  size_t first = r.out.find(mode + "\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(Answer(r.out, mode), "\"1\"") << r.out;
  EXPECT_EQ(Answer(r.out, mode, first + 1), "\"0\"") << r.out;
  EXPECT_TRUE(Has(r.out, "[UI] inspect:       button 3114\n")) << r.out;
  EXPECT_TRUE(Has(r.out, Obj(false, 'R'))) << r.out;
}

INSTANTIATE_TEST_SUITE_P(DisplayBarConsole, DisplayBarBothGuis,
                         ::testing::Values(tvxtest::Gui::kToolBox, tvxtest::Gui::kTabBar),
                         [](const auto& info) { return std::string(tvxtest::GuiName(info.param)); });

TEST(DisplayBarConsole, AllOffThenDraftLinesLeavesOnlyTheDraftBitAndTheZoomShowsTheLimits) {
  BarRun r = Tvxcad("all-off",
                    ">> tbpress 表示モード 3112\n>> tbpress 表示モード 3110\n(Tvxads_GetTB2Btn 3)\n"
                    "(Tvxads_GetTB2Btn 0)\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, Obj(false, 'A'))) << r.out;
  EXPECT_TRUE(Has(r.out, Obj(true, 'R'))) << r.out;
  EXPECT_EQ(Answer(r.out, "(Tvxads_GetTB2Btn 3)"), "T") << r.out;
  EXPECT_EQ(Answer(r.out, "(Tvxads_GetTB2Btn 0)"), "nil") << r.out;

  // Decimal units, precision 2: the typed corners carry two decimals.
  r = Tvxcad("tb3job",
             "(setvar \"LIMMAX\" '(420.0 297.0))\n(setvar \"LUPREC\" 2)\nZOOM C 0,0 50\nTVX_TB3Job\n"
             "(getvar \"VIEWSIZE\")\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "コーナーを指定: 0.00,0.00\nもう一方のコーナーを指定: 420.00,297.00\n")) << r.out;
  EXPECT_EQ(Answer(r.out, "(getvar \"VIEWSIZE\")").substr(0, 3), "297") << r.out;
}
