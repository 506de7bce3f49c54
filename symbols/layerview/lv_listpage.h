// The Layer View's list page (template 186): the layers as a grid of panes cut into pages, in
// three display modes (one pane per layer, per name group, per layer of one name group), with the
// processing-layer list, the target layer and the state buttons on its left.
#pragma once

#include "CSplitterFrameBar.h"
#include "host.h"
#include "layerview/lv_controls.h"
#include "layerview/lv_lists.h"
#include "layerview/lv_paneview.h"
#include "tvx_dpi.h"
#include "viewer_button.h"
#include "viewer_widgets.h"

class CLayerList;
class CMainLayerViewDlg;

class CLayerViewListDlg : public CDialog {
 public:
  static constexpr UINT IDD = 186;
  enum : UINT {
    kListTitle = 1333,
    kList = 1308,
    kAddSelected = 1313,
    kAddDisplayed = 1314,
    kRemoveListSel = 1315,
    kClearList = 1316,
    kStateVisible = 1309,
    kStateLock = 1310,
    kStateFreeze = 1311,
    kStatePlot = 1312,
    kApply = 1317,
    kDecoration = 1366,
    kTargetTitle = 1324,
    kTargetFrame = 1325,
    kSetTarget = 1318,
    kClearTarget = 1319,
    kMoveToTarget = 1294,
    kCopyToTarget = 1295,
    kPurgeList = 1279,
    kSplitter = 1320,
    kSplitLimit = 1327,
    kPaneArea = 1321,
    kCaption = 1326,
    kNewLayer = 1322,
    kGroupToggle = 1390,
    kSort = 1406,
    kShowAll = 1404,
    kHideAll = 1405,
    kRefresh = 1334,
    kDivisionLabel = 1328,
    kSlider = 1323,
    kDivisionText = 1329,
    kPrevPage = 1330,
    kNextPage = 1331,
    kPageLabel = 1332,
    kPurgeIcon = 1409,
  };
  static int PanesPerPage(int division);
  static const wchar_t* DivisionText(int division);

  CLayerViewListDlg();
  ~CLayerViewListDlg() override;

  void SetContext(CLayerViewModel* model, CLayerViewSetting* settings) {
    m_model = model;
    m_settings = settings;
  }
  using CDialog::Create;
  BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
  CMainLayerViewDlg* GetMainDialog() const;

