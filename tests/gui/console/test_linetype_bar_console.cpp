// The line-type bar as a user meets it in the console host: choosing a preset in its list makes
// it current, loading its line type, or gives it to the pre-picked objects; ezdxf reads the result.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "toolbox_run.h"

namespace {

// The header's current properties, the line types, then each model-space entity's colour, line
// type and line weight.
std::string Inspect(const std::string& dxf) {
  const char* script = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
h = doc.header
print("header", h.get("$CECOLOR"), h.get("$CELTYPE").upper(), h.get("$CELWEIGHT"))
print("ltypes", " ".join(sorted(l.dxf.name.upper() for l in doc.linetypes)))
for e in doc.modelspace():
    print(e.dxftype(), e.dxf.get("color", 256), e.dxf.get("linetype", "BYLAYER").upper(), e.dxf.get("lineweight", -1))
print("errors", len(doc.audit().errors))
)";
  std::string out;
  EXPECT_EQ(tvxtest::RunEzdxf("linetype_bar", script, dxf, out), 0) << out;
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Both GUIs build the bar from the same classes.
class LinetypeBarBothGuis : public ::testing::TestWithParam<tvxtest::Gui> {};

TEST_P(LinetypeBarBothGuis, ChoosingAPresetMakesItTheDrawingsCurrentProperties) {
  const tvxtest::Gui gui = GetParam();
  tvxtest::BarRun r = tvxtest::RunGui(gui, "solid2", ">> target 線種\n>> select 3324 実線2\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "header 1 CONTINUOUS -3\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "errors 0\n")) << dxf;

  r = tvxtest::RunGui(gui, "hidden1", ">> target 線種\n>> select 3324 破線1\n");
  ASSERT_EQ(r.status, 0) << r.out;
  dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "header 5 HIDS -3\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "ltypes BYBLOCK BYLAYER CONTINUOUS HIDS\n")) << "HIDS loaded from TX.LIN: " << dxf;
}

TEST_P(LinetypeBarBothGuis, APrePickedLineTakesThePresetTheTextAndTheCurrentPropertiesStay) {
  const tvxtest::Gui gui = GetParam();
  tvxtest::BarRun r = tvxtest::RunGui(gui, "prepicked",
                                      "LINE 0,0 100,0\n\nTEXT 0,20 5 0 hello\n"
                                      ">> click left 50,0\n>> click left 2,21\n"
                                      ">> target 線種\n>> select 3324 実線2\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "header 256 BYLAYER -1\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "LINE 1 CONTINUOUS -3\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "TEXT 256 BYLAYER -1\n")) << dxf;

  // The text alone changes nothing: the preset stays current.
  r = tvxtest::RunGui(gui, "prepicked-text",
                      "TEXT 0,20 5 0 hello\n>> click left 2,21\n"
                      ">> target 線種\n>> select 3324 実線2\n");
  ASSERT_EQ(r.status, 0) << r.out;
  dxf = Inspect(r.dxf);
  EXPECT_TRUE(Has(dxf, "TEXT 256 BYLAYER -1\n")) << dxf;
  EXPECT_TRUE(Has(dxf, "header 1 CONTINUOUS -3\n")) << dxf;
}

INSTANTIATE_TEST_SUITE_P(LinetypeBarConsole, LinetypeBarBothGuis,
                         ::testing::Values(tvxtest::Gui::kToolBox, tvxtest::Gui::kTabBar),
                         [](const auto& info) { return std::string(tvxtest::GuiName(info.param)); });
