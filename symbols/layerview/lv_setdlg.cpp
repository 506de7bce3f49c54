/*
 * Shows the Layer View settings as five child pages behind a column of push-like buttons, and
 * writes them back on request. Dialog templates are built in code and registered before a window
 * needs them. The outer dialog creates the pages over a hidden frame control and keeps them in one
 * order, shared by buttons, icons and templates. ReloadPages copies the settings into the
 * controls, and the update button has the pages copy them back before it reports to the main
 * dialog. Cancel reports without saving, so edits stay in the controls until then.
 */
#include "layerview/lv_setdlg.h"

#include "layerview/lv_layernames.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_settings.h"
#include "CTvxDialog.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

using S = CLayerViewSettingDlg;

// Text for the error message only. The check itself is made by Tvx_LvIsValidLayerName and
// Tvx_LvAddExcludedName, so a change in their rules has to be repeated here.
constexpr wchar_t kInvalidChars[] = L" <>/\\\"\":;?*|,='";

// Collects the items of one template in dialog units. Items are created in the order they are
// added, which is also the tab order and decides how radio buttons are grouped.
struct Builder {
  TvxDlgTemplate t;
  Builder(UINT id, int cx, int cy) {
    t.id = id;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT | WS_CLIPCHILDREN;
    t.cx = cx;
    t.cy = cy;
    t.pointSize = 8;
  }
  void add(UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
           bool hidden = false, std::vector<std::wstring> lines = {}) {
    TvxDlgItem item{id, cls, text, style, x, y, cx, cy};
    item.hidden = hidden;
    item.lines = std::move(lines);
    t.items.push_back(item);
  }
  // A group box starts a new control group, which also closes the radio group before it.
  void group(UINT id, const wchar_t* text, int x, int y, int cx, int cy, bool hidden = false) {
    add(id, L"Button", text, BS_GROUPBOX | WS_GROUP, x, y, cx, cy, hidden);
  }
  // Automatic radio buttons clear one another within a group, and a group runs from one WS_GROUP
  // control to the next. So just the first button of a set may pass first as true; passing it for
  // two would let both stay checked.
  void radio(UINT id, const wchar_t* text, int x, int y, int cx, bool first, bool hidden = false) {
    add(id, L"Button", text, BS_AUTORADIOBUTTON | WS_TABSTOP | (first ? WS_GROUP : 0), x, y, cx, 10, hidden);
  }
  void check(UINT id, const wchar_t* text, int x, int y, int cx) {
    add(id, L"Button", text, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, x, y, cx, 10);
  }
  // The height of 80 is for the dropped list. WS_GROUP keeps the list out of the radio group added
  // before it.
  void list(UINT id, int x, int y, int cx, std::vector<std::wstring> lines) {
    add(id, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, x, y, cx, 80, false,
        std::move(lines));
  }
};

TvxDlgTemplate SettingTemplate() {
  Builder b(S::IDD, 546, 212);
  // Radio buttons with a push-like look: pressing one releases the others. The first page button
  // opens the group and the hidden frame closes it.
  const DWORD page = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_FLAT | WS_TABSTOP;
  b.add(S::kIcon, L"Static", L"", SS_ICON, 6, 4, 20, 20);
  b.add(S::kTitle, L"Static", L"設定", 0, 28, 6, 70, 14);
  b.add(S::kMouseButton, L"Button", L"マウス動作", page | WS_GROUP, 4, 28, 96, 22);
  b.add(S::kViewButton, L"Button", L"画面表示", page, 4, 52, 96, 22);
  // Added third, to match the page order, but placed lowest at 124. The tab order therefore
  // differs from the order on screen.
  b.add(S::kInfoButton, L"Button", L"確認", page, 4, 124, 96, 22);
  b.add(S::kNewLayerButton, L"Button", L"新規画層", page, 4, 76, 96, 22);
  b.add(S::kGroupButton, L"Button", L"分類", page, 4, 100, 96, 22);
  // A hidden placeholder that marks where the pages go; its size, 435 by 193, is that of the page
  // templates.
  b.add(S::kFrame, L"Static", L"", WS_GROUP, 106, 2, 435, 193, true);
  b.add(S::kUpdate, L"Button", L" 更 新      ", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 206, 197, 64, 14);
  b.add(S::kCancel, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 276, 197, 64, 14);
  return b.t;
}

