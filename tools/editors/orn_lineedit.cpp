// The line editor CDummyDlg: its controls, layout, editing rules, edit commands and the closing
// question.
#include "orn_lineedit.h"

#include <algorithm>

#include "orn_module.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_statics.h"

#ifndef SBARS_SIZEGRIP
// Defined here only when the headers above do not bring it.
#define SBARS_SIZEGRIP 0x0100
#endif

namespace {

constexpr UINT kStatusBarId = 0xE801;
const TCHAR kReady[] = L"ﾚﾃﾞｨ";
const TCHAR kTooLong[] = L"255文字を超えて編集できません.";
constexpr int kMargin = 4;
// The most lines that one click on a string or one paste changes.
constexpr int kMaxTargets = 100;
// A 0 is a separator; the other five take the toolbar's images in this order.
constexpr UINT kToolButtons[7] = {kOrnCmdExit, 0, kOrnCmdCut, kOrnCmdCopy, kOrnCmdPaste, 0, kOrnCmdAbout};

// The high bit of GetKeyState tells that the key is down; UpdateKeyPanes reads the low bit, the
// toggled state.
bool KeyDown(int vk) {
  return (GetKeyState(vk) & 0x8000) != 0;
}

// Returns an empty text when the clipboard cannot be opened or holds no text. The main window
// serves as a second owner if opening for the first fails.
CString ClipboardText(HWND owner) {
  CString text;
  if (!OpenClipboard(owner) && !OpenClipboard(adsw_acadMainWnd())) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copied while locked, because the memory belongs to the clipboard and is not valid for use
      // after it is closed.
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void PutClipboardText(HWND owner, const CString& text) {
  if (!OpenClipboard(owner) && !OpenClipboard(adsw_acadMainWnd())) return;
  EmptyClipboard();
  // Room for the closing zero too: three characters take (3 + 1) * 2 = 8 bytes.
  size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (auto* p = static_cast<wchar_t*>(GlobalLock(mem))) {
      std::wmemcpy(p, text, static_cast<size_t>(text.GetLength()) + 1);
      GlobalUnlock(mem);
      // Once this succeeds the system owns the memory, so it is not freed here.
      SetClipboardData(CF_UNICODETEXT, mem);
    }
  }
  CloseClipboard();
}

// "ab\r\ncd" gives "ab": a line of the list cannot hold a line break.
CString FirstLine(const CString& text) {
  int end = text.FindOneOf(L"\r\n");
  return end < 0 ? text : text.Left(end);
}

}  // namespace

// ---- controls -------------------------------------------------------------------------------

void CListText::OnLButtonDown(UINT flags, CPoint pt) {
  BOOL outside = FALSE;
  int clicked = static_cast<int>(ItemFromPoint(pt, outside));
  bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
  // The base class's click moves the focus to the list, which leads through OnLinesFocus to
  // OnLinesSelChange. Both marks make that return at once, so the edit does not open before
  // OnLinesClick has seen the finished selection.
  m_bTracking = 1;
  ++m_bSuppress;
  CListBox::OnLButtonDown(flags, pt);
  --m_bSuppress;
  m_bTracking = 0;
  // A click below the last line selects nothing and is not passed on.
  if (m_pOwner && !outside) m_pOwner->OnLinesClick(ctrl, shift, clicked);
}

void CListText::OnSetFocus(CWnd* old) {
  CListBox::OnSetFocus(old);
  if (m_pOwner) m_pOwner->OnLinesFocus();
}

void CPopEdit::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  // The edit has a single line, so Up and Down move between the lines of the list and are kept
  // from the control.
  if ((ch == VK_UP || ch == VK_DOWN) && m_pOwner) {
    m_pOwner->OnEditArrow(ch == VK_UP, KeyDown(VK_SHIFT));
    return;
  }
  CEdit::OnKeyDown(ch, rep, flags);
}

void CPopEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  if (m_pOwner) m_pOwner->OnEditLostFocus();
}

void CPopEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  // Focus modes: 1 the lines, 2 the registered strings, 3 the edit over a line. Cut, copy, paste
  // and undo choose their target by it, so it keeps its value when a menu is opened.
  if (m_pOwner) m_pOwner->m_nFocusMode = 3;
}

void CListSel::OnSetFocus(CWnd* old) {
  CListBox::OnSetFocus(old);
  if (m_pOwner) m_pOwner->m_nFocusMode = 2;
}

BOOL CAboutBox::OnInitDialog() {
  CDialog::OnInitDialog();
  CString name = thunk_getTvxProductName();
  SetWindowText(L"ﾊﾞｰｼﾞｮﾝ情報(" + name + L"ｴﾃﾞｨﾀ)");
  SetDlgItemText(1004, name + L" 2019 ｴﾃﾞｨﾀ Ver.1.0 ");
  return TRUE;
}

// ---- the dialog -----------------------------------------------------------------------------

CDummyDlg::CDummyDlg(const std::vector<CString>& lines, const std::vector<CString>& strings, CWnd* parent)
    : CDialog(IDD, parent), m_lines(lines), m_strings(strings) {
  // Set before the controls are subclassed, so that their handlers find the dialog from the first
  // message on.
  m_listText.m_pOwner = this;
  m_popEdit.m_pOwner = this;
  m_listSel.m_pOwner = this;
}

CDummyDlg::~CDummyDlg() = default;

BOOL CDummyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Orn_Instance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  HICON icon = static_cast<HICON>(LoadImageW(Orn_Instance(), MAKEINTRESOURCE(128), IMAGE_ICON, 32, 32, 0));
  if (icon) SetIcon(icon, TRUE);
  // The toolbar's images with their silver background in the button face colour.
  int bw = g_tvxDpi.Scale(16), bh = g_tvxDpi.Scale(15);
  m_toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE);
  m_toolBar.SetButtons(kToolButtons, 7);
  // The toolbar needs buttons at least 7 pixels wider and 6 higher than their images.
  m_toolBar.SetSizes(CSize(bw + 7, bh + 7), CSize(bw, bh));
  if (HBITMAP raw = static_cast<HBITMAP>(LoadImageW(Orn_Instance(), MAKEINTRESOURCE(5137), IMAGE_BITMAP, 0, 0, 0))) {
    BITMAP bm{};
    GetObject(raw, sizeof(bm), &bm);
    CClientDC screen(this);
    CDC src, dst;
    src.CreateCompatibleDC(&screen);
    dst.CreateCompatibleDC(&screen);
    // Multiplied before dividing to keep whole numbers exact: a bitmap 80 wide with bw 24 becomes
    // 80 * 24 / 16 = 120.
    m_toolBitmap.CreateCompatibleBitmap(&screen, bm.bmWidth * bw / 16, bm.bmHeight * bh / 15);
    HGDIOBJ s = SelectObject(src.m_hDC, raw);
    CBitmap* d = dst.SelectObject(&m_toolBitmap);
    dst.StretchBlt(0, 0, bm.bmWidth * bw / 16, bm.bmHeight * bh / 15, &src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = 0; y < bm.bmHeight * bh / 15; ++y)
      for (int x = 0; x < bm.bmWidth * bw / 16; ++x)
        if (dst.GetPixel(x, y) == RGB(192, 192, 192)) dst.SetPixel(x, y, face);
    // Both bitmaps leave their device contexts first: one still selected can neither be deleted
    // nor be selected elsewhere by the toolbar.
    dst.SelectObject(d);
    SelectObject(src.m_hDC, s);
    DeleteObject(raw);
    m_toolBar.GetToolBarCtrl().AddBitmap(5, &m_toolBitmap);
  }
  m_statusBar.Create(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, CRect(0, 0, 0, 0), this, kStatusBarId);
  m_statusBar.SetText(kReady, 0, 0);
  // Ties the template's existing controls to the classes above; their handlers do not run before
  // this.
  m_listText.SubclassDlgItem(kOrnLines, this);
  m_listSel.SubclassDlgItem(kOrnStrings, this);
  m_popEdit.SubclassDlgItem(kOrnPopEdit, this);
  // As a child of the list, the edit can be placed with the coordinates that GetItemRect returns.
  m_popEdit.SetParent(&m_listText);
  m_popEdit.ShowWindow(SW_HIDE);
  ++m_listText.m_bSuppress;
  for (const CString& line : m_lines) m_listText.AddString(line);
  --m_listText.m_bSuppress;
  m_listText.m_nLines = static_cast<int>(m_lines.size());
  for (const CString& s : m_strings) m_listSel.AddString(s);
  // Five times a second, because changes of the clipboard, the selection and the toggle keys are
  // not reported to this dialog.
  SetTimer(kOrnTimer, 200, nullptr);
  SetWindowText(Tvx_GetProductNameYear() + L" ｴﾃﾞｨﾀ");
  Layout();
  return TRUE;
}

