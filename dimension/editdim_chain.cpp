/*
 * Gathers the plane geometry for editing dimensions and finds the dimensions that continue a given
 * one along the same line or arc. Positions are compared in a local frame, with an origin and a
 * direction, so the same tests work at any rotation. Both chain searches first filter the
 * candidates into a pool, then grow the chain outwards from the given dimension until nothing more
 * connects. CDimChainEngine wraps an edit in an undo group: Run checks the input, calls Operate
 * and PostStep, closes the picked dimension and takes everything back on failure.
 * CollectDimensions fills m_ids with the other dimensions of the drawing, in the form the searches
 * take.
 */
#include "editdim_chain.h"

#include <cmath>

#include "tvx_dimgeom.h"
#include "tvx_numeric.h"
#include "tvx_undo.h"

namespace {

// Shared by the angle and length tests here, so that they agree on what counts as equal.
constexpr int kPrec = 6;
// Half width of the band across an extension line in which a member's origin connects.
constexpr double kChainBand = 0.1;

bool Near(double a, double b) {
  return Tvx_IsNearZero(a - b, kPrec);
}

// Angles equal with 1e-6, also across the 0 / 2pi seam.
bool SameAngle(double a, double b) {
  // Angles 0 and 6.2831853 differ by almost a full turn, so only the second test recognises them
  // as one direction.
  double d = std::fabs(a - b);
  return Tvx_IsNearZero(d, kPrec) || Tvx_IsNearZero(d - 2 * M_PI, kPrec);
}

// The normalised angle of q in the frame at o with direction a.
double FrameAngle(const ads_point o, double a, const ads_point q) {
  ads_point v;
  Tvx_RotateVector(o, a, q, v);
  return Tvx_NormalizeAngle(std::atan2(v[1], v[0]), kPrec);
}

void OpenFailed(int position) {
  acutPrintf(L"\n 第%d番目の図形を開く事が出来ませんでした", position);
}

}  // namespace

// How far q lies ahead of o along direction a: with o at the origin, a = pi/2 and q = (3, 5) the
// result is 5.
double Dim_LocalX(const ads_point o, double a, const ads_point q) {
  ads_point v;
  Tvx_RotateVector(o, a, q, v);
  return v[0];
}

// The signed offset of q from the line through o in direction a; zero means q lies on that line.
double Dim_LocalY(const ads_point o, double a, const ads_point q) {
  ads_point v;
  Tvx_RotateVector(o, a, q, v);
  return v[1];
}

// Works in the XY plane and ignores z. Coincident points give 0, which cannot be told from a true
// direction of 0.
double Dim_AngleTo(const ads_point a, const ads_point b) {
  return Tvx_NormalizeAngle(std::atan2(b[1] - a[1], b[0] - a[0]), kPrec);
}

// Turns in the XY plane and keeps the z of from. Each coordinate is read before it is written, so
// out may be the same array as from.
void Dim_Polar(const ads_point from, double angle, double distance, ads_point out) {
  out[0] = from[0] + distance * std::cos(angle);
  out[1] = from[1] + distance * std::sin(angle);
  out[2] = from[2];
}