TvxDlgTemplate MouseTemplate() {
  Builder b(CMouseOptionDlg::IDD, 435, 193);
  b.group(1367, L"ダブルクリック時動作の設定", 6, 4, 420, 80);
  const wchar_t* actions[6] = {L"何もしない",     L"選択画層のみ表示", L"選択画層のみ非表示",
                               L"選択画層を表示", L"選択画層を非表示", L"選択画層のプロパティ設定"};
  const UINT ids[6] = {1259, 1371, 1372, 1373, 1374, 1375};
  // Rows are 11 units apart: the sixth starts at 16 + 55 = 71 and ends at 81, inside the group box
  // that ends at 84.
  for (int i = 0; i < 6; ++i) b.radio(ids[i], actions[i], 16, 16 + 11 * i, 200, i == 0);
  b.group(1412, L"マウスホイールによるページ送りに付いて", 6, 90, 420, 44);
  std::vector<std::wstring> wheel = {L"何もしない", L"ページ送り", L"ページ戻し"};
  b.add(1413, L"Static", L"ホイール上へ", WS_GROUP, 16, 104, 60, 8);
  b.list(1415, 80, 102, 90, wheel);
  b.add(1414, L"Static", L"ホイール下へ", WS_GROUP, 16, 118, 60, 8);
  b.list(1416, 80, 116, 90, wheel);
  b.group(1336, L"マウススクロールにおける画面ズームの比率", 6, 140, 420, 30);
  // The row number is turned into a ratio by ZoomRatioFromIndex, so these rows must keep the order
  // that function expects.
  b.list(1386, 16, 152, 60, {L"1.1", L"1.2", L"1.3", L"1.4", L"1.5", L"1.6", L"1.7", L"1.8", L"1.9", L"2.0"});
  return b.t;
}

TvxDlgTemplate ViewTemplate() {
  Builder b(CViewOptionDlg::IDD, 435, 193);
  b.group(1335, L"画層一覧におけるブロック内部図形の表示について", 6, 2, 210, 26);
  b.check(1385, L"ブロック内部の図形は親ブロック図形の配置先画層で表示", 12, 13, 200);
  // This group and its two radio buttons are hidden. SaveToSetting does not read them and stores a
  // fixed value for the choice.
  b.group(1337, L"プロパティ変更について", 6, 2, 210, 26, true);
  b.radio(1381, L"プロパティ変更時にリアルタイムでフィルター条件判定を行う", 12, 12, 200, true, true);
  b.radio(1382, L"更新ボタンを押してからフィルター判定を行う", 12, 22, 200, false, true);
  b.group(1338, L"分割表示について", 6, 32, 210, 40);
  b.radio(1383, L"直前の表示分割サイズを使用", 12, 42, 120, true);
  b.radio(1384, L"起動時固定", 12, 56, 60, false);
  b.list(1387, 80, 55, 60, {L"1×1", L"2×2", L"3×4", L"4×5", L"5×6"});
  b.group(1339, L"ソートについて", 6, 76, 210, 40);
  b.radio(1388, L"直前のソートを使用", 12, 86, 120, true);
  b.radio(1389, L"起動時固定", 12, 100, 60, false);
  b.list(1406, 80, 99, 60, {L"昇順", L"降順"});
  b.group(1340, L"各画層ビューの初期表示領域について", 6, 120, 210, 36);
  b.radio(1410, L"全図形範囲で表示", 12, 130, 120, true);
  b.radio(1411, L"各画層内の図形範囲で表示", 12, 142, 120, false);
  b.group(1445, L"対象外画層の設定", 222, 2, 206, 186);
  b.add(1341, L"Static", L"注意：変更に依って選択情報・表次ページ及び\n          各画層画面の表次情報等が更新されます", 0, 228,
        12, 196, 18);
  b.add(CViewOptionDlg::kExcludedEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 228, 34, 110, 12);
  b.add(CViewOptionDlg::kAdd, L"Button", L"追加", BS_PUSHBUTTON | WS_TABSTOP, 342, 33, 38, 14);
  b.add(CViewOptionDlg::kRemove, L"Button", L"削除", BS_PUSHBUTTON | WS_TABSTOP, 384, 33, 38, 14);
  b.add(CViewOptionDlg::kExcludedList, L"SysListView32", L"",
        LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 228, 50,
        194, 134);
  return b.t;
}

