// The command dialog's events: what the user does in it reaches the running command through the
// handlers the command gave (Tvxads_FpText / Tvxads_FpTile) or, without them, as action lines typed
// into the host; tile clicks, tooltips with their status-bar hints, and the document reactor that
// keeps one dialog per living document.
#include <algorithm>
#include <cwchar>
#include <string>

#include "cmddlg.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tabbar_frame.h"
#endif
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// Both strings are handed on as bare pointers, so an entry must hold text that outlives the
// tooltip; string literals do.
struct TipEntry {
  const TCHAR* tip;
  const TCHAR* status;
};

// The order is the key: entry k belongs to the tile at index k, and k also yields the status
// hint's number in OnToolTipText. Inserting a line shifts the texts of the tiles after it.
const TipEntry kTextTips[] = {
    {L"左上", L"文字列上辺の左端を指定して,文字列を記入"},
    {L"上中心", L"文字列上辺の中心を指定して,文字列を記入"},
    {L"右上", L"文字列上辺の右端を指定して,文字列を記入"},
    {L"左中央", L"文字の高さの中央,左端を指定して,文字列を記入"},
    {L"中央", L"文字列の水平,垂直方向の中央を指定して,文字列を記入"},
    {L"右中央", L"文字の高さの中央,右端を指定して,文字列を記入"},
    {L"中央", L"文字列の高さ方向の中心,基準線の水平方向の中心を指定"},
    {L"左寄せ", L"文字の基準線の左端を指定して,文字列を記入"},
    {L"中心寄せ", L"文字の基準線の水平方向の中心を指定して,文字列を記入"},
    {L"右寄せ", L"文字の基準線の右端を指定して,文字列を記入"},
    {L"左下", L"文字列の底辺の左端を指定して,文字列を記入"},
    {L"下中心", L"文字列の底辺の中心を指定して,文字列を記入"},
    {L"右下", L"文字列の底辺の右端を指定して,文字列を記入"},
};
const TipEntry kDimTextTips[] = {
    {L"平行", L"寸法線に対して平行に寸法値を記入"},
    {L"水平1", L"寸法線の角度に関わらず水平に寸法値を記入"},
    {L"水平2", L"寸法線の角度に関わらず水平に寸法値を記入"},
};
const TipEntry kArrowTips5516[] = {
    {L"無印", L"端末記号を無印に変更"},         {L"矢印", L"端末記号を矢印に変更"},
    {L"三角矢印", L"端末記号を三角矢印に変更"}, {L"黒矢印", L"端末記号を黒矢印に変更"},
    {L"黒丸", L"端末記号を黒丸に変更"},         {L"斜線", L"端末記号を斜線に変更"},
    {L"土木1", L"端末記号を土木1に変更"},       {L"土木2", L"端末記号を土木2に変更"},
    {L"外矢印", L"端末記号を外矢印に変更"},
};
const TipEntry kArrowTips5520[] = {
    {L"無印", L"端末記号を無印に変更"},         {L"矢印", L"端末記号を矢印に変更"},
    {L"三角矢印", L"端末記号を三角矢印に変更"}, {L"黒矢印", L"端末記号を黒矢印に変更"},
    {L"黒丸", L"端末記号を黒丸に変更"},         {L"斜線", L"端末記号を斜線に変更"},
    {L"矢印反転", L"端末記号を内外反転変更"},
};
const TipEntry kScreenPick = {L"画面指示", L"画面を指示し、値を設定する"};
const TipEntry kDialogRef = {L"文字参照ﾀﾞｲｱﾛｸﾞ", L"文字をﾀﾞｲｱﾛｸﾞから参照する"};
// Matched by a pick button's place in m_pickButtons, so the order here must follow the order in
// which template 5634's buttons enter that list.
const TipEntry kPartsPicks[] = {
    {L"画面指示", L"画面を指示し、値を設定する"},
    {L"図形選択", L"画面を指示し、部品情報から番号を取得する"},
    {L"最大値取得", L"部品番号の最大値を自動で取得する"},
};

