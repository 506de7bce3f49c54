/*
 * Turns a selection set into a list of records, one per object, each holding the object's id, how
 * it was selected and which of its stretch points are to move. AddSelectionSet reads the method of
 * each pick, then adds the leader-group objects that belong to the picks but were not selected
 * themselves. The move, copy and stretch operations walk that list and drop erased objects at the
 * end. UpdateDimensions belongs after StretchAll, since it compares against the measurement stored
 * just before the stretch. Removal has two steps: MarkRemoved takes off the highlight and notes
 * the ids, RemoveMarked deletes the records.
 */
#include "CSsGetData.h"

#include <cmath>
#include <cwchar>

#include "CChamferGroup.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

// The leader-group records of an object: 1 parent, 2 child, 0 neither or both. *self is set when
// the record's MYHANDLE names the object itself; xdata is handed over (free it).
int ReadLeaderRecord(AcDbObjectId id, resbuf** xdata, bool* self) {
  *xdata = nullptr;
  *self = false;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return 0;
  resbuf* parent = object->xData(TVX_XDATA_LEADER);
  resbuf* child = object->xData(TVX_XDATA_LEADERCHILD);
  // xData hands out lists that belong to the caller, so they stay valid after the object is
  // closed.
  object->close();
  if ((parent != nullptr) == (child != nullptr)) {
    if (parent) acutRelRb(parent);
    if (child) acutRelRb(child);
    return 0;
  }
  *xdata = parent ? parent : child;
  TCHAR handle[256] = L"";
  AcDbObjectId named;
  *self = Tvx_GetXdataText(*xdata, L"MYHANDLE", handle) && Tvx_HandleToId(handle, named) && named == id;
  return parent ? 1 : 2;
}

// The object an entry of a leader-group record names; null when absent or naming nothing.
AcDbObjectId Member(const resbuf* xdata, const TCHAR* key) {
  // The id stays null when the entry is absent, and the callers test for that before using it.
  TCHAR handle[256] = L"";
  AcDbObjectId id;
  if (Tvx_GetXdataText(xdata, key, handle)) Tvx_HandleToId(handle, id);
  return id;
}

// The entries through which a leader names its members. The way back, from member to leader, is
// the LEADER entry of the child record.
const TCHAR* const kMemberKeys[] = {L"FIRSTTEXT", L"SECONDTEXT", L"CHMFERLINE", L"CHMFERSUBLINE"};

bool InSet(AcDbObjectId id, const ads_name ss) {
  // An id that yields no entity name counts as not in the set.
  ads_name name = {0, 0};
  return acdbGetAdsName(name, id) == Acad::eOk && acedSSMemb(name, ss) == RTNORM;
}

// The element after the entity's flag of a selection-method record.
const resbuf* AfterFlag(const resbuf* record) {
  const resbuf* rb = record;
  if (rb && rb->restype == RTLB) rb = rb->rbnext;
  for (int k = 0; k < 3 && rb; ++k) rb = rb->rbnext;  // method, entity, flag
  return rb;
}

bool IsStretchableDimension(const AcDbEntity* entity) {
  return AcDbOrdinateDimension::cast(entity) || AcDbAlignedDimension::cast(entity) ||
         AcDbRotatedDimension::cast(entity);
}

// acdbRToS in decimal units, read back.
double RoundTrip(double value, int places) {
  TCHAR text[128] = L"";
  // Mode 2 is decimal notation: 12.3456 with 2 places is written as 12.35 and read back as that
  // number.
  acdbRToS(value, 2, places, text);
  return std::wcstod(text, nullptr);
}

void Redraw(AcDbObjectId id, int mode) {
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, id) == Acad::eOk) acedRedraw(name, mode);
}

}  // namespace

// ---- free operations --------------------------------------------------------------------------

