/*
 * Moves the dimension lines of the picked dimension and its chain together and leaves the measured
 * points alone. A linear chain gets one common shift, worked out from the base and target points;
 * an angular chain gets one common arc radius about the shared centre. The picked dimension is
 * closed and added to the end of its own chain, so one loop changes them all. A member that cannot
 * be opened is reported and skipped, and the others still move.
 */
#include <cmath>

#include "editdim_engines.h"
#include "tvx_dimgeom.h"
#include "tvx_numeric.h"

namespace {

constexpr int kPrec = 6;

}  // namespace

CDimLineMove::CDimLineMove(AcDbObjectId picked, const ads_point base, const ads_point target)
    : CDimChainEngine(picked) {
  Dim_CopyPoint(base, m_ptBase);
  Dim_CopyPoint(target, m_ptTarget);
}

bool CDimLineMove::Operate() {
  if (!CollectDimensions(false) || !ReopenPicked()) return false;
  if (AcDbOrdinateDimension::cast(m_pDim)) return Refuse(L"\n 座標寸法は一括移動出来ません");
  if (auto* linear = AcDbAlignedDimension::cast(m_pDim)) return MoveLinearChain(linear);
  if (AcDb3PointAngularDimension::cast(m_pDim) || AcDb2LineAngularDimension::cast(m_pDim)) {
    AngDimChainItem picked;
    Tvx_FillAngDimChainItem(m_pDim, picked);
    // A 2-line dimension's points ordered as the split orders them.
    if (AcDb2LineAngularDimension::cast(m_pDim) &&
        !Tvx_CompareDirAngles(picked.centre, picked.first, picked.second, picked.arc)) {
      ads_point t;
      Dim_CopyPoint(picked.first, t);
      Dim_CopyPoint(picked.second, picked.first);
      Dim_CopyPoint(t, picked.second);
    }
    return MoveAngularChain(picked);
  }
  if (AcDbArcDimension::cast(m_pDim)) return Refuse(L"\n 円弧長寸法は一括移動出来ません");
  return Refuse(L"\n 半径及び直径寸法は一括移動出来ません");
}

bool CDimLineMove::MoveLinearChain(AcDbAlignedDimension* dim) {
  double u = Dim_LinearDirection(dim);
  double t = Tvx_NormalizeAngle(dim->oblique(), kPrec);
  double ext = Dim_ExtensionDirection(t, u);
  ads_point x1, x2, dimLine;
  Dim_ToPoint(dim->xLine1Point(), x1);
  Dim_ToPoint(dim->xLine2Point(), x2);
  Dim_ToPoint(dim->dimLinePoint(), dimLine);
  DimChainList chain = Tvx_FindLinearDimChain(m_ids, u, t, ext, x1, x2, dimLine);
  // Closed here because the loop opens it again for write. The collected ids leave the picked one
  // out, so it is added by its id, the one field the loop reads.
  m_pDim->close();
  m_pDim = nullptr;
  DimChainItem self;
  self.id = m_idPicked;
  chain.push_back(self);
  double d = Tvx_IsNearZero(t, kPrec) ? u : Tvx_LineDirAngle(t + u + M_PI / 2, kPrec);
  d = Tvx_NormalizeAngle(d, kPrec);
  // The point of the line through the target (direction d, without ends) nearest to the base.
  ads_point far;
  Dim_Polar(m_ptTarget, d, 100.0, far);
  // The 100 only gives the line a direction, since the search runs past its ends. Without oblique,
  // direction 0, base (5,10) and target (8,25) give nearest (5,25) and a shift of (0,15), so
  // sliding the target along the dimension line changes nothing.
  AcDbLine line(Dim_ToGe(m_ptTarget), Dim_ToGe(far));
  AcGePoint3d nearest;
  if (line.getClosestPointTo(Dim_ToGe(m_ptBase), nearest, true) != Acad::eOk) return false;
  AcGeVector3d shift(nearest.x - m_ptBase[0], nearest.y - m_ptBase[1], 0.0);
  for (size_t i = 0; i < chain.size(); ++i) {
    AcDbAlignedDimension* member = nullptr;
    if (acdbOpenObject(member, chain[i].id, AcDb::kForWrite) != Acad::eOk) {
      acutPrintf(L"\n 第%d番目の図形を開く事が出来ませんでした", static_cast<int>(i) + 1);
      continue;
    }
    member->setDimLinePoint(member->dimLinePoint() + shift);
    // A default text is placed anew from the moved line; one placed by hand takes the same shift
    // and keeps its offset.
    if (member->isUsingDefaultTextPosition())
      member->useDefaultTextPosition();
    else
      member->setTextPosition(member->textPosition() + shift);
    Dim_CloseChanged(member);
  }
  return true;
}

bool CDimLineMove::MoveAngularChain(AngDimChainItem picked) {
  AngDimChainList chain = Tvx_FindAngularDimChain(m_ids, picked.centre, picked.first, picked.second, picked.arc);
  m_pDim->close();
  m_pDim = nullptr;
  picked.entity = nullptr;
  chain.push_back(picked);
  const double* c = picked.centre;
  // The base may be off the arc, so its offset is kept: arc radius 50, base at 52 and target at 70
  // give 68.
  double r = Dim_Distance(c, m_ptTarget) + Dim_Distance(c, picked.arc) - Dim_Distance(c, m_ptBase);
  for (size_t i = 0; i < chain.size(); ++i) {
    ads_point arc;
    // Each arc point keeps its own angle and height; at another angle it could leave its sweep,
    // and the dimension would measure a different angle.
    Dim_Polar(c, Dim_AngleTo(c, chain[i].arc), r, arc);
    arc[2] = chain[i].arc[2];
    AcDbDimension* member = nullptr;
    if (acdbOpenObject(member, chain[i].id, AcDb::kForWrite) != Acad::eOk) {
      acutPrintf(L"\n 第%d番目の図形を開く事が出来ませんでした", static_cast<int>(i) + 1);
      continue;
    }
    if (auto* three = AcDb3PointAngularDimension::cast(member))
      three->setArcPoint(Dim_ToGe(arc));
    else if (auto* two = AcDb2LineAngularDimension::cast(member))
      two->setArcPoint(Dim_ToGe(arc));
    Dim_CloseChanged(member);
  }
  return true;
}
