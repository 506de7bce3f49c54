/*
 * Merges the picked dimension with the chain member that adjoins it at the end nearer to the pick.
 * Operate collects the other dimensions, opens the picked one and branches by kind; a finder then
 * stores the neighbour's id and the two outer points for the rest of the join. Rotated and 3-point
 * angular dimensions are stretched in place, while aligned and 2-line ones are replaced by a new
 * rotated or 3-point dimension. A failed step may leave the drawing half changed and relies on Run
 * to undo the group.
 */
#include <cmath>

#include "editdim_engines.h"
#include "tvx_dimgeom.h"
#include "tvx_numeric.h"

namespace {

constexpr int kPrec = 6;

}  // namespace

CDimJoin::CDimJoin(AcDbObjectId picked, const ads_point pick) : CDimChainEngine(picked) {
  Dim_CopyPoint(pick, m_ptPick);
}

bool CDimJoin::Operate() {
  if (!CollectDimensions(true) || !ReopenPicked()) return false;
  if (!Tvx_IsMeasuredDimText(m_pDim)) return Refuse(L"\n この寸法は結合出来ません。(理由：固定値寸法,etc)");
  if (AcDbOrdinateDimension::cast(m_pDim)) return Refuse(L"\n 座標寸法は結合出来ません");
  // Rotated comes first because it also passes as an aligned dimension, as the call to
  // FindLinearNeighbour shows; JoinAligned would take the direction from the points and lose the
  // rotation.
  if (AcDbRotatedDimension::cast(m_pDim)) return JoinRotated();
  if (AcDbAlignedDimension::cast(m_pDim)) return JoinAligned();
  if (AcDb3PointAngularDimension::cast(m_pDim)) return JoinThreePointAngular();
  if (AcDb2LineAngularDimension::cast(m_pDim)) return JoinTwoLineAngular();
  if (AcDbArcDimension::cast(m_pDim)) return Refuse(L"\n 円弧長寸法は結合出来ません");
  return Refuse(L"\n 半径及び直径寸法は結合出来ません");
}

bool CDimJoin::PostStep() {
  // A join that replaced the picked dimension has set this id to null, so only one stretched in
  // place gets its text put back. A failure here does not undo the join.
  if (m_idPicked.isNull()) return true;
  ads_name name, ss;
  if (acdbGetAdsName(name, m_idPicked) != Acad::eOk || acedSSAdd(name, nullptr, ss) != RTNORM) return true;
  Dim_HomeTexts(ss);
  acedSSFree(ss);
  return true;
}

bool CDimJoin::EraseNeighbour(const TCHAR* failure) {
  AcDbEntity* neighbour = nullptr;
  if (acdbOpenObject(neighbour, m_idNeighbour, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"%s", failure);
    return false;
  }
  neighbour->erase();
  neighbour->close();
  return true;
}

bool CDimJoin::JoinAligned() {
  auto* dim = AcDbAlignedDimension::cast(m_pDim);
  ads_point x1, x2;
  Dim_ToPoint(dim->xLine1Point(), x1);
  Dim_ToPoint(dim->xLine2Point(), x2);
  double direction = Dim_AngleTo(x1, x2);
  double oblique = Tvx_NormalizeAngle(dim->oblique(), kPrec);
  if (!FindLinearNeighbour(dim, direction, oblique, Dim_ExtensionDirection(oblique, direction))) return false;
  // A rotated dimension keeps the old direction whatever the outer points are: with direction 0
  // and outer points (0,0) and (20,3) it measures 20, where an aligned one would tilt and show
  // about 20.22.
  auto* joined = new AcDbRotatedDimension();
  joined->setPropertiesFrom(dim);
  joined->setDimensionStyle(dim->dimensionStyle());
  joined->setXLine1Point(Dim_ToGe(m_ptResult1));
  joined->setXLine2Point(Dim_ToGe(m_ptResult2));
  joined->setOblique(oblique);
  joined->setDimLinePoint(dim->dimLinePoint());
  joined->setRotation(direction);
  // Until the append succeeds the object is owned here, so a failure has to delete it.
  if (!Tvx_AppendToModelSpace(joined)) {
    delete joined;
    acutPrintf(L"\n 結合された寸法図形を作成する事が出来ませんでした");
    return false;
  }
  if (!EraseNeighbour(L"\n 結合される図形を開く事が出来ませんでした")) return false;
  m_pDim->erase();
  m_pDim->close();
  m_pDim = nullptr;
  m_idPicked = AcDbObjectId::kNull;
  return true;
}

