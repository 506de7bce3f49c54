// Balloon groups kept linked through host commands in the console host: COPY of a whole group,
// then EATTEDIT of the copied part's number; the saved drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// One line per balloon: the part it names (by the part's insertion point), its number text, whether
// it is an oblong, and whether its leaders and its part's list name it back.
constexpr char kCheck[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
def rec(e, app):
    return [t.value for t in e.get_xdata(app)] if e.has_xdata(app) else []
msp = doc.modelspace()
byhandle = {e.dxf.handle: e for e in msp}
for e in msp:
    if e.dxftype() != "INSERT" or not e.has_xdata("TVX_BALLOON"):
        continue
    b = rec(e, "TVX_BALLOON")
    part = byhandle.get(b[5])
    blk = doc.blocks.get(e.dxf.name)
    text = [x.dxf.text for x in blk if x.dxftype() == "ATTDEF" and x.dxf.tag == "BALLOONTEXT"][0]
    oblong = any(x.dxftype() == "ARC" for x in blk)
    leaders = [byhandle[h] for h in rec(e, "TVX_BALLOONARROWLIST")[1:-1]]
    back = all(rec(l, "TVX_BALLOONLEADER")[5] == e.dxf.handle for l in leaders)
    listed = part is not None and e.dxf.handle in rec(part, "TVX_PARTSBALLOONLIST")
    print("balloon part=(%.0f,%.0f) text=%s oblong=%s leaders=%d back=%s listed=%s" % (
        part.dxf.insert.x, part.dxf.insert.y, text, oblong, len(leaders), back, listed))
)PY";

TEST(BalloonLinksConsole, CopiedGroupFollowsItsOwnPartsNumber) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  const std::string name = "links";
  const std::string dxf = tvxtest::SandboxDir() + "/" + name + ".dxf";
  std::string script =
      "TVX_PARTSDEFINS\n>> press 部品番号取得\n>> press 実行\n0,0\n>> cancel\n"
      "TVX_BALLOON\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n>> focus 4105\nW -5,-5 5,5\n\n30,20\n>> esc\n"
      "COPY\nW -10,-10 40,30\n\n0,0\n100,0\n\n"
      "EATTEDIT\n101,0\n>> set 1001 123456\n>> ok\n";
  std::string out =
      tvxtest::RunTvxcad(name, script, "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/" + name + ".reg");
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf(name, kCheck, dxf, report), 0) << report << out;
  EXPECT_NE(report.find("balloon part=(0,0) text=1 oblong=False leaders=1 back=True listed=True"), std::string::npos)
      << report << out;
  EXPECT_NE(report.find("balloon part=(100,0) text=123456 oblong=True leaders=1 back=True listed=True"),
            std::string::npos)
      << report << out;
}

}  // namespace
