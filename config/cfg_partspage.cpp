// The parts-table page, its item list with in-place cell editors, and the display-type name
// dialog.
#include <algorithm>

#include "cfg_bind.h"
#include "cfg_inplace.h"
#include "cfg_module.h"
#include "cfg_pages.h"
#include "cfg_pldlist.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "tvx_symtab.h"
#include "tvx_statics.h"

namespace {

// Given to the edit and the combo alike when EditCell opens them, so both in-place editors carry
// one control id.
constexpr UINT kEditorId = 50200;
constexpr int kList = 10351, kTypes = 10201, kStyles = 10203, kColor = 10202;
// CBS_OEMCONVERT and CBS_DISABLENOSCROLL of the in-place combo.
constexpr DWORD kComboOemConvert = 0x0080, kComboDisableNoScroll = 0x0800;
constexpr const TCHAR* kSheetCaption = L"- 総合設定 -";

// Ties an edit control to the settings string it shows. LoadPage and SavePage walk the same table,
// so a further plain text field needs its control and one more row here.
struct PartsEdit {
  int id;
  CString CCfgSettings::*field;
};
const PartsEdit kPartsEdits[] = {{10151, &CCfgSettings::m_strPartsRowHeight},
                                 {10152, &CCfgSettings::m_strPartsHMargin},
                                 {10153, &CCfgSettings::m_strPartsVMargin},
                                 {10154, &CCfgSettings::m_strPartsTextHeight}};

// Maps a kind to the member vector itself, not a copy, so that SetColumnKind can change it in
// place. An unknown kind gives null, which the caller has to test.
std::vector<int>* ListOf(CPartsTableListCtrl& list, int kind) {
  switch (kind) {
    case CPartsTableListCtrl::kChoice: return &list.m_choiceColumns;
    case CPartsTableListCtrl::kNumber: return &list.m_numberColumns;
    case CPartsTableListCtrl::kText: return &list.m_textColumns;
    default: return nullptr;
  }
}

bool Has(const std::vector<int>& v, int column) {
  return std::find(v.begin(), v.end(), column) != v.end();
}

// Describes the name dialog in code, for the constructor to register when no template with this id
// is found. The two labels carry id -1 because nothing here looks them up; the edit and the
// buttons need real ids.
TvxDlgTemplate NewNameTemplate() {
  TvxDlgTemplate d;
  d.id = CNewDisplayNameDialog::IDD;
  d.caption = L"表題欄設定";
  d.cx = 183;
  d.cy = 62;
  d.font = L"MS UI Gothic";
  d.pointSize = 8;
  d.items = {
      {static_cast<UINT>(-1), L"Static", L"新しく追加する、表示タイプの名前を入力してください。", 0, 7, 7, 169, 8},
      {static_cast<UINT>(-1), L"Static", L"名前：", 0, 7, 22, 20, 8},
      {CNewDisplayNameDialog::kName, L"Edit", L"", ES_AUTOHSCROLL | ES_NOHIDESEL | WS_BORDER | WS_TABSTOP, 32, 20, 119,
       12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 41, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 126, 41, 50, 14},
  };
  return d;
}

}  // namespace

// ---- the item list ----

CPartsTableListCtrl::CPartsTableListCtrl()
    : m_dwComboStyle(WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | kComboOemConvert |
                     kComboDisableNoScroll) {}

// Repeating a call changes nothing: the presence test keeps a column in a list at most once, so
// erasing a single match is enough. The lists are independent, and a column may stand in two of
// them; EditCell then prefers the choice, and the number style over the text style.
void CPartsTableListCtrl::SetColumnKind(int column, int kind, bool on) {
  std::vector<int>* list = ListOf(*this, kind);
  if (!list) return;
  const bool listed = Has(*list, column);
  if (on && !listed) list->push_back(column);
  if (!on && listed) list->erase(std::find(list->begin(), list->end(), column));
}

bool CPartsTableListCtrl::IsChoiceColumn(int column) const {
  return Has(m_choiceColumns, column);
}
bool CPartsTableListCtrl::IsTextColumn(int column) const {
  return Has(m_textColumns, column);
}
bool CPartsTableListCtrl::IsNumberColumn(int column) const {
  return Has(m_numberColumns, column);
}