bool CDimJoin::JoinRotated() {
  auto* dim = AcDbRotatedDimension::cast(m_pDim);
  double direction = Tvx_NormalizeAngle(dim->rotation(), kPrec);
  double oblique = Tvx_NormalizeAngle(dim->oblique(), kPrec);
  if (!FindLinearNeighbour(dim, direction, oblique, Dim_ExtensionDirection(oblique, direction))) return false;
  if (!EraseNeighbour(L"\n 削除される図形を開く事が出来ませんでした")) return false;
  dim->setXLine1Point(Dim_ToGe(m_ptResult1));
  dim->setXLine2Point(Dim_ToGe(m_ptResult2));
  Dim_CloseChanged(m_pDim);
  m_pDim = nullptr;
  return true;
}

void CDimJoin::AngularNearFar(const ads_point c, const ads_point p1, const ads_point p2, ads_point n,
                              ads_point f) const {
  // Each value is the pick's distance from the line through the centre and one point. Centre
  // (0,0), points (10,0) and (0,10) and pick (6,2) give 2 against 6, so the first point is near; a
  // tie also goes to the first.
  double y1 = std::fabs(Dim_LocalY(c, Dim_AngleTo(c, p1), m_ptPick));
  double y2 = std::fabs(Dim_LocalY(c, Dim_AngleTo(c, p2), m_ptPick));
  bool secondNear = Tvx_IsPositive(y1 - y2, kPrec);
  Dim_CopyPoint(secondNear ? p2 : p1, n);
  Dim_CopyPoint(secondNear ? p1 : p2, f);
}

bool CDimJoin::JoinThreePointAngular() {
  auto* dim = AcDb3PointAngularDimension::cast(m_pDim);
  ads_point c, x1, x2, a, n, f;
  Dim_ToPoint(dim->centerPoint(), c);
  Dim_ToPoint(dim->xLine1Point(), x1);
  Dim_ToPoint(dim->xLine2Point(), x2);
  Dim_ToPoint(dim->arcPoint(), a);
  AngularNearFar(c, x1, x2, n, f);
  if (!FindAngularNeighbour(c, n, f, a)) return false;
  if (!EraseNeighbour(L"\n 削除される図形を開く事が出来ませんでした")) return false;
  dim->setXLine1Point(Dim_ToGe(m_ptResult1));
  dim->setXLine2Point(Dim_ToGe(m_ptResult2));
  Dim_CloseChanged(m_pDim);
  m_pDim = nullptr;
  return true;
}

bool CDimJoin::JoinTwoLineAngular() {
  auto* dim = AcDb2LineAngularDimension::cast(m_pDim);
  ads_point v, p1, p2, a, n, f;
  Dim_TwoLinePoints(dim, v, p1, p2);
  Dim_ToPoint(dim->arcPoint(), a);
  AngularNearFar(v, p1, p2, n, f);
  if (!FindAngularNeighbour(v, n, f, a)) return false;
  if (!EraseNeighbour(L"\n 削除される図形を開く事が出来ませんでした")) return false;
  // The outer rays now come from two different dimensions, so the result is a 3-point one built on
  // the vertex.
  auto* joined = new AcDb3PointAngularDimension();
  joined->setPropertiesFrom(dim);
  joined->setDimensionStyle(dim->dimensionStyle());
  joined->setArcPoint(dim->arcPoint());
  joined->setCenterPoint(Dim_ToGe(v));
  joined->setXLine1Point(Dim_ToGe(m_ptResult1));
  joined->setXLine2Point(Dim_ToGe(m_ptResult2));
  if (!Tvx_AppendToModelSpace(joined)) {
    delete joined;
    acutPrintf(L"\n 結合された寸法図形を作成する事が出来ませんでした");
    return false;
  }
  m_pDim->erase();
  m_pDim->close();
  m_pDim = nullptr;
  m_idPicked = AcDbObjectId::kNull;
  return true;
}

