// The line-type choice dialog: one row per usable line-type entry of the common settings.
#include "chglt.h"

#include <cwchar>

#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

constexpr UINT kList = 5026;
constexpr UINT kSingleClick = 5025;
// Passed as the default of a lookup, so a field absent from the settings comes back as this text
// and can be told from one stored empty.
constexpr const TCHAR* kMissing = L"Error!";

TvxDlgTemplate LtDlgTemplate() {
  TvxDlgTemplate t;
  t.id = CLtDlg::IDD;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 350;
  t.cy = 190;
  t.items = {
      {static_cast<UINT>(-1), L"Static", L"変更先の線種を選択してください：", 0, 7, 7, 200, 10},
      {kList, L"SysListView32", L"",
       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 20, 336, 140},
      {kSingleClick, L"Button", L"ｼﾝｸﾞﾙｸﾘｯｸで選択", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 169, 120, 12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 235, 167, 50, 15},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 293, 167, 50, 15},
  };
  return t;
}

bool Listable(const CString& text) {
  return !text.IsEmpty() && text != kMissing;
}

struct ColorName {
  int number;
  const TCHAR* name;
};
const ColorName kColorNames[] = {
    {0, L"(BYBLOCK)"}, {1, L"(赤)"},   {2, L"(黄)"}, {3, L"(緑)"},        {4, L"(水色)"},
    {5, L"(青)"},      {6, L"(紫)"},   {7, L"(白)"}, {256, L"(BYLAYER)"},
};

}  // namespace

// The entry number is padded to three digits to form the key: field "Lin" and entry 3 read
// "TvxLineType/Lin003", user entry 100 reads "TvxLineType/Lin100".
CString Tvx_LtEntryText(const TCHAR* field, int entry, const TCHAR* def) {
  CString key;
  key.Format(L"TvxLineType/%s%03d", field, entry);
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, def);
  return value;
}

std::vector<int> Tvx_LtEntryIndices() {
  std::vector<int> entries = {0, 1, 2, 3, 4, 5};
  if (Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1) {
    entries.push_back(6);
    entries.push_back(7);
  }
  // User entries are numbered 100 to 199.
  int lot = Tvx_GetCfgCmnCount(L"TvxLineType/Lot", 100);
  // A count of 3 adds 100, 101 and 102; a count of 0 adds nothing.
  for (int i = 0; i < lot; ++i) entries.push_back(100 + i);
  return entries;
}

// Only the leading number is looked up, but the name is appended to the whole text. A text that
// starts with no number, or whose number has no name in the table, comes back unchanged.
CString Tvx_LtColorText(const CString& color) {
  CString text = color;
  const TCHAR* begin = color;
  TCHAR* end = nullptr;
  long number = std::wcstol(begin, &end, 10);
  if (end == begin) return text;
  for (const ColorName& c : kColorNames)
    if (c.number == number) text += c.name;
  return text;
}

BEGIN_MESSAGE_MAP(CLtDlg, CDialog)
ON_BN_CLICKED(kSingleClick, &CLtDlg::OnSingleClickCheck)
ON_NOTIFY(NM_DBLCLK, kList, &CLtDlg::OnListDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, kList, &CLtDlg::OnListItemChanged)
END_MESSAGE_MAP()

CLtDlg::CLtDlg(CWnd* parent) : CDialog(IDD, parent) {
  SetTemplate(LtDlgTemplate());
}

BOOL CLtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pList = static_cast<CListCtrl*>(GetDlgItem(kList));
  // Inserting rows makes the list send notifications. While this flag is set OnCommand and
  // OnNotify swallow them, so filling the list cannot choose an entry.
  m_bFilling = TRUE;
  FillList();
  m_bFilling = FALSE;
  if (m_pList) m_pList->SetFocus();
  if (Tvx_GetCfgCmnInt(L"TvxCHGLTDialogSingleClick", 0) != 0) {
    CheckDlgButton(kSingleClick, BST_CHECKED);
    // CheckDlgButton sends no click notification, so OnSingleClickCheck does not run and the flag
    // has to be set here as well.
    m_bSingleClick = TRUE;
  }
  CString caption = L"- " + thunk_getTvxProductName() + L" - 線種選択";
  SetWindowText(caption);
  return FALSE;  // the list has the focus
}

void CLtDlg::FillList() {
  if (!m_pList) return;
  m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CString first;
  first.Format(L"%s線種", static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
  m_pList->InsertColumn(0, first, LVCFMT_LEFT, 120);
  m_pList->InsertColumn(1, L"ACAD線種", LVCFMT_LEFT, 120);
  m_pList->InsertColumn(2, L"色", LVCFMT_LEFT, 100);
  m_pList->InsertColumn(3, L"線幅", LVCFMT_LEFT, 80);
  m_pList->InsertColumn(4, L"画層", LVCFMT_LEFT, 80);
  // Row n of the list shows entry m_entries[n]. Skipped entries make the two numbers differ: if
  // entry 2 lacks its colour, rows 0, 1 and 2 show entries 0, 1 and 3. An entry must therefore be
  // pushed for each row inserted, and for no other.
  m_entries.clear();
  for (int entry : Tvx_LtEntryIndices()) {
    CString par = Tvx_LtEntryText(L"Par", entry, kMissing), lin = Tvx_LtEntryText(L"Lin", entry, kMissing);
    CString col = Tvx_LtEntryText(L"Col", entry, kMissing), wat = Tvx_LtEntryText(L"Wat", entry, kMissing);
    CString lay = Tvx_LtEntryText(L"Lay", entry, kMissing);
    if (!Listable(par) || !Listable(lin) || !Listable(col) || !Listable(wat)) continue;
    // The layer is the one optional field: a missing one leaves an empty cell, whereas any other
    // missing or empty field drops the entry.
    if (lay == kMissing) lay.Empty();
    if (wat.CompareNoCase(L"DEFAULT") == 0) wat = L"既定";
    int row = m_pList->InsertItem(static_cast<int>(m_entries.size()), par);
    m_pList->SetItemText(row, 1, lin);
    m_pList->SetItemText(row, 2, Tvx_LtColorText(col));
    m_pList->SetItemText(row, 3, wat);
    m_pList->SetItemText(row, 4, lay);
    m_entries.push_back(entry);
  }
}

// Turns the selected row into its entry number. With no row selected it returns without closing,
// so the dialog stays open.
void CLtDlg::OnOK() {
  int row = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
  m_nChosen = m_entries[static_cast<size_t>(row)];
  // The check box is stored on this path only; cancelling leaves the saved setting as it was.
  Tvx_SetCfgCmnInt(L"TvxCHGLTDialogSingleClick", IsDlgButtonChecked(kSingleClick) == BST_CHECKED ? 1 : 0);
  CDialog::OnOK();
}

void CLtDlg::OnCancel() {
  m_nChosen = -1;
  CDialog::OnCancel();
}

BOOL CLtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bFilling) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CLtDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_bFilling) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}

void CLtDlg::OnSingleClickCheck() {
  m_bSingleClick = IsDlgButtonChecked(kSingleClick) == BST_CHECKED;
}

void CLtDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  // Posted, not called, so that the list finishes handling its notification before OnOK closes the
  // dialog.
  PostMessage(WM_COMMAND, IDOK);
  if (result) *result = 0;
}

void CLtDlg::OnListItemChanged(NMHDR*, LRESULT* result) {
  // The kind of change is not examined: any item change posts IDOK, and OnOK decides by the row
  // selected when the message arrives.
  if (m_bSingleClick) PostMessage(WM_COMMAND, IDOK);
  if (result) *result = 0;
}
