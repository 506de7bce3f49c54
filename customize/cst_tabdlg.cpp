// The tab dialog: the sixteen tab slots of the current user set, edited in memory and written back
// at OK (the button editor and the reset write at once).
#include "cst_tabdlg.h"
#include "tvx_pictures.h"

#include <set>

#include "tvx_colortable.h"
#include "tvx_statics.h"
#include "tvx_lines.h"
#include "tvx_regkey.h"
#include "win/registry_tree.h"

namespace {

constexpr UINT kTemplate = 532;
constexpr DWORD kUnsetColor = 0x27FFFFFF;
const TCHAR* const kFreeCaption = L"新規登録";

// The last screen position until the host ends.
CPoint g_lastPos(0, 0);
bool g_hasLastPos = false;

TvxDlgTemplate TabTemplate() {
  TvxDlgTemplate t;
  t.id = kTemplate;
  t.caption = L"ｶｽﾀﾑ ﾀﾌﾞのｶｽﾀﾏｲｽﾞ";
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 260;
  t.cy = 250;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  t.items = {
      {5010, L"ListBox", L"",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       7, 7, 130, 236},
      {5032, L"ComboBox", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 145, 7, 108, 120},
      {5020, L"Button", L"登　録", push, 145, 24, 108, 14},
      {5021, L"Button", L"ﾀﾌﾞ見出し色の変更...", push, 145, 44, 108, 14},
      {5027, L"Button", L"ﾀﾌﾞ内側の色の変更...", push, 145, 60, 108, 14},
      {5800, L"Button", L"ACADｶﾗｰで選択", BS_AUTOCHECKBOX | WS_TABSTOP, 145, 76, 108, 12},
      {5023, L"Button", L"ﾀﾌﾞのﾎﾞﾀﾝ編集...", push, 145, 96, 108, 14},
      {5024, L"Button", L"△", push, 145, 116, 52, 14},
      {5025, L"Button", L"▽", push, 201, 116, 52, 14},
      {5022, L"Button", L"削除", push, 145, 136, 108, 14},
      {5026, L"Button", L"ﾃﾞﾌｫﾙﾄ", push, 145, 156, 108, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 145, 229, 52, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 201, 229, 52, 14},
  };
  return t;
}

CString Row(int slot, DWORD outer, DWORD inner, int enabled, const CString& caption) {
  CString row;
  row.Format(L"%d\n%ld\n%ld\n%d\n%s", slot, static_cast<long>(outer), static_cast<long>(inner), enabled,
             caption.GetString());
  return row;
}

COLORREF TableColor(int index) {
  COLORREF c = 0;
  Tvx_ColorTable().GetEntry(index, &c);
  return c;
}

// A message box of the dialog with the host's standard caption.
void Notice(CWnd* owner, const TCHAR* text) {
  AfxMessageBox(text, MB_OK);
}

}  // namespace

void Tvx_RegisterTabDialog() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_CstInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (done.insert(module).second) tvx_register_dialog(module, TabTemplate());
  Tvx_RegisterPictureFiles(inst, {{541, "CST/CST541.ICO"}}, L"TvxCst.arx");
}

// ---- the tab list ----

void CMyBtnLst1::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  int low = g_tvxDpi.Scale(8), high = g_tvxDpi.Scale(50);
  if (m_rowHeight > low && m_rowHeight < high) mis->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CMyBtnLst1::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwnerDlg || m_pOwnerDlg->m_bInitialising) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  int item = static_cast<int>(dis->itemID);
  CString text;
  if (item >= 0 && item < GetCount()) GetText(item, text);
  if (item < 0 || item >= kCstTabs || text.Find(L'\n') < 0) {
    dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    return;
  }
  bool enabled = Tvx_GetNthLine(text, 3) == L"1";
  COLORREF back = (dis->itemState & ODS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHT)
                  : enabled                       ? GetSysColor(COLOR_WINDOW)
                                                  : GetSysColor(COLOR_INACTIVEBORDER);
  dc->FillSolidRect(&r, back);
  COLORREF outer = static_cast<COLORREF>(_wtol(Tvx_GetNthLine(text, 1)));
  COLORREF inner = static_cast<COLORREF>(_wtol(Tvx_GetNthLine(text, 2)));
  auto s = [](int v) { return g_tvxDpi.Scale(v); };
  POINT outline[] = {{r.left - 1, r.bottom - s(1)},         {r.left - 1, r.top + s(3)},
                     {r.right - s(32), r.top + s(3)},        {r.right - s(30), r.top + s(5)},
                     {r.right - s(30), r.bottom - s(5)},     {r.right + 1, r.bottom - s(5)},
                     {r.right + 1, r.bottom - s(1)}};
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush fill(outer);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&fill);
  dc->Polygon(outline, static_cast<int>(std::size(outline)));
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  CRect box(r.right - s(56), r.top + s(6), r.right - s(36), r.bottom - s(4));
  dc->FillSolidRect(&box, inner);
  if (m_icon) DrawIconEx(dc->GetSafeHdc(), box.left + 2, box.top + 1, m_icon, 0, 0, 0, nullptr, DI_NORMAL);
  CRect caption(r.left + s(4), r.top, box.left - s(2), r.bottom);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(enabled ? RGB(0, 0, 0) : RGB(127, 127, 127));
  CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  dc->DrawText(Tvx_GetNthLine(text, 4), &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
}

