/*
 * Fits a leader's landing to the measured boxes of its one or two texts, pins each text to the box
 * corner that suits the landing's direction, and stores the resulting geometry as the leader's
 * records. CLeaderFit::Run drives this in a fixed order: ReadGeometry fills the corners and
 * vertices, FitLanding derives m_newEnd from them, and AlignTexts and WriteXdata both depend on
 * that point. Control held alone removes the records instead; Tab leaves leader and texts where
 * they are but still writes the records. The free functions are matrix, angle and placement
 * helpers that need no CLeaderFit object.
 */
#include "leader_fit.h"

#include <cmath>

#include "dim_docdata.h"
#include "dim_helpers.h"
#include "tvx_dimprops.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double Angle(const AcGePoint3d& from, const AcGePoint3d& to) {
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
}

// An angle within 0.001 of a quarter turn's boundary is taken as that boundary.
double SnapAngle(double a) {
  // Rounding noise at a boundary would otherwise flip ReadsRight: 1.5712 becomes pi/2 and still
  // reads right, while unsnapped it would not. Zero needs no target, since angles just above 0 and
  // just below 2 pi read the same way.
  for (double target : {kPi / 2, 3 * kPi / 2, 2 * kPi})
    if (std::fabs(a - target) <= 0.001) return target;
  return a;
}

// Reads the text's sense: true when the angle does not lie in (pi/2, 3pi/2].
bool ReadsRight(double a) {
  return !(a > kPi / 2 && a <= 3 * kPi / 2);
}

void OpenFailed() {
  acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
}

// Perpendicular foot of x on the infinite line through p and q, worked out in XY with p's z. The
// parameter t is not clamped, so for p (0,0), q (10,0), x (12,3) it is 1.2 and the foot (12,0)
// lies beyond q.
AcGePoint3d FootOn(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& x) {
  AcGeVector3d d = q - p;
  double len2 = d.x * d.x + d.y * d.y;
  if (len2 < 1e-20) return AcGePoint3d(0, 0, 0);
  double t = ((x.x - p.x) * d.x + (x.y - p.y) * d.y) / len2;
  return AcGePoint3d(p.x + t * d.x, p.y + t * d.y, p.z);
}

}  // namespace

// Translations sit in elements 3 and 7, so the product reads right to left: in first, then centre
// to origin, turn, and back. With centre (10,0) and a quarter turn, (12,0) goes to (2,0), (0,2)
// and finally (10,2). Tvx_Matrix4Multiply must accept m as both operand and result.
void Tvx_Matrix4RotateAbout(const ads_point centre, double angle, const double in[16], double out[16]) {
  double to[16], rot[16], back[16], m[16];
  Tvx_Matrix4Identity(to);
  Tvx_Matrix4Identity(rot);
  Tvx_Matrix4Identity(back);
  to[3] = centre[0];
  to[7] = centre[1];
  back[3] = -centre[0];
  back[7] = -centre[1];
  rot[0] = std::cos(angle);
  rot[1] = -std::sin(angle);
  rot[4] = std::sin(angle);
  rot[5] = std::cos(angle);
  Tvx_Matrix4Multiply(to, rot, m);
  Tvx_Matrix4Multiply(m, back, m);
  Tvx_Matrix4Multiply(m, in, out);
}

void Ldr_ToAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

AcGePoint3d Ldr_FromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

// Returns 1 when both angles read the same way, 0 when they read opposite ways, and 2 when the
// directions are not parallel. Landing 0 with text pi gives 0.
int Chm_TextFacesLeader(double e, double t) {
  e = SnapAngle(e);
  t = SnapAngle(t);
  double d = std::fabs(t - e);
  // The 2 pi test catches the wrap: 0.01 and 6.28 differ by 6.27, yet are nearly the same
  // direction.
  if (d > 0.02 && std::fabs(d - kPi) > 0.02 && std::fabs(d - 2 * kPi) > 0.02) return 2;
  return ReadsRight(e) == ReadsRight(t) ? 1 : 0;
}

