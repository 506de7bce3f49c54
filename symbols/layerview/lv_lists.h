// The Layer View's two data lists: the filter combo (the drawing's layer filters as an indented
// tree with icons) and the processing-layer list of the list page (copies of layer groups).
#pragma once

#include <vector>

#include "host.h"
#include "layerview/lv_pane.h"

class AcLyLayerFilter;
class CLayerGroup;

// One row of the filter combo in order: root first, then each filter before its subtree; the
// root's last two nested filters (the host's built-ins) are left out. Image 0 root, 1 group
// filter, 2 any other.
struct TvxLayerFilterRow {
  AcLyLayerFilter* filter;
  int indent;
  int image;
};
std::vector<TvxLayerFilterRow> Tvx_LayerFilterRows(AcLyLayerFilter* root);

class CLayerFilterCombo : public CComboBoxEx {
 public:
  ~CLayerFilterCombo() override;
  void FillFilters();
  AcLyLayerFilter* GetCurFilter() const;
  void SelectFilter(const AcLyLayerFilter* filter);
  int GetFilterCount() const { return static_cast<int>(m_filters.size()); }

 protected:
  void PreSubclassWindow() override;

 private:
  CImageList m_images;
  std::vector<AcLyLayerFilter*> m_filters;
};

class CLayerListCtr : public CListCtrl {
 public:
  ~CLayerListCtr() override;
  void AddGroup(const CLayerGroup* group);
  void CollectLayerIds(AcDbObjectIdArray& ids) const;
  void CollectGroups(CLayerGroupArray& groups) const;
  void RemoveLayers(const AcDbObjectIdArray& layers);
  void DeleteAll();
  void DeleteSelected();
  void RemoveGroupsWithNames(const CStringArray& names);
  // false when all four are 0 or the list is empty; frozenCurrent: a freeze met the current layer.
  bool SetLayerStates(int off, int locked, int frozen, int plottable, bool& frozenCurrent);
  void Refresh(const AcDbObjectIdArray* erased, const CArray<CLayerItem*, CLayerItem*>* added);
  CLayerGroup* GroupAt(int i) const { return reinterpret_cast<CLayerGroup*>(GetItemData(i)); }

 protected:
  void PreSubclassWindow() override;

 private:
  void DeleteItemWithGroup(int i);
  CImageList m_images;
};
