// The import dialog of the place-table dialog (template 127): texts from a CSV file or gathered from
// ruled lines, one grid column per source column, each assigned to a column of the display type by
// the name picked in its header cell. The assignment can be stored in the display type; OK hands
// the assigned columns back, which are then written into the place-table grid.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "host.h"
#include "table_grid.h"
#include "tvx_dpi.h"

class CTableCellData;
class CTableDisplayType;

// The grid of the import dialog: its header cells are edited with a drop-down list of the display
// type's column names, after "インポートしない".
class CTvxImportTableGridCtrl : public CTvxTableGridCtrl {
 public:
  static const TCHAR* const kNoImport;  // "インポートしない"

  ~CTvxImportTableGridCtrl() override;

  void SetComboList(const CStringArray& names);
  const std::vector<CString>& GetComboList() const { return m_comboList; }
  // The caption of the grid's warning box.
  void SetCaption(const CString& text) { m_caption = text; }

  // A header cell of a data column opens the drop-down list over it, unless the parent refuses the
  // edit (a negative answer to GVN_BEGINLABELEDIT).
  void OnFixedRowClick(CCellID& cell) override;
  // The end of the header edit: a name another data column already shows (case ignored) is refused
  // with a warning and the cell keeps its text.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::vector<CString> m_comboList;
  CString m_caption;
};

class CImportTableDataDialog : public CTvxDialog {
 public:
  enum { IDD = 127 };
  static constexpr int kMissingInput = 3;

  // Type and source are borrowed. CSV mode uses and stores the CSV import column numbers, else the
  // ruled-line ones.
  CImportTableDataDialog(CWnd* parent, CTableDisplayType* type, CTableCellData* source, bool csvMode, bool editMode);
  ~CImportTableDataDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;

  // The result of OK: column name and its texts, one per source row in grid order, walked in the
  // import grid's column order from the left.
  void FirstMapping();
  bool IsMappingEnd() const { return m_bMappingEnd; }
  bool GetMapping(CString& name, const CStringArray*& texts) const;
  void NextMapping();
  // Writes the result into the place-table grid: each name's column (header compared without case;
  // a name without a column is skipped) takes its texts from the first data row on, rows appended
  // with `format` as needed; other cells keep their texts.
  void ApplyTo(CTvxTableGridCtrl& grid, UINT format);

  CTvxImportTableGridCtrl& Grid() { return m_grid; }
  const CString& GetTitle() const { return m_title; }

 private:
  bool SetUpGrid();
  // False (with the message) when two data columns are assigned the same name.
  bool CheckAssignment();
  void OnSaveAssignment();
  void OnReverse();
  void OnOk();
  void FreeResult();

  CTableDisplayType* m_pType;
  CTableCellData* m_pSource;
  bool m_bCsvMode;
  bool m_bEditMode;
  CString m_title;
  CMapStringToPtr m_result;  // name -> CStringArray*, owned
  POSITION m_pos = nullptr;
  bool m_bMappingEnd = true;
  CString m_curName;
  const CStringArray* m_pCurTexts = nullptr;
  CSize m_initialSize, m_lastSize;
  bool m_bSized = false;
  CTvxImportTableGridCtrl m_grid;
  CTvxDlgFont m_font;
};

// The import dialog's template, registered once for the table module.
void Tvx_RegisterImportDialog();

// Chooses a CSV file in the table dialogs' file dialog with its encoding group ("Shift-JIS" or
// "Unicode(UTF-8)"): the path and whether UTF-8 was chosen; false when cancelled.
bool TableCsv_ChooseFile(CWnd* parent, bool save, const CString& initialName, const TCHAR* title, CString& path,
                         bool& utf8);

// "CSV取込" of the place-table dialog: a chosen CSV file read in its encoding, assigned in the import
// dialog and written into the grid. An unreadable or empty file gives "CSVファイルのインポートができ
// ません." (caption `title`).
void TableImport_FromCsvFile(CWnd* parent, CTableDisplayType* type, CTvxTableGridCtrl& grid, UINT format,
                             const CString& title);
