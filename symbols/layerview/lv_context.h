// One run of TVX_LayerView: the context (settings, view state, model) and the loop that alternates
// between the main dialog and the CAD operation; the view-state record that carries the dialogs'
// state across an operation (deep copies it owns).
#pragma once

#include "host.h"
#include "layerview/lv_pane.h"
#include "mfc/collections.h"

class AcLyLayerFilter;
class CLayerGroup;
class CLayerViewModel;
class CLayerViewSetting;

class CLayerViewState {
 public:
  CLayerViewState();
  ~CLayerViewState();
  CLayerViewState(const CLayerViewState&) = delete;
  CLayerViewState& operator=(const CLayerViewState&) = delete;

  void Reset();
  int GetOperation() const { return m_operation; }
  void SetOperation(int v) { m_operation = v; }
  void SetGroups(const CLayerGroupArray& groups);
  void AppendGroupsTo(CLayerGroupArray& groups) const;
  void SetTargetPane(const CLayerPane* pane);
  const CLayerPane* GetTargetPane() const { return m_target; }
  void SetAllPanes(const CLayerPaneArray& panes) { CopyPanes(panes, m_allPanes); }
  void SetSelectedPanes(const CLayerPaneArray& panes) { CopyPanes(panes, m_selectedPanes); }
  void SetDisplayPanes(const CLayerPaneArray& panes) { CopyPanes(panes, m_displayPanes); }
  const CLayerPaneArray& GetAllPanes() const { return m_allPanes; }
  const CLayerPaneArray& GetSelectedPanes() const { return m_selectedPanes; }
  const CLayerPaneArray& GetDisplayPanes() const { return m_displayPanes; }
  void SetCaption(const CString& v) { m_caption = v; }
  void GetCaption(CString& v) const { v = m_caption; }
  void SetSearchText(const CString& v) { m_search = v; }
  void GetSearchText(CString& v) const { v = m_search; }
  int GetThreeState(int i) const { return i >= 0 && i < 4 ? m_threeState[i] : 0; }
  void SetThreeState(int i, int v) {
    if (i >= 0 && i < 4) m_threeState[i] = v;
  }
  int GetPage() const { return m_page; }
  void SetPage(int v) { m_page = v; }
  int GetDivision() const { return m_division; }
  void SetDivision(int v) { m_division = v; }
  AcLyLayerFilter* GetFilter() const { return m_filter; }
  void SetFilter(AcLyLayerFilter* v) { m_filter = v; }
  int GetDisplayCombo() const { return m_displayCombo; }
  void SetDisplayCombo(int v) { m_displayCombo = v; }
  int GetGroupToggle() const { return m_groupToggle; }
  void SetGroupToggle(int v) { m_groupToggle = v; }
  int GetSortIndex() const { return m_sortIndex; }
  void SetSortIndex(int v) { m_sortIndex = v; }
  void ClearEntities() { m_entities.setLogicalLength(0); }
  void SetEntities(const AcDbObjectIdArray& ids) { m_entities = ids; }
  void AppendEntitiesTo(AcDbObjectIdArray& ids) const { ids.append(m_entities); }
  int GetOperationCount() const { return m_operationCount; }
  void SetOperationCount(int v) { m_operationCount = v; }
  // Every layer of the selected panes' groups on, every other layer off.
  void TurnOffUnselectedLayers() const;

 private:
  static void CopyPanes(const CLayerPaneArray& from, CLayerPaneArray& to);
  static void DeletePanes(CLayerPaneArray& panes);

  int m_operation = 0;
  CLayerGroupArray m_groups;
  CLayerPane* m_target = nullptr;
  int m_threeState[4] = {0, 0, 0, 0};
  int m_page = 1;
  int m_division = 0;
  CString m_caption;
  AcLyLayerFilter* m_filter = nullptr;
  int m_displayCombo = 0, m_groupToggle = 0, m_sortIndex = 0;
  CLayerPaneArray m_allPanes, m_selectedPanes, m_displayPanes;
  AcDbObjectIdArray m_entities;
  CString m_search;
  int m_operationCount = 0;
};

// The main dialog as the loop sees it: runs modally on the context's model, state and settings.
// A test may set a stand-in (null: the Layer View's own dialog).
using TvxLayerViewMainDialogFn = void (*)(CLayerViewModel* model, CLayerViewState* state, CLayerViewSetting* settings);
void Tvx_SetLayerViewMainDialog(TvxLayerViewMainDialogFn fn);
// The CAD operation as the loop sees it: returns the last operation code, the count of steps it
// performed and, for code 8, the entities it collected.
using TvxLayerViewOperationFn = int (*)(int operation, CLayerViewSetting* settings, int* steps,
                                        AcDbObjectIdArray* entities);
void Tvx_SetLayerViewOperation(TvxLayerViewOperationFn fn);

class CLayerViewContext {
 public:
  CLayerViewContext();
  ~CLayerViewContext();
  CLayerViewContext(const CLayerViewContext&) = delete;
  CLayerViewContext& operator=(const CLayerViewContext&) = delete;

  bool Run();
  bool ShouldOpenMainDialog();
  bool OpenMainDialog();
  void RunCadOperation();
  void DisableAcadWindows();
  void EnableAcadWindows();

  CLayerViewState* State() const { return m_state; }
  CLayerViewSetting* Settings() const { return m_settings; }
  CLayerViewModel* Model() const { return m_model; }

 private:
  CLayerViewState* m_state = nullptr;
  CLayerViewSetting* m_settings = nullptr;
  CArray<HWND, HWND> m_disabled;
  CLayerViewModel* m_model = nullptr;
};