// ---- the dialog ----

CCstTab::CCstTab(CWnd* parent) : CDialog(kTemplate, parent) {}

CCstTab::~CCstTab() {
  if (m_icon) DestroyIcon(m_icon);
}

BOOL CCstTab::OnInitDialog() {
  CDialog::OnInitDialog();
  HDC screen = ::GetDC(nullptr);
  int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  m_font.CreateFont(dpiY * -12 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ ゴシック");
  m_icon = static_cast<HICON>(LoadImageW(Tvx_CstInstance(), MAKEINTRESOURCE(541), IMAGE_ICON, g_tvxDpi.Scale(16),
                                         g_tvxDpi.Scale(16), 0));
  m_list.m_pOwnerDlg = this;
  m_list.m_rowHeight = g_tvxDpi.Scale(26);
  m_list.m_pFont = &m_font;
  m_list.m_icon = m_icon;
  m_list.SubclassDlgItem(5010, this);
  m_list.SetItemHeight(0, static_cast<UINT>(m_list.m_rowHeight));
  m_caption.SubclassDlgItem(5032, this);
  {
    CTvxRegKey gui;
    if (gui.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 0)) m_list.m_paletteOff = static_cast<int>(gui.GetDword(L"PaletteOff", 0));
  }
  LoadRows();
  SelectRow(0);
  m_bInitialising = false;
  if (g_hasLastPos) SetWindowPos(nullptr, g_lastPos.x, g_lastPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

void CCstTab::LoadRows() {
  m_caption.ResetContent();
  for (int i = 0; i < 8; ++i) m_caption.AddString(Tvx_StandardTabCaption(i));
  for (int i = 0; i < 8; ++i) m_caption.AddString(kFreeCaption);
  CString setKey = Tvx_GetCurrentUserKey(0);
  m_list.ResetContent();
  for (int slot = 0; slot < kCstTabs; ++slot) {
    CString path;
    path.Format(L"%s\\Tab%02d", setKey.GetString(), slot);
    CTvxRegKey key;
    int position = Tvx_DefaultTabColor(slot);
    DWORD outer, inner;
    int enabled = 0;
    CString caption;
    if (!setKey.IsEmpty() && key.Open(path, 0)) {
      DWORD color = key.GetDword(L"Color", static_cast<DWORD>(position));
      // A stored position outside the table reads as the slot's default.
      if (color <= 254) position = static_cast<int>(color);
      outer = key.GetDword(L"PalOuter", kUnsetColor);
      inner = key.GetDword(L"PalInner", kUnsetColor);
      if (outer == kUnsetColor) outer = TableColor(position);
      if (inner == kUnsetColor) inner = TableColor((position + 2) & 0xFE);
      DWORD lot = key.GetDword(L"BtnLot", static_cast<DWORD>(-1));
      bool hasText = Tvx_ReadText(key.GetHandle(), L"TabText", caption);
      DWORD on = key.GetDword(L"Enabled", slot < 8 ? 1 : 0);
      enabled = (lot != static_cast<DWORD>(-1) && hasText && on != 0) ? 1 : 0;
      caption = caption.Left(255);
    } else {
      outer = TableColor(position);
      inner = TableColor((position + 2) & 0xFE);
    }
    if (caption.IsEmpty()) caption = kFreeCaption;
    m_rows[slot] = Row(slot, outer, inner, enabled, caption);
    m_list.AddString(m_rows[slot]);
  }
}

void CCstTab::SelectRow(int row) {
  m_list.SetCurSel(row);
  CString text;
  if (row >= 0 && row < m_list.GetCount()) m_list.GetText(row, text);
  m_caption.SetWindowText(Tvx_GetNthLine(text, 4));
}

CString CCstTab::CaptionBoxText() {
  CString text;
  m_caption.GetWindowText(text);
  text.Trim();
  return text;
}

void CCstTab::ReplaceRow(int row, const CString& text) {
  m_list.DeleteString(row);
  m_list.InsertString(row, text);
  m_list.SetCurSel(row);
}

void CCstTab::EnableCancel(bool on) {
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(on ? TRUE : FALSE);
}

void CCstTab::RememberPosition() {
  CRect r;
  GetWindowRect(&r);
  g_lastPos = r.TopLeft();
  g_hasLastPos = true;
}

bool CCstTab::ChooseColor(COLORREF& color) {
  if (IsDlgButtonChecked(5800)) {
    int p = Tvx_ColorTable().GetNearestIndex(color);
    resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, p + 1, RTNIL, 0);
    resbuf* result = nullptr;
    int status = acedInvoke(args, &result);
    acutRelRb(args);
    COLORREF c = 0;
    if (status == RTNORM && result && result->restype == RTSHORT && Tvx_ColorTable().GetEntry(result->resval.rint - 1, &c))
      color = c;
    if (result) acutRelRb(result);
    // Any other answer keeps the colour; the row still takes the caption box's text.
    return true;
  }
  CColorDialog dlg(color, CC_FULLOPEN | CC_RGBINIT, this);
  if (dlg.DoModal() != IDOK) return false;
  color = dlg.GetColor();
  return true;
}

void CCstTab::OnColor(int line) {
  int row = m_list.GetCurSel();
  CString caption = CaptionBoxText();
  if (row < 0 || caption.IsEmpty()) return;
  CString text;
  m_list.GetText(row, text);
  COLORREF outer = static_cast<COLORREF>(_wtol(Tvx_GetNthLine(text, 1)));
  COLORREF inner = static_cast<COLORREF>(_wtol(Tvx_GetNthLine(text, 2)));
  COLORREF& color = line == 1 ? outer : inner;
  if (!ChooseColor(color)) return;
  ReplaceRow(row, Row(_wtoi(Tvx_GetNthLine(text, 0)), outer, inner, _wtoi(Tvx_GetNthLine(text, 3)), caption));
}

void CCstTab::OnRegister() {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(this, L"右側のﾀﾌﾞを選択してください.");
    return;
  }
  CString caption = CaptionBoxText();
  if (caption.IsEmpty() || caption == kFreeCaption) {
    Notice(this, L"ﾀﾌﾞの見出しが入力されていません.");
    return;
  }
  CString text;
  m_list.GetText(row, text);
  if (text.IsEmpty()) {
    Notice(this, L"ﾀﾌﾞの取得に失敗しました.");
    return;
  }
  ReplaceRow(row, Row(_wtoi(Tvx_GetNthLine(text, 0)), static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 1))),
                      static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 2))), 1, caption));
  EnableCancel(true);
}

