/*
 * Links a picked leader, or a polyline with a recognised arrowhead, to one or two texts and, for
 * type 2, to a chamfer line. Each round of Run first gathers ids and points in the members; apart
 * from highlighting, the drawing stays as it is while picking. Anchor then turns a polyline into a
 * leader and single-line texts into multi-line ones, and anchors the texts against the last leader
 * segment. WriteXdata comes last because Anchor replaces ids and moves anchors that the record
 * must reflect. Vertices run from the tip to the landing's end throughout.
 */
#include "setleader_cmd.h"

#include <cmath>

#include "dim_cmdbase.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "leader_fit.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

void OpenFailed() {
  acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
}

// Direction in the XY plane in radians, z ignored. Coinciding points give atan2(0, 0), which is 0.
double Angle(const AcGePoint3d& from, const AcGePoint3d& to) {
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
}


int ErrNo() {
  resbuf rb{};
  if (acedGetVar(L"ERRNO", &rb) != RTNORM) return 0;
  return rb.restype == RTLONG ? rb.resval.rlong : rb.resval.rint;
}


// Re-anchors a text at the bottom on the side facing the landing, unless it is not parallel to it.
void AnchorBottom(AcDbObjectId text, const AcGePoint3d& ll, const AcGePoint3d& lr, double landing) {
  if (text.isNull()) return;
  // The text's direction is taken from its lower edge, so both corners must be current: (0,0) and
  // (10,0) give 0.
  int answer = Chm_TextFacesLeader(landing, Angle(ll, lr));
  ads_name name;
  if (answer == 2 || acdbGetAdsName(name, text) != Acad::eOk) return;
  ads_point a, b;
  Ldr_ToAds(ll, a);
  Ldr_ToAds(lr, b);
  Tvx_PlaceMTextBottom(name, a, b, answer);
}

}  // namespace

