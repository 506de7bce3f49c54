// Spline faceting on arbitrary NURBS data: the first bytes pick the degree, the counts and the
// step limit, the rest are knots, weights and control points as doubles. Faceting must end within
// its step limit and never trap. (The previews' own call also measures the spline's length, which
// is the platform's curve math and not fuzzed here.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "viewer_facet.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  double Next() {
    double v = 0.0;
    if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
    at += sizeof v;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  int degree = data[0] % 17;
  int controls = data[1] % 24;
  int knots = data[2] % 48;
  int limit = data[3] % 200;
  bool rational = data[0] & 0x80;
  Reader in{data + 4, size - 4};
  AcGePoint3dArray ctrl;
  AcGeDoubleArray knotValues, weights;
  for (int i = 0; i < knots; ++i) knotValues.append(in.Next());
  for (int i = 0; i < controls; ++i) {
    double x = in.Next(), y = in.Next(), z = in.Next();
    ctrl.append(AcGePoint3d(x, y, z));
    if (rational) weights.append(in.Next());
  }
  double tolerance = in.Next();
  AcDbSpline spline(degree, rational, false, false, ctrl, knotValues, weights);
  FacetSplineChordal facets;
  if (facets.Create(&spline, tolerance, limit)) {
    AcGePoint3dArray points;
    if (facets.GetPoints(points) && facets.NodeCount() > limit && facets.NodeCount() > knots) std::abort();
    if (facets.NodeCount() > limit + knots + 1) std::abort();
  }
  // The messages of failed runs would pile up in the transcript over the whole run.
  tvx_transcript_clear();
  return 0;
}
