// The text-match list editor and its grid.
#include "cnv_moji.h"

#include <cwctype>

#include "cnv_dialog.h"
#include "tvx_statics.h"

namespace {

const TCHAR kHeader[] = L"*** MOJILIST ***";
const TCHAR kFilter[] = L"ﾃﾞｰﾀFile (*.LIST)|*.LIST||";
constexpr UINT kNone = static_cast<UINT>(-1);

TvxDlgTemplate MojiListTemplate() {
  TvxDlgTemplate d;
  d.id = CMojiListDlg::IDD;
  d.caption = L"文字検索リスト";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 149;
  d.cy = 158;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
  d.items = {
      {1023, L"Button", L"新規", button, 91, 36, 51, 15},
      {1021, L"Button", L"読込み", button, 91, 66, 51, 15},
      {1022, L"Button", L"保存", button, 91, 96, 51, 15},
      {IDOK, L"Button", L"終了", BS_DEFPUSHBUTTON | WS_TABSTOP, 91, 126, 51, 15},
      {kNone, L"Static", L"定義名：", SS_LEFT, 7, 12, 25, 10},
      {1225, L"Static", L"", SS_LEFT | SS_SUNKEN, 32, 9, 109, 15},
      {1013, L"ComboBox", L"", CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 8, 30, 75, 122},
  };
  return d;
}

void ShowMessage(const TCHAR* text) { AfxMessageBox(text, MB_OK); }
const COLORREF kCellColour = RGB(255, 255, 224);

}  // namespace

void Tvx_EnsureMojiListResources() {
  HINSTANCE inst = Tvx_CnvInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CMojiListDlg::IDD)) tvx_register_dialog(module, MojiListTemplate());
  if (!tvx_find_menu(inst, 143))
    tvx_register_menu(module, 143,
                      {TvxMenuItem{L"COLO",
                                   0,
                                   0,
                                   {TvxMenuItem{L"挿入", 40039, 0, {}}, TvxMenuItem{L"削除", 40040, 0, {}},
                                    TvxMenuItem{L"追加", 40041, 0, {}}, TvxMenuItem{L"上へ", 40042, 0, {}},
                                    TvxMenuItem{L"下へ", 40043, 0, {}}}}});
}

bool Tvx_IsFilledText(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c != L'\x3000' && !std::iswspace(c) && !std::iswcntrl(c)) return true;
  }
  return false;
}

// ---- grid ----

void CTvxGrid::Clear() {
  SetRowCount(1);
  SetRowCount(2);
  SetItemText(1, 1, L"");
  NumberRows();
  UpdateScrollRanges();
}

void CTvxGrid::SetTexts(const CStringArray& texts) {
  Clear();
  const int count = static_cast<int>(texts.GetSize());
  if (count >= GetRowCount()) {
    SetRowCount(count + 1);
    NumberRows();
    UpdateScrollRanges();
  }
  for (int n = 0; n < count; ++n) SetRowText(n + 1, texts[n]);
}

void CTvxGrid::GetTexts(CStringArray& texts) const {
  texts.RemoveAll();
  CString text;
  for (int row = 1; row < GetRowCount(); ++row)
    if (GetRowText(row, text)) texts.Add(text);
}

bool CTvxGrid::GetRowText(int row, CString& text) const {
  const CString cell = GetItemText(row, 1);
  if (!Tvx_IsFilledText(cell)) return false;
  text = cell;
  return true;
}

void CTvxGrid::SetRowText(int row, const CString& text) {
  SetItemText(row, 1, text);
  Invalidate();
}

void CTvxGrid::NumberRows() {
  for (int row = 1; row < GetRowCount(); ++row) {
    CString number;
    number.Format(L"%d", row);
    SetItemText(row, 0, number);
    for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col) SetItemBkColour(row, col, kCellColour);
  }
}

void CTvxGrid::SwapRows(int row) {
  if (row < 1 || row + 1 >= GetRowCount()) return;
  for (int col = 1; col < GetColumnCount(); ++col) {
    const CString upper = GetItemText(row, col), lower = GetItemText(row + 1, col);
    SetItemText(row, col, lower);
    SetItemText(row + 1, col, upper);
  }
}

void CTvxGrid::UpdateScrollRanges() {
  ResetScrollBars();
  if (!GetSafeHwnd()) return;
  int height = 0, width = 0;
  for (int row = 0; row < GetRowCount(); ++row) height += GetRowHeight(row);
  for (int row = 0; row < GetFixedRowCount(); ++row) height += GetRowHeight(row);
  for (int col = 0; col < GetColumnCount(); ++col) width += GetColumnWidth(col);
  for (int col = 0; col < GetFixedColumnCount(); ++col) width += GetColumnWidth(col);
  ::SetScrollRange(m_hWnd, SB_VERT, 0, height, TRUE);
  ::SetScrollRange(m_hWnd, SB_HORZ, 0, width, TRUE);
}

CMenu* CTvxGrid::PrepareRowMenu(CMenu& menu, CPoint client) {
  CCellID cell = GetCellFromPt(client);
  if (cell.row < 0 || cell.col < 0) cell = CCellID(0, 0);
  m_nClickedRow = cell.row;
  if (cell.col != 0) return nullptr;
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  if (!menu.LoadMenu(143)) return nullptr;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return nullptr;
  const int row = cell.row, last = GetRowCount() - 1;
  if (row == 0)
    for (UINT id : {40039u, 40040u, 40042u, 40043u}) popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  if (row == 1) popup->EnableMenuItem(40042, MF_BYCOMMAND | MF_GRAYED);
  if (row == last) popup->EnableMenuItem(40043, MF_BYCOMMAND | MF_GRAYED);
  return popup;
}