bool Tvx_PointInPolygon(const AcGePoint3dArray& polygon, const AcGePoint3d& point) {
  // Counts how many edges a ray towards greater x crosses; an odd count means inside. In the
  // square from (0,0) to (10,10) the point (5,5) crosses the edge at x = 10 but not the one at x =
  // 0, so it is inside. An empty polygon contains nothing, and z is ignored.
  bool inside = false;
  int n = polygon.length();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const AcGePoint3d& a = polygon[i];
    const AcGePoint3d& b = polygon[j];
    // One end is included and the other excluded, so a vertex shared by two edges is not counted
    // twice. A horizontal edge never spans, which also keeps the division below from having a zero
    // divisor.
    bool spans = (a.y <= point.y && point.y < b.y) || (b.y <= point.y && point.y < a.y);
    if (spans && point.x < (point.y - a.y) / (b.y - a.y) * (b.x - a.x) + a.x) inside = !inside;
  }
  return inside;
}

bool Tvx_IsPointDescriptor(const resbuf* e) {
  // The shape is list begin, short, 3D point, list end. Each link is tested before the next is
  // followed, so a list that ends early gives false.
  return e && e->restype == RTLB && e->rbnext && e->rbnext->restype == RTSHORT && e->rbnext->rbnext &&
         e->rbnext->rbnext->restype == RT3DPOINT && e->rbnext->rbnext->rbnext &&
         e->rbnext->rbnext->rbnext->restype == RTLE;
}

const resbuf* Tvx_ReadPointDescriptors(const resbuf* element, AcGePoint3dArray& points) {
  while (Tvx_IsPointDescriptor(element)) {
    const double* p = element->rbnext->rbnext->resval.rpoint;
    points.append(AcGePoint3d(p[0], p[1], p[2]));
    // Steps over the four elements of a descriptor. The loop ends at the first element of another
    // shape, or at null, and that element is returned.
    element = element->rbnext->rbnext->rbnext->rbnext;
  }
  return element;
}

void Tvx_ReadPickPoint(const resbuf* record, AcGePoint3dArray& points) {
  Tvx_ReadPointDescriptors(AfterFlag(record), points);
}

void Tvx_ReadWindowPolygon(const resbuf* record, AcGePoint3dArray& points) {
  // The entity's own list ends first; the polygon list (its id, then the descriptors) follows.
  const resbuf* rb = record;
  int depth = 0;
  // Counting the opening and closing marks lets nested lists pass; the walk stops at the mark that
  // brings the depth back to 0.
  for (; rb; rb = rb->rbnext) {
    if (rb->restype == RTLB) ++depth;
    if (rb->restype == RTLE && --depth == 0) break;
  }
  // Without a closing mark there is no polygon list, and points stays as the caller gave it.
  if (!rb) return;
  rb = rb->rbnext;
  if (rb && rb->restype == RTLB) rb = rb->rbnext;
  if (rb && rb->restype == RTSHORT) rb = rb->rbnext;
  Tvx_ReadPointDescriptors(rb, points);
}

double Tvx_RoundedDiff(int decimals, double oldValue, double newValue, double factor) {
  // Both values are rounded before the subtraction, as a reader of two dimension texts would see
  // them. With 0 decimals and factor 1, 10.4 and 12.6 become 10 and 13, a difference of 3, where
  // Tvx_ScaledDiff gives 2.2. The last rounding to 6 places removes noise from the subtraction.
  double diff = RoundTrip(newValue * factor, decimals) - RoundTrip(oldValue * factor, decimals);
  return std::fabs(RoundTrip(diff, 6));
}

double Tvx_ScaledDiff(double oldValue, double newValue, double factor) {
  return std::fabs((newValue - oldValue) * factor);
}

// ---- CSSObject ---------------------------------------------------------------------------------

CSSObject::CSSObject() : m_nMode(kSsModeEmpty), m_bDimension(0), m_dMeasurement(0) {}

CSSObject::CSSObject(const CSSObject& o)
    : m_indices(o.m_indices),
      m_points(o.m_points),
      m_id(o.m_id),
      m_nMode(o.m_nMode),
      m_bDimension(o.m_bDimension),
      m_dMeasurement(o.m_dMeasurement) {}

// Copies first, then empties the source. Clearing its id matters most: the source's destructor
// calls Reset, which would otherwise take the highlight off the object that the new record now
// holds.
CSSObject::CSSObject(CSSObject&& o) noexcept : CSSObject(static_cast<const CSSObject&>(o)) {
  o.m_indices.removeAll();
  o.m_points.removeAll();
  o.m_id = AcDbObjectId();
  o.m_nMode = kSsModeEmpty;
}

