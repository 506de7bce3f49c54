/*
 * Runs the resizable dialog in which a parts table is prepared: grouped part rows are shown for a
 * chosen display type, then edited, moved, added, deleted or written as CSV. FillList is the one
 * place that builds the list, and each row it makes keeps a pointer into m_groups, so the groups
 * must stay put while the list shows them. OK passes the columns and row texts to the caller's
 * vectors and marks new values on the parts. The options go both to the stored settings and to the
 * result, and the code given to EndDialog tells the caller how the dialog was left.
 */
#include "parts_bomdialog.h"

#include <algorithm>

#include "ed/filenav.h"
#include "parts_dialogs.h"
#include "parts_info_def.h"
#include "parts_settings.h"
#include "tvx_statics.h"

namespace {

// The numbers matter, not just the names: LayoutControls walks from kBaseGroup to kCsv and the
// four base point buttons are kBaseFirst + 0 to 3. A control added inside that range moves with
// the bottom edge.
enum : UINT {
  kTypeCombo = 1006,
  kBomList = 1007,
  kUp = 1008,
  kDown = 1009,
  kInsert = 1010,
  kDelete = 1011,
  kBaseGroup = 1012,
  kBaseFirst = 1013,
  kDirectionDown = 1018,
  kDirectionUp = 1019,
  kHeader = 1020,
  kWrap = 1022,
  kReset = 1024,
  kCsv = 1025,
  kAll = 1026,
  kRange = 1027,
};

// An empty or unknown name gives null. The type stays owned by the definition.
const CPartsDisplayType* FindType(const CPartsInfoDef* def, const CString& name) {
  for (const auto& type : def->m_types)
    if (type->Name == name) return type.get();
  return nullptr;
}

// The window's rectangle in its parent's client coordinates.
CRect ChildRect(CWnd* dialog, UINT id) {
  return Tvx_ChildClientRect(dialog, id);
}

// With `grow` the top left corner stays and the size changes by dx, dy; otherwise the control
// moves. An id without a control is ignored, so callers may pass ranges with gaps.
void Shift(CWnd* dialog, UINT id, int dx, int dy, bool grow = false) {
  CWnd* child = dialog->GetDlgItem(static_cast<int>(id));
  if (!child) return;
  CRect r = ChildRect(dialog, id);
  if (grow)
    child->MoveWindow(r.left, r.top, r.Width() + dx, r.Height() + dy);
  else
    child->MoveWindow(r.left + dx, r.top + dy, r.Width(), r.Height());
}

}  // namespace