// The position in this table is the bit number in the saved flags, and the ids are not in numeric
// order. Id 1402 is at position 5 and so has bit 32. Moving an entry would change the meaning of
// stored settings.
constexpr UINT kInfoBoxes[10] = {1450, 1451, 1452, 1453, 1454, 1402, 1403, 1404, 1455, 1456};

// Ids 1388 and 1389 are also used on the view page. That works because ids are looked up within
// one page window.
TvxDlgTemplate InfoTemplate() {
  Builder b(CInfoOptionDlg::IDD, 435, 193);
  b.group(1398, L"確認の設定", 6, 4, 420, 180);
  b.radio(1388, L"すべて表示", 16, 16, 100, true);
  b.radio(1389, L"確認ダイアログを選択", 16, 28, 100, false);
  const wchar_t* texts[10] = {L"ドラッグによる選択画層図形の移動",
                              L"ドラッグによる選択画層図形のコピー",
                              L"ドラッグによる選択画層のパージ",
                              L"ドラッグによる処理画層リストへの追加",
                              L"ドラッグによるターゲット画層への登録",
                              L"処理画層リストからターゲット画層への移動",
                              L"処理画層リストからターゲット画層へのコピー",
                              L"処理画層リストの画層パージ",
                              L"メニューからの選択画層図形の貼付け",
                              L"メニューからの選択画層のパージ"};
  for (int i = 0; i < 10; ++i) b.check(kInfoBoxes[i], texts[i], 30, 42 + 13 * i, 200);
  return b.t;
}

TvxDlgTemplate NewLayerTemplate() {
  Builder b(CNewLayerOptionDlg::IDD, 435, 193);
  b.group(1391, L"新規画層の設定", 6, 4, 420, 40);
  b.add(1392, L"Static", L"画層名のデフォルトルール", WS_GROUP, 16, 20, 100, 8);
  b.add(CNewLayerOptionDlg::kFormat, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 120, 18, 120, 12);
  return b.t;
}

TvxDlgTemplate GroupTemplate() {
  Builder b(CGroupOptionDlg::IDD, 435, 193);
  b.group(1398, L"分類の設定", 6, 4, 420, 44);
  b.radio(1399, L"直前の選択を使用", 16, 16, 100, true);
  b.radio(1400, L"起動時固定", 16, 30, 60, false);
  b.list(1401, 80, 29, 80, {L"標準", L"画層グループ"});
  return b.t;
}

// Templates already registered are passed over, so this can run for each new settings dialog.
void RegisterAll() {
  HINSTANCE inst = ModuleInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  for (const TvxDlgTemplate& t :
       {SettingTemplate(), MouseTemplate(), ViewTemplate(), InfoTemplate(), NewLayerTemplate(), GroupTemplate()})
    if (!tvx_find_dialog(inst, t.id)) tvx_register_dialog(module, t);
}

// Puts the caller's first line above the list of characters that may not be used.
CString InvalidNameText(const wchar_t* head) {
  CString text(head);
  text += L"\r\n 画層名に次の文字は使用できません:\r\n";
  text += kInvalidChars;
  return text;
}

}  // namespace

void Tvx_RegisterLayerViewSettingResources() {
  RegisterAll();
}

// ---- the common page ----

void CLvOptionPage::SetSetting(CLayerViewSetting* settings, COLORREF background) {
  m_settings = settings;
  m_background = background;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(background);
}

// Attaches a colouring object to the labels and buttons of the page, so the derived pages need not
// name them. Without settings it returns before anything is set up.
BOOL CLvOptionPage::OnInitDialog() {
  if (!m_settings) return FALSE;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, TemplateId(), tvx_screen_dpi());
  // Every label, group box, radio button and check box takes the page colour.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = L"";
    ::GetClassNameW(child, cls, 31);
    if (wcscmp(cls, L"Button") != 0 && wcscmp(cls, L"Static") != 0) continue;
    // The type is the low part of the style and has a meaning just for buttons. Push buttons are
    // left out and keep their normal look.
    DWORD type = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)) & BS_TYPEMASK;
    if (wcscmp(cls, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) continue;
    CTvxColorControl* control = nullptr;
    if (wcscmp(cls, L"Static") == 0) {
      auto* label = new CTransparenceStatic;
      label->SubclassWindow(child);
      label->SetBkColor(m_background);
      control = label;
    } else {
      auto* button = new CTransparenceButton;
      button->SubclassWindow(child);
      button->SetBkColor(m_background);
      control = button;
    }
    // Kept in a list because these objects are made with new; OnDestroy deletes them.
    m_coloured.Add(control);
  }
  return TRUE;
}

