/*
 * Gathers the line, sub-line, leader and text of one chamfer note through the handles in their
 * xdata, and gives them a new object scale together. CChamferDimensionCtr::Add takes objects one
 * at a time: one that belongs to a group already held is marked there, and another starts a new
 * group read from its own leader record or its leader's. RescaleAll then uses the groups up from
 * the back of the list. Within a group the text is worked out before the scales are written,
 * because that step reads the old scale from the line.
 */
#include "CChamferGroup.h"

#include <cmath>
#include <cwchar>

#include "db/dbtrans.h"
#include "tvx_dimprops.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

// A 45 degree chamfer with legs of 5 has a face of 5 times this, about 7.0711, so dividing a face
// length by it gives the number after the C.
constexpr double kSqrt2 = 1.4142135623730950488;

// A handle entry of a leader-group record resolved to an object id (null when it names nothing).
bool ReadHandle(const resbuf* xdata, const TCHAR* key, AcDbObjectId* id) {
  TCHAR handle[256] = L"";
  // False means only that the key is missing. A handle that names nothing still gives true with a
  // null id, so a caller that needs the object must test isNull.
  if (!Tvx_GetXdataText(xdata, key, handle)) return false;
  AcDbObjectId found;
  Tvx_HandleToId(handle, found);
  *id = found;
  return true;
}

// The object scale of the chamfer line as a length factor against the drawing.
double ScaleFactor(const CString& scaleText) {
  if (scaleText == TVX_DWGSCALE_TEXT) return 1.0;
  double dimscale = Tvx_WorkingDatabase() ? Tvx_WorkingDatabase()->dimscale() : 1.0;
  double factor = Tvx_ScaleTextToFactor(scaleText);
  // A product within rounding of 1 becomes exactly 1. With a dimscale of 10, a factor of 0.1 gives
  // 1 and a factor of 0.2 gives 2.
  if (Tvx_IsNearZero(factor * dimscale - 1.0, 6)) return 1.0;
  return factor * dimscale;
}

}  // namespace

// The result is a copy that the caller owns and must free, as BuildText does with Tvx_DelBuffer.
// It is null when there is no text object or no contents.
TCHAR* Tvx_GetMTextContents(const AcDbMText* text) {
  if (!text) return nullptr;
  ACHAR* contents = text->contents();
  if (!contents) return nullptr;
  TCHAR* copy = acutNewString(contents);
  acutDelString(contents);
  return copy;
}

// Setting a list that holds only the application name deletes that application's xdata and leaves
// the others alone. The object must be open for write.
void Tvx_RemoveAppXData(AcDbObject* object, const TCHAR* app) {
  resbuf* bare = acutBuildList(1001, app, RTNONE);
  if (!bare) return;
  object->setXData(bare);
  acutRelRb(bare);
}

AcDbTransactionManager* Tvx_GetTransactionManager() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc && doc->database() ? doc->database()->transactionManager() : nullptr;
}

// ---- CChamferGroup ----------------------------------------------------------------------------

CChamferGroup::CChamferGroup()
    : m_ptStart(AcGePoint3d::kOrigin), m_ptEnd(AcGePoint3d::kOrigin), m_bTextKept(0) {}

CChamferGroup::~CChamferGroup() = default;

// A failed lock does not stop the load, and the document is unlocked only if it was locked here.
// The scale is stored only for a group that loaded.
bool CChamferGroup::Init(AcDbObjectId id, const TCHAR* scaleText) {
  AcApDocument* doc = acDocManager->curDocument();
  bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
  bool ok = Load(id);
  if (locked) acDocManager->unlockDocument(doc);
  if (ok) m_strScale = scaleText ? scaleText : L"";
  return ok;
}

// Each slot pairs a member's id with a second id that is set once that member is met. An id
// already met gives false, just like a stranger. Null is refused first because an unfilled slot
// holds null and would match it.
bool CChamferGroup::MarkMember(AcDbObjectId id) {
  if (id.isNull()) return false;
  AcDbObjectId* slots[][2] = {{&m_idLine, &m_idLineMet},
                              {&m_idSubLine, &m_idSubLineMet},
                              {&m_idLeader, &m_idLeaderMet},
                              {&m_idText, &m_idTextMet}};
  for (auto& slot : slots) {
    if (*slot[0] == id && slot[1]->isNull()) {
      *slot[1] = id;
      return true;
    }
  }
  return false;
}