const TvxDlgTemplate& Tvx_PlaceBomDlgTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CPlaceBomDialog::IDD;
    d.caption = L"部品表作成";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
    d.cx = 371;
    d.cy = 223;
    d.font = L"MS Shell Dlg";
    d.pointSize = 8;
    const UINT none = static_cast<UINT>(-1);
    // The order of the items is the tab order, and WS_GROUP on the first radio button separates
    // base point from direction. Positions are dialog units, not pixels.
    d.items = {
        {none, L"Static", L"表示タイプ：", SS_LEFT, 7, 9, 44, 8},
        {kTypeCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 55, 7, 120, 80},
        {kBomList, L"SysListView32", L"", LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7,
         25, 310, 110},
        {kUp, L"Button", L"", BS_ICON | WS_TABSTOP, 323, 25, 40, 14},
        {kDown, L"Button", L"", BS_ICON | WS_TABSTOP, 323, 43, 40, 14},
        {kInsert, L"Button", L"挿入", BS_PUSHBUTTON | WS_TABSTOP, 323, 65, 40, 14},
        {kDelete, L"Button", L"削除", BS_PUSHBUTTON | WS_TABSTOP, 323, 83, 40, 14},
        {kBaseGroup, L"Button", L"基点", BS_GROUPBOX, 7, 140, 110, 40},
        {1013, L"Button", L"左上", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 13, 151, 45, 10},
        {1014, L"Button", L"右上", BS_AUTORADIOBUTTON, 62, 151, 45, 10},
        {1015, L"Button", L"左下", BS_AUTORADIOBUTTON, 13, 164, 45, 10},
        {1016, L"Button", L"右下", BS_AUTORADIOBUTTON, 62, 164, 45, 10},
        {1017, L"Button", L"方向", BS_GROUPBOX, 122, 140, 70, 40},
        {kDirectionDown, L"Button", L"上から下", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 128, 151, 60, 10},
        {kDirectionUp, L"Button", L"下から上", BS_AUTORADIOBUTTON, 128, 164, 60, 10},
        {kHeader, L"Button", L"ヘッダ表示", BS_AUTOCHECKBOX | WS_TABSTOP, 198, 143, 60, 10},
        {1021, L"Static", L"折り返し：", SS_LEFT, 198, 160, 40, 8},
        {kWrap, L"Edit", L"", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 240, 158, 30, 12},
        {1023, L"Static", L"行", SS_LEFT, 274, 160, 10, 8},
        {kReset, L"Button", L"表をリセット", BS_PUSHBUTTON | WS_TABSTOP, 7, 186, 60, 14},
        {kCsv, L"Button", L"CSV作成", BS_PUSHBUTTON | WS_TABSTOP, 72, 186, 60, 14},
        {IDOK, L"Button", L"実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 259, 202, 50, 14},
        {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 313, 202, 50, 14},
        {none, L"Static", L"部品情報を選択：", SS_LEFT, 185, 9, 60, 8},
        {kAll, L"Button", L"全選択", BS_PUSHBUTTON | WS_TABSTOP, 248, 6, 55, 14},
        {kRange, L"Button", L"範囲選択", BS_PUSHBUTTON | WS_TABSTOP, 308, 6, 55, 14},
    };
    return d;
  }();
  return t;
}

BEGIN_MESSAGE_MAP(CPlaceBomDialog, CTvxDialog)
ON_CBN_SELCHANGE(kTypeCombo, &CPlaceBomDialog::OnTypeChange)
ON_BN_CLICKED(kUp, &CPlaceBomDialog::OnUp)
ON_BN_CLICKED(kDown, &CPlaceBomDialog::OnDown)
ON_BN_CLICKED(kInsert, &CPlaceBomDialog::OnInsert)
ON_BN_CLICKED(kDelete, &CPlaceBomDialog::OnDelete)
ON_BN_CLICKED(kReset, &CPlaceBomDialog::OnReset)
ON_BN_CLICKED(kCsv, &CPlaceBomDialog::OnCsv)
ON_BN_CLICKED(kAll, &CPlaceBomDialog::OnSelectAll)
ON_BN_CLICKED(kRange, &CPlaceBomDialog::OnRangeSelect)
END_MESSAGE_MAP()

CPlaceBomDialog::CPlaceBomDialog(CPartsRefBlock* refBlock, AcDbObjectIdArray& allRefs, bool* selectAll,
                                 CPartsInfoDef* definition, std::vector<CPartsInfoItem*>* columns, CBomRows* rows,
                                 CWnd* parent)
    : CTvxDialog(IDD, parent),
      m_pRefBlock(refBlock),
      m_allRefs(allRefs),
      m_pSelectAll(selectAll),
      m_pDefinition(definition),
      m_pColumns(columns),
      m_pRows(rows) {
  // The caller's array is emptied here, so its earlier contents are gone once the dialog is
  // constructed.
  allRefs.setLogicalLength(0);
  Tvx_EnsurePartsDialogTemplates();
  HINSTANCE inst = Tvx_PartsInstance();
  // Registered only when not found yet, so the dialog can be constructed repeatedly.
  if (!tvx_find_dialog(inst, IDD)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), Tvx_PlaceBomDlgTemplate());
}

