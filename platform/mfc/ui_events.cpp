// UI directives of the event stream: what each verb does to the target window and its controls.
#include "mfc/ui_events.h"

#include <algorithm>
#include <deque>

#include "ed/transcript.h"
#include "ed/winmsg.h"
#include "mfc/afxwin.h"
#include "mfc/commctrl.h"
#include "mfc/header_drag.h"
#include "mfc/host_windows.h"
#include "mfc/menu.h"
#include "mfc/resources.h"
#include "mfc/ui_windows.h"
#include "mfc/wndimpl.h"
#include "win/process.h"
#include "win/outside.h"

using namespace tvx::ui;

namespace {

struct Events {
  TvxUiEventSource source;
  std::deque<std::pair<std::wstring, std::vector<std::wstring>>> queued;
  std::function<bool(MSG*)> filter;
  TvxCopyDataHook copyData;
  HWND target = nullptr;
  // The modal dialog that was innermost when the target was chosen: over that dialog a target it
  // owns wins (a modeless window of the dialog's), over a later one it does not.
  HWND targetOver = nullptr;
  TvxUiRefusedHook refused;
};

Events& E() {
  static Events e;
  return e;
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = tvx_fold_case(c);
  return s;
}

bool ParseInt(const std::wstring& s, long& out) {
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  out = std::wcstol(s.c_str(), &end, 0);
  return end && *end == 0;
}

// A window the dialog owns or holds (GetParent of a pop-up is its owner).
bool BelongsTo(HWND h, HWND dialog) {
  for (HWND p = GetParent(h); p; p = GetParent(p))
    if (p == dialog) return true;
  return false;
}

HWND TargetTop() {
  Events& e = E();
  if (HWND m = tvx_current_modal_dialog()) {
    if (e.targetOver == m) {
      if (e.target && IsWindow(e.target) && IsWindowVisible(e.target) && BelongsTo(e.target, m)) return e.target;
      e.targetOver = nullptr;  // hidden or gone: the dialog has the events again
    }
    return m;
  }
  if (e.target && IsWindow(e.target)) return e.target;
  if (HWND a = GetActiveWindow()) return a;
  return GetForegroundWindow();
}

// A control of the target by id (also inside property pages and other nested children), or by its
// text ("&OK" matches "OK").
HWND FindControl(HWND top, const std::wstring& ref) {
  if (!top) return nullptr;
  long id = 0;
  bool numeric = ParseInt(ref, id);
  std::vector<HWND> stack{top};
  HWND byText = nullptr;
  std::vector<HWND> order;
  // Breadth-first: direct children win over nested ones.
  for (std::size_t i = 0; i < stack.size(); ++i) {
    WndRec* r = Get(stack[i]);
    if (!r) continue;
    for (HWND c : r->children) {
      WndRec* k = Get(c);
      if (!k) continue;
      if (!numeric && !k->name.empty() && k->name == ref && (k->style & WS_CHILD)) return c;
      if (numeric && static_cast<long>(k->id) == id && (k->style & WS_CHILD)) {
        if (IsWindowVisible(c) || !IsWindowVisible(top)) return c;
        order.push_back(c);
      }
      if (!numeric && !byText) {
        std::wstring t;
        for (wchar_t ch : k->text)
          if (ch != L'&') t += ch;
        if (t == ref || k->text == ref) byText = c;
      }
      stack.push_back(c);
    }
  }
  if (!order.empty()) return order.front();
  return byText;
}

// The shown top-level windows the dialog owns (a pop-up editor laid over one of its cells).
std::vector<HWND> OwnedWindows(HWND dlg) {
  std::vector<HWND> owned;
  if (WndRec* desktop = Get(GetDesktopWindow()))
    for (HWND t : desktop->children) {
      WndRec* r = Get(t);
      if (r && r->owner == dlg && t != dlg && IsWindowVisible(t)) owned.push_back(t);
    }
  return owned;
}

// A control of the modal dialog, or of a shown window the dialog owns: the owned window that holds
// the focus is asked first (its controls may share numbers with the dialog's), then the dialog,
// then its other owned windows.
HWND FindModalControl(HWND top, const std::wstring& ref) {
  std::vector<HWND> owned = OwnedWindows(top);
  HWND focus = GetFocus();
  for (HWND w : owned)
    if (focus && (focus == w || IsChild(w, focus)))
      if (HWND c = FindControl(w, ref)) return c;
  if (HWND c = FindControl(top, ref)) return c;
  for (HWND w : owned)
    if (HWND c = FindControl(w, ref)) return c;
  return nullptr;
}

// The window that shows a control to the user: its nearest dialog (a dialog bar, a page, a
// modeless dialog) or its top-level window.
HWND HolderOf(HWND ctl) {
  for (HWND h = GetParent(ctl); h; h = GetParent(h)) {
    WndRec* r = Get(h);
    if (!r) break;
    if (IsClass(h, L"#32770") || !(r->style & WS_CHILD)) return h;
  }
  return nullptr;
}

// The shown windows that show a visible control with this id (a number), in window order.
std::vector<HWND> HoldersOfId(long id) {
  std::vector<HWND> holders;
  std::vector<HWND> stack;
  if (WndRec* desktop = Get(GetDesktopWindow()))
    for (HWND t : desktop->children)
      if (IsWindowVisible(t)) stack.push_back(t);
  for (std::size_t i = 0; i < stack.size(); ++i) {
    WndRec* r = Get(stack[i]);
    if (!r) continue;
    for (HWND c : r->children) {
      WndRec* k = Get(c);
      if (!k || !IsWindowVisible(c)) continue;
      if (static_cast<long>(k->id) == id && (k->style & WS_CHILD)) {
        HWND h = HolderOf(c);
        if (h && std::find(holders.begin(), holders.end(), h) == holders.end()) holders.push_back(h);
      }
      stack.push_back(c);
    }
  }
  return holders;
}

HWND FindDescendantByTitle(HWND parent, const std::wstring& title) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WndRec* r = Get(c);
    if (r && r->text == title) return c;
    if (HWND found = FindDescendantByTitle(c, title)) return found;
  }
  return nullptr;
}

