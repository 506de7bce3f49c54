// The scale bar's fields and its scale combo (3203): the layout over the bar's first separators,
// the chosen or typed scale made current for the document, the per-document scale list, the
// combo's edit and the floating frame subclassed, the painting of the paper and ratio fields.
#include <vector>

#include "gui_app.h"
#include "gui_helpers.h"
#include "gui_watch.h"
#include "scale_texts.h"
#include "toolbars.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kComboId = 3203;
constexpr int kTextLimit = 40;
// The host's message to a floating toolbar frame that the frame must answer with 1.
constexpr UINT kFloatingFrameQuery = 28929;

// Module-wide: the field widths from the bar's font and its line height.
int g_paperWidth = 0;
int g_ratioWidth = 0;
int g_comboWidth = 0;
int g_lineHeight = 0;

WNDPROC g_oldEditProc = nullptr;
WNDPROC g_oldFrameProc = nullptr;
HWND g_hFrame = nullptr;
bool g_selecting = false;

CAToolBar5* Bar() {
  return Tvx_App().m_pBar5;
}

void FocusHost() {
  if (HWND main = adsw_acadMainWnd()) ::SetFocus(main);
}

// Gives null when there is no reactor, no document or no record for the document, so callers must
// check the result.
CCheckData* RecordOf(AcApDocument* doc) {
  CDocReactor* reactor = Tvx_GetDocReactor();
  int index = reactor && doc ? reactor->FindDoc(doc) : -1;
  return index >= 0 ? reactor->Record(index) : nullptr;
}

std::vector<CString> ComboTexts(const CComboBox& combo) {
  std::vector<CString> texts;
  for (int i = 0, n = combo.GetCount(); i < n; ++i) {
    CString s;
    combo.GetLBText(i, s);
    texts.push_back(s);
  }
  return texts;
}

// The ratio field: the scale text's factor x as "1" + sep + 1/x up to 1, x + sep + "1" above.
CString RatioText(const CString& scale, const CString& sep) {
  if (scale.IsEmpty()) return CString();
  double x = Tvx_GetScaleFactor(scale);
  // Rejecting zero and negative factors also protects the division below. A factor of 0.02 is
  // shown as 1 to 50, a factor of 2 as 2 to 1.
  if (x <= 0) return CString();
  if (x <= 1.0) return L"1" + sep + Tvx_TrimmedNumber(1.0 / x, 4);
  return Tvx_TrimmedNumber(x, 4) + sep + L"1";
}

LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Copied first because WM_DESTROY clears the global, yet that message must still reach the old
  // procedure below.
  WNDPROC old = g_oldFrameProc;
  if (msg == kFloatingFrameQuery) return 1;
  if (msg == WM_DESTROY) {
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    g_oldFrameProc = nullptr;
    g_hFrame = nullptr;
  }
  return old ? ::CallWindowProcW(old, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
}

// The floating frame the bar's host toolbar lives in, once.
void SubclassFloatingFrame(HWND edit) {
  // The saved procedure doubles as the flag for an installed hook. Hooking twice would save
  // FrameProc as its own predecessor and make it call itself endlessly.
  if (g_oldFrameProc) return;
  HWND top = ::GetAncestor(edit, GA_ROOT);
  // A docked bar has the main window as its root, which must not be hooked; only a separate popup
  // window counts as the floating frame.
  if (!top || top == adsw_acadMainWnd() || !(::GetWindowLongPtrW(top, GWL_STYLE) & WS_POPUP)) return;
  g_hFrame = top;
  g_oldFrameProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
}