BOOL CPlaceBomDialog::OnInitDialog() {
  // Ends before the base class sets anything up. m_pSelectAll is not among the required pointers:
  // OnSelectAll tests it itself.
  if (!m_pRefBlock || !m_pDefinition || !m_pColumns || !m_pRows) {
    EndDialog(kMissingInput);
    return TRUE;
  }
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_PartsInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_types.SubclassDlgItem(kTypeCombo, this);
  m_list.SubclassDlgItem(kBomList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                          LVS_EX_GRIDLINES);

  CStringArray names;
  m_pDefinition->GetDisplayTypeNames(names);
  CString preferred = Tvx_GetPartsDefDisplayType();
  // The combo box has no CBS_SORT, so name i stays at index i. A preferred type that is not in the
  // list leaves the first one chosen.
  int chosen = 0;
  for (int i = 0; i < names.GetSize(); ++i) {
    m_types.AddString(names[i]);
    if (names[i] == preferred) chosen = i;
  }
  if (m_types.GetCount() > 0) m_types.SetCurSel(chosen);

  // A stored value out of range is brought back to one of the four buttons: 7 becomes 3 and checks
  // 1016.
  int base = std::clamp(Tvx_GetPlaceBomBaseType(), 0, 3);
  CheckRadioButton(1013, 1016, static_cast<int>(kBaseFirst) + base);
  CheckRadioButton(kDirectionDown, kDirectionUp, Tvx_GetPlaceBomDirection() == 1 ? kDirectionUp : kDirectionDown);
  CheckDlgButton(kHeader, Tvx_GetPlaceBomVisibleHead() == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Zero or less leaves the field empty, and StoreOptions reads an empty field back as 0.
  int wrap = Tvx_GetPlaceBomWrapRowVal();
  if (wrap > 0) {
    CString text;
    text.Format(L"%d", wrap);
    SetDlgItemText(kWrap, text);
  }
  // The size is taken before the stored rectangle is applied, otherwise a large stored window
  // would become the minimum.
  CRect window;
  GetWindowRect(&window);
  m_nMinWidth = window.Width();
  m_nMinHeight = window.Height();
  CRect stored;
  if (Tvx_LoadPlaceBomDlgRect(stored)) MoveWindow(stored.left, stored.top, stored.Width(), stored.Height());
  m_bLayoutReady = true;
  if (m_allRefs.isEmpty()) {
    GetDlgItem(kAll)->EnableWindow(FALSE);
    GetDlgItem(kRange)->EnableWindow(FALSE);
  }
  // Comes after the combo box is filled, because FillList reads the chosen type from it.
  FillList();
  m_list.SetBkColor(GetSysColor(COLOR_INACTIVECAPTION));
  return TRUE;
}

// Rebuilds columns and rows from the display type and the loaded instances. Whatever was edited,
// inserted, moved or deleted in the list is lost.
void CPlaceBomDialog::FillList() {
  m_list.ClearEditColumns();
  m_list.DeleteAllItems();
  while (m_list.GetHeaderCtrl() && m_list.GetHeaderCtrl()->GetItemCount() > 0) m_list.DeleteColumn(0);
  m_list.m_columnItems.clear();
  // Cleared only after the rows are gone, since their item data points into it.
  m_groups.clear();
  CString name;
  if (m_types.GetCurSel() >= 0) m_types.GetLBText(m_types.GetCurSel(), name);
  const CPartsDisplayType* type = FindType(m_pDefinition, name);
  // Without a matching type the list stays empty, with no columns.
  if (!type || !type->Items) return;
  const CPartsItemList& items = *type->Items;
  int sortColumn = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int c = static_cast<int>(i);
    // The width is the number in ColWidth times 4, but at least 40: "12.5" gives 50, "5" gives 20
    // and so 40. Text that is no number counts as 0.
    m_list.InsertColumn(c, items[i]->Title, LVCFMT_LEFT, std::max(40, static_cast<int>(_wtof(items[i]->ColWidth) * 4)));
    m_list.SetColumnItem(c, items[i]);
    // The balloon number column is edited as a number and sets the sort order. If the type has
    // none, the first column does.
    if (items[i]->Name == L"BALLOONNO") {
      m_list.SetNumberEditColumn(c, true);
      sortColumn = c;
    } else {
      m_list.SetTextEditColumn(c, true);
    }
  }
  m_groups = Tvx_GroupPartsRows(*m_pRefBlock, *type);
  for (size_t r = 0; r < m_groups.size(); ++r) {
    const int row = m_list.InsertItem(static_cast<int>(r), m_groups[r].cells.empty() ? CString() : m_groups[r].cells[0]);
    for (size_t c = 1; c < m_groups[r].cells.size(); ++c) m_list.SetItemText(row, static_cast<int>(c), m_groups[r].cells[c]);
    // Points at the element itself, so m_groups must not grow or be reordered until the list is
    // cleared.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_groups[r]));
  }
  // Sorting moves the rows, so a row's index no longer equals its group's index: use the item data
  // to get from row to group.
  m_list.Sort(sortColumn, TRUE);
}

