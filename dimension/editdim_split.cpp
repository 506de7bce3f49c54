/*
 * Splits a picked dimension at given points into a chain of dimensions. Operate reopens the
 * dimension, refuses the kinds it cannot divide and hands the rest to a splitter for their class.
 * A splitter appends one clone per point and then turns the picked dimension into the last piece,
 * so n points give n + 1 dimensions; an aligned one is replaced through a rotated template. When a
 * piece fails, those already appended are erased and the picked dimension keeps its geometry.
 * PostStep then passes the whole chain to Dim_HomeTexts.
 */
#include <cmath>

#include "editdim_engines.h"
#include "tvx_dimgeom.h"
#include "tvx_numeric.h"
#include "tvx_ssnewer.h"

namespace {

constexpr int kPrec = 6;

template <class T>
T* CloneOf(const T* dim) {
  return T::cast(dim->clone());
}

void PieceFailed(int number) {
  acutPrintf(L"%d番目の分割に失敗しました", number);
}

// The new ray of a 2-line piece: 1 unit long, from the vertex side to the point.
void RayTo(const ads_point vertex, const AcGePoint3d& p, AcGePoint3d& start, AcGePoint3d& end) {
  // Vertex (0,0) and point (5,0): the direction 0 is turned by pi, so the ray runs from (4,0) to
  // (5,0).
  ads_point pp, s;
  Dim_ToPoint(p, pp);
  Dim_Polar(pp, Tvx_NormalizeAngle(Dim_AngleTo(vertex, pp) + M_PI, kPrec), 1.0, s);
  start = Dim_ToGe(s);
  end = p;
}

}  // namespace

CDimSplit::CDimSplit(AcDbObjectId picked, const std::vector<AcGePoint3d>& points)
    : CDimChainEngine(picked), m_points(points) {}

bool CDimSplit::CheckInput() {
  if (!CDimChainEngine::CheckInput()) return false;
  // The splitters call front() and back() on the points without a test of their own, so an empty
  // list must stop here.
  if (m_points.empty()) {
    acutPrintf(L"\n ポイントがセットされていません");
    return false;
  }
  return true;
}

bool CDimSplit::Operate() {
  if (!ReopenPicked()) return false;
  if (!Tvx_IsMeasuredDimText(m_pDim)) return Refuse(L"\n この寸法は分割出来ません。(理由：固定値寸法,etc)");
  if (AcDbOrdinateDimension::cast(m_pDim)) return Refuse(L"\n 座標寸法は分割出来ません");
  if (AcDbArcDimension::cast(m_pDim)) return Refuse(L"\n 円弧長寸法は分割出来ません");
  bool ok;
  if (auto* rotated = AcDbRotatedDimension::cast(m_pDim))
    ok = SplitRotated(rotated);
  else if (auto* aligned = AcDbAlignedDimension::cast(m_pDim))
    ok = SplitAligned(aligned);
  else if (auto* three = AcDb3PointAngularDimension::cast(m_pDim))
    ok = SplitThreePointAngular(three);
  else if (auto* two = AcDb2LineAngularDimension::cast(m_pDim))
    ok = SplitTwoLineAngular(two);
  else
    return Refuse(L"\n 半径及び直径寸法は分割出来ません");
  // Still open after a failure or a split that reshaped it; SplitAligned has already closed an
  // erased one and set the pointer to null.
  if (m_pDim) {
    Dim_CloseChanged(m_pDim);
    m_pDim = nullptr;
  }
  return ok;
}

bool CDimSplit::PostStep() {
  ads_name ss;
  if (!Tvx_SsAddNewer(m_lastEnt, ss)) {
    acutPrintf(L"\n 変換寸法図形群の取得に失敗しました");
    return false;
  }
  ads_name picked;
  // The picked dimension is older than m_lastEnt and must be added by itself. After an aligned
  // split the id is null and nothing is added.
  if (!m_idPicked.isNull() && acdbGetAdsName(picked, m_idPicked) == Acad::eOk) acedSSAdd(picked, ss, ss);
  Dim_HomeTexts(ss);
  acedSSFree(ss);
  return true;
}

// Takes over the piece: on failure it is deleted here, and a null piece counts as a failure too.
// The pieces appended before it are erased as well, so the caller only has to put its own
// dimension back.
bool CDimSplit::AppendPiece(AcDbEntity* piece, int number, const TCHAR* failure) {
  if (piece && Tvx_AppendToModelSpace(piece)) {
    m_pieces.append(piece->objectId());
    return true;
  }
  delete piece;
  if (failure)
    acutPrintf(L"%s", failure);
  else
    PieceFailed(number);
  Tvx_EraseObjects(m_pieces);
  return false;
}