CSSObject& CSSObject::operator=(const CSSObject& o) {
  if (this == &o) return *this;
  m_indices = o.m_indices;
  m_points = o.m_points;
  m_id = o.m_id;
  m_nMode = o.m_nMode;
  m_bDimension = o.m_bDimension;
  m_dMeasurement = o.m_dMeasurement;
  return *this;
}

CSSObject& CSSObject::operator=(CSSObject&& o) noexcept {
  if (this == &o) return *this;
  *this = static_cast<const CSSObject&>(o);
  o.m_indices.removeAll();
  o.m_points.removeAll();
  o.m_id = AcDbObjectId();
  o.m_nMode = kSsModeEmpty;
  return *this;
}

// Destroying a record takes the highlight off its object, and this holds for a plain copy too,
// even while another record still refers to the same object.
CSSObject::~CSSObject() {
  Reset();
}

void CSSObject::Set(AcDbObjectId id, const AcGePoint3dArray& polygon, int mode) {
  // Id and mode must be in place first, because RecordStretchPoints reads both.
  m_id = id;
  m_nMode = mode;
  RecordStretchPoints(polygon);
}

// Expects a fresh record: m_points is cleared here, but indices are appended to whatever m_indices
// already holds. When the object cannot be opened, the record keeps its id and mode without
// points.
void CSSObject::RecordStretchPoints(const AcGePoint3dArray& polygon) {
  AcDbEntity* entity = nullptr;
  if (m_id.isNull() || acdbOpenObject(entity, m_id, AcDb::kForRead) != Acad::eOk) return;
  if (IsStretchableDimension(entity)) {
    m_bDimension = 1;
    m_dMeasurement = AcDbDimension::cast(entity)->measurement();
  }
  m_points.removeAll();
  if (entity->getStretchPoints(m_points) != Acad::eOk || m_points.isEmpty()) {
    entity->close();
    return;
  }
  // A crossing selects just the points inside the polygon; in the other modes the polygon is not
  // consulted and each point is taken.
  for (int i = 0; i < m_points.length(); ++i)
    if (m_nMode != kSsModeCrossing || Tvx_PointInPolygon(polygon, m_points[i])) m_indices.append(i);
  entity->close();
  // With two stretch points and one of them inside a crossing, the indices are {1} or {0} and the
  // mode stays. With both inside they are {0, 1} and the mode becomes kSsModeAll. A related object
  // keeps its mode, since MoveStretchPoints skips objects by it.
  if (m_nMode != kSsModeRelated && m_indices.length() == m_points.length()) m_nMode = kSsModeAll;
}

void CSSObject::Apply(const AcGePoint3dArray& polygon, int mode) {
  // The numeric order of the mode constants decides: a selection with a lower mode than the one
  // held changes nothing.
  if (mode < m_nMode) return;
  MergeStretchIndices(polygon, mode);
}

// Widens the set of moving points and never narrows it: indices already present stay, even when
// their points lie outside the new polygon. The points are those recorded earlier; the object is
// not opened again.
void CSSObject::MergeStretchIndices(const AcGePoint3dArray& polygon, int mode) {
  int n = m_points.length();
  if (mode == kSsModeAll || mode == kSsModeWindow) {
    m_indices.removeAll();
    for (int i = 0; i < n; ++i) m_indices.append(i);
  } else {
    for (int i = 0; i < n; ++i) {
      if (!Tvx_PointInPolygon(polygon, m_points[i]) || m_indices.contains(i)) continue;
      // Finds the place that keeps the indices ascending: adding 2 to {0, 3} gives {0, 2, 3}.
      int at = 0;
      while (at < m_indices.length() && m_indices[at] < i) ++at;
      m_indices.insertAt(at, i);
    }
  }
  // The test for n keeps an object without stretch points, where both lengths are 0, from being
  // raised to kSsModeAll.
  if (n > 0 && m_indices.length() == n) m_nMode = kSsModeAll;
}

