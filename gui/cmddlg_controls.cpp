// The command dialog's controls: the factory that wraps the template's windows, and each control
// class's drawing, keys and clicks.
#include "cmddlg_controls.h"

#include <cwchar>
#include <cwctype>
#include <map>

#include "cmddlg.h"
#include "gui_helpers.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr UINT_PTR kComboTimer = 8888;

// Edit fields of editable combos and the combo each belongs to.
std::map<HWND, CDlgCombo*>& ComboEdits() {
  static std::map<HWND, CDlgCombo*> edits;
  return edits;
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = L"";
  ::GetClassNameW(h, buf, 64);
  return buf;
}

bool ContainsNoCase(std::wstring text, std::wstring part) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  for (auto& c : part) c = static_cast<wchar_t>(std::towlower(c));
  return text.find(part) != std::wstring::npos;
}

void TypeCancel() {
  Tvx_SendCommandString(L"\x03");
}

HICON LoadGuiIcon(UINT id) {
  return ::LoadIconW(Tvx_GuiInstance(), MAKEINTRESOURCE(id));
}

bool OneOf(UINT value, std::initializer_list<UINT> set) {
  for (UINT v : set)
    if (v == value) return true;
  return false;
}

}  // namespace

void Tvx_OnEscKeyUp(UINT ch) {
  if (ch == VK_ESCAPE) TypeCancel();
}

// ---- Factory -------------------------------------------------------------------------------

int CTvxCmdDlg::CreateControls() {
  DeleteControls();
  std::vector<HWND> children;
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  auto notePreview = [&](HWND c) {
    if (tvx_window_text(c) == L"DWGVIEW") m_hPreviewPath = c;
  };
  const UINT t = m_nTemplateId;
  // Pass 1: edit fields.
  for (HWND c : children) {
    notePreview(c);
    if (m_edits.size() >= 20 || ClassOf(c) != L"Edit") continue;
    auto* e = new CDlgEdit(this);
    e->SubclassWindow(c);
    e->LimitText(255);
    m_edits.push_back(e);
  }
  // Pass 2: combo boxes.
  int combos = 0;
  for (HWND c : children) {
    notePreview(c);
    if (t == 5520 || combos >= 10 || ClassOf(c) != L"ComboBox") continue;
    ++combos;
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(c, GWL_STYLE));
    bool ownerDrawn = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    if (ownerDrawn && OneOf(t, {5201, 5205, 5210, 5310, 5623}) && m_lines.size() < 5) {
      auto* l = new CDlgLine(this);
      l->SubclassWindow(c);
      m_lines.push_back(l);
      continue;
    }
    auto* cb = new CDlgCombo(this);
    cb->SubclassWindow(c);
    if ((style & 3) == CBS_DROPDOWN && ::GetWindow(c, GW_CHILD)) cb->MakeEditable();
    m_combos.push_back(cb);
  }
  // Pass 3: list boxes.
  for (HWND c : children) {
    notePreview(c);
    if (m_lists.size() >= 10 || ClassOf(c) != L"ListBox") continue;
    auto* l = new CDlgList(this);
    l->SubclassWindow(c);
    m_lists.push_back(l);
  }
  // Pass 4: trees.
  for (HWND c : children) {
    notePreview(c);
    if (m_trees.size() >= 10 || !ContainsNoCase(ClassOf(c), L"TreeView")) continue;
    auto* tr = new CDlgTree(this, ::GetDlgCtrlID(c));
    tr->SubclassWindow(c);
    m_trees.push_back(tr);
  }
  // Pass 5: pick buttons.
  for (HWND c : children) {
    notePreview(c);
    if (m_pickButtons.size() >= 20 || ClassOf(c) != L"Button") continue;
    std::wstring text = tvx_window_text(c);
    if (text != L"RR" && text != L"DD") continue;
    auto* b = new CDlgBBtn(this, ::GetDlgCtrlID(c));
    b->Setup(::GetDlgCtrlID(c), text == L"RR" ? 6153 : 6152, this);
    m_pickButtons.push_back(b);
  }
  // Pass 6: spin buttons, each right after its edit field.
  int spins = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    HWND c = children[i];
    notePreview(c);
    if (spins >= 20 || ClassOf(c) != L"msctls_updown32") continue;
    ++spins;
    if (i == 0 || m_spins.size() >= 10) continue;
    CDlgEdit* buddy = nullptr;
    for (CDlgEdit* e : m_edits)
      if (e->m_hWnd == children[i - 1]) buddy = e;
    if (!buddy) continue;
    auto* s = new CDlgSBtn(this, buddy->m_hWnd, ::GetDlgCtrlID(c));
    s->SubclassWindow(c);
    s->SetRange32(-32767, 32767);
    m_spins.push_back(s);
    buddy->m_nSpin = static_cast<int>(m_spins.size());
  }

  // Per template.
  auto tiles = [&](int count, int style, auto iconOf) {
    for (int n = 1; n <= count; ++n) {
      if (!::GetDlgItem(m_hWnd, 4000 + n)) continue;
      auto* tile = new CDlgRBtn(this, 4000 + n);
      tile->m_nStyle = style;
      if (!tile->Setup(4000 + n, iconOf(n), this) && !tile->m_hWnd) {
        delete tile;
        continue;
      }
      m_tiles.push_back(tile);
    }
  };
  // The tool-box GUI numbers the icons of its own tiles in the thousands; the tab-bar GUI does not.