// The tile tooltips of a template (tile k + 1 at index k); null when it has none.
const TipEntry* TileTips(UINT templateId, std::size_t& count) {
  switch (templateId) {
    case 5401:
      count = std::size(kTextTips);
      return kTextTips;
    case 5512:
    case 5514:
      count = std::size(kDimTextTips);
      return kDimTextTips;
    case 5516:
      count = std::size(kArrowTips5516);
      return kArrowTips5516;
    case 5520:
      count = std::size(kArrowTips5520);
      return kArrowTips5520;
    default:
      count = 0;
      return nullptr;
  }
}

// Gives an empty string when the window is null or the query fails, so callers can compare the
// result without testing the handle first.
std::wstring ClassName(HWND h) {
  wchar_t buf[64] = L"";
  ::GetClassNameW(h, buf, 64);
  return buf;
}

// Mapping two points converts both corners of the rectangle at once, from screen coordinates (the
// null source) into the client coordinates of the target window.
CRect WindowRectIn(HWND h, HWND to) {
  CRect r;
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, to, reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

// The host types at most 255 characters: the value is cut so that the quote and newline stay.
CString TextActionLine(UINT templateId, int n, const CString& value) {
  CString head;
  head.Format(L"'TvxActionText%04d %d \"", templateId, n);
  // The 2 keeps places for the closing quote and the newline. With template 5401 and n = 5 the
  // head has 22 characters, so 231 remain for the value and a full line is exactly 22 + 231 + 2 =
  // 255.
  const int room = 255 - head.GetLength() - 2;
  CString v = value.GetLength() > room ? value.Left(std::max(room, 0)) : value;
  return head + v + L"\"\n";
}

// The status-bar hint of a control's tooltip (null text ends a shown one). The tab-bar GUI keeps it
// while the cursor stays over the control.
void ControlStatusHint(CMyWindow* toolBox, const TCHAR* text, int hintId, HWND control) {
#ifdef TVX_GUI_TABBAR
  (void)toolBox;
  RECT r{};
  if (text && control) ::GetWindowRect(control, &r);
  Tvx_ShowStatusHint(text, text ? hintId : -1, text && control ? &r : nullptr);
#else
  (void)control;
  Tvx_ShowStatusHint(toolBox, text, hintId);
#endif
}

}  // namespace

// Hands a notice over through three configuration strings and then types a bare newline. The
// strings must be written before the newline goes out, so that whoever acts on it finds the new
// values; a null text is stored as an empty one.
int Tvx_PostCmdNotifyText(int command, const TCHAR* text, int number) {
  CString value;
  value.Format(L"%d", command);
  Tvx_SetCfgCurStr(L"TvxText/cmd", value);
  Tvx_SetCfgCurStr(L"TvxText/arg1", text ? text : L"");
  value.Format(L"%d", number);
  Tvx_SetCfgCurStr(L"TvxText/arg2", value);
  Tvx_SendCommandString(L"\n");
  return 1;
}

// m_nHintId remembers which hint stands in the status bar, 0 meaning none. It spares the frame
// repeated writes and keeps a call with null text from wiping a message that was not put there as
// a hint. Without a tool box there is no memory, and each call writes.
void Tvx_ShowStatusHint(CMyWindow* toolBox, const TCHAR* text, int hintId) {
  CMDIFrameWnd* frame = acedGetAcadFrame();
  if (!text) {
    if (toolBox && toolBox->m_nHintId == 0) return;
    if (frame) frame->SetMessageText(L"");
    if (toolBox) toolBox->m_nHintId = 0;
    return;
  }
  if (toolBox && toolBox->m_nHintId == hintId) return;
  if (frame) frame->SetMessageText(text);
  if (toolBox) toolBox->m_nHintId = hintId;
}

// ---- Reporting -----------------------------------------------------------------------------

void CTvxCmdDlg::PostControlAction(CWnd* control) {
  if (control && control->m_hWnd) PostControlAction(::GetDlgCtrlID(control->m_hWnd));
}