void CSSObject::Reset() {
  // Must come before the id is cleared, because Highlight finds the object through it.
  Highlight(0, 0);
  m_indices.removeAll();
  m_points.removeAll();
  m_id = AcDbObjectId();
  m_nMode = kSsModeEmpty;
  m_bDimension = 0;
  m_dMeasurement = 0;
}

void CSSObject::Highlight(int on, int relatedOff) {
  AcDbEntity* entity = nullptr;
  if (m_id.isNull() || acdbOpenObject(entity, m_id, AcDb::kForWrite) != Acad::eOk) return;
  entity->draw();
  // With relatedOff set, objects that came in through their leader group are shown plain while the
  // picked ones are highlighted.
  bool off = !on || (relatedOff && m_nMode == kSsModeRelated);
  if (off)
    entity->unhighlight(g_tvxNullSubentPath);
  else
    entity->highlight(g_tvxNullSubentPath);
  entity->close();
  // Mode 3 highlights and mode 4 removes the highlight. The call follows the close, so the object
  // is no longer open for write here.
  Redraw(m_id, off ? 4 : 3);
}

void CSSObject::TransformBy(const AcGeMatrix3d& matrix) {
  AcDbEntity* entity = nullptr;
  if (m_id.isNull() || acdbOpenObject(entity, m_id, AcDb::kForWrite) != Acad::eOk) return;
  entity->transformBy(matrix);
  entity->close();
}

// Returns 1 for an object whose points were handed on to be moved, else 0, so that StretchAll can
// add up the results. Related objects, construction lines and rays are left where they are.
int CSSObject::MoveStretchPoints(const AcGeVector3d& displacement) {
  AcDbEntity* entity = nullptr;
  if (m_id.isNull() || m_nMode == kSsModeRelated) return 0;
  if (acdbOpenObject(entity, m_id, AcDb::kForWrite) != Acad::eOk) return 0;
  if (AcDbXline::cast(entity) || AcDbRay::cast(entity)) {
    entity->close();
    return 0;
  }
  // Takes the measurement again just before the move; it is the old value that UpdateDimDecimals
  // later compares with.
  if (m_bDimension)
    if (AcDbDimension* dim = AcDbDimension::cast(entity)) m_dMeasurement = dim->measurement();
  entity->moveStretchPointsAt(m_indices, displacement);
  entity->close();
  return 1;
}

void CSSObject::UpdateDimDecimals() {
  AcDbDimension* dim = nullptr;
  if (!m_bDimension || m_id.isNull() || acdbOpenObject(dim, m_id, AcDb::kForWrite) != Acad::eOk) return;
  resbuf saved{};
  // DIMZIN governs the suppression of zeros in the converted text, so it is set to 0 for the
  // conversions and put back at the end. Nothing between the two returns, and a new early exit
  // would have to restore it as well.
  bool haveSaved = acedGetVar(L"DIMZIN", &saved) == RTNORM;
  resbuf zero{};
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  acedSetVar(L"DIMZIN", &zero);

  double lfac = dim->dimlfac();
  // A linear factor of practically zero is replaced by 1, so the division stays defined.
  double factor = Tvx_GetInvCurScale() / (std::fabs(lfac) < 1e-12 ? 1.0 : lfac);
  int decimals = dim->dimdec();
  double newValue = dim->measurement();
  double e = Tvx_RoundedDiff(decimals, m_dMeasurement, newValue, factor);
  double f = Tvx_ScaledDiff(m_dMeasurement, newValue, factor);
  if (std::fabs(e - f) > 0.0001) {
    TCHAR text[128] = L"";
    acdbRToS(f, 2, 6, text);
    const TCHAR* dot = std::wcschr(text, L'.');
    int needed = 0;
    if (dot) {
      // Gives the k-th digit after the point, or 0 when the text ends earlier; the loop keeps the
      // index from passing the terminator.
      auto digit = [&](int k) {
        for (int i = 1; i <= k; ++i)
          if (!dot[i]) return L'0';
        return dot[k];
      };
      // Looks from the third place back to the first, so 3 is the most that can be asked for;
      // smaller fractions have no effect.
      if (digit(3) != L'0')
        needed = 3;
      else if (digit(2) != L'0')
        needed = 2;
      else if (digit(1) != L'0')
        needed = 1;
    }
    // The decimals are raised but never lowered.
    if (decimals < needed) dim->setDimdec(static_cast<Adesk::Int16>(needed));
  }
  if (haveSaved) acedSetVar(L"DIMZIN", &saved);
  dim->close();
}

