// The dimension-text editor CMojiDlg: one text with the remembered texts of the list chosen by
// TvxDimDlgMode, handed in and out through the current document's settings.
#include "orn_dimedit.h"

#include <algorithm>

#include "orn_module.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

// List "TvxDimLo" with slot 7 gives "TvxDimLo/Param07".
CString SlotKey(const CString& list, int slot) {
  CString key;
  key.Format(L"%s/Param%02d", static_cast<const TCHAR*>(list), slot);
  return key;
}

}  // namespace

CMojiDlg::CMojiDlg(CWnd* parent) : CDialog(IDD, parent) {
  m_nList = Tvx_GetCfgCurInt(L"TvxDimDlgMode", 0);
  // The list is kept in 100 slots, however many texts the setting asks for.
  m_nLoad = std::min(kOrnSlots, std::max(3, Orn_TextNum()));
}

// Any mode other than 1 means TvxDimHi. Loading and saving both come here, so the texts go back to
// the list they came from.
CString CMojiDlg::ListName() const {
  return m_nList == 1 ? L"TvxDimLo" : L"TvxDimHi";
}

BOOL CMojiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Orn_Instance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  TCHAR text[256] = L"";
  Tvx_GetCfgCurStr(L"TvxDimDlg", text, L"");
  SetDlgItemText(1001, text);
  CListBox* list = List();
  for (int i = 0; list && i < m_nLoad; ++i) {
    TCHAR value[256] = L"";
    // Blank slots are skipped, so a text's place in the list box can differ from its slot number;
    // SaveList writes them back without the gaps.
    Tvx_GetCfgCmnStr(SlotKey(ListName(), i), value, L"");
    CString entry = value;
    entry.Trim();
    if (!entry.IsEmpty()) list->AddString(entry);
  }
  SetWindowText(Tvx_GetProductNameYear() + L" - 文字記入");
  return TRUE;
}

CListBox* CMojiDlg::List() {
  return static_cast<CListBox*>(GetDlgItem(1000));
}

// Index of the entry equal to the text apart from case, or -1 when there is none or no list box.
int CMojiDlg::Find(const CString& text) {
  CListBox* list = List();
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CString entry;
    list->GetText(i, entry);
    if (entry.CompareNoCase(text) == 0) return i;
  }
  return -1;
}

// Writes the list box over the slots in order and deletes filled slots behind the last entry, so
// that a shortened list leaves no old texts at its end. Both ways of closing the dialog run it.
void CMojiDlg::SaveList() {
  CListBox* list = List();
  int count = list ? list->GetCount() : 0;
  for (int i = 0; i < kOrnSlots; ++i) {
    CString key = SlotKey(ListName(), i);
    if (i < count) {
      CString entry;
      list->GetText(i, entry);
      entry.Trim();
      Tvx_SetCfgCmnStr(key, entry);
      continue;
    }
    TCHAR value[256] = L"";
    if (Tvx_GetCfgCmnStr(key, value, L"") && value[0]) thunk_tvx_delcfgCmn(key);
  }
}

BOOL CMojiDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  CListBox* list = List();
  if (id == 1000 && list && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    // A notice without a selected entry is taken as handled and changes nothing.
    int index = list->GetCurSel();
    if (index < 0) return TRUE;
    CString entry;
    list->GetText(index, entry);
    auto* edit = static_cast<CEdit*>(GetDlgItem(1001));
    if (!edit) return TRUE;
    // A double click replaces the whole text; a single click puts the entry at the caret or over
    // the selected part, and the edit control can undo that.
    if (code == LBN_DBLCLK)
      edit->SetWindowText(Orn_StripTrailingControls(entry));
    else
      edit->ReplaceSel(entry, TRUE);
    return TRUE;
  }
  if ((id == 3 || id == 4) && code == BN_CLICKED && list) {
    CString text;
    GetDlgItemText(1001, text);
    // Button 3 puts the text at the top, button 4 removes it. Both delete an entry that differs at
    // most in case first, so adding a known text moves it up instead of doubling it.
    int at = Find(text);
    if (at >= 0) list->DeleteString(static_cast<UINT>(at));
    if (id == 3) list->InsertString(0, text);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMojiDlg::OnOK() {
  CString text;
  GetDlgItemText(1001, text);
  text.Trim();
  // The caller finds the accepted text here; the setting is written only on OK.
  Tvx_SetCfgCurStr(L"TvxDimDlg", text);
  SaveList();
  EndDialog(IDOK);
}

// Cancelling drops the text but keeps the changes made to the list.
void CMojiDlg::OnCancel() {
  SaveList();
  EndDialog(IDCANCEL);
}

void CMojiDlg::OnDestroy() {
  m_dlgFont.Detach();
  CDialog::OnDestroy();
}

// False only when the dialog could not be created; OK and Cancel both count as a run.
bool Orn_RunDimEditor() {
  Orn_EnsureResources();
  CAcModuleResourceOverride resources(Orn_Instance());
  CMojiDlg dlg(acedGetAcadFrame());
  return dlg.DoModal() != -1;
}
