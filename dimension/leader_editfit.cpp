/*
 * Brings a leader, its texts and its chamfer line back into agreement after one of them was
 * edited, then stores the new geometry in the leader's record. CLeaderEditFit serves edits of the
 * leader or texts: Run compares the entities with the stored points to see which vertex moved,
 * then fits the landing to the texts or moves the texts with the landing. CChamferLineFit serves
 * edits of the chamfer line and makes leader and text follow it. Both need their ids and stored
 * values set before Run, and writing the record clears the ids.
 */
#include "leader_editfit.h"

#include <cmath>

#include "dim_docdata.h"
#include "dim_helpers.h"
#include "ed/xformss.h"
#include "leader_fit.h"
#include "tvx_dimprops.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double Angle(const AcGePoint3d& from, const AcGePoint3d& to) {
  // Works in the XY plane: z is ignored, and two coincident points feed atan2(0, 0), which gives
  // 0.
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
}

AcGePoint3d Polar(const AcGePoint3d& from, double angle, double distance) {
  return AcGePoint3d(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z);
}

bool Near4(const AcGePoint3d& a, const AcGePoint3d& b) {
  return Tvx_IsNearZero(a.x - b.x, 4) && Tvx_IsNearZero(a.y - b.y, 4) && Tvx_IsNearZero(a.z - b.z, 4);
}

bool Foot(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& x, AcGePoint3d& out) {
  ads_point pa, pb, px, po;
  Ldr_ToAds(a, pa);
  Ldr_ToAds(b, pb);
  Ldr_ToAds(x, px);
  // On failure out keeps its value; both FlipCentre methods rely on this by presetting it to the
  // text's middle.
  if (!Dim_PerpendicularFoot(pa, pb, px, po)) return false;
  out = Ldr_FromAds(po);
  return true;
}

AcGePoint3d ToFrame(const AcGePoint3d& base, double angle, const AcGePoint3d& p) {
  ads_point b, q, v;
  Ldr_ToAds(base, b);
  Ldr_ToAds(p, q);
  // Callers read the result's x as the distance along the angle from base, so a negative x lies
  // before the base. StoredLanding makes the opposite turn.
  Tvx_RotateVector(b, angle, q, v);
  return Ldr_FromAds(v);
}

void OpenFailed() {
  acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
}

// Applies a row-major 4×4 matrix to the texts given (one selection set).
void Transform(std::initializer_list<AcDbObjectId> ids, const double m[16]) {
  ads_name ss = {0, 0};
  bool any = false;
  for (AcDbObjectId id : ids) {
    ads_name name;
    if (id.isNull() || acdbGetAdsName(name, id) != Acad::eOk) continue;
    // The first valid id creates the selection set and later ones join it, so the texts move as
    // one body. Null ids are skipped.
    acedSSAdd(name, any ? ss : nullptr, ss);
    any = true;
  }
  if (!any) return;
  ads_matrix matrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = m[r * 4 + c];
  acedXformSS(ss, matrix);
  // AutoCAD allows a limited number of open selection sets, so the set must be released after each
  // use.
  acedSSFree(ss);
}

void Translation(double dx, double dy, double out[16]) {
  Tvx_Matrix4Identity(out);
  // In a row-major 4×4 matrix the elements 3 and 7 are the x and y of the last column, which holds
  // the translation.
  out[3] = dx;
  out[7] = dy;
}

bool ReadBox(AcDbObjectId id, AcGePoint3dArray& box) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* text = AcDbMText::cast(entity);
  // The points come as upper left, upper right, lower left, lower right, so box[2] to box[3] is
  // the text's lower edge and gives its reading direction.
  if (text) text->getBoundingPoints(box);
  entity->close();
  return text && box.length() >= 4;
}