// Takes the answer of Chm_TextFacesLeader; 2 leaves the text alone. Attachment (group 71, 7 bottom
// left or 9 bottom right) and insertion point (group 10) must change together, because the point
// is where the attachment corner lies.
void Tvx_PlaceMTextBottom(const ads_name text, const ads_point lowerLeft, const ads_point lowerRight, int answer) {
  if (answer != 0 && answer != 1) return;
  resbuf* list = acdbEntGet(text);
  if (!list) return;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 71) {
      rb->resval.rint = static_cast<short>(answer == 1 ? 7 : 9);
    } else if (rb->restype == 10) {
      const double* p = answer == 1 ? lowerLeft : lowerRight;
      for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
    }
  }
  acdbEntMod(list);
  acutRelRb(list);
}

void Tvx_PlaceMTextTop(AcDbObjectId text, bool left) {
  AcDbMText* mtext = nullptr;
  if (text.isNull() || acdbOpenObject(mtext, text, AcDb::kForWrite) != Acad::eOk) return;
  AcGePoint3dArray box;
  mtext->getBoundingPoints(box);
  // The box is measured before the attachment changes, so the new location is the corner the text
  // already occupies. Points 0 and 1 are the top left and top right.
  if (box.length() >= 4) {
    mtext->setAttachment(left ? AcDbMText::kTopLeft : AcDbMText::kTopRight);
    mtext->setLocation(left ? box[0] : box[1]);
  }
  mtext->close();
}

bool Tvx_IsControlAlone() {
  if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0) return false;
  // A failed keyboard read counts as Control alone. The table also covers mouse buttons, so one
  // recorded as held makes the answer false.
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return true;
  for (int vk = 0; vk < 256; ++vk) {
    // The left and right Control keys are the Control key itself.
    if (vk == VK_CONTROL || vk == VK_LCONTROL || vk == VK_RCONTROL) continue;
    if (state[vk] & 0x80) return false;
  }
  return true;
}

bool Tvx_IsTabDown() {
  return (GetAsyncKeyState(VK_TAB) & 0x8000) != 0;
}

// The busy mark lasts as long as the object, so the edits made by Run fall under it on each of its
// exits.
CLeaderFit::CLeaderFit() {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(1);
}

CLeaderFit::~CLeaderFit() {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->SetAssocBusy(0);
}

void CLeaderFit::Run() {
  if (Tvx_IsControlAlone()) {
    Tvx_RemoveAppXdata(m_leaderId, TVX_LEADER_APP);
    return;
  }
  if (!ReadGeometry()) return;
  if (!Tvx_IsTabDown()) {
    FitLanding(true);
    AlignTexts();
  } else {
    // The leader is not moved, but WriteXdata still needs m_newEnd.
    FitLanding(false);
  }
  WriteXdata();
}

