// The settings sheet's tab control and the bases of its pages: the tab strip drawn in shades of the
// sheet's colour, the page base that loads and stores its controls from the settings model, and the
// line-type page base with its grid, cell editors, cell locks and layer binding.
#pragma once

#include <initializer_list>
#include <vector>

#include "CTvxDialog.h"
#include "cfg_grid.h"
#include "cfg_inplace.h"
#include "mfc/acui_color.h"
#include "tvx_dpi.h"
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

// An AutoCAD colour with a not-specified state: v >= 0 is the colour v (0 BYBLOCK, 256 BYLAYER),
// v < 0 is not specified, the colour being ~v (so -1 is BYBLOCK not specified).
class CColorSelStatic : public CStatic {
 public:
  void SetColor(int v);
  int GetColor() const { return m_nColor; }

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  int m_nColor = 0;
};
// The label of a state: "%d", "BYBLOCK" or "BYLAYER", then "(無指定)" when not specified.
CString Tvx_ColorSelLabel(int v);
// A click at x (pixels from the left) with the swatch `swatch` pixels wide: the swatch toggles the
// state; right of it a specified colour asks for a colour (*askColour), a not-specified one does
// nothing. The new state.
int Tvx_ColorSelClick(int v, int x, int swatch, bool* askColour);

// The dimension page: entries 4, 6, 7, 5 as grid rows 0..3, the tolerance factors, the dimension
// style, the arc-length and tooltip options, the not-to-scale colours and the arrow-change mode.
class CDimSheet : public CTabLineSheetDialog {
 public:
  enum { IDD = 133 };
  explicit CDimSheet(CWnd* parent = nullptr);
  ~CDimSheet() override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void LoadPage() override;
  void SavePage() override;
  void RefreshRowStates(int row) override;

  CColorSelStatic m_colNotScale;
  CColorSelStatic m_colFixed;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void EnableItems(std::initializer_list<int> ids, BOOL on);
  // Bitmaps 229 and 230 beside the two height-factor fields, which tell them apart.
  void PaintHeightMarks();
  HBITMAP m_heightMarks[2] = {nullptr, nullptr};
  bool NotScaleOn() const { return IsDlgButtonChecked(8004) == BST_CHECKED; }
};
// The grid rows of the dimension page: line-type entries in row order.
extern const int kTvxDimPageEntries[4];

// The text page's rows: six cells (height, colour, weight, layer, layer colour, layer weight).
using TvxTextRow = std::vector<CString>;
TvxTextRow Tvx_SplitTextRow(const CString& text);
CString Tvx_JoinTextRow(const TvxTextRow& row);
// The height of "新規作成": the smallest whole number 1..100 that no height equals (1e-8), 100
// when all are taken.
int Tvx_NextTextHeight(const std::vector<double>& heights);
// The layer name given to the treated rows (every row with allRows, else `row`): a name moves
// each row's own colour and weight into its layer columns (colour "256", weight "BYLAYER") where
// those are empty; an empty name moves the layer columns back.
void Tvx_ApplyTextLayerName(std::vector<TvxTextRow>& rows, const CString& name, int row, bool allRows);

// The text page: the text heights with their colours, weights and layers, the standard height
// and the line spacing.
class CTextSheet : public CTabLineSheetDialog {
 public:
  enum { IDD = 134 };
  explicit CTextSheet(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void SetupColumns() override;
  void LoadPage() override;
  void SavePage() override;
  bool HasLineTypeName(const CString&) override { return false; }
  bool FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row, CString out[4]) override;
  bool IsLayerColourColumn(int column) const override { return column == 4; }
  bool ValidateCell(const CString& text, int column, int row) override;
  void CommitCellEdit(int column, int row) override;
  virtual void ApplyLayerName(const CString& text, int column, int row, bool allRows);

  void OnNewHeight();
  void OnDeleteHeight();
  void OnSetStandard();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The parts-table page's item list: cells of the text, number and choice columns are edited in
// place after a plain click on the focused row; the parent answers message 33788 with a column's
// choices.
constexpr UINT kTvxPartsChoicesMessage = WM_APP + 0x3FC;
class CPartsTableListCtrl : public CCellEditList<CListCtrl> {
 public:
  enum TvxColumnKind { kChoice, kNumber, kText };
  void SetColumnKind(int column, int kind, bool on);
  bool IsChoiceColumn(int column) const;
  bool IsTextColumn(int column) const;
  bool IsNumberColumn(int column) const;
  void SetComboVScroll(bool on);
  // The cell under the point (report view): false when there is none.
  bool CellFromPoint(CPoint pt, int* row, int* column) const;
  // Swaps two rows: every column's text, the check box and the item data.
  void SwapRows(int a, int b);
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  std::vector<int> m_choiceColumns, m_textColumns, m_numberColumns;
  DWORD m_dwTextStyle = 0x1C0;
  DWORD m_dwNumberStyle = 0x21C0;
  DWORD m_dwComboStyle;

  CPartsTableListCtrl();

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnDestroy() override;
  bool OnLabelEdit(NMLVDISPINFO* info, LRESULT* result) override;
  void EditCell(int row, int column);
};

// The display-type name dialog (template 143): refuses a name already taken, ignoring case.
class CNewDisplayNameDialog : public CTvxDialog {
 public:
  enum { IDD = 143, kName = 519 };
  explicit CNewDisplayNameDialog(CWnd* parent = nullptr);
  void SetExistingNames(const CStringArray& names);
  CString GetName() const { return m_strName; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_strName;
  CStringArray m_arrNames;
  CTvxDlgFont m_dlgFont;
};

// The parts-table page: the two line-type rows of parts tables and parts-information figures, the
// items and display types of the parts-information definition, the table's sizes and text.
class CPartsTableSheet : public CTabLineSheetDialog {
 public:
  enum { IDD = 135 };
  explicit CPartsTableSheet(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void LoadPage() override;
  void SavePage() override;

  void OnDisplayTypeChanged();
  void OnAddDisplayType();
  void OnDeleteDisplayType();
  void OnApplyDisplayType();
  void OnMoveRows(int step);
  // The first item beginning with the text whose whole text equals it (no case) is selected; when
  // none, the text is added and selected.
  static void SelectOrAdd(CComboBox* combo, const CString& text);

  CPartsTableListCtrl m_items;
  CAcUiColorComboBox m_color;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  CPartsInfoDef* Def() const { return m_pModel ? m_pModel->m_pPartsDef.get() : nullptr; }
  CComboBox* Types() { return static_cast<CComboBox*>(GetDlgItem(10201)); }
  CString TypeText();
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
