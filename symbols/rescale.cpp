// The rescale pass: object-scale texts of every inserted object, then, when the user agreed, the
// DIMSCALE of dimensions, tolerances, leaders, weld symbols and balloons, the datum symbols with
// their leaders and the texts linked to leaders.
#include "rescale.h"

#include <cmath>
#include <memory>
#include <vector>

#include "layerview_util.h"
#include "symbols_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_sysvars.h"
#include "tvx_xdata.h"

namespace {

// Passed to every angle, sign and zero test of the pass, so that they all agree on what counts as
// equal.
constexpr int kPrec = 6;
constexpr TCHAR kLeaderChild[] = L"TVXLEADERCHILD";
constexpr TCHAR kDatum[] = L"TVXDATUMSYM";

bool HasXData(const AcDbObject* object, const TCHAR* app) {
  resbuf* data = object->xData(app);
  acutRelRb(data);
  return data != nullptr;
}

// Direction in the XY plane; Z is ignored. atan2 alone gives -pi to pi, while LeaderTextPass
// compares the result with pi/2 and 3*pi/2, hence the normalizing.
double AngleFromTo(const AcGePoint3d& a, const AcGePoint3d& b) {
  return Tvx_NormalizeAngle(std::atan2(b.y - a.y, b.x - a.x), kPrec);
}

// Joins a datum symbol with its leader, keyed by the block. Either may come first in the selection
// set, so the record starts from whichever is met. A null leaderId means that no leader was met,
// and the negative leaderScale makes LeaderFactor use the ratio of the two drawings.
struct CRescaleDatum {
  AcDbObjectId blockId;
  AcDbObjectId leaderId;
  CString version;
  double leaderScale = -1.0;
  int vertexCount = 0;
  AcGePoint3d lastVertex;
};

// Joins a leader with up to two texts, keyed by the leader; either text may be null. While
// leaderScale is negative only the texts have been met and the two points hold nothing useful.
struct CRescaleLeaderText {
  AcDbObjectId firstText;
  AcDbObjectId secondText;
  AcDbObjectId leaderId;
  double leaderScale = -1.0;
  int vertexCount = 0;
  AcGePoint3d beforeLast;
  AcGePoint3d last;
};

// Works in two phases. Run goes through the selection once and changes at once what stands alone;
// symbols and texts that depend on a leader are only recorded. The datum and text passes then work
// off those records, and Override finishes the ids left in m_overrideIds.
class CRescalePass {
 public:
  // Drops ids left in the document's state by an earlier deferred run, so that Tvx_LispRescaleSape
  // finds only those of this pass.
  CRescalePass() {
    if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->m_rescaleIds.setLogicalLength(0);
  }

  void Run(const ads_name ss, double sourceScale, bool adjust, bool defer);

 private:
  void Step() { acedSetStatusBarProgressMeterPos(++m_position); }
  void ScaleObjectText(AcDbObjectId id);
  void CollectBlock(AcDbBlockReference* ref);
  void CollectLeader(AcDbLeader* leader);
  bool CollectDatumLeader(AcDbLeader* leader, AcDbObjectId annotation);
  bool CollectTextLeader(AcDbLeader* leader, const resbuf* data);
  void CollectLeaderText(AcDbMText* text);
  CRescaleDatum* DatumOf(AcDbObjectId block);
  void DatumPass();
  void LeaderTextPass();
  void Override();