// The chamfer sub-line joining the chamfer line to a tip beyond its ends: made, moved or erased.
// 1 when it is needed.
int UpdateExtension(const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& p0, double step, double offset,
                    AcDbObjectId leaderId, AcDbObjectId chamferLineId, AcDbObjectId& subLineId, AcGePoint3d& from,
                    AcGePoint3d& to) {
  // Example: line (0,0) to (10,0), step 1.25, offset 0.625, tip at (15,0). Measured from a =
  // (-1.25,0), the line with its margins covers 0 to 12.5 and the tip lies at 16.25, so a sub-line
  // is needed from (11.25,0) to (15.625,0). A tip at (11,0) measures 12.25 and needs none.
  double c = Angle(s, e);
  AcGePoint3d a = Polar(s, c + kPi, step), b = Polar(e, c, step);
  AcGePoint3d fa = ToFrame(a, c, a), fb = ToFrame(a, c, b), fp = ToFrame(a, c, p0);
  int needed = (fp.x < fa.x || fp.x > fb.x) ? 1 : 0;
  if (needed) {
    if (!(fp.x < fa.x)) {
      from = Polar(e, c, step);
      to = Polar(p0, c, offset);
    } else {
      from = Polar(s, c + kPi, step);
      to = Polar(p0, c + kPi, offset);
    }
  }
  AcDbEntity* entity = nullptr;
  if (!needed) {
    if (!subLineId.isNull()) {
      if (acdbOpenObject(entity, subLineId, AcDb::kForWrite) == Acad::eOk) {
        entity->erase();
        entity->close();
      } else {
        OpenFailed();
      }
    }
    // The id is cleared even when the old line did not open, so that the record written later no
    // longer links it.
    subLineId = AcDbObjectId();
    return needed;
  }
  if (!subLineId.isNull()) {
    if (acdbOpenObject(entity, subLineId, AcDb::kForWrite) != Acad::eOk) {
      OpenFailed();
      return needed;
    }
    // An existing sub-line is moved rather than replaced, so its id and its properties stay the
    // same.
    if (auto* line = AcDbLine::cast(entity)) {
      line->setStartPoint(from);
      line->setEndPoint(to);
    }
    entity->close();
    return needed;
  }
  auto* line = new AcDbLine(from, to);
  if (acdbOpenObject(entity, leaderId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    // The new line is not in the database yet, so it must be deleted by hand when the leader
    // cannot supply its properties.
    delete line;
    return needed;
  }
  line->setPropertiesFrom(entity);
  entity->close();
  subLineId = Tvx_AddToModelSpace(line);
  Dim_AddToLongTransaction(subLineId);
  TCHAR scale[256] = L"DwgScale";
  // The sub-line takes the chamfer line's scale name; "DwgScale" stays in the buffer as the
  // default. This has to follow Tvx_AddToModelSpace, which supplies the id.
  Tvx_GetObjectScale(chamferLineId, scale);
  resbuf rb{};
  Tvx_SetObjectScale(subLineId, scale, Tvx_GetVar(L"DIMSCALE", &rb) == RTNORM ? rb.resval.rreal : 1.0);
  return needed;
}

// True when the landing points the same way (left or right of the UCS x axis) at both angles.
bool SameSense(double storedAngle, double presentAngle) {
  resbuf rb{};
  double u = 0.0;
  // Left and right are judged against the UCS x axis, so its world angle is subtracted from both
  // directions; without the variable the world x axis is used.
  if (Tvx_GetVar(L"UCSXDIR", &rb) == RTNORM) u = std::atan2(rb.resval.rpoint[1], rb.resval.rpoint[0]);
  auto pointsLeft = [u](double angle) {
    double d = Tvx_NormalizeAngle(angle - u, 6);
    // Directions within 0.001 rad of vertical are snapped to exactly vertical, so that rounding
    // cannot flip a text. Straight up (90°) then counts as right and straight down (270°) as left.
    if (std::fabs(d - kPi / 2) <= 0.001) d = kPi / 2;
    if (std::fabs(d - 3 * kPi / 2) <= 0.001) d = 3 * kPi / 2;
    return d > kPi / 2 && d <= 3 * kPi / 2 && std::fabs(d - 2 * kPi) > 0.001;
  };
  return pointsLeft(storedAngle) == pointsLeft(presentAngle);
}

// The leader's present vertices and the sizes that its dimension scale and arrow size give (both
// re-fits hold the same fields). False when it does not open or is no leader of two vertices.
template <class Fit>
bool ReadLeaderShape(Fit& f) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, f.m_leaderId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* leader = AcDbLeader::cast(entity);
  if (!leader || leader->numVertices() < 2) {
    entity->close();
    return false;
  }
  f.m_vertexCount = leader->numVertices();
  f.m_p0 = leader->vertexAt(0);
  f.m_p1 = leader->vertexAt(1);
  // With two vertices this is the tip itself, so m_pBefore equals m_p0 and m_pLast equals m_p1,
  // and the whole leader acts as its landing.
  f.m_pBefore = leader->vertexAt(f.m_vertexCount - 2);
  f.m_pLast = leader->vertexAt(f.m_vertexCount - 1);
  double ds = leader->dimscale();
  // Sizes grow with the leader's own dimension scale: an arrow size of 2.5 at scale 2 gives a gap
  // of 1.4 and a shortest landing of 12.5.
  f.m_landingGap = ds * 0.7;
  f.m_minLanding = leader->dimasz() * 2.5 * ds;
  entity->close();
  resbuf rb{};
  // The margins come from the current DIMEXE and DIMEXO, with 1.25 and 0.625 as fallbacks,
  // multiplied by the leader's scale.
  f.m_extStep = (Tvx_GetVar(L"DIMEXE", &rb) == RTNORM ? rb.resval.rreal : 1.25) * ds;
  f.m_extOffset = (Tvx_GetVar(L"DIMEXO", &rb) == RTNORM ? rb.resval.rreal : 0.625) * ds;
  return true;
}

// The stored landing in world coordinates, from the stored frame points.
template <class Fit>
void StoredLanding(Fit& f) {
  // The base and second base are stored in world coordinates, but the before and last points
  // relative to the base along the first segment. Turning them by that segment's angle gives the
  // landing as it was last recorded.
  double a = Angle(f.m_storedBase, f.m_storedSecondBase);
  ads_point base, v, out;
  Ldr_ToAds(f.m_storedBase, base);
  Ldr_ToAds(f.m_storedBefore, v);
  Tvx_RotatePoint(base, a, v, out);
  f.m_storedLandingStart = Ldr_FromAds(out);
  Ldr_ToAds(f.m_storedLast, v);
  Tvx_RotatePoint(base, a, v, out);
  f.m_storedLandingEnd = Ldr_FromAds(out);
}

}  // namespace

CLeaderEditFit::CLeaderEditFit() {
  // The busy mark lasts as long as this object lives, and the destructor takes it back on
  // whichever path Run leaves.
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(1);
}

CLeaderEditFit::~CLeaderEditFit() {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(0);
}

void CLeaderEditFit::Run() {
  // With Control alone held, the leader's own record is removed and nothing is fitted, which takes
  // the leader out of the annotation.
  if (Tvx_IsControlAlone()) {
    Tvx_RemoveAppXdata(m_leaderId, TVX_LEADER_APP);
    return;
  }
  if (!ReadCurrent()) return;
  Classify();
  // With Tab held the geometry stays as the user left it, but the record is still rewritten, so
  // the next edit is compared with this state.
  if (!Tvx_IsTabDown()) {
    bool chamfer = m_leaderType == L"CHMFER";
    if (chamfer) DropChamferType();
    // The type is tested again because DropChamferType may just have changed it.
    chamfer = m_leaderType == L"CHMFER";
    // Kind 0 means that the leader kept its shape or that its change needs no text movement, so
    // the landing adapts to the texts. In the other cases the texts adapt to the landing.
    if (m_kind == 0) {
      AcGePoint3d foot;
      if (chamfer && Foot(m_chmStart, m_chmEnd, m_p0, foot) && !foot.isEqualTo(m_p0)) {
        m_p0 = foot;
        // Leader_SetVertex counts vertices from 1, while vertexAt counts from 0, so 1 is the arrow
        // tip here.
        Leader_SetVertex(m_leaderId, 1, m_p0);
        UpdateExtensionLine();
      }
      FitLanding();
      AlignTexts();
    } else if (m_leaderType == L"LEADER_PARA") {
      TextsFollowLeader();
    } else if (chamfer) {
      if (m_kind == 2) SlideOnFirstSegment();
      if (m_kind == 3) SnapToChamferLine();
      TextsFollowLeader();
    } else {
      if (m_kind == 2) RestoreLanding();
      TextsFollowLeader();
    }
  }
  WriteXdata();
}

