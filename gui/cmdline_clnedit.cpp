// The bars' edit fields: keys, mode keys of the coordinate panels, history browsing and the
// right-button menu.
#include "cmdline.h"
#include "tvx_bind.h"
#include "tvx_pick.h"

namespace {

// Once for all bars: the history label is shown, and the prompt it replaced.
bool g_bHistLabel = false;
CString g_strSavedPrompt;

bool Held(int vk) {
  return (::GetKeyState(vk) & 0x8000) != 0;
}

HWND InnerCmdLine(const CClnEdit* edit) {
  return edit->m_pBar && edit->m_pBar->m_pCap ? edit->m_pBar->m_pCap->m_hCmdInner : nullptr;
}

bool IsFunctionKey(UINT vk) {
  return vk >= VK_F1 && vk <= VK_F12;
}

}  // namespace

LRESULT CClnEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pBar && msg != WM_GETTEXT && msg != WM_GETTEXTLENGTH) m_pBar->m_bSettled = false;
  return CEdit::WindowProc(msg, wParam, lParam);
}

CString CClnEdit::GetTextString() const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  return text;
}

int CClnEdit::ModeKeyOf(UINT vk) {
  switch (vk) {
    case 'X':
    case VK_SEPARATOR:
      return 0;
    case 'P':
      return 1;
    case 'O':
      return 2;
    case VK_OEM_3:  // "@" on a Japanese keyboard
      return 3;
    case VK_OEM_COMMA:
      return Held(VK_SHIFT) ? 1 : 0;
    case 'A':
      return 4;
    default:
      return -1;
  }
}

void CClnEdit::OnModeKey(int mode) {
  CMyBar* bar = m_pBar;
  if (!bar || !bar->IsCoordPanel()) return;
  if (mode <= 3) {
    if (m_nIndex == 0 && !GetTextString().IsEmpty() && bar->m_nEdits > 1) bar->m_edit[1].SetFocus();
    if (mode <= 1)
      bar->CheckRadioButton(4001, 4002, 4001 + mode);
    else
      bar->CheckRadioButton(4003, 4004, 4001 + mode);
  } else {
    bar->CheckDlgButton(4005, bar->m_bAuto ? BST_UNCHECKED : BST_CHECKED);
  }
  bar->OnModeButton(static_cast<UINT>(4001 + mode));
}

void CClnEdit::BrowseHistory(int step) {
  CMyBar* bar = m_pBar;
  CCapWnd* cap = bar ? bar->m_pCap : nullptr;
  if (!cap) return;
  int count = cap->HistoryCount();
  if (step > 0) {
    if (m_nHistCursor <= count) ++m_nHistCursor;
  } else if (m_nHistCursor > 0) {
    --m_nHistCursor;
  }
  if (m_nHistCursor >= 1 && m_nHistCursor <= count) {
    if (!g_bHistLabel) {
      g_strSavedPrompt = bar->ItemText(4101).Left(255);
      g_bHistLabel = true;
    }
    SetWindowText(cap->HistoryAt(m_nHistCursor - 1));
    CString label;
    label.Format(L"%s *ﾋｽﾄﾘ(%2d/%2d)", static_cast<const wchar_t*>(g_strSavedPrompt),
                 count - m_nHistCursor + 1, count);
    bar->SetItemText(4101, label);
  } else {
    SetWindowText(L"");
    if (g_bHistLabel) {
      bar->SetItemText(4101, g_strSavedPrompt);
      g_bHistLabel = false;
    }
  }
  PostMessage(WM_KEYDOWN, VK_END, 0);
}