// Changes the stored style that EditCell hands to the combo, so the setting counts from the next
// combo opened.
void CPartsTableListCtrl::SetComboVScroll(bool on) {
  if (on)
    m_dwComboStyle |= WS_VSCROLL;
  else
    m_dwComboStyle &= ~static_cast<DWORD>(WS_VSCROLL);
}

bool CPartsTableListCtrl::CellFromPoint(CPoint pt, int* row, int* column) const {
  return Tvx_ListCellFromPoint(*this, pt, row, column);
}

// Exchanges texts, tick and item data. The item data must go along because the page finds the
// row's CPartsInfoItem through it. Equal or out-of-range indexes are ignored. Selection stays
// where it was, so OnMoveRows moves that itself.
void CPartsTableListCtrl::SwapRows(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= GetItemCount() || b >= GetItemCount()) return;
  CHeaderCtrl* header = GetHeaderCtrl();
  const int columns = header ? header->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) {
    const CString ta = GetItemText(a, c), tb = GetItemText(b, c);
    SetItemText(a, c, tb);
    SetItemText(b, c, ta);
  }
  const BOOL ca = GetCheck(a), cb = GetCheck(b);
  SetCheck(a, cb);
  SetCheck(b, ca);
  const DWORD_PTR da = GetItemData(a), db = GetItemData(b);
  SetItemData(a, db);
  SetItemData(b, da);
}

void CPartsTableListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  // The cell is worked out before the base class handles the click, the focus is tested after it,
  // because the base call is what moves the focus to the clicked row.
  const bool cell = CellFromPoint(pt, &row, &column);
  CListCtrl::OnLButtonDown(flags, pt);
  if (!cell || (flags & (MK_SHIFT | MK_CONTROL))) return;
  if ((GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) && (GetStyle() & LVS_EDITLABELS)) EditCell(row, column);
}

// Opens the combo or the edit over one cell. The editor gets row and column along with the text,
// and its result comes back through OnLabelEdit. A column of no kind is read-only.
void CPartsTableListCtrl::EditCell(int row, int column) {
  const bool choice = IsChoiceColumn(column), text = IsTextColumn(column), number = IsNumberColumn(column);
  if (!choice && !text && !number) return;
  CRect cell;
  if (!Tvx_ListShowCell(*this, row, column, cell)) return;
  const int width = GetColumnWidth(column);
  const CString current = GetItemText(row, column);
  if (choice) {
    if (width < 10) return;
    CStringList items;
    // The list doesn't know its choices: the parent fills this local list during the call, so the
    // message has to be sent, not posted.
    if (CWnd* parent = GetParent()) parent->SendMessage(kTvxPartsChoicesMessage, static_cast<WPARAM>(column),
                                                        reinterpret_cast<LPARAM>(&items));
    int selected = -1, index = 0;
    // Picks the first choice that begins with the cell's text, case-sensitively. An empty cell
    // therefore selects entry 0, and -1 remains when nothing fits.
    for (POSITION pos = items.GetHeadPosition(); pos && selected < 0; ++index) {
      const CString& item = items.GetNext(pos);
      if (item.Left(current.GetLength()) == current) selected = index;
    }
    CRect drop = cell;
    // A combo's window height includes its drop-down part, so the cell height is extended by six
    // more: a cell 18 high gives a rectangle of 18 + 108 = 126.
    drop.bottom += 6 * cell.Height();
    CInplaceComboBoxCtrl::GetInstance()->BeginEdit(m_dwComboStyle, drop, this, kEditorId, row, column, items, current,
                                                   selected);
    return;
  }
  const DWORD style = (number ? m_dwNumberStyle : m_dwTextStyle) | WS_CHILD | WS_VISIBLE | WS_BORDER;
  tvxcfg::CInplaceEditCtrl::GetInstance()->BeginEdit(style, cell, this, kEditorId, row, column, current);
}

// The editors are shared instances that work on this list, so they are released while its window
// still exists.
void CPartsTableListCtrl::OnDestroy() {
  tvxcfg::CInplaceEditCtrl::ReleaseInstance();
  CInplaceComboBoxCtrl::ReleaseInstance();
  CListCtrl::OnDestroy();
}