void CDummyDlg::OnDestroy() {
  KillTimer(kOrnTimer);
  m_dlgFont.Detach();
  CDialog::OnDestroy();
}

void CDummyDlg::SetStatus(const CString& text) {
  if (m_statusBar.GetSafeHwnd()) m_statusBar.SetText(text, 0, 0);
}

CString CDummyDlg::StatusText() const {
  return m_statusBar.GetSafeHwnd() ? m_statusBar.GetText(0) : CString();
}

// Arranges everything around the present width of the line list: toolbar above, status bar below,
// then the splitter strip and the strings on the right. Moving the splitter therefore means
// changing that width and calling this again.
void CDummyDlg::Layout() {
  // A size message can come before OnInitDialog has subclassed the list.
  if (!m_listText.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int top = 0, bottom = client.bottom;
  if (m_toolBar.GetSafeHwnd()) {
    CSize size = m_toolBar.CalcFixedLayout(FALSE, TRUE);
    m_toolBar.MoveWindow(0, 0, client.Width(), size.cy);
    top = size.cy;
  }
  if (m_statusBar.GetSafeHwnd()) {
    // Lets the status bar work out its own height, which is read right after.
    m_statusBar.SendMessage(WM_SIZE);
    CRect bar;
    m_statusBar.GetWindowRect(&bar);
    int h = bar.Height() > 0 ? bar.Height() : 22;
    m_statusBar.MoveWindow(0, client.bottom - h, client.Width(), h);
    bottom = client.bottom - h;
    int w = client.Width();
    // Right ends of the panes: a client width of 600 gives 440, 480, 520 and 560, and -1 runs to
    // the border. Pane 0 shows messages, panes 1 to 4 the toggle keys.
    int parts[5] = {w - 160, w - 120, w - 80, w - 40, -1};
    m_statusBar.SetParts(5, parts);
  }
  CRect lines;
  m_listText.GetWindowRect(&lines);
  ScreenToClient(&lines);
  int width = lines.Width();
  m_listText.MoveWindow(kMargin, top + kMargin, width, std::max(0, bottom - kMargin - (top + kMargin)));
  int right = kMargin + width;
  // A list 200 wide ends at 204, the strip runs from 205 to 211 and the strings begin at 211.
  m_splitter.SetRect(right + 1, top, right + 7, bottom - kMargin);
  int left = right + 7;
  // Keeps the strings at least 16 wide, even if they then reach past the window's edge.
  int rest = std::max(16, client.right - kMargin - left);
  CWnd* label = GetDlgItem(kOrnStringsLabel);
  int labelHeight = 0;
  if (label) {
    CRect r;
    label->GetWindowRect(&r);
    labelHeight = r.Height();
    label->MoveWindow(left, top + kMargin, rest, labelHeight);
  }
  int listTop = top + kMargin + labelHeight;
  m_listSel.MoveWindow(left, listTop, rest, std::max(0, bottom - kMargin - listTop));
}

void CDummyDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout();
}