// The child windows still exist when their parent gets this message. Each is released from its
// object before the delete, because a CWnd destroyed while attached would take its window with it.
void CLvOptionPage::OnDestroy() {
  for (INT_PTR i = 0; i < m_coloured.GetSize(); ++i) {
    auto* wnd = dynamic_cast<CWnd*>(m_coloured[i]);
    if (wnd && wnd->m_hWnd) wnd->UnsubclassWindow();
    delete m_coloured[i];
  }
  m_coloured.RemoveAll();
  m_font.Detach();
  CDialog::OnDestroy();
}

BOOL CLvOptionPage::PreTranslateMessage(MSG* msg) {
  // Enter and Escape would otherwise act as the OK and Cancel of the page, which is no dialog of
  // its own for the user.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

HBRUSH CLvOptionPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

// A value outside the list clears the selection instead of choosing a wrong row. With three rows,
// 2 selects the last one, while 3 and -1 select nothing.
void CLvOptionPage::Select(UINT id, int value) {
  int count = static_cast<int>(SendDlgItemMessage(id, CB_GETCOUNT));
  SendDlgItemMessage(id, CB_SETCURSEL, value >= 0 && value < count ? static_cast<WPARAM>(value) : static_cast<WPARAM>(-1));
}

// ---- mouse ----

namespace {
// Position is the stored action number, and the ids must be those of the radio buttons in
// MouseTemplate.
constexpr UINT kActionRadios[6] = {1259, 1371, 1372, 1373, 1374, 1375};
}

void CMouseOptionDlg::LoadFromSetting() {
  if (!m_settings || !m_hWnd) return;
  int action = m_settings->GetDoubleClickAction();
  for (int i = 0; i < 6; ++i) Check(kActionRadios[i], action == i);
  Select(1415, m_settings->GetWheelUpAction());
  Select(1416, m_settings->GetWheelDownAction());
  Select(1386, CLayerViewSetting::IndexFromZoomRatio(m_settings->GetZoomRatio()));
}

void CMouseOptionDlg::SaveToSetting() {
  if (!m_settings || !m_hWnd) return;
  // With no button checked the action falls back to 0, the first choice.
  int action = 0;
  for (int i = 0; i < 6; ++i)
    if (IsChecked(kActionRadios[i])) {
      action = i;
      break;
    }
  m_settings->SetDoubleClickAction(action);
  // A list without a selection keeps the record's value.
  if (Selection(1415) >= 0) m_settings->SetWheelUpAction(Selection(1415));
  if (Selection(1416) >= 0) m_settings->SetWheelDownAction(Selection(1416));
  if (Selection(1386) >= 0) m_settings->SetZoomRatio(CLayerViewSetting::ZoomRatioFromIndex(Selection(1386)));
}

// ---- display ----

BOOL CViewOptionDlg::OnInitDialog() {
  // The base class must run first, since it creates the label objects that the loop below
  // searches.
  if (!CLvOptionPage::OnInitDialog()) return FALSE;
  for (INT_PTR i = 0; i < m_coloured.GetSize(); ++i) {
    auto* label = dynamic_cast<CTransparenceStatic*>(m_coloured[i]);
    // The warning about the effects of a change is the one label in red.
    if (label && label->GetDlgCtrlID() == 1341) label->SetTextColor(RGB(255, 0, 0));
  }
  m_list.SubclassDlgItem(kExcludedList, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect r;
  m_list.GetWindowRect(&r);
  // The one column fills the list, less 4 pixels for the borders.
  m_list.InsertColumn(0, L"処理画層リスト", LVCFMT_CENTER, r.Width() - 4);
  return TRUE;
}

int CViewOptionDlg::ItemCount() const {
  return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

CString CViewOptionDlg::ItemText(int item) const {
  return m_list.m_hWnd ? m_list.GetItemText(item, 0) : CString();
}

void CViewOptionDlg::AppendItem(const CString& name) {
  m_list.InsertItem(m_list.GetItemCount(), name);
}

// A choice between last used and fixed at start is stored as a lock flag, and its list is enabled
// for the fixed choice only. The excluded names are cleared first, so loading again does not
// double them.
void CViewOptionDlg::LoadFromSetting() {
  if (!m_settings || !m_hWnd) return;
  Check(1385, m_settings->GetParentBlockLayer());
  bool division = m_settings->GetDivisionLock();
  Check(1383, !division);
  Check(1384, division);
  Select(1387, m_settings->GetDivision());
  Enable(1387, division);
  bool sort = m_settings->GetSortLock();
  Check(1388, !sort);
  Check(1389, sort);
  Select(1406, m_settings->GetSort());
  Enable(1406, sort);
  Check(1410, m_settings->GetDefViewSize() == 0);
  Check(1411, m_settings->GetDefViewSize() != 0);
  m_list.DeleteAllItems();
  CStringArray names;
  m_settings->GetExcludedLayers(names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) AppendItem(names[i]);
}

void CViewOptionDlg::SaveToSetting() {
  if (!m_settings || !m_hWnd) return;
  m_settings->SetParentBlockLayer(IsChecked(1385));
  // The radio buttons for this choice are hidden, so the value is fixed.
  m_settings->SetManualFilterCheck(true);
  // The lock is cleared first so that the setter takes the choice.
  m_settings->SetDivisionLock(false);
  if (Selection(1387) >= 0) m_settings->SetDivision(Selection(1387));
  m_settings->SetDivisionLock(IsChecked(1384));
  // The same order as for the division: unlock, store the choice, then set the lock from the radio
  // button.
  m_settings->SetSortLock(false);
  if (Selection(1406) >= 0) m_settings->SetSort(Selection(1406));
  m_settings->SetSortLock(IsChecked(1389));
  m_settings->SetDefViewSize(IsChecked(1411) ? 1 : 0);
  CStringArray names;
  for (int i = 0; i < ItemCount(); ++i) names.Add(ItemText(i));
  m_settings->SetExcludedLayers(names);
}

void CViewOptionDlg::InvalidNameMessage() {
  MessageBox(InvalidNameText(L"指定画層名に無効な文字があります。"), L"画層", MB_OK | MB_ICONERROR);
}

// Tries the name on a copy of the listed names and adds a row only when it is accepted. A wrong
// name or a full list brings a message and returns the focus to the field; any other refusal
// passes silently.
void CViewOptionDlg::OnAdd() {
  CString name;
  GetDlgItemText(kExcludedEdit, name);
  CStringArray names;
  for (int i = 0; i < ItemCount(); ++i) names.Add(ItemText(i));
  switch (Tvx_LvAddExcludedName(names, name)) {
    case kLvExcludedInvalid:
      InvalidNameMessage();
      GetDlgItem(kExcludedEdit)->SetFocus();
      break;
    case kLvExcludedFull:
      MessageBox(L"指定画層数は100件までです。", L"画層", MB_OK | MB_ICONERROR);
      GetDlgItem(kExcludedEdit)->SetFocus();
      break;
    case kLvExcludedAdded:
      AppendItem(name);
      break;
    default:
      break;
  }
}

void CViewOptionDlg::OnRemove() {
  // Goes from the last row to the first, because deleting shifts the rows below. With rows 1 and 2
  // selected, a forward loop would delete 1 and then step over the old row 2.
  for (int i = m_list.GetItemCount() - 1; i >= 0; --i)
    if (m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) m_list.DeleteItem(i);
}

// Null text means that the edit was cancelled. A name that fails the check leaves the row as it
// was.
bool CViewOptionDlg::OnEndLabelEdit(int item, const wchar_t* text) {
  if (!text) return false;
  if (!Tvx_LvIsValidLayerName(text, true)) {
    InvalidNameMessage();
    return false;
  }
  m_list.SetItemText(item, 0, text);
  return true;
}

BOOL CViewOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case 1383:
      case 1384:
        // The radio buttons have already switched themselves when the click arrives, so just the
        // list beside them needs to follow.
        Enable(1387, id == 1384);
        return TRUE;
      case 1388:
      case 1389:
        Enable(1406, id == 1389);
        return TRUE;
      case kAdd:
        OnAdd();
        return TRUE;
      case kRemove:
        OnRemove();
        return TRUE;
      default:
        break;
    }
  }
  // The page must not be ended by the base class, which would happen for these two ids.
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CLvOptionPage::OnCommand(wParam, lParam);
}