// Draws over what the edit's own procedure has just painted, giving a disabled edit black text on
// fixed grey. It uses GetDC because the paint cycle is already finished when EditProc calls it.
void PaintDisabledEdit(HWND edit) {
  CAToolBar5* bar = Bar();
  HDC dc = ::GetDC(edit);
  if (!dc) return;
  RECT rc{};
  ::GetClientRect(edit, &rc);
  HBRUSH brush = ::CreateSolidBrush(RGB(191, 191, 191));
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  HGDIOBJ oldFont = bar && bar->m_font.GetSafeHandle() ? ::SelectObject(dc, bar->m_font.GetSafeHandle()) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  CString text;
  int n = ::GetWindowTextLengthW(edit);
  if (n > 0) {
    std::vector<wchar_t> buf(static_cast<size_t>(n) + 1);
    ::GetWindowTextW(edit, buf.data(), n + 1);
    text = buf.data();
  }
  ::DrawTextW(dc, text, -1, &rc, DT_SINGLELINE | DT_VCENTER);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(edit, dc);
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WNDPROC old = g_oldEditProc;
  if (msg == WM_DESTROY) {
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    g_oldEditProc = nullptr;
  }
  // The edit handles the message first, so the cases below see its updated text and state. Their
  // work does not change the result returned.
  LRESULT result = old ? ::CallWindowProcW(old, h, msg, w, l) : ::DefWindowProcW(h, msg, w, l);
  CAToolBar5* bar = Bar();
  if (!bar || bar->m_bDeleting) return result;
  switch (msg) {
    case WM_PAINT:
      if (!::IsWindowEnabled(h)) PaintDisabledEdit(h);
      break;
    case WM_KEYUP:
      if (w == VK_TAB || w == VK_RETURN) {
        bar->OnScaleSelected();
        FocusHost();
      }
      break;
    case WM_KILLFOCUS:
      bar->OnScaleSelected();
      break;
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
      // For WM_MOUSEACTIVATE the low word of l is the hit-test code, and 0 is HTNOWHERE.
      if (msg == WM_ACTIVATE || LOWORD(l) != 0) SubclassFloatingFrame(h);
      break;
    default:
      break;
  }
  return result;
}

}  // namespace

// Lays the bar out in a fixed order: button size, font, widths measured in that font, combo,
// separator widths, and last the combo's final place. Returns 0 when the bar has no window or the
// combo cannot be created, else 1.
int CAToolBar5::SaveButtons() {
  m_nDockState = 3;
  CAToolBar::SaveButtons();
  if (!GetSafeHwnd()) return 0;
  const bool large = Tvx_IsLargeToolbarButtons();
  // The sizes allow the 7 by 6 pixels that MFC asks for around an image: 16 by 16 needs 23 by 22.
  SetButtonSize(large ? CSize(g_tvxDpi.Scale(39), g_tvxDpi.Scale(38)) : CSize(g_tvxDpi.Scale(23), g_tvxDpi.Scale(22)));
  // The font and the widths measured in it.
  if (!m_font.GetSafeHandle()) Tvx_CreateBarFont(m_font, large);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // The widths follow the font: an average character of 6 pixels gives 30 for the paper and 72
    // each for ratio and combo.
    g_paperWidth = tm.tmAveCharWidth * 5;
    g_ratioWidth = tm.tmAveCharWidth * 12;
    g_comboWidth = tm.tmAveCharWidth * 12;
    g_lineHeight = tm.tmHeight + tm.tmExternalLeading;
  }
  ReadDrawingTexts();
  if (!m_combo.GetSafeHwnd()) {
    RECT at{};
    GetItemRect(4, &at);
    // For a drop-down combo the height given at creation includes the opened list, not just the
    // edit line.
    int height = g_lineHeight * g_tvxDpi.Scale(16) * (large ? 2 : 1);
    CRect rc(at.left, at.top, at.left + g_comboWidth, at.top + height);
    if (!m_combo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS, rc, this, kComboId))
      return 0;
    m_combo.LimitText(kTextLimit);
    // The first child of a CBS_DROPDOWN combo is its edit control, which receives the keys and
    // focus messages that EditProc watches.
    if (HWND edit = ::GetWindow(m_combo.m_hWnd, GW_CHILD); edit && !g_oldEditProc)
      g_oldEditProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    m_combo.SetFont(&m_font);
  }
  if (m_combo.GetCount() > 0) m_combo.SetCurSel(0);
  m_combo.ShowWindow(SW_SHOW);
  // The fields over the first separators: paper, gap, ratio, gap, combo.
  const int widths[5] = {g_paperWidth, 3, g_ratioWidth, 3, g_comboWidth};
  // For a separator, the image argument of SetButtonInfo is its width in pixels.
  for (int pos = 0; pos < 5; ++pos) SetButtonInfo(pos, 0, TBSTYLE_SEP, widths[pos]);
  AutoSize();
  RECT at{};
  // Read again, since the new widths and AutoSize have moved item 4 from where the combo was
  // created.
  GetItemRect(4, &at);
  m_combo.MoveWindow(at.left, at.top, g_comboWidth, g_comboWidth * 3 / 2);
  if (m_combo.GetCount() == 0 && m_combo.GetWindowTextLength() == 0) m_combo.SetWindowText(L"DwgScale");
  return 1;
}