bool IsCls(HWND h, const wchar_t* c) {
  return IsClass(h, c);
}

bool PressButton(HWND ctl) {
  if (!IsWindowEnabled(ctl)) return false;
  SendMessageW(ctl, BM_CLICK, 0, 0);
  return true;
}

int FindItemByText(HWND ctl, UINT findExact, const std::wstring& text) {
  return static_cast<int>(
      SendMessageW(ctl, findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

// Item reference: exact text first, else a number as the index.
int ResolveItem(HWND ctl, UINT findExact, UINT count, const std::wstring& ref) {
  int i = findExact ? FindItemByText(ctl, findExact, ref) : -1;
  if (i >= 0) return i;
  long n = 0;
  if (ParseInt(ref, n) && n >= 0 && n < SendMessageW(ctl, count, 0, 0)) return static_cast<int>(n);
  return -1;
}

// The edit part of an editable combo box, null for any other window: keys and typing aimed at the
// combo box go there, as they go to the window with the focus.
HWND ComboEdit(HWND ctl) {
  if (!IsCls(ctl, L"ComboBox") || (GetWindowLongPtrW(ctl, GWL_STYLE) & 3) == CBS_DROPDOWNLIST) return nullptr;
  for (HWND c = GetWindow(ctl, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsCls(c, L"Edit")) return c;
  return nullptr;
}

// A click on the item: it becomes the selection. `add` is a Ctrl+click, which adds the item to
// the selection of a list that takes several (list boxes and list controls only).
bool SelectItem(HWND ctl, const std::wstring& ref, bool dbl, bool add = false) {
  if (add && !IsCls(ctl, L"ListBox") && !IsCls(ctl, L"SysListView32")) return false;
  if (IsCls(ctl, L"ComboBox")) {
    int i = ResolveItem(ctl, CB_FINDSTRINGEXACT, CB_GETCOUNT, ref);
    if (i < 0) return false;
    SendMessageW(ctl, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    NotifyParent(ctl, CBN_SELCHANGE);
    NotifyParent(ctl, CBN_SELENDOK);
    if (dbl) NotifyParent(ctl, CBN_DBLCLK);
    return true;
  }
  if (IsCls(ctl, L"ListBox")) {
    int i = ResolveItem(ctl, LB_FINDSTRINGEXACT, LB_GETCOUNT, ref);
    if (i < 0) return false;
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(ctl, GWL_STYLE));
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
      if (!add) SendMessageW(ctl, LB_SETSEL, FALSE, -1);
      SendMessageW(ctl, LB_SETSEL, TRUE, i);
    } else if (add) {
      return false;  // a list of one selection has nothing to add to
    } else
      SendMessageW(ctl, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageW(ctl, LB_SETCARETINDEX, static_cast<WPARAM>(i), 0);
    if (style & LBS_NOTIFY) {
      NotifyParent(ctl, LBN_SELCHANGE);
      if (dbl) NotifyParent(ctl, LBN_DBLCLK);
    }
    return true;
  }
  if (IsCls(ctl, L"SysListView32")) {
    LVFINDINFOW fi{LVFI_STRING, ref.c_str(), 0, {0, 0}, 0};
    int i = static_cast<int>(
        SendMessageW(ctl, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
    long n = 0;
    if (i < 0 && ParseInt(ref, n) && n >= 0 && n < SendMessageW(ctl, LVM_GETITEMCOUNT, 0, 0))
      i = static_cast<int>(n);
    if (i < 0) return false;
    bool single = GetWindowLongPtrW(ctl, GWL_STYLE) & LVS_SINGLESEL;
    if (single && add) return false;
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (!add)
      SendMessageW(ctl, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    LVITEMW it{};
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(ctl, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    SendMessageW(ctl, LVM_SETSELECTIONMARK, 0, i);
    NMITEMACTIVATE na{};
    na.iItem = i;
    na.hdr.code = NM_CLICK;
    NotifyParentNm(ctl, &na.hdr);
    if (dbl) {
      na.hdr.code = NM_DBLCLK;
      NotifyParentNm(ctl, &na.hdr);
    }
    return true;
  }
  if (IsCls(ctl, L"SysTabControl32")) {
    int count = static_cast<int>(SendMessageW(ctl, TCM_GETITEMCOUNT, 0, 0));
    int i = -1;
    for (int k = 0; k < count && i < 0; ++k) {
      wchar_t buf[256] = {};
      TCITEMW ti{TCIF_TEXT, 0, 0, buf, 256, 0, 0};
      SendMessageW(ctl, TCM_GETITEMW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&ti));
      if (ref == buf) i = k;
    }
    long n = 0;
    if (i < 0 && ParseInt(ref, n) && n >= 0 && n < count) i = static_cast<int>(n);
    if (i < 0) return false;
    NMHDR h{};
    h.code = TCN_SELCHANGING;
    if (NotifyParentNm(ctl, &h)) return true;  // the parent refused the change
    SendMessageW(ctl, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
    h.code = TCN_SELCHANGE;
    NotifyParentNm(ctl, &h);
    return true;
  }
  if (IsCls(ctl, L"SysTreeView32")) {
    // An item path "parent/child/leaf" by texts from the root.
    HTREEITEM item = nullptr;
    HTREEITEM level = reinterpret_cast<HTREEITEM>(SendMessageW(ctl, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    std::size_t start = 0;
    while (start <= ref.size()) {
      std::size_t slash = ref.find(L'/', start);
      std::wstring part = ref.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
      HTREEITEM found = nullptr;
      for (HTREEITEM h = level; h; h = reinterpret_cast<HTREEITEM>(SendMessageW(
                                       ctl, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h)))) {
        wchar_t buf[512] = {};
        TVITEMW ti{};
        ti.mask = TVIF_TEXT;
        ti.hItem = h;
        ti.pszText = buf;
        ti.cchTextMax = 512;
        SendMessageW(ctl, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&ti));
        if (part == buf) {
          found = h;
          break;
        }
      }
      if (!found) return false;
      item = found;
      if (slash == std::wstring::npos) break;
      SendMessageW(ctl, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
      level = reinterpret_cast<HTREEITEM>(
          SendMessageW(ctl, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
      start = slash + 1;
    }
    SendMessageW(ctl, TVM_SELECTITEM, TVGN_CARET | 0x8000 /* by the user */, reinterpret_cast<LPARAM>(item));
    if (dbl) {
      NMHDR h{};
      h.code = NM_DBLCLK;
      NotifyParentNm(ctl, &h);
    }
    return true;
  }
  return false;
}

// A column header dragged from one display position to another, as the user drags it in a list
// with LVS_EX_HEADERDRAGDROP: the header's notifications go through the list to its parent, and
// the order changes unless the parent refuses.
bool DragColumn(HWND list, const std::wstring& fromText, const std::wstring& toText) {
  long from = 0, to = 0;
  if (!IsCls(list, L"SysListView32") || !ParseInt(fromText, from) || !ParseInt(toText, to)) return false;
  if (!(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_HEADERDRAGDROP)) return false;
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  if (from < 0 || to < 0 || from >= count || to >= count) return false;
  std::vector<int> order(static_cast<std::size_t>(count));
  SendMessageW(list, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
  const int column = order[static_cast<std::size_t>(from)];
  HDITEMW item{};
  item.mask = HDI_ORDER;
  item.iOrder = static_cast<int>(to);
  NMHEADERW nm{};
  nm.hdr = NMHDR{header, static_cast<UINT_PTR>(GetDlgCtrlID(header)), HDN_BEGINDRAG};
  nm.iItem = column;
  nm.pitem = &item;
  if (SendMessageW(list, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return true;
  nm.hdr.code = HDN_ENDDRAG;
  if (SendMessageW(list, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return true;
  order.erase(order.begin() + from);
  order.insert(order.begin() + std::clamp(item.iOrder, 0, count - 1), column);
  SendMessageW(list, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
  InvalidateRect(list, nullptr, TRUE);
  return true;
}

bool SetControl(HWND ctl, const std::wstring& value) {
  long n = 0;
  if (IsCls(ctl, L"msctls_trackbar32")) {
    if (!ParseInt(value, n)) return false;
    SendMessageW(ctl, TBM_SETPOS, TRUE, n);
    WndRec* r = Get(ctl);
    UINT msg = (r->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(r->parent, msg, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(n)),
                 reinterpret_cast<LPARAM>(ctl));
    SendMessageW(r->parent, msg, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(ctl));
    return true;
  }
  if (IsCls(ctl, L"msctls_updown32")) {
    if (!ParseInt(value, n)) return false;
    int pos = static_cast<int>(SendMessageW(ctl, UDM_GETPOS32, 0, 0));
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = pos;
    nm.iDelta = static_cast<int>(n) - pos;
    if (NotifyParentNm(ctl, &nm.hdr)) return true;  // refused
    SendMessageW(ctl, UDM_SETPOS32, 0, nm.iPos + nm.iDelta);
    WndRec* r = Get(ctl);
    UINT msg = (r->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(r->parent, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(nm.iPos + nm.iDelta)),
                 reinterpret_cast<LPARAM>(ctl));
    return true;
  }
  if (IsCls(ctl, L"ComboBox")) {
    // A drop-list takes the item with that text; the others take the text into their edit.
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(ctl, GWL_STYLE));
    if ((style & 3) == CBS_DROPDOWNLIST) return SelectItem(ctl, value, false);
    if (HWND edit = ComboEdit(ctl)) return SetControl(edit, value);
    SetWindowTextW(ctl, value.c_str());
    NotifyParent(ctl, CBN_EDITUPDATE);
    NotifyParent(ctl, CBN_EDITCHANGE);
    return true;
  }
  if (IsCls(ctl, L"Edit")) {
    if (GetWindowLongPtrW(ctl, GWL_STYLE) & ES_READONLY) return false;
    // Typed text: the edit's limit applies and EN_CHANGE follows.
    SendMessageW(ctl, EM_SETSEL, 0, -1);
    SendMessageW(ctl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(value.c_str()));
    return true;
  }
  if (IsCls(ctl, L"Button")) {
    if (!ParseInt(value, n)) return false;
    if (static_cast<long>(SendMessageW(ctl, BM_GETCHECK, 0, 0)) != n) PressButton(ctl);
    SendMessageW(ctl, BM_SETCHECK, static_cast<WPARAM>(n), 0);
    return true;
  }
  SetWindowTextW(ctl, value.c_str());
  return true;
}

int KeyFromName(const std::wstring& name) {
  std::wstring u = Lower(name);
  static const std::pair<const wchar_t*, int> keys[] = {
      {L"enter", VK_RETURN},  {L"return", VK_RETURN}, {L"esc", VK_ESCAPE},  {L"escape", VK_ESCAPE},
      {L"tab", VK_TAB},       {L"space", VK_SPACE},   {L"back", VK_BACK},   {L"backspace", VK_BACK},
      {L"delete", VK_DELETE}, {L"left", VK_LEFT},     {L"right", VK_RIGHT}, {L"up", VK_UP},
      {L"down", VK_DOWN},     {L"home", VK_HOME},     {L"end", VK_END},     {L"f1", VK_F1},
      {L"f2", VK_F2}};
  for (auto& k : keys)
    if (u == k.first) return k.second;
  // A character names the key that types it unshifted ("." is the period key, not Delete).
  if (u.size() == 1) {
    SHORT scan = VkKeyScanW(u[0]);
    return scan >= 0 && !(scan & 0x100) && u[0] >= 0x20 ? (scan & 0xFF) : -1;
  }
  long n = 0;
  return ParseInt(name, n) ? static_cast<int>(n) : -1;
}

bool ChooseMenuCommand(HWND top, const std::wstring& ref) {
  HMENU menu = GetMenu(top);
  long id = 0;
  if (!ParseInt(ref, id)) {
    if (!menu) return false;
    // Find by text (without '&') through the menu bar.
    std::vector<HMENU> stack{menu};
    id = -1;
    for (std::size_t i = 0; i < stack.size() && id < 0; ++i) {
      int n = GetMenuItemCount(stack[i]);
      for (int k = 0; k < n; ++k) {
        if (HMENU sub = GetSubMenu(stack[i], k)) {
          stack.push_back(sub);
          continue;
        }
        wchar_t buf[256] = {};
        GetMenuStringW(stack[i], static_cast<UINT>(k), buf, 256, MF_BYPOSITION);
        std::wstring t;
        for (wchar_t* p = buf; *p; ++p)
          if (*p != L'&') t += *p;
        if (t == ref) {
          id = static_cast<long>(GetMenuItemID(stack[i], k));
          break;
        }
      }
    }
    if (id < 0) return false;
  }
  // As a user does, the pop-up holding the item is opened first: its window sets the items' states.
  if (menu) {
    int n = GetMenuItemCount(menu);
    for (int k = 0; k < n; ++k) {
      HMENU sub = GetSubMenu(menu, k);
      if (sub && GetMenuState(sub, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1)) {
        SendMessageW(top, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(k, FALSE));
        break;
      }
    }
  }
  if (menu && (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
    return false;
  SendMessageW(top, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return true;
}

}  // namespace

void tvx_set_ui_event_source(TvxUiEventSource source) {
  E().source = std::move(source);
}

void tvx_ui_queue_event(const std::wstring& line) {
  std::wstring verb;
  std::vector<std::wstring> args;
  if (tvx_ui_split_directive(line, verb, args)) E().queued.emplace_back(verb, args);
}

void tvx_ui_clear_events() {
  E().queued.clear();
}

bool tvx_ui_next_event(std::wstring& verb, std::vector<std::wstring>& args) {
  Events& e = E();
  if (!e.queued.empty()) {
    verb = e.queued.front().first;
    args = e.queued.front().second;
    e.queued.pop_front();
    return true;
  }
  if (e.source && e.source(verb, args)) {
    verb = Lower(verb);
    return true;
  }
  return false;
}

void tvx_ui_push_back_event(const std::wstring& verb, const std::vector<std::wstring>& args) {
  E().queued.emplace_front(verb, args);
}

bool tvx_ui_split_directive(const std::wstring& line, std::wstring& verb, std::vector<std::wstring>& args) {
  args.clear();
  verb.clear();
  std::vector<std::wstring> words;
  std::size_t i = 0;
  std::wstring s = line;
  std::size_t p = s.find_first_not_of(L" \t");
  if (p != std::wstring::npos && s.compare(p, 2, L">>") == 0) s = s.substr(p + 2);
  while (i < s.size()) {
    while (i < s.size() && (s[i] == L' ' || s[i] == L'\t')) ++i;
    if (i >= s.size()) break;
    std::wstring w;
    if (s[i] == L'"') {
      ++i;
      while (i < s.size() && s[i] != L'"') {
        if (s[i] == L'\\' && i + 1 < s.size() && (s[i + 1] == L'"' || s[i + 1] == L'\\')) ++i;
        w += s[i++];
      }
      ++i;
    } else {
      while (i < s.size() && s[i] != L' ' && s[i] != L'\t') w += s[i++];
    }
    words.push_back(w);
  }
  if (words.empty()) return false;
  verb = Lower(words[0]);
  args.assign(words.begin() + 1, words.end());
  return true;
}

bool tvx_ui_take_answer(const std::wstring& verb, std::vector<std::wstring>& args) {
  std::wstring v;
  std::vector<std::wstring> a;
  if (!tvx_ui_next_event(v, a)) return false;
  if (v == verb) {
    args = a;
    return true;
  }
  if (v == L"cancel") return false;
  tvx_ui_push_back_event(v, a);
  return false;
}

void tvx_set_ui_message_filter(std::function<bool(MSG*)> filter) {
  E().filter = std::move(filter);
}
bool tvx_ui_filter_message(MSG* msg) {
  return E().filter && msg && E().filter(msg);
}

void tvx_set_copydata_hook(TvxCopyDataHook hook) {
  E().copyData = std::move(hook);
}
LRESULT tvx_deliver_copydata(HWND from, const COPYDATASTRUCT* data) {
  return E().copyData ? E().copyData(from, data) : 0;
}

bool tvx_ui_mouse(UINT message, WPARAM keys, POINT screen) {
  // What was posted before the user moved the mouse has long been handled.
  tvx_pump_messages();
  SetCursorPos(screen.x, screen.y);
  POINT client;
  HWND h = tvx::ui::MouseReceiver(WindowFromPoint(screen), screen, &client);
  if (!h) return false;
  // The document area (views, document frames, MDI client) is drawing input.
  HWND area = tvx_host_windows().appFrame;
  for (HWND v = h; v; v = GetParent(v)) {
    if (v == area) return false;
    if (!(GetWindowLongW(v, GWL_STYLE) & WS_CHILD)) break;
  }
  MSG m{h, message, keys, MAKELPARAM(client.x, client.y), GetTickCount(), screen};
  // The host's loop shows every mouse message to the modules' window-message filters first (a
  // right-button release over a toolbar opens a module's own menu).
  if (!tvx_ui_filter_message(&m) && !tvx_filter_win_msg(&m) && !PreTranslate(&m)) DispatchMessageW(&m);
  tvx_pump_messages();
  return true;
}

void tvx_set_ui_refused_hook(TvxUiRefusedHook hook) {
  E().refused = std::move(hook);
}

void tvx_ui_refused(const std::wstring& why) {
  if (E().refused) E().refused(why);
}

void tvx_ui_note(const std::wstring& line) {
  tvx_transcript_line(line);
}

std::wstring tvx_tooltip_text(HWND control) {
  HWND parent = GetParent(control);
  if (!parent) return L"";
  static HWND tip = nullptr;
  if (!IsWindow(tip))
    tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                          nullptr, nullptr);
  NMTTDISPINFOW di{};
  di.hdr.hwndFrom = tip;
  di.hdr.idFrom = reinterpret_cast<UINT_PTR>(control);
  di.hdr.code = TTN_NEEDTEXTW;
  di.uFlags = TTF_IDISHWND;
  SendMessageW(parent, WM_NOTIFY, di.hdr.idFrom, reinterpret_cast<LPARAM>(&di));
  if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
    std::wstring s;
    tvx_find_string(di.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(di.lpszText)), s);
    return s;
  }
  std::wstring text = di.lpszText ? std::wstring(di.lpszText) : std::wstring(di.szText);
  if (!text.empty()) return text;
  // A tool of a tooltip control of its own (or any other): the tool over the control's rectangle
  // or the one that names the control.
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsCls(w, TOOLTIPS_CLASS)) continue;
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    for (WPARAM i = 0; SendMessageW(w, WM_USER + 58 /* TTM_ENUMTOOLSW */, i, reinterpret_cast<LPARAM>(&ti)); ++i) {
      bool names = (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) == control : ti.hwnd == control;
      if (!names) continue;
      wchar_t buf[512] = {};
      ti.lpszText = buf;
      SendMessageW(w, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&ti));
      if (*buf) return buf;
      ti.lpszText = nullptr;
    }
  }
  return text;
}

namespace {
// A right click on a control: list and tree controls tell their parent (NM_RCLICK), others get
// the button messages; then the context-menu request, which a child passes to its parent.
bool RightClick(HWND ctl) {
  RECT rc{};
  GetClientRect(ctl, &rc);
  POINT at{(rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2};
  if (IsCls(ctl, L"SysListView32")) {
    NMITEMACTIVATE na{};
    na.iItem = static_cast<int>(SendMessageW(ctl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    na.ptAction = at;
    na.hdr.code = NM_RCLICK;
    NotifyParentNm(ctl, &na.hdr);
  } else if (IsCls(ctl, L"SysTreeView32")) {
    NMHDR h{};
    h.code = NM_RCLICK;
    NotifyParentNm(ctl, &h);
  } else {
    SendMessageW(ctl, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(ctl, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  POINT screen = at;
  ClientToScreen(ctl, &screen);
  SendMessageW(ctl, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ctl), MAKELPARAM(screen.x, screen.y));
  return true;
}

}  // namespace

bool tvx_ui_dispatch(const std::wstring& rawVerb, const std::vector<std::wstring>& args) {
  std::wstring verb = Lower(rawVerb);
  auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::wstring(); };
  if (verb == L"target") {
    HWND h = nullptr;
    long id = 0;
    if (!args.empty() && ParseInt(args[0], id))
      h = reinterpret_cast<HWND>(static_cast<UINT_PTR>(id));
    else if (!args.empty())
      h = FindWindowW(nullptr, args[0].c_str());
    // A child window by its title (a dialog bar inside the frame): the first in window order.
    if (!h && !args.empty()) h = FindDescendantByTitle(GetDesktopWindow(), args[0]);
    if (!h || !IsWindow(h)) return false;
    E().target = h;
    E().targetOver = tvx_current_modal_dialog();
    return true;
  }
  if (verb == L"wait") {
    long ms = 0;
    if (!ParseInt(arg(0), ms) || ms < 0) return false;
    tvx_wait_pumping(static_cast<DWORD>(ms));
    return true;
  }
  if (verb == L"shellresult") {
    long n = 0;
    if (args.size() != 1 || !ParseInt(args[0], n)) return false;
    tvx_shell_set_next_result(static_cast<int>(n));
    return true;
  }
  if (verb == L"move" && Lower(arg(0)) == L"dialog") {
    // "move dialog X,Y": the open modal dialog's top-left corner to the screen point.
    HWND dlg = tvx_current_modal_dialog();
    std::wstring where = arg(1);
    size_t comma = where.find(L',');
    long x = 0, y = 0;
    if (!dlg || args.size() != 2 || comma == std::wstring::npos || !ParseInt(where.substr(0, comma), x) ||
        !ParseInt(where.substr(comma + 1), y))
      return false;
    return SetWindowPos(dlg, nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  bool windowDone = false;
  if (tvx_ui_window_directive(verb, args, &windowDone)) return windowDone;
  HWND top = TargetTop();
  bool windowVerb = verb == L"ok" || verb == L"cancel" || verb == L"close" || verb == L"menu" || verb == L"key" ||
                    verb == L"esc" || verb == L"type";
  if (!top && windowVerb) return false;
  if (verb == L"ok" || verb == L"cancel") {
    int id = verb == L"ok" ? IDOK : IDCANCEL;
    HWND btn = GetDlgItem(top, id);
    if (btn && !IsWindowEnabled(btn)) return false;
    SendMessageW(top, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
    tvx_pump_messages();
    return true;
  }
  if (verb == L"close") {
    SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  if (verb == L"menu") return ChooseMenuCommand(top, arg(0));
  if (verb == L"key" || verb == L"esc") {
    // A key to the window with the focus inside the target (the editor's own "key" outside dialogs).
    HWND focus = GetFocus();
    if (!focus || (focus != top && !IsChild(top, focus))) focus = top;
    int vk = verb == L"esc" ? VK_ESCAPE : KeyFromName(arg(0));
    if (vk < 0) return false;
    MSG m{focus, WM_KEYDOWN, static_cast<WPARAM>(vk), 1, GetTickCount(), {0, 0}};
    if (!PreTranslate(&m)) DispatchMessageW(&m);
    tvx_pump_messages();
    return true;
  }
  if (verb == L"type") {
    // Text committed into the control with the focus inside the target, one character each, as an
    // input method commits it; a control that takes no characters (a button) refuses it.
    HWND focus = GetFocus();
    if (!focus || (focus != top && !IsChild(top, focus))) return false;
    if (HWND edit = ComboEdit(focus)) focus = edit;
    LRESULT code = SendMessageW(focus, WM_GETDLGCODE, 0, 0);
    if (args.empty() || !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
    std::wstring text;
    for (std::size_t k = 0; k < args.size(); ++k) text += (k ? L" " : L"") + args[k];
    for (wchar_t ch : text) {
      if (!IsWindow(focus)) break;
      MSG c{focus, WM_CHAR, static_cast<WPARAM>(ch), 1, GetTickCount(), {0, 0}};
      if (!PreTranslate(&c)) DispatchMessageW(&c);
    }
    tvx_pump_messages();
    return true;
  }
  if (args.empty()) return false;
  // Without a modal dialog or a chosen target, a control number names the one shown window that
  // shows it; shown in two, the event is refused rather than sent to either.
  long id = 0;
  if (!tvx_current_modal_dialog() && !(E().target && IsWindow(E().target)) && ParseInt(args[0], id)) {
    std::vector<HWND> holders = HoldersOfId(id);
    if (holders.size() > 1) {
      std::wstring line = L"[UI] control " + args[0] + L" is shown in more than one window:";
      for (HWND h : holders) line += L" \"" + tvx_window_text(h) + L"\"";
      line += L"; choose one with >> target \"<caption>\"";
      tvx_ui_note(line);
      return false;
    }
    if (holders.size() == 1) top = holders[0];
  }
  if (!top) return false;
  HWND ctl = top == tvx_current_modal_dialog() ? FindModalControl(top, args[0]) : FindControl(top, args[0]);
  if (!ctl) return false;
  // An extended combo box is driven through its inner combo box.
  if (IsCls(ctl, L"ComboBoxEx32"))
    if (HWND inner = reinterpret_cast<HWND>(SendMessageW(ctl, CBEM_GETCOMBOCONTROL, 0, 0))) ctl = inner;
  bool ok = false;
  if (verb == L"press") {
    ok = PressButton(ctl);
  } else if (verb == L"set") {
    // With the focus in the host's own windows (a command moved it to the drawing), typing into a
    // panel's text box needs the user's click into it first: the box takes the focus.
    HWND box = IsCls(ctl, L"Edit") ? ctl : ComboEdit(ctl);
    HWND focus = GetFocus(), main = tvx_host_windows().mainFrame;
    bool inHost = focus && main && (focus == main || IsChild(main, focus)) && focus != top && !IsChild(top, focus);
    if (args.size() >= 2 && box && inHost && IsWindowVisible(box) && IsWindowEnabled(box)) {
      SetFocus(box);
      tvx_pump_messages();
      if (!IsWindow(ctl)) return false;
    }
    ok = args.size() >= 2 && SetControl(ctl, args[1]);
  } else if (verb == L"check") {
    long n = 1;
    if (args.size() >= 2 && !ParseInt(args[1], n)) return false;
    ok = SetControl(ctl, std::to_wstring(n));
  } else if (verb == L"select") {
    bool add = args.size() == 3 && Lower(args[2]) == L"add";
    if (args.size() != 2 && !add) return false;
    ok = SelectItem(ctl, args[1], false, add);
  } else if (verb == L"dblclick") {
    ok = args.size() >= 2 ? SelectItem(ctl, args[1], true) : false;
  } else if (verb == L"rclick") {
    // The item (when named) is chosen first, as the right button does in lists and trees.
    if (args.size() >= 2 && !SelectItem(ctl, args[1], false)) return false;
    ok = RightClick(ctl);
  } else if (verb == L"coldrag") {
    ok = args.size() >= 3 && DragColumn(ctl, args[1], args[2]);
  } else if (verb == L"tooltip") {
    tvx_ui_note(L"[UI] tooltip " + args[0] + L": " + tvx_tooltip_text(ctl));
    ok = true;
  } else if (verb == L"focus") {
    // A combo box hands the focus on to its edit, so the focus inside the control counts too.
    SetFocus(ctl);
    HWND now = GetFocus();
    ok = now == ctl || (now && IsChild(ctl, now));
  } else if (verb == L"vkey") {
    int vk = KeyFromName(arg(1));
    if (vk < 0) return false;
    SetFocus(ctl);
    if (HWND edit = ComboEdit(ctl)) ctl = edit;
    MSG m{ctl, WM_KEYDOWN, static_cast<WPARAM>(vk), 1, GetTickCount(), {0, 0}};
    if (!PreTranslate(&m)) DispatchMessageW(&m);
    // Only a key that types a character sends one, as the message loop translates it.
    if (wchar_t ch = tvx_key_char(vk, (GetKeyState(VK_SHIFT) & 0x8000) != 0); ch && IsWindow(ctl)) {
      MSG c{ctl, WM_CHAR, static_cast<WPARAM>(ch), 1, GetTickCount(), {0, 0}};
      if (!PreTranslate(&c)) DispatchMessageW(&c);
    }
    MSG u{ctl, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001), GetTickCount(), {0, 0}};
    if (!PreTranslate(&u)) DispatchMessageW(&u);
    ok = true;
  } else if (verb == L"edit") {
    // edit ID ROW COL TEXT: in-place label edit of a list control (or a grid).
    long row = 0, col = 0;
    if (args.size() < 4 || !ParseInt(args[1], row) || !ParseInt(args[2], col)) return false;
    ok = SendMessageW(ctl, 0x7F01 /* TVXM_INPLACEEDIT */, MAKEWPARAM(row, col),
                      reinterpret_cast<LPARAM>(args[3].c_str())) != 0;
  } else {
    return false;
  }
  tvx_pump_messages();
  return ok;
}
