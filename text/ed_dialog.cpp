/*
 * Runs a modal editor for a set of text lines, with a list of the lines on the left and registered
 * strings to insert on the right. The text lives in m_lines; the list only paints from it, and one
 * of two edit controls, a row-sized one over the list or a wide one over both lists, is loaded by
 * OpenEditor and written back by Commit. Commit has to come before OpenEditor, which overwrites
 * the editor's text. m_nFocusMode records which control has the focus and decides where the
 * clipboard commands go. A timer refreshes the toolbar and status bar, and Close asks whether to
 * keep the changes.
 */
#include "ed_dialog.h"

#include <algorithm>

#include "editor_rules.h"
#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "win/keyboard.h"

namespace {

constexpr UINT kList = 2000, kEdit0 = 2001, kSel = 2002, kLabel = 2003, kEdit1 = 2004;
constexpr UINT kToolbarId = 102, kStatusId = 5963;
constexpr UINT kTimer = 1299;
constexpr UINT kPlaceMessage = WM_USER + 101;
constexpr WPARAM kPlaceValue = 1125;
constexpr UINT kWide = 2201, kExit = 57602, kUndo = 57643, kCut = 57635, kCopy = 57634, kPaste = 57637,
               kAbout = 57664;
constexpr UINT kBitmap = 5137;
constexpr int kSplitter = 6;
constexpr DWORD kSizeGrip = 0x0100;  // the status bar's size grip

// Null when that module is not loaded; Tvx_EnsureEditorResources then goes on with an empty module
// name.
HINSTANCE TextInstance() {
  return GetModuleHandleW(L"TvxFunc4.arx");
}

TvxDlgTemplate EditorTemplate() {
  TvxDlgTemplate d;
  d.id = CTvxEdDlg::IDD;
  d.caption = L"Tolvex2015 ｴﾃﾞｨﾀ";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | DS_SETFONT;
  d.cx = 320;
  d.cy = 180;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // Names the menu by number; Tvx_EnsureEditorResources registers it under 128.
  d.menu = L"#128";
  // The line list is owner-drawn without LBS_HASSTRINGS, so its items carry a number and no text.
  // It is also a multiple-selection list, which is why the code reads it with GetSelCount and
  // GetSelItems.
  d.items = {
      {kList, L"ListBox", L"",
       LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
           WS_BORDER | WS_TABSTOP,
       4, 20, 200, 140},
      {kLabel, L"Static", L"設定文字列 :", SS_LEFT, 210, 20, 100, 8},
      {kSel, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 210, 30, 100, 130},
      {kEdit0, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER, 4, 20, 200, 12, 0, true},
      // Enter in the wide edit is the dialog's: it commits and goes on to the next line.
      {kEdit1, L"Edit", L"", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 4, 20, 306, 140, 0, true},
  };
  return d;
}

TvxDlgTemplate AboutTemplate() {
  TvxDlgTemplate d;
  d.id = CAboutBox::IDD;
  d.caption = L"ﾊﾞｰｼﾞｮﾝ情報";
  d.cx = 180;
  d.cy = 60;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // The text "#128" of an SS_ICON static names the icon with that number.
  d.items = {
      {static_cast<UINT>(-1), L"Static", L"#128", SS_ICON, 8, 8, 20, 20},
      {3012, L"Static", L"", SS_LEFT, 36, 12, 136, 10},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 38, 48, 14},
  };
  return d;
}

// The status bar and tooltip halves of each command's string.
const std::map<UINT, std::wstring>& Strings() {
  static const std::map<UINT, std::wstring> table = {
      {kWide, L"長い文章の編集時、編集ｴﾘｱを拡大する\nﾜｲﾄﾞ切替"},
      {kExit, L"文字編集を終了してCADに戻る\n終了"},
      {kUndo, L"直前に行った動作を元に戻す\n元に戻す"},
      {kCut, L"選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
      {kCopy, L"選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
      {kPaste, L"ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
      {kAbout, L"ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
  };
  return table;
}

// Part 0 is the text before the line break, for the status bar, and part 1 the text after it, for
// the tooltip. An id that is not in the table gives an empty string, which OnMenuSelect takes as
// "no help to show".
CString Half(UINT id, int which) {
  auto it = Strings().find(id);
  if (it == Strings().end()) return CString();
  const std::size_t cut = it->second.find(L'\n');
  return which == 0 ? CString(it->second.substr(0, cut).c_str())
                    : CString(cut == std::wstring::npos ? L"" : it->second.substr(cut + 1).c_str());
}

int CfgInt(const TCHAR* key, int def) {
  return Tvx_GetCfgCmnInt(key, def);
}

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

// The clipboard needs a movable block that includes the terminating zero, hence the extra
// character. EmptyClipboard must come before SetClipboardData. Once SetClipboardData has taken the
// block it belongs to the system, so it must not be freed here.
void PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner) && !OpenClipboard(adsw_acadMainWnd())) return;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (mem) {
    if (auto* p = static_cast<wchar_t*>(GlobalLock(mem))) {
      std::copy(text.begin(), text.end(), p);
      p[text.size()] = 0;
      GlobalUnlock(mem);
      SetClipboardData(CF_UNICODETEXT, mem);
    }
  }
  CloseClipboard();
}

}  // namespace

