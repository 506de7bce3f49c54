// Varnex, the parametric-symbol library tool: the start and its modes, the work database, the
// variables of a definition, the value table file and the variable window PMR_VEDT with its grids,
// in-cell editor and exits. The request comes from the settings record (app "Tolvex2019\Pelmar2",
// section "Settings") and pelmar.ret2; the answer goes to pelmar.ret, pelmar.ret2 and the record.
#pragma once

#include <string>
#include <vector>

#include "mfc/flexgrid.h"
#include "mfc/forms.h"

extern const wchar_t kVarnexApp[];
extern const wchar_t kVarnexSection[];

std::wstring VarnexSetting(const std::wstring& key, const std::wstring& defaultValue = L"");
// The text as a 16-bit number; missing or not a number: the default.
int VarnexSettingInt(const std::wstring& key, int defaultValue);
void VarnexSaveSetting(const std::wstring& key, const std::wstring& value);

// The state every window of the tool shares.
struct VarnexState {
  int PmrNxt = 0;
  int PmrMode = 2;  // 2 selection and variable input, 3 value-table editing, 4 resume after a pick
  std::wstring PmrHome, PmrTemp;  // "\"-terminated when not empty
  bool UseUserDb = false;
  std::wstring DbPathMain;
  std::wstring DbPathSecond;  // the system library as the second tree of table editing
  int CurFolderID = 1;
  bool UseSecondDb = false;  // the current folder is in the second tree
  std::wstring CurFolderName, CurSldName;
  int CurPdfID = 0;
  int CurPdfRow = -1;
  std::wstring CurPdfPath;  // empty: no symbol handed over
  bool InputAccepted = false;
  int TblSelRow = 1;
  int TblEdtMode = 0;       // the entry editor's job; 0 after a cancel
  std::wstring FileChoice;  // the file chooser's choice, relative to PmrHome
};
VarnexState& Varnex();

// Fills the state from the settings record and pelmar.ret2; never fails.
void ReadStartSettings();
// The program: the start settings, then the variable window for a handed-over symbol. Exit status 0.
int Varnex_Main();

// The file beside a definition: its path without the last four characters, then `ext`.
std::wstring BesideDefinition(const std::wstring& pdfPath, const std::wstring& ext);
std::wstring WorkDbPath();

// A NowTable record, as the window reads it.
struct NowRecord {
  int ValNum = 0, ValNo = 0;
  std::wstring ValName;
  int ValDis = 0, ValLen = 0, ValSmall = 0;
};

// The variable window PMR_VEDT.
class PmrVedt {
 public:
  PmrVedt();
  // Shows the window modally; returns once it has unloaded.
  void Run();
  vb::Form& Form() { return m_form; }

  // The opening's steps and the exits, callable on their own (tests, fuzzing, the benchmark).
  bool CreateWorkDb();
  void ReadDefinitionVariables();
  void ReadValueTable();
  void WriteValueTable();
  void OnLoad();
  void OnActivate();
  void OnOK();
  void OnPointPick();
  void OnCancel();
  void OnTree();

  // Grid and editor operations.
  void OpenCellEditor();
  void RenameFromTitle(int row, int col);
  void EditCurrentCell();
  bool CheckValuesFilled();
  bool CheckTableFilled();
  void TableClick();
  void ApplyTableRow();

  // The value choosers.
  void OpenValueChooser();
  void LookupEqual();
  void LookupNotAbove();
  void OpenColumnChooser();
  void AssignColumn();
  // Entry i: the value-table column of the variable in row i of the current-values grid (0: none).
  std::vector<int> ColumnMap() const;
  // The value-table records of the picked row's key, Val1 to ValN each, in table order.
  std::vector<std::vector<std::wstring>> KeyRecords() const;

  // The title pop-up's commands on the current column or row of the value table.
  void MoveBefore();
  void MoveAfter();
  void RenameColumn();
  void InsertHere();
  void DeleteHere();
  void AppendAfter();
  void CopyRow();

  // The records of NowTable in their order (empty when the database cannot be read).
  std::vector<NowRecord> NowRecords() const;

  vb::FlexGrid* NowGrid() { return m_now; }
  vb::FlexGrid* TableGrid() { return m_table; }
  vb::TextBox* CurEdit() { return m_curEdit; }
  vb::ComboBox* CurCmb() { return m_curCmb; }
  vb::ComboBox* ColumnChooser() { return m_combo; }

  // Window state.
  bool TableEditMode = false;
  int VarCount = 0;
  int TblRowCount = 0;
  int EditTarget = 0;
  int NowEditRow = 0, NowEditCol = 0;
  int TblEditRow = 0, TblEditCol = 0;
  int TblMouseButton = 0;
  bool HdrPopOnRow = false;
  bool ColChooserArmed = false;
  bool CurChooserDropped = false;
  bool EditOnActivate = false;

 private:
  void OnCurEditKey(int& key);
  void OnNowGridKey(int& key);
  void OnTableKey(int& key);
  void PrepareTitlePopup();
  void CommitOpenEditor();
  void HandOver();
  void RememberSymbol();
  void PlaceEditorOver(vb::FlexGrid* grid);
  void WriteTableCell();
  void SwapColumns(int c, int other);
  void SwapRows(int r, int other);
  // One more row at the end of the table, with its row number label; its index.
  int AddLabelledRow();
  // The tail of inserting or appending a row: the editor on its first cell, the count in step.
  void EditNewRow(int row);
  // Every NowTable record whose ValDis is in [from, to] moves by `by` (one record set).
  void ShiftValDis(int from, int to, int by);

  vb::Form m_form;
  vb::SlideView* m_sld;
  vb::FlexGrid* m_now;
  vb::FlexGrid* m_table;
  vb::TextBox* m_curEdit;
  vb::ComboBox* m_curCmb;
  vb::ComboBox* m_combo;
  vb::Toolbar* m_toolbar;
  vb::CommandButton* m_ok;
  vb::CommandButton* m_cancel;
  vb::CommandButton* m_tree;
  vb::Menu* m_pop;
  bool m_dbFailed = false;
};