BOOL CDummyDlg::OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  // The strip is bare dialog surface, so its cursor is chosen here by position; elsewhere the
  // default applies.
  if (m_splitter.PtInRect(pt)) {
    if (HCURSOR c = LoadCursorW(Orn_Instance(), MAKEINTRESOURCE(136))) {
      ::SetCursor(c);
      return TRUE;
    }
  }
  return CDialog::OnSetCursor(wnd, hit, msg);
}

void CDummyDlg::OnLButtonDown(UINT flags, CPoint pt) {
  if (!m_splitter.PtInRect(pt)) {
    CDialog::OnLButtonDown(flags, pt);
    return;
  }
  CBorder tracker;
  tracker.m_rect = m_splitter;
  CRect client;
  GetClientRect(&client);
  // Track runs until the button is released and returns zero when nothing was changed.
  if (tracker.Track(this, pt, FALSE, this)) {
    CRect r = tracker.m_rect;
    // Keeps 32 on either side. In a window 50 wide the upper limit would be 18, below the lower
    // one, which std::clamp does not allow; the inner max raises it to 32.
    int x = std::clamp(static_cast<int>(r.left), 32, std::max(32, static_cast<int>(client.right) - 32));
    CRect lines;
    m_listText.GetWindowRect(&lines);
    ScreenToClient(&lines);
    // x is the strip's left edge and Layout puts that 1 right of the list, so the list has to end
    // at x - 1.
    m_listText.MoveWindow(lines.left, lines.top, std::max(0, x - 1 - static_cast<int>(lines.left)), lines.Height());
    Layout();
  }
}

// ---- editing --------------------------------------------------------------------------------

void CDummyDlg::SetLine(int line, const CString& text) {
  if (line < 0 || line >= m_listText.GetCount()) return;
  // A list box cannot change an item's text, so the item is deleted and inserted again. That loses
  // its selection, which is put back, and the counter keeps OnLinesSelChange quiet meanwhile.
  ++m_listText.m_bSuppress;
  BOOL selected = m_listText.GetSel(line) > 0;
  m_listText.DeleteString(static_cast<UINT>(line));
  m_listText.InsertString(line, text);
  if (selected) m_listText.SetSel(line, TRUE);
  --m_listText.m_bSuppress;
}

// Makes `line` the only selected line and lays the edit over it. The edit's text and line number
// are overwritten, so a pending change must have been committed before.
void CDummyDlg::BeginEdit(int line) {
  if (line < 0 || line >= m_listText.GetCount()) return;
  // Drawing stays off until the edit is in place; each way out after this must turn it on again.
  m_listText.SetRedraw(FALSE);
  ++m_listText.m_bSuppress;
  for (int i = 0; i < m_listText.GetCount(); ++i)
    if (i != line && m_listText.GetSel(i) > 0) m_listText.SetSel(i, FALSE);
  m_listText.SetSel(line, TRUE);
  m_listText.SetCaretIndex(line);
  --m_listText.m_bSuppress;
  m_listText.m_nCurrent = line;
  CString text;
  m_listText.GetText(line, text);
  m_popEdit.m_nLine = line;
  // What OnCancel puts back.
  m_popEdit.m_strStart = text;
  m_popEdit.SetWindowText(text);
  CRect r;
  m_listText.GetItemRect(line, &r);
  m_popEdit.MoveWindow(r.left + 1, r.top, r.Width() - 1, r.Height());
  m_popEdit.ShowWindow(SW_SHOW);
  // All selected, so that typing replaces the line.
  m_popEdit.SetSel(0, -1);
  m_popEdit.SetFocus();
  m_listText.SetRedraw(TRUE);
  m_nFocusMode = 3;
}

// Writes the edit's text into its line, cut to the maximum, and leaves the edit as it is. An
// unchanged text does not touch the list.
void CDummyDlg::CommitEdit() {
  int line = m_popEdit.m_nLine;
  if (line < 0 || line >= m_listText.GetCount()) return;
  CString text;
  m_popEdit.GetWindowText(text);
  if (text.GetLength() > kOrnMaxText) text = text.Left(kOrnMaxText);
  CString old;
  m_listText.GetText(line, old);
  if (old != text) SetLine(line, text);
}