// Each dialog constructor calls this, so the resources must be in place before DoModal looks for
// them. Dialogs, menu, bitmap and icon are registered only when the lookup finds none, which lets
// the call be repeated; the strings are registered on every call.
void Tvx_EnsureEditorResources() {
  HINSTANCE inst = TextInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CTvxEdDlg::IDD)) tvx_register_dialog(module, EditorTemplate());
  if (!tvx_find_dialog(inst, CAboutBox::IDD)) tvx_register_dialog(module, AboutTemplate());
  if (!tvx_find_menu(inst, 128))
    tvx_register_menu(module, 128,
                      {{L"ﾌｧｲﾙ(&F)", 0, 0, {{L"ﾜｲﾄﾞ表示切替(&W)", kWide}, {L"文字編集の終了(&X)", kExit}}},
                       {L"編集(&E)",
                        0,
                        0,
                        {{L"元に戻す(&U)\tCtrl+Z", kUndo},
                         {L"切り取り(&T)\tCtrl+X", kCut},
                         {L"ｺﾋﾟｰ(&C)\tCtrl+C", kCopy},
                         {L"貼り付け(&P)\tCtrl+V", kPaste}}},
                       {L"ﾍﾙﾌﾟ(&H)", 0, 0, {{L"ﾊﾞｰｼﾞｮﾝ情報(ｴﾃﾞｨﾀｰ) (&A)...", kAbout}}}});
  if (tvx_find_bitmap_file(inst, kBitmap).empty())
    tvx_register_bitmap_file(module, kBitmap, tvx_install_dir() + "/Resource/TVXEDTB.BMP");
  if (tvx_find_icon_file(inst, 128).empty())
    tvx_register_icon_file(module, 128, tvx_install_dir() + "/Resource/TEXT/ED128.ICO");
  std::map<UINT, std::wstring> strings(Strings().begin(), Strings().end());
  tvx_register_strings(module, strings);
}

// ---- the editors ----

void CPopEdit::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  // Up and Down change the line only in the row editor (index 0). In the wide editor they fall
  // through to the base class and move the cursor inside the text.
  if (m_nIndex == 0 && (ch == VK_UP || ch == VK_DOWN) && m_pOwner->m_pList) {
    CListText* list = m_pOwner->m_pList;
    const int next = m_nLine + (ch == VK_UP ? -1 : 1);
    if (GetKeyState(VK_SHIFT) < 0) {
      // A multiple selection starts from the current line.
      m_pOwner->Commit(this);
      ShowWindow(SW_HIDE);
      // Without the flag, CListText::OnSetFocus would see one selected line and open the editor
      // again, which would undo the multiple selection. That handler then also skips its mode
      // change, so SetFocusMode(1) is called below.
      list->m_bInternal = true;
      list->SetFocus();
      list->SetSel(-1, FALSE);
      list->SetSel(m_nLine, TRUE);
      if (next >= 0 && next < list->GetCount()) list->SetSel(next, TRUE);
      list->m_bInternal = false;
      m_pOwner->SetFocusMode(1);
      return;
    }
    // On the first or last line the key is swallowed and the editor stays where it is.
    if (next < 0 || next >= list->GetCount()) return;
    // The same edit control is reused for the next line and does not lose the focus, so
    // OnKillFocus will not store the text; it has to be committed here.
    m_pOwner->Commit(this);
    m_pOwner->OpenEditor(next);
    return;
  }
  CEdit::OnKeyDown(ch, rep, flags);
}

void CPopEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  // The focus modes are 1 for the line list, 2 for the registered strings, 3 for the row editor
  // and 4 for the wide one. UpdateEditState subtracts 3 to get the index into m_pEdit.
  m_pOwner->SetFocusMode(m_nIndex == 0 ? 3 : 4);
}

void CPopEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  // The question in Close takes the focus away from the editor. m_bClosing keeps that from storing
  // text before the user has answered.
  if (!m_pOwner->m_bClosing) m_pOwner->Commit(this);
}

// ---- the list of lines ----