  double m_source = 1.0;
  bool m_adjust = false;
  bool m_defer = false;
  int m_count = 0;
  // The current DIMSCALE of the drawing, read once in Run; every new scale and ratio of the pass
  // is formed from it.
  double m_target = 1.0;
  int m_position = 0;
  std::vector<std::unique_ptr<CRescaleDatum>> m_datums;
  std::vector<std::unique_ptr<CRescaleLeaderText>> m_texts;
  // Objects whose DIMSCALE is set as an override at the end: balloons, balloon leaders, leaders of
  // linked texts, and leaders whose datum block would not open.
  AcDbObjectIdArray m_overrideIds;
};

void CRescalePass::Run(const ads_name ss, double sourceScale, bool adjust, bool defer) {
  m_source = sourceScale;
  m_adjust = adjust;
  m_defer = defer;
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length <= 0) return;
  m_count = length;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  m_target = db ? db->dimscale() : Tvx_VarReal(L"DIMSCALE", 1.0);
  acedSetStatusBarProgressMeter(L"寸法図形処理中", 0, m_count);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    Step();
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    // Takes the id and not an open object, so it comes before the entity is opened for write. It
    // applies to each object, also when the user declined the adjustment.
    ScaleObjectText(id);
    if (!m_adjust) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (auto* dim = AcDbDimension::cast(entity))
      dim->setDimscale(m_target);
    else if (auto* fcf = AcDbFcf::cast(entity))
      fcf->setDimscale(m_target);
    else if (auto* ref = AcDbBlockReference::cast(entity))
      CollectBlock(ref);
    else if (auto* text = AcDbMText::cast(entity))
      CollectLeaderText(text);
    else if (auto* leader = AcDbLeader::cast(entity))
      CollectLeader(leader);
    entity->close();
  }
  // The passes wait for the end of the loop because a leader and its symbol or text come in any
  // order, and because they open these entities for write again. Override must be last, as both
  // passes may add ids to its list. Without the adjustment all the lists are empty.
  DatumPass();
  LeaderTextPass();
  Override();
  acedRestoreStatusBar();
}

// An object drawn at its own scale keeps its size on the sheet: the ratio to the drawing scale
// follows the new DIMSCALE. A drawing of DIMSCALE 0 gives no ratio and leaves the text alone.
void CRescalePass::ScaleObjectText(AcDbObjectId id) {
  TCHAR text[256] = L"";
  if (!Tvx_GetObjScText(id, text) || _wcsicmp(text, TVX_DWGSCALE_TEXT) == 0 || Tvx_IsNearZero(m_target, kPrec))
    return;
  TCHAR scaled[kTvxScaleTextLen] = L"";
  // A factor of 2 brought from a drawing of scale 10 into one of scale 20 becomes 2 * 10 / 20 = 1.
  // When the result cannot be formatted, the object keeps its scale.
  if (!Tvx_FormatScale(scaled, Tvx_GetScaleFactor(text) * m_source / m_target)) return;
  Tvx_SetObjectScale(id, scaled, m_target);
  TvxScAddCmbList(scaled, 0);
}

// Weld symbols and balloons get the target as their absolute scale, whatever they had before. A
// datum symbol is only recorded, since its factor may depend on its version and on its leader.
void CRescalePass::CollectBlock(AcDbBlockReference* ref) {
  if (HasXData(ref, L"TVX_WELDSYM")) {
    ref->setScaleFactors(AcGeScale3d(m_target, m_target, m_target));
    ref->recordGraphicsModified();
  } else if (HasXData(ref, L"TVX_BALLOON")) {
    ref->setScaleFactors(AcGeScale3d(m_target, m_target, m_target));
    ref->recordGraphicsModified();
    m_overrideIds.append(ref->objectId());
  } else if (resbuf* data = ref->xData(kDatum)) {
    // The leader may have been met first and have made the record already; a second one for the
    // same block would scale the symbol twice.
    CRescaleDatum* datum = DatumOf(ref->objectId());
    if (!datum) {
      m_datums.push_back(std::make_unique<CRescaleDatum>());
      datum = m_datums.back().get();
      datum->blockId = ref->objectId();
    }
    TCHAR version[256] = L"";
    if (Tvx_GetXdataText(data, L"VERNUM", version)) datum->version = version;
    acutRelRb(data);
  }
}

// Each leader ends in one of three ways: on the override list, in a record for a later pass, or
// with its DIMSCALE set here. The collecting functions return false when they made no record, and
// only then is the scale set at once.
void CRescalePass::CollectLeader(AcDbLeader* leader) {
  if (HasXData(leader, L"TVX_BALLOONLEADER")) {
    m_overrideIds.append(leader->objectId());
  } else if (resbuf* data = leader->xData(L"TVXLEADER")) {
    if (!CollectTextLeader(leader, data)) leader->setDimscale(m_target);
    acutRelRb(data);
  } else {
    AcDbObjectId annotation = leader->annotationObjId();
    if (annotation.isNull() || !CollectDatumLeader(leader, annotation)) leader->setDimscale(m_target);
  }
}

// The records are held by unique_ptr, so the returned pointer stays good when m_datums grows; it
// ends with the clear in DatumPass.
CRescaleDatum* CRescalePass::DatumOf(AcDbObjectId block) {
  for (auto& datum : m_datums)
    if (datum->blockId == block) return datum.get();
  return nullptr;
}