// The common path for what the user does in a control. The identifier's range decides the kind
// (4001-4026 tiles, 4101-4120 edit fields, 4201-4210 combos, lists and trees), the value is read
// from the control, and the result goes to the command's handler or, without one, into the host as
// a typed line.
void CTvxCmdDlg::PostControlAction(int c) {
  if (m_bInitialising || !m_hWnd) return;
  if (m_pToolBox && m_pToolBox->m_bCreating) return;
  // Tested before m_bCancelled, so a cancel still goes through after an earlier one, while the
  // other actions are dropped from then on.
  if (c == kTvxCancelId) {
    OnCancel();
    return;
  }
  if (m_bCancelled) return;
  enum { kNone, kTile, kText } kind = kNone;
  int n = 0;
  int notedTile = 0;
  CString value;
  HWND ctl = ::GetDlgItem(m_hWnd, c);
  if (c >= 4001 && c <= 4026) {
    n = c - kTvxTileBase;
    // Remembers the tile to be marked as checked at the end. In template 5401 this holds for tiles
    // 1 to 13 only, the ones that have an entry in kTextTips; higher numbers act without taking
    // the check mark.
    if (ctl && FindSelfDrawnTile(ctl) && (m_nTemplateId != 5401 || n < 14)) notedTile = n;
    const bool text1 = m_nTemplateId == 5401, text2 = m_nTemplateId == 5402;
    if ((text1 && n == 21) || (text2 && n == 1)) {
      // This and the next branch leave kind at kNone: the notice replaces the tile action, so
      // neither the handler nor an action line follows.
      Tvx_PostCmdNotifyText(807, nullptr, 0);
    } else if ((text1 && n == 22) || (text2 && n == 2)) {
      TCHAR text[256];
      // Without a selected tree item there is no text to send, and the click brings no notice.
      if (!m_trees.empty() && m_trees.front()->GetSelText(text, 256)) Tvx_PostCmdNotifyText(808, text, 0);
    } else {
      kind = kTile;
    }
  } else if (c >= 4101 && c <= 4120) {
    n = c - kTvxTextBase;
    kind = kText;
    value = tvx_window_text(ctl).substr(0, 255).c_str();
    // Selects the whole text, so that the next typing replaces the value just reported.
    if (ctl) ::SendMessageW(ctl, EM_SETSEL, 0, -1);
    if (!m_spins.empty()) {
      // Brings the buddy spin button to the typed number. m_nSpin is 1-based and 0 means no buddy,
      // hence the range test and the - 1. wcstol reads leading digits only: "12.7" sets 12, and
      // text without a number sets 0.
      for (CDlgEdit* e : m_edits)
        if (e->m_hWnd == ctl && e->m_nSpin > 0 && e->m_nSpin <= static_cast<int>(m_spins.size()))
          m_spins[static_cast<std::size_t>(e->m_nSpin - 1)]->SetPos32(
              static_cast<int>(std::wcstol(value, nullptr, 10)));
    }
  } else if (c >= 4201 && c <= 4210) {
    n = c - kTvxTextBase;
    kind = kText;
    const std::wstring cls = ClassName(ctl);
    // A line-type combo showing presets stores its choice itself; resetting kind to kNone keeps
    // the choice from being reported a second time as text.
    if (CDlgLine* line = ctl ? FindLineCombo(ctl) : nullptr; line && line->m_bPreset) {
      line->StoreSelection(0);
      kind = kNone;
    } else if (cls == L"ComboBox") {
      int sel = static_cast<int>(::SendMessageW(ctl, CB_GETCURSEL, 0, 0));
      if (sel >= 0) {
        int len = static_cast<int>(::SendMessageW(ctl, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0));
        // The length excludes the terminator, hence the + 1. A failed query returns -1, which max
        // turns into 0, so the buffer still has room for the terminator.
        std::wstring buf(static_cast<std::size_t>(std::max(len, 0)) + 1, L'\0');
        ::SendMessageW(ctl, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf.data()));
        value = buf.c_str();
      } else {
        // With no line selected, the text typed into the combo's child edit field counts; "0"
        // stands when the combo has no child window.
        value = L"0";
        if (HWND edit = ::GetWindow(ctl, GW_CHILD)) value = tvx_window_text(edit).c_str();
      }
    } else if (cls == L"ListBox") {
      int sel = static_cast<int>(::SendMessageW(ctl, LB_GETCURSEL, 0, 0));
      if (sel >= 0) {
        int len = static_cast<int>(::SendMessageW(ctl, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
        std::wstring buf(static_cast<std::size_t>(std::max(len, 0)) + 1, L'\0');
        ::SendMessageW(ctl, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf.data()));
        value = buf.c_str();
      }
    } else {
      // What is neither a combo nor a list box is looked up among the trees. Without a selection
      // the value stays empty and is still reported.
      for (CDlgTree* t : m_trees) {
        TCHAR text[256];
        if (t->m_hWnd == ctl && t->GetSelText(text, 256)) value = text;
      }
    }
    if (value.GetLength() > 255) value = value.Left(255);
  }
  // Focus goes back before the action is delivered. Text actions are left out, so the user stays
  // in the field just completed.
  if (kind != kText && m_hFocusWnd) ::SetFocus(m_hFocusWnd);
  if (kind == kTile) {
    // A handler given by the command takes precedence over typing. Without it, tile 3 of template
    // 5401 becomes the line 'TvxActionTile5401 3 followed by a newline.
    if (m_pTileFunc) {
      m_pTileFunc(n);
    } else {
      CString line;
      line.Format(L"'TvxActionTile%04d %d\n", m_nTemplateId, n);
      Tvx_SendCommandString(line);
    }
  } else if (kind == kText) {
    if (m_pTextFunc)
      m_pTextFunc(n, value);
    else
      Tvx_SendCommandString(TextActionLine(m_nTemplateId, n, value));
  }
  // The command's handler may have unloaded the dialog.
  if (kind != kNone && !Tvx_CmdDlgAlive(this)) return;
  if (notedTile) SetTileState(notedTile, 1);
}