bool CLeaderEditFit::ReadCurrent() {
  AcGePoint3dArray box;
  if (!m_firstTextId.isNull()) {
    // Returning false here makes Run stop before WriteXdata, so the last good record stays in
    // place.
    if (!ReadBox(m_firstTextId, box)) return false;
    m_firstLL = box[2];
    m_firstLR = box[3];
    m_firstAngle = Angle(box[2], box[3]);
  }
  m_secondUL = m_secondUR = AcGePoint3d();
  if (m_secondTextId.isNull()) {
    // A missing text borrows the corners of the other one, here and below, so that FitLanding has
    // four usable corners with a single text.
    m_secondLL = m_firstLL;
    m_secondLR = m_firstLR;
  } else {
    if (!ReadBox(m_secondTextId, box)) return false;
    m_secondLL = box[2];
    m_secondLR = box[3];
    m_secondUL = box[0];
    m_secondUR = box[1];
    m_secondAngle = Angle(box[2], box[3]);
    if (m_firstTextId.isNull()) {
      m_firstLL = m_secondLL;
      m_firstLR = m_secondLR;
    }
  }
  if (!ReadLeaderShape(*this)) return false;
  AcDbEntity* entity = nullptr;
  if (!m_chamferLineId.isNull()) {
    if (acdbOpenObject(entity, m_chamferLineId, AcDb::kForRead) != Acad::eOk) {
      OpenFailed();
      return false;
    }
    auto* line = AcDbLine::cast(entity);
    if (line) {
      m_chmStart = line->startPoint();
      m_chmEnd = line->endPoint();
      m_chamferRead = true;
    }
    entity->close();
    if (!line) return false;
  }
  // Needs the stored points unchanged: SnapToChamferLine later overwrites m_storedBase, and the
  // landing angle and length must be taken before that.
  StoredLanding(*this);
  m_storedLandingAngle = Angle(m_storedLandingStart, m_storedLandingEnd);
  m_storedLandingLength = m_storedLandingStart.distanceTo(m_storedLandingEnd);
  return true;
}

void CLeaderEditFit::Classify() {
  // A text counts as moved when either end of its lower edge has left the stored corner, so a turn
  // about one end is noticed too.
  m_firstMoved = !m_firstTextId.isNull() &&
                 (!m_firstLL.isEqualTo(m_storedCorners[0]) || !m_firstLR.isEqualTo(m_storedCorners[1]));
  m_secondMoved = !m_secondTextId.isNull() &&
                  (!m_secondLL.isEqualTo(m_storedCorners[2]) || !m_secondLR.isEqualTo(m_storedCorners[3]));
  bool baseKept = Near4(m_p0, m_storedBase);
  double present = Angle(m_p0, m_p1);
  const AcGePoint3d* vertices[3] = {&m_p1, &m_pBefore, &m_pLast};
  const AcGePoint3d* stored[3] = {&m_storedSecond, &m_storedBefore, &m_storedLast};
  bool same = true;
  for (int i = 0; i < 3; ++i) {
    // Measures the vertices from the present tip along the present first segment. Moving or
    // turning the whole leader leaves these values equal to the stored ones, which gives kind 0.
    m_frame[i] = ToFrame(m_p0, present, *vertices[i]);
    same = same && Near4(m_frame[i], *stored[i]);
  }
  if (same) {
    m_kind = 0;
    return;
  }
  double storedAngle = Angle(m_storedBase, m_storedSecondBase);
  bool k[3];
  // Measures again along the stored direction, since a moved second vertex turns the present frame
  // and would make the others look moved. Example: (0,0), (10,10), (20,10) with the middle dragged
  // to (10,5) keeps the last point and loses the second, which gives kind 2.
  for (int i = 0; i < 3; ++i) k[i] = Near4(ToFrame(m_p0, storedAngle, *vertices[i]), *stored[i]);
  bool k1 = k[0], kb = k[1], kl = k[2];
  if (k1 && kb && kl) {
    m_kind = 0;
    return;
  }
  bool chamfer = m_leaderType == L"CHMFER";
  int n = m_vertexCount;
  // Kind 1 stands for a moved last vertex, kind 2 for a moved vertex before it, and kind 3 for a
  // chamfer leader that must be set on its line again. With two vertices k1 and kl describe the
  // same point, so the tip decides between the cases.
  if (n == 2) {
    if (chamfer)
      m_kind = (!baseKept || kl) ? 3 : 2;
    else
      m_kind = (baseKept && !kl) ? 1 : 2;
  } else if (n == 3) {
    if (chamfer)
      m_kind = (baseKept && !k1) ? 2 : (baseKept && k1 && !kl) ? 1 : 3;
    else
      m_kind = !baseKept ? 0 : !k1 ? 2 : !kl ? 1 : 0;
  } else if (baseKept) {
    // With more than three vertices the second vertex is not consulted; the two ends of the
    // landing decide.
    m_kind = !kb ? 2 : !kl ? 1 : 0;
  } else {
    m_kind = (!kb && kl) ? 1 : (kb && !kl) ? 2 : 0;
  }
}

void CLeaderEditFit::DropChamferType() {
  if (!m_chamferLineId.isNull() && !m_chamferLineId.isErased()) return;
  // Without its chamfer line the annotation goes on as a plain leader: text along the segment for
  // two vertices, on a landing for more. Clearing m_chamferRead keeps later steps from using the
  // old line's points.
  m_leaderType = m_vertexCount == 2 ? L"LEADER_PARA" : L"LEADER_LEVEL";
  m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
  m_chamferRead = false;
}

void CLeaderEditFit::RestoreLanding() {
  // The landing keeps its recorded angle and length from the dragged vertex. With a stored landing
  // of length 10 at angle 0 and the vertex now at (10,5), the end becomes (20,5).
  m_pLast = Polar(m_pBefore, m_storedLandingAngle, m_storedLandingLength);
  Leader_SetVertex(m_leaderId, m_vertexCount, m_pLast);
}