bool CLeaderFit::ReadGeometry() {
  // Closes the entity on each path and leaves m_contents with the text read last, which the
  // chamfer check below uses.
  auto readText = [&](AcDbObjectId id, AcGePoint3d& ll, AcGePoint3d& lr, double& angle, AcGePoint3d* ul,
                      AcGePoint3d* ur) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      OpenFailed();
      return false;
    }
    AcDbMText* text = AcDbMText::cast(entity);
    if (!text) {
      entity->close();
      return false;
    }
    AcGePoint3dArray box;
    text->getBoundingPoints(box);
    if (TCHAR* contents = Dim_GetMTextContents(text)) {
      m_contents = contents;
      delete[] contents;
    }
    text->close();
    if (box.length() < 4) return false;
    ll = box[2];
    lr = box[3];
    if (ul) *ul = box[0];
    if (ur) *ur = box[1];
    angle = Angle(ll, lr);
    return true;
  };
  if (!m_firstTextId.isNull() && !readText(m_firstTextId, m_firstLL, m_firstLR, m_firstAngle, nullptr, nullptr))
    return false;
  if (!m_secondTextId.isNull() &&
      !readText(m_secondTextId, m_secondLL, m_secondLR, m_secondAngle, &m_secondUL, &m_secondUR))
    return false;
  // A lone text lends its corners to the absent one, so ComputeLandingEnd can always use four
  // corners. WriteXdata tests the ids, so the borrowed corners are not recorded.
  if (m_firstTextId.isNull()) {
    m_firstLL = m_secondLL;
    m_firstLR = m_secondLR;
  } else if (m_secondTextId.isNull()) {
    m_secondLL = m_firstLL;
    m_secondLR = m_firstLR;
  }

  AcDbEntity* entity = nullptr;
  if (m_leaderId.isNull() || acdbOpenObject(entity, m_leaderId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  AcDbLeader* leader = AcDbLeader::cast(entity);
  if (!leader || leader->numVertices() < 2) {
    entity->close();
    return false;
  }
  // With two vertices, m_vertex1 and m_vertexLast are the same point and m_vertexBefore is vertex
  // 0.
  m_vertexCount = leader->numVertices();
  m_vertex1 = leader->vertexAt(1);
  m_vertexBefore = leader->vertexAt(m_vertexCount - 2);
  m_vertexLast = leader->vertexAt(m_vertexCount - 1);
  m_landingGap = 0.7 * leader->dimscale();
  m_minLanding = 2.5 * leader->dimasz() * leader->dimscale();
  leader->close();

  if (m_leaderType.CompareNoCase(L"CHMFER") == 0) {
    CString prefix, chamfer, suffix;
    if (!Tvx_SplitChamferText(m_contents, &prefix, &chamfer, &suffix)) {
      m_chamferTextEdited = true;
    } else {
      TCHAR scale[256] = L"DwgScale";
      Tvx_GetObjectScale(m_leaderId, scale);
      double factor = 1.0;
      if (CString(scale).CompareNoCase(L"DwgScale") != 0) {
        resbuf rb{};
        double dimscale = acedGetVar(L"DIMSCALE", &rb) == RTNORM ? rb.resval.rreal : 1.0;
        factor = dimscale * Tvx_GetScaleFactor(scale);
      }
      resbuf rb{};
      int dimdec = acedGetVar(L"DIMDEC", &rb) == RTNORM ? rb.resval.rint : 2;
      dimdec = dimdec < 0 ? 0 : (dimdec > 8 ? 8 : dimdec);
      double size = m_chamferStart.distanceTo(m_chamferEnd);
      double value = _wtof(chamfer.Mid(1));
      // The stated size is the leg of a 45 degree chamfer, so the line's length is divided by the
      // root of two. A line from (0,0) to (5,5) gives 5, or 2.5 with factor 2.
      double expected = factor != 0.0 ? size / std::sqrt(2.0) / factor : size / std::sqrt(2.0);
      // One unit in the last displayed decimal counts as edited: with DIMDEC 2, a difference of
      // 0.004 passes and 0.02 does not.
      m_chamferTextEdited = std::fabs(value - expected) >= std::pow(10.0, -dimdec);
    }
  }
  return true;
}

// Extends the landing from start to the farthest corner foot plus gap, raised to minimum when that
// is positive. With feet at most 12 away and gap 0.7 the length is 12.7, or 15 with minimum 15.
// The direction follows that foot, so the landing turns round when the text lies behind start.
AcGePoint3d Ldr_LandingEnd(const AcGePoint3d corners[4], const AcGePoint3d& start, const AcGePoint3d& end,
                           double gap, double minimum) {
  AcGePoint3d farthest(0, 0, 0);
  double best = -1.0;
  for (int i = 0; i < 4; ++i) {
    AcGePoint3d foot = FootOn(start, end, corners[i]);
    double d = foot.distanceTo(start);
    if (d >= best) {
      best = d;
      farthest = foot;
    }
  }
  AcGeVector3d dir = farthest - start;
  // When the farthest foot coincides with start, the old direction is used, then the X axis, so
  // that normalize never gets a zero vector.
  if (dir.length() < 1e-12) dir = end - start;
  if (dir.length() < 1e-12) dir = AcGeVector3d::kXAxis;
  dir.normalize();
  double length = best + gap;
  if (minimum > 0.0 && length < minimum) length = minimum;
  return start + dir * length;
}

void CLeaderFit::ComputeLandingEnd() {
  const AcGePoint3d corners[4] = {m_firstLL, m_firstLR, m_secondLL, m_secondLR};
  // In a two-vertex leader the landing is the whole leader, so only there does the minimum length
  // apply.
  m_newEnd = Ldr_LandingEnd(corners, m_vertexBefore, m_vertexLast, m_landingGap,
                            m_vertexCount == 2 ? m_minLanding : 0.0);
}

void CLeaderFit::MoveLastVertex() {
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, m_leaderId, AcDb::kForWrite) != Acad::eOk) {
    OpenFailed();
    return;
  }
  leader->setVertexAt(m_vertexCount - 1, m_newEnd);
  leader->close();
}

