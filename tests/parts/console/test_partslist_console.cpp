// TVX_CREATEPALCEBOM from a script in the console host: 25 parts placed by TVX_PARTSDEFINS, then
// the parts-list tables, the saved drawing audited by ezdxf and its tables read from the file.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Each table: position, rows, columns, width, style handle, its cell styles and texts; each
// TVX style with its text colour.
constexpr char kCheck[] = R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
pairs = [(lines[i].strip(), lines[i + 1].rstrip("\r")) for i in range(0, len(lines) - 1, 2)]
styles = {}
for i, (c, v) in enumerate(pairs):
    if c == "3" and v.startswith("TvxBom_"):
        styles[pairs[i + 1][1]] = v
for i, (c, v) in enumerate(pairs):
    if c != "0" or v not in ("ACAD_TABLE", "TABLESTYLE"):
        continue
    j, tags = i + 1, []
    while pairs[j][0] != "0":
        tags.append(pairs[j]); j += 1
    get = lambda code: [t[1] for t in tags if t[0] == code]
    if v == "TABLESTYLE":
        if get("5")[0] in styles:
            print("style", styles[get("5")[0]], "colour", get("62")[0])
        continue
    width = sum(float(w) for w in get("142"))
    print("table (%g, %g) rows %s cols %s width %g style %s" % (float(get("10")[0]), float(get("20")[0]),
          get("91")[0], get("92")[0], width, styles.get(get("342")[0], "?")))
    print("cells", get("300").count("_HEADER"), "|".join(get("302")))
    drawn = list(doc.entitydb[get("5")[0]].__virtual_entities__())
    print("drawn", sum(e.dxftype() == "LINE" for e in drawn), "lines",
          sum(e.dxftype() == "MTEXT" for e in drawn), "texts")
)";

// 25 parts numbered 1..25 (drawing numbers D-n; part 3's too long for its column).
std::string Parts() {
  std::string script = "(TVX_SETCFGCMN \"PartsTable/TextStyle\" \"Standard\")\nDIMSCALE\n2\nTVX_PARTSDEFINS\n";
  for (int i = 1; i <= 25; ++i) {
    std::string number = i == 3 ? "D-123456789012345678901234567890" : "D-" + std::to_string(i);
    script += ">> edit 1000 0 1 " + std::to_string(i) + "\n>> edit 1000 1 1 " + number + "\n>> press 実行\n" +
              std::to_string(20 * i) + ",-200\n";
  }
  return script + ">> cancel\n";
}

std::string RunAndRead(const std::string& name, const std::string& script) {
  std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
  std::string out = tvxtest::RunTvxcad(
      name, script, "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/" + name + ".reg");
  std::string report;
  EXPECT_EQ(tvxtest::RunEzdxf(name, kCheck, dxf, report), 0) << report << out;
  return report + "\n" + out;
}

bool Has(const std::string& report, const std::string& text) {
  return report.find(text) != std::string::npos;
}

// Rows of 12 and 300 wide at DIMSCALE 2; three tables of 10, 10 and 5 rows side by side.
TEST(PartsListConsole, TwentyFivePartsWrapIntoThreeTablesFromEitherCorner) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  struct Case {
    const char* name;
    const char* corner;
    const char* first;
    const char* second;
    const char* third;
  } const cases[] = {
      {"topleft", "1013", "table (100, 50) rows 11", "table (400, 50) rows 11", "table (700, 50) rows 6"},
      {"bottomright", "1016", "table (-200, 182) rows 11", "table (-500, 182) rows 11", "table (-800, 122) rows 6"},
  };
  for (const Case& c : cases) {
    std::string report = RunAndRead(c.name, Parts() + "TVX_CREATEPALCEBOM\n>> check 1020 1\n>> set 1022 10\n>> press " +
                                         c.corner + "\n>> press 実行\n100,50\n");
    for (const char* table : {c.first, c.second, c.third})
      EXPECT_TRUE(Has(report, std::string(table) + " cols 6 width 300 style TvxBom_Default")) << table << report;
    EXPECT_TRUE(Has(report, "cells 6 No|図番|名称|材質|数量|備考|1|D-1|")) << report;
    // Readers draw each table from its block: 12 and 7 rules for 11 rows of 6 columns.
    EXPECT_TRUE(Has(report, "drawn 19 lines")) << report;
    EXPECT_FALSE(Has(report, "drawn 0 lines")) << report;
    // The value too wide for its column is narrowed, the others are not.
    EXPECT_TRUE(Has(report, "|3|{\\W0.")) << report;
    EXPECT_TRUE(Has(report, "D-123456789012345678901234567890}|")) << report;
  }
}

// Without the header the tables hold data rows only; a style that exists is used as it is; the
// pass is one undo step; no parts, nothing placed.
TEST(PartsListConsole, HeaderOffExistingStyleUndoAndNoParts) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report = RunAndRead("headeroff", Parts() +
                                            "TVX_CREATEPALCEBOM\n>> check 1020 0\n>> set 1022 10\n>> press 1013\n"
                                            ">> press 実行\n0,0\n"
                                            "(TVX_SETCFGCMN \"PartsTable/TextColorIndex\" \"1\")\n"
                                            "TVX_CREATEPALCEBOM\n>> check 1020 0\n>> set 1022 \"\"\n>> press 実行\n"
                                            "0,500\n");
  EXPECT_TRUE(Has(report, "table (0, 0) rows 10 cols 6")) << report;
  EXPECT_TRUE(Has(report, "table (600, 0) rows 5 cols 6")) << report;
  EXPECT_TRUE(Has(report, "table (0, 500) rows 25 cols 6")) << report;
  EXPECT_FALSE(Has(report, "cells 6")) << report;
  EXPECT_TRUE(Has(report, "cells 0 1|D-1|")) << report;
  EXPECT_TRUE(Has(report, "style TvxBom_Default colour 4")) << report;
  EXPECT_FALSE(Has(report, "style TvxBom_Default colour 1")) << report;

  report = RunAndRead("undo", Parts() + "TVX_CREATEPALCEBOM\n>> set 1022 10\n>> press 実行\n0,0\nU\n");
  EXPECT_FALSE(Has(report, "table (")) << report;

  report = RunAndRead("none", "(TVX_SETCFGCMN \"PartsTable/TextStyle\" \"Standard\")\nTVX_CREATEPALCEBOM\n>> press 実行\n");
  EXPECT_TRUE(Has(report, "配置するアイテムがありません.")) << report;
  EXPECT_FALSE(Has(report, "table (")) << report;
}

}  // namespace