#ifdef TVX_GUI_TABBAR
  constexpr UINT kOwn = 0;
#else
  constexpr UINT kOwn = 6000;
#endif
  auto picture = [&](UINT id) { m_hPicture = ::LoadBitmapW(Tvx_GuiInstance(), MAKEINTRESOURCE(id)); };
  auto previewFromPath = [&] {
    if (m_hPreviewPath) {
      ::GetWindowRect(m_hPreviewPath, &m_rcPreview);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&m_rcPreview), 2);
    }
  };
  switch (t) {
    case 5109:
      if (CDlgList* list = m_lists.empty() ? nullptr : m_lists.front();
          list && list->GetDlgCtrlID() == 4201) {
        for (int i = 1; i <= 20; ++i) {
          wchar_t line[16];
          tvx_swprintf(line, 16, L"%2d:", i);
          int at = list->AddString(line);
          list->SetItemData(at, static_cast<DWORD_PTR>(i));
        }
        list->SetItemHeight(0, 28);
      } else {
        tiles(20, 0, [](int n) { return kOwn + 180u + n; });
      }
      break;
    case 5111:
      tiles(8, 2, [](int n) { return 201u + 2u * ((n - 1) % 4); });
      picture(6141);
      break;
    case 5200:
      tiles(10, 0, [](int n) { return kOwn + 159u + n; });
      break;
    case 5209:
      tiles(8, 0, [](int n) { return kOwn + 169u + n; });
      break;
    case 5210:
      tiles(4, 0, [](int n) { return kOwn + 147u + n; });
      break;
    case 5304: {
      picture(6142);
      HWND text2 = ::GetDlgItem(m_hWnd, 4102);
      if (text2) {
        ::GetWindowRect(text2, &m_rcPreview);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&m_rcPreview), 2);
        if (m_hPicture)
          ::SetWindowPos(text2, HWND_BOTTOM, -100, -100, Tvx_DispUnit(10), Tvx_DispUnit(10), SWP_NOACTIVATE);
        else
          ::SetWindowTextW(text2, L"ﾋﾞｯﾄﾏｯﾌﾟ(IDB_ARRAY)のﾛｰﾄﾞに失敗しました.");
      }
      break;
    }
    case 5401:
      tiles(13, 1, [](int) { return kOwn + 155u; });
      picture(6140);
      if (!m_trees.empty()) m_trees.front()->m_bNotice = 1;
      break;
    case 5402:
      if (!m_trees.empty()) m_trees.front()->m_bNotice = 1;
      break;
    case 5512:
      tiles(3, 0, [](int n) { return 210u + n; });
      break;
    case 5514:
      tiles(3, 0, [](int n) { return 213u + n; });
      break;
    case 5515:
      tiles(3, 0, [](int n) { return 220u + n; });
      break;
    case 5516:
      tiles(9, 0, [](int n) { return 230u + n; });
      break;
    case 5520:
      tiles(7, 0, [](int n) { return 239u + n; });
      if (HWND arrows = ::GetDlgItem(m_hWnd, 4201)) {
        m_pArrowCombo = new CDlgARWCmb(this);
        m_pArrowCombo->SubclassWindow(arrows);
        m_pArrowCombo->DeleteString(19);
      }
      break;
    case 5601:
      previewFromPath();
      break;
    case 5634: {
      previewFromPath();
      const std::pair<int, UINT> extra[] = {{4006, 263}, {4007, 264}};
      for (auto [id, icon] : extra) {
        if (!::GetDlgItem(m_hWnd, id)) continue;
        auto* b = new CDlgBBtn(this, id);
        b->Setup(id, icon, this);
        m_pickButtons.push_back(b);
      }
      break;
    }
    default:
      break;
  }
  for (CDlgLine* l : m_lines) l->LoadLineTypes();
  SetupTooltips();
  return static_cast<int>(m_edits.size() + m_combos.size() + m_lists.size() + m_trees.size() +
                          m_pickButtons.size() + m_tiles.size() + m_spins.size());
}