void CSSObject::ResetDimTextPos() {
  AcDbDimension* dim = nullptr;
  if (!m_bDimension || m_id.isNull() || acdbOpenObject(dim, m_id, AcDb::kForWrite) != Acad::eOk) return;
  dim->useDefaultTextPosition();
  dim->close();
}

// ---- CSsGetData --------------------------------------------------------------------------------

CSsGetData::~CSsGetData() {
  Clear();
}

void CSsGetData::RemoveRecord(int position) {
  // The record is reset while it is still in the array, which takes the highlight off its object.
  // The records behind it then move down by one position.
  ElementAt(position).Reset();
  RemoveAt(position);
}

void CSsGetData::DropErased() {
  // Runs from the end, so a removal does not shift the positions still to be visited.
  for (int i = static_cast<int>(GetSize()) - 1; i >= 0; --i)
    if (GetAt(i).m_id.isErased()) RemoveRecord(i);
}

bool CSsGetData::AddSelectionSet(const ads_name ss) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length == 0) return false;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    resbuf* record = nullptr;
    // An object whose selection method cannot be read is passed over; the others are still added.
    if (acedSSNameX(&record, ss, i) != RTNORM) {
      if (record) acutRelRb(record);
      continue;
    }
    ads_name entity = {0, 0};
    // The stand-in has no in-place reference editing, so no long transaction limits the picks.
    if (acedSSName(ss, i, entity) == RTNORM) AddPicked(record, entity);
    acutRelRb(record);
  }
  // Comes after the picks, so an object with a record of its own is found there and does not get a
  // second one.
  AcDbObjectIdArray related;
  CollectRelated(ss, related);
  AcGePoint3dArray none;
  for (int k = related.length() - 1; k >= 0; --k) {
    int at = -1;
    if (Find(related[k], &at)) {
      ElementAt(at).Apply(none, kSsModeRelated);
    } else {
      INT_PTR added = Add(CSSObject());
      ElementAt(added).Set(related[k], none, kSsModeRelated);
    }
  }
  return true;
}

bool CSsGetData::AddPicked(const resbuf* record, const ads_name entity) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk || id.isNull()) return false;
  AcGePoint3dArray polygon;
  int mode = 0;
  if (!ReadSelectionMethod(id, record, polygon, &mode)) return false;
  int at = -1;
  if (Find(id, &at)) {
    ElementAt(at).Apply(polygon, mode);
  } else {
    // An empty record is added and then filled in place. The temporary dies with a null id, so its
    // destructor touches no object.
    INT_PTR added = Add(CSSObject());
    ElementAt(added).Set(id, polygon, mode);
  }
  return true;
}

bool CSsGetData::ReadSelectionMethod(AcDbObjectId id, const resbuf* record, AcGePoint3dArray& polygon,
                                     int* mode) {
  const resbuf* rb = record && record->restype == RTLB ? record->rbnext : record;
  if (!rb || rb->restype != RTSHORT) return false;
  int method = rb->resval.rint;
  // 1 is a pick, 2 a window and 3 a crossing. Other methods, such as a fence, are refused, and
  // AddPicked then adds no record for the object.
  if (method < 1 || method > 3) return false;
  // An object that lies wholly inside the crossing is treated as windowed, so all of its stretch
  // points move, without a test of each against the polygon.
  if (method == 3 && IsInsideCrossing(id, record)) method = 2;
  if (method == 1)
    Tvx_ReadPickPoint(record, polygon);
  else
    Tvx_ReadWindowPolygon(record, polygon);
  *mode = method;
  return true;
}

