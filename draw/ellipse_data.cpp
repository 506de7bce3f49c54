#include "ellipse_data.h"

#include <cmath>

#include "draw_utils.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcGePoint3d ToWcs(const AcGePoint3d& ucs) {
  ads_point in = {ucs.x, ucs.y, ucs.z}, out;
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

double Normal(double angle) {
  return Tvx_NormalizeAngle(angle, 6);
}

// The centre plus the vector (length, 0) turned by the angle, z 0.
AcGePoint3d RotatedEnd(const AcGePoint3d& centre, double length, double angle) {
  ads_point c = {centre.x, centre.y, centre.z}, v = {length, 0, 0}, p;
  Tvx_RotatePoint(c, angle, v, p);
  return AcGePoint3d(p[0], p[1], p[2]);
}

}  // namespace

CEllipseDt::~CEllipseDt() {
  DeleteEllipse();
}

void CEllipseDt::Reset() {
  DeleteEllipse();
  m_ptCenter = m_ptAxisStart = m_ptAxisEnd = AcGePoint3d::kOrigin;
  m_dOtherAxis = m_dRotation = m_dIsoDiameter = m_dStartAngle = m_dEndAngle = 0;
  m_nRule = 0;
}

void CEllipseDt::SetCenter(const AcGePoint3d& ucs) {
  m_ptCenter = ToWcs(ucs);
}

void CEllipseDt::SetAxisStart(const AcGePoint3d& ucs) {
  m_ptAxisStart = ToWcs(ucs);
}

bool CEllipseDt::SetAxisEnd(const AcGePoint3d& ucs) {
  AcGePoint3d end = ToWcs(ucs);
  if (end.distanceTo(m_ptAxisStart) < 1e-6) return false;
  m_ptAxisEnd = end;
  m_ptCenter.set((m_ptAxisStart.x + end.x) / 2, (m_ptAxisStart.y + end.y) / 2, 0);
  return true;
}

bool CEllipseDt::SetAxisEndFromCenter(const AcGePoint3d& ucs) {
  AcGePoint3d p = ToWcs(ucs);
  if (2 * p.distanceTo(m_ptCenter) < 1e-6) return false;
  m_ptAxisStart = p;
  m_ptAxisEnd.set(2 * m_ptCenter.x - p.x, 2 * m_ptCenter.y - p.y, 2 * m_ptCenter.z - p.z);
  return true;
}

void CEllipseDt::SetOtherAxisDistance(double distance) {
  m_dOtherAxis = 2 * distance;
  m_nRule = 1;
}

double CEllipseDt::FoldRotation(double angle) {
  double a = Normal(angle);
  if (a - kPi > 1e-6) a -= kPi;
  if (a - kPi / 2 > 1e-6) a -= kPi;
  return std::fabs(a);
}

void CEllipseDt::SetRotation(double angle) {
  m_dRotation = FoldRotation(angle);
  m_nRule = 2;
}

void CEllipseDt::SetIsoDiameter(double diameter) {
  m_dIsoDiameter = diameter;
  m_nRule = 3;
}

void CEllipseDt::SetStartParam(double param) {
  if (m_pEllipse) m_dStartAngle = m_pEllipse->angleAtParam(param);
}

void CEllipseDt::SetEndParam(double param) {
  if (m_pEllipse) m_dEndAngle = m_pEllipse->angleAtParam(param);
}

void CEllipseDt::SetIncludedAngle(double angle) {
  m_dEndAngle = Normal(m_dStartAngle + angle);
}

double CEllipseDt::GetAxisLength() const {
  return m_ptAxisStart.distanceTo(m_ptAxisEnd);
}

double CEllipseDt::GetFirstAxisAngle() const {
  return Normal(std::atan2(m_ptAxisStart.y - m_ptCenter.y, m_ptAxisStart.x - m_ptCenter.x));
}

