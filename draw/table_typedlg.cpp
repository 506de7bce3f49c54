/*
 * Builds two dialog templates in code and runs the dialogs that edit table display types. In
 * create mode the settings dialog works on its own loaded list of types; in edit mode it works on
 * one borrowed type. Fill copies a type into the controls, Validate checks the control texts, and
 * TakeValues copies them back into a type, so Validate has to pass first. Adding or deleting a
 * type changes just the list in memory until an update stores the whole list. The smaller dialog
 * supplies the name and copy source for an added type.
 */
#include "table_typedlg.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "draw_helpers.h"
#include "table_dialogs.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_textcheck.h"

namespace {

// The id for labels and frames that the code does not look up; several controls can share it.
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// Controls of the settings dialog.
enum : UINT {
  kTypeGroup = 1055,
  kNameLabel = 1056,
  kTypeCombo = 1060,
  kAdd = 1061,
  kDelete = 1062,
  kComment = 1063,
  kColumnGroup = 1064,
  kColumnList = 1065,
  kRowHeight = 1066,
  kHorzMargin = 1067,
  kVertMargin = 1068,
  kStartRows = 1069,
  kLineType = 1070,
  kTextHeight = 1071,
  kTextColor = 1072,
  // OnSize moves the four column buttons with a loop from kColumnRight to kColumnDelete, so these
  // ids must stay consecutive and no other control may take a number between them.
  kColumnRight = 1073,
  kColumnLeft = 1074,
  kColumnAdd = 1075,
  kColumnDelete = 1076,
};
// Controls of the new-name dialog.
enum : UINT { kNewName = 1077, kCopySource = 1078 };

// OnAdd puts this entry first and Accept reads position 0 as "no source". The copy-source combo
// has no sort style, so the position holds.
constexpr TCHAR kEmptySource[] = L"<空>";

TvxDlgTemplate SettingTemplate() {
  TvxDlgTemplate d;
  d.id = CTableStyleSettingDialog::IDD;
  d.caption = L"表作成　－ 表示タイプ設定 －";
  d.style |= WS_THICKFRAME;
  d.cx = 380;
  d.cy = 282;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  // ES_NUMBER is left out here because these fields accept a decimal point; the start-row field
  // adds it, since it takes whole numbers.
  const DWORD number = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  d.items = {
      {kTypeGroup, L"Button", L"表示タイプ：                    ", BS_GROUPBOX, 7, 4, 366, 46},
      {kNameLabel, L"Static", L"表示タイプ名：", SS_LEFT, 14, 18, 54, 10},
      {kTypeCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 16, 150, 120},
      {kAdd, L"Button", L"追加", kPush, 226, 15, 45, 14},
      {kDelete, L"Button", L"削除", kPush, 275, 15, 45, 14},
      {kNone, L"Static", L"備考：", SS_LEFT, 14, 34, 54, 10},
      {kComment, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 32, 296, 12},
      {kColumnGroup, L"Button", L"列の設定", BS_GROUPBOX, 7, 54, 366, 128},
      {kColumnList, L"SysListView32", L"",
       LVS_REPORT | LVS_EDITLABELS | LVS_OWNERDRAWFIXED | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP, 14, 66, 300, 110},
      {kColumnRight, L"Button", L"列を右へ", kPush, 320, 66, 46, 14},
      {kColumnLeft, L"Button", L"列を左へ", kPush, 320, 84, 46, 14},
      {kColumnAdd, L"Button", L"列を追加", kPush, 320, 102, 46, 14},
      {kColumnDelete, L"Button", L"列を削除", kPush, 320, 120, 46, 14},
      {kNone, L"Button", L"表のサイズ設定", BS_GROUPBOX, 7, 186, 230, 70},
      {kNone, L"Static", L"行高さ：", SS_LEFT, 14, 200, 60, 10},
      {kRowHeight, L"Edit", L"", number, 76, 198, 40, 12},
      {kNone, L"Static", L"水平余白：", SS_LEFT, 14, 216, 60, 10},
      {kHorzMargin, L"Edit", L"", number, 76, 214, 40, 12},
      {kNone, L"Static", L"垂直余白：", SS_LEFT, 14, 232, 60, 10},
      {kVertMargin, L"Edit", L"", number, 76, 230, 40, 12},
      {kNone, L"Static", L"初期表示行数：", SS_LEFT, 124, 200, 60, 10},
      {kStartRows, L"Edit", L"", number | ES_NUMBER, 186, 198, 44, 12},
      {kNone, L"Static", L"罫線の設定：", SS_LEFT, 124, 216, 60, 10},
      {kLineType, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
       124, 228, 106, 100},
      {kNone, L"Button", L"文字設定", BS_GROUPBOX, 243, 186, 130, 70},
      {kNone, L"Static", L"文字高さ：", SS_LEFT, 250, 200, 48, 10},
      {kTextHeight, L"Edit", L"", number, 300, 198, 60, 12},
      {kNone, L"Static", L"文字色：", SS_LEFT, 250, 216, 48, 10},
      {kTextColor, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 250, 228, 110, 100},
      {IDOK, L"Button", L"更新", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 262, 55, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 195, 262, 55, 14},
  };
  return d;
}

TvxDlgTemplate NewNameTemplate() {
  TvxDlgTemplate d;
  d.id = CTableStyleNewNameDialog::IDD;
  d.caption = L"表作成 － 表示タイプを新規作成 －";
  d.cx = 220;
  d.cy = 78;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Static", L"新しい表示タイプ名：", SS_LEFT, 7, 9, 80, 10},
      {kNewName, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 7, 123, 12},
      {kNone, L"Static", L"設定のコピー元：", SS_LEFT, 7, 27, 80, 10},
      {kCopySource, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 90, 25, 123, 100},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 56, 55, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 115, 56, 55, 14},
  };
  return d;
}