bool CDimSplit::SplitRotated(AcDbRotatedDimension* dim) {
  const AcGePoint3d x1 = dim->xLine1Point(), x2 = dim->xLine2Point();
  const size_t n = m_points.size();
  ads_point a, b, p0, pl;
  Dim_ToPoint(x1, a);
  Dim_ToPoint(x2, b);
  Dim_ToPoint(m_points.front(), p0);
  Dim_ToPoint(m_points.back(), pl);
  bool forward = n < 2 || Tvx_IsFartherAlongLine(a, b, p0, pl);
  for (size_t i = 0; i < n; ++i) {
    auto* piece = CloneOf(dim);
    if (piece) {
      if (i == 0) {
        if (forward)
          piece->setXLine2Point(m_points[0]);
        else
          piece->setXLine1Point(m_points[0]);
      } else {
        piece->setXLine1Point(m_points[i - 1]);
        piece->setXLine2Point(m_points[i]);
      }
    }
    if (!AppendPiece(piece, static_cast<int>(i) + 1)) {
      dim->setXLine1Point(x1);
      dim->setXLine2Point(x2);
      return false;
    }
  }
  // Changed only after the loop, because the first clone takes its outer end from the unchanged
  // dimension.
  if (forward)
    dim->setXLine1Point(m_points.back());
  else
    dim->setXLine2Point(m_points.back());
  return true;
}

bool CDimSplit::SplitAligned(AcDbAlignedDimension* dim) {
  ads_point a, b;
  Dim_ToPoint(dim->xLine1Point(), a);
  Dim_ToPoint(dim->xLine2Point(), b);
  // An aligned dimension follows the line between its own two points, so its clones would each
  // turn to their split points. A rotated one with the angle fixed keeps the pieces parallel.
  auto* tmpl = new AcDbRotatedDimension();
  tmpl->setPropertiesFrom(dim);
  tmpl->setDimensionStyle(dim->dimensionStyle());
  tmpl->setXLine1Point(dim->xLine1Point());
  tmpl->setXLine2Point(dim->xLine2Point());
  tmpl->setOblique(dim->oblique());
  tmpl->setDimLinePoint(dim->dimLinePoint());
  tmpl->setRotation(Dim_AngleTo(a, b));
  // The template becomes the last piece; the picked aligned dimension is erased.
  if (!SplitRotated(tmpl)) {
    // Not yet in the database, so it is deleted here; from the next call on AppendPiece owns it.
    delete tmpl;
    return false;
  }
  if (!AppendPiece(tmpl, 0, L"最後の分割に失敗しました")) return false;
  dim->erase();
  dim->close();
  m_pDim = nullptr;
  m_idPicked = AcDbObjectId::kNull;
  return true;
}

bool CDimSplit::SplitThreePointAngular(AcDb3PointAngularDimension* dim) {
  const AcGePoint3d x1 = dim->xLine1Point(), x2 = dim->xLine2Point(), arc = dim->arcPoint();
  ads_point c, s, e, a;
  Dim_ToPoint(dim->centerPoint(), c);
  Dim_ToPoint(x1, s);
  Dim_ToPoint(x2, e);
  Dim_ToPoint(arc, a);
  // From here on s and e, not xLine1 and xLine2, name the start and end of the sweep, as the two
  // may be exchanged.
  if (!Tvx_CompareDirAngles(c, s, e, a)) {
    Dim_ToPoint(x2, s);
    Dim_ToPoint(x1, e);
  }
  std::vector<AcGePoint3d> p = m_points;
  const size_t n = p.size();
  if (n > 1) {
    ads_point first, last;
    Dim_ToPoint(p.front(), first);
    Dim_ToPoint(p.back(), last);
    if (!Tvx_IsInSweepOrder(c, s, e, a, first, last)) std::swap(p.front(), p.back());
  }
  for (size_t i = 0; i < n; ++i) {
    auto* piece = CloneOf(dim);
    ads_point pi, mid;
    Dim_ToPoint(p[i], pi);
    // Each piece needs its own arc point, since the copied one may lie outside its sweep. With s
    // at 0, e at 90 and points at 30 and 60 degrees, the clones cover 0-30 and 30-60 and the
    // picked dimension keeps 60-90.
    if (i == 0) {
      Tvx_ArcMidPointFromStart(c, s, e, pi, a, mid);
      if (piece) piece->setXLine1Point(Dim_ToGe(s));
    } else {
      ads_point prev;
      Dim_ToPoint(p[i - 1], prev);
      Tvx_ArcMidPoint(c, s, e, prev, pi, a, mid);
      if (piece) piece->setXLine1Point(p[i - 1]);
    }
    if (piece) {
      piece->setArcPoint(Dim_ToGe(mid));
      piece->setXLine2Point(p[i]);
    }
    if (!AppendPiece(piece, static_cast<int>(i) + 1)) {
      dim->setXLine1Point(x1);
      dim->setXLine2Point(x2);
      dim->setArcPoint(arc);
      return false;
    }
  }
  ads_point last, mid;
  Dim_ToPoint(p.back(), last);
  Tvx_ArcMidPoint(c, s, e, last, e, a, mid);
  dim->setArcPoint(Dim_ToGe(mid));
  dim->setXLine1Point(p.back());
  dim->setXLine2Point(Dim_ToGe(e));
  return true;
}