// Enter does not close the dialog: it commits and goes to the next line. On the last line it stays
// there and selects the whole text.
void CDummyDlg::OnOK() {
  if (!m_popEdit.IsWindowVisible()) return;
  CommitEdit();
  int line = m_popEdit.m_nLine;
  if (line >= m_listText.GetCount() - 1)
    m_popEdit.SetSel(0, -1);
  else
    BeginEdit(line + 1);
}

// Escape does not close the dialog either; it brings back the text the line had when its edit
// began.
void CDummyDlg::OnCancel() {
  if (m_popEdit.IsWindowVisible()) m_popEdit.SetWindowText(m_popEdit.m_strStart);
}

// Moves the edit one line up or down, or with Shift leaves editing and selects both lines. At the
// first and last line nothing happens.
void CDummyDlg::OnEditArrow(bool up, bool shift) {
  int line = m_popEdit.m_nLine;
  int target = up ? line - 1 : line + 1;
  if (target < 0 || target >= m_listText.GetCount()) return;
  if (!shift) {
    CommitEdit();
    BeginEdit(target);
    return;
  }
  CommitEdit();
  m_popEdit.ShowWindow(SW_HIDE);
  // Set before the focus moves: OnLinesFocus returns at once in mode 1, while otherwise it could
  // open the edit again.
  m_nFocusMode = 1;
  m_listText.SetFocus();
  ++m_listText.m_bSuppress;
  m_listText.SetSel(target, TRUE);
  m_listText.SetSel(line, TRUE);
  // The caret goes to the new line, so it and m_nCurrent agree on where a further step starts.
  m_listText.SetCaretIndex(target);
  --m_listText.m_bSuppress;
  m_listText.m_nCurrent = target;
}

void CDummyDlg::OnEditLostFocus() {
  // A hidden edit has already been committed by whoever hid it.
  if (!m_popEdit.IsWindowVisible()) return;
  CommitEdit();
  m_popEdit.ShowWindow(SW_HIDE);
}

// Runs after the list box has treated the click itself and corrects its selection. The edit opens
// only if a single line remains selected.
void CDummyDlg::OnLinesClick(bool ctrl, bool shift, int clicked) {
  m_nFocusMode = 1;
  if (clicked < 0 || clicked >= m_listText.GetCount()) return;
  ++m_listText.m_bSuppress;
  if (ctrl) {
    if (m_popEdit.IsWindowVisible()) {
      CommitEdit();
      m_popEdit.ShowWindow(SW_HIDE);
    }
    // The line edited before stays in the selection, and the clicked one is selected even if the
    // list box has just switched it off: Ctrl adds lines.
    m_listText.SetSel(m_listText.m_nCurrent, TRUE);
    m_listText.SetSel(clicked, TRUE);
  }
  if (shift && m_listText.m_nAnchor >= 0) m_listText.SetSel(m_listText.m_nAnchor, TRUE);
  --m_listText.m_bSuppress;
  // The anchor stays during Shift clicks, so that several in a row extend from the same line.
  if (!shift) m_listText.m_nAnchor = clicked;
  m_listText.m_nCurrent = clicked;
  if (m_listText.GetSelCount() == 1) BeginEdit(clicked);
}

void CDummyDlg::OnLinesFocus() {
  // Already in mode 1 the focus came from this dialog's own steps, which handle the selection
  // themselves.
  if (m_nFocusMode == 1) return;
  m_nFocusMode = 1;
  OnLinesSelChange();
}

void CDummyDlg::OnLinesSelChange() {
  if (m_listText.m_bSuppress || m_listText.m_bTracking) return;
  int count = m_listText.GetSelCount();
  if (count == 1) {
    int sel = -1;
    m_listText.GetSelItems(1, &sel);
    BeginEdit(sel);
  } else if (count == 0) {
    // With nothing selected the current line is opened again, so editing goes on.
    BeginEdit(m_listText.m_nCurrent);
  }
}