void Dim_CopyPoint(const ads_point from, ads_point to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

double Dim_Distance(const ads_point a, const ads_point b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void Dim_ToPoint(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

AcGePoint3d Dim_ToGe(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

double Dim_LinearDirection(const AcDbAlignedDimension* dim) {
  if (auto* rotated = AcDbRotatedDimension::cast(dim)) return Tvx_NormalizeAngle(rotated->rotation(), kPrec);
  ads_point a, b;
  Dim_ToPoint(dim->xLine1Point(), a);
  Dim_ToPoint(dim->xLine2Point(), b);
  return Dim_AngleTo(a, b);
}

// With no oblique angle the result is a quarter turn from the dimension's direction: direction 0
// gives pi/2.
double Dim_ExtensionDirection(double oblique, double direction) {
  return Tvx_NormalizeAngle(Tvx_NormalizeAngle(oblique, kPrec) + direction + M_PI / 2, kPrec);
}

void Dim_TwoLinePoints(const AcDb2LineAngularDimension* dim, ads_point vertex, ads_point first, ads_point second) {
  ads_point s1, e1, s2, e2, arc;
  Dim_ToPoint(dim->xLine1Start(), s1);
  Dim_ToPoint(dim->xLine1End(), e1);
  Dim_ToPoint(dim->xLine2Start(), s2);
  Dim_ToPoint(dim->xLine2End(), e2);
  Dim_ToPoint(dim->arcPoint(), arc);
  // The vertex comes first because both choices below look from it. Each line contributes its end
  // point if the arc point lies ahead in that direction, otherwise its start point, so the two
  // points describe the angle that is actually dimensioned.
  Tvx_IntersectLines(vertex, s1, e1, s2, e2);
  Dim_CopyPoint(Tvx_IsAheadOnLine(vertex, e1, arc) ? e1 : s1, first);
  Dim_CopyPoint(Tvx_IsAheadOnLine(vertex, e2, arc) ? e2 : s2, second);
}

bool Tvx_FillAngDimChainItem(AcDbDimension* dim, AngDimChainItem& item) {
  if (auto* three = AcDb3PointAngularDimension::cast(dim)) {
    Dim_ToPoint(three->centerPoint(), item.centre);
    Dim_ToPoint(three->xLine1Point(), item.first);
    Dim_ToPoint(three->xLine2Point(), item.second);
    Dim_ToPoint(three->arcPoint(), item.arc);
  } else if (auto* two = AcDb2LineAngularDimension::cast(dim)) {
    Dim_TwoLinePoints(two, item.centre, item.first, item.second);
    Dim_ToPoint(two->arcPoint(), item.arc);
  } else {
    return false;
  }
  // The item borrows the open dimension. Whoever closes it must also clear this pointer if the
  // item lives on.
  item.entity = dim;
  item.id = dim->objectId();
  Dim_ToPoint(dim->textPosition(), item.text);
  item.measurement = dim->measurement();
  return true;
}

bool Tvx_IsFartherAlongLine(const ads_point start, const ads_point end, const ads_point p, const ads_point q) {
  double a = Dim_AngleTo(start, end);
  // True when q lies farther than p, seen from start towards end. Equal positions give false
  // whichever way round they are passed.
  return Tvx_IsPositive(Dim_LocalX(start, a, q) - Dim_LocalX(start, a, p), kPrec);
}

bool Tvx_IsInSweepOrder(const ads_point centre, const ads_point start, const ads_point end, const ads_point arc,
                        const ads_point p, const ads_point q) {
  // Angles are measured from the start ray, so the sweep begins at 0 and the seam does not split
  // it. h is true when the arc point lies beyond end, meaning the dimension covers the other side,
  // and the order is then reversed. Example: start 0, end 90, arc 45, p 20 and q 60 degrees give
  // true; with the arc at 200 degrees the same p and q give false.
  double a = Dim_AngleTo(centre, start);
  bool h = Tvx_IsPositive(FrameAngle(centre, a, arc) - FrameAngle(centre, a, end), kPrec);
  return Tvx_IsPositive(FrameAngle(centre, a, q) - FrameAngle(centre, a, p), kPrec) == !h;
}

void Tvx_NearFarByPick(const ads_point p1, const ads_point p2, const ads_point pick, double angle, ads_point nearOut,
                       ads_point farOut) {
  // Nearness is the distance across the line through pick in direction angle, not the straight
  // distance to pick. On a tie p2 counts as the near one.
  double y1 = std::fabs(Dim_LocalY(pick, angle, p1)), y2 = std::fabs(Dim_LocalY(pick, angle, p2));
  bool firstNear = Tvx_IsPositive(y2 - y1, kPrec);
  // Collected in locals first, so the outputs may be the same arrays as p1 and p2.
  ads_point n, f;
  Dim_CopyPoint(firstNear ? p1 : p2, n);
  Dim_CopyPoint(firstNear ? p2 : p1, f);
  Dim_CopyPoint(n, nearOut);
  Dim_CopyPoint(f, farOut);
}

// On success the entity belongs to the database and is closed, so the caller must not go on using
// the pointer. On 0 it was not added and is still the caller's to dispose of.
int Tvx_AppendToModelSpace(AcDbEntity* entity) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!entity || !db) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return 0;
  es = model->appendAcDbEntity(entity);
  model->close();
  if (es != Acad::eOk) return 0;
  entity->setVisibility(AcDb::kVisible);
  entity->close();
  return 1;
}

int Tvx_IsMeasuredDimText(const AcDbDimension* dim) {
  if (!dim) return 0;
  ACHAR* text = dim->dimensionText();
  // An empty text or one containing <> shows the measured value: "<> mm" counts as measured, "120"
  // does not. The string is ours to free, so it is tested before acutDelString.
  bool measured = !text || !*text || wcsstr(text, L"<>");
  acutDelString(text);
  return measured ? 1 : 0;
}

int Tvx_IsWithinBand(double value, double halfWidth) {
  // The sign of the width does not matter, and both edges belong to the band: 0.1 and -0.1 are
  // inside a half width of 0.1.
  double w = std::fabs(halfWidth);
  return Tvx_IsNotNegative(value + w, kPrec) && Tvx_IsNotPositive(value - w, kPrec) ? 1 : 0;
}

void Tvx_EraseObjects(AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) {
    if (ids[i].isNull()) continue;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, ids[i], AcDb::kForWrite) == Acad::eOk) {
      object->erase();
      object->close();
    } else {
      acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
    }
    // Cleared even when opening failed, so a second call with the same array passes over the
    // entry. The array keeps its length.
    ids[i] = AcDbObjectId::kNull;
  }
}

