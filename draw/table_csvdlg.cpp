/*
 * Lets the user assign the columns of a text source, a CSV file or gathered ruled-line texts, to
 * the columns of a display type, and writes the assigned texts into the place-table grid. The
 * source fills an import grid whose header cells carry the assignment; OK copies each assigned
 * column into a map from name to texts, and ApplyTo walks that map to fill the target grid.
 * ApplyTo therefore has to run after OK and while the dialog object still exists. CSV and
 * ruled-line sources share this path and differ in the title and in which stored column numbers
 * they use.
 */
#include "table_csvdlg.h"

#include "table_celldata.h"
#include "table_dialogs.h"
#include "table_inplace.h"
#include "table_types.h"
#include "tvx_statics.h"

namespace {

enum : UINT { kGridId = 1102, kSaveAssignment = 1103, kReverse = 1104 };
constexpr UINT kHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kComboId = 1;

// Sizes are in dialog units and belong to the opening size, which later serves as the smallest
// size too. The caption is a placeholder: OnInitDialog sets the title for the source and the mode.
TvxDlgTemplate ImportTemplate() {
  TvxDlgTemplate d;
  d.id = CImportTableDataDialog::IDD;
  d.caption = L"表作成　－ CSV取込 －";
  d.style |= WS_THICKFRAME;
  d.cx = 320;
  d.cy = 200;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  d.items = {
      {kGridId, L"TVXGridCtrl", L"TableList", WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 7, 7, 306, 162},
      {kSaveAssignment, L"Button", L"条件を保存", BS_PUSHBUTTON | WS_TABSTOP, 7, 177, 60, 14},
      {kReverse, L"Button", L"上下反転", BS_PUSHBUTTON | WS_TABSTOP, 71, 177, 50, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 199, 177, 55, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 258, 177, 55, 14},
  };
  return d;
}

bool IsNoImport(const CString& text) {
  return text.CompareNoCase(CTvxImportTableGridCtrl::kNoImport) == 0;
}

}  // namespace

// Runs in each dialog's constructor, so the template exists before the dialog is created; the
// lookup keeps repeated calls from registering it twice. The grid's window class comes first
// because the template creates a control of that class.
void Tvx_RegisterImportDialog() {
  CTvxTableGridCtrl::RegisterWindowClass();
  HINSTANCE inst = Tvx_TableInstance();
  if (tvx_find_dialog(inst, CImportTableDataDialog::IDD)) return;
  // Without the module (unit tests) the template belongs to the program.
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), ImportTemplate());
}

// ---- import grid -------------------------------------------------------------------------------

const TCHAR* const CTvxImportTableGridCtrl::kNoImport = L"インポートしない";

// The header cells' drop-down is the module's shared editor: it goes with the grid that used it, as
// with the column list, or it would outlive the module.
CTvxImportTableGridCtrl::~CTvxImportTableGridCtrl() {
  CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo();
  if (combo->m_hWnd && ::IsWindow(combo->m_hWnd)) {
    // The flag is set before the window is destroyed, so that an edit still open counts as
    // cancelled while the editor goes down.
    combo->m_bCancel = TRUE;
    combo->DestroyWindow();
  }
  Tvx_DestroyInplaceCombo();
}

void CTvxImportTableGridCtrl::SetComboList(const CStringArray& names) {
  // Entry 0 is always the "no import" text, also for an empty name list; OnNotify relies on this
  // when it compares with front().
  m_comboList.assign(1, kNoImport);
  for (int i = 0; i < names.GetSize(); ++i) m_comboList.push_back(names.GetAt(i));
}