// The lines a click on a string applies to: the selected ones up to kMaxTargets, or the current
// line if none is selected.
std::vector<int> CDummyDlg::Targets() const {
  std::vector<int> targets;
  int count = std::min(m_listText.GetSelCount(), kMaxTargets);
  if (count > 0) {
    targets.resize(static_cast<size_t>(count));
    count = m_listText.GetSelItems(count, targets.data());
    // GetSelItems returns a negative value on failure, which counts as no lines.
    targets.resize(static_cast<size_t>(std::max(0, count)));
  }
  if (targets.empty()) targets.push_back(m_listText.m_nCurrent);
  return targets;
}

// Puts a registered string into the target lines: a double click replaces their text, a single
// click inserts or appends. A line that would become too long is left unchanged rather than cut.
void CDummyDlg::OnStringClick(bool dbl) {
  int index = m_listSel.GetCurSel();
  if (index < 0) return;
  m_listSel.m_nLast = index;
  CString entry;
  m_listSel.GetText(index, entry);
  entry = Orn_StripTrailingControls(entry);
  std::vector<int> targets = Targets();
  // Brings the list up to date first, as lengths and texts are read from it below and not from the
  // edit.
  if (m_popEdit.IsWindowVisible()) CommitEdit();
  if (dbl) {
    for (int line : targets) SetLine(line, entry);
    // The edit is kept equal to the line, or a later commit would write its old text back.
    if (targets.size() == 1 && targets[0] == m_popEdit.m_nLine) {
      m_popEdit.SetWindowText(entry);
      m_popEdit.SetSel(entry.GetLength(), entry.GetLength());
    }
    return;
  }
  bool refused = false;
  int start = 0, end = 0;
  m_popEdit.GetSel(start, end);
  // A bare caret in the one target line takes the string there. A line just opened is selected as
  // a whole, so the string goes to its end instead.
  if (targets.size() == 1 && targets[0] == m_popEdit.m_nLine && start == end) {
    CString text;
    m_listText.GetText(targets[0], text);
    if (text.GetLength() + entry.GetLength() > kOrnMaxText) {
      refused = true;
    } else {
      int at = std::clamp(start, 0, text.GetLength());
      // "ABCD" with the caret at 2 and the string "xy" gives "ABxyCD", with the caret then at 4.
      text = text.Left(at) + entry + text.Mid(at);
      SetLine(targets[0], text);
      m_popEdit.SetWindowText(text);
      m_popEdit.SetSel(at + entry.GetLength(), at + entry.GetLength());
    }
  } else {
    for (int line : targets) {
      CString text;
      m_listText.GetText(line, text);
      if (text.GetLength() + entry.GetLength() > kOrnMaxText) {
        refused = true;
        continue;
      }
      SetLine(line, text + entry);
      if (line == m_popEdit.m_nLine) m_popEdit.SetWindowText(text + entry);
    }
  }
  ++m_listText.m_bSuppress;
  // This also selects the current line when Targets fell back to it.
  for (int line : targets) m_listText.SetSel(line, TRUE);
  --m_listText.m_bSuppress;
  if (refused) {
    SetStatus(kTooLong);
    // Mode 0 keeps the message on show: leaving a menu clears only mode 1, a closing tooltip only
    // mode 2.
    m_nStatusMode = 0;
  }
}

// ---- commands -------------------------------------------------------------------------------