void CAToolBar5::OnDestroy() {
  // The floating frame outlives the bar (and this module, once unloaded): it gets its own
  // procedure back instead of one that would point into unloaded code.
  if (g_oldFrameProc && ::IsWindow(g_hFrame) &&
      ::GetWindowLongPtrW(g_hFrame, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&FrameProc))
    ::SetWindowLongPtrW(g_hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldFrameProc));
  g_oldEditProc = nullptr;
  g_oldFrameProc = nullptr;
  g_hFrame = nullptr;
  CAToolBar::OnDestroy();
}

BOOL CAToolBar5::OnCommand(WPARAM wParam, LPARAM lParam) {
  // CBN_SELENDOK comes when the user confirms a list entry, so merely moving through the open list
  // applies nothing.
  if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELENDOK) {
    OnScaleSelected();
    return TRUE;
  }
  return CAToolBar::OnCommand(wParam, lParam);
}

void CAToolBar5::OnScaleSelected() {
  if (!m_combo.GetSafeHwnd() || g_selecting) return;
  // Making the scale current hands the focus to the host, whose kill-focus would choose again.
  g_selecting = true;
  CString text;
  // A chosen entry goes before the edit's text; GetCurSel gives -1 when the text was typed, and
  // then the edit is read.
  int sel = m_combo.GetCurSel();
  if (sel >= 0)
    m_combo.GetLBText(sel, text);
  else
    m_combo.GetWindowText(text);
  bool apply = true;
  if (text.CompareNoCase(L"DwgScale") == 0) {
    text = L"DwgScale";
  } else {
    CString num, den;
    text = Tvx_RebuildScaleText(text, Tvx_ScaleSeparator(), &num, &den);
    // Only the separator is left: that is no scale, the first entry is taken instead.
    if (num.IsEmpty() || den.IsEmpty()) {
      // The first entry becomes current, but with apply false no command is sent and
      // m_strLastApplied keeps its value.
      m_combo.SetCurSel(0);
      text.Empty();
      if (m_combo.GetCount() > 0) m_combo.GetLBText(0, text);
      apply = false;
    }
  }
  if (apply) {
    if (text.GetLength() <= 2) {
      m_combo.SetCurSel(0);
    } else {
      // The search ignores case. A scale not yet listed goes in at the top, and the grown list is
      // saved with the document; a negative index from InsertString means that the insertion
      // failed.
      int at = m_combo.FindStringExact(-1, text);
      bool ok = true;
      if (at < 0) {
        at = m_combo.InsertString(0, text);
        if (at < 0) {
          m_combo.SetCurSel(0);
          ok = false;
        } else {
          SaveScaleList(acDocManager->curDocument());
        }
      }
      if (ok) {
        // The list's own spelling ("dwgscale" chooses "DwgScale").
        m_combo.GetLBText(at, text);
        m_combo.SetCurSel(at);
        // Losing the focus also leads here, so the command goes out only for a text that differs
        // from the last one applied. Choosing "1/50" sends "'Tvx_SetObjSc 1/50" and a line feed;
        // leaving the combo again sends nothing.
        if (text != m_strLastApplied) {
          CString typed;
          typed.Format(L"'Tvx_SetObjSc %s\n", text.GetString());
          Tvx_SendCommandString(typed);
        }
        m_strLastApplied = text;
      }
    }
  }
  SetCurrentScale(text);
  FocusHost();
  g_selecting = false;
}