bool CDimSplit::SplitTwoLineAngular(AcDb2LineAngularDimension* dim) {
  const AcGePoint3d s1 = dim->xLine1Start(), e1 = dim->xLine1End(), s2 = dim->xLine2Start(), e2 = dim->xLine2End();
  const AcGePoint3d arc = dim->arcPoint();
  ads_point v, s, e, a;
  Dim_TwoLinePoints(dim, v, s, e);
  Dim_ToPoint(arc, a);
  // Line S is the line on which S lies.
  AcGePoint3d lineS[2] = {s1, e1}, lineE[2] = {s2, e2};
  if (!Tvx_CompareDirAngles(v, s, e, a)) {
    ads_point t = {s[0], s[1], s[2]};
    Dim_ToPoint(Dim_ToGe(e), s);
    Dim_ToPoint(Dim_ToGe(t), e);
    // The lines change places along with s and e, or the first piece would start on the line where
    // the last one ends.
    std::swap(lineS[0], lineE[0]);
    std::swap(lineS[1], lineE[1]);
  }
  std::vector<AcGePoint3d> p = m_points;
  const size_t n = p.size();
  if (n > 1) {
    ads_point first, last;
    Dim_ToPoint(p.front(), first);
    Dim_ToPoint(p.back(), last);
    if (!Tvx_IsInSweepOrder(v, s, e, a, first, last)) std::swap(p.front(), p.back());
  }
  auto restore = [&] {
    dim->setXLine1Start(s1);
    dim->setXLine1End(e1);
    dim->setXLine2Start(s2);
    dim->setXLine2End(e2);
    dim->setArcPoint(arc);
  };
  for (size_t i = 0; i < n; ++i) {
    auto* piece = CloneOf(dim);
    ads_point pi, mid;
    Dim_ToPoint(p[i], pi);
    AcGePoint3d rs, re;
    // This dimension is bounded by lines, not points, so each split point becomes a ray. The next
    // piece builds the same ray again as its first line.
    RayTo(v, p[i], rs, re);
    if (i == 0) {
      Tvx_ArcMidPointFromStart(v, s, e, pi, a, mid);
      if (piece) {
        piece->setXLine1Start(lineS[0]);
        piece->setXLine1End(lineS[1]);
      }
    } else {
      ads_point prev;
      Dim_ToPoint(p[i - 1], prev);
      Tvx_ArcMidPoint(v, s, e, prev, pi, a, mid);
      AcGePoint3d ps, pe;
      RayTo(v, p[i - 1], ps, pe);
      if (piece) {
        piece->setXLine1Start(ps);
        piece->setXLine1End(pe);
      }
    }
    if (piece) {
      piece->setXLine2Start(rs);
      piece->setXLine2End(re);
      piece->setArcPoint(Dim_ToGe(mid));
    }
    if (!AppendPiece(piece, static_cast<int>(i) + 1)) {
      restore();
      return false;
    }
  }
  ads_point last, mid;
  Dim_ToPoint(p.back(), last);
  Tvx_ArcMidPoint(v, s, e, last, e, a, mid);
  AcGePoint3d rs, re;
  RayTo(v, p.back(), rs, re);
  dim->setXLine1Start(rs);
  dim->setXLine1End(re);
  dim->setXLine2Start(lineE[0]);
  dim->setXLine2End(lineE[1]);
  dim->setArcPoint(Dim_ToGe(mid));
  return true;
}