bool CDimJoin::FindLinearNeighbour(const AcDbAlignedDimension* dim, double direction, double oblique, double extDir) {
  ads_point x1, x2, dimLine;
  Dim_ToPoint(dim->xLine1Point(), x1);
  Dim_ToPoint(dim->xLine2Point(), x2);
  Dim_ToPoint(dim->dimLinePoint(), dimLine);
  DimChainList chain = Tvx_FindLinearDimChain(m_ids, direction, oblique, extDir, x1, x2, dimLine);
  if (chain.empty()) {
    acutPrintf(L"\n 接続できる寸法線は見つかりませんでした");
    // Status 1 makes Run return 1, so the command asks for another pick.
    m_nStatus = 1;
    return false;
  }
  ads_point n, f;
  Tvx_NearFarByPick(x1, x2, m_ptPick, extDir, n, f);
  // The far end on the positive side of the frame.
  if (!Tvx_IsPositive(Dim_LocalY(n, extDir, f), kPrec)) extDir = Tvx_NormalizeAngle(extDir + M_PI, kPrec);
  const DimChainItem* best = nullptr;
  double bestY = 0.0;
  ads_point bestFar = {0, 0, 0};
  // Distances are counted from the near end across the extension direction. With near at x 10, far
  // at 0 and members ending at 18 and 25, their y values are -8 and -15; -8 is larger, so the
  // closest one wins. Members whose far end is on the positive side lie toward the picked
  // dimension and are skipped.
  for (const DimChainItem& m : chain) {
    ads_point mn, mf;
    Tvx_NearFarByPick(m.xLine1, m.xLine2, m_ptPick, extDir, mn, mf);
    double y = Dim_LocalY(n, extDir, mf);
    if (Tvx_IsPositive(y, kPrec)) continue;
    if (!best || Tvx_IsPositive(y - bestY, kPrec)) {
      best = &m;
      bestY = y;
      Dim_CopyPoint(mf, bestFar);
    }
  }
  // Nothing beyond the picked end: the join ends the command.
  if (!best) return false;
  m_idNeighbour = best->id;
  Dim_CopyPoint(f, m_ptResult1);
  Dim_CopyPoint(bestFar, m_ptResult2);
  return true;
}

bool CDimJoin::FindAngularNeighbour(const ads_point c, const ads_point n, const ads_point f, const ads_point a) {
  AngDimChainList chain = Tvx_FindAngularDimChain(m_ids, c, n, f, a);
  if (chain.empty()) {
    acutPrintf(L"\n 接続できる寸法線は見つかりませんでした");
    m_nStatus = 1;
    return false;
  }
  double aN = Dim_AngleTo(c, n);
  bool side = Tvx_CompareDirAngles(c, n, f, a);
  const AngDimChainItem* best = nullptr;
  const double* bestOther = nullptr;
  for (const AngDimChainItem& m : chain) {
    const double* shared = nullptr;
    const double* other = nullptr;
    // Angles are compared, not points, because extension points on one ray may lie at different
    // distances from the centre.
    if (Tvx_IsNearZero(Dim_AngleTo(c, m.first) - aN, kPrec)) {
      shared = m.first;
      other = m.second;
    } else if (Tvx_IsNearZero(Dim_AngleTo(c, m.second) - aN, kPrec)) {
      shared = m.second;
      other = m.first;
    } else {
      continue;
    }
    // A neighbour must open from the shared ray the other way than the picked angle. With that ray
    // at 30 degrees and the picked angle down to 0, a member from 30 to 0 is skipped and one from
    // 30 to 75 is kept.
    if (Tvx_CompareDirAngles(c, shared, other, m.arc) == side) continue;
    // Of several members beyond the ray the smallest angle wins, so 45 degrees is taken before an
    // overall 90.
    if (!best || Tvx_IsPositive(best->measurement - m.measurement, kPrec)) {
      best = &m;
      bestOther = other;
    }
  }
  // Status is still 0 here, so the command ends instead of asking again.
  if (!best) return false;
  m_idNeighbour = best->id;
  Dim_CopyPoint(f, m_ptResult1);
  Dim_CopyPoint(bestOther, m_ptResult2);
  return true;
}