void CTvxImportTableGridCtrl::OnFixedRowClick(CCellID& cell) {
  if (cell.col < GetFixedColumnCount()) return;
  // Scrolling has to come before the rectangle is read, since it can move the cell.
  EnsureVisible(cell.row, cell.col);
  CRect rect;
  if (!GetCellRect(cell.row, cell.col, &rect)) return;
  if (Notify(GVN_BEGINLABELEDIT, cell.row, cell.col) < 0) return;
  CString text = GetItemText(cell.row, cell.col);
  // Stays -1 when the cell shows a text that is not in the list. This comparison is exact, unlike
  // the duplicate checks, which ignore case.
  int index = -1;
  for (std::size_t i = 0; i < m_comboList.size(); ++i)
    if (m_comboList[i] == text) {
      index = static_cast<int>(i);
      break;
    }
  const int n = static_cast<int>(m_comboList.size());
  // The rectangle handed to the combo box covers the cell plus its dropped list, one cell height
  // per entry and at most ten. A cell 20 high with 6 entries gives 20 + 6 * 20 = 140; with 30
  // entries it stays at 220.
  rect.bottom += rect.Height() * (n < 10 ? n : 10);
  CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo();
  if (!combo->BeginEdit(WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST, rect, this, kComboId, cell.row, cell.col,
                        m_comboList, text, index))
    return;
  combo->ShowDropDown(TRUE);
}

BOOL CTvxImportTableGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
  if (!info || info->hdr.code != GVN_ENDLABELEDIT || info->hdr.hwndFrom != m_hWnd)
    return CTvxTableGridCtrl::OnNotify(wParam, lParam, result);
  if (result) *result = 0;
  const int row = info->item.iItem, col = info->item.iSubItem;
  // Only header cells above data columns carry an assignment; the end of an edit anywhere else is
  // consumed without a change.
  if (row < 0 || row >= GetFixedRowCount() || col < GetFixedColumnCount() || col >= GetColumnCount()) return TRUE;
  CString text = info->item.pszText ? info->item.pszText : L"";
  // The first entry means "not assigned" and may stand over several columns, so it skips the
  // duplicate check.
  if (!m_comboList.empty() && text.CompareNoCase(m_comboList.front()) != 0)
    for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
      if (c == col || GetItemText(row, c).CompareNoCase(text) != 0) continue;
      CWnd* parent = GetParent();
      ::MessageBoxW(parent ? parent->m_hWnd : m_hWnd, L"すでに割り当てられています.", m_caption, MB_ICONEXCLAMATION);
      return TRUE;
    }
  SetItemText(row, col, text);
  Invalidate();
  return TRUE;
}

// ---- import dialog -----------------------------------------------------------------------------

CImportTableDataDialog::CImportTableDataDialog(CWnd* parent, CTableDisplayType* type, CTableCellData* source,
                                               bool csvMode, bool editMode)
    : CTvxDialog(IDD, parent), m_pType(type), m_pSource(source), m_bCsvMode(csvMode), m_bEditMode(editMode) {
  Tvx_RegisterImportDialog();
}

CImportTableDataDialog::~CImportTableDataDialog() {
  FreeResult();
}

// The map holds untyped pointers, so the arrays must be deleted through their real type before
// RemoveAll drops them. The walk is reset as well, because m_pCurTexts would otherwise point into
// a deleted array.
void CImportTableDataDialog::FreeResult() {
  m_result.ForEach([](const CString&, void* const& texts) { delete static_cast<CStringArray*>(texts); });
  m_result.RemoveAll();
  m_pos = nullptr;
  m_bMappingEnd = true;
  m_pCurTexts = nullptr;
}