void CClnEdit::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  CMyBar* bar = m_pBar;
  if (!bar || !bar->IsWindowVisible()) return;
  int panel = bar->m_nPanel;
  bool empty = GetTextString().IsEmpty();
  const MSG* msg = GetCurrentMessage();
  auto toInner = [&]() {
    if (HWND inner = InnerCmdLine(this)) ::SendMessageW(inner, WM_KEYDOWN, ch, msg ? msg->lParam : 0);
  };
  bool ctrlOrShiftEmpty = Held(VK_CONTROL) || (Held(VK_SHIFT) && empty);
  switch (ch) {
    case VK_END:
      CEdit::OnKeyDown(ch, rep, flags);
      return;
    case VK_LEFT:
    case VK_RIGHT:
      if (ctrlOrShiftEmpty)
        toInner();
      else
        CEdit::OnKeyDown(ch, rep, flags);
      break;
    case VK_UP:
    case VK_DOWN:
      if (ctrlOrShiftEmpty) {
        toInner();
      } else if (panel == kPanelDefault) {
        BrowseHistory(ch == VK_UP ? 1 : -1);
        return;
      } else {
        CEdit::OnKeyDown(ch, rep, flags);
      }
      break;
    case VK_PROCESSKEY:
      SetFocus();
      break;
    default: {
      if (IsFunctionKey(ch)) {
        CEdit::OnKeyDown(ch, rep, flags);
        toInner();
        break;
      }
      int mode = ModeKeyOf(ch);
      if (mode >= 0) {
        OnModeKey(mode);
        break;
      }
      CEdit::OnKeyDown(ch, rep, flags);
      break;
    }
  }
  if (panel == kPanelDefault && g_bHistLabel) {
    bar->SetItemText(4101, g_strSavedPrompt);
    g_bHistLabel = false;
  }
}

// The edits take Enter and Escape themselves, so the bar never sees them as OK or Cancel.
UINT CClnEdit::OnGetDlgCode() {
  return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS;
}

// As the system's default handling does: an IME character becomes a character message.
void CClnEdit::OnImeChar(UINT ch, UINT) {
  SendMessage(WM_CHAR, ch, 1);
}

void CClnEdit::OnChar(UINT ch, UINT rep, UINT flags) {
  CMyBar* bar = m_pBar;
  if (bar && ch == VK_RETURN) {
    bar->OnEnter();
    return;
  }
  if (bar && ch == VK_ESCAPE) return;
  if (bar && bar->IsCoordPanel()) {
    bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (letter && GetTextString().IsEmpty() && !Held(VK_CONTROL)) return;
    if (ch == ',' || ch == '<' || ch == '>' || ch == '@') return;
  }
  CEdit::OnChar(ch, rep, flags);
}

void CClnEdit::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  CMyBar* bar = m_pBar;
  const MSG* msg = GetCurrentMessage();
  auto toInner = [&]() {
    if (HWND inner = InnerCmdLine(this)) ::SendMessageW(inner, WM_KEYUP, ch, msg ? msg->lParam : 0);
  };
  if (!bar) {
    CEdit::OnKeyUp(ch, rep, flags);
    return;
  }
  if (ch == VK_ESCAPE) {
    CEdit::OnKeyUp(ch, rep, flags);
    if (bar->m_nPanel == kPanelText) {
      Tvx_PostCmdNotify(810, 0, 0);
      return;
    }
    Tvx_SendCancel(this, 1);
    if (bar->m_bTemp && bar->m_pCap) {
      bar->m_bTemp = FALSE;
      if (bar->m_pCap->m_nStay == 1) {
        bar->SwitchPanel(kPanelDefault);
        bar->Relayout();
      } else {
        bar->m_pCap->ShowDocBar(nullptr);
      }
    }
    return;
  }
  if (ch == VK_LEFT || ch == VK_UP || ch == VK_RIGHT || ch == VK_DOWN) {
    if (Held(VK_CONTROL) || (Held(VK_SHIFT) && GetTextString().IsEmpty()))
      toInner();
    else
      CEdit::OnKeyUp(ch, rep, flags);
    return;
  }
  CEdit::OnKeyUp(ch, rep, flags);
  if (IsFunctionKey(ch) && bar->m_nPanel != kPanelDefault) toInner();
}

void CClnEdit::OnSetFocus(CWnd* old) {
  if (m_pBar) m_pBar->m_nLastFocus = m_nIndex;
  CEdit::OnSetFocus(old);
}