// ---- Edit fields ---------------------------------------------------------------------------

void CDlgEdit::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_RETURN) {
#ifdef TVX_GUI_TABBAR
    if (m_pDlg->m_bEnterFlag) ::SetFocus(m_pDlg->m_hFocusWnd);
#else
    if (m_pDlg->m_nPlaceMode != 0 || m_pDlg->m_bEnterFlag) ::SetFocus(m_pDlg->m_hFocusWnd);
#endif
  } else if (ch == VK_ESCAPE) {
    m_pDlg->m_bCancelled = 1;
    CEdit::OnKeyUp(ch, rep, flags);
    TypeCancel();
    m_pDlg->m_bEnterFlag = 0;
    return;
  }
  CEdit::OnKeyUp(ch, rep, flags);
  m_pDlg->m_bEnterFlag = 0;
}

// The window that takes the focus is known here; the edit's EN_KILLFOCUS goes out meanwhile.
void CDlgEdit::OnKillFocus(CWnd* next) {
  m_pDlg->m_hNextFocus = next ? next->m_hWnd : nullptr;
  m_pDlg->m_bNextFocusKnown = 1;
  CEdit::OnKillFocus(next);
  m_pDlg->m_bNextFocusKnown = 0;
}

// ---- Combo boxes ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &CDlgCombo::OnDropDownEx)
ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, &CDlgCombo::OnKillFocusEx)
ON_CONTROL_REFLECT_EX(CBN_SELENDOK, &CDlgCombo::OnSelEndOkEx)
END_MESSAGE_MAP()

CDlgCombo::~CDlgCombo() {
  if (m_hEdit) {
    ComboEdits().erase(m_hEdit);
    if (m_pOldEditProc && ::IsWindow(m_hEdit))
      ::SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldEditProc));
  }
}

void CDlgCombo::MakeEditable() {
  m_bEditable = 1;
  LimitText(255);
  m_hEdit = ::GetWindow(m_hWnd, GW_CHILD);
  if (!m_hEdit) return;
  ComboEdits()[m_hEdit] = this;
  m_pOldEditProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Tvx_ComboEditProc)));
}

void CDlgCombo::TakeEditText() {
  wchar_t text[256] = L"";
  ::GetWindowTextW(m_hEdit ? m_hEdit : m_hWnd, text, 256);
  int found = FindStringExact(-1, text);
  if (found >= 0) {
    SetCurSel(found);
    CString line;
    GetLBText(found, line);
    std::wcsncpy(text, line.GetString(), 255);
    text[255] = 0;
  }
  std::wcsncpy(m_szText, text, 255);
  m_szText[255] = 0;
}