// Answers both label-edit notifications. For the begin one, TRUE in the result forbids editing,
// hence the inverted choice; the return value just tells whether the notification was handled.
bool CPartsTableListCtrl::OnLabelEdit(NMLVDISPINFO* info, LRESULT* result) {
  const int column = info->item.iSubItem;
  if (info->hdr.code == LVN_BEGINLABELEDIT) {
    *result = (IsChoiceColumn(column) || IsTextColumn(column) || IsNumberColumn(column)) ? FALSE : TRUE;
    return true;
  }
  if (info->hdr.code != LVN_ENDLABELEDIT) return false;
  // A null text means the edit was cancelled, and the cell keeps its content. Otherwise the text
  // is written here, for the subitem too, and the result 0 keeps the control from storing a label
  // of its own.
  if (info->item.pszText) {
    CString text = info->item.pszText;
    if (column == 1) text.MakeUpper();
    SetItemText(info->item.iItem, column, text);
  }
  *result = 0;
  return true;
}

LRESULT CPartsTableListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != TVXM_INPLACEEDIT) return CListCtrl::WindowProc(msg, wParam, lParam);
  // The scripted edit: the row chosen as a click chooses it, the cell's editor, the text typed or
  // picked, then the focus back, which commits.
  const int row = LOWORD(wParam), column = HIWORD(wParam);
  // A null pointer counts as an empty text: it clears a text cell, while in a choice cell it
  // matches just an empty entry.
  const CString wanted = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
  if (row < 0 || row >= GetItemCount()) return 0;
  if (!IsChoiceColumn(column) && !IsTextColumn(column) && !IsNumberColumn(column)) return 0;
  SetFocus();
  // Index -1 addresses every row, so the old selection is dropped before the wanted row gets
  // selection and focus.
  SetItemState(-1, 0, LVIS_SELECTED);
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EditCell(row, column);
  tvx_pump_messages();
  if (IsChoiceColumn(column)) {
    CInplaceComboBoxCtrl* combo = CInplaceComboBoxCtrl::GetInstance();
    if (!combo->m_hWnd) return 0;
    int found = -1;
    for (int i = 0; i < combo->GetCount() && found < 0; ++i) {
      CString item;
      combo->GetLBText(i, item);
      if (item.CompareNoCase(wanted) == 0) found = i;
    }
    // Without a match the combo is marked as cancelled before it loses the focus, so that the
    // focus change doesn't commit whatever was selected.
    if (found < 0) combo->m_bCancelled = TRUE;
    else combo->SetCurSel(found);
    SetFocus();
    tvx_pump_messages();
    return found >= 0 ? 1 : 0;
  }
  tvxcfg::CInplaceEditCtrl* edit = tvxcfg::CInplaceEditCtrl::GetInstance();
  if (!edit->m_hWnd) return 0;
  // Selecting the whole text first makes ReplaceSel overwrite the old content instead of inserting
  // into it.
  edit->SetSel(0, -1);
  edit->ReplaceSel(wanted);
  // Enter is handed straight to the editor's PreTranslateMessage, where a typed key would arrive
  // through the message loop.
  MSG key{edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  edit->PreTranslateMessage(&key);
  tvx_pump_messages();
  return 1;
}

// ---- the display-type name dialog ----

CNewDisplayNameDialog::CNewDisplayNameDialog(CWnd* parent) : CTvxDialog(IDD, parent) {
  // The template must be known before the dialog is created. The lookup keeps a second dialog
  // object from registering it again.
  HINSTANCE inst = Tvx_CfgInstance();
  if (!tvx_find_dialog(inst, IDD))
    tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), NewNameTemplate());
}

void CNewDisplayNameDialog::SetExistingNames(const CStringArray& names) {
  m_arrNames.RemoveAll();
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_arrNames.Add(names[i]);
}

BOOL CNewDisplayNameDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kName))) {
    edit->SetFocus();
    const int end = edit->GetWindowTextLength();
    edit->SetSel(end, end);
    edit->SendMessage(EM_SCROLLCARET);
  }
  // FALSE tells the dialog manager that the focus was already set; TRUE would move it to the first
  // tab stop.
  return FALSE;
}

