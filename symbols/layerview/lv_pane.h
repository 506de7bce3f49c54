// What one pane of the Layer View keeps (its group and its view), and the clipboard of the list
// page's move and copy.
#pragma once

#include "host.h"
#include "mfc/collections.h"

class AcLyLayerFilter;
class CLayerGroup;
class CLayerItem;
class CLayerViewModel;

// Holds the group and view numbers of a pane but no window. CLayerViewDlg creates one in its
// constructor, fills it through CopyFrom in Setup and deletes it in its destructor.
class CLayerPane {
 public:
  CLayerPane();
  ~CLayerPane();
  CLayerPane(const CLayerPane&) = delete;
  CLayerPane& operator=(const CLayerPane&) = delete;

  void CopyFrom(const CLayerPane* other);
  void SetGroup(const CLayerGroup* group);
  CLayerGroup* GetGroup() const { return m_group; }
  void GetGroupName(CString& name) const;
  bool IsNameGroup() const;
  const CArray<CLayerItem*, CLayerItem*>* CollectLayerEntries(CArray<CLayerItem*, CLayerItem*>& entries) const;
  CLayerItem* GetSingleLayer() const;
  void GetSingleLayerId(AcDbObjectId& id) const;
  bool HasLayer(AcDbObjectId layer) const;
  bool IsCurrentLayer() const;
  // The pane window passes this and the next two results straight to its buttons, where its click
  // handler reads state 1 as off, locked or frozen.
  int GetOffState() const;
  int GetFrozenState() const;
  int GetLockedState() const;
  void SetOff(bool v);
  void SetFrozen(bool v);
  void SetLocked(bool v);
  void SetPlottable(bool v);
  void UpdateStates();
  void UpdateExtents();
  void RemoveLayers(const AcDbObjectIdArray& layers);
  bool MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) const;
  void Draw(CDC* dc, const AcGeMatrix3d& view, RECT clip, const CLayerViewModel* model) const;
  double GetGroupWidth() const;
  double GetGroupHeight() const;
  void GetGroupBasePoint(AcGePoint3d& point) const;
  // The extents button relies on this call alone; the middle double-click also clears the offsets
  // and the matrix itself.
  void ResetView();

  double GetZoom() const { return m_zoom; }
  void SetZoom(double v) { m_zoom = v; }
  double GetAnchorX() const { return m_anchorX; }
  void SetAnchorX(double v) { m_anchorX = v; }
  double GetAnchorY() const { return m_anchorY; }
  void SetAnchorY(double v) { m_anchorY = v; }
  const AcGeMatrix3d& GetViewMatrix() const { return m_view; }
  void SetViewMatrix(const AcGeMatrix3d& v) { m_view = v; }
  int GetFitted() const { return m_fitted; }
  void SetFitted(int v) { m_fitted = v; }
  double GetOffsetX() const { return m_offsetX; }
  void SetOffsetX(double v) { m_offsetX = v; }
  double GetOffsetY() const { return m_offsetY; }
  void SetOffsetY(double v) { m_offsetY = v; }
  void SetLastSize(double w, double h) {
    m_lastWidth = w;
    m_lastHeight = h;
  }
  double GetLastWidth() const { return m_lastWidth; }
  double GetLastHeight() const { return m_lastHeight; }
  int GetOwnExtents() const { return m_ownExtents; }
  void SetOwnExtents(int v) { m_ownExtents = v; }

 private:
  // Nonzero fits the view to the extents of the group, 0 to those of the whole model; see
  // CLayerViewDlg::BuildView.
  int m_ownExtents = 0;
  CLayerGroup* m_group;
  double m_zoom = 1.0, m_anchorX = 0.0, m_anchorY = 0.0;
  AcGeMatrix3d m_view;
  int m_fitted = 0;
  // Pan in client pixels, y growing downwards: the middle-button drag adds mouse differences to
  // it.
  double m_offsetX = 0.0, m_offsetY = 0.0;
  // Negative until SetLastSize is called, so the start values cannot pass for the size of a real
  // window.
  double m_lastWidth = -1.0, m_lastHeight = -1.0;
};

using CLayerPaneArray = CArray<CLayerPane*, CLayerPane*>;
using CLayerGroupArray = CArray<CLayerGroup*, CLayerGroup*>;

// Keeps the marked ids, the groups they came from and the mode that says what a paste does with
// them.
class CLayerClipboard {
 public:
  CLayerClipboard() = default;
  ~CLayerClipboard() { Clear(); }
  CLayerClipboard(const CLayerClipboard&) = delete;
  CLayerClipboard& operator=(const CLayerClipboard&) = delete;

  void Clear();
  // panes: the pane records of the selected pane windows (null: nothing happens).
  void SetSources(int mode, const CLayerPaneArray* panes);
  void Set(const AcDbObjectIdArray& ids, const CLayerPaneArray* panes);
  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  // Overwrites the caller's array with a copy, so later changes to the clipboard do not reach it.
  void GetEntities(AcDbObjectIdArray& ids) const { ids = m_entities; }
  void GetSourceGroups(CLayerGroupArray& groups) const;
  bool IsEmpty() const { return m_entities.isEmpty(); }
  // Looks at the source groups and not at the ids: with a nonzero mode, one source and no ids,
  // both IsEmpty and CanPaste are true.
  bool CanPaste() const { return m_mode != 0 && m_sources.GetSize() > 0; }
  void RemoveLayer(const CLayerItem* entry);

 private:
  AcDbObjectIdArray m_entities;
  CLayerGroupArray m_sources;
  // 0 means that nothing is marked, which alone makes CanPaste false.
  int m_mode = 0;
};

// Same length and the same ids in the same order.
bool Tvx_IdArraysEqual(const AcDbObjectIdArray& a, const AcDbObjectIdArray& b);