void CListText::DrawItem(LPDRAWITEMSTRUCT dis) {
  // Windows sends item -1 when an empty list gets the focus; there is no line to draw then.
  if (!dis || static_cast<int>(dis->itemID) < 0) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  // Item data is the line's index plus one, so an item with data 1 shows m_lines[0]. A number
  // outside m_lines draws an empty row.
  const int line = static_cast<int>(dis->itemData) - 1;
  CString text = line >= 0 && line < static_cast<int>(m_pOwner->m_lines.size())
                     ? m_pOwner->m_lines[static_cast<std::size_t>(line)]
                     : CString();
  CRect r(dis->rcItem);
  COLORREF fore = GetSysColor(COLOR_WINDOWTEXT), back = GetSysColor(COLOR_WINDOW);
  if (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) {
    fore = GetSysColor(COLOR_GRAYTEXT);
    back = GetSysColor(COLOR_INACTIVEBORDER);
  } else if (dis->itemState & ODS_SELECTED) {
    fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    back = GetSysColor(COLOR_HIGHLIGHT);
  }
  dc->FillSolidRect(&r, back);
  CPen pen(PS_SOLID, 1, RGB(0xBF, 0xBF, 0xBF));
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(r.left - 1, r.bottom - 1);
  dc->LineTo(r.right + 2, r.bottom - 1);
  // The pen must be out of the device context before the CPen object is destroyed at the end of
  // the function.
  dc->SelectObject(old);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
  dc->SetTextColor(fore);
  dc->SetBkMode(TRANSPARENT);
  CRect t = r;
  t.left += 1;
  dc->DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

void CListText::OnLButtonDown(UINT flags, CPoint pt) {
  // Set before the base class runs, because that call gives the list the focus. OnSetFocus then
  // opens no editor while the button is down, which leaves room for a drag over several lines;
  // OnLButtonUp opens it if just one line is selected.
  m_bButtonDown = true;
  CListBox::OnLButtonDown(flags, pt);
}

void CListText::OnLButtonUp(UINT flags, CPoint pt) {
  CListBox::OnLButtonUp(flags, pt);
  m_bButtonDown = false;
  if (GetSelCount() == 1) {
    int line = 0;
    GetSelItems(1, &line);
    m_pOwner->OpenEditor(line);
  }
}

void CListText::OnSetFocus(CWnd* old) {
  CListBox::OnSetFocus(old);
  if (m_bInternal) return;
  m_pOwner->SetFocusMode(1);
  if (m_bButtonDown || GetCount() == 0) return;
  // With two or more lines selected no editor opens, so a multiple selection survives a return of
  // the focus. With none selected the last current line is opened.
  if (GetSelCount() == 1) {
    int line = 0;
    GetSelItems(1, &line);
    m_pOwner->OpenEditor(line);
  } else if (GetSelCount() == 0) {
    m_pOwner->OpenEditor(m_nCurrent);
  }
}

// ---- the registered strings ----

void CListSel::OnChar(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_RETURN) return;
  CListBox::OnChar(ch, rep, flags);
}

void CListSel::OnLButtonDown(UINT flags, CPoint pt) {
  // While the flag is set OnCommand ignores a selection change from this list, so the click does
  // not insert the string twice. The insertion below does not depend on a change, so a click on
  // the string already chosen inserts it again.
  m_bClick = true;
  CListBox::OnLButtonDown(flags, pt);
  m_bClick = false;
  const int i = GetCurSel();
  if (i < 0) return;
  CString text;
  GetText(i, text);
  m_pOwner->InsertString(text);
}

void CListSel::OnSetFocus(CWnd* old) {
  CListBox::OnSetFocus(old);
  m_pOwner->SetFocusMode(2);
}

// Keeps a dragged bar inside its limits without changing its width. With limits 32 and 368 and a
// width of 6, a left edge of 10 becomes 32 and one of 380 becomes 362. The right limit is applied
// last and wins when the two leave too little room.
void CBorder::AdjustRect(int, LPRECT rect) {
  const int width = rect->right - rect->left;
  if (rect->left < m_nLeft) rect->left = m_nLeft;
  if (rect->left > m_nRight - width) rect->left = m_nRight - width;
  rect->right = rect->left + width;
}

// ---- the dialog ----

CTvxEdDlg::CTvxEdDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_EnsureEditorResources();
}

CTvxEdDlg::~CTvxEdDlg() {
  for (CPopEdit*& e : m_pEdit) {
    // An object still attached to a window gives back the window's former procedure first, so the
    // window cannot call into a deleted object.
    if (e && e->m_hWnd) e->UnsubclassWindow();
    delete e;
    e = nullptr;
  }
  for (CListBox* l : {static_cast<CListBox*>(m_pList), static_cast<CListBox*>(m_pSel)})
    if (l && l->m_hWnd) l->UnsubclassWindow();
  delete m_pList;
  delete m_pSel;
}

