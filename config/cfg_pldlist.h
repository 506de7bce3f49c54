// Parts-list creation: a grid of parts filled by typing or from a CSV file, a parts-list file or an
// Excel workbook, saved as a parts-list file (".pld").
#pragma once

#include <utility>
#include <vector>

#include "CTvxDialog.h"
#include "cfg_csv.h"
#include "cfg_inplace.h"
#include "host.h"
#include "mfc/collections.h"
#include "tvx_dpi.h"
#include "tvx_partsxml.h"
#include "win/oleauto.h"

using TvxPldColumns = std::vector<std::pair<CString, CString>>;  // (item name, column title)

// 1 when the whole file was written; 0 after the failed step's box ("部品情報の書き出し").
int Tvx_WritePartsListFile(const CPartsInfoGroups& groups, const CString& path);

// Excel's column letters of a 1-based column number (27 is "AA").
CString Tvx_ExcelColumnName(int column);
// A row's value array as texts; false for a value that is no array or a cell no text can be made of.
bool Tvx_VariantToStrings(const VARIANT& value, CStringArray& texts);
// The first worksheet's rows from row 1 to the last used one, columns A to the n-th, through the
// "Excel.Application" automation server; false (and no rows) when anything fails.
bool Tvx_ReadExcelRows(const CString& path, int columns, std::vector<CStringArray>& rows);

class CPldListCtrl : public CCellEditList<CMFCListCtrl> {
 public:
  std::vector<int> m_editableColumns;
  DWORD m_dwEditStyle = 0x1C0;

  bool IsEditable(int column) const;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCompareItems(LPARAM a, LPARAM b, int column) override;
  COLORREF OnGetCellTextColor(int row, int column) override;
  COLORREF OnGetCellBkColor(int row, int column) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnDestroy() override;
  bool OnLabelEdit(NMLVDISPINFO* info, LRESULT* result) override;
  void EditCell(int row, int column);
};

class CPartsListCreateDialog : public CTvxDialog {
 public:
  enum { IDD = 144 };
  CPartsListCreateDialog(const TvxPldColumns* columns, CWnd* parent);
  ~CPartsListCreateDialog() override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  void OnImport();
  void OnSaveAs();
  void OnAddRow();
  void OnDeleteRows();
  void OnRowUp();
  void OnRowDown();

  // The grid filled anew from each source.
  void FillFromGroups(const CPartsInfoGroups& groups);
  void FillFromLines(const CStringArray& lines);
  void FillFromRows(const std::vector<CStringArray>& rows);
  // One group per row that holds a value.
  CPartsInfoGroups CollectGroups() const;

  const TvxPldColumns* m_pColumns;
  CString m_strFileName = L"UnNamed.pld";
  CPldListCtrl m_list;
  CButton m_btnCancel;
  CSize m_sizeMin;
  BOOL m_bSized = FALSE;
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnDestroy() override;
  void SetCaption();
  int InsertRow(int at);
  void DeleteRow(int row);
  void ClearRows();
  void SwapRows(int a, int b);
};

// The parts-table page's button: the dialog on the page's item columns.
void Tvx_RunPartsListCreate(CListCtrl* itemGrid, CWnd* parent);