void CTvxCmdDlg::SendNotice(int code, const TCHAR* text) {
  if (m_bInitialising || m_bCancelled) return;
  Tvx_PostCmdNotifyText(code, text, 0);
}

void CTvxCmdDlg::OnCancel() {
  // Raised before the two Ctrl+C characters go out, so that a field losing focus during the cancel
  // no longer reports its text.
  m_bCancelled = 1;
  Tvx_SendCommandString(L"\x03\x03");
}

// Reports an edit field when the focus leaves it, unless the move is one that must not commit the
// text. The window gaining focus is taken from m_hNextFocus when that is known, otherwise from the
// system.
void CTvxCmdDlg::OnTextKillFocus(int controlId) {
  HWND next = m_bNextFocusKnown ? m_hNextFocus : ::GetFocus();
  if (next && next == m_hCancel) return;
  // Windows entered through MaskTile may take the focus without the text being reported first.
  if (next && std::find(m_focusMask.begin(), m_focusMask.end(), next) != m_focusMask.end()) return;
  // The high bit means the key is down: focus lost while the middle mouse button is held does not
  // count as finishing the entry.
  if (::GetKeyState(VK_MBUTTON) & 0x8000) return;
  PostControlAction(controlId);
}

LRESULT CTvxCmdDlg::OnGetDefId(WPARAM wParam, LPARAM lParam) {
  // The dialog manager asks for the default button when Enter is pressed, so this query serves as
  // the sign of an Enter key.
  if (!m_bInitialising) m_bEnterFlag = 1;
  return CDialogBar::DefWindowProc(DM_GETDEFID, wParam, lParam);
}