bool CRescalePass::CollectDatumLeader(AcDbLeader* leader, AcDbObjectId annotation) {
  // Read now, while the leader still has its old scale; a leader without an override counts as
  // drawn at the source scale.
  double scale = Tvx_GetLeaderDimscale(leader, m_source);
  int n = leader->numVertices();
  AcGePoint3d last = n > 0 ? leader->vertexAt(n - 1) : AcGePoint3d();
  if (CRescaleDatum* datum = DatumOf(annotation)) {
    datum->leaderId = leader->objectId();
    datum->leaderScale = scale;
    datum->vertexCount = n;
    datum->lastVertex = last;
    return true;
  }
  // The block was not met yet, or is not in the selection at all, so it is opened to see whether
  // it is a datum symbol. If it is, it gets a record and is scaled in DatumPass even when it was
  // not selected.
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, annotation, AcDb::kForRead) != Acad::eOk) return false;
  bool isDatum = AcDbBlockReference::cast(entity) && HasXData(entity, kDatum);
  entity->close();
  if (!isDatum) return false;
  auto datum = std::make_unique<CRescaleDatum>();
  datum->blockId = annotation;
  datum->leaderId = leader->objectId();
  datum->leaderScale = scale;
  datum->vertexCount = n;
  datum->lastVertex = last;
  m_datums.push_back(std::move(datum));
  return true;
}

// A linked text is one whose own "TVXLEADERCHILD" names it under "MYHANDLE".
bool IsLinkedText(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool linked = false;
  if (AcDbMText::cast(entity)) {
    resbuf* data = entity->xData(kLeaderChild);
    // The handle has to lead back to the text itself; one that carries another object's handle is
    // not accepted as linked.
    linked = data && Tvx_GetXdataHandleId(data, L"MYHANDLE") == id;
    acutRelRb(data);
  }
  entity->close();
  return linked;
}

// Accepts a leader only when its data names the leader itself, it has at least two vertices, both
// text keys are present and at least one of them leads to an object. On false the caller treats it
// as a plain leader.
bool CRescalePass::CollectTextLeader(AcDbLeader* leader, const resbuf* data) {
  TCHAR probe[256] = L"";
  if (!Tvx_GetXdataText(data, L"MYHANDLE", probe)) return false;
  double scale = Tvx_GetLeaderDimscale(leader, m_source);
  int n = leader->numVertices();
  if (n < 2) return false;
  AcGePoint3d p1 = leader->vertexAt(n - 2), p2 = leader->vertexAt(n - 1);
  if (Tvx_GetXdataHandleId(data, L"MYHANDLE") != leader->objectId()) return false;
  if (!Tvx_GetXdataText(data, L"FIRSTTEXT", probe) || !Tvx_GetXdataText(data, L"SECONDTEXT", probe)) return false;
  AcDbObjectId t1 = Tvx_GetXdataHandleId(data, L"FIRSTTEXT"), t2 = Tvx_GetXdataHandleId(data, L"SECONDTEXT");
  if (t1.isNull() && t2.isNull()) return false;
  // A text met earlier may have opened a record without scale or points. It is matched with the
  // names in either order and completed: a record holding T1 alone, met by a leader naming T2 and
  // T1, becomes T1 and T2.
  for (auto& record : m_texts) {
    if (record->leaderId != leader->objectId()) continue;
    AcDbObjectId& a = record->firstText;
    AcDbObjectId& b = record->secondText;
    bool same = (a == t1 && b == t2) || (a == t2 && b == t1);
    if (!same && b.isNull() && (a == t1 || a == t2)) {
      b = a == t1 ? t2 : t1;
      same = true;
    } else if (!same && a.isNull() && (b == t1 || b == t2)) {
      a = b == t1 ? t2 : t1;
      same = true;
    }
    if (!same) continue;
    record->leaderScale = scale;
    record->vertexCount = n;
    record->beforeLast = p1;
    record->last = p2;
    return true;
  }
  // No record fits, so no text has vouched for the link yet; each text named by the leader must
  // confirm it before a record is made.
  for (AcDbObjectId t : {t1, t2})
    if (!t.isNull() && !IsLinkedText(t)) return false;
  auto record = std::make_unique<CRescaleLeaderText>();
  record->firstText = t1;
  record->secondText = t2;
  record->leaderId = leader->objectId();
  record->leaderScale = scale;
  record->vertexCount = n;
  record->beforeLast = p1;
  record->last = p2;
  m_texts.push_back(std::move(record));
  return true;
}