void CLeaderEditFit::SlideOnFirstSegment() {
  AcGePoint3d foot;
  if (m_vertexCount == 2) {
    // The dragged point is dropped onto the stored first segment's line, so the leader changes
    // length but not direction. On a line from (0,0) through (10,10), a drag to (20,10) ends at
    // (15,15).
    if (!Foot(m_storedBase, m_storedSecondBase, m_pLast, foot)) return;
    m_pLast = foot;
    Leader_SetVertex(m_leaderId, 2, m_pLast);
    m_p1 = m_pLast;
    return;
  }
  if (!Foot(m_storedBase, m_storedSecondBase, m_pBefore, foot)) return;
  // The landing's start slides along the first segment, and its end follows at the recorded angle
  // and length.
  m_pBefore = foot;
  m_pLast = Polar(m_pBefore, m_storedLandingAngle, m_storedLandingLength);
  Leader_SetVertex(m_leaderId, 2, m_pBefore);
  Leader_SetVertex(m_leaderId, 3, m_pLast);
  m_p1 = m_pBefore;
}

bool CLeaderEditFit::SquareFirstSegment() {
  AcGeVector3d along = m_chmEnd - m_chmStart;
  // No perpendicular exists for a chamfer line of no length; the second test below rejects a P1
  // level with P0. In both cases m_p1 stays as it was.
  if (along.length() < 1e-12) return false;
  AcGeVector3d normal(-along.y, along.x, 0);
  normal.normalize();
  // The perpendicular through P0 meets the parallel through P1 at the foot of P1 on it.
  AcGePoint3d x = m_p0 + normal * ((m_p1 - m_p0).dotProduct(normal));
  AcGeVector3d dir = x - m_p0;
  if (dir.length() < 1e-12) return false;
  // Direction comes from the present drag and length from the record. With a chamfer line along x,
  // P0 (5,0), P1 (8,4) and a stored length of 6, the result is (5,6), on the side where P1 was.
  m_p1 = m_p0 + dir.normal() * m_storedBase.distanceTo(m_storedSecondBase);
  return true;
}

void CLeaderEditFit::SnapToChamferLine() {
  AcGePoint3d foot;
  // A failed foot or squaring only prints a message, and the work goes on with the points as they
  // are.
  if (Foot(m_chmStart, m_chmEnd, m_p0, foot))
    m_p0 = foot;
  else
    acutPrintf(L"\n 基点エラー");
  if (!SquareFirstSegment()) acutPrintf(L"\n セカンドポイントエラー");
  // Must follow SquareFirstSegment, which takes the first segment's length from the old
  // m_storedBase.
  m_storedBase = m_p0;
  if (m_vertexCount == 2) {
    m_pBefore = m_p0;
    m_pLast = m_p1;
    if (!Leader_SetVertex(m_leaderId, 1, m_p0)) acutPrintf(L"\n 1点目セット不良");
    Leader_SetVertex(m_leaderId, 2, m_pLast);
  } else {
    // The squared point becomes the landing's start, and the landing is rebuilt from there with
    // its recorded angle and length.
    m_pBefore = m_p1;
    m_pLast = Polar(m_pBefore, m_storedLandingAngle, m_storedLandingLength);
    Leader_SetVertex(m_leaderId, 1, m_p0);
    Leader_SetVertex(m_leaderId, 2, m_pBefore);
    Leader_SetVertex(m_leaderId, 3, m_pLast);
  }
  // Comes last because the need for a sub-line depends on where the tip finally lies.
  UpdateExtensionLine();
}

void CLeaderEditFit::TextsFollowLeader() {
  // A text moved in the same edit first returns to its stored corners. MoveTextsWithLanding
  // carries things from the stored landing to the present one, so it would otherwise add the
  // user's shift on top.
  if (m_firstMoved) {
    RestoreTextPlace(m_firstTextId, m_storedCorners[0], m_storedCorners[1], m_firstLL, m_firstLR);
    m_firstLL = m_storedCorners[0];
    m_firstLR = m_storedCorners[1];
  }
  if (m_secondMoved) {
    RestoreTextPlace(m_secondTextId, m_storedCorners[2], m_storedCorners[3], m_secondLL, m_secondLR);
    m_secondLL = m_storedCorners[2];
    m_secondLR = m_storedCorners[3];
  }
  MoveTextsWithLanding();
  AlignTexts();
}

void CLeaderEditFit::MoveTextsWithLanding() {
  double aNew = Angle(m_pBefore, m_pLast);
  double lNew = m_pBefore.distanceTo(m_pLast);
  const AcGePoint3d& q = m_storedLandingStart;
  // The half turn happens while the texts still sit at the stored landing, because FlipCentre
  // measures against it. A landing turned from 0 to 180° would leave the text upside down; both
  // turns together keep it upright on the same side.
  if (!KeepsDirection()) {
    double id[16], turn[16];
    Tvx_Matrix4Identity(id);
    ads_point c;
    if (!m_firstTextId.isNull()) {
      Ldr_ToAds(FlipCentre(m_firstLL, m_firstLR), c);
      Tvx_Matrix4RotateAbout(c, kPi, id, turn);
      Transform({m_firstTextId}, turn);
    }
    if (!m_secondTextId.isNull()) {
      Ldr_ToAds(FlipCentre(m_secondLL, m_secondLR), c);
      Tvx_Matrix4RotateAbout(c, kPi, id, turn);
      Transform({m_secondTextId}, turn);
    }
  }
  double id[16], m[16], step[16], shift[16];
  Tvx_Matrix4Identity(id);
  ads_point qc;
  Ldr_ToAds(q, qc);
  // Each step acts on the result of the one before: turn the stored landing level, stretch, turn
  // to the new angle, move to the new start.
  Tvx_Matrix4RotateAbout(qc, -m_storedLandingAngle, id, m);
  // Shifting by the change in length keeps the text's distance to the landing's end. Example:
  // stored landing (10,10) to (30,10), new one (10,5) to (10,30). A corner at (12,11) goes to
  // (17,11), (9,17) and (9,12), still 18 along the landing from its end.
  Translation(lNew - m_storedLandingLength, 0, step);
  Tvx_Matrix4Multiply(step, m, m);
  Tvx_Matrix4RotateAbout(qc, aNew, m, m);
  Translation(m_pBefore.x - q.x, m_pBefore.y - q.y, shift);
  Tvx_Matrix4Multiply(shift, m, m);
  Transform({m_firstTextId, m_secondTextId}, m);
}