DimChainList Tvx_FindLinearDimChain(const AcDbObjectIdArray& ids, double direction, double oblique, double extDir,
                                    const ads_point xLine1, const ads_point xLine2, const ads_point dimLine) {
  struct Candidate {
    DimChainItem item;
    ads_point dimLine;
  };
  std::vector<Candidate> pool;
  double refFold = Tvx_FoldAngle(direction, kPrec);
  double refOblique = Tvx_NormalizeAngle(oblique, kPrec);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk) {
      OpenFailed(i + 1);
      continue;
    }
    auto* dim = AcDbAlignedDimension::cast(entity);
    if (dim && Near(Tvx_FoldAngle(Dim_LinearDirection(dim), kPrec), refFold) &&
        Near(Tvx_NormalizeAngle(dim->oblique(), kPrec), refOblique)) {
      Candidate c;
      c.item.id = ids[i];
      Dim_ToPoint(dim->xLine1Point(), c.item.xLine1);
      Dim_ToPoint(dim->xLine2Point(), c.item.xLine2);
      Dim_ToPoint(dim->dimLinePoint(), c.dimLine);
      // Equal direction is not enough: the candidate's dimension line must also lie on the line
      // through dimLine, which rules out parallel rows.
      if (Tvx_IsNearZero(Dim_LocalY(dimLine, direction, c.dimLine), kPrec)) pool.push_back(c);
    }
    entity->close();
  }
  DimChainList result;
  ads_point first, second;
  Dim_CopyPoint(xLine1, first);
  Dim_CopyPoint(xLine2, second);
  auto touches = [&](const ads_point origin, const DimChainItem& m) {
    // Measures across the extension line only, so origins at different heights still connect. With
    // a vertical extension line at x = 50, a member's origin at x = 50.08 connects whatever its y,
    // while one at 50.2 does not.
    return Tvx_IsWithinBand(Dim_LocalY(origin, extDir, m.xLine1), kChainBand) ||
           Tvx_IsWithinBand(Dim_LocalY(origin, extDir, m.xLine2), kChainBand);
  };
  // The result list doubles as the queue of members still to be expanded. For a given dimension
  // 0-10 and a pool of 10-20 and 20-30, the first scan takes 10-20, the second, made from its
  // origins, takes 20-30, and the third finds nothing and ends the loop. Each match leaves the
  // pool, so the search cannot go round in circles.
  for (size_t used = 0;; ++used) {
    for (size_t k = 0; k < pool.size();) {
      if (touches(first, pool[k].item) || touches(second, pool[k].item)) {
        result.push_back(pool[k].item);
        // The next candidate moves into position k, so k must not advance here.
        pool.erase(pool.begin() + static_cast<long>(k));
      } else {
        ++k;
      }
    }
    if (used >= result.size()) break;
    // Copied, not referenced, because push_back may move the list's storage during the next scan.
    Dim_CopyPoint(result[used].xLine1, first);
    Dim_CopyPoint(result[used].xLine2, second);
  }
  return result;
}

