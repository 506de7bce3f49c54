// The settings sheet's tab control and the bases of its pages: the tab strip drawn in shades of the
// sheet's colour, the page base that loads and stores its controls from the settings model, and the
// line-type page base with its grid, cell editors, cell locks and layer binding.
#pragma once

#include "cfg_grid.h"
#include "cfg_settings.h"
#include "host.h"

class CPtCfg;
class CTabSheetDialog;
class CTabLineSheetDialog;

// Colour shading in the HSV model: lighten multiplies the value by f when f is above 1, darken by
// f limited to 0..1; each component of the result is limited to 255.
COLORREF Tvx_LightenColor(COLORREF colour, double f);
COLORREF Tvx_DarkenColor(COLORREF colour, double f);

class CSheetTabCtrl : public CTabCtrl {
 public:
  CSheetTabCtrl();

  int AddPage(const CString& title, CTabSheetDialog* page, int image);
  int SelectPage(int index);
  void ShowPage(int index);
  void SetBkColor(COLORREF colour);
  void RemoveAllPages();
  void LoadAllPages();
  void SaveAllPages();
  bool IsLineTypeNameUsed(const CString& name, CTabSheetDialog* requester);
  bool FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row, CString& lineType,
                           CString& colour, CString& weight, CString& file);
  void ShowErrorOnPage(int page, int control, int column, int row);
  void SetUseProductLineTypesAll(BOOL on);
  int GetPageCount() const { return static_cast<int>(m_arrPages.GetSize()); }
  CTabSheetDialog* GetPage(int index) const;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  virtual void DrawBody(LPDRAWITEMSTRUCT dis);
  virtual void DrawTabBorder(LPDRAWITEMSTRUCT dis);
  virtual COLORREF GetTabBkColor(BOOL selected) const;
  virtual COLORREF GetTabTextColor(BOOL selected) const;

  COLORREF m_clrText;
  COLORREF m_clrBack;
  CBrush m_brBack;
  CPtrArray m_arrPages;

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  CRect DisplayRect();
  void PlacePages();
};

// Page kinds.
enum TvxPageKind {
  kKindCenter = 1, kKindDim, kKindDivide, kKindDraft, kKindDraw, kKindFunctions, kKindGeneral1, kKindGeneral2,
  kKindHatch, kKindPartsTable, kKindTextPage
};

class CTabSheetDialog : public CDialogEx {
 public:
  CTabSheetDialog(CCfgSettings* model, UINT templateId, CWnd* parent);

  virtual BOOL CreatePage(CCfgSettings* model, UINT templateId, CPtCfg* sheet, CWnd* parent);
  virtual CTabLineSheetDialog* GetLinePage() { return nullptr; }
  virtual void ShowErrorAt(int control, int column, int row);
  virtual void LoadPage() {}
  virtual void SavePage() {}

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CCfgSettings* m_pModel;
  CPtCfg* m_pSheet = nullptr;
  int m_nKind = 0;
  UINT m_nTemplate;
  CTvxDlgFont m_dlgFont;
  CWnd* m_pTabParent = nullptr;

 protected:
  CSheetTabCtrl* TabCtrl() const;
};

class CTabLineSheetDialog : public CTabSheetDialog {
 public:
  CTabLineSheetDialog(CCfgSettings* model, UINT templateId, CWnd* parent);