void CCstTab::OnEditButtons() {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(this, L"編集するタブを,ﾘｽﾄﾎﾞｯｸｽより選択してください.");
    return;
  }
  CString text;
  m_list.GetText(row, text);
  CString caption = Tvx_GetNthLine(text, 4);
  if (Tvx_GetNthLine(text, 3) != L"1" || caption.IsEmpty() || caption == kFreeCaption) {
    Notice(this, L"タブの見出し文字を設定してください.");
    return;
  }
  Tvx_CustomizeTabOrButtons(GetSafeHwnd(), nullptr, _wtoi(Tvx_GetNthLine(text, 0)), caption);
  EnableCancel(true);
}

void CCstTab::OnMoveSelection(int step) {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(this, L"編集するタブを,ﾘｽﾄﾎﾞｯｸｽより選択してください.");
    return;
  }
  int to = row + step;
  if (to < 0 || to >= m_list.GetCount()) return;
  CString text;
  m_list.GetText(row, text);
  m_list.DeleteString(row);
  m_list.InsertString(to, text);
  m_list.SetCurSel(to);
  EnableCancel(true);
}

void CCstTab::OnRemove() {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(this, L"削除するタブを,ﾘｽﾄﾎﾞｯｸｽより選択してください.");
    return;
  }
  CString text;
  m_list.GetText(row, text);
  CString freeRow = Row(_wtoi(Tvx_GetNthLine(text, 0)), static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 1))),
                        static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 2))), 0, kFreeCaption);
  m_list.DeleteString(row);
  m_list.AddString(freeRow);
  SelectRow(row);
  EnableCancel(true);
}