void CPlaceBomDialog::OnTypeChange() {
  FillList();
}

void CPlaceBomDialog::OnReset() {
  FillList();
}

// Row numbers come in ascending order, which the moving, inserting and deleting below rely on.
std::vector<int> CPlaceBomDialog::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(i);
  return rows;
}

// Exchanges the contents of two rows instead of moving items. The item data must go along with the
// texts, because OnOK writes a row's texts to the group it finds there. The selection goes along
// too, so repeated clicks keep moving the same rows.
void CPlaceBomDialog::SwapRows(int a, int b) {
  const int columns = m_list.GetHeaderCtrl() ? m_list.GetHeaderCtrl()->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) {
    CString x = m_list.GetItemText(a, c), y = m_list.GetItemText(b, c);
    m_list.SetItemText(a, c, y);
    m_list.SetItemText(b, c, x);
  }
  DWORD_PTR da = m_list.GetItemData(a), db = m_list.GetItemData(b);
  m_list.SetItemData(a, db);
  m_list.SetItemData(b, da);
  UINT sa = m_list.GetItemState(a, LVIS_SELECTED | LVIS_FOCUSED), sb = m_list.GetItemState(b, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetItemState(a, sb, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetItemState(b, sa, LVIS_SELECTED | LVIS_FOCUSED);
}

// Goes from the top down: for rows 2 and 3 it swaps 2 with 1, then 3 with 2, and their order is
// kept. Starting with 3 would carry it past 2. Nothing moves once the first row is selected.
void CPlaceBomDialog::OnUp() {
  std::vector<int> rows = SelectedRows();
  if (rows.empty() || rows.front() == 0) return;
  for (int row : rows) SwapRows(row, row - 1);
}

// The mirror of OnUp, from the bottom up: rows 1 and 2 swap 2 with 3, then 1 with 2. Nothing moves
// when the last row is selected.
void CPlaceBomDialog::OnDown() {
  std::vector<int> rows = SelectedRows();
  if (rows.empty() || rows.back() == m_list.GetItemCount() - 1) return;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) SwapRows(*it, *it + 1);
  m_list.SetFocus();
}

// Goes below the last selected row, or to the end without a selection. Item data 0 marks a row
// that stands for no parts: OnOK puts it in the table but writes nothing back for it.
void CPlaceBomDialog::OnInsert() {
  std::vector<int> rows = SelectedRows();
  const int at = rows.empty() ? m_list.GetItemCount() : rows.back() + 1;
  const int row = m_list.InsertItem(at, L"");
  m_list.SetItemData(row, 0);
}

// From the bottom up, so that the remaining row numbers stay valid. Only the list row goes, the
// parts are not touched.
void CPlaceBomDialog::OnDelete() {
  std::vector<int> rows = SelectedRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_list.DeleteItem(*it);
}