BOOL CImportTableDataDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_font.Attach(Tvx_TableInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  // Ends before the grid is attached; m_bSized is still false then, so the size handlers leave the
  // layout alone.
  if (!m_pType || !m_pSource) {
    EndDialog(kMissingInput);
    return TRUE;
  }
  // The title is settled before SetUpGrid, which passes it to the grid as the caption of its
  // warning box.
  m_title = m_bCsvMode ? L"表作成　－ CSV取込 －" : L"表作成　－ 罫線からの取込 －";
  if (m_bEditMode) m_title.Replace(L"表作成", L"表編集");
  SetWindowText(m_title);
  CRect window;
  GetWindowRect(&window);
  // Taken before the stored rectangle is applied: it is the minimum size and the base for moving
  // the controls. m_bSized must be true before MoveWindow, so that the resulting OnSize fits the
  // controls to the restored size.
  m_initialSize = m_lastSize = window.Size();
  m_grid.SubclassDlgItem(kGridId, this);
  m_bSized = true;
  RECT stored;
  // The stored size is the one at 100 percent and is scaled up here, while the position is used as
  // it stands.
  if (TableFrame_LoadImportDlgRect(stored))
    MoveWindow(stored.left, stored.top, g_tvxDpi.Scale(stored.right - stored.left),
               g_tvxDpi.Scale(stored.bottom - stored.top));
  if (!SetUpGrid()) {
    EndDialog(kMissingInput);
    return TRUE;
  }
  // Headers start with the assignment kept in the type. With one fixed column the grid index is
  // also the source column counted from 1, so the second source column looks up import number 2; a
  // column without a match keeps the "no import" text.
  for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c) {
    CString name;
    if (m_bCsvMode ? m_pType->FindPromptByCsvNo(c, name) : m_pType->FindPromptByLineNo(c, name))
      m_grid.SetItemText(0, c, name);
  }
  return TRUE;
}

// Builds the grid from a single fixed cell: one column per source column, then the rows, then the
// texts. Returns false when the type yields no column names, which OnInitDialog turns into
// kMissingInput.
bool CImportTableDataDialog::SetUpGrid() {
  m_grid.SetEditable(FALSE);
  m_grid.SetListMode(FALSE);
  m_grid.EnableSelection(FALSE);
  m_grid.SetColumnCount(1);
  m_grid.SetRowCount(1);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  m_grid.SetColumnWidth(0, g_tvxDpi.Scale(40));
  for (int c = 0; c < m_pSource->ColumnCount(); ++c) {
    int col = m_grid.InsertColumn(CTvxImportTableGridCtrl::kNoImport, kHeaderFormat);
    m_grid.SetColumnWidth(col, g_tvxDpi.Scale(150));
  }
  for (int r = 0; r < m_pSource->RowCount(); ++r) m_grid.AppendRow(CPlaceTableDialog::kDataFormat);
  m_pSource->ToGrid(&m_grid);
  CStringArray prompts;
  if (!m_pType->GetPrompts(prompts)) return false;
  m_grid.SetComboList(prompts);
  m_grid.SetCaption(m_title);
  m_grid.AutoSize();
  // Set again after AutoSize so that these widths hold whatever it chose.
  m_grid.SetColumnWidth(0, g_tvxDpi.Scale(40));
  for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c)
    m_grid.SetColumnWidth(c, g_tvxDpi.Scale(150));
  m_grid.SetModified(FALSE);
  return true;
}