// A quick test on an object the caller already has open: it looks at the class and at whether a
// record exists, not at what the record says. Load checks the contents.
bool CChamferGroup::CanStartFrom(const AcDbObject* object) {
  if (!AcDbMText::cast(object) && !AcDbLine::cast(object) && !AcDbLeader::cast(object)) return false;
  for (const TCHAR* app : {TVX_XDATA_LEADER, TVX_XDATA_LEADERCHILD}) {
    if (resbuf* rb = object->xData(app)) {
      acutRelRb(rb);
      return true;
    }
  }
  return false;
}

bool CChamferGroup::Load(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  // Open for write, although this mostly reads, because a broken record is removed from the entity
  // on the way.
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (!AcDbMText::cast(entity) && !AcDbLine::cast(entity) && !AcDbLeader::cast(entity)) {
    entity->close();
    return false;
  }
  resbuf* own = entity->xData(TVX_XDATA_LEADER);
  resbuf* child = entity->xData(TVX_XDATA_LEADERCHILD);
  // From here on every return goes through this, so that both xdata lists are freed and the entity
  // is closed.
  auto finish = [&](bool result) {
    if (own) acutRelRb(own);
    if (child) acutRelRb(child);
    entity->close();
    return result;
  };
  if (!own && !child) return finish(false);

  resbuf* leaderList = nullptr;  // the TVXLEADER record the group is read from
  resbuf* borrowed = nullptr;    // that record when it is another object's
  const TCHAR* repairApp = nullptr;
  AcDbObjectId self;
  if (child) {
    repairApp = TVX_XDATA_LEADERCHILD;
    AcDbObjectId leader;
    // The record must carry the handle of the object it sits on. A copied object keeps the text
    // but has a handle of its own, so it fails here and loses the record below instead of joining
    // the first object's group.
    bool linked = ReadHandle(child, L"MYHANDLE", &self) && self == id &&
                  ReadHandle(child, L"LEADER", &leader) && !leader.isNull();
    if (linked) {
      AcDbObject* parent = nullptr;
      if (acdbOpenObject(parent, leader, AcDb::kForRead) == Acad::eOk) {
        // xData hands out a list of its own, which stays valid after the parent is closed and is
        // freed near the end.
        borrowed = parent->xData(TVX_XDATA_LEADER);
        parent->close();
      }
      leaderList = borrowed;
    }
    if (!leaderList) {
      Tvx_RemoveAppXData(entity, TVX_XDATA_LEADERCHILD);
      return finish(false);
    }
    m_idLeader = leader;
  } else {
    repairApp = TVX_XDATA_LEADER;
    if (!ReadHandle(own, L"MYHANDLE", &self) || self != id) {
      Tvx_RemoveAppXData(entity, TVX_XDATA_LEADER);
      return finish(false);
    }
    leaderList = own;
    m_idLeader = id;
  }

  bool result = false;
  TCHAR type[256] = L"";
  // A record of another LEADERTYPE gives false but keeps its xdata; only a CHMFER record with an
  // entry missing is removed.
  if (Tvx_GetXdataText(leaderList, L"LEADERTYPE", type) && std::wcscmp(type, L"CHMFER") == 0) {
    AcDbObjectId first, second;
    ads_point start = {0, 0, 0}, end = {0, 0, 0};
    bool complete = ReadHandle(leaderList, L"FIRSTTEXT", &first) &&
                    ReadHandle(leaderList, L"SECONDTEXT", &second) &&
                    ReadHandle(leaderList, L"CHMFERSUBLINE", &m_idSubLine) &&
                    ReadHandle(leaderList, L"CHMFERLINE", &m_idLine) &&
                    Tvx_GetXdataPoint(leaderList, L"CHMSTTPOINT", start) &&
                    Tvx_GetXdataPoint(leaderList, L"CHMENDPOINT", end);
    if (complete) {
      m_idText = first;
      m_ptStart.set(start[0], start[1], start[2]);
      m_ptEnd.set(end[0], end[1], end[2]);
      // Comes after the four ids are set, since it compares with them. An object that the record
      // does not name as a member gives false, and Add then drops the group.
      result = MarkMember(id);
    } else {
      Tvx_RemoveAppXData(entity, repairApp);
    }
  }
  if (borrowed) acutRelRb(borrowed);
  return finish(result);
}