  // Display modes, filter, pages.
  void RebuildPanes(bool groupMode);
  void ShowGroupModeButtons(bool groupMode);
  int GetDisplayMode() const;
  void ApplyFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName);
  void RefreshView();
  void ShowPage();
  void ArrangePanes();
  void GoToSelectedPage();
  void OnPreviousPage();
  void OnNextPage();
  void SetDivision(int division);
  void SetSortIndex(int index);
  void OnGroupToggle();
  void RepaintPagePanes();

  // Selection.
  void SelectAll();
  void DeselectAll();
  void SelectOnly(CLayerViewDlg* pane);
  void SetPaneSelected(CLayerViewDlg* pane, bool add);
  void SelectRange(CLayerViewDlg* pane);
  void ClearSelection(CLayerViewDlg* except);
  int GetSelectionKind() const;
  CLayerViewDlg* GetSingleSelection() const;

  void ShowPrompt(const CString& text, int kind);
  bool Confirm(int bit);

  // Operations on the layers.
  void AddSelectedToList();
  void AddDisplayedToList();
  bool ApplyListStates();
  void SetTargetFromSelection();
  void ClearTarget();
  void MoveListToTarget(bool copy);
  bool PurgeSelected();
  void PurgeList();
  void ShowAll(bool on);
  void MarkMove();
  void MarkCopy();
  bool CanPaste() const;
  void Paste();
  void ResetClipboard();
  bool MakeSelectionCurrent();
  void SetStateOfSelection(CLayerViewDlg* except, int kind, int value);
  void SetStateOfOthers(int kind, int value, CLayerViewDlg* pane);
  void ShowOnlySelected(CLayerViewDlg* pane);
  void HideOnlySelected(CLayerViewDlg* pane);
  void OnPaneDoubleClick(CLayerViewDlg* pane);
  CLayerViewDlg* CreateDragPane(CWnd* parent);
  bool ShowDragHint(CPoint screen, CRect& target);
  int GetDropKind(CPoint screen);
  void DropSelection(CPoint screen);

  // Layout, state and updates.
  void SaveState();
  void RestoreState();
  void SaveSettings();
  void ApplyExcludedLayers();
  void AddPaneForLayer(CLayerItem* entry, bool matches);
  void RefreshSelectedPane();
  void OnLayersRestored(int kind, CLayerList* removed, CLayerList* added, const AcLyLayerFilter* filter,
                        const CString& pattern, bool byName);
  void UpdateAllExtents();
  void OnSplitterMoved(int distance, bool fromBar);
  // The wheel over the page (screen point): pages in the bottom strip, zooms elsewhere.
  void HandleWheel(short delta, CPoint screen);

  // Read by the main dialog and tests.
  const CLayerViewDlgArray& AllPanes() const { return m_all; }
  const CLayerViewDlgArray& DisplayPanes() const { return m_display; }
  const CLayerViewDlgArray& PagePanes() const { return m_page; }
  const CLayerViewDlgArray& SelectedPanes() const { return m_selection; }
  CLayerViewDlg* GetTargetPane() const { return m_target; }
  CLayerListCtr& ProcessingList() { return m_list; }
  int GetPage() const { return m_pageNo; }
  int GetDivision() const { return m_division; }
  int GetPageCount() const;
  CSplitterFrameBar& Splitter() { return m_bar; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CLayerViewDlg* NewPane(const CLayerGroup* group, int mode);
  void BuildLayerPanes();
  void BuildGroupPanes();
  void BuildGroupMemberPanes();
  void SortDisplay();
  void ClearPanes();
  void UpdateCaptionForCurrent();
  void Busy(bool on);
  void RepaintAfterMove(bool onlySelected);
  void RemovePanesOfLayers(const AcDbObjectIdArray& layers);
  void AddPanesForLayers(const CArray<CLayerItem*, CLayerItem*>& added);
  void RebuildDisplayFromAll();
  bool PurgeIds(AcDbObjectIdArray ids);
  CRect ControlRect(UINT id) const;
  void MoveControl(UINT id, int dx, int dy, int dw);
  void CaptureLayout();
  void UpdateLayout();
  void SetupSplitter();
  CRect PaneArea() const;

  CLayerViewModel* m_model = nullptr;
  CLayerViewSetting* m_settings = nullptr;
  CLayerViewDlgArray m_all, m_display, m_page, m_selection;
  CLayerViewDlg* m_target = nullptr;
  CLayerClipboard m_clipboard;
  int m_division = 4;
  int m_pageNo = 1;
  int m_first = 0, m_last = -1;
  int m_splitOffset = 0;
  double m_gapX = 1.0, m_gapY = 2.0;
  COLORREF m_pageColor = RGB(245, 245, 220);
  COLORREF m_areaColor = RGB(150, 156, 150);
  CBrush m_pageBrush;
  struct Margins {
    bool captured = false;
    int areaRight = 0, areaBottom = 0;
    CSize pageButton;
    int labelLeft = 0, labelBottom = 0;
    int listToStates = 0, listToFrame = 0, titleToFrame = 0;
    int gap1314 = 0, gap1315 = 0, gap1319 = 0, gap1334 = 0, gap1404 = 0;
  } m_margins;
  CArray<CWnd*, CWnd*> m_tooltipButtons;
  CTvxDlgFont m_font;

  CLayerListCtr m_list;
  symbols::CTvxBtn* GroupToggle() const;
  symbols::CTvxBtn m_buttons[24];
  symbols::CTvxBtn m_states[4];
  CTvxLayerSliderCtr m_slider;
  CTransparenceStatic m_labels[8];
  CSplitterFrameBar m_bar;
  bool m_barMade = false;
};
