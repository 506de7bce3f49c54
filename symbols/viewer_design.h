// The Block Viewer: the drawing's blocks as a grid of preview cells, page by page, sorted, with the
// reference count of the selected block and its actions (insert, explode insert, block edit,
// delete, rename, unification).
#pragma once

#include "host.h"
#include "tvx_dpi.h"
#include "viewer_button.h"
#include "viewer_cell.h"
#include "viewer_pages.h"
#include "viewer_widgets.h"

// Pointers are enough here; only the code that calls into the session needs its full definition.
class CBlockViewerSession;

// The dialog records a choice; the session acts on it. CBlockViewerSession::ShowViewer passes in
// the session, the previews and the background colour before DoModal, then copies out the result
// name and action. Block edit and insertion run in CBlockViewerSession::Run, after this window is
// gone.
class CDesignDlg : public CDialog, public CBlockViewHost {
 public:
  static constexpr UINT IDD = 118;
  enum : UINT {
    kRefLabel = 1218,
    kSlider = 1219,
    kFirstSizeLabel = 1220,  // to 1224, one per grid mode
    kSortNone = 1226,
    kSortUp = 1227,
    kSortDown = 1228,
    kGridPanel = 1229,
    kPrevPage = 1230,
    kNextPage = 1231,
    kInsert = 1232,
    kExplodeInsert = 1233,
    kDelete = 1234,
    kRename = 1235,
    kUnify = 1236,
    kSettings = 1237,
    kSizeFrame = 1257,
  };
  // The numbers match the button values of CSettingDlg, 0 to 3, so a new action must be added in
  // both places. Run compares GetAction() with them.
  enum Action { kNone = 0, kBlockEdit = 1, kInsertBlock = 2, kExplode = 3 };

  explicit CDesignDlg(CWnd* parent = nullptr);
  ~CDesignDlg() override;

  void SetSession(CBlockViewerSession* session) { m_session = session; }
  // The array belongs to the session and must outlive the dialog. A reload swaps the previews
  // inside the same array, so this pointer stays valid but pointers to single previews do not.
  void SetBlocks(CBlockPreviewArray* blocks) { m_blocks = blocks; }
  void SetBackgroundColor(const AcCmEntityColor& color);
  // Empty means nothing was chosen: ShowViewer then reports failure even when DoModal returned
  // IDOK.
  const CString& GetResultName() const { return m_resultName; }
  int GetAction() const { return m_action; }

  // CBlockViewHost
  bool IsUnifying() const override { return m_unifying; }
  bool IsDragSelecting() const override;
  void SelectCell(CBlockView* cell) override;
  void SetClickSelect(bool click) override { m_clickSelect = click; }
  void SetResultName(const CString& name) override { m_resultName = name; }
  void RunDefaultAction() override;
  void GetSelectedBlocks(CBlockPreviewArray& previews) override;
  void HoverOnUnify(HWND under, int count) override;
  void DropOnUnify(HWND under, CDragDlgArray& images) override;

  // The unification dialog's call when it ends (reload: the blocks changed).
  void EndUnification(bool reload);

  // State the tests look at.
  int GetGridMode() const { return m_gridMode; }
  int GetSortOrder() const { return m_sortOrder; }
  int GetPage() const { return m_page; }
  int GetDefaultAction() const { return m_defaultAction; }
  CBlockView* GetSelectedCell() const { return m_selectedCell; }
  const CBlockViewArray& Cells() const { return m_cells; }
  const CBlockViewArray& PageCells() const { return m_pageCells; }
  CRect GetGridRect() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

  void LoadSettings();
  void SaveSettings();
  void MeasureLayout();
  void ArrangeControls();
  void CreateCells();
  void DeleteCells();
  void FillPage();
  void LayoutCells();
  void PlaceCells(const CRect& grid, int columns, double width, double height);
  void UpdateSelection();
  void ShowPageOfSelection();
  void SetSizeLabels();
  void ChangeGridMode(int mode);
  void ChangeSortOrder(int order);
  void TurnPage(int step);
  bool CheckInsertable();
  void PrepareClose();
  void CloseWithAction(int action);
  void EnableActions(bool enable);
  void OnDelete();
  void OnRename();
  void OnUnify();
  void DeleteUnification();
  void OnSettings();
  CBlockView* FindCell(const CString& name) const;
  CRect ControlRect(UINT id) const;
  void Redraw();

  // One label for each of the ids 1220 to 1224, so a sixth grid mode would need both a larger
  // array and a free id.
  CTvxByStatic m_sizeLabels[5];
  CTvxSliderCtr m_slider;
  symbols::CTvxBtn m_prevPage, m_nextPage;
  CString m_titleBase;
  int m_savedWidth = 0, m_savedHeight = 0;
  // Grid modes count from 0, so 2 is the middle one of the five.
  int m_gridMode = 2;
  int m_sortOrder = 0;
  COLORREF m_panelColor = RGB(172, 168, 153);
  // Layout recorded at initialisation.
  int m_minTrackWidth = 0, m_minTrackHeight = 0;
  int m_panelRightMargin = 0, m_panelBottomMargin = 0, m_actionBottomMargin = 0;
  int m_actionWidth = 0, m_actionHeight = 0, m_actionGap = 0, m_actionRowWidth = 0;
  int m_pageButtonWidth = 0, m_pageButtonHeight = 0;
  bool m_measured = false;
  CBlockViewArray m_cells;  // owned, in display order
  // Not owned; the session's destructor deletes it.
  CBlockPreviewArray* m_blocks = nullptr;
  CBlockView* m_selectedCell = nullptr;
  CBlockViewArray m_pageCells;
  // Not owned; the session creates this dialog as a local variable and so outlives it.
  CBlockViewerSession* m_session = nullptr;
  AcCmColor m_background;
  double m_gapX = 2.0, m_gapY = 2.0;
  // Pages count from 1, while the cell indexes below count from 0.
  int m_page = 1;
  // First 0 and last -1 describe an empty range, so no cell counts as shown before a page is
  // filled.
  int m_firstIndex = 0, m_lastIndex = -1;
  CUnifyDropTarget* m_unifyTarget = nullptr;  // the unification dialog, owned
  bool m_unifying = false;
  bool m_clickSelect = true;
  int m_action = kNone;
  CString m_resultName;
  // Starts as kInsertBlock, the same value CSettingDlg starts with.
  int m_defaultAction = 2;
  CTvxDlgFont m_font;
};

// Registers the viewer's template once.
void Tvx_RegisterDesignTemplate();
