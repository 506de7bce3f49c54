#include "layerview/lv_view.h"

#include <cmath>
#include <limits>

#include "layerview/lv_pane.h"

namespace {

constexpr double kTolerance = 1e-6;
// Powers of ten beyond a double's range never show a digit: a band of no height stops here.
constexpr int kMaxPower = 308;

bool ShowsDigit(double v) {
  return !std::isfinite(v) || std::trunc(v) != 0.0;
}

}  // namespace

double Tvx_PaneFitScale(double bandWidth, double bandHeight, double width, double height) {
  const double inf = std::numeric_limits<double>::infinity();
  double gw = width < kTolerance ? inf : bandWidth / width;
  double gh = height < kTolerance ? inf : bandHeight / height;
  int p = 0;
  while (p < kMaxPower && !ShowsDigit(gw * std::pow(10.0, p))) ++p;
  while (p < kMaxPower && !ShowsDigit(gh * std::pow(10.0, p))) ++p;
  double g = (gh - gw) * std::pow(10.0, p) < -kTolerance ? gh : gw;
  return std::isfinite(g) ? g : 1.0;
}

AcGeMatrix3d Tvx_BuildPaneView(CLayerPane& pane, const AcGePoint3d& lowerLeft, double width, double height,
                               const TvxPaneBand& band) {
  if (width < kTolerance && height < kTolerance) return AcGeMatrix3d::kIdentity;
  double g = Tvx_PaneFitScale(band.width, band.height, width, height);
  // A band of no size shows nothing; a matrix of scale 0 could not be inverted at the next paint.
  if (!(g > 0.0)) return AcGeMatrix3d::kIdentity;
  if (std::fabs(band.width - pane.GetLastWidth()) > kTolerance ||
      std::fabs(band.height - pane.GetLastHeight()) > kTolerance) {
    pane.SetAnchorX(0.0);
    pane.SetAnchorY(0.0);
  }
  pane.SetLastSize(band.width, band.height);
  AcGePoint3d anchor(pane.GetAnchorX() * band.width + band.centreX, pane.GetAnchorY() * band.height + band.centreY,
                     0.0);
  AcGeVector3d centre(band.centreX, band.centreY, 0.0);
  AcGePoint3d p;
  if (pane.GetFitted()) {
    AcGeMatrix3d previous = AcGeMatrix3d::translation(centre) * pane.GetViewMatrix();
    p = previous.inverse() * anchor;
  } else {
    p.set(lowerLeft.x + width / 2, lowerLeft.y + height / 2, 0.0);
    pane.SetFitted(1);
  }
  double s = pane.GetZoom() * g * 0.8;
  AcGeMatrix3d scale;
  scale.entry[0][0] = s;
  scale.entry[1][1] = -s;
  scale.entry[2][2] = s;
  AcGeVector3d to(anchor.x + pane.GetOffsetX(), anchor.y + pane.GetOffsetY(), 0.0);
  AcGeMatrix3d m = AcGeMatrix3d::translation(to) * scale * AcGeMatrix3d::translation(-p.asVector());
  pane.SetOffsetX(0.0);
  pane.SetOffsetY(0.0);
  pane.SetViewMatrix(AcGeMatrix3d::translation(-centre) * m);
  return m;
}

void Tvx_PaneWheelZoom(CLayerPane& pane, double ratioX, double ratioY, int delta, double zoomRatio) {
  if (delta == 0) return;
  pane.SetAnchorX(ratioX);
  pane.SetAnchorY(ratioY);
  double zoom = delta > 0 ? pane.GetZoom() * zoomRatio : pane.GetZoom() / zoomRatio;
  pane.SetZoom(zoom < kTvxPaneMinZoom ? kTvxPaneMinZoom : zoom);
}
