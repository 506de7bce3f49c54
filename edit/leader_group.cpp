#include "leader_group.h"

#include <cmath>
#include <vector>

#include "tvx_numeric.h"
#include "tvx_xdata.h"

namespace {

const TCHAR kLeaderApp[] = L"TVXLEADER";
const TCHAR kChildApp[] = L"TVXLEADERCHILD";
constexpr double kPi = 3.14159265358979323846;

bool IsAbsent(const CString& handle) {
  return handle.IsEmpty() || handle == L"0";
}

bool SameHandle(const CString& a, const CString& b) {
  return a.CompareNoCase(b) == 0;
}

// The live object of a handle in the working drawing; the null id for "0", empty, unknown or erased.
AcDbObjectId LiveObject(const TCHAR* handle) {
  AcDbObjectId id;
  if (!handle || !*handle || CString(handle) == L"0") return id;
  if (!Tvx_HandleToId(handle, id)) return AcDbObjectId();
  return id;
}

double AngleOf(const AcGePoint3d& from, const AcGePoint3d& to) {
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
}

AcGePoint3d Polar(const AcGePoint3d& from, double angle, double distance) {
  return AcGePoint3d(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z);
}

void ToAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

AcGePoint3d FromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

// The point relative to the centre in the frame turned by the angle (z 0).
AcGePoint3d InFrame(const AcGePoint3d& centre, double angle, const AcGePoint3d& point) {
  ads_point c, p, v;
  ToAds(centre, c);
  ToAds(point, p);
  Tvx_RotateVector(c, angle, p, v);
  return FromAds(v);
}

AcGePoint3d OutOfFrame(const AcGePoint3d& centre, double angle, const AcGePoint3d& vector) {
  ads_point c, v, p;
  ToAds(centre, c);
  ToAds(vector, v);
  Tvx_RotatePoint(c, angle, v, p);
  return FromAds(p);
}

// The foot of the perpendicular from X on the line through P and Q.
AcGePoint3d FootOnLine(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& x) {
  double dx = q.x - p.x, dy = q.y - p.y;
  double len2 = dx * dx + dy * dy;
  if (len2 < 1e-20) return p;
  double t = ((x.x - p.x) * dx + (x.y - p.y) * dy) / len2;
  return AcGePoint3d(p.x + t * dx, p.y + t * dy, p.z);
}

double Dist2d(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

CString XdataText(const resbuf* xdata, const TCHAR* key) {
  return Tvx_GetXdataString(xdata, key, L"");
}

class WriteLock {
 public:
  WriteLock() : doc_(acDocManager->curDocument()) {
    locked_ = doc_ && acDocManager->lockDocument(doc_, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
  }
  ~WriteLock() {
    if (locked_) acDocManager->unlockDocument(doc_);
  }
  bool ok() const { return locked_; }

 private:
  AcApDocument* doc_;
  bool locked_ = false;
};

}  // namespace

bool Tvx_SetXdataByHandle(const TCHAR* handle, const resbuf* xdata) {
  AcDbObjectId id = LiveObject(handle);
  if (id.isNull()) return false;
  WriteLock lock;
  if (!lock.ok()) return false;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  bool ok = object->setXData(xdata) == Acad::eOk;
  object->close();
  return ok;
}

void Tvx_RemoveXdataByHandle(const TCHAR* handle, const TCHAR* appName) {
  resbuf* list = acutBuildList(1001, appName, 0);
  Tvx_SetXdataByHandle(handle, list);
  acutRelRb(list);
}

// ---- collecting ----

CLeaderGroup::CLeaderGroup(AcDbObjectId seed, double s, double dimScale, double extBeyond, double extOffset)
    : m_dScale(s), m_dDimScale(dimScale), m_dExtBeyond(extBeyond), m_dExtOffset(extOffset) {
  m_bValid = Absorb(seed);
}

bool CLeaderGroup::Absorb(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool taken = false;
  if (auto* leader = AcDbLeader::cast(entity))
    taken = AbsorbLeader(leader);
  else if (AcDbMText::cast(entity))
    taken = AbsorbMember(entity, m_firstText, m_bFirstText, m_secondText, m_bSecondText);
  else if (AcDbLine::cast(entity))
    taken = AbsorbMember(entity, m_chamferLine, m_bChamferLine, m_chamferSubLine, m_bChamferSubLine);
  entity->close();
  return taken;
}

bool CLeaderGroup::AbsorbLeader(AcDbLeader* leader) {
  if (!m_leaderHandle.IsEmpty()) return false;
  resbuf* xdata = leader->xData(kLeaderApp);
  if (!xdata) return false;
  CString own = Tvx_IdToHandleText(leader->objectId());
  if (!m_pendingLeader.IsEmpty() && !SameHandle(m_pendingLeader, own)) {
    acutRelRb(xdata);
    return false;
  }
  CString first = XdataText(xdata, L"FIRSTTEXT"), second = XdataText(xdata, L"SECONDTEXT");
  CString line = XdataText(xdata, L"CHMFERLINE"), subLine = XdataText(xdata, L"CHMFERSUBLINE");
  CString type = XdataText(xdata, L"LEADERTYPE");
  acutRelRb(xdata);

  // Members met before their leader must be the ones its record names.
  bool flags[4] = {false, false, false, false};
  auto place = [](const CString& member, const CString& a, const CString& b, bool& flagA, bool& flagB) {
    if (member.IsEmpty()) return true;
    if (SameHandle(member, a)) return flagA = true;
    if (SameHandle(member, b)) return flagB = true;
    return false;
  };
  if (!place(m_firstText, first, second, flags[0], flags[1]) ||
      !place(m_secondText, first, second, flags[0], flags[1]) ||
      !place(m_chamferLine, line, subLine, flags[2], flags[3]) ||
      !place(m_chamferSubLine, line, subLine, flags[2], flags[3]))
    return false;

  m_bFirstText = flags[0];
  m_bSecondText = flags[1];
  m_bChamferLine = flags[2];
  m_bChamferSubLine = flags[3];
  m_firstText = first;
  m_secondText = second;
  m_chamferLine = line;
  m_chamferSubLine = subLine;
  m_leaderType = type;
  m_leaderId = leader->objectId();
  m_leaderHandle = own;
  m_pendingLeader.Empty();
  m_nVertices = leader->numVertices();
  if (m_nVertices > 0) {
    m_firstVertex = leader->vertexAt(0);
    m_lastVertex = leader->vertexAt(m_nVertices - 1);
    m_beforeLastVertex = leader->vertexAt(m_nVertices >= 2 ? m_nVertices - 2 : 0);
  }
  return true;
}

bool CLeaderGroup::AbsorbMember(AcDbEntity* member, CString& slot1, bool& flag1, CString& slot2, bool& flag2) {
  resbuf* xdata = member->xData(kChildApp);
  if (!xdata) return false;
  CString own = Tvx_IdToHandleText(member->objectId());
  CString leader = XdataText(xdata, L"LEADER");
  acutRelRb(xdata);
  if (!m_leaderHandle.IsEmpty()) {
    if (!SameHandle(leader, m_leaderHandle)) return false;
    if (SameHandle(own, slot1)) return flag1 = true;
    if (SameHandle(own, slot2)) return flag2 = true;
    return false;
  }
  if (!m_pendingLeader.IsEmpty()) {
    if (!SameHandle(leader, m_pendingLeader)) return false;
    if (slot1.IsEmpty()) {
      slot1 = own;
    } else if (slot2.IsEmpty()) {
      slot2 = own;
    } else {
      return false;
    }
    return true;
  }
  m_pendingLeader = leader;
  slot1 = own;
  return true;
}

// ---- rescaling ----

void CLeaderGroup::Rescale() {
  AcGePoint3d newLast;
  if (ComputeLastVertex(newLast)) SetLastVertex(newLast);
  FitChamferSubLine();
}

bool CLeaderGroup::ComputeLastVertex(AcGePoint3d& newLast) {
  if (m_leaderHandle.IsEmpty() || (!m_bFirstText && !m_bSecondText)) return false;
  const AcGePoint3d p = m_beforeLastVertex, q = m_lastVertex;
  double a = AngleOf(p, q);
  bool scaleAlong = (m_leaderType == L"CHMFER" && m_nVertices == 3) || m_leaderType == L"LEADER_LEVEL";
  struct Foot {
    AcGePoint3d oldFoot, newFoot;
  };
  std::vector<Foot> feet;
  for (auto [flag, handle] : {std::pair{m_bFirstText, m_firstText}, std::pair{m_bSecondText, m_secondText}}) {
    if (!flag || IsAbsent(handle)) continue;
    Foot foot;
    if (RescaleText(handle, p, a, scaleAlong, foot.oldFoot, foot.newFoot)) feet.push_back(foot);
  }
  if (feet.empty()) return false;
  const Foot* chosen = &feet[0];
  if (feet.size() == 2 && Tvx_IsPositive(Dist2d(q, feet[0].oldFoot) - Dist2d(q, feet[1].oldFoot), 6))
    chosen = &feet[1];
  double e = Dist2d(q, chosen->oldFoot);
  newLast = Polar(chosen->newFoot, a, m_dScale * e);
  return true;
}

bool CLeaderGroup::RescaleText(const CString& handle, const AcGePoint3d& p, double a, bool scaleAlong,
                               AcGePoint3d& oldFoot, AcGePoint3d& newFoot) {
  AcDbObjectId id = LiveObject(handle);
  AcDbMText* text = nullptr;
  if (id.isNull() || acdbOpenObject(text, id, AcDb::kForWrite) != Acad::eOk) return false;
  AcGePoint3dArray before;
  text->getBoundingPoints(before);
  AcGePoint3d location = text->location();

  // The distance across the leader's last segment grows with the text; along it only for the
  // kinds whose text sits beside a bent leader.
  AcGePoint3d v = InFrame(p, a, location);
  v.y *= m_dScale;
  AcGePoint3d moved = OutOfFrame(p, a, v);
  if (scaleAlong) {
    double across = Tvx_NormalizeAngle(a - kPi / 2, 6);
    AcGePoint3d w = InFrame(p, across, moved);
    w.y *= m_dScale;
    moved = OutOfFrame(p, across, w);
  }
  text->setLocation(moved);
  text->setTextHeight(text->textHeight() * m_dScale);
  AcGePoint3dArray after;
  text->getBoundingPoints(after);
  text->close();
  if (before.length() < 4 || after.length() < 4) return false;

  AcGePoint3d q = m_lastVertex;
  AcGePoint3d footLeft = FootOnLine(p, q, before[2]), footRight = FootOnLine(p, q, before[3]);
  int corner = Tvx_IsPositive(Dist2d(footLeft, q) - Dist2d(footRight, q), 6) ? 3 : 2;
  oldFoot = corner == 2 ? footLeft : footRight;
  newFoot = FootOnLine(p, q, after[corner]);
  return true;
}

void CLeaderGroup::SetLastVertex(const AcGePoint3d& point) {
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, m_leaderId, AcDb::kForWrite) != Acad::eOk) return;
  leader->setVertexAt(m_nVertices - 1, point);
  leader->close();
}