BOOL CDlgCombo::OnDropDownEx() {
  OnDropDown();
  return FALSE;
}
BOOL CDlgCombo::OnKillFocusEx() {
  OnKillFocusReflect();
  return FALSE;
}
BOOL CDlgCombo::OnSelEndOkEx() {
  OnSelEndOk();
  return FALSE;
}

void CDlgCombo::OnDropDown() {
  if (m_bEditable) m_nTimer = SetTimer(kComboTimer, 60, nullptr);
}

void CDlgCombo::OnTimer(UINT_PTR id) {
  if (id != kComboTimer) {
    CComboBox::OnTimer(id);
    return;
  }
  TakeEditText();
  KillTimer(kComboTimer);
  m_nTimer = 0;
}

void CDlgCombo::OnKillFocusReflect() {
  if (!m_bEditable) return;
  TakeEditText();
  m_pDlg->PostControlAction(this);
}

void CDlgCombo::OnSelEndOk() {
  if (!m_bEditable) return;
  int sel = GetCurSel();
  if (sel < 0) return;
  CString text;
  GetLBText(sel, text);
  std::wcsncpy(m_szText, text.GetString(), 255);
  m_szText[255] = 0;
  ::SetWindowTextW(m_hEdit ? m_hEdit : m_hWnd, m_szText);
}

void CDlgCombo::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  Tvx_OnEscKeyUp(ch);
  CComboBox::OnKeyUp(ch, rep, flags);
}

LRESULT CALLBACK Tvx_ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = ComboEdits().find(hwnd);
  if (it == ComboEdits().end()) return 1;
  CDlgCombo* combo = it->second;
  LRESULT result = ::CallWindowProcW(combo->m_pOldEditProc, hwnd, msg, wParam, lParam);
  if (msg == WM_KEYUP) {
    CTvxCmdDlg* dlg = combo->m_pDlg;
    if (wParam == VK_TAB) {
      ::SetFocus(dlg->m_hFocusWnd);
    } else if (wParam == VK_RETURN && (dlg->m_bEnterFlag || dlg->m_nPlaceMode == 1)) {
      ::GetWindowTextW(hwnd, combo->m_szText, 256);
      combo->m_szText[255] = 0;
      ::SetFocus(dlg->m_hFocusWnd);
    }
    dlg->m_bEnterFlag = 0;
  }
  return result;
}

// ---- List boxes ----------------------------------------------------------------------------

void CDlgList::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  Tvx_OnEscKeyUp(ch);
  CListBox::OnKeyUp(ch, rep, flags);
}

void CDlgList::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&dis->rcItem, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&dis->rcItem);
  if (static_cast<int>(dis->itemID) < 0 || !m_pDlg->m_hPicture) return;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem.m_hDC, m_pDlg->m_hPicture);
  ::StretchBlt(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 2, Tvx_DispUnit(32), Tvx_DispUnit(24),
               mem.m_hDC, 0, 24 * static_cast<int>(dis->itemID), 32, 24, selected ? SRCPAINT : SRCINVERT);
  ::SelectObject(mem.m_hDC, old);
}

// ---- Trees ---------------------------------------------------------------------------------

bool CDlgTree::GetSelText(TCHAR* buf, int max) const {
  HTREEITEM item = GetSelectedItem();
  if (!item || !buf || max <= 0) return false;
  CString text = GetItemText(item);
  std::wcsncpy(buf, text.GetString(), static_cast<std::size_t>(max - 1));
  buf[max - 1] = 0;
  return true;
}

void CDlgTree::SendNotice(int code) {
  TCHAR text[256];
  if (!m_bNotice || !GetSelText(text, 256)) return;
  m_pDlg->SendNotice(code, text);
}

void CDlgTree::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_RETURN) return;
  CTreeCtrl::OnKeyDown(ch, rep, flags);
}