void CLeaderEditFit::AlignTexts() {
  double landing = Angle(m_pBefore, m_pLast);
  AcGePoint3dArray box;
  // Boxes are read again because the texts may have been transformed; these corners also go into
  // the record and FitLanding's results depend on the earlier ones.
  if (!m_firstTextId.isNull() && ReadBox(m_firstTextId, box)) {
    m_firstLL = box[2];
    m_firstLR = box[3];
    int side = Chm_TextFacesLeader(landing, Angle(box[2], box[3]));
    ads_name name;
    ads_point ll, lr;
    Ldr_ToAds(box[2], ll);
    Ldr_ToAds(box[3], lr);
    // Side 2 leaves the text as it is. The first text is attached by its bottom and the second by
    // its top, so they lie on opposite sides of the landing.
    if (side != 2 && acdbGetAdsName(name, m_firstTextId) == Acad::eOk) Tvx_PlaceMTextBottom(name, ll, lr, side);
  }
  AcGePoint3dArray lower;
  if (!m_secondTextId.isNull() && ReadBox(m_secondTextId, lower)) {
    const AcGePoint3dArray& box = lower;
    m_secondLL = box[2];
    m_secondLR = box[3];
    m_secondUL = box[0];
    m_secondUR = box[1];
    int side = Chm_TextFacesLeader(landing, Angle(box[2], box[3]));
    if (side != 2) Tvx_PlaceMTextTop(m_secondTextId, side == 1);
  }
}

void CLeaderEditFit::FitLanding() {
  const AcGePoint3d corners[4] = {m_firstLL, m_firstLR, m_secondLL, m_secondLR};
  // The minimum length applies with two vertices, where the landing also carries the arrow; a
  // separate landing passes 0.
  m_pLast = Ldr_LandingEnd(corners, m_pBefore, m_pLast, m_landingGap, m_vertexCount == 2 ? m_minLanding : 0.0);
  Leader_SetVertex(m_leaderId, m_vertexCount, m_pLast);
  if (m_vertexCount == 2) m_p1 = m_pLast;
}

void CLeaderEditFit::UpdateExtensionLine() {
  // Plain leaders and annotations that lost their chamfer line have no line to extend.
  if (!m_chamferRead) return;
  m_extNeeded = UpdateExtension(m_chmStart, m_chmEnd, m_p0, m_extStep, m_extOffset, m_leaderId, m_chamferLineId,
                                m_chamferSubLineId, m_extStart, m_extEnd);
}

void CLeaderEditFit::RestoreTextPlace(AcDbObjectId text, const AcGePoint3d& ls, const AcGePoint3d& rs,
                                      const AcGePoint3d& lp, const AcGePoint3d& rp) {
  double id[16], turn[16], shift[16], m[16];
  Tvx_Matrix4Identity(id);
  ads_point c;
  Ldr_ToAds(lp, c);
  // The text turns about its present lower-left corner, so that corner stays put and the shift
  // after it is a plain difference. From (5,5) at 90° to (2,1) at 0°, this is a turn of -90° and a
  // move of (-3,-4).
  Tvx_Matrix4RotateAbout(c, Angle(ls, rs) - Angle(lp, rp), id, turn);
  Translation(ls.x - lp.x, ls.y - lp.y, shift);
  Tvx_Matrix4Multiply(shift, turn, m);
  Transform({text}, m);
}

bool CLeaderEditFit::KeepsDirection() const {
  return SameSense(m_storedLandingAngle, Angle(m_pBefore, m_pLast));
}

AcGePoint3d CLeaderEditFit::FlipCentre(const AcGePoint3d& ll, const AcGePoint3d& lr) const {
  AcGePoint3d middle = ll + (lr - ll) / 2;
  // The fallback is the text's own middle, which is used when the stored landing gives no foot.
  AcGePoint3d foot = middle;
  Foot(m_storedLandingStart, m_storedLandingEnd, middle, foot);
  return foot;
}

bool CLeaderEditFit::CheckChamferText() {
  // Starts from "differs", so a text that does not open, cannot be split or has a zero factor
  // keeps that result.
  m_chamferTextDiffers = true;
  AcDbObjectId text = m_firstTextId.isNull() ? m_secondTextId : m_firstTextId;
  AcDbEntity* entity = nullptr;
  if (text.isNull() || acdbOpenObject(entity, text, AcDb::kForRead) != Acad::eOk) return true;
  CString contents;
  if (auto* mtext = AcDbMText::cast(entity)) {
    if (TCHAR* c = Dim_GetMTextContents(mtext)) {
      contents = c;
      // Dim_GetMTextContents hands over an array that must be freed here, after its copy into the
      // CString.
      delete[] c;
    }
  }
  entity->close();
  CString prefix, chamfer, suffix;
  if (!Tvx_SplitChamferText(contents, &prefix, &chamfer, &suffix)) return true;
  TCHAR scale[256] = L"DwgScale";
  Tvx_GetObjectScale(m_chamferLineId, scale);
  double factor = 1.0;
  resbuf rb{};
  if (CString(scale) != L"DwgScale")
    factor = (Tvx_GetVar(L"DIMSCALE", &rb) == RTNORM ? rb.resval.rreal : 1.0) * Tvx_GetScaleFactor(scale);
  int dimdec = Tvx_GetVar(L"DIMDEC", &rb) == RTNORM ? rb.resval.rint : 2;
  // Mid(1) skips the letter before the size. The line is taken as the diagonal of a 45° chamfer,
  // so (0,0) to (2,2) with length 2.828 divided by √2 gives 2 and agrees with "C2".
  double size = _wtof(chamfer.Mid(1));
  double length = m_chmStart.distanceTo(m_chmEnd);
  if (factor != 0.0 && Tvx_IsNearZero(size - length / std::sqrt(2.0) / factor, dimdec)) m_chamferTextDiffers = false;
  return m_chamferTextDiffers;
}