BOOL CTvxEdDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(TextInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  if (HICON icon = LoadIconW(TextInstance(), MAKEINTRESOURCE(128))) SetIcon(icon, TRUE);

  m_hToolbar = CreateWindowExW(0, L"ToolbarWindow32", L"", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, 0,
                               0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kToolbarId)),
                               TextInstance(), nullptr);
  // The toolbar must learn the structure size before buttons are added, and the image size before
  // the bitmap is added.
  if (m_hToolbar) {
    ::SendMessageW(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    const int w = g_tvxDpi.Scale(16), h = g_tvxDpi.Scale(15);
    ::SendMessageW(m_hToolbar, TB_SETBITMAPSIZE, 0, MAKELONG(w, h));
    HBITMAP strip = LoadBitmapW(TextInstance(), MAKEINTRESOURCE(kBitmap));
    if (strip) {
      TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
      ::SendMessageW(m_hToolbar, TB_ADDBITMAP, 6, reinterpret_cast<LPARAM>(&add));
    }
    TBBUTTON buttons[8] = {};
    // Runs parallel to ids. An id of 0 marks a separator, and its image entry is not used.
    const int images[8] = {0, 1, 0, 2, 3, 4, 0, 5};
    const UINT ids[8] = {kExit, kWide, 0, kCut, kCopy, kPaste, 0, kAbout};
    for (int i = 0; i < 8; ++i) {
      buttons[i].iBitmap = ids[i] ? images[i] : 0;
      buttons[i].idCommand = static_cast<int>(ids[i]);
      buttons[i].fsState = TBSTATE_ENABLED;
      buttons[i].fsStyle = ids[i] ? 0 : BTNS_SEP;
    }
    ::SendMessageW(m_hToolbar, TB_ADDBUTTONS, 8, reinterpret_cast<LPARAM>(buttons));
  }
  m_hStatus = CreateWindowExW(0, L"msctls_statusbar32", L"ﾚﾃﾞｨ", WS_CHILD | WS_VISIBLE | kSizeGrip, 0, 0, 0, 0,
                              m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStatusId)), TextInstance(),
                              nullptr);

  m_pList = new CListText(this);
  m_pList->SubclassDlgItem(kList, this);
  m_pSel = new CListSel(this);
  m_pSel->SubclassDlgItem(kSel, this);
  m_pEdit[0] = new CPopEdit(0, this);
  m_pEdit[0]->SubclassDlgItem(kEdit0, this);
  // This must follow SubclassDlgItem, which looks for the control among the dialog's own children.
  // As a child of the list the editor takes positions in the list's client coordinates, so
  // PlaceEditor can use an item's rectangle directly.
  m_pEdit[0]->SetParent(m_pList);
  m_pEdit[1] = new CPopEdit(1, this);
  m_pEdit[1]->SubclassDlgItem(kEdit1, this);
  m_pList->m_nActive = 0;

  int height = 12;
  if (CFont* f = m_pList->GetFont()) {
    LOGFONTW lf{};
    // lfHeight is negative when it gives the character height, so -12 counts as 12. The 12 set
    // above stays when there is no font or its height is 0.
    if (f->GetLogFont(&lf) && lf.lfHeight) height = std::abs(static_cast<int>(lf.lfHeight));
  }
  m_pList->SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(g_tvxDpi.Scale(height), 0));

  // The caller must have set m_nLines and filled m_lines with at least that many entries before
  // the dialog runs, since OpenEditor checks a line only against the number of items in the list.
  for (int i = 0; i < m_nLines; ++i) {
    const int item = static_cast<int>(m_pList->SendMessage(LB_ADDSTRING, 0, static_cast<LPARAM>(i + 1)));
    m_pList->SetItemData(item, static_cast<DWORD_PTR>(i + 1));
  }
  const int count = CfgInt(L"TvxText/TvxTextNum", 99);
  std::vector<std::wstring> strings;
  // With the default count of 99 this reads Param00 to Param98. Empty entries are left out, so
  // positions in the list need not match the key numbers.
  for (int i = 0; i < count; ++i) {
    CString key;
    key.Format(L"TvxText/Param%02d", i);
    TCHAR buf[256] = L"";
    Tvx_GetCfgCmnStr(key, buf, L"");
    if (*buf) strings.push_back(buf);
  }
  if (CfgInt(L"TvxTextSort", 0) == 1) strings = Tvx_EdSorted(strings);
  for (const std::wstring& s : strings) {
    m_strings.push_back(s.c_str());
    m_pSel->AddString(s.c_str());
  }

  // 1 opens maximised, 0 restores the stored rectangle, and the default -1, with nothing stored
  // yet, leaves the dialog as it was created.
  const int zoomed = CfgInt(L"TvxEditor/zoomed", -1);
  if (zoomed == 1) {
    ShowWindow(SW_MAXIMIZE);
  } else if (zoomed == 0) {
    const int left = CfgInt(L"TvxEditor/left", 0), top = CfgInt(L"TvxEditor/top", 0);
    const int right = CfgInt(L"TvxEditor/right", 200), bottom = CfgInt(L"TvxEditor/bottom", top + 200);
    // When the stored rectangle is turned down for the present screen size, the stored list width
    // is not used either.
    if (Tvx_EdPlacementUsable(left, top, right, bottom, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN))) {
      MoveWindow(left, top, right - left, bottom - top);
      const int listw = CfgInt(L"TvxEditor/listw", -1);
      if (listw >= 0) {
        CRect lr;
        m_pList->GetWindowRect(&lr);
        ScreenToClient(&lr);
        m_pList->MoveWindow(lr.left, lr.top, Tvx_EdListWidth(listw, right - left), lr.Height());
      }
    }
  }
  SetWindowText(thunk_getTvxProductName() + L"2019" + L" ｴﾃﾞｨﾀ");
  SetTimer(kTimer, 200, nullptr);
  return TRUE;
}