// Stores the scale in both USERS1 and the TvxCurSc setting, which must agree. The document is
// locked around the change because the toolbar calls this outside a command.
void CAToolBar5::SetCurrentScale(const CString& text) {
  AcApDocument* doc = acDocManager->curDocument();
  if (doc) acDocManager->lockDocument(doc);
  resbuf rb{};
  rb.restype = RTSTR;
  // The resbuf only borrows the characters, so text must live until acedSetVar has returned and
  // the buffer must not be freed.
  rb.resval.rstring = const_cast<ACHAR*>(text.GetString());
  acedSetVar(L"USERS1", &rb);
  if (doc) acDocManager->unlockDocument(doc);
  Tvx_SetCfgCurStr(L"TvxCurSc", text);
}

// Replaces the document's list with the combo's non-empty entries and returns their number, or -1
// without a record or combo.
int CAToolBar5::SaveScaleList(AcApDocument* doc) {
  CCheckData* rec = RecordOf(doc);
  if (!rec || !m_combo.GetSafeHwnd()) return -1;
  rec->m_scaleList.RemoveAll();
  for (const CString& s : ComboTexts(m_combo))
    if (!s.IsEmpty()) rec->m_scaleList.Add(s);
  return static_cast<int>(rec->m_scaleList.GetSize());
}

void CAToolBar5::ClearScaleList() {
  // Forgetting the last scale makes the next choice send its command even if the text is the same
  // as before.
  m_strLastApplied.Empty();
  if (!m_combo.GetSafeHwnd()) return;
  m_combo.ResetContent();
  m_combo.AddString(L"DwgScale");
  m_combo.SetCurSel(0);
  SaveScaleList(acDocManager->curDocument());
  m_combo.Invalidate();
}

void CAToolBar5::UpdateForDocument(int, AcApDocument* doc) {
  if (!GetSafeHwnd()) return;
  // The stored mask is 1 for disabled, so it is turned back into the enabling flag here.
  EnableScaleTools(Tvx_GetCfgCurInt(L"TvxTbMask", 0) ? 0 : 1);
  if (!doc) doc = acDocManager->curDocument();
  // A document without a record leaves the combo's entries as they are.
  if (CCheckData* rec = RecordOf(doc); rec && m_combo.GetSafeHwnd()) {
    m_combo.ResetContent();
    for (INT_PTR i = 0; i < rec->m_scaleList.GetSize(); ++i) m_combo.AddString(rec->m_scaleList[i]);
  }
  TCHAR current[256] = L"";
  if (m_combo.GetSafeHwnd() && Tvx_GetCfgCurStr(L"TvxCurSc", current, L"") && current[0]) {
    // Refilling the list dropped its selection, so the current scale is selected again if this
    // document lists it.
    int at = m_combo.FindStringExact(-1, current);
    if (at >= 0) m_combo.SetCurSel(at);
  }
  UpdateScaleDisplay();
  Invalidate();
}

