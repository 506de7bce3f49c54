// The geometric half of TVX_DIMORD: the points ordered per side, the layout of extension lines and
// dimension-line pieces for the dragged position, and the entities of a group.
#include <algorithm>
#include <cmath>

#include "dim_cmdbase.h"
#include "dimord.h"
#include "geo2d.h"
#include "leader_cmd.h"
#include "tvx_dimgeom.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Steps from p by distance in the direction angle (radians) and flattens the result to z 0, as
// Meet does with its intersections.
AcGePoint3d Along(const AcGePoint3d& p, double angle, double distance) {
  return AcGePoint3d(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle), 0);
}

// Intersects the line through p at angle a with another line. Success needs both the return value
// and found, so found is cleared again before the second call; out stays untouched on failure.
bool Meet(const AcGePoint3d& p, double a, const Geo2d_Line& other, AcGePoint3d& out) {
  Geo2d_Line line;
  int found = 0;
  if (!Geo2d_LineFromPointAngle(p.x, p.y, a, &found, &line) || !found) return false;
  Geo2d_Point at{};
  found = 0;
  if (!Geo2d_IntersectLines(line, other, &found, &at) || !found) return false;
  out = AcGePoint3d(at.x, at.y, 0);
  return true;
}

AcGePoint3d ToWcs(const AcGePoint3d& ucs) {
  ads_point in = {ucs.x, ucs.y, ucs.z}, out;
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

// On true the database owns the entity but it is still open, so the caller closes it; on false
// nothing took it over and the caller deletes it. The target is model space, whichever space is
// current.
bool AppendToModelSpace(AcDbEntity* entity, AcDbObjectId& id) {
  AcDbBlockTableRecord* ms = nullptr;
  if (!Db() || acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
  Acad::ErrorStatus es = ms->appendAcDbEntity(id, entity);
  ms->close();
  return es == Acad::eOk;
}

// Falls back to DwgScale when no scale text is set, the same word Ord_CreateEntities compares
// against when it chooses the element.
CString DrawingScaleText() {
  TCHAR scale[256] = L"";
  if (!Tvx_GetCurScaleText(scale) || !scale[0]) wcscpy(scale, L"DwgScale");
  return scale;
}

}  // namespace

void Ord_SortSides(const AcGePoint3d& base, double angle, const std::vector<AcGePoint3d>& picked,
                   std::vector<AcGePoint3d>& positive, std::vector<AcGePoint3d>& negative) {
  // Folding makes opposite angles give the same sides: 0 and 180 degrees both become 0.
  double phi = Tvx_FoldAngle(angle, 6);
  std::vector<std::pair<double, AcGePoint3d>> pos, neg;
  ads_point b = {base.x, base.y, 0};
  for (const AcGePoint3d& p : picked) {
    ads_point q = {p.x, p.y, 0}, v;
    Tvx_RotateVector(b, phi, q, v);
    // u is the signed distance from the base along the folded direction. With base (0,0), angle 0
    // and picks at x 5, -3, 2 and 5 again, the second 5 is dropped and the sides become {2, 5} and
    // {-3}.
    double u = v[0];
    if (std::fabs(u) < 1e-6) continue;
    auto& side = u > 0 ? pos : neg;
    bool same = std::any_of(side.begin(), side.end(), [&](const auto& kept) { return std::fabs(kept.first - u) < 1e-6; });
    if (!same) side.emplace_back(u, p);
  }
  auto nearest = [](const auto& a, const auto& b2) { return std::fabs(a.first) < std::fabs(b2.first); };
  std::stable_sort(pos.begin(), pos.end(), nearest);
  std::stable_sort(neg.begin(), neg.end(), nearest);
  positive.clear();
  negative.clear();
  for (const auto& e : pos) positive.push_back(e.second);
  for (const auto& e : neg) negative.push_back(e.second);
}

bool Ord_ComputeLayout(const AcGePoint3d& base, const std::vector<AcGePoint3d>& positive,
                       const std::vector<AcGePoint3d>& negative, double angle, const AcGePoint3d& dragged,
                       double overshoot, bool originSymbol, COrdLayout& out) {
  // out is reset first and filled along the way, so after false it may hold part of a layout and
  // must not be drawn.
  out = COrdLayout();
  Geo2d_Line l1;
  int found = 0;
  if (!Geo2d_LineFromPointAngle(dragged.x, dragged.y, angle, &found, &l1) || !found) return false;
  AcGePoint3d origin(base.x, base.y, 0);
  if (!Meet(origin, angle + kPi / 2, l1, out.x)) return false;
  // t points from the base to X, so t + pi leads back: the dimension line lies overshoot short of
  // the extension line ends. With base (0,0), angle 0, dragged (7,10) and overshoot 1.25, X is
  // (0,10) and N is (0,8.75).
  double t = std::atan2(out.x.y - origin.y, out.x.x - origin.x);
  out.origin = origin;
  out.n = Along(out.x, t + kPi, overshoot);
  std::vector<AcGePoint3d> dPos, dNeg;
  for (int side = 0; side < 2; ++side) {
    const std::vector<AcGePoint3d>& points = side == 0 ? positive : negative;
    std::vector<AcGePoint3d>& ds = side == 0 ? dPos : dNeg;
    for (const AcGePoint3d& p : points) {
      AcGePoint3d q;
      if (!Meet(AcGePoint3d(p.x, p.y, 0), angle + kPi / 2, l1, q)) return false;
      out.extLines.emplace_back(p, q);
      ds.push_back(Along(q, t + kPi, overshoot));
    }
  }
  if (originSymbol) out.extLines.emplace_back(origin, out.x);
  for (const std::vector<AcGePoint3d>* ds : {&dPos, &dNeg}) {
    // Relies on the nearest-first order of Ord_SortSides. Pieces run from the farther point to the
    // nearer one and the last ends at N: points at x 4 and 9 give 9 to 4, then 4 to 0. The
    // direction matters because a leader's arrowhead sits at its first vertex.
    for (size_t k = 1; k < ds->size(); ++k) out.dimLines.emplace_back((*ds)[k], (*ds)[k - 1]);
    if (!ds->empty()) out.dimLines.emplace_back(ds->front(), out.n);
  }
  return true;
}

// Expects theta already folded. Directions along the world axes need no rotation and are taken out
// first. In between, 30 degrees gives the Y form with horizontal rotation 60 and the tolerance in
// the text, while -30 gives the X form with rotation 30.
COrdVariant Ord_ChooseVariant(double theta) {
  if (std::fabs(theta) < 1e-6) return {true, 0.0, false};
  if (std::fabs(theta - kPi / 2) < 1e-6 || std::fabs(theta + kPi / 2) < 1e-6) return {false, 0.0, false};
  if (std::sin(theta) > 0) return {false, kPi / 2 - theta, true};
  return {true, -theta, false};
}

void Ord_CopyDimVars(AcDbDimension* dimension) {
  static const int kNotCopied[] = {
      TvxDimVarSet::indexOfName(L"DIMLTYPE"), TvxDimVarSet::indexOfName(L"DIMLTEX1"),
      TvxDimVarSet::indexOfName(L"DIMLTEX2"), TvxDimVarSet::indexOfName(L"DIMTFILL"),
      TvxDimVarSet::indexOfName(L"DIMTFILLCLR"), TvxDimVarSet::indexOfName(L"DIMJOGANG"),
      TvxDimVarSet::indexOfName(L"DIMARCSYM")};
  TvxDimVarSet current = tvxCurrentDimVars(Db());
  for (int i = 0; i < kTvxDimCount; ++i) {
    if (std::find(std::begin(kNotCopied), std::end(kNotCopied), i) != std::end(kNotCopied)) continue;
    tvxSetDimOverride(dimension, i, current.item(i));
  }
}

int Ord_CreateEntities(const COrdLayout& layout, double angle, const CString& valueTemplate, const COrdFlags& flags) {
  double ucsX = 0.0;
  resbuf rb{};
  // UCSXDIR is the UCS X axis in world coordinates, so adding its angle turns the UCS angle into a
  // world one. If it can't be read, the UCS counts as unrotated.
  if (acedGetVar(L"UCSXDIR", &rb) == RTNORM) ucsX = std::atan2(rb.resval.rpoint[1], rb.resval.rpoint[0]);
  double theta = Tvx_FoldAngle(ucsX + angle, 6);
  COrdVariant variant = Ord_ChooseVariant(theta);
  CString plain = valueTemplate.Left(1) == L"*" ? valueTemplate.Mid(1) : valueTemplate;
  CString text = plain;
  if (variant.toleranceInText && flags.tolerance) {
    // The stack goes straight after the measured value: "L=<> mm" becomes "L=<>", the stack, then
    // " mm". A template without <> counts as the value as a whole and gets the stack at its end.
    int at = plain.Find(L"<>");
    CString prefix = at >= 0 ? plain.Left(at) : CString();
    CString value = at >= 0 ? CString(L"<>") : plain;
    CString suffix = at >= 0 ? plain.Mid(at + 2) : CString();
    CString stack = Ldr_ToleranceStack(flags.upper, flags.lower, Dim_GetRealVar(L"DIMTFAC", 1.0), flags.plusMinusFactor);
    text = prefix + value + stack + suffix;
    Dim_SetShortVar(L"DIMTOL", 0);
  }
  CString scale = DrawingScaleText();
  double dimscale = Dim_GetRealVar(L"DIMSCALE", 1.0);
  AcGePoint3d origin = ToWcs(layout.origin);
  for (const auto& [p, q] : layout.extLines) {
    auto* dim = new AcDbOrdinateDimension();
    dim->setDatabaseDefaults(Db());
    Ord_CopyDimVars(dim);
    if (variant.useXAxis)
      dim->useXAxis();
    else
      dim->useYAxis();
    dim->setOrigin(origin);
    dim->setDefiningPoint(ToWcs(p));
    dim->setLeaderEndPoint(ToWcs(q));
    if (variant.horizontalRotation != 0.0) dim->setHorizontalRotation(variant.horizontalRotation);
    // Must follow Ord_CopyDimVars, which would otherwise overwrite these values with the
    // drawing's.
    dim->setDimtad(0);
    dim->setDimtvp(0);
    if (variant.toleranceInText) dim->setDimtol(false);
    dim->setDimensionText(text);
    AcDbObjectId id;
    // A dimension that can't be appended is skipped; the rest of the group is still made and the
    // result is still RTNORM.
    if (!AppendToModelSpace(dim, id)) {
      delete dim;
      continue;
    }
    dim->close();
    Tvx_SetObjectScale(id, scale, dimscale);
  }

  // Leaders and the circle take the element of the group's kind.
  int element = kTvxDimLine;
  if (Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1) {
    if (plain.Find(L"<>") < 0)
      element = kTvxFakeDimLine;
    else if (scale.CompareNoCase(L"DwgScale") != 0)
      element = kTvxNotScaleDimLine;
  }
  CTvxLayManager layers(TVX_LAYKIND_LINETYPE, element);
  layers.SetCurrent();
  CString key;
  key.Format(L"TvxLineType/Col%03d", element);
  int colour = Tvx_GetCfgCmnInt(key, -1);
  // The configured colour comes first, then CECOLOR, then 256 (ByLayer) when neither lies in 0 to
  // 256.
  if (colour < 0 || colour > 256) colour = _wtoi(Dim_GetTextVar(L"CECOLOR"));
  if (colour < 0 || colour > 256) colour = 256;
  double a = Dim_GetRealVar(L"DIMASZ", 2.5) * dimscale;
  if (flags.arrows || flags.dimLine) {
    CString arrow = Dim_GetShortVar(L"DIMSAH") ? Dim_GetTextVar(L"DIMBLK1") : Dim_GetTextVar(L"DIMBLK");
    if (!flags.arrows) arrow = L"_NONE";
    for (const auto& [f, g] : layout.dimLines) {
      AcGePoint3d end = g;
      if (!flags.dimLine) {
        double d = std::atan2(g.y - f.y, g.x - f.x);
        // Arrows without a dimension line: the leader shrinks to a stub along its piece, 5.25 long
        // for DIMASZ 2.5 and DIMSCALE 1. The factor is just over two because AutoCAD hides the
        // arrowhead on a segment shorter than twice its size.
        end = Along(f, d, 2.1 * a);
      }
      auto* leader = new AcDbLeader();
      leader->setDatabaseDefaults(Db());
      leader->appendVertex(ToWcs(f));
      leader->appendVertex(ToWcs(end));
      // An empty name means the default arrowhead, so there is no block to set.
      if (!arrow.IsEmpty()) leader->setDimldrblk(arrow.GetString());
      AcCmColor clrd;
      clrd.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD")));
      leader->setDimclrd(clrd);
      leader->setDimscale(dimscale);
      leader->setDimasz(Dim_GetRealVar(L"DIMASZ", 2.5));
      layers.ApplyToEntity(leader);
      leader->setColorIndex(static_cast<Adesk::UInt16>(colour));
      AcDbObjectId id;
      if (!AppendToModelSpace(leader, id)) {
        delete leader;
        continue;
      }
      leader->close();
      Tvx_SetObjectScale(id, scale, dimscale);
    }
  }
  if (flags.originSymbol) {
    auto* circle = new AcDbCircle(ToWcs(layout.n), AcGeVector3d::kZAxis, 0.3 * a);
    circle->setDatabaseDefaults(Db());
    layers.ApplyToEntity(circle);
    int clrd = Dim_GetShortVar(L"DIMCLRD");
    circle->setColorIndex(static_cast<Adesk::UInt16>(clrd != 0 ? clrd : colour));
    AcDbObjectId id;
    if (AppendToModelSpace(circle, id)) {
      circle->close();
      Tvx_SetObjectScale(id, scale, dimscale);
    } else {
      delete circle;
    }
  }
  layers.RestoreCurrent();
  return RTNORM;
}