BOOL CViewOptionDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == kExcludedList && header->code == LVN_ENDLABELEDIT) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
    OnEndLabelEdit(info->item.iItem, info->item.pszText);
    // OnEndLabelEdit has already written an accepted text into the row, so the control is told not
    // to apply the edit itself.
    if (result) *result = FALSE;
    return TRUE;
  }
  return CLvOptionPage::OnNotify(wParam, lParam, result);
}

// ---- confirmations ----

void CInfoOptionDlg::EnableBoxes(bool on) {
  for (UINT id : kInfoBoxes) Enable(id, on);
}

void CInfoOptionDlg::LoadFromSetting() {
  if (!m_settings || !m_hWnd) return;
  bool chosen = m_settings->GetSelectedInfoOnly();
  Check(1388, !chosen);
  Check(1389, chosen);
  int flags = m_settings->GetInfoFlags();
  // The value -1 stands for every confirmation, and otherwise bit i belongs to box i. Flags of 5
  // check boxes 0 and 2.
  for (int i = 0; i < 10; ++i) Check(kInfoBoxes[i], flags == -1 || (flags & (1 << i)) != 0);
  EnableBoxes(chosen);
}

void CInfoOptionDlg::SaveToSetting() {
  if (!m_settings || !m_hWnd) return;
  m_settings->SetSelectedInfoOnly(IsChecked(1389));
  // Built from the boxes alone, even while they are disabled, so the user's choice survives a
  // switch to showing all. Ten checked boxes give 1023, which loads like -1.
  int flags = 0;
  for (int i = 0; i < 10; ++i)
    if (IsChecked(kInfoBoxes[i])) flags |= 1 << i;
  m_settings->SetInfoFlags(flags);
}