void CAToolBar5::OnPaint() {
  CAToolBar::OnPaint();
  // The width is 0 until SaveButtons has measured the font; before that there are no fields to
  // draw.
  if (g_paperWidth <= 0 || !GetSafeHwnd()) return;
  CClientDC dc(this);
  RECT paper{}, ratio{};
  GetItemRect(0, &paper);
  GetItemRect(2, &ratio);
  RECT client{};
  GetClientRect(&client);
  // Runs from the left edge to the end of the ratio field, so it covers the separators already
  // drawn by the base class but stops short of the combo's item.
  RECT face{client.left, client.top, ratio.right, client.bottom};
  dc.FillSolidRect(&face, ::GetSysColor(COLOR_BTNFACE));
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  const CString sep = Tvx_ScaleSeparator();
  const CString texts[2] = {m_strPaper, RatioText(m_strScale, sep)};
  RECT* fields[2] = {&paper, &ratio};
  for (int i = 0; i < 2; ++i) {
    // Works on a copy shrunk by a pixel above and below; the 2 pixels on the left then keep the
    // text off the sunken edge.
    RECT r = *fields[i];
    r.top += 1;
    r.bottom -= 1;
    dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
    r.left += 2;
    dc.DrawText(texts[i], &r, DT_SINGLELINE | DT_VCENTER);
  }
  dc.SelectObject(oldFont);
}

void Tvx_FillScaleCombo(const TCHAR* text, int notify) {
  CAToolBar5* bar = Bar();
  if (!bar || !bar->m_combo.GetSafeHwnd()) return;
  // A null text adds nothing new and serves to merge the present entries again with the separator
  // now set.
  std::vector<CString> list = Tvx_MergeScaleList(text ? text : L"", ComboTexts(bar->m_combo), Tvx_ScaleSeparator());
  bar->m_combo.ResetContent();
  for (const CString& s : list) bar->m_combo.AddString(s);
  bar->SaveScaleList(acDocManager->curDocument());
  bar->m_combo.SetCurSel(0);
  CString first;
  if (bar->m_combo.GetCount() > 0) bar->m_combo.GetLBText(0, first);
  bar->SetCurrentScale(first);
  // SetCurrentScale above only stores the first entry; with notify set, it also goes through the
  // full selection, which can send the command.
  if (notify) bar->OnScaleSelected();
}

void Tvx_ReloadScaleBar() {
  CAToolBar5* bar = Bar();
  if (!bar) return;
  TCHAR current[256] = L"";
  // Read before the refill, because Tvx_FillScaleCombo makes the first entry current and
  // overwrites TvxCurSc. The value is written back at the end.
  Tvx_GetCfgCurStr(L"TvxCurSc", current, L"DwgScale");
  Tvx_FillScaleCombo(nullptr, 0);
  bar->ReadDrawingTexts();
  if (bar->m_combo.GetSafeHwnd()) {
    int at = bar->m_combo.FindStringExact(-1, current);
    bar->m_combo.SetCurSel(at >= 0 ? at : 0);
  }
  Tvx_SetCfgCurStr(L"TvxCurSc", current);
  if (bar->GetSafeHwnd()) bar->Invalidate();
}

void Tvx_ScaleBarSeparatorChanged() {
  CAToolBar5* bar = Bar();
  if (!bar) return;
  // Here the first entry stays current, whereas Tvx_ReloadScaleBar restores the earlier choice.
  Tvx_FillScaleCombo(nullptr, 0);
  if (bar->m_combo.GetSafeHwnd() && bar->m_combo.GetCount() > 0) {
    CString first;
    bar->m_combo.GetLBText(0, first);
    bar->SetCurrentScale(first);
  }
  // Reading the texts again also switches a stored ratio between "/" and ":" to match the new
  // separator.
  bar->ReadDrawingTexts();
  if (bar->GetSafeHwnd()) bar->Invalidate();
}

void Tvx_ScaleToolsForCommand(bool running) {
  CAToolBar5* bar = Bar();
  if (!bar) return;
  // A starting command disables the tools only on a visible bar, but the end enables them
  // regardless, so a bar hidden during the command does not stay disabled.
  if (!running || (bar->GetSafeHwnd() && bar->IsWindowVisible())) bar->EnableScaleTools(running ? 0 : 1);
}
