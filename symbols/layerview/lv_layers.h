// The Layer View's layers: one entry per layer table record in the model's layer list, and the
// groups a pane shows (one layer, a name group, the selected layers, or picked entities). Groups
// point into the list; state requests take 0 leave, 1 set false, 2 set true; a group's aggregated
// states read 1 all, 0 none, -1 mixed.
#pragma once

#include "host.h"
#include "mfc/collections.h"

class AcLyLayerFilter;
class CLayerDrawList;
class CLayerDrawObject;
class CLayerViewModel;
class CLayerViewSetting;

class CLayerItem {
 public:
  CLayerItem() = default;
  ~CLayerItem();
  CLayerItem(const CLayerItem&) = delete;
  CLayerItem& operator=(const CLayerItem&) = delete;

  bool Load(const AcDbLayerTableRecord* layer, const CStringArray& excluded);
  void Reload();
  void SetStates(int off, int locked, int frozen, int plottable);
  void SetFrozen(bool v);
  void SetLocked(bool v);
  void SetOff(bool v);
  void SetPlottable(bool v);
  void RestoreOffLocked();
  // Collects the model's objects that lie on this layer (whole: a block reference counts as one).
  void BuildDrawObjects(const CLayerDrawList* objects, bool parentBlock);
  bool MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern) const;
  AcCmColor GetColor() const;
  void SetColorFrom(const AcCmColor& color);
  void SetRGB(int r, int g, int b) {
    m_red = r;
    m_green = g;
    m_blue = b;
  }
  void SetLinetypeId(AcDbObjectId id) { m_linetype = id; }
  void GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
  AcGePoint3d GetBasePoint() const;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor color, RECT clip, const class CLayerList* layers) const;

  AcDbObjectId GetLayerId() const { return m_layerId; }
  bool IsLayer(AcDbObjectId id) const { return m_layerId == id; }
  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  const CString& GetDescription() const { return m_description; }
  const CString& GetPlotStyle() const { return m_plotStyle; }
  AcDbObjectId GetLinetypeId() const { return m_linetype; }
  int GetLineWeight() const { return m_lineWeight; }
  void GetRGB(int& r, int& g, int& b) const {
    r = m_red;
    g = m_green;
    b = m_blue;
  }
  int GetColorIndex() const { return m_colorIndex; }
  bool IsOff() const { return m_off; }
  bool IsFrozen() const { return m_frozen; }
  bool IsLocked() const { return m_locked; }
  bool IsPlottable() const { return m_plottable; }
  bool IsExcluded() const { return m_excluded; }
  void SetExcluded(bool v) { m_excluded = v; }
  CLayerDrawList* GetDrawObjects() const { return m_objects; }
  // The entry's list, emptied (without deleting the objects) or made.
  CLayerDrawList* ClearDrawObjects();

 private:
  // The layer open for write, or null (an excluded entry is never opened for a change).
  AcDbLayerTableRecord* OpenForChange() const;

  bool m_off = false, m_frozen = false, m_locked = false, m_plottable = false;
  CString m_name;
  int m_red = -1, m_green = -1, m_blue = -1;
  CString m_description;
  AcDbObjectId m_linetype;
  int m_lineWeight = -3;
  CString m_plotStyle;
  AcDbObjectId m_layerId;
  CLayerDrawList* m_objects = nullptr;
  bool m_excluded = false;
  int m_colorIndex = 7;
};

class CLayerList {
 public:
  CLayerList() = default;
  ~CLayerList() { DeleteAll(); }
  CLayerList(const CLayerList&) = delete;
  CLayerList& operator=(const CLayerList&) = delete;