// Refuses a name that differs from an existing one by case alone and leaves the dialog open for
// another try. An empty name isn't refused for being empty; OnAddDisplayType drops it afterwards.
void CNewDisplayNameDialog::OnOK() {
  GetDlgItemText(kName, m_strName);
  for (INT_PTR i = 0; i < m_arrNames.GetSize(); ++i)
    if (m_arrNames[i].CompareNoCase(m_strName) == 0) {
      ::MessageBoxW(m_hWnd, L"その名前はすでに登録されています。", kSheetCaption, MB_OK | MB_ICONERROR);
      return;
    }
  CTvxDialog::OnOK();
}

// ---- the page ----

CPartsTableSheet::CPartsTableSheet(CWnd* parent) : CTabLineSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindPartsTable;
}

void CPartsTableSheet::DoDataExchange(CDataExchange* dx) {
  CTabLineSheetDialog::DoDataExchange(dx);
  DDX_Control(dx, kColor, m_color);
  DDX_Control(dx, kList, m_items);
}

BOOL CPartsTableSheet::OnInitDialog() {
  CTabLineSheetDialog::OnInitDialog();
  m_dlgFont.Detach();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  if (m_pRowFont) m_grid.SetFont(m_pRowFont, FALSE);
  m_grid.SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
  m_items.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  // Without a definition no column gets a kind, and the item list stays read-only. With one, edit
  // kinds 1, 2 and 3 become text, number and choice columns.
  if (Def()) {
    const struct {
      int editKind, listKind;
    } kinds[] = {{1, CPartsTableListCtrl::kText}, {2, CPartsTableListCtrl::kNumber}, {3, CPartsTableListCtrl::kChoice}};
    for (const auto& k : kinds) {
      std::vector<int> columns;
      Tvx_GetColumnsOfKind(k.editKind, columns);
      for (int c : columns) m_items.SetColumnKind(c, k.listKind, true);
    }
    m_items.SetComboVScroll(true);
  }
  if (auto* styles = static_cast<CComboBox*>(GetDlgItem(kStyles))) {
    for (const CString& name : Tvx_TextStyleNames(acdbHostApplicationServices()->workingDatabase())) styles->AddString(name);
    styles->SetCurSel(0);
  }
  if (Def())
    for (const auto& type : Def()->m_types) Types()->AddString(type->m_strName);
  return TRUE;
}

CString CPartsTableSheet::TypeText() {
  CString text;
  GetDlgItemText(kTypes, text);
  return text;
}

// Selects the entry equal to the text, ignoring case, or adds the text and selects it. A saved
// name missing from the combo thus still shows up.
void CPartsTableSheet::SelectOrAdd(CComboBox* combo, const CString& text) {
  if (!combo) return;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString item;
    combo->GetLBText(i, item);
    if (item.Left(text.GetLength()).CompareNoCase(text) != 0) continue;
    if (item.CompareNoCase(text) == 0) {
      combo->SetCurSel(i);
      return;
    }
  }
  combo->SetCurSel(combo->AddString(text));
}

// Order matters here: the rows must exist and the type must be selected before
// OnDisplayTypeChanged can tick the items of that type.
void CPartsTableSheet::LoadPage() {
  CTabLineSheetDialog::LoadPage();
  // Line types 8 and 9 become rows 0 and 1 of the line grid; SavePage reads them back by the same
  // positions.
  AddRow(m_pModel->m_arrLineTypes[8]);
  AddRow(m_pModel->m_arrLineTypes[9]);
  RefreshRowStates(-1);
  if (Def()) {
    Def()->FillGrid(&m_items);
    for (int c = 0; c < 6; ++c) m_items.SetColumnWidth(c, g_tvxDpi.Scale(m_items.GetColumnWidth(c)));
  }
  SelectOrAdd(Types(), m_pModel->m_strPartsDefDisplayType);
  OnDisplayTypeChanged();
  for (const PartsEdit& e : kPartsEdits) SetDlgItemText(e.id, m_pModel->*e.field);
  // A colour the combo doesn't list yet is added first, so that SetColorIndex has an entry to
  // select.
  if (m_color.FindColorIndex(m_pModel->m_nPartsTextColor) < 0) m_color.AddRecentColorIndex(m_pModel->m_nPartsTextColor);
  m_color.SetColorIndex(m_pModel->m_nPartsTextColor);
  SelectOrAdd(static_cast<CComboBox*>(GetDlgItem(kStyles)), m_pModel->m_strPartsTextStyle);
  Invalidate();
}

