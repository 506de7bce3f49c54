// SPLINE end to end (fiberless): fit points with zero or picked tangents, closing by the dialog
// (the closed fitted spline keeps its fit data, tangents and closed flag through the saved DXF),
// stepping back, and a fit tolerance typed in the dialog.
#include "shapes_run.h"

namespace {

using edittest::Num;
using edittest::Pt;
using shapetest::kPanel;
using shapetest::Type;

// One line per spline: fit points, tangents, tolerance and the closed flag.
std::vector<std::string> ReadSplines(const std::string& path) {
  return shapetest::ReadEach(path, [](AcDbEntity* e) -> std::string {
    auto* s = AcDbSpline::cast(e);
    if (!s) return tvx_to_utf8(e->isA()->name());
    std::string line = "SPLINE";
    AcGePoint3dArray fit;
    int degree = 0;
    double tol = 0;
    bool tangents = false;
    AcGeVector3d st, et;
    if (s->getFitData(fit, degree, tol, tangents, st, et) == Acad::eOk) {
      for (int i = 0; i < fit.length(); ++i) line += " " + Pt(fit[i]);
      if (!st.isZeroLength() || !et.isZeroLength())
        line += " t" + Num(st.x) + "," + Num(st.y) + "/" + Num(et.x) + "," + Num(et.y);
      if (tol != 0) line += " tol" + Num(tol);
    } else {
      line += " <no fit data>";
    }
    if (s->isClosed()) line += " closed";
    return line;
  });
}

using shapetest::Case;

class SplineCommand : public shapetest::ShapeCommands {
 protected:
  void Run(const std::vector<Case>& cases, const std::vector<std::string>& options = {}) {
    for (const Case& c : cases) RunCaseWith(c, ReadSplines, false, options);
  }
};

TEST_F(SplineCommand, FitPointsTangentsAndClosing) {
  Run({
      {"three points and three Enters: zero tangents", "TVX_SPLINE\n0,0\n5,5\n10,0\n\n\n\n",
       {"SPLINE 0,0 5,5 10,0"}},
      {"Enter before two points asks for a point", "TVX_SPLINE\n\n0,0\n\n5,5\n10,0\n\n\n\n",
       {"SPLINE 0,0 5,5 10,0"},
       "\n点を指定してください。"},
      {"start and end tangents picked", "TVX_SPLINE\n0,0\n5,5\n10,0\n\n-1,0\n10,-3\n",
       {"SPLINE 0,0 5,5 10,0 t1,0/0,-1"}},
      {"closed by tile 2: one pick gives the tangent towards the first point",
       std::string("TVX_SPLINE\n0,0\n5,5\n10,0\n") + kPanel + ">> press 4002\n0,-4\n",
       {"SPLINE 0,0 5,5 10,0 0,0 t0,1/0,1 closed"}},
      {"tile 1 steps back: the end tangent, the start tangent, then a point",
       std::string("TVX_SPLINE\n0,0\n5,5\n10,0\n20,20\n\n\n") + kPanel +
           ">> press 4001\n>> press 4001\n>> press 4001\n\n\n\n",
       {"SPLINE 0,0 5,5 10,0"}},
      {"a tolerance typed in the dialog is used and shown again",
       std::string("TVX_SPLINE\n0,0\n5,5\n") + kPanel + Type(3, "0.5", 4001) +
           "10,0\n\n\n\nTVX_SPLINE\n0,0\n5,0\n\n\n\n",
       {"SPLINE 0,0 5,5 10,0 tol0.5", "SPLINE 0,0 5,0 tol0.5"}},
  });
}

TEST_F(SplineCommand, TheHostsSplineDrivenByPauses) {
  // With fibers the host's SPLINE takes the input; the dialog types its keywords. The tolerance
  // goes to the host once per module load, when it first shows its close and tolerance options.
  Run(
      {
          {"three points and three Enters: zero tangents", "TVX_SPLINE\n0,0\n5,5\n10,0\n\n\n\n",
           {"SPLINE 0,0 5,5 10,0"}},
          {"closed by tile 2: one pick gives the tangent towards the first point",
           std::string("TVX_SPLINE\n0,0\n5,5\n10,0\n") + kPanel + ">> press 4002\n0,-4\n",
           {"SPLINE 0,0 5,5 10,0 0,0 t0,1/0,1 closed"}},
          {"tile 1 takes back the last point", std::string("TVX_SPLINE\n0,0\n5,5\n10,0\n20,20\n") + kPanel +
                                                   ">> press 4001\n\n\n\n",
           {"SPLINE 0,0 5,5 10,0"}},
          {"a tolerance typed in the dialog goes to the host; the next run has the host's own",
           std::string("TVX_SPLINE\n0,0\n5,5\n") + kPanel + Type(3, "0.5", 4001) +
               "10,0\n\n\n\nTVX_SPLINE\n0,0\n5,0\n\n\n\n",
           {"SPLINE 0,0 5,5 10,0 tol0.5", "SPLINE 0,0 5,0"}},
      },
      {"--fiber-world"});
}

}  // namespace
