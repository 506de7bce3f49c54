#include "viewer_fit.h"

#include <cmath>

#include "tvx_numeric.h"
#include "viewer_preview.h"

namespace {

// Enough decimal places for any scale a cell can show; a cell without width would never end.
constexpr int kMaxDecimals = 15;

bool IntegerPartIsZero(double v) {
  return std::isfinite(v) && std::trunc(v) == 0.0;
}

}  // namespace

AcGeMatrix3d Tvx_PreviewFitTransform(const CBlockPreview* preview, const RECT& client, int labelTop) {
  if (!preview) return AcGeMatrix3d::kIdentity;
  double w = preview->GetWidth(), h = preview->GetHeight();
  AcGePoint3d corner;
  preview->GetCorner(corner);
  double k = 1.0;
  // A block of one point has no extents to fit: it is drawn at scale 1 about that point.
  if (w != 0.0 || h != 0.0) {
    double sx = (client.right - client.left) / w, sy = (labelTop - client.top) / h;
    int p = 0;
    while (p < kMaxDecimals && IntegerPartIsZero(std::pow(10.0, p) * sx)) ++p;
    while (p < kMaxDecimals && IntegerPartIsZero(std::pow(10.0, p) * sy)) ++p;
    double diff = (sy - sx) * std::pow(10.0, p);
    k = (std::isnan(diff) ? false : (std::isinf(diff) ? diff < 0 : Tvx_IsNegative(diff, 6))) ? sy : sx;
  }
  AcGeMatrix3d t1 = AcGeMatrix3d::translation(AcGeVector3d(-(corner.x + w / 2), -(corner.y - h / 2), 0));
  AcGeMatrix3d s;
  s.entry[0][0] = 0.8 * k;
  s.entry[1][1] = -0.8 * k;
  s.entry[2][2] = 0.8 * k;
  AcGeMatrix3d t2 = AcGeMatrix3d::translation(
      AcGeVector3d(static_cast<int>((client.left + client.right) / 2.0), static_cast<int>((client.top + labelTop) / 2.0), 0));
  return t2 * s * t1;
}