BOOL CInfoOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED && (id == 1388 || id == 1389)) {
    EnableBoxes(id == 1389);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CLvOptionPage::OnCommand(wParam, lParam);
}

// ---- new layers ----

void CNewLayerOptionDlg::LoadFromSetting() {
  if (!m_settings || !m_hWnd) return;
  SetDlgItemText(kFormat, m_settings->GetNewLayerName());
}

void CNewLayerOptionDlg::SaveToSetting() {
  if (!m_settings || !m_hWnd) return;
  CString text;
  GetDlgItemText(kFormat, text);
  m_settings->SetNewLayerName(text);
}

BOOL CNewLayerOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // The rule is checked when the field loses the focus. A field that is no longer visible is
  // passed over, as the user could not correct it there.
  if (lParam && id == kFormat && HIWORD(wParam) == EN_KILLFOCUS) {
    CWnd* edit = GetDlgItem(kFormat);
    if (edit && edit->IsWindowVisible() && IsWindowVisible()) {
      CString text;
      GetDlgItemText(kFormat, text);
      if (!Tvx_LvIsValidLayerName(text, false)) {
        MessageBox(InvalidNameText(L"画層名に無効な文字があります。"), L"画層", MB_OK | MB_ICONERROR);
        edit->SetFocus();
      }
    }
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CLvOptionPage::OnCommand(wParam, lParam);
}

// ---- grouping ----

void CGroupOptionDlg::LoadFromSetting() {
  if (!m_settings || !m_hWnd) return;
  bool lock = m_settings->GetGroupLock();
  Check(1399, !lock);
  Check(1400, lock);
  Select(1401, m_settings->GetGroupDisplay() ? 1 : 0);
  Enable(1401, lock);
}

void CGroupOptionDlg::SaveToSetting() {
  if (!m_settings || !m_hWnd) return;
  m_settings->SetGroupLock(false);
  CWnd* list = GetDlgItem(1401);
  // A disabled list shows just the value that was loaded, so the stored one is kept. With the list
  // enabled, row 1 gives true and row 0 or no selection gives false.
  if (list && list->IsWindowEnabled()) m_settings->SetGroupDisplay(Selection(1401) == 1);
  // Set last, after the display choice has been stored with the lock off.
  m_settings->SetGroupLock(IsChecked(1400));
}

BOOL CGroupOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED && (id == 1399 || id == 1400)) {
    Enable(1401, id == 1400);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CLvOptionPage::OnCommand(wParam, lParam);
}