// The counterpart of CollectTextLeader for a text: it enters the leader's record if it is there
// already or a place is free, else it opens a new one. The scale stays negative until the leader
// is met, and if that never happens the text follows the ratio of the drawings.
void CRescalePass::CollectLeaderText(AcDbMText* text) {
  resbuf* data = text->xData(kLeaderChild);
  if (!data) return;
  AcDbObjectId self = Tvx_GetXdataHandleId(data, L"MYHANDLE");
  AcDbObjectId leader = Tvx_GetXdataHandleId(data, L"LEADER");
  acutRelRb(data);
  if (self != text->objectId() || leader.isNull()) return;
  AcDbObjectId id = text->objectId();
  for (auto& record : m_texts) {
    if (record->leaderId != leader) continue;
    if (record->firstText == id || record->secondText == id) return;
    if (record->firstText.isNull() != record->secondText.isNull()) {
      (record->firstText.isNull() ? record->firstText : record->secondText) = id;
      return;
    }
  }
  auto record = std::make_unique<CRescaleLeaderText>();
  record->firstText = id;
  record->leaderId = leader;
  m_texts.push_back(std::move(record));
}

// A leader scale of 0 (an override of 0) gives no ratio: such a record is handled as one without
// leader data, by target / source.
double LeaderFactor(double target, double leaderScale, double source) {
  // With target 20 a leader of scale 10 gives 2. With leader scale -1 and source 5 the result is
  // 20 / 5 = 4, and a source of 0 gives 1, which leaves the size as it is.
  if (Tvx_IsPositive(leaderScale, kPrec)) return target / leaderScale;
  return Tvx_IsNearZero(source, kPrec) ? 1.0 : target / source;
}

void CRescalePass::DatumPass() {
  for (auto it = m_datums.rbegin(); it != m_datums.rend(); ++it) {
    Step();
    CRescaleDatum& datum = **it;
    AcDbEntity* entity = nullptr;
    // Without its symbol the leader has nothing to be aligned with, so only its scale is
    // corrected, through the override list.
    if (datum.blockId.isNull() || acdbOpenObject(entity, datum.blockId, AcDb::kForWrite) != Acad::eOk) {
      if (!datum.leaderId.isNull()) m_overrideIds.append(datum.leaderId);
      continue;
    }
    auto* ref = AcDbBlockReference::cast(entity);
    if (!ref) {
      entity->close();
      continue;
    }
    AcGePoint3d base = ref->position();
    double angle = Tvx_NormalizeAngle(ref->rotation(), kPrec);
    AcGeScale3d s = ref->scaleFactors();
    double f = 1.0;
    // The version decides how the symbol is scaled. Other than 0.0.0, an empty one included, it
    // takes the target itself: from 10 to 20 the factor is 2. With 0.0.0 its present scales are
    // multiplied: a symbol of scale 1 whose leader has 10 goes to 2, not 20. The leader's end
    // moves by the same factor.
    if (datum.version.CompareNoCase(L"0.0.0") != 0) {
      f = Tvx_IsNearZero(s.sx, kPrec) ? 1.0 : m_target / s.sx;
      ref->setScaleFactors(AcGeScale3d(m_target, m_target, m_target));
    } else {
      f = LeaderFactor(m_target, datum.leaderScale, m_source);
      ref->setScaleFactors(AcGeScale3d(s.sx * f, s.sy * f, s.sz * f));
    }
    ref->recordGraphicsModified();
    entity->close();
    AcDbLeader* leader = nullptr;
    if (datum.leaderId.isNull() || acdbOpenObject(leader, datum.leaderId, AcDb::kForWrite) != Acad::eOk) continue;
    Step();
    int n = leader->numVertices();
    if (n > 0) {
      AcGePoint3d last = leader->vertexAt(n - 1);
      ads_point b = {base.x, base.y, base.z}, p = {last.x, last.y, last.z}, local, moved;
      // The leader's end is stretched away from the insertion point in the symbol's own axes, so
      // that it still meets the grown symbol. With the base at (100, 50), no rotation and factor
      // 2, an end at (103, 50) moves to (106, 50).
      Tvx_RotateVector(b, angle, p, local);
      local[0] *= f;
      local[1] *= f;
      Tvx_RotatePoint(b, angle, local, moved);
      // The annotation is off while the vertex moves and is attached again afterwards.
      // evaluateLeader has to come last, since it works from the new vertex, the zero offset and
      // the new scale.
      leader->detachAnnotation();
      leader->setVertexAt(n - 1, AcGePoint3d(moved[0], moved[1], moved[2]));
      leader->setAnnotationOffset(AcGeVector3d(0, 0, 0));
      leader->attachAnnotation(datum.blockId);
      leader->setDimscale(m_target);
      leader->evaluateLeader();
    }
    leader->close();
  }
  m_datums.clear();
}