BOOL CDummyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kOrnLines && code == LBN_SELCHANGE) {
    m_nFocusMode = 1;
    OnLinesSelChange();
    return TRUE;
  }
  if (id == kOrnStrings && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    OnStringClick(code == LBN_DBLCLK);
    return TRUE;
  }
  // Menu items and accelerators come with lParam 0, toolbar buttons with their window and the code
  // BN_CLICKED.
  if (lParam == 0 || code == BN_CLICKED) {
    switch (id) {
      case kOrnCmdExit:
        AskToEnd();
        return TRUE;
      case kOrnCmdAbout: {
        CAboutBox about;
        about.DoModal();
        return TRUE;
      }
      case kOrnCmdCopy:
        Copy();
        return TRUE;
      case kOrnCmdCut:
        if (m_nFocusMode == 3) m_popEdit.Cut();
        return TRUE;
      case kOrnCmdPaste:
        Paste();
        return TRUE;
      case kOrnCmdUndo:
        if (m_nFocusMode == 3) m_popEdit.Undo();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The base class is not called, so the window closes only through the answer to the question.
void CDummyDlg::OnClose() {
  AskToEnd();
}

// Yes takes over the lines and ends, No ends without them, Cancel goes back to editing. A pending
// edit is committed before the question, so Yes includes it.
void CDummyDlg::AskToEnd() {
  if (m_popEdit.IsWindowVisible()) CommitEdit();
  int answer = MessageBox(L"編集した内容に変更します。\nよろしいですか？", L"Tolvexｴﾃﾞｨﾀ",
                          MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDYES) {
    for (int i = 0; i < m_listText.GetCount() && i < static_cast<int>(m_lines.size()); ++i)
      m_listText.GetText(i, m_lines[static_cast<size_t>(i)]);
    // Orn_RunLineEditor goes by this mark and not by DoModal's result.
    m_bAccepted = TRUE;
    EndDialog(IDOK);
  } else if (answer == IDNO) {
    EndDialog(IDCANCEL);
  }
}

// Copies from the edit or the chosen registered string; with the focus in the lines nothing is
// copied.
void CDummyDlg::Copy() {
  if (m_nFocusMode == 3) {
    m_popEdit.Copy();
  } else if (m_nFocusMode == 2) {
    int index = m_listSel.GetCurSel();
    if (index < 0) return;
    CString text;
    m_listSel.GetText(index, text);
    text = Orn_StripTrailingControls(text);
    if (!text.IsEmpty()) PutClipboardText(m_hWnd, text);
  }
}

// In the edit this is the control's own paste. In the lines, the clipboard's first line, cut to
// the maximum, replaces the text of each selected line up to kMaxTargets.
void CDummyDlg::Paste() {
  if (m_nFocusMode == 3) {
    m_popEdit.Paste();
    return;
  }
  if (m_nFocusMode != 1) return;
  m_popEdit.SetWindowText(L"");
  CString text = FirstLine(ClipboardText(m_hWnd));
  if (text.GetLength() > kOrnMaxText) text = text.Left(kOrnMaxText);
  // The edit gets the same text, so that a later commit does not bring the old one back.
  m_popEdit.SetWindowText(text);
  std::vector<int> targets;
  int count = std::min(m_listText.GetSelCount(), kMaxTargets);
  targets.resize(static_cast<size_t>(std::max(0, count)));
  if (count > 0) m_listText.GetSelItems(count, targets.data());
  for (int line : targets) SetLine(line, text);
}

// ---- availability, help texts, key panes ----------------------------------------------------

void CDummyDlg::UpdateAvailability() {
  // Plain CF_TEXT counts too, since Windows converts it when Unicode text is asked for.
  BOOL clip = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
  // Starts from nothing allowed; each focus mode then turns on what it supports, in step with
  // Copy, Paste and OnCommand.
  m_bCanCut = m_bCanCopy = m_bCanPaste = m_bCanUndo = FALSE;
  if (m_nFocusMode == 3) {
    int start = 0, end = 0;
    m_popEdit.GetSel(start, end);
    m_bCanCut = m_bCanCopy = start != end;
    m_bCanPaste = clip;
    m_bCanUndo = m_popEdit.CanUndo();
  } else if (m_nFocusMode == 1) {
    m_bCanPaste = clip;
  } else if (m_nFocusMode == 2) {
    m_bCanCopy = m_listSel.GetCurSel() >= 0;
  }
  // Undo is set in the menu alone, as the toolbar has no button for it.
  if (CMenu* menu = GetMenu()) {
    const struct {
      UINT id;
      BOOL on;
    } items[] = {{kOrnCmdUndo, m_bCanUndo}, {kOrnCmdCut, m_bCanCut}, {kOrnCmdCopy, m_bCanCopy}, {kOrnCmdPaste, m_bCanPaste}};
    for (const auto& it : items) menu->EnableMenuItem(it.id, MF_BYCOMMAND | (it.on ? MF_ENABLED : MF_GRAYED));
  }
  if (m_toolBar.GetSafeHwnd()) {
    CToolBarCtrl& bar = m_toolBar.GetToolBarCtrl();
    bar.EnableButton(kOrnCmdCut, m_bCanCut);
    bar.EnableButton(kOrnCmdCopy, m_bCanCopy);
    bar.EnableButton(kOrnCmdPaste, m_bCanPaste);
  }
}

void CDummyDlg::UpdateKeyPanes() {
  const struct {
    int vk;
    const TCHAR* text;
  } keys[4] = {{VK_KANA, L"KANA"}, {VK_CAPITAL, L"CAP"}, {VK_NUMLOCK, L"NUM"}, {VK_SCROLL, L"SCRL"}};
  for (int i = 0; i < 4; ++i) {
    int on = (GetKeyState(keys[i].vk) & 1) ? 1 : 0;
    // An unchanged pane is not written again, which would otherwise happen at each tick.
    if (on == m_keyStates[i]) continue;
    m_keyStates[i] = on;
    m_statusBar.SetText(on ? keys[i].text : L"", i + 1, 0);
  }
}

void CDummyDlg::OnTimer(UINT_PTR id) {
  if (id != kOrnTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // The first tick repeats the layout once, with the sizes the window has by then.
  if (m_bFirstLayout) {
    m_bFirstLayout = FALSE;
    Layout();
  }
  UpdateAvailability();
  UpdateKeyPanes();
}

// A resource string of the form "status text\ntooltip", or empty when there is none for the id.
// OnMenuSelect uses the part before the break, OnNotify both.
CString CDummyDlg::HelpText(UINT id) const {
  CString entry;
  TCHAR buf[512] = L"";
  if (LoadStringW(Orn_Instance(), id, buf, 512) > 0) entry = buf;
  return entry;
}

void CDummyDlg::OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) {
  CDialog::OnInitMenuPopup(menu, index, sysMenu);
  // Refreshes the items as the menu opens instead of waiting for the next tick.
  UpdateAvailability();
}

void CDummyDlg::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  CDialog::OnMenuSelect(item, flags, menu);
  CString entry = HelpText(item);
  // Items without a help text leave the status line as it was.
  if (entry.IsEmpty()) return;
  int nl = entry.Find(L'\n');
  SetStatus(nl < 0 ? entry : entry.Left(nl));
  m_nStatusMode = 1;
}

void CDummyDlg::OnExitMenuLoop(BOOL trackPopup) {
  CDialog::OnExitMenuLoop(trackPopup);
  // Only a menu's help text is cleared; another message stays.
  if (m_nStatusMode == 1) {
    SetStatus(kReady);
    m_nStatusMode = 0;
  }
}

BOOL CDummyDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    UINT id = static_cast<UINT>(hdr->idFrom);
    CString entry = HelpText(id);
    int nl = entry.Find(L'\n');
    if (nl >= 0) {
      // szText holds 80 characters, so at most 79 and the closing zero are copied.
      lstrcpynW(info->szText, entry.Mid(nl + 1), 80);
      SetStatus(entry.Left(nl));
      m_nStatusMode = 2;
    }
    if (result) *result = 0;
    return TRUE;
  }
  // The tooltip has closed, so its status text goes, unless something else has been shown since.
  if (hdr && hdr->code == TTN_POP && m_nStatusMode == 2) {
    SetStatus(kReady);
    m_nStatusMode = 0;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