void Show(CWnd* dialog, UINT id, bool visible) {
  if (CWnd* w = dialog->GetDlgItem(static_cast<int>(id))) w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

CString ItemText(CWnd* dialog, UINT id) {
  CString text;
  dialog->GetDlgItemText(static_cast<int>(id), text);
  return text;
}

CString ComboText(const CComboBox& combo, int index) {
  CString text;
  if (index >= 0 && index < combo.GetCount()) combo.GetLBText(index, text);
  return text;
}

// A non-negative decimal number; with `nonZero` also not 0 (within 1e-6).
bool IsRealValue(const CString& text, bool nonZero) {
  // The text is converted once its form has been accepted. With nonZero set, "0.0000001" is
  // refused, because 1e-7 lies below the limit of 1e-6.
  return Tvx_IsRealText(text) && (!nonZero || std::fabs(_wtof(text)) >= 1e-6);
}

// The child's rectangle in the dialog's client coordinates.
CRect ChildRect(CWnd* dialog, UINT id) {
  CRect r;
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) {
    child->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
  }
  return r;
}

}  // namespace

void Tvx_RegisterTypeDialogResources() {
  HINSTANCE inst = Tvx_TableInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CTableStyleSettingDialog::IDD)) tvx_register_dialog(module, SettingTemplate());
  if (!tvx_find_dialog(inst, CTableStyleNewNameDialog::IDD)) tvx_register_dialog(module, NewNameTemplate());
}

int TableFrame_StoreTypes(const TableTypeList& types) {
  TableFrame_DeleteAllTypes();
  int stored = 0;
  // The index advances after a successful save, which keeps the stored indexes free of gaps. If
  // the second of three types fails, the third is saved at index 1 and the count becomes 2.
  for (CTableDisplayType* type : types)
    if (type && type->Save(stored)) ++stored;
  Tvx_SetCfgCmnInt(L"TableFrame/DisplayTypeLot", stored);
  return stored;
}

// ---- display-type settings ----

CTableStyleSettingDialog::CTableStyleSettingDialog(const CString& name, bool editMode, CTableDisplayType* edited,
                                                   CWnd* parent)
    : CTvxDialog(IDD, parent), m_name(name), m_bEditMode(editMode), m_pEdited(edited) {}