AngDimChainList Tvx_FindAngularDimChain(const AcDbObjectIdArray& ids, const ads_point centre, const ads_point first,
                                        const ads_point second, const ads_point arc) {
  AngDimChainList pool;
  double radius = Dim_Distance(centre, arc);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk) {
      OpenFailed(i + 1);
      continue;
    }
    auto* dim = AcDbDimension::cast(entity);
    if (!dim) {
      entity->close();
      continue;
    }
    AngDimChainItem item;
    bool angular = Tvx_FillAngDimChainItem(dim, item);
    dim->close();
    // The dimension has just been closed, and the item outlives it in the list.
    item.entity = nullptr;
    if (!angular) continue;
    if (!Near(item.centre[0], centre[0]) || !Near(item.centre[1], centre[1]) || !Near(item.centre[2], centre[2]))
      continue;
    // The same vertex with another radius is a separate, concentric row and does not belong to
    // this chain.
    if (!Near(Dim_Distance(centre, item.arc), radius)) continue;
    pool.push_back(item);
  }
  AngDimChainList result;
  double a1 = Dim_AngleTo(centre, first), a2 = Dim_AngleTo(centre, second);
  for (size_t used = 0;; ++used) {
    for (size_t k = 0; k < pool.size();) {
      double b1 = Dim_AngleTo(centre, pool[k].first), b2 = Dim_AngleTo(centre, pool[k].second);
      // Members connect when they share a ray, whichever of the two it is on either side. The
      // comparison goes by angle, so the points may lie at different distances from the vertex.
      if (SameAngle(b1, a1) || SameAngle(b1, a2) || SameAngle(b2, a1) || SameAngle(b2, a2)) {
        result.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<long>(k));
      } else {
        ++k;
      }
    }
    if (used >= result.size()) break;
    a1 = Dim_AngleTo(centre, result[used].first);
    a2 = Dim_AngleTo(centre, result[used].second);
  }
  return result;
}

namespace {

// The reference ray of the pieces' arcs: C -> S, or C -> E when A is not in the sweep from S to E.
const double* ReferenceRay(const ads_point c, const ads_point s, const ads_point e, const ads_point a) {
  // Returns one of the caller's own arrays, so the result lives no longer than they do.
  return Tvx_CompareDirAngles(c, s, e, a) ? s : e;
}

// Orders p and q by their angle from the reference ray, then goes half the sweep from the lower to
// the higher, at the radius of a. Normalising the sweep carries it across the seam: from 350 to 10
// degrees the raw difference of -340 becomes 20, and the middle falls at 360, which is 0.
void MidBetween(const ads_point c, const ads_point ref, const ads_point p, const ads_point q, const ads_point a,
                ads_point out) {
  double base = Dim_AngleTo(c, ref);
  double ap = FrameAngle(c, base, p), aq = FrameAngle(c, base, q);
  const double* lo = ap <= aq ? p : q;
  const double* hi = ap <= aq ? q : p;
  double from = Dim_AngleTo(c, lo);
  double sweep = Tvx_NormalizeAngle(Dim_AngleTo(c, hi) - from, kPrec);
  Dim_Polar(c, from + sweep / 2, Dim_Distance(c, a), out);
  out[2] = c[2];
}

}  // namespace

void Tvx_ArcMidPoint(const ads_point c, const ads_point s, const ads_point e, const ads_point p, const ads_point q,
                     const ads_point a, ads_point out) {
  MidBetween(c, ReferenceRay(c, s, e, a), p, q, a, out);
}

void Tvx_ArcMidPointFromStart(const ads_point c, const ads_point s, const ads_point e, const ads_point p,
                              const ads_point a, ads_point out) {
  const double* ref = ReferenceRay(c, s, e, a);
  // Passing the reference ray as the first point as well gives the middle of the piece between
  // that ray and p.
  MidBetween(c, ref, ref, p, a, out);
}