void CPartsTableSheet::SavePage() {
  CTabLineSheetDialog::SavePage();
  if (m_grid.GetCount() > 0) m_grid.GetText(0, m_pModel->m_arrLineTypes[8]);
  if (m_grid.GetCount() > 1) m_grid.GetText(1, m_pModel->m_arrLineTypes[9]);
  // Stores the current ticks under the shown type even if the apply button was not pressed.
  OnApplyDisplayType();
  if (Def()) {
    Def()->ReadGrid(&m_items);
    m_pModel->m_strPartsDefDisplayType = TypeText();
  }
  for (const PartsEdit& e : kPartsEdits) GetDlgItemText(e.id, m_pModel->*e.field);
  m_pModel->m_nPartsTextColor = static_cast<short>(m_color.GetColorIndex());
  GetDlgItemText(kStyles, m_pModel->m_strPartsTextStyle);
}

// Shows the chosen type as ticks. All rows are cleared first, so an unknown type leaves them
// unticked; then a row is ticked when its item data pointer is in the type's list.
void CPartsTableSheet::OnDisplayTypeChanged() {
  for (int r = 0; r < m_items.GetItemCount(); ++r) m_items.SetCheck(r, FALSE);
  const CString name = TypeText();
  if (Def()) {
    if (const std::vector<CPartsInfoItem*>* list = Def()->FindDisplayType(name))
      for (int r = 0; r < m_items.GetItemCount(); ++r) {
        auto* item = reinterpret_cast<CPartsInfoItem*>(m_items.GetItemData(r));
        if (std::find(list->begin(), list->end(), item) != list->end()) m_items.SetCheck(r, TRUE);
      }
  }
  // The type "Default", in whatever case, can't be deleted, so its delete button is disabled.
  if (CWnd* del = GetDlgItem(10102)) del->EnableWindow(name.CompareNoCase(L"Default") != 0);
}

void CPartsTableSheet::OnAddDisplayType() {
  if (!Def()) return;
  CString name;
  {
    // The block ends the resource override, together with the dialog, before the page goes on
    // working.
    CAcModuleResourceOverride resources(Tvx_CfgInstance());
    CNewDisplayNameDialog dialog(this);
    CStringArray names;
    for (const auto& type : Def()->m_types) names.Add(type->m_strName);
    dialog.SetExistingNames(names);
    if (dialog.DoModal() != IDOK) return;
    name = dialog.GetName();
  }
  if (name.IsEmpty()) return;
  // Ticks of the type shown so far are cleared, so the new type is stored from a grid with no
  // ticked row.
  for (int r = 0; r < m_items.GetItemCount(); ++r) m_items.SetCheck(r, FALSE);
  Def()->SetDisplayType(name, &m_items);
  SelectOrAdd(Types(), name);
  OnDisplayTypeChanged();
}

void CPartsTableSheet::OnDeleteDisplayType() {
  const CString name = TypeText();
  CString text;
  text.Format(L"表示タイプ[%s]を削除してもよろしいですか。", static_cast<const TCHAR*>(name));
  if (::MessageBoxW(m_hWnd, text, kSheetCaption, MB_OKCANCEL | MB_ICONERROR) != IDOK) return;
  if (Def()) Def()->DeleteDisplayType(name);
  const int sel = Types()->GetCurSel();
  if (sel >= 0) Types()->DeleteString(static_cast<UINT>(sel));
  // Deleting the entry leaves the combo without a selection, so the first type is chosen before
  // its ticks are loaded.
  Types()->SetCurSel(0);
  OnDisplayTypeChanged();
}

void CPartsTableSheet::OnApplyDisplayType() {
  if (Def()) Def()->SetDisplayType(TypeText(), &m_items);
}