BOOL CTvxCmdDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Enter and Esc of the dialog manager: the controls handle them on key release.
  if (id == IDOK || id == IDCANCEL) return TRUE;
  if (id >= 4101 && id <= 4120 && code == EN_KILLFOCUS) {
    OnTextKillFocus(id);
    return TRUE;
  }
  // LBN_DBLCLK has the same value as CBN_DBLCLK, so this test also catches a double click in a
  // list box.
  if (id >= 4201 && id <= 4210 && (code == CBN_CLOSEUP || code == CBN_DBLCLK)) {
    PostControlAction(id);
    return TRUE;
  }
  if (id >= kTvxCancelId && id <= 4210 && code == BN_CLICKED) {
    PostControlAction(id);
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

// ---- Tiles ---------------------------------------------------------------------------------

void CTvxCmdDlg::InvalidateTiles(int count, const int* ids, bool hiddenToo) {
  // The identifiers passed in are the exceptions: each other tile is repainted. The area is
  // invalidated in the dialog's window, because the dialog paints the tiles and their buttons are
  // hidden. A count of 0 or less excludes nothing.
  for (CDlgRBtn* t : m_tiles) {
    if (!hiddenToo && !t->m_bShown) continue;
    if (std::find(ids, ids + std::max(count, 0), t->m_nId) == ids + std::max(count, 0)) continue;
    CRect r = WindowRectIn(t->m_hWnd, m_hWnd);
    ::InvalidateRect(m_hWnd, &r, TRUE);
  }
}

int CTvxCmdDlg::FindTile(HWND h) const {
  return SelfDrawnTileIndex(h);
}

// Returns 1 only when the mask changed. It gives 0 for a tile without a window, one already
// masked, a mask already holding 20 windows, or the removal of a tile that is not in it.
int CTvxCmdDlg::MaskTile(int tile, int flag) {
  HWND h = ::GetDlgItem(m_hWnd, kTvxTileBase + tile);
  if (!h) return 0;
  auto it = std::find(m_focusMask.begin(), m_focusMask.end(), h);
  if (flag == 1) {
    if (it != m_focusMask.end() || m_focusMask.size() >= 20) return 0;
    m_focusMask.push_back(h);
    return 1;
  }
  if (flag == 0 && it != m_focusMask.end()) {
    m_focusMask.erase(it);
    return 1;
  }
  return 0;
}

void CTvxCmdDlg::OnLButtonDown(UINT flags, CPoint pt) {
  CDialogBar::OnLButtonDown(flags, pt);
  // The hidden radio buttons receive no clicks themselves, so the dialog compares the point with
  // their rectangles. Disabled and hidden tiles are passed over, and a click on the current tile
  // does nothing.
  for (CDlgRBtn* t : m_tiles) {
    if (t->m_bDisabled || !t->m_bShown) continue;
    if (!WindowRectIn(t->m_hWnd, m_hWnd).PtInRect(pt)) continue;
    if (SelfDrawnTileIndex(t->m_hWnd) == m_nCurTile) return;
    SetTileState(t->m_nId - kTvxTileBase, 1);
    // m_nCurTile is read after SetTileState, so the report names the tile that is current by then;
    // an index outside the list reports nothing.
    if (m_nCurTile >= 0 && m_nCurTile < static_cast<int>(m_tiles.size()))
      PostControlAction(m_tiles[static_cast<std::size_t>(m_nCurTile)]->m_nId);
    // The report may have led the command to unload the dialog, so neither members nor the loop
    // over m_tiles may be touched after it.
    return;
  }
}

void CTvxCmdDlg::OnMouseMove(UINT flags, CPoint pt) {
  if (!m_pToolBox) return;
  HWND frame = acedGetAcadFrame() ? acedGetAcadFrame()->m_hWnd : nullptr;
  if (!frame || ::GetActiveWindow() != frame) return;
  HWND parent = ::GetParent(m_hWnd);
  // GW_CHILD gives the topmost child of the parent, so the dialog is raised only when a sibling
  // lies above it, and without activation.
  if (parent && ::GetWindow(parent, GW_CHILD) != m_hWnd)
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CDialogBar::OnMouseMove(flags, pt);
  // From here on the move only serves to end a shown hint, once the cursor is over neither a pick
  // button nor a tile.
  if (!m_pToolBox->m_nHintId) return;
  for (CDlgBBtn* b : m_pickButtons)
    if (WindowRectIn(b->m_hWnd, m_hWnd).PtInRect(pt)) return;
  for (CDlgRBtn* t : m_tiles)
    if (WindowRectIn(t->m_hWnd, m_hWnd).PtInRect(pt)) return;
  Tvx_ShowStatusHint(m_pToolBox, nullptr, 0);
}

LRESULT CTvxCmdDlg::OnNcHitTest(CPoint pt) {
  LRESULT def = CDialogBar::OnNcHitTest(pt);
#ifdef TVX_GUI_TABBAR
  // Touching the dialog closes the tab bar's palette.
  if (CMyTab* tab = Tvx_App().m_pTabBar)
    if (tab->GetSafeHwnd() && tab->m_bPaletteOpen) tab->SendMessage(kTvxMsgPalette, 0, 0);
#endif
  if (m_nPlaceMode != 3) return def;
  // The hit-test point comes in screen coordinates, while the tile rectangles are in the dialog's
  // client coordinates.
  CPoint client = pt;
  ::ScreenToClient(m_hWnd, &client);
  for (CDlgRBtn* t : m_tiles)
    if (!t->m_bDisabled && t->m_bShown && WindowRectIn(t->m_hWnd, m_hWnd).PtInRect(client)) return def;
  // Reporting the client area as a caption lets the user drag the dialog by any spot without a
  // usable tile. Over such a tile the default answer must stand, or OnLButtonDown would not get
  // the click.
  return HTCAPTION;
}

void CTvxCmdDlg::OnRButtonDown(UINT flags, CPoint pt) {
#ifdef TVX_GUI_TABBAR
  // The tab bar's context menu, which opens on the button's release.
  HWND tab = Tvx_App().m_pTabBar ? Tvx_App().m_pTabBar->GetSafeHwnd() : nullptr;
  if (!tab || !::IsWindow(tab)) return;
  // Converted by way of the screen, because a mouse message carries coordinates in the client area
  // of the window receiving it.
  CPoint at = pt;
  ::ClientToScreen(m_hWnd, &at);
  ::ScreenToClient(tab, &at);
  ::SendMessageW(tab, WM_RBUTTONUP, flags, MAKELPARAM(at.x, at.y));
  return;
#endif
  HWND box = m_pToolBox ? m_pToolBox->m_hWnd : nullptr;
  if (!box || !::IsWindow(box)) return;
  CPoint p = pt;
  if (!::IsWindowVisible(box)) {
    ::ClientToScreen(m_hWnd, &p);
    CRect r;
    ::GetWindowRect(box, &r);
    p -= r.TopLeft();
  }
  ::SendMessageW(box, WM_RBUTTONDOWN, flags, MAKELPARAM(p.x, p.y));
}

// ---- Tooltips ------------------------------------------------------------------------------

void CTvxCmdDlg::SetupTooltips() {
  std::size_t tipCount = 0;
  const TipEntry* tips = TileTips(m_nTemplateId, tipCount);
  if (m_pickButtons.empty() && (!tips || m_tiles.empty())) return;
  // A repeated call starts with a new tooltip window, so tools registered earlier, with their old
  // rectangles, do not linger.
  if (m_hTooltip) ::DestroyWindow(m_hTooltip);
  m_hTooltip = ::CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                 nullptr, nullptr, nullptr);
  if (!m_hTooltip) return;
  ::SendMessageW(m_hTooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
  auto add = [&](UINT flags, UINT_PTR id, HWND control) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // TTF_SUBCLASS lets the tooltip watch the mouse messages of the tool's window itself, so the
    // dialog need not relay them.
    ti.uFlags = flags | TTF_SUBCLASS;
    ti.hwnd = m_hWnd;
    ti.uId = id;
    // Taken once, at registration. It matters for the tiles, which are known by their area; tiles
    // moved later need a new call of SetupTooltips.
    ti.rect = WindowRectIn(control, m_hWnd);
    // The callback makes the tooltip ask for its text when it needs it, and that request is also
    // what brings up the status-bar hint.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  };
  // Pick buttons are visible windows and register by handle. The tiles' hidden buttons get no
  // mouse messages, so they register as areas of the dialog, named by control identifier.
  for (CDlgBBtn* b : m_pickButtons) add(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(b->m_hWnd), b->m_hWnd);
  if (tips)
    for (CDlgRBtn* t : m_tiles) add(0, static_cast<UINT_PTR>(t->m_nId), t->m_hWnd);
  EnableToolTips(TRUE);
}

BOOL CTvxCmdDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTW) return OnToolTipText(hdr, result);
  return CDialogBar::OnNotify(wParam, lParam, result);
}