// Takes the list's present width as given and derives the splitter, the label and the strings list
// from it, so a caller changes the split by resizing the list and then calling this. It needs both
// lists to exist.
void CTvxEdDlg::Layout() {
  CRect client;
  GetClientRect(&client);
  int toolbarBottom = 0, toolbarLeft = 0;
  if (m_hToolbar) {
    ::SendMessageW(m_hToolbar, TB_AUTOSIZE, 0, 0);
    RECT r{};
    ::GetWindowRect(m_hToolbar, &r);
    POINT p{r.left, r.bottom};
    ::ScreenToClient(m_hWnd, &p);
    toolbarBottom = p.y;
    toolbarLeft = p.x;
  }
  int statusTop = client.bottom;
  if (m_hStatus) {
    const int h = g_tvxDpi.Scale(20);
    ::MoveWindow(m_hStatus, 0, client.bottom - h, client.Width(), h, TRUE);
    const int w = client.Width();
    // Right edges of the parts. A width of 600 gives 440, 480, 520, 560 and 600: one wide part for
    // messages and four of 40 for the key indicators that OnTimer fills.
    int parts[5] = {w - 160, w - 120, w - 80, w - 40, w};
    ::SendMessageW(m_hStatus, SB_SETPARTS, 5, reinterpret_cast<LPARAM>(parts));
    // Help text for a menu item or toolbar button (modes 1 and 2) is left standing.
    if (m_nStatusMode == 0) ShowStatus(L"ﾚﾃﾞｨ");
    RECT r{};
    ::GetWindowRect(m_hStatus, &r);
    POINT p{r.left, r.top};
    ::ScreenToClient(m_hWnd, &p);
    statusTop = p.y;
  }
  const int m = std::max(toolbarLeft, 4);
  CRect lr;
  m_pList->GetWindowRect(&lr);
  ScreenToClient(&lr);
  const int top = toolbarBottom + m, bottom = statusTop - m;
  m_pList->MoveWindow(m, top, lr.Width(), std::max(bottom - top, 0));
  // With a margin of 4 and a list 200 wide, the bar runs from 205 to 211. OnLButtonDown reverses
  // this sum.
  m_splitter = CRect(m + lr.Width() + 1, toolbarBottom, m + lr.Width() + 1 + kSplitter, bottom);
  const int labelX = m_splitter.right;
  const int width = std::max(static_cast<int>(client.right) - labelX - m, 16);
  CWnd* label = GetDlgItem(kLabel);
  CRect labelRect(labelX, m_splitter.top + m, labelX + width, m_splitter.top + m + 14);
  if (label) label->MoveWindow(&labelRect);
  m_pSel->MoveWindow(labelX, labelRect.bottom + 2, width, std::max(bottom - labelRect.bottom - 2, 0));
  // The focus change also puts the editor back in place: an editor that loses the focus commits
  // its text, then CListText::OnSetFocus reopens it at the new position unless several lines are
  // selected.
  m_pList->SetFocus();
}

void CTvxEdDlg::PlaceEditor(int active, int line) {
  // A line number above 9998 stands for the current line.
  if (line > 9998) line = m_pList->GetCurSel() >= 0 ? m_pList->GetCurSel() : m_pList->m_nCurrent;
  CWnd* label = GetDlgItem(kLabel);
  if (active == 1) {
    m_pEdit[0]->ShowWindow(SW_HIDE);
    if (label) label->ShowWindow(SW_HIDE);
    CRect a, b;
    m_pList->GetWindowRect(&a);
    m_pSel->GetWindowRect(&b);
    // The wide editor covers both lists. It is still a child of the dialog, so the joined
    // rectangle is converted to the dialog's client coordinates.
    a.UnionRect(&a, &b);
    ScreenToClient(&a);
    m_pList->ShowWindow(SW_HIDE);
    m_pSel->ShowWindow(SW_HIDE);
    m_pEdit[1]->MoveWindow(&a);
    m_pEdit[1]->ShowWindow(SW_SHOW);
    return;
  }
  m_pEdit[1]->ShowWindow(SW_HIDE);
  if (label) label->ShowWindow(SW_SHOW);
  m_pList->ShowWindow(SW_SHOW);
  m_pSel->ShowWindow(SW_SHOW);
  if (line < 0 || line >= m_pList->GetCount()) return;
  CRect r;
  m_pList->GetItemRect(line, &r);
  // The row editor stops one pixel short of the item's bottom, which leaves the separator line
  // drawn by DrawItem visible.
  r.left += 1;
  r.bottom -= 1;
  m_pEdit[0]->MoveWindow(&r);
  m_pEdit[0]->ShowWindow(SW_SHOW);
}

CPopEdit* CTvxEdDlg::ActiveEditor() {
  return m_pEdit[m_pList ? m_pList->m_nActive : 0];
}

// Makes the line the single selected one and loads it into the active editor. Text already in that
// editor is overwritten, so callers commit it first. m_bInternal stays set throughout so that the
// selection and focus changes made here do not open an editor again.
void CTvxEdDlg::OpenEditor(int line) {
  if (!m_pList || line < 0 || line >= m_pList->GetCount()) return;
  m_pList->m_bInternal = true;
  m_pList->SetSel(-1, FALSE);
  m_pList->SetSel(line, TRUE);
  m_pList->SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(line), 0);
  m_pList->m_nCurrent = line;
  CPopEdit* e = ActiveEditor();
  e->m_nLine = line;
  // Kept so that OnCancel can put the text back.
  e->m_opened = m_lines[static_cast<std::size_t>(line)];
  e->SetWindowText(e->m_opened);
  PlaceEditor(m_pList->m_nActive, line);
  e->SetSel(0, -1);
  e->SetFocus();
  m_pList->m_bInternal = false;
  m_nFocusMode = m_pList->m_nActive == 0 ? 3 : 4;
}

// Stores the editor's text under the line it was opened on and leaves the editor as it is, so it
// can be called repeatedly. An editor whose m_nLine is outside m_lines is ignored. The list is
// repainted because it draws from m_lines.
void CTvxEdDlg::Commit(CPopEdit* editor) {
  if (!editor || editor->m_nLine < 0 || editor->m_nLine >= static_cast<int>(m_lines.size())) return;
  CString text;
  editor->GetWindowText(text);
  m_lines[static_cast<std::size_t>(editor->m_nLine)] =
      Tvx_EdCommitText(static_cast<const wchar_t*>(text)).c_str();
  m_pList->Invalidate();
}

