// Whole sessions through the console host: the stamps and the current scale entry as another DXF
// reader sees them in the saved drawing.
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;

// What a Python script that ezdxf's drawing `d` is handed prints of the saved drawing.
std::string EzdxfPrints(const std::string& dxf, const std::string& body) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/look.py",
                                          "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n" + body);
  std::string out = tvxtest::SandboxDir() + "/look.txt";
  std::system((tvxtest::EzdxfPython() + " " + script + " " + dxf + " > " + out + " 2>&1").c_str());
  return tvxtest::ReadFile(out);
}

// One line per model-space entity with its two records, then the TVXCURSC entry's tags.
std::string EzdxfView(const std::string& dxf) {
  return EzdxfPrints(
      dxf,
      "for e in d.modelspace():\n"
      "    x = [list(e.get_xdata(a)) if e.has_xdata(a) else None for a in ('TVXOBJSC', 'TVXDWGSC')]\n"
      "    print(e.dxftype(), ' '.join(str([(t.code, t.value) for t in r]) if r is not None else '-' for r "
      "in x))\n"
      "s = d.rootdict.get('TVXSYSVAR')\n"
      "if s is None or 'TVXCURSC' not in s: print('no entry')\n"
      "else:\n"
      "    print(s.dxftype(), [(t.code, t.value) for t in s['TVXCURSC'].tags])\n");
}

class ScaleConsole : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(tvxtest::EzdxfPython().empty()) << "python3-ezdxf is needed"; }
  edittest::TvxcadRun Run(const std::string& name, const std::string& script) {
    edittest::TvxcadRun run = RunTvxcad(name, script);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }
};

TEST_F(ScaleConsole, StampsAndCurrentEntryReadBackElsewhere) {
  edittest::TvxcadRun run = Run("stamps",
                                "TVX_GETCURSC\n"
                                "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n"
                                "LINE 0,0 10,0 \nPOINT 5,5\nDIMLINEAR 0,0 10,0 5,-5\n"
                                "(tvx_setcfgloc \"TvxCurSc\" \"DwgScale\")\nLINE 0,10 10,10 \n"
                                "TVX_SETOBJSC 1:2\nTVX_SETOBJSC 1/3\nTVX_GETCURSC\n");
  EXPECT_NE(run.transcript.find("TVX_GETCURSC\nTVXCURSC ﾃﾞｨｸｼｮﾅﾘが未登録です..."), std::string::npos)
      << run.transcript;
  EXPECT_NE(run.transcript.find("TVX_GETCURSC現在のｵﾌﾞｼﾞｪｸﾄｽｹｰﾙ[1/3]"), std::string::npos) << run.transcript;
  const std::string stamped = "[(1000, '1/2')] [(1040, 2.0)]";
  EXPECT_EQ(EzdxfView(run.dxf), "LINE " + stamped + "\nPOINT " + stamped + "\nDIMENSION " + stamped +
                                    "\nLINE - -\nDICTIONARY [(1, '1/3')]\n");
}

// The dimensions' DIMLFAC overrides and the entities' scale texts as ezdxf reads them.
std::string EzdxfDimensions(const std::string& dxf) {
  return EzdxfPrints(dxf,
                     "for e in d.modelspace():\n"
                     "    s = e.get_xdata('TVXOBJSC')[0].value if e.has_xdata('TVXOBJSC') else '-'\n"
                     "    f = e.override().get('dimlfac', 1.0) if e.dxftype() == 'DIMENSION' else ''\n"
                     "    print(e.dxftype(), s, f)\n");
}

TEST_F(ScaleConsole, SetObjScValAndTheCheckOnADrawing) {
  edittest::TvxcadRun run = Run("check",
                                "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/1\")\n"
                                "DIMLINEAR 0,0 10,0 5,-5\nTVX_SETOBJSCVAL\nALL\n\n"
                                "TVX_CHKOBJSC\n>> press 1001\n>> check 1011 0\n>> press 1\nALL\n\n"
                                "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\nLINE 0,10 10,10 \nLINE 0,20 10,20 \n"
                                "TVX_CHKOBJSC\n>> press 1\nALL\n\n");
  // The dimension alone is refused; with two lines at 1/2 it takes their scale and DIMLFAC 1 again.
  EXPECT_NE(run.transcript.find("[UI] status: 複数のｵﾌﾞｼﾞｪｸﾄを選択してください."), std::string::npos)
      << run.transcript;
  EXPECT_EQ(EzdxfDimensions(run.dxf), "DIMENSION 1/2 1.0\nLINE 1/2 \nLINE 1/2 \n");
}

}  // namespace