// Types added but not stored are still in this list, so they are freed with it. The edited type is
// borrowed and is not touched here.
CTableStyleSettingDialog::~CTableStyleSettingDialog() {
  TableFrame_FreeTypes(m_pTypes);
}

BOOL CTableStyleSettingDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_font.Attach(Tvx_TableInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_caption = m_bEditMode ? L"表編集" : L"表作成";
  // The wrappers must be attached before Fill runs, since Fill works through m_columns,
  // m_startRows, m_lineType and m_color.
  m_columns.SubclassDlgItem(kColumnList, this);
  m_rowHeight.SubclassDlgItem(kRowHeight, this);
  m_horzMargin.SubclassDlgItem(kHorzMargin, this);
  m_vertMargin.SubclassDlgItem(kVertMargin, this);
  m_startRows.SubclassDlgItem(kStartRows, this);
  m_textHeight.SubclassDlgItem(kTextHeight, this);
  m_lineType.SubclassDlgItem(kLineType, this);
  m_color.SubclassDlgItem(kTextColor, this);
  // Index -1 is the selection field of the combo box and index 0 stands for the rows of the
  // drop-down list. An owner-drawn combo keeps the two heights separately, so both are scaled.
  m_lineType.SetItemHeight(-1, static_cast<UINT>(g_tvxDpi.Scale(m_lineType.GetItemHeight(-1))));
  m_lineType.SetItemHeight(0, static_cast<UINT>(g_tvxDpi.Scale(m_lineType.GetItemHeight(0))));
  if (m_bEditMode) {
    if (!m_pEdited) {
      // The caller gets kCannotStart as the result of the modal run. m_bSized is still false at
      // this point, so the size handlers leave the controls alone.
      EndDialog(kCannotStart);
      return TRUE;
    }
    SetWindowText(L"表編集　－ 表示タイプ設定 －");
    CString group;
    group.Format(L"表示タイプ: %s", static_cast<const TCHAR*>(m_name));
    SetDlgItemText(kTypeGroup, group);
    // Choosing, adding and deleting types belong to create mode. Here the group title shows the
    // name of the one type being edited.
    for (UINT id : {UINT(kNameLabel), UINT(kAdd), UINT(kDelete), UINT(kTypeCombo)}) Show(this, id, false);
    Fill(m_pEdited);
  } else {
    TableFrame_LoadTypes(m_pTypes);
    if (!m_pTypes || m_pTypes->empty()) {
      EndDialog(kCannotStart);
      return TRUE;
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
    for (CTableDisplayType* type : *m_pTypes) combo->AddString(type->GetName());
    if (combo->GetCount() == 0) {
      EndDialog(kCannotStart);
      return TRUE;
    }
    SelectName(m_name);
    FillFromSelection();
  }
  CRect window;
  GetWindowRect(&window);
  m_initialSize = m_lastSize = window.Size();
  // The flag goes up once both sizes are known and before the stored placement is restored, so
  // that the size change caused by MoveWindow reaches OnSize and the controls follow the restored
  // width.
  m_bSized = true;
  RECT stored;
  // The left and top values are used as stored, while width and height are scaled to the current
  // DPI.
  if (TableFrame_LoadTypeSetDlgRect(stored))
    MoveWindow(stored.left, stored.top, g_tvxDpi.Scale(stored.right - stored.left),
               g_tvxDpi.Scale(stored.bottom - stored.top));
  return TRUE;
}

// Names match without regard to case, as in SelectName and in the duplicate check of the new-name
// dialog. In edit mode there is no list and the result is null.
CTableDisplayType* CTableStyleSettingDialog::FindEntry(const CString& name) const {
  if (!m_pTypes) return nullptr;
  for (CTableDisplayType* type : *m_pTypes)
    if (type->GetName().CompareNoCase(name) == 0) return type;
  return nullptr;
}

CString CTableStyleSettingDialog::SelectedName() const {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
  // With nothing selected GetCurSel gives -1, which ComboText turns into an empty string; callers
  // take that as "no type selected".
  return combo ? ComboText(*combo, combo->GetCurSel()) : CString();
}

void CTableStyleSettingDialog::SelectName(const CString& name) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
  // A name that is not in the combo falls back to the first entry.
  int at = 0;
  for (int i = 0; i < combo->GetCount(); ++i)
    if (ComboText(*combo, i).CompareNoCase(name) == 0) {
      at = i;
      break;
    }
  combo->SetCurSel(at);
}