bool CSsGetData::IsInsideCrossing(AcDbObjectId id, const resbuf* record) {
  AcGePoint3dArray points;
  Tvx_ReadWindowPolygon(record, points);
  if (points.length() < 3) return false;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  // A temporary outline that is never added to a database, so it is deleted rather than closed. It
  // uses x and y alone.
  auto* outline = new AcDbPolyline(static_cast<unsigned>(points.length()));
  for (int i = 0; i < points.length(); ++i)
    outline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points[i].x, points[i].y));
  outline->setClosed(true);
  AcGePoint3dArray crossings;
  entity->intersectWith(outline, AcDb::kOnBothOperands, crossings);
  delete outline;
  entity->close();
  // A crossing takes what lies inside it or cuts its outline, so an object that does not meet the
  // outline is taken to lie inside.
  return crossings.isEmpty();
}

void CSsGetData::CollectRelated(const ads_name ss, AcDbObjectIdArray& related) {
  // Starts with the selected objects and grows by the leaders found through their members. If just
  // one text is selected, its leader is added to related and to work; when the walk reaches the
  // leader, it adds the other members and skips the text, which is in the set.
  AcDbObjectIdArray work;
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) == RTNORM) {
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name name = {0, 0};
      AcDbObjectId id;
      if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) work.append(id);
    }
  }
  for (int k = 0; k < work.length(); ++k) {  // the list grows while it is walked
    resbuf* xdata = nullptr;
    bool self = false;
    int kind = ReadLeaderRecord(work[k], &xdata, &self);
    // A record that does not name its own object is ignored, so links are followed from
    // self-consistent records alone.
    if (kind == 1 && self) {
      for (const TCHAR* key : kMemberKeys) {
        AcDbObjectId member = Member(xdata, key);
        if (!member.isNull() && !InSet(member, ss)) related.append(member);
      }
    } else if (kind == 2 && self) {
      AcDbObjectId parent = Member(xdata, L"LEADER");
      if (!parent.isNull() && !InSet(parent, ss)) {
        related.append(parent);
        // Queued so that the leader's other members are found in turn. Members themselves are not
        // queued, as they would lead back to the same leader.
        work.append(parent);
      }
    }
    if (xdata) acutRelRb(xdata);
  }
}

// Adds the linked objects to group, going from a member up to its leader and from there to the
// other members. The group also serves as the list of visited ids: a leader already in it is not
// entered again, which ends the recursion.
void CSsGetData::CollectGroup(AcDbObjectId id, AcDbObjectIdArray& group) {
  resbuf* xdata = nullptr;
  bool self = false;
  int kind = ReadLeaderRecord(id, &xdata, &self);
  if (kind == 1 && self) {
    for (const TCHAR* key : kMemberKeys) {
      AcDbObjectId member = Member(xdata, key);
      if (!member.isNull() && !group.contains(member)) group.append(member);
    }
  } else if (kind == 2 && self) {
    AcDbObjectId parent = Member(xdata, L"LEADER");
    if (!parent.isNull() && !group.contains(parent)) {
      group.append(parent);
      CollectGroup(parent, group);
    }
  }
  if (xdata) acutRelRb(xdata);
}

bool CSsGetData::Find(AcDbObjectId id, int* position) const {
  *position = -1;
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) {
    if (GetAt(i).m_id == id) {
      *position = i;
      return true;
    }
  }
  return false;
}

AcDbObjectIdArray CSsGetData::GetIds() const {
  AcDbObjectIdArray ids;
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) ids.append(GetAt(i).m_id);
  return ids;
}

void CSsGetData::PushPoint(const AcGePoint3d& point, int push, int skip) {
  // A non-zero skip leaves the history alone. Otherwise push adds the point, and a zero push takes
  // the last one back; on an empty history that does nothing.
  if (skip) return;
  if (push)
    m_history.append(point);
  else if (!m_history.isEmpty())
    m_history.removeLast();
}

int CSsGetData::GetLastPoint(AcGePoint3d* point) const {
  // On 0 the caller's point is left unchanged.
  if (m_history.isEmpty()) return 0;
  *point = m_history.last();
  return 1;
}

void CSsGetData::Highlight(int on, int relatedOff) {
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) ElementAt(i).Highlight(on, relatedOff);
}

