// The object-snap toolbar's layout: the stored list of TB1, its default, and the dialog CCstOs in
// which the user orders the buttons, switches them on and off and puts separators between them.
#include "cst_osdlg.h"

#include <algorithm>
#include <set>

#include "tvx_statics.h"
#include "tvx_lines.h"
#include "tvx_regkey.h"

namespace {

constexpr UINT kTemplate = 537;
// The icons of the buttons: a strip of 26 cells of 16 x 16 in button-number order.
constexpr UINT kIconStrip = 109;
constexpr int kMaxMoved = 52;

const TCHAR* const kLabels[kCstSnapButtons] = {
    L"NON",  L"END",    L"INT",  L"MID", L"NOD", L"NEA",   L"EXT",   L"CEN",  L"QUA",
    L"TAN",  L"PRE",    L"PAR",  L"INS", L"TT",  L"APPINT", L"FROM", L"X",    L"Y",
    L"ORTHO", L"GRID",  L"SLOCK", L"SPREV", L"PREV", L"SMODE", L"PBOX", L"APERT",
};

CPoint g_lastPos(0, 0);
bool g_hasLastPos = false;

TvxDlgTemplate OsTemplate() {
  TvxDlgTemplate t;
  t.id = kTemplate;
  t.caption = L"ﾂｰﾙﾊﾞｰのｶｽﾀﾏｲｽﾞ(作図補助)";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 320;
  t.cy = 92;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  t.items = {
      {5033, L"Button", L"ﾎﾞﾀﾝ情報", BS_GROUPBOX, 7, 4, 306, 58},
      {5010, L"ListBox", L"",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_MULTICOLUMN | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
           WS_HSCROLL | WS_BORDER | WS_TABSTOP,
       14, 16, 292, 40},
      {5020, L"Button", L"<]", push, 7, 70, 24, 14},
      {5021, L"Button", L"[>", push, 34, 70, 24, 14},
      {5022, L"Button", L"ON/OFF切替", push, 64, 70, 52, 14},
      {5023, L"Button", L"ｾﾊﾟﾚｰﾀ挿入", push, 120, 70, 52, 14},
      {5024, L"Button", L"初期化", push, 176, 70, 40, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 70, 44, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 269, 70, 44, 14},
  };
  return t;
}

void RegisterTemplate() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_CstInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (done.insert(module).second) tvx_register_dialog(module, OsTemplate());
}

CString EntryText(const CstSnapEntry& e) {
  CString text;
  text.Format(L"%d\n%d\n%s", e.number, e.on, Tvx_SnapLabel(e.number));
  return text;
}

CstSnapEntry EntryOf(const CString& text) {
  return CstSnapEntry{_wtoi(Tvx_GetNthLine(text, 0)), _wtoi(Tvx_GetNthLine(text, 1)) != 0 ? 1 : 0};
}

int OnCount(const std::vector<CstSnapEntry>& entries) {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const CstSnapEntry& e) { return e.on; }));
}

class CCstOs;

// One entry per column: an icon cell (framed when on) and the label under it.
class CMyBtnLst4 : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  CCstOs* m_pOwnerDlg = nullptr;
  int m_rowHeight = 60;
  CFont* m_pFont = nullptr;
  HBITMAP m_icons = nullptr;
};

class CCstOs : public CDialog {
 public:
  explicit CCstOs(CWnd* parent) : CDialog(kTemplate, parent) {}
  ~CCstOs() override {
    if (m_icons) DeleteObject(m_icons);
  }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnNcHitTest(CPoint pt) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnSize(UINT type, int cx, int cy) override;

  int m_bOk = 0;
  bool m_bInitialising = true;

 private:
  std::vector<CstSnapEntry> Entries() const;
  std::vector<int> Selected() const;
  void Fill(const std::vector<CstSnapEntry>& entries, const std::vector<int>& selected);
  void RememberPosition();
  void OnMoveSelection(int step);
  void OnToggle();
  void OnSeparator();
  void OnOK() override;

  CMyBtnLst4 m_list;
  CFont m_font;
  HBITMAP m_icons = nullptr;
  CSize m_initial{0, 0};
};