void CLeaderEditFit::WriteXdata() {
  // Without a text there is no annotation to record, so the existing data stays as it is.
  if (m_firstTextId.isNull() && m_secondTextId.isNull()) return;
  AcGePoint3dArray vertices;
  vertices.append(m_p0);
  // The second point is the leader's end with two vertices and the landing's start with three,
  // taken from the members that the fitting steps update.
  vertices.append(m_vertexCount == 2 ? m_pLast : (m_vertexCount == 3 ? m_pBefore : m_p1));
  if (m_vertexCount > 2) {
    vertices.append(m_pBefore);
    vertices.append(m_pLast);
  }
  TvxLeaderRecord r;
  Leader_SetRecordVertices(vertices, r);
  if (m_chamferRead) {
    Ldr_ToAds(m_chmStart, r.points[kLdrChmStartPoint]);
    Ldr_ToAds(m_chmEnd, r.points[kLdrChmEndPoint]);
  }
  if (!m_firstTextId.isNull()) {
    // The lower edge of each text is what gets stored: LU and RU take the first text's lower
    // corners, LD and RD those of the second.
    Ldr_ToAds(m_firstLL, r.points[kLdrTextLU]);
    Ldr_ToAds(m_firstLR, r.points[kLdrTextRU]);
  }
  if (!m_secondTextId.isNull()) {
    Ldr_ToAds(m_secondLL, r.points[kLdrTextLD]);
    Ldr_ToAds(m_secondLR, r.points[kLdrTextRD]);
  }
  r.leaderType = m_leaderType;
  if (m_leaderId.isNull() || m_leaderId.isErased()) return;
  Leader_WriteAnnotation(m_leaderId, m_firstTextId, m_secondTextId, m_chamferLineId, m_chamferSubLineId, r);
  if (m_leaderType.CompareNoCase(L"CHMFER") == 0) {
    CheckChamferText();
    TCHAR scale[256] = L"DwgScale";
    Tvx_GetObjectScale(m_leaderId, scale);
    // A text that differs from the measured size outranks the scale: kind 2 for it, 1 for a scale
    // other than the drawing's, 0 for neither.
    int kind = m_chamferTextDiffers ? 2 : (CString(scale).CompareNoCase(L"DWGSCALE") != 0 ? 1 : 0);
    Tvx_ApplyDimElementStyleIds(m_chamferLineId, m_leaderId, m_chamferSubLineId,
                                m_firstTextId.isNull() ? m_secondTextId : m_firstTextId, kind);
  }
  // Clearing the ids ends the job: this object needs new ids before it can run again.
  m_firstTextId = m_secondTextId = m_leaderId = m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
}

// ---- after an edit of the chamfer line ----

CChamferLineFit::CChamferLineFit() {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(1);
}

CChamferLineFit::~CChamferLineFit() {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(0);
}

void CChamferLineFit::Run() {
  if (!ReadCurrent()) return;
  // Kind 1 means that the leader has not come along with the chamfer line and must be carried
  // after it. Otherwise it has already moved in one piece, and only the landing, text and sub-line
  // are adjusted.
  if (m_kind == 1) {
    FollowChamferLine();
    AlignTextToLanding();
    // The wording is changed only when the line's size changed; otherwise the call just finds out
    // whether text and size agree. It uses contents read by AlignTextToLanding just before.
    RewordChamferText(m_sizeChanged == 0);
    if (m_sizeChanged) FitLandingToNewText();
    // FollowChamferLine sets the tip at the middle of the chamfer line, where no sub-line is
    // needed.
    EraseExtensionLine();
  } else {
    ReadTextAndLeader();
    FitLanding();
    AlignTextToLanding();
    RewordChamferText(true);
    UpdateExtensionLine();
  }
  WriteXdata();
}