// ---- the settings page ----

namespace {
// The order is that of Page, kPageIcons and the template ids in OnInitDialog; all four must change
// together.
constexpr UINT kPageButtons[5] = {S::kMouseButton, S::kViewButton, S::kInfoButton, S::kNewLayerButton,
                                  S::kGroupButton};
constexpr int kPageIcons[5][2] = {{209, 208}, {213, 212}, {207, 206}, {211, 210}, {216, 215}};
}  // namespace

CLayerViewSettingDlg::CLayerViewSettingDlg() {
  RegisterAll();
  m_brush.CreateSolidBrush(kDialogColor);
}

// Covers a window that went away without DestroyWindow of this class. That method sets the handles
// to null, so an icon is not destroyed twice.
CLayerViewSettingDlg::~CLayerViewSettingDlg() {
  if (m_updateIcon) ::DestroyIcon(m_updateIcon);
  if (m_cancelIcon) ::DestroyIcon(m_cancelIcon);
}

// The pages are members, so the pointer stays good as long as this dialog does. An index outside 0
// to 4 gives null, which the loops in this class do not test for.
CLvOptionPage* CLayerViewSettingDlg::Page(int i) {
  CLvOptionPage* pages[5] = {&m_mouse, &m_view, &m_info, &m_newLayer, &m_group};
  return i >= 0 && i < 5 ? pages[i] : nullptr;
}

CRect CLayerViewSettingDlg::ControlRect(UINT id) const {
  CRect r;
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

// Measures the layout, then creates the five pages over the frame and shows the first. The pages
// are created empty; ReloadPages has to be called to bring in the settings.
BOOL CLayerViewSettingDlg::OnInitDialog() {
  if (!m_settings) return FALSE;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  CRect client, frame = ControlRect(kFrame), update = ControlRect(kUpdate), cancel = ControlRect(kCancel);
  GetClientRect(&client);
  m_rightMargin = client.right - frame.right;
  m_bottomMargin = client.bottom - frame.bottom;
  m_buttonMargin = client.bottom - update.bottom;
  // The distances are taken from the fresh template, before a resize, because UpdateLayout
  // rebuilds the layout from them.
  m_gap = cancel.left - update.right;

  for (int i = 0; i < 5; ++i) {
    m_buttons[i].SubclassDlgItem(kPageButtons[i], this);
    m_buttons[i].SetIcons(kPageIcons[i][0], kPageIcons[i][1]);
    m_buttons[i].SetBkColor(kDialogColor);
  }
  m_buttons[0].SetCheck(1);

  const UINT templates[5] = {CMouseOptionDlg::IDD, CViewOptionDlg::IDD, CInfoOptionDlg::IDD, CNewLayerOptionDlg::IDD,
                             CGroupOptionDlg::IDD};
  for (int i = 0; i < 5; ++i) {
    // The settings go in before Create, since a page without them skips its own setup.
    Page(i)->SetSetting(m_settings, kPageColor);
    Page(i)->Create(templates[i], this);
    Page(i)->MoveWindow(&frame);
    Page(i)->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  }

  m_updateIcon = Tvx_LoadIcon(218, 0, 0);
  m_cancelIcon = Tvx_LoadIcon(217, 0, 0);
  // A button does not take over an icon set this way, so the dialog keeps the handle and destroys
  // it.
  if (m_updateIcon) SendDlgItemMessage(kUpdate, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_updateIcon));
  if (m_cancelIcon) SendDlgItemMessage(kCancel, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_cancelIcon));

  m_icon.SubclassDlgItem(kIcon, this);
  m_icon.SetBkColor(kDialogColor);
  m_title.SubclassDlgItem(kTitle, this);
  m_title.SetBkColor(kDialogColor);
  if (CFont* font = GetFont()) {
    LOGFONTW lf{};
    font->GetLogFont(&lf);
    // A positive height is the height of the whole character cell in pixels. The font is a member
    // because the control uses it without owning it.
    lf.lfHeight = 20;
    m_titleFont.CreateFontIndirect(&lf);
    m_title.SetFont(&m_titleFont);
  }
  // Set last: sizes that arrive during creation find it false, and UpdateLayout leaves the
  // unfinished window alone.
  m_laidOut = true;
  return TRUE;
}