// Answers the tooltip's request and shows the matching status hint. Tools named by window are
// sought among the pick buttons, the others among the tiles; a tool found in neither ends the
// shown hint and gets no text.
BOOL CTvxCmdDlg::OnToolTipText(NMHDR* hdr, LRESULT* result) {
  if (!hdr || hdr->code != TTN_NEEDTEXTW) return FALSE;
  auto* di = reinterpret_cast<NMTTDISPINFOW*>(hdr);
  if (result) *result = 0;
  const TipEntry* entry = nullptr;
  int hintId = 0;
  HWND control = nullptr;
  UINT_PTR id = hdr->idFrom;
  bool byWindow = (di->uFlags & TTF_IDISHWND) != 0;
  // A tile asked for by its window is the tool registered under its control identifier.
  if (byWindow) {
    if (CDlgRBtn* t = FindSelfDrawnTile(reinterpret_cast<HWND>(id))) {
      byWindow = false;
      id = static_cast<UINT_PTR>(t->m_nId);
    }
  }
  if (byWindow) {
    HWND h = reinterpret_cast<HWND>(id);
    auto it =
        std::find_if(m_pickButtons.begin(), m_pickButtons.end(), [&](CDlgBBtn* b) { return b->m_hWnd == h; });
    if (it == m_pickButtons.end()) {
      ControlStatusHint(m_pToolBox, nullptr, 0, nullptr);
      return TRUE;
    }
    control = h;
    const bool dialogRef = (*it)->m_bDlgRef != 0;
    // Counts all pick buttons, dialog references included. In template 5634 the button at place 1
    // therefore takes the second entry of kPartsPicks, provided it is not itself a reference.
    const auto pos = static_cast<std::size_t>(it - m_pickButtons.begin());
    if (m_nTemplateId == 5634) {
      if (!dialogRef && pos < std::size(kPartsPicks)) entry = &kPartsPicks[pos];
    } else {
      entry = dialogRef ? &kDialogRef : &kScreenPick;
    }
    hintId = dialogRef ? 6152 : 6153;
  } else {
    std::size_t count = 0;
    const TipEntry* tips = TileTips(m_nTemplateId, count);
    bool found = false;
    for (CDlgRBtn* t : m_tiles) {
      if (!t->m_bShown || t->m_bDisabled || static_cast<UINT_PTR>(t->m_nId) != id) continue;
      found = true;
      control = t->m_hWnd;
      // A negative index turns into a huge unsigned number and fails the comparison with count.
      // Index 2 in template 5401 gives the third entry of kTextTips and hint 6156.
      const auto k = static_cast<std::size_t>(SelfDrawnTileIndex(t->m_hWnd));
      if (tips && k < count) {
        entry = &tips[k];
        hintId = 6154 + static_cast<int>(k);
      }
      break;
    }
    if (!found) {
      ControlStatusHint(m_pToolBox, nullptr, 0, nullptr);
      return TRUE;
    }
  }
  if (!entry) return TRUE;
  // The structure wants a writable pointer although the text is only read; the table's literals
  // stay valid after the return.
  di->lpszText = const_cast<LPWSTR>(entry->tip);
  ControlStatusHint(m_pToolBox, entry->status, hintId, control);
  if (m_pToolBox) ::GetWindowRect(m_hWnd, &m_pToolBox->m_rcHintArea);
  return TRUE;
}