// The flag tells the caller that all references were taken. The list is then rebuilt from the
// newly loaded instances, so earlier edits are dropped.
void CPlaceBomDialog::OnSelectAll() {
  if (m_pSelectAll) *m_pSelectAll = true;
  m_pRefBlock->LoadInstances(m_pRefBlock->GetBlockId(), m_allRefs);
  FillList();
}

// Reads the controls, so it has to run while the window still exists. OK and range selection call
// it and cancelling does not, so a cancelled dialog leaves the stored options as they were.
void CPlaceBomDialog::StoreOptions() {
  CRect window;
  GetWindowRect(&window);
  Tvx_SavePlaceBomDlgRect(window);
  int base = 0;
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kBaseFirst + static_cast<UINT>(i)) == BST_CHECKED) base = i;
  m_result.BaseType = base;
  Tvx_SetPlaceBomBaseType(base);
  m_result.Direction = IsDlgButtonChecked(kDirectionUp) == BST_CHECKED ? 1 : 0;
  Tvx_SetPlaceBomDirection(m_result.Direction);
  m_result.VisibleHead = IsDlgButtonChecked(kHeader) == BST_CHECKED;
  Tvx_SetPlaceBomVisibleHead(m_result.VisibleHead ? 1 : 0);
  CString wrap;
  GetDlgItemText(kWrap, wrap);
  m_result.WrapRows = wrap.IsEmpty() ? 0 : _wtoi(wrap.GetString());
  Tvx_SetPlaceBomWrapRowVal(m_result.WrapRows);
  if (m_types.GetCurSel() >= 0) m_types.GetLBText(m_types.GetCurSel(), m_result.DisplayType);
}

// Closes with its own code so the caller can tell it from OK. The options are stored first and
// come back when the dialog is opened again; the caller's columns and rows are not filled.
void CPlaceBomDialog::OnRangeSelect() {
  StoreOptions();
  EndDialog(kRangeSelect);
}

// Columns can be dragged in the header, so one order of the columns is fetched first and used for
// items and texts alike. Index c then means the same column in m_pColumns, the row texts and the
// table.
void CPlaceBomDialog::OnOK() {
  StoreOptions();
  std::vector<int> order;
  Tvx_GetColumnOrder(&m_list, order);
  m_pColumns->clear();
  m_list.GetColumnItems(*m_pColumns, &order);
  m_pRows->clear();
  for (int r = 0; r < m_list.GetItemCount(); ++r) {
    CStringArray texts;
    Tvx_GetRowTexts(&m_list, r, texts, &order);
    std::vector<CString> row;
    for (int i = 0; i < texts.GetSize(); ++i) row.push_back(texts[i]);
    m_pRows->push_back(std::move(row));
    // Values go to the parts only after the tables are placed: here they are only marked.
    auto* group = reinterpret_cast<CPartsListRow*>(m_list.GetItemData(r));
    if (!group) continue;
    for (size_t c = 0; c < order.size(); ++c) {
      CPartsInfoItem* item = (*m_pColumns)[c];
      if (!item) continue;
      // A row stands for all instances of its group, so each one that has the attribute gets the
      // text shown in the row.
      for (const CPartsAttrSet* instance : group->instances)
        if (CPartsAttr* attr = instance->Find(item->Name, item->Prompt)) attr->SetValue(texts[static_cast<int>(c)]);
    }
  }
  EndDialog(IDOK);
}

// Filled only by OK and by range selection, through StoreOptions.
void CPlaceBomDialog::GetResult(CPlaceBomResult& out) const {
  out = m_result;
}

namespace {

// The first character of the text that the file's code page (Shift-JIS through the "ja" locale)
// has no form for; 0 when every one has.
wchar_t FirstCharWithoutForm(const CString& text) {
  // The conversion below depends on this locale, so it is set before the first character is
  // tested.
  tvx_setlocale(LC_ALL, "ja");
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t one[2] = {text[i], 0};
    // Without a target the call only measures. The value -1 means that the character cannot be
    // converted.
    if (tvx_wcstombs(nullptr, one, 0) == static_cast<std::size_t>(-1)) return text[i];
  }
  return 0;
}

}  // namespace

