// One pane of the Layer View (template 148): the entities of one layer or name group drawn to
// scale under the name label, with the extents and three property buttons at the bottom. It keeps
// its own view (fit, zoom about the cursor, middle-button pan), turns clicks into selection
// requests to the list page, starts drags and applies the layer states of its buttons and menu.
#pragma once

#include "host.h"
#include "layerview/lv_controls.h"
#include "layerview/lv_pane.h"
#include "layerview/lv_view.h"
#include "tvx_dpi.h"
#include "viewer_button.h"
#include "viewer_widgets.h"

class CLayerViewListDlg;
class CLayerViewModel;
class CLayerViewSetting;
class CMainLayerViewDlg;

class CLayerViewDlg : public CDialog {
 public:
  static constexpr UINT IDD = 148;
  static constexpr UINT kLabel = 1283, kExtents = 1284, kVisible = 1285, kLock = 1286, kFreeze = 1287;
  static constexpr UINT kMenu = 241;
  // The modes: a pane of the grid, the preview of the properties page, the drag image, the
  // target-layer box, the drop marker.
  enum { kGrid = 0, kPreview = 1, kDragImage = 2, kTarget = 3, kDropMarker = 4 };

  CLayerViewDlg();
  ~CLayerViewDlg() override;

  void Setup(const CLayerPane* pane, CLayerViewModel* model, CLayerViewSetting* settings, int mode);
  using CDialog::Create;
  BOOL Create(CWnd* parent);

  void SetVisible(bool on);
  void SetLocked(bool locked);
  void SetFrozen(bool frozen);
  void SetPlottable(bool plottable);
  void SetHighlight(bool on);
  bool GetHighlight() const { return m_highlight != 0; }
  void RefreshStates();
  bool MarkCurrent(AcDbObjectId layer);
  // Drops the removed layers; a name group takes the added layers of its name. Whether the group
  // still holds layers.
  bool ApplyUndoChanges(const AcDbObjectIdArray* removed, const CArray<CLayerItem*, CLayerItem*>* added);

  CLayerPane* GetPane() const { return m_pane; }
  CLayerGroup* GetGroup() const { return m_pane ? m_pane->GetGroup() : nullptr; }
  CLayerItem* GetSingleLayer() const { return m_pane ? m_pane->GetSingleLayer() : nullptr; }
  CString GetName() const;
  int GetMode() const { return m_mode; }
  bool MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) const {
    return m_pane && m_pane->MatchesFilter(filter, pattern, byName);
  }
  void UpdateExtents() {
    if (m_pane) m_pane->UpdateExtents();
  }
  // The wheel over the grid: only the pane under the cursor zooms (screen point).
  void WheelZoom(short delta, CPoint screen);
  // The band the drawing fills (client pixels) and the matrix of the next paint.
  CRect DrawingBand() const;
  AcGeMatrix3d BuildView();
  CLayerViewDlg* GetDragImage() const { return m_dragImage; }
  CLayerViewDlg* GetDropMarker() const { return m_dropMarker; }
  int GetButtonState(UINT id) const;

  // The context menu's commands, also reachable from a test.
  void RunMenuCommand(UINT id);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnWindowPosChanged(WINDOWPOS* wp) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnMButtonDown(UINT flags, CPoint pt) override;
  void OnMButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  void OnMiddleDoubleClick();

 private:
  CLayerViewListDlg* List() const;
  CMainLayerViewDlg* Main() const;
  void Layout();
  void SetLabel();
  void OnPropertyButton(UINT id);
  void ShowContextMenu(CPoint screen);
  void Busy(bool on);
  void DestroyDragWindows();

  CTvxStatic m_label;
  symbols::CTvxBtn m_extents;
  CTvxLayer3Button m_visible, m_lock, m_freeze;
  CTvxDlgFont m_font;
  CBrush m_brush;
  COLORREF m_background = RGB(0, 0, 0);
  CPoint m_middle{0, 0};
  bool m_middleDouble = false;
  BYTE m_highlight = 0;
  int m_mode = kGrid;
  CLayerViewSetting* m_settings = nullptr;
  CLayerViewModel* m_model = nullptr;
  HMENU m_menu = nullptr;
  int m_alpha = 128;
  int m_dragged = 0;
  int m_modifier = 0;
  CLayerViewDlg* m_dragImage = nullptr;
  CLayerViewDlg* m_dropMarker = nullptr;
  CLayerPane* m_pane = nullptr;
};

using CLayerViewDlgArray = CArray<CLayerViewDlg*, CLayerViewDlg*>;

// The pane-array operations of the list page.
void Tvx_DestroyPanes(CLayerViewDlgArray& panes);
// Shell sort by group name, case-sensitive, ascending or descending.
void Tvx_SortPanes(CLayerViewDlgArray& panes, bool descending);
// The layer becomes current unless `already`; every pane rewrites its label. The name of the pane
// now marked, or empty.
CString Tvx_MakePaneLayerCurrent(const CLayerViewDlgArray& panes, AcDbObjectId layer, bool already);
// The pane templates (grid and pop-up variants) and the pane menu.
void Tvx_RegisterLayerPaneResources();