std::vector<int> CTvxEdDlg::SelectedLines() const {
  std::vector<int> lines;
  const int n = m_pList->GetSelCount();
  if (n > 0) {
    lines.resize(static_cast<std::size_t>(n));
    m_pList->GetSelItems(n, lines.data());
  }
  // The limit applies to what InsertString, Copy and Paste work on; the selection shown in the
  // list does not change.
  if (lines.size() > kTvxEdMultiMax) lines.resize(kTvxEdMultiMax);
  return lines;
}

void CTvxEdDlg::ShowStatus(const CString& text) {
  if (m_hStatus) ::SendMessageW(m_hStatus, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
}

void CTvxEdDlg::InsertString(const CString& raw) {
  const std::wstring insert = Tvx_EdTrimControls(static_cast<const wchar_t*>(raw));
  std::vector<int> lines = SelectedLines();
  if (lines.empty()) lines.push_back(m_pList->m_nCurrent);
  CString refused;
  refused.Format(L"%d文字を超えて編集できません.", static_cast<int>(kTvxEdLineMax));
  CPopEdit* e = ActiveEditor();
  // When the one selected line is the one in the active editor, the string goes into the editor's
  // live text at its selection, so typing not yet committed is kept. Otherwise the stored lines
  // are changed directly.
  if (lines.size() == 1 && e->m_nLine == lines.front()) {
    CString now;
    e->GetWindowText(now);
    std::wstring line = static_cast<const wchar_t*>(now);
    int a = 0, b = 0;
    e->GetSel(a, b);
    if (!Tvx_EdInsert(line, insert, static_cast<std::size_t>(a), static_cast<std::size_t>(b), false)) {
      ShowStatus(refused);
      return;
    }
    e->SetWindowText(line.c_str());
    // Puts the cursor behind the inserted text: a selection that began at 3 and a string of 4
    // characters give 7.
    const int caret = std::min(a, static_cast<int>(now.GetLength())) + static_cast<int>(insert.size());
    e->SetSel(caret, caret);
    Commit(e);
    return;
  }
  for (int l : lines) {
    if (l < 0 || l >= static_cast<int>(m_lines.size())) continue;
    std::wstring line = static_cast<const wchar_t*>(m_lines[static_cast<std::size_t>(l)]);
    // A line that would grow too long is reported and left as it was, while the remaining lines
    // are still handled.
    if (!Tvx_EdInsert(line, insert, 0, 0, true)) {
      ShowStatus(refused);
      continue;
    }
    m_lines[static_cast<std::size_t>(l)] = line.c_str();
    m_pList->SetSel(l, TRUE);
  }
  m_pList->Invalidate();
}

// Serves the two lists only (modes 1 and 2); in an editor OnCommand sends WM_COPY to the control
// instead. With nothing to copy the clipboard keeps its content.
void CTvxEdDlg::Copy() {
  std::wstring text;
  if (m_nFocusMode == 1) {
    std::vector<std::wstring> lines;
    for (int l : SelectedLines())
      if (l >= 0 && l < static_cast<int>(m_lines.size()))
        lines.push_back(static_cast<const wchar_t*>(m_lines[static_cast<std::size_t>(l)]));
    text = Tvx_EdCopyLines(lines);
  } else if (m_nFocusMode == 2) {
    const int i = m_pSel->GetCurSel();
    if (i < 0) return;
    CString s;
    m_pSel->GetText(i, s);
    text = static_cast<const wchar_t*>(s);
  }
  if (!text.empty()) PutOnClipboard(m_hWnd, text);
}

void CTvxEdDlg::Paste() {
  std::wstring text;
  if (!tvx_clipboard_get_text(text)) return;
  // The clipboard text passes through the row editor and is read back, so what gets stored is what
  // that control made of it. Every line that SelectedLines returns is replaced by this same text:
  // with three lines selected, all three end up equal.
  m_pEdit[0]->SetWindowText(L"");
  m_pEdit[0]->ReplaceSel(text.c_str());
  CString pasted;
  m_pEdit[0]->GetWindowText(pasted);
  for (int l : SelectedLines())
    if (l >= 0 && l < static_cast<int>(m_lines.size()))
      m_lines[static_cast<std::size_t>(l)] = Tvx_EdCommitText(static_cast<const wchar_t*>(pasted)).c_str();
  m_pList->Invalidate();
}

// Fills m_nEdit in the order cut, copy, paste, undo. The id arrays in OnTimer and OnInitMenuPopup
// follow the same order and must change together with it.
void CTvxEdDlg::UpdateEditState() {
  for (int& s : m_nEdit) s = 0;
  const bool clip = ClipboardHasText();
  if (m_nFocusMode == 1) {
    m_nEdit[2] = clip;
  } else if (m_nFocusMode == 2) {
    m_nEdit[1] = m_pSel->GetCurSel() >= 0;
  } else if (m_nFocusMode == 3 || m_nFocusMode == 4) {
    CPopEdit* e = m_pEdit[m_nFocusMode - 3];
    int a = 0, b = 0;
    e->GetSel(a, b);
    // Cut and copy need a selection that is not empty.
    m_nEdit[0] = m_nEdit[1] = a != b;
    m_nEdit[2] = clip;
    m_nEdit[3] = e->SendMessage(EM_CANUNDO) != 0;
  }
}

BOOL CTvxEdDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kList && code == LBN_SELCHANGE) {
    if (m_pList->m_bInternal) return TRUE;
    const int n = m_pList->GetSelCount();
    // One selected line opens its editor, none reopens the current line, and several leave the
    // editor closed so that the selection can grow.
    if (n == 1) {
      int line = 0;
      m_pList->GetSelItems(1, &line);
      m_pList->m_nCurrent = line;
      OpenEditor(line);
    } else if (n == 0) {
      OpenEditor(m_pList->m_nCurrent);
    }
    return TRUE;
  }
  if (id == kSel && code == LBN_SELCHANGE) {
    // A choice of a registered string inserts it (a click does so itself).
    const int i = m_pSel->m_bClick ? -1 : m_pSel->GetCurSel();
    if (i >= 0) {
      CString text;
      m_pSel->GetText(i, text);
      InsertString(text);
    }
    return TRUE;
  }
  switch (id) {
    case kWide: {
      CPopEdit* visible = ActiveEditor();
      // The text must be stored before m_nActive changes, since ActiveEditor depends on it.
      // OpenEditor then loads the same line into the other editor.
      Commit(visible);
      m_pList->m_nActive = 1 - m_pList->m_nActive;
      OpenEditor(m_pList->m_nCurrent);
      return TRUE;
    }
    case kExit:
      Close();
      return TRUE;
    case kAbout: {
      // Directs resource lookups to this module for as long as the object lives, which covers the
      // whole run of the box.
      CAcModuleResourceOverride resources(TextInstance());
      CAboutBox about(this);
      about.DoModal();
      return TRUE;
    }
    case kCopy:
      if (m_nFocusMode == 1 || m_nFocusMode == 2) {
        Copy();
        return TRUE;
      }
      if (m_nFocusMode >= 3) ActiveEditor()->SendMessage(WM_COPY);
      return TRUE;
    case kPaste:
      if (m_nFocusMode == 1) {
        Paste();
        return TRUE;
      }
      if (m_nFocusMode >= 3) ActiveEditor()->SendMessage(WM_PASTE);
      return TRUE;
    case kCut:
      if (m_nFocusMode >= 3) ActiveEditor()->SendMessage(WM_CUT);
      return TRUE;
    case kUndo:
      if (m_nFocusMode >= 3) ActiveEditor()->SendMessage(EM_UNDO);
      return TRUE;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTvxEdDlg::OnOK() {
  // Enter commits the line and goes on with the next; the dialog ends only through its close.
  CPopEdit* e = ActiveEditor();
  if (!e || e->m_nLine < 0) return;
  Commit(e);
  // With five lines, Enter on index 3 opens index 4; on index 4 the editor stays and its text is
  // selected.
  if (e->m_nLine + 1 < m_pList->GetCount())
    OpenEditor(e->m_nLine + 1);
  else
    e->SetSel(0, -1);
}

void CTvxEdDlg::OnCancel() {
  // Escape puts the line back as it was when the editor opened on it.
  CPopEdit* e = ActiveEditor();
  if (!e || e->m_nLine < 0) return;
  // Only the edit control changes here. If the line was committed since it was opened, m_lines
  // gets the old text back at the next Commit.
  e->SetWindowText(e->m_opened);
  e->SetSel(0, -1);
}

void CTvxEdDlg::OnClose() {
  Close();
}

// Size and list width are stored before the question, so they are kept whatever the answer. Yes
// ends with m_nConfirmed set, No ends without it, and Cancel leaves the dialog open. After No,
// m_lines still holds what was committed earlier, so a caller has to go by the result and not by
// the lines.
void CTvxEdDlg::Close() {
  const bool zoomed = IsZoomed() != FALSE;
  Tvx_SetCfgCmnInt(L"TvxEditor/zoomed", zoomed ? 1 : 0);
  // A maximised window leaves the stored rectangle alone, so the last normal size is not lost.
  if (!zoomed) {
    CRect r;
    GetWindowRect(&r);
    Tvx_SetCfgCmnInt(L"TvxEditor/left", r.left);
    Tvx_SetCfgCmnInt(L"TvxEditor/top", r.top);
    Tvx_SetCfgCmnInt(L"TvxEditor/right", r.right);
    Tvx_SetCfgCmnInt(L"TvxEditor/bottom", r.bottom);
  }
  CRect lr;
  m_pList->GetWindowRect(&lr);
  Tvx_SetCfgCmnInt(L"TvxEditor/listw", lr.Width());
  m_bClosing = true;
  const int answer = MessageBox(L"編集した内容に変更します。\nよろしいですか？", thunk_getTvxProductName() + L"ｴﾃﾞｨﾀ",
                                MB_YESNOCANCEL | MB_ICONWARNING);
  m_bClosing = false;
  if (answer == IDYES) {
    // A hidden editor may still hold an older text of its line, and committing that would
    // overwrite newer content.
    if (ActiveEditor()->IsWindowVisible()) Commit(ActiveEditor());
    m_nConfirmed = 1;
    EndDialog(IDOK);
  } else if (answer == IDNO) {
    EndDialog(IDCANCEL);
  }
}

void CTvxEdDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Does a layout that OnSize left to the timer.
  if (m_nLayoutPending) {
    m_nLayoutPending = 0;
    Layout();
  }
  UpdateEditState();
  if (m_hToolbar) {
    const UINT ids[3] = {kCut, kCopy, kPaste};
    for (int i = 0; i < 3; ++i)
      ::SendMessageW(m_hToolbar, TB_SETSTATE, ids[i], m_nEdit[i] ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE);
    // The wide editor works on one line, so one must be selected. When the list is hidden the wide
    // editor is already showing, and the button must stay enabled to switch back.
    const bool wide = m_pList->GetSelCount() == 1 || !m_pList->IsWindowVisible();
    ::SendMessageW(m_hToolbar, TB_ENABLEBUTTON, kWide, wide);
  }
  const int keys[4] = {VK_KANA, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
  const wchar_t* names[4] = {L"KANA", L"CAP", L"NUM", L"SCRL"};
  for (int i = 0; i < 4; ++i) {
    // The low bit of GetKeyState is the toggle state. It is compared with the last one shown so
    // that the status bar is redrawn only on a change; part 0 holds the message, hence i + 1
    // below.
    const int on = (GetKeyState(keys[i]) & 1) != 0;
    if (on == m_nIndicators[i]) continue;
    m_nIndicators[i] = on;
    if (m_hStatus) ::SendMessageW(m_hStatus, SB_SETTEXTW, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(on ? names[i] : L""));
  }
  if (m_nStatusMode == 2 && m_hToolbar) {
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(m_hToolbar, &p);
    // A negative result means the mouse is on no button, so the help text set in OnNotify gives
    // way to the ready text.
    if (::SendMessageW(m_hToolbar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)) < 0) {
      m_nStatusMode = 0;
      ShowStatus(L"ﾚﾃﾞｨ");
    }
  }
}

void CTvxEdDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages also arrive while the dialog is being created, before the list object exists.
  if (m_pList && !m_nLayoutPending) Layout();
}

void CTvxEdDlg::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  const CString help = Half(item, 0);
  // An item without a help string, such as a submenu title, leaves the status text as it was.
  if (!help.IsEmpty()) {
    m_nStatusMode = 1;
    ShowStatus(help);
  }
}

void CTvxEdDlg::OnInitMenuPopup(CMenu* menu, UINT, BOOL sysMenu) {
  if (!menu || sysMenu) return;
  // The timer's values can be up to a tick old, so they are computed again just before the menu
  // shows.
  UpdateEditState();
  const UINT ids[4] = {kCut, kCopy, kPaste, kUndo};
  for (int i = 0; i < 4; ++i) menu->EnableMenuItem(ids[i], MF_BYCOMMAND | (m_nEdit[i] ? MF_ENABLED : MF_GRAYED));
  menu->EnableMenuItem(kWide, MF_BYCOMMAND | (m_pList->GetSelCount() >= 2 ? MF_GRAYED : MF_ENABLED));
}

void CTvxEdDlg::OnExitMenuLoop(BOOL) {
  m_nStatusMode = 0;
  ShowStatus(L"ﾚﾃﾞｨ");
}