// ---- The run protocol ----

int CDimChainEngine::Run() {
  Tvx_UndoNextGroup();
  m_nStatus = 0;
  bool ok = CheckInput();
  if (ok && !Tvx_EntLast(m_lastEnt)) {
    acutPrintf(L"\n LastEntityの取得に失敗しました");
    ok = false;
  }
  // Short-circuits: Operate runs only after both checks passed, and PostStep only after Operate
  // succeeded.
  ok = ok && Operate() && PostStep();
  // Closed on success and failure alike, before the undo group ends, since a U command cannot
  // restore an object that is still open.
  if (m_pDim) {
    m_pDim->close();
    m_pDim = nullptr;
  }
  Tvx_UndoEnd();
  if (ok) return 1;
  acedCommandS(RTSTR, L"U", RTNONE);
  // A refused input also gives 1, though its changes were undone; 0 is left for real failures. A
  // caller cannot tell a refusal from success by this value.
  return m_nStatus == 1 ? 1 : 0;
}

bool CDimChainEngine::CheckInput() {
  AcDbEntity* entity = nullptr;
  // Opened for write although nothing is changed, so a dimension that cannot be edited, such as
  // one on a locked layer, fails here before any work is done.
  if (acdbOpenObject(entity, m_idPicked, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\n 第１引数の図形を開く事が出来ませんでした");
    return false;
  }
  bool dim = AcDbDimension::cast(entity) != nullptr;
  entity->close();
  if (!dim) {
    acutPrintf(L"\n 第１引数は寸法図形を渡してください");
    m_nStatus = 1;
  }
  return dim;
}

bool CDimChainEngine::CollectDimensions(bool zeroOsmode) {
  resbuf osmode{};
  if (zeroOsmode) {
    acedGetVar(L"OSMODE", &osmode);
    Tvx_SetOsmode(0);
  }
  resbuf* filter = acutBuildList(RTDXF0, L"DIMENSION", RTNONE);
  ads_name ss = {0, 0};
  int rc = acedSSGet(L"X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  // Restored before the result is tested, so an empty selection does not leave object snap off.
  // The type check skips this if the old value was never read.
  if (zeroOsmode && osmode.restype == RTSHORT) Tvx_SetOsmode(osmode.resval.rint);
  if (rc != RTNORM) return false;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name;
    AcDbObjectId id;
    // The picked dimension is kept out, so a search cannot find it as its own neighbour. Ids are
    // added to whatever m_ids already holds.
    if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk && id != m_idPicked)
      m_ids.append(id);
  }
  acedSSFree(ss);
  return true;
}

bool CDimChainEngine::ReopenPicked() {
  if (acdbOpenObject(m_pDim, m_idPicked, AcDb::kForWrite) == Acad::eOk) return true;
  // Cleared so that Run and Refuse do not try to close it.
  m_pDim = nullptr;
  acutPrintf(L"\n 第１引数の図形を再度開く事が出来ませんでした");
  return false;
}

bool CDimChainEngine::Refuse(const TCHAR* message) {
  // Passed through %s so that a percent sign in the message is printed and not read as a format.
  acutPrintf(L"%s", message);
  if (m_pDim) {
    m_pDim->close();
    m_pDim = nullptr;
  }
  // Status 1 marks a refusal rather than an error. The false is meant to be handed on, which makes
  // Run undo the group and still return 1.
  m_nStatus = 1;
  return false;
}

void Dim_CloseChanged(AcDbDimension* dim) {
  // The block has to be rebuilt while the dimension is still open for write; after the close the
  // caller's pointer must not be used.
  dim->recomputeDimBlock();
  dim->close();
}

void Dim_HomeTexts(const ads_name ss) {
  // The empty string ends the object selection and EXIT leaves the Dim prompt. The dimensions in
  // ss must be closed beforehand, or the command cannot change them.
  acedCommandS(RTSTR, L"DIM", RTSTR, L"HOME", RTPICKS, ss, RTSTR, L"", RTSTR, L"EXIT", RTNONE);
}