// ---- The document reactor ------------------------------------------------------------------

void CMyWindow::RemoveDocDialog(AcApDocument* doc) {
  for (std::size_t i = 0; i < m_dialogs.size(); ++i) {
    if (m_dialogs[i]->m_pDoc != doc) continue;
    CTvxCmdDlg* dlg = m_dialogs[i];
    // Taken out of the list before the delete, so that a search of m_dialogs during destruction
    // cannot find the dying dialog.
    m_dialogs.erase(m_dialogs.begin() + static_cast<std::ptrdiff_t>(i));
    delete dlg;
    break;
  }
  // Done even when the document had no dialog, so that no pointer to it stays behind.
  if (m_pDialogDoc == doc) m_pDialogDoc = nullptr;
  // The command panel comes back only with the last dialog gone, and only if a dialog had taken
  // its place.
  if (m_dialogs.empty() && m_bPanelReplaced) {
    m_bPanelReplaced = false;
    m_cmdPanel.ShowWindow(SW_SHOW);
  }
}

#ifndef TVX_GUI_TABBAR
void Tvx_CmdDlgDocBecameCurrent(AcApDocument* doc) {
  // Exists is asked before Get, so a document change with no tool box ends here.
  if (!CMyWindow::Exists() || !doc) return;
  CMyWindow* box = CMyWindow::Get();
  if (box->FindCmdDlgIndex(doc) >= 0)
    box->ShowCmdDlg(true);
  else if (!box->m_dialogs.empty())
    box->ShowCmdDlg(false);
}
#endif