void CDlgTree::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_ESCAPE) {
    if (m_bNotice)
      m_pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(kTvxCancelId, BN_CLICKED), 0);
    else
      TypeCancel();
  }
  if (ch == VK_RETURN) return;
  CTreeCtrl::OnKeyUp(ch, rep, flags);
}

void CDlgTree::OnKillFocus(CWnd* next) {
  CTreeCtrl::OnKillFocus(next);
  Invalidate();
}

void CDlgTree::OnLButtonDown(UINT flags, CPoint pt) {
  CTreeCtrl::OnLButtonDown(flags, pt);
  SendNotice(804);
}

// The prefix and suffix dialog hands a string the user chooses in its tree to the command's text
// handler (item 101); a selection the command makes itself is not reported back.
BOOL CDlgTree::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(lParam);
  if (msg == WM_NOTIFY && nm && nm->hdr.code == TVN_SELCHANGEDW && nm->action != TVC_UNKNOWN &&
      m_pDlg->m_nTemplateId == 5402)
    m_pDlg->PostControlAction(this);
  return CTreeCtrl::OnChildNotify(msg, wParam, lParam, result);
}

void CDlgTree::OnRButtonDown(UINT flags, CPoint pt) {
  CTreeCtrl::OnRButtonDown(flags, pt);
  SendNotice(805);
}

void CDlgTree::OnLButtonDblClk(UINT flags, CPoint pt) {
  CTreeCtrl::OnLButtonDblClk(flags, pt);
  TCHAR text[256];
  bool textDialog = m_pDlg->m_nTemplateId == 5401 || m_pDlg->m_nTemplateId == 5402;
  if (textDialog && m_bNotice) {
    if (GetSelText(text, 256)) m_pDlg->SendNotice(806, text);
    return;
  }
  m_pDlg->PostControlAction(this);
}

// ---- Spin buttons --------------------------------------------------------------------------

BOOL CDlgSBtn::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg != WM_VSCROLL) return CSpinButtonCtrl::OnChildNotify(msg, wParam, lParam, result);
  int pos = LOWORD(wParam) == SB_THUMBPOSITION ? static_cast<short>(HIWORD(wParam)) : GetPos32();
  OnScroll(pos);
  if (result) *result = 0;
  return TRUE;
}

void CDlgSBtn::OnScroll(int pos) {
  std::wstring text = tvx_window_text(m_hBuddy);
  int buddy = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
  if (std::abs(buddy - pos) > 1) pos = buddy;
  SetPos32(pos);
  ::SetWindowTextW(m_hBuddy, std::to_wstring(pos).c_str());
  ::PostMessageW(m_hBuddy, WM_KEYDOWN, VK_END, 0);
}

// ---- Pick buttons --------------------------------------------------------------------------

CDlgBBtn::~CDlgBBtn() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

int CDlgBBtn::Setup(int id, UINT iconId, CTvxCmdDlg* dlg) {
  m_pDlg = dlg;
  m_nId = id;
  if (!SubclassDlgItem(static_cast<UINT>(id), dlg)) return 0;
  m_bDlgRef = tvx_window_text(m_hWnd) == L"DD" ? 1 : 0;
  m_hIcon = LoadGuiIcon(iconId);
  return m_hIcon ? 1 : 0;
}

void CDlgBBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  bool pressed = (dis->itemState & ODS_SELECTED) != 0;
  bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  RECT rc = dis->rcItem;
  UINT state = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
  ::DrawFrameControl(dis->hDC, &rc, DFC_BUTTON, state);
  if (m_hIcon) {
    int size = Tvx_DispUnit(32);
    int x = (rc.right - rc.left - size) / 2 + (pressed ? 1 : 0);
    int y = (rc.bottom - rc.top - size) / 2 + (pressed ? 1 : 0);
    if (disabled)
      ::DrawStateW(dis->hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, x, y, 32, 32,
                   DST_ICON | DSS_DISABLED);
    else
      ::DrawIconEx(dis->hDC, x, y, m_hIcon, size, size, 0, nullptr, DI_NORMAL);
  }
  if ((dis->itemState & ODS_FOCUS) && !pressed) {
    RECT focus = rc;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dis->hDC, &focus);
  }
}

