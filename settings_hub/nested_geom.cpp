#include "nested_geom.h"

#include <cmath>

#include "tvx_pick.h"

namespace {

// acutAngle's direction reduced into [0, 2*pi); a remainder below 1e-6 counts as 0.
double ReducedAngle(const AcGePoint3d& from, const AcGePoint3d& to) {
  double angle = std::fmod(std::atan2(to.y - from.y, to.x - from.x), 2 * M_PI);
  if (angle < 0) angle += 2 * M_PI;
  if (std::fabs(angle) < 1e-6) angle = 0;
  return angle;
}

}  // namespace

void Tvx_PickDimensionPart(const AcDbEntity* picked, AcDbEntity*& copy, const AcDbObjectIdArray& containers,
                           TvxSelectInfo* info) {
  if (containers.isEmpty()) return;
  AcDbEntity* dim = nullptr;
  if (acdbOpenAcDbEntity(dim, containers.first(), AcDb::kForRead) != Acad::eOk) return;
  TvxDimInfo d;
  if (!Tvx_ReadDimension(dim, &d)) {
    dim->close();
    return;
  }
  bool part = false;
  if (auto line = AcDbLine::cast(picked)) {
    if (d.type == TvxDimInfo::kAligned)
      part = Tvx_IsOnLineAtAngle(ReducedAngle(d.xLine1, d.xLine2), d.dimLine, line);
    else if (d.type == TvxDimInfo::kRotated)
      part = Tvx_IsOnLineAtAngle(d.rotation, d.dimLine, line);
  } else if (AcDbArc::cast(picked)) {
    part = d.type == TvxDimInfo::kAngular3Pt || d.type == TvxDimInfo::kAngular2Line ||
           d.type == TvxDimInfo::kArcLength;
  }
  if (part) {
    info->m_curve.m_nKind = kTvxKindDimLine;
    delete copy;
    copy = AcDbEntity::cast(dim->clone());
  }
  dim->close();
}

int TvxCpd(AcDbEntity*& opened, AcDbEntity*& copy, const AcDbObjectIdArray& containers,
           const AcGeMatrix3d& xform, double factor, TvxSelectInfo* info) {
  info->m_bNested = 1;
  copy = nullptr;
  opened = nullptr;
  if (acdbOpenAcDbEntity(opened, info->m_idPicked, AcDb::kForRead) != Acad::eOk) {
    opened = nullptr;
    acutPrintf(L"\nTvxError: TvxCpd\n");
    return 0;
  }
  info->m_curve.m_nKind = 0;
  copy = Tvx_NestedCopy(opened, xform, factor, info->m_curve, true, true);

  if (info->m_nMask & kTvxKindDimWhole) {
    AcDbEntity* outer = nullptr;
    if (!containers.isEmpty() && acdbOpenAcDbEntity(outer, containers.first(), AcDb::kForRead) == Acad::eOk) {
      TvxDimInfo d;
      if (Tvx_ReadDimension(outer, &d)) {
        info->m_curve.m_nKind = kTvxKindDimWhole;
        delete copy;
        copy = AcDbEntity::cast(outer->clone());
      }
      outer->close();
    }
  } else if (info->m_nMask & kTvxKindDimLine) {
    Tvx_PickDimensionPart(opened, copy, containers, info);
  }

  opened->close();
  opened = nullptr;
  info->m_path = AcDbFullSubentPath(containers);
  info->m_idHilite = containers.isEmpty() ? info->m_idPicked : containers.first();
  return 1;
}

int TvxSelectInfo::SetFromNested(const ads_matrix xform, double factor) {
  AcDbEntity* picked = nullptr;
  if (acdbOpenAcDbEntity(picked, m_idPicked, AcDb::kForRead) != Acad::eOk) return 0;
  // Only the record is wanted: no temporary object outlives the call.
  Tvx_NestedCopy(picked, Tvx_MatrixFromRows(xform), factor, m_curve, true, false);
  picked->close();
  return 1;
}