void CTvxGrid::OnRButtonUp(UINT flags, CPoint point) {
  CGridCtrl::OnRButtonUp(flags, point);
  CMenu menu;
  CMenu* popup = PrepareRowMenu(menu, point);
  if (!popup) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  SetForegroundWindow();
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CTvxGrid::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= 40039 && id <= 40043) {
    OnRowCommand(id);
    return TRUE;
  }
  return CGridCtrl::OnCommand(wParam, lParam);
}

void CTvxGrid::OnRowCommand(UINT id) {
  const int r = m_nClickedRow;
  switch (id) {
    case 40039: InsertRow(L"", r); break;
    case 40040: DeleteRow(r); break;
    case 40041:
      if (r == GetRowCount() - 1)
        SetRowCount(r + 2);
      else
        InsertRow(L"", r + 1);
      break;
    case 40042:
      SwapRows(r - 1);
      Invalidate();
      return;
    case 40043:
      SwapRows(r);
      Invalidate();
      return;
    default: return;
  }
  UpdateScrollRanges();
  Invalidate();
  NumberRows();
}

// ---- dialog ----

CMojiListDlg::CMojiListDlg(CWnd* parent) : CDialog(IDD, parent) {}

CMojiListDlg::~CMojiListDlg() { delete m_pGrid; }

BOOL CMojiListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(Tvx_CnvInstance(), m_hWnd, IDD, g_tvxDpi.m_nDpiX > 0 ? g_tvxDpi.m_nDpiX : 96);
  CRect place;
  if (CWnd* marker = GetDlgItem(1013)) {
    marker->GetWindowRect(&place);
    ScreenToClient(&place);
    marker->ShowWindow(SW_HIDE);
  }
  m_pGrid = new CTvxGrid;
  m_pGrid->Create(place, this, 1307, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  m_pGrid->SetFont(GetFont());
  m_pGrid->SetEditable(TRUE);
  m_pGrid->SetListMode(FALSE);
  m_pGrid->SetRowCount(2);
  m_pGrid->SetFixedRowCount(1);
  m_pGrid->SetColumnCount(2);
  m_pGrid->SetFixedColumnCount(1);
  m_pGrid->SetColumnWidth(0, g_tvxDpi.Scale(25));
  m_pGrid->SetColumnWidth(1, g_tvxDpi.Scale(83));
  m_pGrid->SetItemText(0, 1, L"検索登録文字");
  m_pGrid->Clear();
  return TRUE;
}

BOOL CMojiListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 1023: OnNew(); return TRUE;
      case 1021: OnLoad(); return TRUE;
      case 1022: OnSave(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMojiListDlg::OnNew() {
  if (m_pGrid) m_pGrid->Clear();
  m_strDefName.Empty();
  SetDlgItemText(1225, L"");
}

void CMojiListDlg::OnLoad() {
  for (;;) {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CFileDialog dialog(TRUE, L"*.LIST", m_strFolder + L"*.LIST", OFN_EXPLORER | OFN_HIDEREADONLY, kFilter, this);
    if (dialog.DoModal() != IDOK) return;
    if (ReadList(dialog.GetPathName())) {
      m_strDefName = dialog.GetFileName();
      SetDlgItemText(1225, m_strDefName);
      return;
    }
  }
}

void CMojiListDlg::OnSave() {
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  const CString initial = m_strFolder + (m_strDefName.IsEmpty() ? CString(L"*.LIST") : m_strDefName);
  CFileDialog dialog(FALSE, L"*.LIST", initial, OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kFilter, this);
  if (dialog.DoModal() != IDOK) return;
  m_strDefName = dialog.GetFileName();
  WriteList(dialog.GetPathName());
  SetDlgItemText(1225, m_strDefName);
}

bool CMojiListDlg::ReadList(const CString& path) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) {
    ShowMessage(L"ファイルを開くことができませんでした");
    return false;
  }
  TCHAR line[1024];
  bool ok = false;
  if (fgetws(line, 1024, file)) {
    CString header = line;
    header.TrimRight(L"\r\n");
    ok = header.CompareNoCase(kHeader) == 0;
  }
  if (!ok) {
    std::fclose(file);
    ShowMessage(L"選択されたファイルは使用できません");
    return false;
  }
  CStringArray texts;
  while (fgetws(line, 1024, file)) {
    CString text = line;
    text.TrimRight(L"\r\n");
    texts.Add(text);
  }
  std::fclose(file);
  if (m_pGrid) m_pGrid->SetTexts(texts);
  return true;
}

bool CMojiListDlg::WriteList(const CString& path) {
  FILE* file = _wfopen(path, L"wt");
  if (!file) {
    ShowMessage(L"ファイルを開くことができませんでした");
    return false;
  }
  CStringArray texts;
  if (m_pGrid) m_pGrid->GetTexts(texts);
  fwprintf(file, L"%s\n", kHeader);
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) fwprintf(file, L"%s\n", (LPCTSTR)texts[i]);
  std::fclose(file);
  return true;
}