  // Replaces *list by a new list of the database's layers; *list null and false without settings
  // or when the layer table cannot be read.
  static bool Load(AcDbDatabase* db, CLayerList** list, const CLayerViewSetting* settings);
  void DeleteAll();
  void RestoreOffLocked();
  void ReloadAll();
  void AssignDrawObjects(const CLayerDrawList* objects, bool parentBlock);
  void GetSubstituteColor(int& r, int& g, int& b) const {
    r = m_subRed;
    g = m_subGreen;
    b = m_subBlue;
  }
  void SetSubstituteColor(int r, int g, int b) {
    m_subRed = r;
    m_subGreen = g;
    m_subBlue = b;
  }
  void GetLayerColor(AcDbObjectId layer, int& r, int& g, int& b) const;
  CLayerItem* Find(AcDbObjectId layer) const;

  int GetCount() const { return static_cast<int>(m_items.GetSize()); }
  CLayerItem* GetAt(int i) const { return m_items[i]; }
  void Append(CLayerItem* item) { m_items.Add(item); }
  void InsertAt(int i, CLayerItem* item) { m_items.InsertAt(i, item); }
  // A list that only points to entries another list owns (the restored entries of an undo).
  void SetOwnsEntries(bool owns) { m_owns = owns; }
  // Takes the entry out of the list without deleting it.
  void Detach(int i) { m_items.RemoveAt(i); }

 private:
  CArray<CLayerItem*, CLayerItem*> m_items;
  int m_subRed = -1, m_subGreen = -1, m_subBlue = -1;
  bool m_owns = true;
};

class CLayerGroup {
 public:
  CLayerGroup() = default;
  ~CLayerGroup();
  CLayerGroup(const CLayerGroup&) = delete;
  CLayerGroup& operator=(const CLayerGroup&) = delete;

  bool AddLayer(CLayerItem* entry, bool nameGroup);
  void AddGroupLayers(const CLayerGroup* other);
  void AddPartialObject(CLayerDrawObject* object);
  void CopyFrom(const CLayerGroup* other);
  void UpdateStates();
  void UpdateExtents();
  void SetStates(int off, int locked, int frozen, int plottable);
  void SetFrozen(bool v);
  void SetLocked(bool v);
  void SetOff(bool v);
  void SetPlottable(bool v);
  void RemoveLayers(const AcDbObjectIdArray& layers);
  bool MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) const;
  void Draw(CDC* dc, const AcGeMatrix3d& view, RECT clip, const CLayerViewModel* model) const;
  // Empties the entry array (the entries belong to the list).
  void ClearEntries() { m_entries.RemoveAll(); }

  const CString& GetName() const { return m_name; }
  // A group of one layer takes the layer's name again (after a rename).
  void FollowLayerName() {
    if (!m_nameGroup && m_entries.GetSize() == 1 && m_entries[0]) m_name = m_entries[0]->GetName();
  }
  bool IsNameGroup() const { return m_nameGroup; }
  AcGePoint3d GetBasePoint() const { return m_base; }
  int GetOffState() const { return m_off; }
  int GetFrozenState() const { return m_frozen; }
  int GetLockedState() const { return m_locked; }
  int GetPlottableState() const { return m_plottable; }
  void GetExtents(double& minX, double& minY, double& maxX, double& maxY) const {
    minX = m_minX;
    minY = m_minY;
    maxX = m_maxX;
    maxY = m_maxY;
  }
  const CArray<CLayerItem*, CLayerItem*>& GetEntries() const { return m_entries; }
  int GetEntryCount() const { return static_cast<int>(m_entries.GetSize()); }
  CLayerDrawList* GetPartialObjects() const { return m_partial; }

 private:
  void Widen(const AcGePoint3d& lo, const AcGePoint3d& hi);

  CArray<CLayerItem*, CLayerItem*> m_entries;
  int m_off = -1, m_frozen = -1, m_locked = -1, m_plottable = -1;
  double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
  AcGePoint3d m_base;
  CString m_name;
  bool m_nameGroup = false;
  CLayerDrawList* m_partial = nullptr;
};

// The part of a layer name before its last "-" (empty without "-").
CString Tvx_LayerNamePrefix(const CString& name);
// CLAYER's layer of the working database.
AcDbObjectId Tvx_CurrentLayerId();