// The grid already refuses a duplicate picked in a header, but names preset by OnInitDialog do not
// pass through that check. The later column of the pair is reported: the same name over columns 1
// and 3 names column 3.
bool CImportTableDataDialog::CheckAssignment() {
  const int first = m_grid.GetFixedColumnCount(), end = m_grid.GetColumnCount();
  for (int c = first; c < end; ++c) {
    CString name = m_grid.GetItemText(0, c);
    if (IsNoImport(name)) continue;
    for (int later = c + 1; later < end; ++later) {
      CString other = m_grid.GetItemText(0, later);
      if (other.CompareNoCase(name) != 0) continue;
      CString message;
      message.Format(L"列%d 項目名[%s]の取込設定は\r\nすでに割りあてられています。", later,
                     static_cast<const TCHAR*>(other));
      MessageBox(message, m_title, MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

void CImportTableDataDialog::OnSaveAssignment() {
  if (!CheckAssignment()) return;
  // All numbers of this source kind are cleared first, so a column that is no longer assigned does
  // not keep its old one. The type is changed and stored at once; cancelling the dialog afterwards
  // does not take it back.
  m_pType->ClearImportNumbers(m_bCsvMode);
  for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c)
    m_pType->SetImportNumber(m_bCsvMode, m_grid.GetItemText(0, c), c);
  m_pType->SaveToStore();
}

// Swaps the data rows pairwise from both ends. With data rows 1 to 5 it swaps 1 with 5 and 2 with
// 4, and row 3 stays; the header row is left out, so the assignments hold.
void CImportTableDataDialog::OnReverse() {
  const int first = m_grid.GetFixedRowCount(), last = m_grid.GetRowCount() - 1;
  for (int a = first, b = last; a < b; ++a, --b) m_grid.SwapRowTexts(a, b);
  m_grid.Invalidate();
}

// The duplicate check must pass first, because a second SetAt under the same name would replace
// the first array's pointer and lose that array. With no data rows the result is empty and the
// dialog still ends with IDOK.
void CImportTableDataDialog::OnOk() {
  if (!CheckAssignment()) return;
  FreeResult();
  if (m_grid.GetRowCount() > m_grid.GetFixedRowCount())
    for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c) {
      CString name = m_grid.GetItemText(0, c);
      if (IsNoImport(name)) continue;
      auto* texts = new CStringArray;
      for (int r = m_grid.GetFixedRowCount(); r < m_grid.GetRowCount(); ++r) texts->Add(m_grid.GetItemText(r, c));
      m_result.SetAt(name, texts);
    }
  TableFrame_SaveImportDlgRect(TableDlg_StoredRect(this));
  EndDialog(IDOK);
}

BOOL CImportTableDataDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CTvxDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOk();
      return TRUE;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    case kSaveAssignment:
      OnSaveAssignment();
      return TRUE;
    case kReverse:
      OnReverse();
      return TRUE;
    default:
      return CTvxDialog::OnCommand(wParam, lParam);
  }
}

BOOL CImportTableDataDialog::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the header's drop-down list; they never close the dialog.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    // The key was dispatched to its window above; returning TRUE keeps it from the dialog's own
    // key handling, which would turn it into IDOK or IDCANCEL.
    return TRUE;
  }
  return CTvxDialog::PreTranslateMessage(msg);
}

void CImportTableDataDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  // Sizes that arrive while the window is being created have no m_lastSize to be compared with
  // yet.
  if (!m_bSized) return;
  TableDlg_FollowFrame(this, type, m_lastSize,
                       {{kGridId, kGridId, TableDlgAnchor::kGrow},
                        {kSaveAssignment, kSaveAssignment, TableDlgAnchor::kBottom},
                        {kReverse, kReverse, TableDlgAnchor::kBottom},
                        {IDOK, IDOK, TableDlgAnchor::kCorner},
                        {IDCANCEL, IDCANCEL, TableDlgAnchor::kCorner}});
}

void CImportTableDataDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  if (m_bSized) TableDlg_KeepOpeningSize(mmi, m_initialSize);
}

void CImportTableDataDialog::FirstMapping() {
  m_pos = m_result.GetStartPosition();
  NextMapping();
}

void CImportTableDataDialog::NextMapping() {
  // m_pos is already one entry ahead of the current one, so the end is tested before fetching.
  // After the last entry is fetched m_pos is null, yet that entry is still current; only the next
  // call sets the end flag.
  m_bMappingEnd = m_pos == nullptr;
  m_pCurTexts = nullptr;
  m_curName.Empty();
  if (m_bMappingEnd) return;
  void* texts = nullptr;
  m_result.GetNextAssoc(m_pos, m_curName, texts);
  m_pCurTexts = static_cast<const CStringArray*>(texts);
}

// The texts stay owned by the dialog and are valid until FreeResult, that is, until the next
// accepted OK or the destructor.
bool CImportTableDataDialog::GetMapping(CString& name, const CStringArray*& texts) const {
  if (m_bMappingEnd || !m_pCurTexts) return false;
  name = m_curName;
  texts = m_pCurTexts;
  return true;
}