void CChamferGroup::BuildText() {
  AcDbLine* line = nullptr;
  // An early return here or at the text leaves m_strNewText as it was, and while that is empty
  // Rescale writes no text.
  if (acdbOpenObject(line, m_idLine, AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d lineStart = line->startPoint(), lineEnd = line->endPoint();
  line->close();

  TCHAR oldScale[256] = L"";
  Tvx_GetObjectScale(m_idLine, oldScale);
  double oldFactor = ScaleFactor(oldScale);

  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, m_idText, AcDb::kForRead) != Acad::eOk) return;
  TCHAR* contents = Tvx_GetMTextContents(text);
  text->close();
  CString original = contents ? contents : L"";
  Tvx_DelBuffer(contents);
  m_bTextKept = 0;

  CString prefix, chamfer, suffix;
  auto keep = [&] {
    m_bTextKept = 1;
    m_strNewText = original;
  };
  if (!Tvx_SplitChamferText(original, &prefix, &chamfer, &suffix)) return keep();

  CString number = chamfer;
  number.Remove(L'C');
  double g = std::wcstod(number, nullptr);
  AcDbDatabase* db = Tvx_WorkingDatabase();
  int places = db ? db->dimdec() : 4;
  // The number is checked against the stored points, not the line as it is now. With points
  // 14.1421 apart and an old factor of 2 the value is 5, so C5 is taken as measured and may
  // change, while C6 differs from the measurement and is kept.
  if (!Tvx_IsNearZero(g - m_ptStart.distanceTo(m_ptEnd) / kSqrt2 / oldFactor, places)) return keep();

  double newFactor = ScaleFactor(m_strScale);
  // The new value comes from the line's present length: 14.1421 with a new factor of 4 gives 2.5.
  // If ChecksNewValue says so, the text is replaced only when its number already agrees with this
  // value too.
  double length = lineStart.distanceTo(lineEnd);
  if (ChecksNewValue() && !Tvx_IsNearZero(g - length / kSqrt2 / newFactor, places)) return keep();

  TCHAR value[81] = L"";
  acdbRToS(length / kSqrt2 / newFactor, db ? db->dimunit() : 2, places, value);
  m_bTextKept = 0;
  m_strNewText = prefix + L"C" + value + suffix;
}

void CChamferGroup::Rescale(double drawingScale) {
  auto writeScales = [&] {
    for (AcDbObjectId id : {m_idLine, m_idLeader, m_idSubLine, m_idText})
      Tvx_SetObjectScale(id, m_strScale, drawingScale);
  };
  if (TakesShortPath()) return writeScales();

  // Must run before writeScales, which overwrites the old scale that BuildText reads from the
  // line.
  BuildText();
  // Kept text decides the kind first, whatever the scale; the scale text counts only for a value
  // that was worked out.
  int kind = m_bTextKept                                        ? TVX_DIMKIND_FAKE
             : m_strScale.CompareNoCase(TVX_DWGSCALE_TEXT) != 0 ? TVX_DIMKIND_NOTSCALE
                                                                : TVX_DIMKIND_NORMAL;
  writeScales();
  Tvx_ApplyDimElementStyleIds(m_idLine, m_idLeader, m_idSubLine, m_idText, kind);

  if (m_strNewText.IsEmpty() || m_idText.isNull()) return;
  AcDbTransactionManager* tm = Tvx_GetTransactionManager();
  if (!tm) return;
  tm->startTransaction();
  AcDbObject* object = nullptr;
  if (tm->getObject(object, m_idText, AcDb::kForWrite) == Acad::eOk)
    if (AcDbMText* text = AcDbMText::cast(object)) text->setContents(m_strNewText);
  // Ending the transaction commits the text and closes the object that getObject opened, so there
  // is no close call.
  tm->endTransaction();
}

// ---- CChamferDimensionCtr ---------------------------------------------------------------------

CChamferDimensionCtr::~CChamferDimensionCtr() {
  // The list owns its groups; this frees those that RescaleAll has not used up.
  while (!m_groups.empty()) {
    delete m_groups.back();
    m_groups.pop_back();
  }
}

// Groups already held are asked first, so the four parts of one chamfer end up in one group. A
// null object only skips the quick test, as Init does the full one. False means the id belongs to
// no chamfer that could be loaded, and nothing is added.
bool CChamferDimensionCtr::Add(AcDbObjectId id, const TCHAR* scaleText, const AcDbObject* object) {
  for (CChamferGroup* group : m_groups)
    if (group->MarkMember(id)) return true;
  if (object && !CChamferGroup::CanStartFrom(object)) return false;
  CChamferGroup* group = NewGroup();
  if (!group->Init(id, scaleText)) {
    delete group;
    return false;
  }
  m_groups.push_back(group);
  return true;
}

void CChamferDimensionCtr::RescaleAll(double drawingScale) {
  for (int order = 1; !m_groups.empty(); ++order) {
    // Called while the group is still the last in the list; order counts from 1, beginning with
    // the group added last.
    BeforeRescale(order);
    CChamferGroup* group = m_groups.back();
    // Taken off the list before it is rescaled and deleted, so the destructor cannot meet it
    // again.
    m_groups.pop_back();
    group->Rescale(drawingScale);
    delete group;
  }
}
