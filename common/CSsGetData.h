// The working set of a command that moves, copies, rotates or stretches objects together.
//
// Every picked object is held once, with how it was picked (its mode) and which of its stretch
// points a stretch moves; annotation objects tied to a picked object by the leader-group records
// ("TVXLEADER" / "TVXLEADERCHILD") are pulled in as related objects (mode -2: moved with the rest,
// never stretched). The set also keeps the command's base-point history and the objects the user
// takes out again in a removal step, which reach it through CSubEntSelFilter.
#pragma once

#include <cstdint>

#include "ed/ssgetfilter.h"
#include "host.h"

// Record modes.
enum : int {
  kSsModeEmpty = -1,
  kSsModeRelated = -2,  // pulled in through a leader group
  kSsModeAll = 1,       // every stretch point recorded
  kSsModeWindow = 2,    // window pick of an object without stretch points
  kSsModeCrossing = 3,  // crossing pick: only the points inside the polygon recorded
};

// One selected object. Destroying a record unhighlights its object.
class CSSObject {
 public:
  CSSObject();
  CSSObject(const CSSObject& other);
  CSSObject(CSSObject&& other) noexcept;  // leaves `other` empty, so its destruction touches nothing
  CSSObject& operator=(const CSSObject& other);
  CSSObject& operator=(CSSObject&& other) noexcept;
  ~CSSObject();

  // Stores the object and mode and records its stretch points (only those inside the polygon for
  // mode 3); a mode other than -2 becomes 1 when every point was recorded.
  void Set(AcDbObjectId id, const AcGePoint3dArray& polygon, int mode);
  // Merges a new pick when its mode is not below the held one; the mode becomes 1 once every
  // stretch point is recorded.
  void Apply(const AcGePoint3dArray& polygon, int mode);
  // Unhighlights the object and empties the record.
  void Reset();
  // Highlights (on) or unhighlights the whole object; relatedOff unhighlights a related record.
  void Highlight(int on, int relatedOff);
  void TransformBy(const AcGeMatrix3d& matrix);
  // 1 when the recorded stretch points were moved (also when there were none), else 0.
  int MoveStretchPoints(const AcGeVector3d& displacement);
  // Gives a stretched linear dimension the decimal places its change needs to show (at most 3).
  void UpdateDimDecimals();
  void ResetDimTextPos();
  AcDbObjectId GetObjectId() const { return m_id; }

  AcArray<int> m_indices;     // stretch indices (ascending when built from a polygon)
  AcGePoint3dArray m_points;  // the stretch points when recorded
  AcDbObjectId m_id;
  std::int32_t m_nMode;
  std::int32_t m_bDimension;  // ordinate, aligned or rotated dimension
  double m_dMeasurement;      // its measurement, refreshed before each stretch

 private:
  void RecordStretchPoints(const AcGePoint3dArray& polygon);
  void MergeStretchIndices(const AcGePoint3dArray& polygon, int mode);
};

class CSsGetData : public CArray<CSSObject, const CSSObject&> {
 public:
  CSsGetData() = default;
  ~CSsGetData() override;
  CSsGetData(const CSsGetData&) = delete;
  CSsGetData& operator=(const CSsGetData&) = delete;

  // Adds every object of the set and its leader-group partners; false only when the set's length
  // cannot be read or is 0.
  bool AddSelectionSet(const ads_name ss);
  // Adds or merges one object from its acedSSNameX record; false when the entity has no id or the
  // record is not a pick, window or crossing.
  bool AddPicked(const resbuf* record, const ads_name entity);
  bool Find(AcDbObjectId id, int* position) const;
  AcDbObjectIdArray GetIds() const;
  bool HasItems() const { return GetSize() > 0; }
  bool HasPoints() const { return !m_history.isEmpty(); }
  void PushPoint(const AcGePoint3d& point, int push, int skip);
  int GetLastPoint(AcGePoint3d* point) const;
  void Highlight(int on, int relatedOff);
  // Applies the matrix to every held object; copy 1 first leaves deep clones in model space.
  void TransformAll(int copy, const AcGeMatrix3d& matrix);
  // Moves the recorded stretch points; the number of records moved.
  int StretchAll(const AcGeVector3d& displacement);
  void UpdateDimensions();
  void ResetDimTextPositions();
  // Marks a held object and its leader-group partners for removal and unhighlights them.
  void MarkRemoved(AcDbObjectId id);
  void RemoveMarked();
  void Clear();

  // Leader-group partners of the set's objects that are not in the set (not de-duplicated).
  static void CollectRelated(const ads_name ss, AcDbObjectIdArray& related);
  // The leader group of an object, added to `group` (no id twice).
  static void CollectGroup(AcDbObjectId id, AcDbObjectIdArray& group);
  static bool ReadSelectionMethod(AcDbObjectId id, const resbuf* record, AcGePoint3dArray& polygon,
                                  int* mode);
  static bool IsInsideCrossing(AcDbObjectId id, const resbuf* record);

  AcGePoint3dArray m_history;      // base points of the owning command
  AcDbObjectIdArray m_removeList;  // objects taken out in the removal step

 private:
  void RemoveRecord(int position);
  void DropErased();
};

// Feeds the removal step: every object the user picks while the current document's selection data
// is active is marked removed and kept out of the host's selection; a remove pick takes every copy
// of the object out of the selection.
class CSubEntSelFilter : public AcEdSSGetFilter {
 public:
  void ssgetAddFilter(int ssgetFlags, AcEdSelectionSetService& service, const AcDbObjectIdArray& selectionSet,
                      const AcDbObjectIdArray& subSelectionSet) override;
  void ssgetRemoveFilter(int ssgetFlags, AcEdSelectionSetService& service,
                         const AcDbObjectIdArray& selectionSet, const AcDbObjectIdArray& subSelectionSet,
                         AcDbIntArray& removeIndexes,
                         AcArray<AcDbFullSubentPathArray>& removeSubentPaths) override;
};

// Even-odd test on x and y; a polygon without vertices contains nothing.
bool Tvx_PointInPolygon(const AcGePoint3dArray& polygon, const AcGePoint3d& point);
// (RTLB RTSHORT RT3DPOINT RTLE) starting at the element.
bool Tvx_IsPointDescriptor(const resbuf* element);
// Appends the points of consecutive descriptors; the element after the last one read.
const resbuf* Tvx_ReadPointDescriptors(const resbuf* element, AcGePoint3dArray& points);
// The pick point descriptors of a pick record / the window polygon of a window or crossing record
// (the record as acedSSNameX gives it, starting at its RTLB).
void Tvx_ReadPickPoint(const resbuf* record, AcGePoint3dArray& points);
void Tvx_ReadWindowPolygon(const resbuf* record, AcGePoint3dArray& points);
// |rounded(new*factor) - rounded(old*factor)| with `decimals` places, and |(new - old) * factor|.
double Tvx_RoundedDiff(int decimals, double oldValue, double newValue, double factor);
double Tvx_ScaledDiff(double oldValue, double newValue, double factor);