void CCstTab::OnReset() {
  if (Tvx_CstMessage(L"全てのﾀﾌﾞやﾎﾞﾀﾝを初期状態に戻します.\nよろしいですか？", MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  if (CMyResource* res = Tvx_CstResource()) res->InitRegBtn(0, -1, -1, 1);
  LoadRows();
  SelectRow(0);
  EnableCancel(false);
  m_bChanged = 1;
}

int CCstTab::Save() {
  struct Kept {
    int slot;
    DWORD outer, inner;
    int enabled;
    int lot;
    CString caption;
  };
  std::vector<Kept> kept;
  CString setKey = Tvx_GetCurrentUserKey(0);
  for (int row = 0; row < m_list.GetCount(); ++row) {
    CString text;
    m_list.GetText(row, text);
    CString caption = Tvx_GetNthLine(text, 4);
    CString slotText = Tvx_GetNthLine(text, 0);
    int slot = _wtoi(slotText);
    if (Tvx_GetNthLine(text, 3) != L"1" || caption.IsEmpty() || caption == kFreeCaption || slotText.IsEmpty() ||
        slot < 0 || slot >= kCstTabs)
      continue;
    Kept k{slot, static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 1))), static_cast<DWORD>(_wtol(Tvx_GetNthLine(text, 2))),
           1, 0, caption};
    CString path;
    path.Format(L"%s\\Tab%02d", setKey.GetString(), slot);
    CTvxRegKey key;
    if (!setKey.IsEmpty() && key.Open(path, 0)) k.lot = Tvx_ReadCount(key.GetHandle(), L"BtnLot", kCstButtons);
    kept.push_back(k);
  }
  if (kept.empty()) {
    Tvx_CstMessage(L"有効なﾀﾌﾞがありません.\n(※変更はｷｬﾝｾﾙされます)");
    return 0;
  }
  // Every button first: the tab keys are renumbered below.
  std::vector<std::vector<CString>> buttons;
  for (const Kept& k : kept) {
    std::vector<CString> list(static_cast<size_t>(k.lot));
    if (k.lot > 0) {
      CString path;
      path.Format(L"%s\\Tab%02d", setKey.GetString(), k.slot);
      CTvxRegKey key;
      if (!key.Open(path, 0)) {
        Tvx_CstMessage(L"ﾚｼﾞｽﾄﾘのｵｰﾌﾟﾝに失敗しました.");
        return 0;
      }
      for (int i = 0; i < k.lot; ++i) {
        CString name;
        name.Format(L"Btn%02d", i);
        Tvx_ReadText(key.GetHandle(), name, list[static_cast<size_t>(i)]);
      }
    }
    buttons.push_back(list);
  }
  CTvxRegKey user;
  if (setKey.IsEmpty() || !user.Open(setKey, 1)) {
    Tvx_CstMessage(L"ﾚｼﾞｽﾄﾘの書き込みに失敗しました.");
    return 0;
  }
  user.SetDword(L"TabLot", static_cast<DWORD>(kept.size()));
  for (int slot = 0; slot < kCstTabs; ++slot) {
    CString sub;
    sub.Format(L"Tab%02d", slot);
    RegDeleteTreeW(user.GetHandle(), sub);
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    CString path;
    path.Format(L"%s\\Tab%02d", setKey.GetString(), static_cast<int>(k));
    CTvxRegKey tab;
    if (!tab.Open(path, 1)) {
      Tvx_CstMessage(L"ﾚｼﾞｽﾄﾘの書き込みに失敗しました.");
      return 0;
    }
    for (size_t i = 0; i < buttons[k].size(); ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      tab.SetString(name, buttons[k][i]);
    }
    int position = Tvx_ColorTable().GetNearestIndex(kept[k].outer);
    tab.SetDword(L"Color", static_cast<DWORD>(position < 0 ? 0 : position));
    tab.SetDword(L"PalOuter", kept[k].outer);
    tab.SetDword(L"PalInner", kept[k].inner);
    tab.SetDword(L"Enabled", static_cast<DWORD>(kept[k].enabled));
    tab.SetDword(L"BtnLot", static_cast<DWORD>(kept[k].lot));
    tab.SetString(L"TabText", kept[k].caption);
  }
  return 1;
}

BOOL CCstTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 5010) {
    if (code == LBN_SELCHANGE) {
      CString text;
      int row = m_list.GetCurSel();
      if (row >= 0) m_list.GetText(row, text);
      m_caption.SetWindowText(Tvx_GetNthLine(text, 4));
    } else if (code == LBN_DBLCLK) {
      OnEditButtons();
    }
    return TRUE;
  }
  if (id == 5032 || id == 5800) return CDialog::OnCommand(wParam, lParam);
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 5020: OnRegister(); return TRUE;
    case 5021: OnColor(1); return TRUE;
    case 5027: OnColor(2); return TRUE;
    case 5023: OnEditButtons(); return TRUE;
    case 5024: OnMoveSelection(-1); return TRUE;
    case 5025: OnMoveSelection(1); return TRUE;
    case 5022: OnRemove(); return TRUE;
    case 5026: OnReset(); return TRUE;
    case IDOK:
      RememberPosition();
      m_bChanged = Save();
      EndDialog(IDOK);
      return TRUE;
    case IDCANCEL:
      RememberPosition();
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
}

int Tvx_RunTabDialog(HWND parent) {
  Tvx_RegisterTabDialog();
  CCstTab* dlg = new CCstTab(CWnd::FromHandle(parent));
  dlg->DoModal();
  int changed = dlg->m_bChanged;
  delete dlg;
  return changed;
}