// ---- Self-drawn tiles ----------------------------------------------------------------------

CDlgRBtn::~CDlgRBtn() {
  for (HICON& i : m_hIcon)
    if (i) ::DestroyIcon(i);
}

int CDlgRBtn::Setup(int id, UINT iconId, CTvxCmdDlg* dlg) {
  m_pDlg = dlg;
  m_nId = id;
  m_nIndex = id - 4001;
  if (m_nStyle == 0) {
    m_hIcon[0] = LoadGuiIcon(iconId);
    if (!SubclassDlgItem(static_cast<UINT>(id), dlg)) return 0;
  } else {
    if (!SubclassDlgItem(static_cast<UINT>(id), dlg)) return 0;
    if (m_nStyle == 2 || m_nIndex == 0) {
      m_hIcon[0] = LoadGuiIcon(iconId);
      m_hIcon[1] = LoadGuiIcon(iconId + 1);
    }
  }
  return m_hIcon[0] ? 1 : 0;
}

// ---- Line-type combo -----------------------------------------------------------------------

CDlgLine::CDlgLine(CTvxCmdDlg* dlg) : m_pDlg(dlg) {
  Tvx_SetCfgCurStr(L"TvxBound/TxLineNam", L"Unknown");
  Tvx_SetCfgCurStr(L"TvxBound/AcLineNam", L"CONTINUOUS");
  Tvx_SetCfgCurInt(L"TvxBound/AcColor", 7);
  Tvx_SetCfgCurInt(L"TvxBound/Index", 0);
}

void CDlgLine::LoadLineTypes() {
  m_font.DeleteObject();
  CClientDC dc(m_pDlg);
  int height = -MulDiv(11, dc.GetDeviceCaps(LOGPIXELSY), 72);
  m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"ＭＳ ゴシック");
  m_nSwatch = std::abs(height);
  SetFont(&m_font);
  ResetContent();
  m_names.clear();
  m_ltypes.clear();
  m_colors.clear();
  m_bPreset = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0) != 0 ? 1 : 0;
  if (m_bPreset) {
    bool notScale = Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1;
    for (int i = 0; i < 1000; ++i) {
      if ((i == 6 || i == 7) && !notScale) continue;
      wchar_t key[64], name[256] = L"", ltype[256] = L"", color[256] = L"";
      tvx_swprintf(key, 64, L"TvxLineType/Par%03d", i);
      Tvx_GetCfgCmnStr(key, name, L"");
      tvx_swprintf(key, 64, L"TvxLineType/Lin%03d", i);
      Tvx_GetCfgCmnStr(key, ltype, L"");
      tvx_swprintf(key, 64, L"TvxLineType/Col%03d", i);
      Tvx_GetCfgCmnStr(key, color, L"");
      if (!*name || !*ltype || !*color) continue;
      if (wchar_t* tab = std::wcschr(ltype, L'\t')) *tab = 0;
      AddString(name);
      m_names.emplace_back(name);
      m_ltypes.emplace_back(ltype);
      m_colors.push_back(static_cast<int>(std::wcstol(color, nullptr, 10)));
    }
    for (CString& l : m_ltypes) l.MakeUpper();
  } else {
    for (resbuf* rb = acdbTblNext(L"LTYPE", 1); rb; rb = acdbTblNext(L"LTYPE", 0)) {
      CString name;
      for (resbuf* p = rb; p; p = p->rbnext)
        if (p->restype == 2 && p->resval.rstring) name = p->resval.rstring;
      acutRelRb(rb);
      name.MakeUpper();
      AddString(name);
      m_names.push_back(name);
      m_ltypes.push_back(name);
      m_colors.push_back(7);
    }
  }
  m_nCount = static_cast<int>(m_names.size());
  if (m_nCount == 0) m_bPreset = 0;
  if (GetCount() > 0) SetCurSel(0);
  m_bPlain = 0;
  ShowWindow(SW_SHOW);
  StoreSelection(0);
}