void CTableStyleSettingDialog::FillFromSelection() {
  CString name = SelectedName();
  if (name.IsEmpty()) return;
  if (CTableDisplayType* entry = FindEntry(name)) {
    Fill(entry);
    return;
  }
  // A selected name without an entry shows default values from a temporary type. The list is not
  // changed here; UpdateList creates the entry when the user updates.
  CTableDisplayType shown;
  shown.SetDefaults(true);
  Fill(&shown);
}

// Overwrites the controls, so values typed for the previously shown type are lost unless they were
// updated first.
void CTableStyleSettingDialog::Fill(CTableDisplayType* type) {
  SetDlgItemText(kComment, type->GetComment());
  m_columns.LoadColumns(type, m_bEditMode ? 1 : 0);
  SetDlgItemText(kRowHeight, type->GetRowHeightText());
  SetDlgItemText(kHorzMargin, type->GetHorzMarginText());
  SetDlgItemText(kVertMargin, type->GetVertMarginText());
  SetDlgItemText(kStartRows, type->GetStartRowsText());
  m_startRows.EnableWindow(!m_bEditMode);
  // A line type name missing from the combo selects the first item instead.
  int line = 0;
  for (int i = 0; i < m_lineType.GetCount(); ++i)
    if (ComboText(m_lineType, i).CompareNoCase(type->GetLineTypeName()) == 0) {
      line = i;
      break;
    }
  if (m_lineType.GetCount() > 0) m_lineType.SetCurSel(line);
  SetDlgItemText(kTextHeight, type->GetTextHeightText());
  const AcCmColor color = type->GetTextColor();
  // A colour the combo does not list yet is added to the recent colours before SetColor is asked
  // to select it.
  if (m_color.FindColor(color) < 0) CAcUiTrueColorComboBox::AddRecentColor(color);
  m_color.SetColor(color);
}

void CTableStyleSettingDialog::Error(const CString& text) {
  MessageBox(text, m_caption, MB_ICONERROR);
}

// Stops at the first problem and shows one message for it. It reads the controls without changing
// a type, so a refused update leaves the dialog as the user filled it.
bool CTableStyleSettingDialog::Validate() {
  const CString rowHeight = ItemText(this, kRowHeight), vertMargin = ItemText(this, kVertMargin),
                textHeight = ItemText(this, kTextHeight);
  if (!IsRealValue(rowHeight, true)) {
    Error(L"行高さを正の整数または、正の実数値で設定してください。");
    return false;
  }
  if (!IsRealValue(ItemText(this, kHorzMargin), false)) {
    Error(L"水平余白を正の整数または、正の実数値で設定してください。");
    return false;
  }
  if (!IsRealValue(vertMargin, false)) {
    Error(L"垂直余白を正の整数または、正の実数値で設定してください。");
    return false;
  }
  const CString rows = ItemText(this, kStartRows);
  // An empty field and "0" are let through ahead of the positive-number test; TakeValues stores
  // the empty field as "0".
  if (!rows.IsEmpty() && rows != L"0" && !Tvx_IsPositiveIntText(rows)) {
    Error(L"初期表示行数を正の整数で設定してください。");
    return false;
  }
  if (!IsRealValue(textHeight, true)) {
    Error(L"文字高さを正の整数または、正の実数値で設定してください。");
    return false;
  }
  CString message;
  // The height check runs after the single-field checks because it needs three texts already known
  // to be numbers. The columns are checked once the heights fit, so the message comes from the
  // check that failed.
  if (!Tvx_CheckMinRowHeight(rowHeight, vertMargin, textHeight, message) ||
      !m_columns.ValidateColumns(message)) {
    Error(message);
    return false;
  }
  return true;
}