void CLeaderFit::FitLanding(bool move) {
  ComputeLandingEnd();
  if (move) MoveLastVertex();
}

// Picks the text side nearest the landing's start: landing and text both at 0 give left, landing
// pi with text 0 gives right. Directions that are not parallel keep the present attachment.
CLeaderFit::Side CLeaderFit::TextSide(double landingAngle, double textAngle) {
  switch (Chm_TextFacesLeader(landingAngle, textAngle)) {
    case 1:
      return kLeft;
    case 0:
      return kRight;
    default:
      return kKeep;
  }
}

// The upper text is held by a bottom corner and the lower by a top one, so added lines grow away
// from the landing. The corners come from ReadGeometry, so the texts must not have moved since.
void CLeaderFit::AlignText(AcDbObjectId id, bool upper, Side side) {
  if (side == kKeep || id.isNull() || id.isErased()) return;
  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, id, AcDb::kForWrite) != Acad::eOk) return;
  bool left = side == kLeft;
  if (upper) {
    text->setAttachment(left ? AcDbMText::kBottomLeft : AcDbMText::kBottomRight);
    text->setLocation(left ? m_firstLL : m_firstLR);
  } else {
    text->setAttachment(left ? AcDbMText::kTopLeft : AcDbMText::kTopRight);
    text->setLocation(left ? m_secondUL : m_secondUR);
  }
  text->close();
}

void CLeaderFit::AlignTexts() {
  // Measured to the new end, as the fit may have reversed the landing.
  double landing = Angle(m_vertexBefore, m_newEnd);
  if (!m_firstTextId.isNull()) AlignText(m_firstTextId, true, TextSide(landing, m_firstAngle));
  if (!m_secondTextId.isNull()) AlignText(m_secondTextId, false, TextSide(landing, m_secondAngle));
}

void CLeaderFit::ComputeFramePoints(ads_point second, ads_point before, ads_point last) {
  // Here vertex 1 is the moved end, so it must be updated before the first segment's angle is
  // taken.
  if (m_vertexCount == 2) m_vertex1 = m_newEnd;
  ads_point base, v1, vb, vl;
  Ldr_ToAds(m_basePoint, base);
  Ldr_ToAds(m_vertex1, v1);
  Ldr_ToAds(m_vertexBefore, vb);
  Ldr_ToAds(m_newEnd, vl);
  double a = Angle(m_basePoint, m_vertex1);
  Tvx_RotateVector(base, a, v1, second);
  Tvx_RotateVector(base, a, vb, before);
  Tvx_RotateVector(base, a, vl, last);
}

void CLeaderFit::WriteXdata() {
  if (m_firstTextId.isNull() && m_secondTextId.isNull()) return;
  TvxLeaderRecord r;
  // Must run before m_vertex1 is stored below, since it may replace that point.
  ComputeFramePoints(r.points[kLdrSecondPoint], r.points[kLdrBeforePoint], r.points[kLdrLastPoint]);
  Ldr_ToAds(m_basePoint, r.points[kLdrBasePoint]);
  Ldr_ToAds(m_vertex1, r.points[kLdrSecondBasePoint]);
  Ldr_ToAds(m_chamferStart, r.points[kLdrChmStartPoint]);
  Ldr_ToAds(m_chamferEnd, r.points[kLdrChmEndPoint]);
  if (!m_firstTextId.isNull()) {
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
    TCHAR scale[256] = L"DwgScale";
    Tvx_GetObjectScale(m_leaderId, scale);
    // An edited size takes precedence over the leader having its own scale.
    int look = m_chamferTextEdited ? 2 : (CString(scale).CompareNoCase(L"DWGSCALE") != 0 ? 1 : 0);
    Tvx_ApplyDimElementStyleIds(m_chamferLineId, m_leaderId, m_chamferSubLineId,
                                m_firstTextId.isNull() ? m_secondTextId : m_firstTextId, look);
  }
  // The ids are spent after writing; another Run needs them set again, or ReadGeometry fails on
  // the null leader.
  m_firstTextId = m_secondTextId = m_leaderId = m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
}