void CMyBtnLst4::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis) mis->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CMyBtnLst4::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwnerDlg || m_pOwnerDlg->m_bInitialising) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  int item = static_cast<int>(dis->itemID);
  CString text;
  if (item >= 0 && item < GetCount()) GetText(item, text);
  if (text.Find(L'\n') < 0) {
    dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    return;
  }
  CstSnapEntry e = EntryOf(text);
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
  auto s = [](int v) { return g_tvxDpi.Scale(v); };
  CRect cell(r.left + 3, r.top + 2, r.right - 3, r.top + 2 + s(22));
  if (e.on) dc->DrawFrameControl(&cell, DFC_BUTTON, DFCS_BUTTONPUSH);
  if (e.number >= 0 && e.number < kCstSnapButtons && m_icons) {
    HDC mem = CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = SelectObject(mem, m_icons);
    int size = s(16);
    int x = cell.left + (cell.Width() - size) / 2, y = cell.top + (cell.Height() - size) / 2;
    StretchBlt(dc->GetSafeHdc(), x, y, size, size, mem, e.number * 16, 0, 16, 16, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  CRect label(r.left, r.top + s(26), r.right, r.top + s(50));
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF color = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : e.on ? GetSysColor(COLOR_WINDOWTEXT)
                                                                      : GetSysColor(COLOR_GRAYTEXT);
  COLORREF oldColor = dc->SetTextColor(color);
  CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  dc->DrawText(Tvx_SnapLabel(e.number), &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
}

BOOL CCstOs::OnInitDialog() {
  CDialog::OnInitDialog();
  HDC screen = ::GetDC(nullptr);
  int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  m_font.CreateFont(dpiY * -8 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ Ｐゴシック");
  CMyResource* res = Tvx_CstResource();
  HMODULE gui = res ? res->GuiModule() : nullptr;
  m_icons = gui ? LoadBitmapW(gui, MAKEINTRESOURCE(kIconStrip)) : nullptr;
  m_list.m_pOwnerDlg = this;
  m_list.m_pFont = &m_font;
  m_list.m_icons = m_icons;
  m_list.SubclassDlgItem(5010, this);
  CRect client;
  m_list.GetClientRect(&client);
  m_list.m_rowHeight = std::max(1, static_cast<int>(client.Height() * g_tvxDpi.Scale(96) / 96));
  m_list.SetItemHeight(0, static_cast<UINT>(m_list.m_rowHeight));
  m_list.SetColumnWidth(g_tvxDpi.Scale(32));
  CString set = Tvx_GetCurrentUserKey(0);
  Fill(Tvx_LoadSnapEntries(set.IsEmpty() ? set : set + L"\\TB1"), {0});
  CRect window;
  GetWindowRect(&window);
  m_initial = window.Size();
  m_bInitialising = false;
  if (g_hasLastPos) SetWindowPos(nullptr, g_lastPos.x, g_lastPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

std::vector<CstSnapEntry> CCstOs::Entries() const {
  std::vector<CstSnapEntry> entries;
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CString text;
    m_list.GetText(i, text);
    entries.push_back(EntryOf(text));
  }
  return entries;
}

std::vector<int> CCstOs::Selected() const {
  int n = std::min(m_list.GetSelCount(), kMaxMoved);
  std::vector<int> rows(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) rows.resize(static_cast<size_t>(m_list.GetSelItems(n, rows.data())));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CCstOs::Fill(const std::vector<CstSnapEntry>& entries, const std::vector<int>& selected) {
  m_list.ResetContent();
  for (const CstSnapEntry& e : entries) m_list.AddString(EntryText(e));
  for (int i : selected)
    if (i >= 0 && i < m_list.GetCount()) m_list.SetSel(i, TRUE);
  if (!selected.empty() && selected.front() >= 0 && selected.front() < m_list.GetCount())
    m_list.SetCaretIndex(selected.front());
}

void CCstOs::RememberPosition() {
  CRect r;
  GetWindowRect(&r);
  g_lastPos = r.TopLeft();
  g_hasLastPos = true;
}

void CCstOs::OnMoveSelection(int step) {
  std::vector<CstSnapEntry> entries = Entries();
  std::vector<int> selected = Selected();
  CString message = Tvx_SnapMove(entries, selected, step);
  if (!message.IsEmpty()) {
    AfxMessageBox(message, MB_OK);
    return;
  }
  Fill(entries, selected);
}

void CCstOs::OnToggle() {
  std::vector<CstSnapEntry> entries = Entries();
  std::vector<int> selected = Selected();
  Tvx_SnapToggle(entries, selected);
  int caret = m_list.GetCaretIndex();
  Fill(entries, selected);
  if (caret >= 0 && caret < m_list.GetCount()) m_list.SetCaretIndex(caret);
}

void CCstOs::OnSeparator() {
  std::vector<CstSnapEntry> entries = Entries();
  int focused = m_list.GetCount() > 0 ? m_list.GetCaretIndex() : -1;
  int select = -1;
  CString message = Tvx_SnapSeparator(entries, focused, &select);
  if (!message.IsEmpty()) {
    Tvx_CstMessage(message);
    return;
  }
  Fill(entries, {select});
}

void CCstOs::OnOK() {
  RememberPosition();
  std::vector<CstSnapEntry> entries = Entries();
  Tvx_SortSnapEntries(entries);
  Fill(entries, {});
  if (OnCount(entries) < 2) {
    Tvx_CstMessage(L"ﾎﾞﾀﾝを 2つ以上有効にしてください.");
    return;
  }
  CString set = Tvx_GetCurrentUserKey(1);
  if (set.IsEmpty() || !Tvx_StoreSnapEntries(set + L"\\TB1", entries)) return;
  m_bOk = 1;
  EndDialog(IDOK);
}

BOOL CCstOs::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 5010) {
    if (code == LBN_DBLCLK) OnToggle();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 5020: OnMoveSelection(-1); return TRUE;
    case 5021: OnMoveSelection(1); return TRUE;
    case 5022: OnToggle(); return TRUE;
    case 5023: OnSeparator(); return TRUE;
    case 5024: Fill(Tvx_DefaultSnapEntries(), {0}); return TRUE;
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL:
      RememberPosition();
      m_bOk = 0;
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Only the left and right borders resize: the height stays.
LRESULT CCstOs::OnNcHitTest(CPoint pt) {
  LRESULT hit = CDialog::OnNcHitTest(pt);
  switch (hit) {
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      return HTCLIENT;
    default:
      return hit;
  }
}

void CCstOs::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (!mmi || m_initial.cx <= 0) return;
  mmi->ptMinTrackSize.x = m_initial.cx;
  mmi->ptMinTrackSize.y = m_initial.cy;
  mmi->ptMaxTrackSize.y = m_initial.cy;
}

void CCstOs::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* group = GetDlgItem(5033);
  if (!group || !m_list.GetSafeHwnd()) return;
  for (CWnd* w : {group, static_cast<CWnd*>(&m_list)}) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    int width = cx - 2 * r.left;
    if (width > 0) w->SetWindowPos(nullptr, 0, 0, width, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
}

}  // namespace

const TCHAR* Tvx_SnapLabel(int number) {
  if (number == -1) return L"_SEP_";
  return number >= 0 && number < kCstSnapButtons ? kLabels[number] : nullptr;
}

std::vector<CstSnapEntry> Tvx_DefaultSnapEntries() {
  std::vector<CstSnapEntry> entries;
  for (int n = 0; n < kCstSnapButtons; ++n) {
    if (n == 13 || n == 16 || n == 20) entries.push_back({-1, 1});
    entries.push_back({n, 1});
  }
  return entries;
}

void Tvx_SortSnapEntries(std::vector<CstSnapEntry>& entries) {
  std::stable_partition(entries.begin(), entries.end(), [](const CstSnapEntry& e) { return e.on != 0; });
}

std::vector<CstSnapEntry> Tvx_LoadSnapEntries(const CString& tb1Key) {
  std::vector<CstSnapEntry> entries;
  CTvxRegKey key;
  if (!tb1Key.IsEmpty() && key.Open(tb1Key, 0)) {
    int lot = static_cast<int>(key.GetDword(L"BtnLot", static_cast<DWORD>(-1)));
    int use = static_cast<int>(key.GetDword(L"BtnUse", static_cast<DWORD>(-1)));
    // A count beyond what the GUI reads is no layout of its own either.
    if (use >= 0 && lot >= use && lot > 0 && lot <= kCstSnapMaxEntries) {
      int buttons = 0;
      for (int j = 0; j < lot; ++j) {
        CString name;
        name.Format(L"Btn%02d", j);
        int v = static_cast<int>(key.GetDword(name, 9999));
        if (v < -1 || v >= kCstSnapButtons) continue;
        if (v >= 0) ++buttons;
        entries.push_back({v, j < use ? 1 : 0});
      }
      if (buttons < 2) entries.clear();
    }
  }
  if (entries.empty()) entries = Tvx_DefaultSnapEntries();
  Tvx_SortSnapEntries(entries);
  return entries;
}

bool Tvx_StoreSnapEntries(const CString& tb1Key, const std::vector<CstSnapEntry>& entries) {
  CTvxRegKey key;
  if (tb1Key.IsEmpty() || !key.Open(tb1Key, 1)) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    CString name;
    name.Format(L"Btn%02d", static_cast<int>(i));
    key.SetDword(name, static_cast<DWORD>(entries[i].number));
  }
  key.SetDword(L"BtnLot", static_cast<DWORD>(entries.size()));
  key.SetDword(L"BtnUse", static_cast<DWORD>(OnCount(entries)));
  return true;
}

CString Tvx_SnapMove(std::vector<CstSnapEntry>& entries, std::vector<int>& selected, int step) {
  if (selected.empty()) return L"ﾎﾞﾀﾝを選択してください.";
  int last = static_cast<int>(entries.size()) - 1;
  for (int i : selected)
    if ((step < 0 && i <= 0) || (step > 0 && i >= last)) return L"これ以上移動できません.";
  std::sort(selected.begin(), selected.end());
  if (step > 0) std::reverse(selected.begin(), selected.end());
  for (int& i : selected) {
    std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(i + step)]);
    i += step;
  }
  std::sort(selected.begin(), selected.end());
  return CString();
}