void CImportTableDataDialog::ApplyTo(CTvxTableGridCtrl& grid, UINT format) {
  const int fixedRows = grid.GetFixedRowCount();
  for (FirstMapping(); !IsMappingEnd(); NextMapping()) {
    CString name;
    const CStringArray* texts = nullptr;
    if (!GetMapping(name, texts)) continue;
    int col = -1;
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount() && col < 0; ++c)
      if (grid.GetItemText(0, c).CompareNoCase(name) == 0) col = c;
    if (col < 0) continue;
    // Counts the header rows too: 12 texts below one fixed row need 13 rows. The grid is only ever
    // lengthened, so rows beyond the texts remain.
    const int needed = static_cast<int>(texts->GetSize()) + fixedRows;
    while (grid.GetRowCount() < needed)
      if (grid.AppendRow(format) < 0) break;
    // Also bounded by the row count, since AppendRow may have failed above; texts without a row
    // are then dropped.
    for (int k = 0; k < texts->GetSize() && fixedRows + k < grid.GetRowCount(); ++k)
      grid.SetItemText(fixedRows + k, col, texts->GetAt(k));
  }
  grid.Invalidate();
}

// ---- CSV files ---------------------------------------------------------------------------------

bool TableCsv_ChooseFile(CWnd* parent, bool save, const CString& initialName, const TCHAR* title, CString& path,
                         bool& utf8) {
  // The last argument selects the Vista-style dialog, which the added encoding group and radio
  // buttons need.
  CFileDialog dialog(save ? FALSE : TRUE, L"csv", initialName.IsEmpty() ? nullptr : static_cast<LPCWSTR>(initialName),
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, L"CSV Files (*.csv)|*.csv||", parent,
                     0, TRUE);
  dialog.GetOFN().lpstrTitle = title;
  dialog.StartVisualGroup(2000, L"エンコードの選択：");
  dialog.AddRadioButtonList(2);
  dialog.AddControlItem(2, 1, L"Shift-JIS");
  dialog.AddControlItem(2, 2, L"Unicode(UTF-8)");
  dialog.SetSelectedControlItem(2, 1);
  dialog.EndVisualGroup();
  if (dialog.DoModal() != IDOK) return false;
  // Starts as the preselected Shift-JIS item, so the choice is defined even if reading the control
  // fails.
  DWORD choice = 1;
  dialog.GetSelectedControlItem(2, &choice);
  path = dialog.GetPathName();
  utf8 = choice == 2;
  return true;
}

void TableImport_FromCsvFile(CWnd* parent, CTableDisplayType* type, CTvxTableGridCtrl& grid, UINT format,
                             const CString& title) {
  CString path;
  bool utf8 = false;
  if (!TableCsv_ChooseFile(parent, false, CString(), L"インポートするファイルを選択", path, utf8)) return;
  auto refuse = [&] {
    ::MessageBoxW(parent ? parent->m_hWnd : nullptr, L"CSVファイルのインポートができません.", title, MB_ICONERROR);
  };
  TableCsvRows rows;
  // A file that was read but holds no rows is refused like an unreadable one; whatever rows exist
  // are freed on both paths.
  if (!TableCsv_ReadFile(path, utf8 ? L"rt,ccs=UTF-8" : L"rt", rows) || rows.empty()) {
    TableCsv_FreeRows(rows);
    refuse();
    return;
  }
  CTableCellData source;
  source.FromCsvRows(&rows);
  // The rows are released before the dialog opens; from here on it works on source alone.
  TableCsv_FreeRows(rows);
  CImportTableDataDialog import(parent, type, &source, true, false);
  INT_PTR result = import.DoModal();
  // DoModal gives -1 when the dialog could not be created, which is reported. Cancel and
  // kMissingInput leave the grid unchanged without a message.
  if (result == IDOK)
    import.ApplyTo(grid, format);
  else if (result == -1)
    refuse();
}
