// Dialog 151: one part taken from a parts-list file.
#include <algorithm>

#include "parts_dialogs.h"
#include "parts_files.h"
#include "parts_info_def.h"
#include "parts_settings.h"
#include "tvx_partsxml.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kGroupCombo = 1004;
constexpr UINT kPartsList = 1005;
constexpr int kMinColumnWidth = 15;

// Accepts either kind of slash; without one, ReverseFind's -1 makes Mid start at 0 and keeps the
// whole text. Only the last extension goes, so "a.b.pld" gives "a.b", and a name whose only dot is
// its first character stays whole.
CString FileTitle(const CString& path) {
  int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  CString name = path.Mid(slash + 1);
  int dot = name.ReverseFind(L'.');
  return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

const TvxDlgTemplate& Tvx_PartsListDlgTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CPartsListDialog::IDD;
    d.caption = L"部品リスト";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
    d.cx = 245;
    d.cy = 178;
    d.font = L"MS Shell Dlg";
    d.pointSize = 8;
    // The label's id of -1 marks a control that is never looked up. It keeps its place when the
    // window is resized, while the combo and the list stretch and the buttons are centred again.
    d.items = {
        {static_cast<UINT>(-1), L"Static", L"グループ：", SS_LEFT, 7, 9, 29, 8},
        {kGroupCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 41, 7, 160, 64},
        {kPartsList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
         7, 29, 231, 121},
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 157, 50, 14},
        {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 129, 157, 50, 14},
    };
    return d;
  }();
  return t;
}

BEGIN_MESSAGE_MAP(CPartsListDialog, CTvxDialog)
ON_CBN_SELCHANGE(kGroupCombo, &CPartsListDialog::OnGroupChange)
ON_NOTIFY(NM_DBLCLK, kPartsList, &CPartsListDialog::OnListDblClk)
END_MESSAGE_MAP()

CPartsListDialog::CPartsListDialog(std::vector<CPartsInfoItem*>* items, CWnd* parent)
    : CTvxDialog(IDD, parent), m_pItems(items) {
  Tvx_EnsurePartsDialogTemplates();
}

BOOL CPartsListDialog::OnInitDialog() {
  // LoadGroup and ApplySelectedRow dereference m_pItems without a check, so a null one ends the
  // dialog here with kNoItems.
  if (!m_pItems) {
    EndDialog(kNoItems);
    return TRUE;
  }
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_PartsInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_combo.SubclassDlgItem(kGroupCombo, this);
  m_list.SubclassDlgItem(kPartsList, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);

  m_files.RemoveAll();
  Tvx_FindSupportFiles(L".pld", m_files);
  CString last = Tvx_GetPartsLastPld();
  int chosen = -1;
  // Each entry stores its index in m_files, since the combo shows only the bare title and two
  // folders may hold files of the same title. The last used file is preselected by its full path,
  // ignoring case; otherwise the first entry is.
  for (int i = 0; i < m_files.GetSize(); ++i) {
    int entry = m_combo.AddString(FileTitle(m_files[i]));
    m_combo.SetItemData(entry, static_cast<DWORD_PTR>(i));
    if (chosen < 0 && m_files[i].CompareNoCase(last) == 0) chosen = entry;
  }
  if (m_combo.GetCount() > 0) m_combo.SetCurSel(chosen < 0 ? 0 : chosen);

  // Measured before the stored rectangle is applied, so that minimum size and margins describe the
  // template's layout and not the last session's window.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  m_nMinWidth = window.Width();
  m_nMinHeight = window.Height();
  CRect combo = Tvx_ChildClientRect(this, kGroupCombo), list = Tvx_ChildClientRect(this, kPartsList);
  CRect ok = Tvx_ChildClientRect(this, IDOK), cancel = Tvx_ChildClientRect(this, IDCANCEL);
  m_nComboRightMargin = client.right - combo.right;
  m_nListRightMargin = client.right - list.right;
  m_nListBottomMargin = client.bottom - list.bottom;
  m_nButtonGap = cancel.left - ok.right;
  m_nButtonBottom = client.bottom - ok.top;

  CRect stored;
  if (Tvx_LoadListDlgRect(stored)) {
    MoveWindow(&stored);
    ShowWindow(SW_SHOW);
  }
  LayoutControls();
  // SetCurSel sends no CBN_SELCHANGE, so the first group has to be loaded by hand.
  OnGroupChange();
  OnNcActivate(TRUE);
  Invalidate();
  return TRUE;
}