int SetLdr_PolylineArrow(const std::vector<AcGePoint3d>& v, const std::vector<double>& bulges,
                         std::vector<AcGePoint3d>& points) {
  // Cleared before the tests, so an answer of 0 leaves the list empty.
  points.clear();
  size_t n = v.size();
  if (n < 4) return 0;
  // The open arrowhead runs through the tip, out to a barb and back, so the leader starts at v[3].
  // Barb, tip, barb, tip, end gives tip, end; with only four vertices a single point would remain,
  // which is no leader.
  if (v[1].distanceTo(v[3]) < 1e-6) {
    if (n <= 4) return 0;
    points.assign(v.begin() + 3, v.end());
    return 1;
  }
  // Two arcs of bulge 1 are two half circles that close into the dot, so its centre is the
  // midpoint of v[0] and v[1]. With (0,0), (2,0), (0,0), (10,0) the leader becomes (1,0), (10,0).
  if (v[0].distanceTo(v[2]) < 1e-6 && bulges.size() >= 2 && std::fabs(bulges[0] - 1.0) < 1e-6 &&
      std::fabs(bulges[1] - 1.0) < 1e-6 && n > 3) {
    points.push_back(AcGePoint3d((v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2, 0.0));
    points.insert(points.end(), v.begin() + 3, v.end());
    return 2;
  }
  return 0;
}

CSetLeader::CSetLeader(CDrag** current, std::uint32_t options) {
  m_strDlgKey = L"";
  BeginJob(current, options);
}

int CSetLeader::Pick(const TCHAR* prompt, AcDbEntity*& entity, ads_name name) {
  acutPrintf(L"\n");
  for (;;) {
    ads_point at;
    int rc = acedEntSel(prompt, name, at);
    if (rc == RTCAN) return 0;
    if (rc != RTNORM) {
      // ERRNO 7 is a pick that hit nothing: ask again. Other failures, Enter among them, end the
      // pick.
      if (ErrNo() == 7) continue;
      return 0;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      OpenFailed();
      return 0;
    }
    return 1;
  }
}

// Null ids are accepted, so Run can pass ids that were not picked in this round.
void CSetLeader::Unhighlight(AcDbObjectId id) {
  ads_name name;
  if (!id.isNull() && acdbGetAdsName(name, id) == Acad::eOk) Tvx_HighlightEntity(name, 0);
}

// Needs at least two vertices. PickLeader refuses shorter leaders, and SetLdr_PolylineArrow gives
// two or more points when its answer is not 0. With exactly two, vertex 1 is also the last one and
// the base point is also the one before it.
void CSetLeader::KeepVertices(const std::vector<AcGePoint3d>& v) {
  m_nVertexCount = static_cast<int>(v.size());
  m_basePoint = v[0];
  m_vertex1 = v[1];
  m_vertexBefore = v[v.size() - 2];
  m_vertexLast = v.back();
}

int CSetLeader::PromptType() {
  for (;;) {
    CString prompt;
    prompt.Format(L"\n種別を選択してください (引出線 平行=0/引出線 水平=1/Ｃ面取り寸法=2/終了=X)<%d>: ", m_nType);
    // Bit 4 refuses negative numbers but lets 0 through, which is a valid type. Enter keeps
    // m_nType, which survives from round to round, while the keyword X comes back as a code other
    // than RTNORM and ends Run.
    acedInitGet(4, L"x");
    int value = 0;
    int rc = acedGetInt(prompt, &value);
    if (rc == RTNONE) return RTNORM;
    if (rc != RTNORM) return rc;
    if (value >= 0 && value <= 2) {
      m_nType = value;
      return RTNORM;
    }
    acutPrintf(L"\n種別の値は(引出線 平行=0/引出線 水平=1/Ｃ面取り寸法=2/終了=X)で入力してください.");
  }
}

bool CSetLeader::PickLeader() {
  for (;;) {
    AcDbEntity* entity = nullptr;
    ads_name name;
    if (!Pick(L"\r引出線を指示: ", entity, name)) return false;
    if (auto* leader = AcDbLeader::cast(entity)) {
      int n = leader->numVertices();
      // Type 2 takes leaders of two to four vertices, the other types two or more.
      if ((m_nType == 2 && n >= 5) || n < 2) {
        entity->close();
        acutPrintf(L"\nC面用引出線として利用できません\n");
        continue;
      }
      std::vector<AcGePoint3d> v;
      for (int i = 0; i < n; ++i) v.push_back(leader->vertexAt(i));
      m_leaderId = entity->objectId();
      // A polyline picked in a round that was given up may have left 1 or 2 here, and
      // ConvertPolyline would then act on this leader.
      m_nArrowKind = 0;
      entity->close();
      KeepVertices(v);
    } else if (auto* poly = AcDbPolyline::cast(entity)) {
      std::vector<AcGePoint3d> v;
      std::vector<double> bulges;
      for (unsigned i = 0; i < poly->numVerts(); ++i) {
        AcGePoint3d p;
        double b = 0;
        poly->getPointAt(i, p);
        poly->getBulgeAt(i, b);
        v.push_back(p);
        bulges.push_back(b);
      }
      AcDbObjectId id = entity->objectId();
      entity->close();
      int kind = SetLdr_PolylineArrow(v, bulges, m_points);
      if (kind == 0) {
        acutPrintf(L"\n 引出線として利用できません\n");
        continue;
      }
      m_nArrowKind = kind;
      m_leaderId = id;
      // The reduced points are kept, not the polyline's own vertices, so the arrowhead does not
      // count as part of the leader.
      KeepVertices(m_points);
    } else {
      entity->close();
      acutPrintf(L"\n引出線以外は選択できません\n");
      continue;
    }
    Tvx_HighlightEntity(name, 1);
    return true;
  }
}

bool CSetLeader::PickText(int which) {
  for (;;) {
    AcDbEntity* entity = nullptr;
    ads_name name;
    if (!Pick(m_prompts[which], entity, name)) return false;
    AcDbObjectId id = entity->objectId();
    auto* mtext = AcDbMText::cast(entity);
    // The first text's id is already stored, so the two texts cannot be the same entity.
    if (which == 1 && id == m_firstTextId) {
      entity->close();
      acutPrintf(L"\n同じ文字は選択できません\n");
      continue;
    }
    if (!mtext && !AcDbText::cast(entity)) {
      entity->close();
      acutPrintf(L"\n文字以外は選択できません\n");
      continue;
    }
    AcGePoint3d& ll = which == 0 ? m_firstLL : m_secondLL;
    AcGePoint3d& lr = which == 0 ? m_firstLR : m_secondLR;
    // getBoundingPoints() lists top left, top right, bottom left, bottom right, so 2 and 3 are the
    // lower corners. A single-line text gets its corners in EnsureMText, after its conversion.
    if (mtext) {
      AcGePoint3dArray box;
      mtext->getBoundingPoints(box);
      if (box.length() >= 4) {
        ll = box[2];
        lr = box[3];
      }
    }
    entity->close();
    (which == 0 ? m_firstTextId : m_secondTextId) = id;
    Tvx_HighlightEntity(name, 1);
    return true;
  }
}

bool CSetLeader::PickChamferLine() {
  for (;;) {
    AcDbEntity* entity = nullptr;
    ads_name name;
    if (!Pick(L"\rC面線分を指示: ", entity, name)) return false;
    auto* line = AcDbLine::cast(entity);
    if (!line) {
      entity->close();
      acutPrintf(L"\n線分以外は選択できません\n");
      continue;
    }
    m_chamferStart = line->startPoint();
    m_chamferEnd = line->endPoint();
    m_chamferLineId = entity->objectId();
    entity->close();
    Tvx_HighlightEntity(name, 1);
    return true;
  }
}

// Must follow PickChamferLine, whose id it compares against.
bool CSetLeader::PickChamferSubLine() {
  for (;;) {
    AcDbEntity* entity = nullptr;
    ads_name name;
    if (!Pick(L"\rC面用寸法補助線を指示: ", entity, name)) return false;
    AcDbObjectId id = entity->objectId();
    bool isLine = AcDbLine::cast(entity) != nullptr;
    entity->close();
    if (id == m_chamferLineId) {
      acutPrintf(L"\n同じ線分は選択できません\n");
      continue;
    }
    if (!isLine) {
      acutPrintf(L"\n線分以外は選択できません\n");
      continue;
    }
    m_chamferSubLineId = id;
    Tvx_HighlightEntity(name, 1);
    return true;
  }
}

bool CSetLeader::ConvertPolyline() {
  if (m_nArrowKind == 0) return true;
  AcDbEntity* poly = nullptr;
  if (acdbOpenObject(poly, m_leaderId, AcDb::kForWrite) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(Tvx_WorkingDatabase());
  leader->setPropertiesFrom(poly);
  // Arrow kind 1 is the open head, 2 the dot.
  leader->setDimldrblk(m_nArrowKind == 1 ? L"Open30" : L"Dot");
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD", 0)));
  leader->setDimclrd(c);
  leader->setDimscale(Dim_GetRealVar(L"DIMSCALE", 1.0));
  leader->setDimasz(Dim_GetRealVar(L"DIMASZ", 2.5));
  for (const AcGePoint3d& p : m_points) leader->appendVertex(p);
  poly->erase();
  poly->close();
  // From here on the id means the new leader, so the record is attached to it and not to the
  // erased polyline.
  m_leaderId = Tvx_AddToModelSpace(leader);
  m_nArrowKind = 0;
  KeepVertices(m_points);
  return !m_leaderId.isNull();
}

// All three arguments are updated in place: a single-line text is replaced by a new entity, so the
// caller's id changes with it.
bool CSetLeader::EnsureMText(AcDbObjectId& id, AcGePoint3d& ll, AcGePoint3d& lr) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  if (auto* mtext = AcDbMText::cast(entity)) {
    // Width 0 switches off word wrapping. That can change the box, so the corners are read again;
    // at width 0 those from PickText still hold.
    if (std::fabs(mtext->width()) >= 1e-6) {
      mtext->setWidth(0);
      AcGePoint3dArray box;
      mtext->getBoundingPoints(box);
      if (box.length() >= 4) {
        ll = box[2];
        lr = box[3];
      }
    }
    entity->close();
    return true;
  }
  auto* text = AcDbText::cast(entity);
  if (!text) {
    entity->close();
    return false;
  }
  auto* mtext = new AcDbMText();
  mtext->setDatabaseDefaults(Tvx_WorkingDatabase());
  mtext->setPropertiesFrom(text);
  mtext->setContents(text->textStringConst());
  mtext->setTextStyle(text->textStyle());
  mtext->setTextHeight(text->height());
  mtext->setRotation(Tvx_NormalizeAngle(text->rotation(), 6));
  mtext->setAttachment(AcDbMText::kBottomLeft);
  mtext->setLocation(text->position());
  // Erased only after its contents, style, height, rotation and position have been copied.
  text->erase();
  entity->close();
  id = Tvx_AddToModelSpace(mtext);
  AcDbMText* added = nullptr;
  if (acdbOpenObject(added, id, AcDb::kForRead) == Acad::eOk) {
    AcGePoint3dArray box;
    added->getBoundingPoints(box);
    added->close();
    if (box.length() >= 4) {
      ll = box[2];
      lr = box[3];
    }
  }
  // A null id here makes Anchor skip the text, and WriteXdata then treats it as not picked.
  return !id.isNull();
}

void CSetLeader::Anchor() {
  if (!ConvertPolyline()) return;
  // Taken after ConvertPolyline, which sets the vertices again. Each text then passes EnsureMText
  // before AnchorBottom, which needs a multi-line text and its current corners.
  double landing = Angle(m_vertexBefore, m_vertexLast);
  if (!m_firstTextId.isNull() && EnsureMText(m_firstTextId, m_firstLL, m_firstLR))
    AnchorBottom(m_firstTextId, m_firstLL, m_firstLR, landing);
  if (!m_secondTextId.isNull() && EnsureMText(m_secondTextId, m_secondLL, m_secondLR))
    AnchorBottom(m_secondTextId, m_secondLL, m_secondLR, landing);
}

void CSetLeader::WriteXdata() {
  if (m_firstTextId.isNull() && m_secondTextId.isNull()) return;
  TvxLeaderRecord r;
  AcGePoint3dArray vertices;
  vertices.append(m_basePoint);
  // Two vertices: vertex 1 is the last one; three: the one before the last (the same vertex).
  vertices.append(m_nVertexCount == 2 ? m_vertexLast : (m_nVertexCount == 3 ? m_vertexBefore : m_vertex1));
  // The record holds two or four vertices. P0 P1 stays as it is, P0 P1 P2 becomes P0 P1 P1 P2, and
  // of five vertices P0, P1, P3 and P4 are kept.
  if (m_nVertexCount > 2) {
    vertices.append(m_vertexBefore);
    vertices.append(m_vertexLast);
  }
  Leader_SetRecordVertices(vertices, r);
  if (!m_chamferLineId.isNull()) {
    Ldr_ToAds(m_chamferStart, r.points[kLdrChmStartPoint]);
    Ldr_ToAds(m_chamferEnd, r.points[kLdrChmEndPoint]);
  }
  Leader_TextLowerCorners(m_firstTextId, r.points[kLdrTextLU], r.points[kLdrTextRU]);
  Leader_TextLowerCorners(m_secondTextId, r.points[kLdrTextLD], r.points[kLdrTextRD]);
  r.leaderType = m_nType == 0 ? L"LEADER_PARA" : (m_nType == 1 ? L"LEADER_LEVEL" : L"CHMFER");
  Leader_WriteAnnotation(m_leaderId, m_firstTextId, m_secondTextId, m_chamferLineId, m_chamferSubLineId, r);
  // The second text is moved to top anchoring only after the record was written. Its side comes
  // from the present attachment: bottom left gives left, anything else right.
  if (!m_secondTextId.isNull()) {
    AcDbMText* text = nullptr;
    if (acdbOpenObject(text, m_secondTextId, AcDb::kForRead) == Acad::eOk) {
      bool left = text->attachment() == AcDbMText::kBottomLeft;
      // Closed first, because Tvx_PlaceMTextTop changes the same text through the entity list.
      text->close();
      Tvx_PlaceMTextTop(m_secondTextId, left);
    }
  }
  m_firstTextId = m_secondTextId = m_leaderId = m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
}

// Ends only when PromptType gives something other than RTNORM, and returns that code. A required
// pick that is given up leads back to the type prompt, after removing the highlights set so far.
int CSetLeader::Run() {
  for (;;) {
    m_firstTextId = m_secondTextId = m_leaderId = m_chamferLineId = m_chamferSubLineId = AcDbObjectId();
    int rc = PromptType();
    if (rc != RTNORM) return rc;
    if (!PickLeader()) continue;
    if (!PickText(0)) {
      Unhighlight(m_leaderId);
      continue;
    }
    if (m_nType != 2) {
      // The answer is ignored on purpose of the flow: ending this pick goes on with one text. The
      // same holds for the chamfer's extension line below, while the chamfer line itself is
      // required.
      PickText(1);
    } else {
      if (!PickChamferLine()) {
        Unhighlight(m_leaderId);
        Unhighlight(m_firstTextId);
        continue;
      }
      PickChamferSubLine();
    }
    // Done before Anchor, which may erase picked entities and put new ids in these members.
    for (AcDbObjectId id : {m_leaderId, m_firstTextId, m_secondTextId, m_chamferLineId, m_chamferSubLineId})
      Unhighlight(id);
    Anchor();
    WriteXdata();
  }
}

void Cmd_SetLeader() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  data->SetAssocBusy(1);
  auto* cmd = new CSetLeader(&data->m_pCurCmd, 0x70B);
  data->m_pCurCmd = cmd;
  cmd->Run();
  delete cmd;
  // The document data is fetched again after the command, and the busy mark set at the start is
  // taken back only when it is still there.
  if (CDocData* after = Dim_GetDocData(nullptr)) {
    after->m_pCurCmd = nullptr;
    after->SetAssocBusy(0);
  }
}