  CTabLineSheetDialog* GetLinePage() override { return this; }
  void ShowErrorAt(int control, int column, int row) override;
  void LoadPage() override;
  void SavePage() override;
  virtual BOOL CreateLinePage(CCfgSettings* model, UINT templateId, CFont* fonts[2], CPtCfg* sheet, CWnd* parent);
  virtual void SetUseProductLineTypes(BOOL on);
  virtual void RefreshRowStates(int row);
  virtual bool HasLineTypeName(const CString& name);
  virtual void SetupColumns();
  virtual bool FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row, CString out[4]);
  virtual void BeginCellEdit(int column);
  virtual void CommitCellEdit(int column, int row);
  virtual void CancelCellEdit();
  virtual bool ValidateCell(const CString& text, int column, int row);
  virtual void OnCellChanged(const CString& text, int column, int row);
  virtual bool IsLayerColourColumn(int column) const { return column == 7; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Appends a row and gives it no locks.
  int AddRow(const CString& text);
  // All rows' texts in order.
  void ReadRows(CStringArray& rows);

  CMyList m_grid;
  CButton m_check;
  CFont* m_pHeaderFont = nullptr;
  CFont* m_pRowFont = nullptr;
  int m_nEditRow = 0;
  int m_nEditCol = 0;
  CRect m_rcEditCell;
  BOOL m_bEditing = FALSE;
  int m_nRowHeight = 0;
  int m_nLayerColumn = 5;
  int m_nRefreshFirst = 0;
  int m_nRefreshEnd = 0;
  CTvxDlgFont m_lineFont;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGridEdit(WPARAM action, LPARAM cell);
  // The scripted cell edit: the cell's own click path, then the text typed or picked.
  LRESULT OnScriptedEdit(int row, int column, const wchar_t* text);
  void MessageBoxCfg(const TCHAR* text);
};

// The pages.
class CDrawLineSheet : public CTabLineSheetDialog {
 public:
  enum { IDD = 128 };
  explicit CDrawLineSheet(CWnd* parent = nullptr);
  void LoadPage() override;
  void SavePage() override;
  void OnNewLine();
  void OnDeleteLine();
  void OnMoveLine(int step);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The four built-in line pages: one row, the model's entry `entry`.
class CBuiltInLineSheet : public CTabLineSheetDialog {
 public:
  CBuiltInLineSheet(UINT templateId, int kind, int entry, CWnd* parent);
  void LoadPage() override;
  void SavePage() override;
  int m_nEntry;
};

class CCenterLineSheet : public CBuiltInLineSheet {
 public:
  enum { IDD = 129 };
  explicit CCenterLineSheet(CWnd* parent = nullptr);
  void LoadPage() override;
  void SavePage() override;
};

class CDraftLineSheet : public CBuiltInLineSheet {
 public:
  enum { IDD = 130 };
  explicit CDraftLineSheet(CWnd* parent = nullptr);
  void LoadPage() override;
  void SavePage() override;
  void RefreshRowStates(int row) override;
};

class CHatchSheet : public CBuiltInLineSheet {
 public:
  enum { IDD = 131 };
  explicit CHatchSheet(CWnd* parent = nullptr);
};

class CDivideLineSheet : public CBuiltInLineSheet {
 public:
  enum { IDD = 132 };
  explicit CDivideLineSheet(CWnd* parent = nullptr);
};

// Pages whose controls come later: they hold their tab place and load and store nothing.
class CPlaceholderLineSheet : public CTabLineSheetDialog {
 public:
  CPlaceholderLineSheet(UINT templateId, int kind, CWnd* parent);
  void LoadPage() override {}
  void SavePage() override {}
};
class CPlaceholderSheet : public CTabSheetDialog {
 public:
  CPlaceholderSheet(UINT templateId, int kind, CWnd* parent);
};

class CGeneralSheet1 : public CTabSheetDialog {
 public:
  enum { IDD = 126 };
  explicit CGeneralSheet1(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void LoadPage() override;
  void SavePage() override;
  CButton m_btnAutoCad;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void EnableFileOptions(BOOL on);
};

class CGeneralSheet2 : public CTabSheetDialog {
 public:
  enum { IDD = 127 };
  explicit CGeneralSheet2(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void LoadPage() override;
  void SavePage() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  void AddItem(bool layers);
  void DeleteItems(CListCtrl& list);
  void MoveItems(CListCtrl& list, int step, bool checks);
  void InitLayers();

  CListCtrl m_lstLayers;
  CListCtrl m_lstBlocks;
  CEdit m_edtLayer;
  CEdit m_edtBlock;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ShowError(const TCHAR* text);
};

// Name rules of the frame lists.
bool Tvx_IsValidFrameLayerName(const CString& name);
bool Tvx_IsValidFrameBlockName(const CString& name);

// The dialog templates of the sheet's pages and of the fonts they take.
void Tvx_RegisterSheetTemplates();
