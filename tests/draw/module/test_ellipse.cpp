// ELLIPSE end to end in both command models: by axis and distance, by rotation, by centre, as an
// isometric circle, as an elliptical arc by parameter and included angle, and inscribed in a
// parallelogram; with fibers also the tiles that restart or replay the host's ELLIPSE; the saved
// ellipses read back and audited by ezdxf.
#include "shapes_run.h"

namespace {

using edittest::Num;
using edittest::Pt;
using shapetest::kPanel;

// One line per ellipse: centre, major axis, ratio and (for arcs) the parameters in degrees.
std::vector<std::string> ReadEllipses(const std::string& path) {
  std::vector<std::string> out = shapetest::ReadEach(path, [](AcDbEntity* e) -> std::string {
    if (AcDbLine::cast(e)) return "";
    auto* el = AcDbEllipse::cast(e);
    if (!el) return tvx_to_utf8(e->isA()->name());
    AcGeVector3d m = el->majorAxis();
    std::string s = "ELLIPSE " + Pt(el->center()) + " m" + Num(m.x) + "," + Num(m.y) + " r" + Num(el->radiusRatio());
    double span = el->endParam() - el->startParam();
    if (std::fabs(span - 2 * 3.14159265358979323846) > 1e-9)
      s += " p" + edittest::Deg(el->startParam()) + ".." + edittest::Deg(el->endParam());
    return s;
  });
  std::sort(out.begin(), out.end());
  return out;
}

using shapetest::Case;

class EllipseCommand : public shapetest::ShapeCommands {
 protected:
  // Each script in both command models: with fibers the host's ELLIPSE takes the answers and
  // gives the same ellipses (its messages are its own).
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      RunCaseWith(c, ReadEllipses, true);
      SCOPED_TRACE("fiber model");
      Case fiber = c;
      fiber.message = nullptr;
      RunCaseWith(fiber, ReadEllipses, true, {"--fiber-world"});
    }
  }
};

TEST_F(EllipseCommand, FullEllipses) {
  Run({
      {"first axis and the other axis's distance", "TVX_ELLIPSE\n0,0\n10,0\n2\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.4"}},
      {"a longer second axis becomes the major axis", "TVX_ELLIPSE\n0,0\n4,0\n5\n>> esc\n",
       {"ELLIPSE 2,0 m0,-5 r0.4"}},
      {"rotation: 90 degrees is refused, 60 gives ratio 0.5", "TVX_ELLIPSE\n0,0\n10,0\nR\n90\n60\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.5"},
       "\n長さ 0 の主軸を無視します。"},
      {"by centre; the mode stays for the next ellipse", "TVX_ELLIPSE\nC\n5,5\n10,5\n3\n0,0\n0,2\n1\n>> esc\n",
       {"ELLIPSE 5,5 m5,0 r0.6", "ELLIPSE 0,0 m0,2 r0.5"}},
      {"isometric circle with SNAPSTYL 1 (left plane)", "SNAPSTYL\n1\nTVX_ELLIPSE\nI\n0,0\n5\n>> esc\n",
       {"ELLIPSE 0,0 m3.0619,-5.3033 r0.5774"}},
      {"isometric circle by diameter on the top plane",
       "SNAPSTYL\n1\nSNAPISOPAIR\n1\nTVX_ELLIPSE\nI\n0,0\nD\n10\n>> esc\n",
       {"ELLIPSE 0,0 m-6.1237,0 r0.5774"}},
  });
}

TEST_F(EllipseCommand, ArcsAndParallelograms) {
  Run({
      {"arc: start parameter 45 on ratio 0.5, included angle 90",
       "TVX_ELLIPSE\nA\n0,0\n10,0\n2.5\nP\n45\nI\n90\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.5 p45..104.0362"}},
      {"arc: start and end angles", "TVX_ELLIPSE\nA\n0,0\n10,0\n2.5\n0\n90\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.5 p0..90"}},
      {"arc: Enter at the included angle takes 180", "TVX_ELLIPSE\nA\n0,0\n10,0\n2.5\n0\nI\n\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.5 p0..180"}},
      {"inscribed in the parallelogram (0,0) (10,0) (0,6)",
       std::string("TVX_ELLIPSE\n") + kPanel + ">> press 4013\n0,0\n10,0\n0,6\n>> esc\n",
       {"ELLIPSE 5,3 m-5,0 r0.6"}},
      {"three points on a line draw nothing", std::string("TVX_ELLIPSE\n") + kPanel + ">> press 4013\n0,0\n5,5\n10,10\n>> esc\n",
       {},
       "\n無効"},
      {"two sides: a parallel second side is refused, the next one taken",
       std::string("LINE 0,0 10,0\n\nLINE 0,6 10,6\n\nLINE 0,0 0,6\n\nTVX_ELLIPSE\n") + kPanel +
           ">> press 4013\n>> click left 5,0\n>> click left 5,6\n>> click left 0,3\n>> esc\n",
       {"ELLIPSE 5,3 m-5,0 r0.6"},
       "第１線分に平行な線分は指示出来ません。"},
  });
}

TEST_F(EllipseCommand, TilesThatStartTheHostsEllipseAgainWithFibers) {
  // Where the host has no keyword for a tile, its ELLIPSE starts again and the answers logged so
  // far are typed again up to the step the tile goes back to.
  const std::vector<std::string> fiber = {"--fiber-world"};
  const Case cases[] = {
      {"tile 5 at the rotation prompt: back to the other axis's distance",
       std::string("TVX_ELLIPSE\n0,0\n10,0\nR\n") + kPanel + ">> press 4005\n2\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.4"}},
      {"tile 8 at the included angle: back to the end, as a parameter",
       std::string("TVX_ELLIPSE\n") + kPanel + ">> press 4002\n0,0\n10,0\n2.5\n0\nI\n>> press 4008\n90\n>> esc\n",
       {"ELLIPSE 5,0 m-5,0 r0.5 p0..90"}},
      {"tile 3 at the second axis point: the host's ELLIPSE from its centre",
       std::string("TVX_ELLIPSE\n0,0\n") + kPanel + ">> press 4003\n5,5\n10,5\n3\n>> esc\n",
       {"ELLIPSE 5,5 m5,0 r0.6"}},
      {"an axis end picked from the centre: the click is repeated to read the axis",
       std::string("TVX_ELLIPSE\n") + kPanel + ">> press 4003\n5,5\n>> click left 10,5\n3\n>> esc\n",
       {"ELLIPSE 5,5 m5,0 r0.6"}},
  };
  for (const Case& c : cases) RunCaseWith(c, ReadEllipses, true, fiber);
}

}  // namespace