// Moves the selected rows by one place, up for -1 and down for 1. If one of them already touches
// that edge, none moves, which keeps their spacing.
void CPartsTableSheet::OnMoveRows(int step) {
  std::vector<int> rows;
  POSITION pos = m_items.GetFirstSelectedItemPosition();
  while (pos) rows.push_back(m_items.GetNextSelectedItem(pos));
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end());
  if ((step < 0 && rows.front() == 0) || (step > 0 && rows.back() == m_items.GetItemCount() - 1)) {
    m_items.SetFocus();
    return;
  }
  // The row nearest the target edge goes first. Moving rows 2 and 3 down swaps 3 with 4, then 2
  // with 3; the other way round, row 2's content would be carried along twice.
  if (step > 0) std::reverse(rows.begin(), rows.end());
  for (int row : rows) {
    const int other = row + step;
    m_items.SwapRows(row, other);
    m_items.SetItemState(other, LVIS_SELECTED, LVIS_SELECTED);
    m_items.SetItemState(row, 0, LVIS_SELECTED);
  }
}

BOOL CPartsTableSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kTypes && code == CBN_SELCHANGE) {
    OnDisplayTypeChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case 10101: OnAddDisplayType(); return TRUE;
      case 10102: OnDeleteDisplayType(); return TRUE;
      case 10103: OnApplyDisplayType(); return TRUE;
      case 10104:
        if (Def()) {
          Def()->AddItemRow(&m_items);
          m_items.EnsureVisible(m_items.GetItemCount() - 1, FALSE);
        }
        return TRUE;
      case 10105:
        if (Def()) Def()->DeleteSelectedRows(&m_items);
        return TRUE;
      case 10106: OnMoveRows(-1); return TRUE;
      case 10107: OnMoveRows(1); return TRUE;
      case 10108:
        Tvx_RunPartsListCreate(&m_items, this);
        return TRUE;
      case 10109: thunk_tvx_emps_info(m_hWnd); return TRUE;
      default: break;
    }
  }
  return CTabLineSheetDialog::OnCommand(wParam, lParam);
}

LRESULT CPartsTableSheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answers the request from the list's EditCell: wParam is the column, lParam the CStringList to
  // fill. The list comes back empty unless the focus lies inside this page and the column is a
  // choice column.
  if (msg == kTvxPartsChoicesMessage) {
    auto* list = reinterpret_cast<CStringList*>(lParam);
    if (!list) return TRUE;
    list->RemoveAll();
    HWND focus = ::GetFocus();
    std::vector<int> choices;
    Tvx_GetColumnsOfKind(3, choices);
    if (focus && ::IsChild(m_hWnd, focus) && Def() && Has(choices, static_cast<int>(wParam))) {
      const TCHAR* const* names = Tvx_AlignNames();
      for (int i = 0; i < 9; ++i) list->AddTail(names[i]);
    }
    return TRUE;
  }
  return CTabLineSheetDialog::WindowProc(msg, wParam, lParam);
}

// Keeps the right-hand controls aligned with the line grid, measured after the base class has
// handled the new size.
void CPartsTableSheet::OnSize(UINT type, int cx, int cy) {
  CTabLineSheetDialog::OnSize(type, cx, cy);
  CWnd* grid = GetDlgItem(901);
  CWnd* textGroup = GetDlgItem(10952);
  if (!grid || !textGroup) return;
  auto rectOf = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  // The distance from the group box to the grid's right edge. With edges at 620 and 600 it is 20:
  // the first set moves by 20, the second grows by 20. The group moves too, so the next call finds
  // 0 and stops.
  const int d = rectOf(grid).right - rectOf(textGroup).right;
  if (d == 0) return;
  for (int id : {10104, 10105, 10106, 10107, 10108, 10109, 10952, 10154, 10202, 10203, 10255, 10256, 10257})
    if (CWnd* w = GetDlgItem(id)) {
      CRect r = rectOf(w);
      r.OffsetRect(d, 0);
      w->MoveWindow(&r);
    }
  for (int id : {10951, kList})
    if (CWnd* w = GetDlgItem(id)) {
      CRect r = rectOf(w);
      r.right += d;
      w->MoveWindow(&r);
    }
}