double CEllipseDt::GetMajorDiameter() const {
  return m_pEllipse ? 2 * m_pEllipse->majorRadius() : 0;
}

double CEllipseDt::GetMinorDiameter() const {
  return m_pEllipse ? 2 * m_pEllipse->minorRadius() : 0;
}

double CEllipseDt::GetAxisAngle() const {
  if (!m_pEllipse) return 0;
  AcGeVector3d v = m_pEllipse->majorAxis();
  return Normal(std::atan2(v.y, v.x));
}

AcGeVector3d CEllipseDt::GetMajorAxis() const {
  return m_pEllipse ? m_pEllipse->majorAxis() : AcGeVector3d(0, 0, 0);
}

double CEllipseDt::ParamAtAngle(double angle) const {
  return m_pEllipse ? m_pEllipse->paramAtAngle(angle) : 0;
}

double CEllipseDt::IsoAxisAngle(int isoPair, double ucsXdirX) {
  double a = std::acos(std::max(-1.0, std::min(1.0, ucsXdirX)));
  switch (isoPair) {
    case 0:
      return Normal(a + 5.235987755982989);
    case 1:
      return Normal(a + kPi);
    case 2:
      return Normal(a + 4.1887902047863905);
    default:
      return a;
  }
}

bool CEllipseDt::MakeEllipse() {
  DeleteEllipse();
  if (m_nRule == 0) return false;
  AcGeVector3d major;
  double ratio = 1;
  if (m_nRule == 1) {
    double length = GetAxisLength();
    if (Tvx_IsPositive(m_dOtherAxis - length, 6)) {
      ratio = length / m_dOtherAxis;
      double angle = Normal(GetFirstAxisAngle() + kPi / 2);
      major = RotatedEnd(m_ptCenter, m_dOtherAxis / 2, angle) - m_ptCenter;
    } else {
      ratio = length > 0 ? m_dOtherAxis / length : 0;
      major = m_ptAxisStart - m_ptCenter;
    }
  } else if (m_nRule == 2) {
    major = m_ptAxisStart - m_ptCenter;
    ratio = std::cos(m_dRotation);
  } else {
    double d = m_dIsoDiameter;
    double m = 2 * std::sqrt(0.375) * d;
    ratio = m > 0 ? (2 * d / std::sqrt(8.0)) / m : 0;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    double xdirX = db ? db->ucsxdir().x : 1;
    int pair = 0;
    resbuf rb{};
    if (acedGetVar(L"SNAPISOPAIR", &rb) == RTNORM && rb.restype == RTSHORT) pair = rb.resval.rint;
    major = RotatedEnd(m_ptCenter, m / 2, IsoAxisAngle(pair, xdirX)) - m_ptCenter;
  }
  AcGeVector3d normal;
  Tvx_GetUcsNormal(normal, nullptr);
  auto* ellipse = new AcDbEllipse();
  if (ellipse->set(m_ptCenter, normal, major, ratio, 0, 6.283185307179586) != Acad::eOk) {
    delete ellipse;
    return false;
  }
  m_pEllipse = ellipse;
  return true;
}

bool CEllipseDt::ApplyArcAngles() {
  return m_pEllipse && m_pEllipse->setStartAngle(m_dStartAngle) == Acad::eOk &&
         m_pEllipse->setEndAngle(m_dEndAngle) == Acad::eOk;
}

bool CEllipseDt::AppendEllipse(AcDbObjectId* id) {
  if (!m_pEllipse) return false;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    DeleteEllipse();
    return false;
  }
  AcDbObjectId added;
  if (space->appendAcDbEntity(added, m_pEllipse) != Acad::eOk) {
    space->close();
    DeleteEllipse();
    return false;
  }
  m_pEllipse->close();
  space->close();
  m_pEllipse = nullptr;
  if (id) *id = added;
  return true;
}

void CEllipseDt::DeleteEllipse() {
  delete m_pEllipse;
  m_pEllipse = nullptr;
}