bool CChamferLineFit::ReadCurrent() {
  if (m_firstTextId.isNull()) return false;
  // Must precede the reset of the vertices below, which uses m_storedLandingEnd.
  StoredLanding(*this);

  if (!ReadLeaderShape(*this)) return false;
  AcDbEntity* entity = nullptr;
  resbuf rb{};

  m_kind = 1;
  double present = Angle(m_p0, m_p1);
  // Requires a moved tip together with an unchanged shape. A leader still at its recorded place
  // fails the first test and so gets kind 1, as one with a changed shape does.
  bool same = !m_p0.isEqualTo(m_storedBase) && ToFrame(m_p0, present, m_p1).isEqualTo(m_storedSecond) &&
              ToFrame(m_p0, present, m_pBefore).isEqualTo(m_storedBefore) &&
              ToFrame(m_p0, present, m_pLast).isEqualTo(m_storedLast);
  if (same) {
    m_kind = 0;
  } else {
    // The leader goes back to its stored place before it follows the line.
    Leader_SetVertex(m_leaderId, 1, m_storedBase);
    Leader_SetVertex(m_leaderId, 2, m_storedSecondBase);
    if (m_vertexCount == 3) Leader_SetVertex(m_leaderId, 3, m_storedLandingEnd);
  }

  if (acdbOpenObject(entity, m_chamferLineId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* line = AcDbLine::cast(entity);
  if (line) {
    m_chmStart = line->startPoint();
    m_chmEnd = line->endPoint();
  }
  entity->close();
  if (!line) return false;
  m_storedChmLength = m_storedChmStart.distanceTo(m_storedChmEnd);
  m_chmLength = m_chmStart.distanceTo(m_chmEnd);
  CString names;
  if (Tvx_GetVar(L"CMDNAMES", &rb) == RTNORM && rb.restype == RTSTR) {
    // Copies the name before acutDelString frees the buffer that the system variable call
    // allocated.
    names = rb.resval.rstring ? rb.resval.rstring : L"";
    acutDelString(rb.resval.rstring);
  }
  names.MakeUpper();
  // A command whose name begins with TVX_DETAIL counts as a change of size even when the length is
  // equal.
  m_sizeChanged = (std::fabs(m_storedChmLength - m_chmLength) > 1e-6 || names.Left(10) == L"TVX_DETAIL") ? 1 : 0;
  m_storedChmAngle = Angle(m_storedChmStart, m_storedChmEnd);
  m_chmAngle = Angle(m_chmStart, m_chmEnd);
  // This distance has no sign; FollowChamferLine works out separately whether the tip lay before
  // the line's start.
  m_tipDistance = m_storedChmStart.distanceTo(m_storedBase);
  m_storedLandingAngle = Angle(m_storedLandingStart, m_storedLandingEnd);
  return true;
}

void CChamferLineFit::RestoreTextPlace() {
  AcGePoint3dArray box;
  if (!ReadBox(m_firstTextId, box)) return;
  AcGePoint3d lp = box[2], rp = box[3];
  // In this path m_textLL and m_textLR still hold the corners given before Run, since
  // ReadTextAndLeader has not been called yet.
  if (lp.isEqualTo(m_textLL) && rp.isEqualTo(m_textLR)) return;
  double id[16], turn[16], shift[16], m[16];
  Tvx_Matrix4Identity(id);
  ads_point c;
  Ldr_ToAds(lp, c);
  Tvx_Matrix4RotateAbout(c, Angle(m_textLL, m_textLR) - Angle(lp, rp), id, turn);
  Translation(m_textLL.x - lp.x, m_textLL.y - lp.y, shift);
  Tvx_Matrix4Multiply(shift, turn, m);
  Transform({m_firstTextId}, m);
}

void CChamferLineFit::FollowChamferLine() {
  RestoreTextPlace();
  double half = m_chmLength / 2;
  bool beforeStart = !m_chamferSubLineId.isNull() && ToFrame(m_storedChmStart, m_storedChmAngle, m_storedBase).x < 0;
  // Brings the tip to the middle of the line. With a new length of 16, a tip 3 past the start
  // shifts by 8 - 3 = 5, and one 4 before the start by 8 + 4 = 12; both end at 8.
  double shiftAlong = beforeStart ? half + m_tipDistance : half - m_tipDistance;
  double id[16], m[16], step[16], shift[16];
  Tvx_Matrix4Identity(id);
  ads_point sc;
  Ldr_ToAds(m_storedChmStart, sc);
  // The stored chamfer line is laid level, shifted along itself, turned to the new angle and moved
  // to the new start; the shift is along the line only while it is level.
  Tvx_Matrix4RotateAbout(sc, -m_storedChmAngle, id, m);
  Translation(shiftAlong, 0, step);
  Tvx_Matrix4Multiply(step, m, m);
  Tvx_Matrix4RotateAbout(sc, m_chmAngle, m, m);
  Translation(m_chmStart.x - m_storedChmStart.x, m_chmStart.y - m_storedChmStart.y, shift);
  Tvx_Matrix4Multiply(shift, m, m);
  // Text and leader go through one matrix, so their positions relative to each other are kept.
  Transform({m_firstTextId, m_leaderId}, m);
  // FlipCentre and KeepsDirection use the present landing, so the members must be refreshed after
  // the transformation.
  ReadTextAndLeader();
  if (!KeepsDirection()) {
    double turn[16];
    ads_point c;
    Ldr_ToAds(FlipCentre(), c);
    Tvx_Matrix4RotateAbout(c, kPi, id, turn);
    // Here the text turns after the move, about the foot on the new landing, so it becomes
    // readable again when the landing has changed between left and right.
    Transform({m_firstTextId}, turn);
    ReadTextAndLeader();
  }
}

bool CChamferLineFit::ReadTextAndLeader() {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, m_firstTextId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  if (auto* text = AcDbMText::cast(entity)) {
    AcGePoint3dArray box;
    // Refreshes corners, contents and vertices together; whatever does not open leaves its members
    // at their earlier values.
    text->getBoundingPoints(box);
    if (TCHAR* c = Dim_GetMTextContents(text)) {
      m_contents = c;
      delete[] c;
    }
    if (box.length() >= 4) {
      m_textLL = box[2];
      m_textLR = box[3];
      m_textAngle = Angle(box[2], box[3]);
    }
  }
  entity->close();
  if (acdbOpenObject(entity, m_leaderId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  if (auto* leader = AcDbLeader::cast(entity)) {
    m_vertexCount = leader->numVertices();
    m_p0 = leader->vertexAt(0);
    m_p1 = leader->vertexAt(1);
    m_pBefore = leader->vertexAt(m_vertexCount - 2);
    m_pLast = leader->vertexAt(m_vertexCount - 1);
  }
  entity->close();
  return true;
}

bool CChamferLineFit::KeepsDirection() const {
  return SameSense(m_storedLandingAngle, Angle(m_pBefore, m_pLast));
}

AcGePoint3d CChamferLineFit::FlipCentre() const {
  AcGePoint3d middle = m_textLL + (m_textLR - m_textLL) / 2;
  AcGePoint3d foot = middle;
  Foot(m_pBefore, m_pLast, middle, foot);
  return foot;
}

int CChamferLineFit::TextSide() const {
  auto snap = [](double a) {
    // Snapping to the vertical and to 360° keeps small rounding errors from putting a direction on
    // the wrong side of the limits below.
    for (double t : {kPi / 2, 3 * kPi / 2, 2 * kPi})
      if (std::fabs(a - t) <= 0.001) return t;
    return a;
  };
  double d = snap(Angle(m_pBefore, m_pLast)), c = snap(m_textAngle);
  double e = std::fabs(c - d);
  // Text and landing must be parallel within 0.02 rad, in the same or the opposite direction;
  // otherwise 2 tells the caller not to touch the text.
  if (e > 0.02 && std::fabs(e - kPi) > 0.02) return 2;
  auto left = [](double a) { return a > kPi / 2 && a <= 3 * kPi / 2; };
  // Example: a landing at 180° with a text at 0° gives 0, and both at 0° give 1.
  return left(c) == left(d) ? 1 : 0;
}

void CChamferLineFit::AlignTextToLanding() {
  ReadTextAndLeader();
  int side = TextSide();
  ads_name name;
  // A text at an angle of its own is left where it is.
  if (side == 2 || m_firstTextId.isErased() || acdbGetAdsName(name, m_firstTextId) != Acad::eOk) return;
  ads_point ll, lr;
  Ldr_ToAds(m_textLL, ll);
  Ldr_ToAds(m_textLR, lr);
  Tvx_PlaceMTextBottom(name, ll, lr, side);
}

void CChamferLineFit::RewordChamferText(bool checkOnly) {
  CString prefix, chamfer, suffix;
  if (!Tvx_SplitChamferText(m_contents, &prefix, &chamfer, &suffix)) {
    m_chamferTextDiffers = true;
    return;
  }
  TCHAR scale[256] = L"DwgScale";
  Tvx_GetObjectScale(m_chamferLineId, scale);
  resbuf rb{};
  double s = 1.0;
  if (CString(scale) != L"DwgScale")
    s = (Tvx_GetVar(L"DIMSCALE", &rb) == RTNORM ? rb.resval.rreal : 1.0) * Tvx_GetScaleFactor(scale);
  // Avoids a division by zero when the scale has no usable factor.
  if (s == 0.0) s = 1.0;
  int dimdec = Tvx_GetVar(L"DIMDEC", &rb) == RTNORM ? rb.resval.rint : 2;
  // The old text is compared with the stored length. If it did not agree before the edit, its size
  // was written by hand, so it is kept and only marked as different.
  if (!Tvx_IsNearZero(_wtof(chamfer.Mid(1)) - m_storedChmLength / std::sqrt(2.0) / s, dimdec)) {
    m_chamferTextDiffers = true;
    return;
  }
  m_chamferTextDiffers = false;
  if (checkOnly) return;
  int unit = Tvx_GetVar(L"DIMUNIT", &rb) == RTNORM ? rb.resval.rint : 2;
  TCHAR size[81] = L"";
  acdbRToS(m_chmLength / std::sqrt(2.0) / s, unit, dimdec, size);
  // The text around the size is kept. For example, a text "C2" on a line of 2.828 becomes "C3"
  // when the line grows to 4.243, subject to DIMUNIT and DIMDEC.
  CString contents = prefix + L"C" + size + suffix;
  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, m_firstTextId, AcDb::kForWrite) != Acad::eOk) {
    OpenFailed();
    return;
  }
  text->setContents(contents);
  text->close();
}

void CChamferLineFit::FitLandingToNewText() {
  AcGePoint3dArray box;
  if (!ReadBox(m_firstTextId, box)) return;
  // m_textLL and m_textLR still hold the corners from before the rewording, so no
  // ReadTextAndLeader may come between that step and this one.
  double oldWidth = m_textLL.distanceTo(m_textLR), newWidth = box[2].distanceTo(box[3]);
  // The landing grows or shrinks by the change in text width: a text going from 10 to 13 turns a
  // landing of 15 into 18.
  double length = m_pBefore.distanceTo(m_pLast) + newWidth - oldWidth;
  if (m_vertexCount == 2 && length < m_minLanding) length = m_minLanding;
  m_pLast = Polar(m_pBefore, Angle(m_pBefore, m_pLast), length);
  Leader_SetVertex(m_leaderId, m_vertexCount, m_pLast);
  m_textLL = box[2];
  m_textLR = box[3];
}

void CChamferLineFit::EraseExtensionLine() {
  if (m_chamferSubLineId.isNull()) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, m_chamferSubLineId, AcDb::kForWrite) == Acad::eOk) {
    entity->erase();
    entity->close();
  } else {
    OpenFailed();
  }
  // Cleared so that WriteXdata records no link to the erased line.
  m_chamferSubLineId = AcDbObjectId();
}

