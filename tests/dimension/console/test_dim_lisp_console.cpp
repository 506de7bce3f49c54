// The group functions from a tvxcad script: the saved groups as another DXF reader sees them.
#include <gtest/gtest.h>

#include "tvxcad_run.h"

namespace {

// Three lines at y 0, 5 and 9 go into one group through ALL, then L groups the last line, y 9,
// again. The expected result shows that the second call takes this line out of the first group,
// which keeps 0 and 5.
TEST(DimLispConsole, GroupsFromAScriptKeepEachLineInOneGroup) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "groups",
      "LINE 0,0 10,0\n\nLINE 0,5 10,5\n\nLINE 0,9 10,9\n\n"
      "TvxMakeGroup\nALL\n\nTvxMakeGroup\nL\n\n"
      "(TvxGetGNameFromEntity (entlast))\n(TVXADS_MBSTRSTR \"abcab\" \"ca\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_NE(run.transcript.find("作成したｸﾞﾙｰﾌﾟ名は : *A"), std::string::npos) << run.transcript;
  // Without a Python for ezdxf the test ends here and passes on the checks above alone.
  if (tvxtest::EzdxfPython().empty()) return;
  std::string out;
  int rc = tvxtest::RunEzdxf("groups",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "sizes = sorted(len(list(g)) for name, g in doc.groups)\n"
                             "ys = sorted(sorted(e.dxf.start.y for e in g) for name, g in doc.groups)\n"
                             "print(sizes, ys)\n",
                             run.dxf, out);
  EXPECT_EQ(rc, 0) << out;
  // Both lists are sorted separately, so the size 1 belongs to [9.0], not to [0.0, 5.0].
  EXPECT_EQ(out, "[1, 2] [[0.0, 5.0], [9.0]]\n");
}

}  // namespace