void CPartsListDialog::OnGroupChange() {
  int sel = m_combo.GetCurSel();
  // Without any list file nothing is selected, and the list stays empty.
  if (sel < 0) return;
  auto index = static_cast<int>(m_combo.GetItemData(sel));
  if (index >= 0 && index < m_files.GetSize()) LoadGroup(m_files[index]);
}

void CPartsListDialog::LoadGroup(const CString& path) {
  m_list.DeleteAllItems();
  const std::vector<CPartsInfoItem*>& items = *m_pItems;
  int count = static_cast<int>(items.size());
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  int columns = header ? header->GetItemCount() : 0;
  // Columns are built on the first load and kept for later groups, because the items stay the same
  // while the dialog is open. Column c belongs to items[c], an order the cell filling below relies
  // on.
  if (columns != count) {
    CRect rect;
    m_list.GetWindowRect(&rect);
    // The width is shared out evenly but never falls below the minimum: 462 pixels over 6 items
    // give 77 each, over 40 items 11, raised to 15.
    int width = count > 0 ? std::max(rect.Width() / count, kMinColumnWidth) : kMinColumnWidth;
    // DeleteColumn returns FALSE once no column is left, which ends the loop.
    while (m_list.DeleteColumn(0)) {
    }
    for (int c = 0; c < count; ++c) m_list.InsertColumn(c, items[c]->Title, LVCFMT_LEFT, width);
  }
  CPartsInfoGroups groups;
  Tvx_ReadPartsInfoXml(path, groups);
  for (const CPartsInfoPairs& group : groups) {
    int row = m_list.InsertItem(m_list.GetItemCount(), L"");
    // Pairs are matched to columns by item name, ignoring case. A name without a column is
    // dropped, and a column without a pair stays blank.
    for (const auto& [name, value] : group) {
      for (int c = 0; c < count; ++c) {
        if (items[c]->Name.CompareNoCase(name) == 0) {
          m_list.SetItemText(row, c, value);
          break;
        }
      }
    }
  }
}

// Writes the selected row straight into the caller's items. False means nothing was selected and
// nothing was changed.
bool CPartsListDialog::ApplySelectedRow() {
  int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    MessageBox(L"参照したい部品情報を、リストボックスより選択してください。", L"- 部品情報配置 -", MB_ICONWARNING);
    return false;
  }
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  int columns = header ? header->GetItemCount() : 0;
  for (int c = 0; c < columns; ++c) {
    // The column's heading is read back and compared with the titles, so every used item with that
    // title gets the cell's text. A blank cell sets an empty value.
    wchar_t heading[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 255;
    if (!m_list.GetColumn(c, &column)) continue;
    CString text = m_list.GetItemText(row, c);
    for (CPartsInfoItem* item : *m_pItems)
      if (item && item->IsUsed() && item->Title.CompareNoCase(heading) == 0) item->SetValue(text);
  }
  return true;
}

void CPartsListDialog::OnOK() {
  // Without a selection the dialog stays open after the warning.
  if (!ApplySelectedRow()) return;
  int sel = m_combo.GetCurSel();
  // The chosen file is remembered only on OK, for the preselection at the next opening.
  if (sel >= 0) {
    auto index = static_cast<int>(m_combo.GetItemData(sel));
    if (index >= 0 && index < m_files.GetSize()) Tvx_SetPartsLastPld(m_files[index]);
  }
  CRect window;
  GetWindowRect(&window);
  Tvx_SaveListDlgRect(window);
  EndDialog(IDOK);
}

void CPartsListDialog::OnListDblClk(NMHDR*, LRESULT* result) {
  // A double click with no row selected is ignored here, as OnOK would answer it with the warning.
  if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
  *result = 0;
}

void CPartsListDialog::LayoutControls() {
  // Size messages can arrive before OnInitDialog has measured the margins or subclassed the combo;
  // both conditions keep them out.
  if (m_nMinWidth <= 0 || !m_combo.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CRect combo = Tvx_ChildClientRect(this, kGroupCombo);
  // Only the right edge moves, so the combo widens with the window while its left edge stays
  // beside the label.
  combo.right = client.Width() - m_nComboRightMargin;
  m_combo.MoveWindow(&combo);
  CRect list = Tvx_ChildClientRect(this, kPartsList);
  list.right = client.Width() - m_nListRightMargin;
  list.bottom = client.Height() - m_nListBottomMargin;
  m_list.MoveWindow(&list);
  Tvx_LayoutOkCancel(this, m_nButtonGap, m_nButtonBottom);
}

void CPartsListDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  LayoutControls();
}

// The size measured in OnInitDialog is the lower limit, which keeps the margins from squeezing the
// list away.
void CPartsListDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  Tvx_ApplyMinTrackSize(mmi, m_nMinWidth, m_nMinHeight);
}