void CLeaderGroup::FitChamferSubLine() {
  if (!m_bChamferLine || !m_bChamferSubLine || IsAbsent(m_chamferLine) || IsAbsent(m_chamferSubLine) ||
      m_leaderHandle.IsEmpty())
    return;
  AcDbLine* line = nullptr;
  AcDbObjectId lineId = LiveObject(m_chamferLine);
  if (lineId.isNull() || acdbOpenObject(line, lineId, AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d s = line->startPoint(), e = line->endPoint();
  line->close();
  double b = AngleOf(s, e);
  const AcGePoint3d& a = m_firstVertex;
  AcGePoint3d p1;
  if (!Tvx_IsPositive(Dist2d(s, a) - Dist2d(e, a), 6)) {
    b = Tvx_NormalizeAngle(b + kPi, 6);
    p1 = Polar(s, b, m_dExtBeyond);
  } else {
    p1 = Polar(e, b, m_dExtBeyond);
  }
  AcGePoint3d p2 = Polar(a, b, m_dExtOffset);
  AcDbLine* sub = nullptr;
  AcDbObjectId subId = LiveObject(m_chamferSubLine);
  if (subId.isNull() || acdbOpenObject(sub, subId, AcDb::kForWrite) != Acad::eOk) return;
  sub->setStartPoint(p1);
  sub->setEndPoint(p2);
  sub->close();
}

// ---- writing ----

void CLeaderGroup::Commit() {
  if (!m_leaderHandle.IsEmpty()) {
    if (!m_bFirstText) m_firstText.Empty();
    if (!m_bSecondText) m_secondText.Empty();
    if (!m_bChamferLine) m_chamferLine.Empty();
    if (!m_bChamferSubLine) m_chamferSubLine.Empty();
    if (!m_firstText.IsEmpty() || !m_secondText.IsEmpty()) {
      if (!m_chamferSubLine.IsEmpty() && m_chamferLine.IsEmpty()) {
        Tvx_RemoveXdataByHandle(m_chamferSubLine, kChildApp);
        m_chamferSubLine.Empty();
      }
      if (ReadGeometry()) {
        for (CString* h : {&m_firstText, &m_secondText, &m_chamferLine, &m_chamferSubLine})
          if (h->IsEmpty()) *h = L"0";
        acdbRegApp(kLeaderApp);
        ads_point base, secondBase, second, before, last, chmStart, chmEnd, lu, ru, ld, rd;
        ToAds(m_basePoint, base);
        ToAds(m_secondBasePoint, secondBase);
        ToAds(m_secondPoint, second);
        ToAds(m_beforePoint, before);
        ToAds(m_lastPoint, last);
        ToAds(m_chamferStart, chmStart);
        ToAds(m_chamferEnd, chmEnd);
        ToAds(m_textLU, lu);
        ToAds(m_textRU, ru);
        ToAds(m_textLD, ld);
        ToAds(m_textRD, rd);
        resbuf* record = acutBuildList(
            1001, kLeaderApp, 1000, L"MYHANDLE", 1005, static_cast<const TCHAR*>(m_leaderHandle), 1000,
            L"FIRSTTEXT", 1005, static_cast<const TCHAR*>(m_firstText), 1000, L"SECONDTEXT", 1005,
            static_cast<const TCHAR*>(m_secondText), 1000, L"CHMFERLINE", 1005,
            static_cast<const TCHAR*>(m_chamferLine), 1000, L"CHMFERSUBLINE", 1005,
            static_cast<const TCHAR*>(m_chamferSubLine), 1000, L"BASEPOINT", 1010, base, 1000,
            L"SECONDBASEPOINT", 1010, secondBase, 1000, L"SECONDPOINT", 1010, second, 1000, L"BEFOREPOINT",
            1010, before, 1000, L"LASTPOINT", 1010, last, 1000, L"CHMSTTPOINT", 1010, chmStart, 1000,
            L"CHMENDPOINT", 1010, chmEnd, 1000, L"TEXTPOINTLU", 1010, lu, 1000, L"TEXTPOINTRU", 1010, ru, 1000,
            L"TEXTPOINTLD", 1010, ld, 1000, L"TEXTPOINTRD", 1010, rd, 1000, L"LEADERTYPE", 1000,
            static_cast<const TCHAR*>(m_leaderType), 0);
        bool ok = record && Tvx_SetXdataByHandle(m_leaderHandle, record);
        if (record) acutRelRb(record);
        if (ok) {
          acdbRegApp(kChildApp);
          for (const CString* h : {&m_firstText, &m_secondText, &m_chamferLine, &m_chamferSubLine})
            ok = WriteChildXdata(*h) && ok;
        }
        if (ok) return;
      }
    }
  }
  Unlink();
}

bool CLeaderGroup::WriteChildXdata(const CString& handle) {
  if (IsAbsent(handle)) return true;
  resbuf* record = acutBuildList(1001, kChildApp, 1000, L"LEADER", 1005, static_cast<const TCHAR*>(m_leaderHandle),
                                 1000, L"MYHANDLE", 1005, static_cast<const TCHAR*>(handle), 0);
  bool ok = record && Tvx_SetXdataByHandle(handle, record);
  if (record) acutRelRb(record);
  return ok;
}

void CLeaderGroup::Unlink() {
  Tvx_RemoveXdataByHandle(m_leaderHandle, kLeaderApp);
  for (const CString* h : {&m_firstText, &m_secondText, &m_chamferLine, &m_chamferSubLine})
    Tvx_RemoveXdataByHandle(*h, kChildApp);
}

bool CLeaderGroup::ReadGeometry() {
  AcDbObjectId leaderId = LiveObject(m_leaderHandle);
  AcDbLeader* leader = nullptr;
  if (leaderId.isNull() || acdbOpenObject(leader, leaderId, AcDb::kForRead) != Acad::eOk) return false;
  int n = leader->numVertices();
  if (n < 2) {
    leader->close();
    return false;
  }
  AcGePoint3d v0 = leader->vertexAt(0), v1 = leader->vertexAt(1), vb = leader->vertexAt(n - 2),
              vl = leader->vertexAt(n - 1);
  leader->close();

  auto textCorners = [](const CString& handle, AcGePoint3d& left, AcGePoint3d& right) {
    if (IsAbsent(handle)) return true;
    AcDbObjectId id = LiveObject(handle);
    AcDbMText* text = nullptr;
    if (id.isNull() || acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return false;
    AcGePoint3dArray corners;
    text->getBoundingPoints(corners);
    text->close();
    if (corners.length() < 4) return false;
    left = corners[2];
    right = corners[3];
    return true;
  };
  if (!textCorners(m_firstText, m_textLU, m_textRU) || !textCorners(m_secondText, m_textLD, m_textRD)) return false;
  if (!IsAbsent(m_chamferLine)) {
    AcDbObjectId id = LiveObject(m_chamferLine);
    AcDbLine* line = nullptr;
    if (id.isNull() || acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return false;
    m_chamferStart = line->startPoint();
    m_chamferEnd = line->endPoint();
    line->close();
  }
  // A chamfer note copied without its chamfer line stays a plain leader note.
  if (m_leaderType == L"CHMFER" && IsAbsent(m_chamferLine)) m_leaderType = n == 2 ? L"LEADER_PARA" : L"LEADER_LEVEL";
  m_basePoint = v0;
  m_secondBasePoint = v1;
  double alpha = AngleOf(v0, v1);
  m_secondPoint = InFrame(v0, alpha, v1);
  m_beforePoint = InFrame(v0, alpha, vb);
  m_lastPoint = InFrame(v0, alpha, vl);
  return true;
}

void Tvx_RescaleLeaderGroups(const ads_name ss, double s) {
  auto readReal = [](const TCHAR* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return 0.0;
    return rb.restype == RTREAL ? rb.resval.rreal : static_cast<double>(rb.resval.rint);
  };
  double d = readReal(L"DIMSCALE");
  double exe = readReal(L"DIMEXE"), exo = readReal(L"DIMEXO");
  std::vector<CLeaderGroup*> groups;
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) == RTNORM) {
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      AcDbObjectId id;
      if (acedSSName(ss, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) continue;
      bool taken = false;
      for (CLeaderGroup* group : groups)
        if ((taken = group->Absorb(id))) break;
      if (taken) continue;
      auto* group = new CLeaderGroup(id, s, d, exe * d, exo * d);
      if (group->IsValid())
        groups.push_back(group);
      else
        delete group;
    }
  }
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    (*it)->Rescale();
    (*it)->Commit();
    delete *it;
  }
  Tvx_InvokeAcadAppMethod();
}