void CSsGetData::TransformAll(int copy, const AcGeMatrix3d& matrix) {
  if (copy == 1) {
    // Erased objects are dropped first, so that their ids are not handed to the cloning.
    DropErased();
    if (HasItems()) {
      AcDbDatabase* db = Tvx_WorkingDatabase();
      AcDbBlockTable* table = nullptr;
      // Returning here leaves the objects untransformed too: when the copy cannot be made, nothing
      // moves.
      if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
      AcDbObjectId modelSpace;
      table->getAt(ACDB_MODEL_SPACE, modelSpace);
      table->close();
      AcDbIdMapping mapping;
      // The clones are made before the transformation and stay at the old place; it is the
      // recorded originals that move below.
      db->deepCloneObjects(GetIds(), modelSpace, mapping);
    }
  }
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) ElementAt(i).TransformBy(matrix);
  DropErased();
}

int CSsGetData::StretchAll(const AcGeVector3d& displacement) {
  int moved = 0;
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) moved += ElementAt(i).MoveStretchPoints(displacement);
  DropErased();
  return moved;
}

void CSsGetData::UpdateDimensions() {
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) ElementAt(i).UpdateDimDecimals();
}

void CSsGetData::ResetDimTextPositions() {
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) ElementAt(i).ResetDimTextPos();
}

void CSsGetData::MarkRemoved(AcDbObjectId id) {
  int at = -1;
  // An id already marked, or one without a record, is ignored.
  if (m_removeList.contains(id) || !Find(id, &at)) return;
  ElementAt(at).Highlight(0, 0);
  m_removeList.append(id);
  AcDbObjectIdArray group;
  // The object itself goes in first, so CollectGroup does not add it again, and the loop below can
  // start at 1.
  group.append(id);
  CollectGroup(id, group);
  for (int k = 1; k < group.length(); ++k) {
    // Group members that have no record here are skipped, so m_removeList receives recorded ids
    // alone.
    if (!Find(group[k], &at)) continue;
    ElementAt(at).Highlight(0, 0);
    if (!m_removeList.contains(group[k])) m_removeList.append(group[k]);
  }
}

void CSsGetData::RemoveMarked() {
  for (int k = 0; k < m_removeList.length(); ++k) {
    int at = -1;
    // The position is looked up anew for each id, because a removal shifts the records behind it.
    if (Find(m_removeList[k], &at)) RemoveRecord(at);
  }
}

void CSsGetData::Clear() {
  Highlight(0, 0);
  while (GetSize() > 0) RemoveRecord(static_cast<int>(GetSize()) - 1);
  // The point history and the marks go with the records, so a following selection starts empty.
  m_history.removeAll();
  m_removeList.removeAll();
}

// ---- CSubEntSelFilter --------------------------------------------------------------------------

void CSubEntSelFilter::ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                                      const AcDbObjectIdArray& subSelectionSet) {
  TvxModuleDocData* data = Tvx_GetDocData();
  // Without active data the filter leaves the selection as it is.
  if (!data || !data->m_pActiveSsData) return;
  for (int i = 0; i < subSelectionSet.length(); ++i) {
    // A subentity pick serves as a request to drop the whole object, along with its leader group,
    // from the active data; the subentity itself is then taken out of the selection.
    data->m_pActiveSsData->MarkRemoved(subSelectionSet[i]);
    service.removeSubentity(i, 0);
  }
}

void CSubEntSelFilter::ssgetRemoveFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray& selectionSet,
                                         const AcDbObjectIdArray& subSelectionSet,
                                         AcDbIntArray& removeIndexes, AcArray<AcDbFullSubentPathArray>&) {
  if (subSelectionSet.isEmpty()) return;
  // Rebuilds the list as positions in selectionSet: for the set {A, B, C} and subentity picks {C,
  // C, A} it becomes {2, 0}. Without subentity picks the incoming list is kept.
  removeIndexes.removeAll();
  AcDbObjectIdArray seen;
  for (int k = 0; k < subSelectionSet.length(); ++k) {
    if (seen.contains(subSelectionSet[k])) continue;
    seen.append(subSelectionSet[k]);
    for (int j = 0; j < selectionSet.length(); ++j)
      if (selectionSet[j] == subSelectionSet[k] && !removeIndexes.contains(j)) removeIndexes.append(j);
  }
}