void CDlgLine::StoreSelection(int reset) {
  int sel = GetCurSel();
  if (reset == 0 && !m_bPlain && m_bPreset) {
    if (sel < 0 || sel >= m_nCount) return;
    std::size_t i = static_cast<std::size_t>(sel);
    Tvx_SetCfgCurStr(L"TvxBound/TxLineNam", m_names[i]);
    Tvx_SetCfgCurStr(L"TvxBound/AcLineNam", m_ltypes[i]);
    Tvx_SetCfgCurStr(L"TvxBound/AcColor", std::to_wstring(m_colors[i]).c_str());
    Tvx_SetCfgCurStr(L"TvxBound/Index", std::to_wstring(sel + 1).c_str());
    return;
  }
  Tvx_SetCfgCurStr(L"TvxBound/TxLineNam", L"");
  Tvx_SetCfgCurStr(L"TvxBound/AcLineNam", L"");
  Tvx_SetCfgCurStr(L"TvxBound/AcColor", L"-1");
  Tvx_SetCfgCurStr(L"TvxBound/Index", L"-1");
}

void CDlgLine::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!m_bPlain && m_nSwatch >= 9 && m_nSwatch <= 31) mis->itemHeight = static_cast<UINT>(m_nSwatch + 2);
  CComboBox::MeasureItem(mis);
}

void CDlgLine::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (m_bPlain) {
    CComboBox::DrawItem(dis);
    return;
  }
  HDC dc = dis->hDC;
  RECT rc = dis->rcItem;
  int index = static_cast<int>(dis->itemID);
  if (m_bPreset && index >= m_nCount) {
    CComboBox::DrawItem(dis);
    return;
  }
  bool grey = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  bool selected = !grey && (dis->itemState & ODS_SELECTED) != 0;
  int back = grey ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  int fore = grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  Tvx_BeginOwnerDrawnItem(dis, back, fore);
  CString text;
  if (index >= 0) GetLBText(index, text);
  if (!m_bPreset) {
    RECT t = rc;
    ::DrawTextW(dc, text, -1, &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  if (index < 0) return;
  int color = m_colors[static_cast<std::size_t>(index)];
  RECT swatch{rc.left + 2, rc.top + 2, rc.left + m_nSwatch, rc.bottom - 2};
  if (color >= 1 && color <= 255 && !grey) {
    Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(color));
    HBRUSH fill = ::CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    ::FillRect(dc, &swatch, fill);
    ::DeleteObject(fill);
  }
  ::DrawEdge(dc, &swatch, EDGE_RAISED, BF_RECT);
  const wchar_t* mark = color == 0 ? L"B" : color == 256 ? L"L" : nullptr;
  if (mark) {
    RECT m = swatch;
    ::DrawTextW(dc, mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    ::OffsetRect(&m, 1, 0);
    ::DrawTextW(dc, mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  RECT t{rc.left + m_nSwatch + 4, rc.top, rc.right, rc.bottom};
  ::DrawTextW(dc, text, -1, &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

void CDlgLine::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  Tvx_OnEscKeyUp(ch);
  CComboBox::OnKeyUp(ch, rep, flags);
}

// ---- Arrow-head combo ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgARWCmb, CAcUiArrowHeadComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELENDOK, &CDlgARWCmb::OnSelEndOkEx)
END_MESSAGE_MAP()

BOOL CDlgARWCmb::OnSelEndOkEx() {
  OnSelEndOk();
  return FALSE;
}

void CDlgARWCmb::OnSelEndOk() {
  int sel = GetCurSel();
  if (sel < 0) return;
  CString text;
  GetLBText(sel, text);
  std::wcsncpy(m_szText, text.GetString(), 255);
  m_szText[255] = 0;
  SetWindowText(m_szText);
  m_pDlg->PostControlAction(this);
}

void CDlgARWCmb::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  Tvx_OnEscKeyUp(ch);
  CComboBox::OnKeyUp(ch, rep, flags);
}