BOOL CTvxEdDlg::OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(&p);
  if (m_splitter.PtInRect(p)) {
    ::SetCursor(LoadCursorW(TextInstance(), MAKEINTRESOURCE(136)));
    return TRUE;
  }
  return CDialog::OnSetCursor(wnd, hit, msg);
}

void CTvxEdDlg::OnLButtonDown(UINT flags, CPoint pt) {
  // The bar cannot be dragged while the wide editor covers it.
  if (!m_splitter.PtInRect(pt) || m_pEdit[1]->IsWindowVisible()) {
    CDialog::OnLButtonDown(flags, pt);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // Keeps the bar at least 32 pixels from either side of the dialog.
  CBorder border(32, client.right - 32);
  border.m_rect = m_splitter;
  if (border.Track(this, pt)) {
    CRect lr;
    m_pList->GetWindowRect(&lr);
    ScreenToClient(&lr);
    // The inverse of the sum in Layout: with the list at 4 and the bar dropped at 305 the width is
    // 300, and Layout puts the bar at 4 + 300 + 1 = 305. The list keeps a width of at least 8.
    m_pList->MoveWindow(lr.left, lr.top, std::max(border.m_rect.left - 1 - lr.left, 8), lr.Height());
    Layout();
  }
}

BOOL CTvxEdDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // The tooltip reads the text through the pointer after this function has returned, so the
    // string must outlive the call.
    static CString tip;
    tip = Half(static_cast<UINT>(hdr->idFrom), 1);
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(tip));
    // Mode 2 lets OnTimer clear the help once the mouse has left the buttons.
    m_nStatusMode = 2;
    ShowStatus(Half(static_cast<UINT>(hdr->idFrom), 0));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

CAboutBox::CAboutBox(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_EnsureEditorResources();
}

BOOL CAboutBox::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(TextInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  const CString product = thunk_getTvxProductName();
  // AboutTemplate leaves control 3012 empty because the product name is known only at run time.
  SetDlgItemText(3012, product + L" " + L"2019" + L" ｴﾃﾞｨﾀ Ver.3.0 ");
  SetWindowText(L"ﾊﾞｰｼﾞｮﾝ情報(" + product + L"ｴﾃﾞｨﾀ)");
  return TRUE;
}