// Does not set the type's name; both callers take care of that themselves.
void CTableStyleSettingDialog::TakeValues(CTableDisplayType& type) {
  type.SetComment(ItemText(this, kComment));
  m_columns.SaveColumns(type, m_bEditMode);
  type.SetRowHeightText(ItemText(this, kRowHeight));
  type.SetHorzMarginText(ItemText(this, kHorzMargin));
  type.SetVertMarginText(ItemText(this, kVertMargin));
  CString rows = ItemText(this, kStartRows);
  type.SetStartRowsText(rows.IsEmpty() ? CString(L"0") : rows);
  type.SetLineTypeName(ComboText(m_lineType, m_lineType.GetCurSel()));
  type.SetTextHeightText(ItemText(this, kTextHeight));
  type.SetTextColor(m_color.GetColor());
}

void CTableStyleSettingDialog::OnUpdate() {
  if (!m_bEditMode && !m_pTypes) return;
  if (!Validate()) return;
  if (m_bEditMode)
    UpdateEdited();
  else
    UpdateList();
}

void CTableStyleSettingDialog::UpdateEdited() {
  // The new values go into a separate type first, so the edited type stays as it was if the
  // allocation fails.
  auto* built = new (std::nothrow) CTableDisplayType;
  if (!built) {
    Error(L"AutoCADが不安定のため設定変更できません。");
    return;
  }
  built->SetName(m_pEdited->GetName());
  TakeValues(*built);
  // The surviving columns are the edited type's own records, now in both lists: the edited type
  // lets go of its list and deletes only the records the column list dropped.
  std::vector<CTableColumnSetting*> previous = m_pEdited->ReleaseColumns();
  // Records are compared by address, not by content. If the type had columns A, B and C and the
  // user removed B and added D, the new type holds A, C and D, and B alone is deleted here.
  for (CTableColumnSetting* record : previous) {
    bool kept = false;
    for (int i = 0; i < built->GetColumnCount() && !kept; ++i) kept = built->GetColumn(i) == record;
    if (!kept) delete record;
  }
  m_pEdited->TakeOver(*built);
  delete built;
  EndDialog(IDOK);
}

void CTableStyleSettingDialog::UpdateList() {
  CString name = SelectedName();
  if (name.IsEmpty()) return;
  CTableDisplayType* entry = FindEntry(name);
  if (!entry) {
    // The new entry needs its name set before it joins the list, since later lookups go by name.
    entry = new CTableDisplayType;
    entry->SetDefaults(true);
    entry->SetName(name);
    m_pTypes->push_back(entry);
  }
  TakeValues(*entry);
  // The whole list is written, not just the selected type, so types added or deleted earlier in
  // this session are stored or removed now too. The dialog stays open afterwards.
  TableFrame_StoreTypes(*m_pTypes);
  MessageBox(L"更新されました。", m_caption, MB_ICONINFORMATION);
}

void CTableStyleSettingDialog::OnAdd() {
  if (!m_pTypes) return;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
  CStringArray names;
  names.Add(kEmptySource);
  for (int i = 0; i < combo->GetCount(); ++i) names.Add(ComboText(*combo, i));
  // The dialog keeps a pointer to the array, so names must outlive DoModal.
  CTableStyleNewNameDialog dialog(this, &names);
  if (dialog.DoModal() != IDOK) return;
  CTableDisplayType* type = nullptr;
  if (!dialog.GetCopySource().IsEmpty())
    if (CTableDisplayType* source = FindEntry(dialog.GetCopySource())) type = source->Clone();
  // Reached without a type when no source was chosen or its name was not found; the new type then
  // starts from the defaults.
  if (!type) {
    type = new CTableDisplayType;
    type->SetDefaults(true);
  }
  // The name is set last, so it replaces whatever name came with the clone or the defaults.
  type->SetName(dialog.GetName());
  m_pTypes->push_back(type);
  // Setting the selection from code sends no CBN_SELCHANGE, so the controls have to be filled
  // explicitly afterwards.
  combo->SetCurSel(combo->AddString(type->GetName()));
  Fill(type);
}