int CClnEdit::OnMouseActivate(CWnd* top, UINT hit, UINT msg) {
  if (m_pBar) m_pBar->m_nLastFocus = m_nIndex;
  return CEdit::OnMouseActivate(top, hit, msg);
}

void CClnEdit::OnKillFocus(CWnd* next) {
  if (m_pBar && m_pBar->IsCoordPanel()) {
    CString text = GetTextString();
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed != text) SetWindowText(trimmed);
  }
  CEdit::OnKillFocus(next);
}

void CClnEdit::OnContextMenu(CWnd*, CPoint pt) {
  CMyBar* bar = m_pBar;
  if (!bar || bar->m_nPanel != kPanelDefault) return;
  CString text = GetTextString();
  int len = text.GetLength();
  int start = 0, end = 0;
  GetSel(start, end);
  CMenu menu;
  menu.CreatePopupMenu();
  auto grey = [](bool g) { return g ? MF_GRAYED : MF_ENABLED; };
  menu.AppendMenu(MF_STRING | grey(!CanUndo()), 31001, L"元に戻す(&U)");
  bool noSel = start >= len && end >= len;
  menu.AppendMenu(MF_STRING | grey(noSel), 31002, L"切り取り(&T)");
  menu.AppendMenu(MF_STRING | grey(noSel), 31003, L"ｺﾋﾟｰ(&C)");
  menu.AppendMenu(MF_STRING | grey(!::IsClipboardFormatAvailable(CF_UNICODETEXT)), 31004, L"貼り付け(&P)");
  menu.AppendMenu(MF_STRING | grey(len == 0), 31005, L"削除(&D)");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | grey(len == 0 || (start == 0 && end >= len)), 31006, L"すべて選択(&A)");
  CCapWnd* cap = bar->m_pCap;
  CMenu history;
  if (cap && cap->HistoryCount() > 0) {
    menu.AppendMenu(MF_SEPARATOR);
    history.CreatePopupMenu();
    for (int i = 0; i < cap->HistoryCount(); ++i) {
      UINT flags = MF_STRING | ((i > 0 && i % 10 == 0) ? MF_MENUBARBREAK : 0);
      history.AppendMenu(flags, 31101 + i, cap->HistoryAt(i).Left(255));
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(history.Detach()), L"ﾋｽﾄﾘ一覧(&L)");
    menu.AppendMenu(MF_STRING, 31007, L"ﾋｽﾄﾘ削除(&I)");
  }
  UINT id = static_cast<UINT>(
      ::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr));
  if (id) OnMenuCommand(id);
}

BOOL CClnEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if ((id >= 31001 && id <= 31007) || id >= 31101) {
    OnMenuCommand(id);
    return TRUE;
  }
  return CEdit::OnCommand(wParam, lParam);
}

void CClnEdit::OnMenuCommand(UINT id) {
  CString text = GetTextString();
  int len = text.GetLength();
  int start = 0, end = 0;
  GetSel(start, end);
  CCapWnd* cap = m_pBar ? m_pBar->m_pCap : nullptr;
  switch (id) {
    case 31001:
      Undo();
      break;
    case 31002:
      Cut();
      break;
    case 31003:
      Copy();
      break;
    case 31004:
      Paste();
      break;
    case 31005:
      if (start < len || end < len)
        Clear();
      else
        SetWindowText(L"");
      break;
    case 31006:
      SetSel(0, -1);
      break;
    case 31007: {
      if (!cap) break;
      CString caption = thunk_getTvxProductName() + L"2019";
      if (::MessageBoxW(acedGetAcadFrame() ? acedGetAcadFrame()->m_hWnd : nullptr,
                        L"ﾋｽﾄﾘを全て削除します。\nよろしいですか？", caption,
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
        cap->ClearHistory();
      break;
    }
    default:
      if (id >= 31101 && cap && static_cast<int>(id - 31101) < cap->HistoryCount()) {
        SetWindowText(cap->HistoryAt(static_cast<int>(id - 31101)));
        int n = GetWindowTextLength();
        SetSel(n, n);
        if (Held(VK_SHIFT) && m_pBar) m_pBar->OnCommandEnter();
      }
      break;
  }
}