void CRescalePass::LeaderTextPass() {
  for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it) {
    Step();
    CRescaleLeaderText& record = **it;
    AcDbObjectId texts[2] = {record.firstText, record.secondText};
    if (!record.leaderId.isNull() && Tvx_IsPositive(record.leaderScale, kPrec)) {
      // The leader itself is left as it is here and gets its new scale from Override; only the
      // texts are changed below.
      m_overrideIds.append(record.leaderId);
      double k = m_target / record.leaderScale;
      AcGePoint3d from = record.beforeLast, to = record.last;
      double a = AngleFromTo(from, to);
      // A segment pointing left is turned round, so that above and below mean the same for either
      // drawing direction. From (10, 0) to (0, 0) the angle is pi; after the swap it is 0.
      // Straight up, pi/2, becomes 3*pi/2, which is outside the range, so both vertical directions
      // end alike.
      if (Tvx_IsNotNegative(a - M_PI / 2, kPrec) && Tvx_IsNegative(a - 3 * M_PI / 2, kPrec)) {
        std::swap(from, to);
        a = AngleFromTo(from, to);
      }
      for (AcDbObjectId id : texts) {
        AcDbMText* text = nullptr;
        if (id.isNull() || acdbOpenObject(text, id, AcDb::kForWrite) != Acad::eOk) continue;
        AcGePoint3d at = text->location();
        ads_point base = {from.x, from.y, from.z}, location = {at.x, at.y, at.z}, local, moved;
        // The text's place is taken relative to the segment: the first coordinate runs along it
        // and is kept, the second is the distance across it and is what changes with the text's
        // height.
        Tvx_RotateVector(base, a, location, local);
        double y = local[1];
        // The attachment tells on which side of its location the text extends. Top-attached text
        // below the line and other text above it keep their gap in proportion: with k = 2 a
        // distance of -3 becomes -6, and 3 becomes 6.
        switch (text->attachment()) {
          case AcDbMText::kTopLeft:
          case AcDbMText::kTopCenter:
          case AcDbMText::kTopRight:
            local[1] = Tvx_IsPositive(y, kPrec) ? y - y * k : y * k;
            break;
          default:
            local[1] = Tvx_IsNegative(y, kPrec) ? y + std::fabs(y * k) : y * k;
            break;
        }
        Tvx_RotatePoint(base, a, local, moved);
        text->setLocation(AcGePoint3d(moved[0], moved[1], moved[2]));
        text->setTextHeight(k * text->textHeight());
        text->close();
      }
    } else {
      // Without its leader's scale (a leader of a negative or zero scale, or none inserted) the
      // text follows the ratio of the two drawings.
      double k = LeaderFactor(m_target, -1.0, m_source);
      for (AcDbObjectId id : texts) {
        AcDbMText* text = nullptr;
        if (id.isNull() || acdbOpenObject(text, id, AcDb::kForWrite) != Acad::eOk) continue;
        text->setTextHeight(text->textHeight() * k);
        text->close();
      }
    }
  }
  m_texts.clear();
}