void Tvx_SnapToggle(std::vector<CstSnapEntry>& entries, const std::vector<int>& selected) {
  if (selected.empty()) return;
  int on = entries[static_cast<size_t>(selected.front())].on ? 0 : 1;
  for (int i : selected) entries[static_cast<size_t>(i)].on = on;
}

CString Tvx_SnapSeparator(std::vector<CstSnapEntry>& entries, int focused, int* select) {
  const TCHAR* refused = L"この位置にはｾﾊﾟﾚｰﾀを挿入できません.";
  int count = static_cast<int>(entries.size());
  if (focused < 0 || focused >= count || count <= 1) return refused;
  auto at = entries.begin() + focused;
  if (at->number == -1) {
    entries.erase(at);
    *select = std::min(focused, static_cast<int>(entries.size()) - 1);
    return CString();
  }
  bool before = focused > 0 && entries[static_cast<size_t>(focused - 1)].number == -1;
  bool after = focused + 1 < count && entries[static_cast<size_t>(focused + 1)].number == -1;
  if (before || after) return refused;
  int on = focused < OnCount(entries) ? 1 : 0;
  entries.insert(at, CstSnapEntry{-1, on});
  *select = focused;
  return CString();
}

void Tvx_ResetToolbarButtons(int index) {
  CString set = Tvx_GetCurrentUserKey(1);
  if (set.IsEmpty()) return;
  for (int i = 0; i < 6; ++i) {
    if (i == 2 || i == 3 || (index != i && index != -1)) continue;
    CString path;
    path.Format(L"%s\\TB%d", set.GetString(), i + 1);
    CTvxRegKey key;
    if (!key.Open(path, 1)) continue;
    key.Close();
    if (i == 0) Tvx_StoreSnapEntries(path, Tvx_DefaultSnapEntries());
  }
}

int Tvx_RunSnapToolbarDialog(HWND parent) {
  RegisterTemplate();
  CCstOs dlg(CWnd::FromHandle(parent));
  dlg.DoModal();
  return dlg.m_bOk;
}