void CTableStyleSettingDialog::OnDelete() {
  if (!m_pTypes) return;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
  CString name = SelectedName();
  if (name.IsEmpty()) return;
  auto found = std::find_if(m_pTypes->begin(), m_pTypes->end(),
                            [&](CTableDisplayType* t) { return t->GetName().CompareNoCase(name) == 0; });
  if (found == m_pTypes->end()) return;
  // The question is asked just for the last remaining type, because deleting it brings in a
  // default one. Other types go without a prompt, and the stored set changes at the next update.
  if (m_pTypes->size() == 1) {
    CString question;
    question.Format(L"表示タイプ [%s]の削除を行いますか。", static_cast<const TCHAR*>(name));
    question += L"\r\nまた削除を行った場合、表示タイプが0件になるため\r\n初期設定の表示タイプを追加します。";
    if (MessageBox(question, m_caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // The pointer is saved first because erase makes the iterator invalid.
  CTableDisplayType* removed = *found;
  m_pTypes->erase(found);
  // The current selection is still the entry being deleted, since the name searched for was read
  // from it.
  combo->DeleteString(static_cast<UINT>(combo->GetCurSel()));
  delete removed;
  // The list must not stay empty: selection and update need an entry, and an empty list stops the
  // dialog from opening. A default type therefore takes the place of the last one, or the dialog
  // closes if it cannot be allocated.
  if (m_pTypes->empty()) {
    combo->ResetContent();
    auto* sample = new (std::nothrow) CTableDisplayType;
    if (!sample) {
      MessageBox(L"CADが不安定なため設定ダイアログを閉じます。", m_caption, MB_ICONERROR);
      EndDialog(kCannotStart);
      return;
    }
    sample->SetDefaults(false);
    m_pTypes->push_back(sample);
    combo->AddString(sample->GetName());
  }
  combo->SetCurSel(0);
  FillFromSelection();
}

void CTableStyleSettingDialog::SavePlacement() {
  TableFrame_SaveTypeSetDlgRect(TableDlg_StoredRect(this));
}

BOOL CTableStyleSettingDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kTypeCombo && code == CBN_SELCHANGE) {
    FillFromSelection();
    return TRUE;
  }
  // Edit and combo notifications carry other codes and go to the base class, so the switch below
  // sees button clicks.
  if (code != BN_CLICKED) return CTvxDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK:
      OnUpdate();
      return TRUE;
    case IDCANCEL:
      // The placement is saved on this way out. Updates already stored in create mode remain,
      // while later additions and deletions are freed with the list.
      SavePlacement();
      EndDialog(IDOK);
      return TRUE;
    case kAdd:
      OnAdd();
      return TRUE;
    case kDelete:
      OnDelete();
      return TRUE;
    case kColumnRight:
      m_columns.MoveColumnRight();
      return TRUE;
    case kColumnLeft:
      m_columns.MoveColumnLeft();
      return TRUE;
    case kColumnAdd:
      m_columns.AddColumn();
      return TRUE;
    case kColumnDelete:
      m_columns.DeleteColumn();
      return TRUE;
    default:
      return CTvxDialog::OnCommand(wParam, lParam);
  }
}

// Only the left and right borders size the window.
LRESULT CTableStyleSettingDialog::OnNcHitTest(CPoint pt) {
  LRESULT hit = CTvxDialog::OnNcHitTest(pt);
  switch (hit) {
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // Reporting these borders and corners as client area keeps the system from starting a resize
      // there; the left and right borders pass through unchanged.
      return HTCLIENT;
    default:
      return hit;
  }
}

void CTableStyleSettingDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  // Sizes that arrive before OnInitDialog has recorded the opening size have nothing to be
  // compared with. A minimised window is skipped because its tiny width would be taken for a real
  // shrink.
  if (!m_bSized || type == SIZE_MINIMIZED) return;
  CRect window;
  GetWindowRect(&window);
  // The change is measured from the last handled size, so repeated events add up correctly. Going
  // from 800 to 860 gives 60: the groups and the column list widen by 60 and the column buttons
  // move right by 60.
  const int dx = window.Width() - m_lastSize.cx;
  m_lastSize = window.Size();
  if (!dx) return;
  for (UINT id : {UINT(kTypeGroup), UINT(kColumnGroup), UINT(kColumnList)}) TableDlg_MoveChild(this, id, dx, 0, true);
  for (UINT id = kColumnRight; id <= kColumnDelete; ++id) TableDlg_MoveChild(this, id, dx, 0, false);
  // The middle of the gap between "更新" and "キャンセル" stays at the middle of the client area.
  CRect client;
  GetClientRect(&client);
  const int gapMiddle = (ChildRect(this, IDOK).right + ChildRect(this, IDCANCEL).left) / 2;
  // Worked out from the buttons' present position rather than as half of dx, so rounding does not
  // build up. With a client width of 860 and the gap's middle at 400, both buttons move by 30.
  const int shift = client.Width() / 2 - gapMiddle;
  for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) TableDlg_MoveChild(this, id, shift, 0, false);
}

void CTableStyleSettingDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  // Windows sends this message while the window is still being created, before m_initialSize has a
  // value, hence the check.
  if (m_bSized) TableDlg_KeepOpeningSize(mmi, m_initialSize);
}

// ---- new display type ----

CTableStyleNewNameDialog::CTableStyleNewNameDialog(CWnd* parent, const CStringArray* names)
    : CTvxDialog(IDD, parent), m_pNames(names) {}

BOOL CTableStyleNewNameDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_font.Attach(Tvx_TableInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  // OnAdd treats a result other than IDOK as cancelled, so this ending adds no type.
  if (!m_pNames) {
    EndDialog(CTableStyleSettingDialog::kCannotStart);
    return TRUE;
  }
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kCopySource));
  for (int i = 0; i < m_pNames->GetSize(); ++i) combo->AddString(m_pNames->GetAt(i));
  if (combo->GetCount() > 0) combo->SetCurSel(0);
  SetDlgItemText(kNewName, L"");
  return TRUE;
}

bool CTableStyleNewNameDialog::Accept() {
  const CString name = ItemText(this, kNewName);
  const TCHAR* refusal = nullptr;
  // The trimmed copy serves the blank test alone; the other checks and the stored name use the
  // text as typed.
  CString trimmed = name;
  trimmed.Trim();
  if (trimmed.IsEmpty())
    refusal = L"表示タイプ名を入力してください。";
  else if (acdbSNValid(name, 0) != RTNORM)
    refusal = L"表示タイプ名に無効な文字があります。\r\n タイプ名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='。";
  else if (name.Left(7).CompareNoCase(L"TvxBom_") == 0)
    refusal = L"指定された表示タイプ名は使用できません。";
  // The three checks above share one exit: the first that fails supplies the message, and the
  // focus returns to the name field for another try.
  if (refusal) {
    MessageBox(refusal, L"表作成", MB_ICONERROR);
    if (CWnd* edit = GetDlgItem(kNewName)) edit->SetFocus();
    return false;
  }
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kCopySource));
  const int selected = combo->GetCurSel();
  // Set before the duplicate check, which is harmless because a refusal keeps the dialog open and
  // the next attempt sets it again.
  m_strCopySource = selected > 0 ? ComboText(*combo, selected) : CString();
  // The combo holds the existing type names, so it doubles as the list to check against. "PARTS"
  // is refused when "Parts" exists; otherwise FindEntry, which ignores case, could reach just the
  // first of the two.
  for (int i = 0; i < combo->GetCount(); ++i)
    if (ComboText(*combo, i).CompareNoCase(name) == 0) {
      MessageBox(L"指定された表示タイプ名はすでに登録されています。", L"表作成", MB_ICONERROR);
      return false;
    }
  m_strName = name;
  return true;
}

BOOL CTableStyleNewNameDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
    // A refused name leaves the dialog open. The click counts as handled either way and does not
    // reach the base class.
    if (Accept()) EndDialog(IDOK);
    return TRUE;
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}