BOOL CLayerViewSettingDlg::DestroyWindow() {
  for (int i = 0; i < 5; ++i)
    if (Page(i)->m_hWnd) Page(i)->DestroyWindow();
  if (m_updateIcon) ::DestroyIcon(m_updateIcon);
  if (m_cancelIcon) ::DestroyIcon(m_cancelIcon);
  m_updateIcon = m_cancelIcon = nullptr;
  m_font.Detach();
  return CDialog::DestroyWindow();
}

// Pages without a window return at once, so this has an effect only after Create.
void CLayerViewSettingDlg::ReloadPages() {
  for (int i : {0, 1, 2, 3, 4}) Page(i)->LoadFromSetting();
}

// Compares window handles, so null hides all the pages. The pages stay alive while hidden and keep
// what was typed into them.
void CLayerViewSettingDlg::ShowPage(CLvOptionPage* page) {
  for (int i = 0; i < 5; ++i)
    if (Page(i)->m_hWnd) Page(i)->ShowWindow(Page(i)->m_hWnd == (page ? page->m_hWnd : nullptr) ? SW_SHOW : SW_HIDE);
}

// Saves all the pages, not just the visible one, before reporting 0. The main dialog must find the
// new settings in place when it is told.
void CLayerViewSettingDlg::OnUpdate() {
  // Mouse, view, confirmation, new layer, grouping.
  for (int i : {0, 1, 2, 3, 4}) Page(i)->SaveToSetting();
  if (auto* main = dynamic_cast<CMainLayerViewDlg*>(GetParent())) main->OnPageClosed(0);
}

void CLayerViewSettingDlg::OnCancel() {
  if (auto* main = dynamic_cast<CMainLayerViewDlg*>(GetParent())) main->OnPageClosed(1);
}

BOOL CLayerViewSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED) {
    LRESULT reflected = 0;
    // The page buttons get their click first, as they draw their own state; a click they report as
    // handled goes no further here.
    if (ReflectToChild(WM_COMMAND, wParam, lParam, &reflected)) return TRUE;
    for (int i = 0; i < 5; ++i)
      if (id == kPageButtons[i]) {
        ShowPage(Page(i));
        return TRUE;
      }
    if (id == kUpdate) {
      OnUpdate();
      return TRUE;
    }
    if (id == kCancel) {
      OnCancel();
      return TRUE;
    }
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CLayerViewSettingDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// The pages follow the frame, and the two buttons are placed on both sides of the centre. With a
// client width of 600 and a gap of 8, the update button ends at 296 and the cancel button starts
// at 304.
void CLayerViewSettingDlg::UpdateLayout() {
  if (!m_laidOut) return;
  CRect client, frame = ControlRect(kFrame), update = ControlRect(kUpdate), cancel = ControlRect(kCancel);
  GetClientRect(&client);
  frame.right = client.right - m_rightMargin;
  frame.bottom = client.bottom - m_bottomMargin;
  GetDlgItem(kFrame)->MoveWindow(&frame);
  for (int i = 0; i < 5; ++i)
    if (Page(i)->m_hWnd) Page(i)->MoveWindow(&frame);
  int centre = client.Width() / 2;
  int updateRight = centre - m_gap / 2;
  // Both buttons share this top edge, worked out from the height of the update button and its
  // stored distance from the bottom.
  int top = client.bottom - m_buttonMargin - update.Height();
  GetDlgItem(kUpdate)->MoveWindow(updateRight - update.Width(), top, update.Width(), update.Height());
  GetDlgItem(kCancel)->MoveWindow(updateRight + m_gap, top, cancel.Width(), cancel.Height());
}

void CLayerViewSettingDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  UpdateLayout();
  Invalidate();
  UpdateWindow();
}

// Paints the strip under the pages, where the buttons stand, in the system's button colour. The
// part above keeps the dialog's own background.
void CLayerViewSettingDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client, frame = ControlRect(kFrame);
  GetClientRect(&client);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  CPen pen(PS_SOLID, 1, face);
  CBrush brush(face);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(client.left, frame.bottom, client.right, client.bottom);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

// Controls that colour themselves are asked first; the others get the dialog colour, which differs
// from the one handed to the pages by name and is kept in its own brush.
HBRUSH CLayerViewSettingDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(kDialogColor);
  return m_brush;
}
