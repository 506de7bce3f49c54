// TVX_CHDIM typed in a script: the checked rows of dialog 420 become DIMOVERRIDE overrides of the
// selected dimensions (colours, zero suppression, heights, references), only dimensions are taken,
// and only OK keeps which rows are checked.
#include <map>

#include "dimlin_support.h"

namespace {

// The DIMOVERRIDE list of each dimension ("ACAD" "DSTYLE" data): DXF group code -> value text.
std::vector<std::map<int, std::string>> Overrides(const std::string& path) {
  std::vector<std::map<int, std::string>> out;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (!AcDbDimension::cast(e) && !AcDbLeader::cast(e)) return;
    std::map<int, std::string> pairs;
    if (resbuf* xd = e->xData(L"ACAD")) {
      int code = -1;
      for (resbuf* rb = xd; rb; rb = rb->rbnext) {
        std::string value;
        if (rb->restype == 1070)
          value = std::to_string(rb->resval.rint);
        else if (rb->restype == 1040)
          value = std::to_string(rb->resval.rreal);
        else if (rb->restype == 1000 || rb->restype == 1005)
          value = rb->resval.rstring ? tvx_to_utf8(rb->resval.rstring) : "";
        else
          continue;
        if (code < 0 && rb->restype == 1070) {
          code = rb->resval.rint;
        } else if (code >= 0) {
          pairs[code] = value;
          code = -1;
        }
      }
      acutRelRb(xd);
    }
    out.push_back(pairs);
  });
  return out;
}

const char* const kTwoDims = "DIMLINEAR 0,0 30,0 15,10\nDIMLINEAR 0,20 30,20 15,30\n";

edittest::TvxcadRun RunChDim(const std::string& name, const std::string& before, const std::string& runs) {
  return edittest::RunTvxcad(name, before + runs, {"--registry", tvxtest::SandboxDir() + "/" + name + ".db"});
}

TEST(ChDimConsole, CheckedRowsBecomeOverrides) {
  struct Case {
    const char* name;
    const char* dialog;  // events of the dialog up to OK
    int code;            // the override's group code
    const char* value;   // "" when no override at all
  } cases[] = {
      {"nothing checked on a first run", ">> ok\n", 176, ""},
      {"dimension line ByBlock", ">> check 20009\n>> select 20042 0(ByBlock)\n>> ok\n", 176, "0"},
      {"dimension line ByLayer", ">> check 20009\n>> select 20042 256(ByLayer)\n>> ok\n", 176, "256"},
      {"dimension line red", ">> check 20009\n>> select 20042 1(赤)\n>> ok\n", 176, "1"},
      {"zeros suppressed", ">> check 20018\n>> ok\n", 78, "8"},
      {"zeros kept", ">> check 20018\n>> press 20055\n>> ok\n", 78, "0"},
      {"text height", ">> check 20013\n>> set 20046 3.5\n>> ok\n", 140, "3.500000"},
      {"text inside horizontal off", ">> check 20015\n>> press 20049\n>> ok\n", 73, "0"},
      {"dimension-value precision", ">> check 20007\n>> select 20040 0.000\n>> ok\n", 271, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run =
        RunChDim("chdim" + std::to_string(&c - cases), kTwoDims, std::string("TVX_CHDIM\n") + c.dialog + "ALL\n\n");
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    std::vector<std::map<int, std::string>> dims = Overrides(run.dxf);
    ASSERT_EQ(dims.size(), 2u);
    for (const auto& pairs : dims) {
      auto it = pairs.find(c.code);
      EXPECT_EQ(it == pairs.end() ? "" : it->second, c.value) << run.transcript;
    }
  }
}

// A reference takes the picked dimension's values into the dialog; the check boxes stay.
TEST(ChDimConsole, AReferenceFillsTheDialog) {
  edittest::TvxcadRun run = RunChDim(
      "chdimref", std::string(kTwoDims) + "DIMOVERRIDE DIMTXT 5 DIMCLRD 3\n\nL\n\n",
      "TVX_CHDIM\n>> check 20013\n>> check 20009\n>> press 20036\n>> click left 50,50\n>> click left 15,30\n"
      ">> ok\nALL\n\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("\n寸法図形を選択してください．"), std::string::npos) << run.transcript;
  std::vector<std::map<int, std::string>> dims = Overrides(run.dxf);
  ASSERT_EQ(dims.size(), 2u);
  for (const auto& pairs : dims) {
    EXPECT_EQ(pairs.count(140) ? pairs.at(140) : "", "5.000000") << run.transcript;
    EXPECT_EQ(pairs.count(176) ? pairs.at(176) : "", "3");
  }
}

// Only OK keeps the checked rows; the values are never kept. Leaders are not selected.
TEST(ChDimConsole, OnlyOkKeepsTheCheckedRows) {
  struct Case {
    const char* name;
    const char* first;   // the first run's dialog, then its selection
    const char* colour;  // DIMCLRD of the dimension after a second run that only confirms
  } cases[] = {
      {"cancelled", ">> check 20009\n>> select 20042 2(黄)\n>> cancel\n", ""},
      {"confirmed", ">> check 20009\n>> select 20042 2(黄)\n>> ok\n\n", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run =
        RunChDim(std::string("chdimkeep") + std::to_string(&c - cases),
                 "DIMLINEAR 0,0 30,0 15,10\nTVX_LEADER\n>> target Tolvexｺﾏﾝﾄﾞ\n>> focus 4109\n>> set 4109 A\n"
                 ">> focus 4109\n0,60\n20,70\n30,70\n\n>> esc\n",
                 std::string("TVX_CHDIM\n") + c.first + "TVX_CHDIM\n>> select 20042 1(赤)\n>> ok\nALL\n\n");
    ASSERT_EQ(run.status, 0) << run.transcript;
    std::vector<std::map<int, std::string>> parts = Overrides(run.dxf);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].count(176) ? parts[0].at(176) : "", c.colour) << run.transcript;
    EXPECT_NE(parts[1].count(176) ? parts[1].at(176) : "", "1");  // the leader keeps its colour
  }
}

}  // namespace