void CChamferLineFit::FitLanding() {
  // Ldr_LandingEnd takes corners for two texts, so the single text is given twice.
  const AcGePoint3d corners[4] = {m_textLL, m_textLR, m_textLL, m_textLR};
  m_pLast = Ldr_LandingEnd(corners, m_pBefore, m_pLast, m_landingGap, m_vertexCount == 2 ? m_minLanding : 0.0);
  Leader_SetVertex(m_leaderId, m_vertexCount, m_pLast);
}

void CChamferLineFit::UpdateExtensionLine() {
  AcGePoint3d from, to;
  // The end points of the sub-line are not kept here, since the record takes its points from
  // elsewhere.
  m_extNeeded =
      UpdateExtension(m_chmStart, m_chmEnd, m_p0, m_extStep, m_extOffset, m_leaderId, m_chamferLineId, m_chamferSubLineId,
                      from, to);
}

void CChamferLineFit::WriteXdata() {
  // Reads the entities once more, because FitLanding changes the leader without updating m_p1 and
  // the record must hold what is in the drawing.
  ReadTextAndLeader();
  AcGePoint3dArray vertices;
  vertices.append(m_p0);
  vertices.append(m_vertexCount == 2 ? m_pLast : m_p1);
  if (m_vertexCount > 2) {
    vertices.append(m_pBefore);
    vertices.append(m_pLast);
  }
  TvxLeaderRecord r;
  Leader_SetRecordVertices(vertices, r);
  // The present chamfer line becomes the stored one, against which the next edit measures length,
  // angle and tip distance.
  Ldr_ToAds(m_chmStart, r.points[kLdrChmStartPoint]);
  Ldr_ToAds(m_chmEnd, r.points[kLdrChmEndPoint]);
  Ldr_ToAds(m_textLL, r.points[kLdrTextLU]);
  Ldr_ToAds(m_textLR, r.points[kLdrTextRU]);
  r.leaderType = m_leaderType;
  if (m_leaderId.isNull() || m_leaderId.isErased()) return;
  Leader_WriteAnnotation(m_leaderId, m_firstTextId, m_secondTextId, m_chamferLineId, m_chamferSubLineId, r);
  if (m_leaderType.CompareNoCase(L"CHMFER") == 0) {
    TCHAR scale[256] = L"DwgScale";
    Tvx_GetObjectScale(m_leaderId, scale);
    // Uses the flag left by RewordChamferText, so that call has to come before this one.
    int kind = m_chamferTextDiffers ? 2 : (CString(scale).CompareNoCase(L"DWGSCALE") != 0 ? 1 : 0);
    Tvx_ApplyDimElementStyleIds(m_chamferLineId, m_leaderId, m_chamferSubLineId, m_firstTextId, kind);
  }
  // With the ids cleared, another Run on this object stops at the first check in ReadCurrent.
  m_firstTextId = m_secondTextId = m_leaderId = m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
}