// Writes the table as shown, with dragged columns in their new order and the header line only if
// its box is checked. False with `refused` set means a character that does not fit; false with it
// unchanged means the file could not be opened.
bool CPlaceBomDialog::WriteCsv(const CString& path, wchar_t* refused) {
  std::vector<int> order;
  Tvx_GetColumnOrder(&m_list, order);
  std::vector<CString> lines;
  CString line;
  if (IsDlgButtonChecked(kHeader) == BST_CHECKED) {
    m_list.GetHeaderCsvLine(line, order);
    lines.push_back(line);
  }
  for (int r = 0; r < m_list.GetItemCount(); ++r) {
    line.Empty();
    Tvx_GetRowCsvLine(&m_list, line, r, &order);
    lines.push_back(line);
  }
  // A character the file cannot hold refuses the file before it is touched, rather than being
  // written as "?".
  for (const CString& l : lines)
    if (wchar_t c = FirstCharWithoutForm(l)) {
      if (refused) *refused = c;
      return false;
    }
  // Opening for writing empties an existing file, which is why all lines are built and tested
  // before this. Text mode turns each "\n" into a carriage return and line feed.
  FILE* file = _wfopen(path.GetString(), L"wt");
  if (!file) return false;
  for (const CString& l : lines) fwprintf(file, L"%s\n", l.GetString());
  fclose(file);
  return true;
}

void CPlaceBomDialog::OnCsv() {
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"部品表データ", L"", L"csv", L"TVX_CREATEPALCEBOM", 257, &chosen) != RTNORM || !chosen) {
    if (chosen) acutRelRb(chosen);
    return;
  }
  // The path is copied before the chain that holds it is freed.
  CString path = chosen->resval.rstring ? chosen->resval.rstring : L"";
  acutRelRb(chosen);
  wchar_t refused = 0;
  if (WriteCsv(path, &refused)) return;
  CString text = L"部品表データの書き出しができません.";
  // Still 0 when the file could not be opened, and then only the general message is shown.
  // Otherwise the character is named with at least four hex digits, such as U+00E9.
  if (refused) {
    CString code;
    code.Format(L"%04X", static_cast<unsigned>(refused));
    const wchar_t shown[2] = {refused, 0};
    text += CString(L"\n\"") + shown + L"\" (U+" + code + L") はCSVファイルに書き出せません.";
  }
  MessageBox(text, L"部品表作成", MB_ICONEXCLAMATION);
}

// The right-hand buttons follow the right edge, the option block follows the bottom edge, and OK
// and Cancel follow both. Only the list grows, taking up the whole change.
void CPlaceBomDialog::LayoutControls(int dx, int dy) {
  if (dx) {
    for (UINT id : {static_cast<UINT>(kUp), static_cast<UINT>(kDown), static_cast<UINT>(kInsert),
                    static_cast<UINT>(kDelete), static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
      Shift(this, id, dx, 0);
  }
  if (dy) {
    for (UINT id = kBaseGroup; id <= kCsv; ++id) Shift(this, id, 0, dy);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) Shift(this, id, 0, dy);
  }
  if (dx || dy) Shift(this, kBomList, dx, dy, true);
}

void CPlaceBomDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  // Size messages also arrive before the controls are ready, and there is nothing to align then.
  if (!m_bLayoutReady || !GetDlgItem(IDCANCEL)) return;
  CRect cancel = ChildRect(this, IDCANCEL);
  // Cancel is the reference: the change is whatever brings it back to 8 pixels from the right and
  // bottom edges. At a client width of 600 with its right side at 560, dx is 32. Measured from the
  // actual position, errors do not add up over many resizes.
  LayoutControls(cx - 8 - cancel.right, cy - 8 - cancel.bottom);
}

void CPlaceBomDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  // The limits are the ones OnInitDialog measured from the template's own size.
  Tvx_ApplyMinTrackSize(mmi, m_nMinWidth, m_nMinHeight);
}