void CRescalePass::Override() {
  if (m_overrideIds.isEmpty()) return;
  // When deferred, no command is run here: the ids are left in the document's state, where
  // Tvx_LispRescaleSape picks them up after this object is gone.
  if (m_defer) {
    if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->m_rescaleIds = m_overrideIds;
    Tvx_SendCommandString(L"(TVXADS_RescaleSape)\n");
    return;
  }
  // Must start as zeros: Tvx_IdArrayToSelSet leaves the name untouched when no id has an entity
  // name, and the test below recognizes that case by them.
  ads_name ss = {0, 0};
  Tvx_IdArrayToSelSet(m_overrideIds, ss);
  if (ss[0] == 0 && ss[1] == 0) return;
  acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, L"DIMSCALE", RTREAL, m_target, RTSTR, L"", RTPICKS, ss, RTSTR, L"",
               RTNONE);
  acedSSFree(ss);
}

}  // namespace

// Looks for the kinds that Run would adjust and stops at the first one. The set is only read and
// stays the caller's.
bool Tvx_HasDimensionObjects(const ads_name ss) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length <= 0) return false;
  acedSetStatusBarProgressMeter(L"寸法図形を検索中", 0, 1000);
  bool found = false;
  for (Adesk::Int32 i = 0; i < length && !found; ++i) {
    // The meter runs to 1000 for any size of set: the 50th of 200 entities shows 250. The product
    // is formed in long long, as it would overflow an int in a very large set.
    acedSetStatusBarProgressMeterPos(static_cast<int>(1000LL * (i + 1) / length));
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk)
      break;
    if (AcDbDimension::cast(e) || AcDbLeader::cast(e) || AcDbFcf::cast(e))
      found = true;
    else if (AcDbBlockReference::cast(e))
      found = HasXData(e, L"TVX_WELDSYM") || HasXData(e, L"TVX_BALLOON") || HasXData(e, kDatum);
    else if (AcDbMText::cast(e))
      found = HasXData(e, kLeaderChild);
    e->close();
  }
  acedRestoreStatusBar();
  return found;
}

// The pass lives for this call only, so no record is carried from one run to the next; just the
// deferred ids outlast it, in the document's state.
void Tvx_RescaleDimObjects(const ads_name ss, double sourceScale, bool adjust, bool defer) {
  CRescalePass pass;
  pass.Run(ss, sourceScale, adjust, defer);
}

// Dimension overrides are stored under the application ACAD: the string DSTYLE, then pairs of a
// 1070 with the variable's group code and its value. DIMSCALE has code 40, so 1070 of 40 followed
// by 1040 of 20.0 gives 20. Without such a pair the given default is returned.
double Tvx_GetLeaderDimscale(const AcDbEntity* leader, double def) {
  resbuf* data = leader->xData(L"ACAD");
  double value = def;
  bool inStyle = false;
  for (resbuf* rb = data; rb; rb = rb->rbnext) {
    if (!inStyle) {
      inStyle = rb->restype == 1000 && rb->resval.rstring &&
                _wcsicmp(rb->resval.rstring, L"DSTYLE") == 0;
      continue;
    }
    // A 1070 may also be the value of an integer variable and happen to be 40, so the real number
    // behind it is required as well.
    if (rb->restype == 1070 && rb->resval.rint == 40 && rb->rbnext &&
        rb->rbnext->restype == 1040) {
      value = rb->rbnext->resval.rreal;
      break;
    }
  }
  acutRelRb(data);
  return value;
}

// The GUI's focus-text function focuses a numbered text item and has no prompt line: the question
// is asked on the command line only.
bool Tvx_AskRescale() {
  CString prompt = L"\n";
  prompt += kTvxRescaleQuestion;
  TCHAR answer[80] = L"";
  // Only a single Y in either case agrees. An empty answer, any other word and a cancelled prompt
  // all count as no.
  if (acedGetString(0, prompt, answer, 80) != RTNORM) return false;
  return _wcsicmp(answer, L"Y") == 0;
}

int Tvx_LispRescaleSape() {
  CDocInsertState* state = Tvx_GetCurDocInsertState();
  if (state && !state->m_rescaleIds.isEmpty()) {
    ads_name ss = {0, 0};
    Tvx_IdArrayToSelSet(state->m_rescaleIds, ss);
    if (ss[0] != 0 || ss[1] != 0) {
      acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, L"DIMSCALE", RTSTR, L"", RTSTR, L"", RTPICKS, ss, RTSTR, L"",
                   RTNONE);
      acedSSFree(ss);
    }
    // Emptied even when no selection set came about, so that a second call does not apply the same
    // ids again.
    state->m_rescaleIds.setLogicalLength(0);
  }
  acedRetVoid();
  return RSRSLT;
}
