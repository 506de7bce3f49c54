// Menus: items with state, menus as data, the system menu, popup menus answered by the stream.
#include "mfc/menu.h"

#include <algorithm>
#include <map>
#include <memory>

#include "mfc/resources.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"

namespace {

// Keeps menus as plain records in one process-wide table keyed by made-up handles, and implements
// the Win32 menu calls and the CMenu wrapper on top of it. A sub-menu is a separate record that
// its parent item refers to by handle, so lookups by command and destruction walk down through
// those handles. Menus come from code, from resource data or, for system menus, from a fixed list
// built on demand. Nothing is shown for a popup: tracking notifies the owner, takes a scripted
// answer, resolves it to an enabled item and returns or posts the command. Wrappers are either
// permanent, registered by Attach, or temporary, made by FromHandle and freed with the menu.
struct MenuItem {
  UINT flags = 0;  // MF_* (type and state)
  UINT id = 0;
  HMENU sub = nullptr;
  std::wstring text;
  ULONG_PTR data = 0;
  bool radio = false;
};

// The default item is held as a command id, with -1 for none.
struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
  UINT defaultItem = static_cast<UINT>(-1);
};

// A temporary wrapper never owns its menu: it lets go of the handle before it is freed.
struct TempMenuFree {
  // Clearing the handle keeps ~CMenu from destroying a menu the wrapper merely refers to, and from
  // going back into the tables while they are being torn down at exit.
  void operator()(CMenu* c) const {
    c->m_hMenu = nullptr;
    delete c;
  }
};

// Wrappers in permanent belong to their creators, so the map holds bare pointers; those in temps
// are owned here.
struct Menus {
  std::map<UINT_PTR, Menu> menus;
  UINT_PTR next = 0x40000;
  std::map<HWND, HMENU> systemMenus;
  std::map<HMENU, CMenu*> permanent;
  // Temporary wrappers, freed with their menu or at exit.
  std::map<HMENU, std::unique_ptr<CMenu, TempMenuFree>> temps;
};

Menus& M() {
  static Menus m;
  return m;
}

// Map nodes do not move, so the pointer stays valid while other menus are created, until this menu
// is destroyed.
Menu* Get(HMENU h) {
  auto it = M().menus.find(reinterpret_cast<UINT_PTR>(h));
  return it == M().menus.end() ? nullptr : &it->second;
}

// Handles count up in steps of 4 (0x40000, 0x40004, ...) and are not recycled on destruction, so a
// stale handle fails the lookup instead of reaching a newer menu.
HMENU NewMenu(bool popup) {
  Menus& m = M();
  HMENU h = reinterpret_cast<HMENU>(m.next);
  m.next += 4;
  m.menus[reinterpret_cast<UINT_PTR>(h)].popup = popup;
  return h;
}

// Finds an item by command (searching sub-menus) or by position.
MenuItem* FindItem(HMENU menu, UINT pos, UINT flags, Menu** owner = nullptr, int* index = nullptr) {
  Menu* m = Get(menu);
  if (!m) return nullptr;
  // A position counts in this menu alone; the search by command below goes depth first and the
  // first match wins.
  if (flags & MF_BYPOSITION) {
    if (pos >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = static_cast<int>(pos);
    return &m->items[pos];
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    // Items that open a sub-menu are not matched by id, and neither are separators. The owner
    // reported is the menu that really holds the item, which may be a nested one; callers need it
    // to insert or erase.
    if (!it.sub && it.id == pos && !(it.flags & MF_SEPARATOR)) {
      if (owner) *owner = m;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
    if (it.sub)
      if (MenuItem* found = FindItem(it.sub, pos, flags, owner, index)) return found;
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  MenuItem it;
  // MF_BYPOSITION tells how to find the place and is not part of the item's state.
  it.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP)
    it.sub = reinterpret_cast<HMENU>(idOrPopup);
  else
    it.id = static_cast<UINT>(idOrPopup);
  if (flags & MF_OWNERDRAW)
    it.data = reinterpret_cast<ULONG_PTR>(text);
  else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text)
    it.text = text;
  return it;
}

// Recursive: each sub-menu is built before its parent item is appended, because AppendMenuW
// refuses a popup handle that does not exist yet.
HMENU Build(const std::vector<TvxMenuItem>& items, bool popup) {
  HMENU h = NewMenu(popup);
  for (const TvxMenuItem& i : items) {
    if (!i.popup.empty()) {
      AppendMenuW(h, MF_POPUP | i.flags, reinterpret_cast<UINT_PTR>(Build(i.popup, true)), i.text.c_str());
    } else if (i.text.empty() && i.id == 0) {
      // An entry with neither text, id nor children stands for a separator.
      AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(h, MF_STRING | i.flags, i.id, i.text.c_str());
    }
  }
  return h;
}

// "閉じる(&C)\tAlt+F4" becomes "閉じる(C)": the shortcut after the tab goes, the bracketed letter stays.
std::wstring Plain(const std::wstring& s) {
  std::wstring t;
  for (wchar_t c : s) {
    if (c == L'\t') break;
    if (c != L'&') t += c;
  }
  return t;
}

// A command id by number, or by the item's text without '&' and shortcut; searches sub-menus.
bool ResolveChoice(HMENU menu, const std::wstring& ref, UINT& id) {
  wchar_t* end = nullptr;
  // Base 0 accepts "16" and "0x10" alike, but reads "010" as octal 8. The whole string must be
  // numeric, otherwise it is compared as text.
  long n = std::wcstol(ref.c_str(), &end, 0);
  if (!ref.empty() && end && *end == 0) {
    // A number is accepted without looking in the menu; TrackPopupMenu checks afterwards that such
    // an item exists.
    id = static_cast<UINT>(n);
    return true;
  }
  Menu* m = Get(menu);
  if (!m) return false;
  for (MenuItem& it : m->items) {
    if (it.sub) {
      if (ResolveChoice(it.sub, ref, id)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && Plain(it.text) == ref) {
      id = it.id;
      return true;
    }
  }
  return false;
}

}  // namespace

HMENU CreateMenu() {
  return NewMenu(false);
}
HMENU CreatePopupMenu() {
  return NewMenu(true);
}
BOOL IsMenu(HMENU menu) {
  return Get(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = Get(menu);
  if (!m) return FALSE;
  // The sub-menu handles are copied out first, since erasing the record frees the item list they
  // are read from.
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.sub) subs.push_back(it.sub);
  M().menus.erase(reinterpret_cast<UINT_PTR>(menu));
  // Frees the temporary wrapper too, so a pointer obtained from FromHandle is dead after this.
  M().temps.erase(menu);
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  Menu* m = Get(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup))) return FALSE;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  Menu* m = Get(menu);
  if (!m) return FALSE;
  std::size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    // -1 or a position past the end appends.
    if (pos != static_cast<UINT>(-1)) at = std::min<std::size_t>(pos, m->items.size());
  } else {
    Menu* owner = nullptr;
    int index = -1;
    if (!FindItem(menu, pos, MF_BYCOMMAND, &owner, &index)) return FALSE;
    // Inserts before the found item in the menu that contains it, so a command inside a sub-menu
    // places the new item in that sub-menu.
    owner->items.insert(owner->items.begin() + index, MakeItem(flags, idOrPopup, text));
    return TRUE;
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, idOrPopup, text));
  return TRUE;
}

// The item is replaced whole: state, data and radio mark not given in the new arguments are lost.
// A previous sub-menu is detached but not destroyed.
BOOL ModifyMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  MenuItem* it = FindItem(menu, pos, flags);
  if (!it) return FALSE;
  *it = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

namespace {
BOOL RemoveItem(HMENU menu, UINT pos, UINT flags, bool destroy) {
  Menu* owner = nullptr;
  int index = -1;
  MenuItem* it = FindItem(menu, pos, flags, &owner, &index);
  if (!it) return FALSE;
  // Saved before the erase, which invalidates the item pointer.
  HMENU sub = it->sub;
  owner->items.erase(owner->items.begin() + index);
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}
}  // namespace

// Destroys the item's sub-menu along with it, whereas RemoveMenu leaves the sub-menu alive for the
// caller to reuse or destroy.
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
  return RemoveItem(menu, pos, flags, true);
}
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
  return RemoveItem(menu, pos, flags, false);
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = Get(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = Get(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<std::size_t>(pos)];
  // A sub-menu has no command id and gives -1, the same as a bad position; a separator gives 0.
  if (it.sub) return static_cast<UINT>(-1);
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = Get(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[static_cast<std::size_t>(pos)].sub;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  MenuItem* it = FindItem(menu, id, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT st = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP |
                         MF_DEFAULT | MF_HILITE);
  // For a sub-menu the item count goes above the low byte: three plain items give 0x300 | MF_POPUP
  // = 0x310. Flags beyond the low byte are masked off first so they cannot mix with the count.
  if (it->sub) st = (st & 0xFF) | (static_cast<UINT>(GetMenuItemCount(it->sub)) << 8) | MF_POPUP;
  return st;
}

int GetMenuStringW(HMENU menu, UINT id, LPWSTR buf, int max, UINT flags) {
  MenuItem* it = FindItem(menu, id, flags);
  if (!it) return 0;
  // Without a buffer the result is the full length, which CMenu::GetMenuString uses to size its
  // own.
  if (!buf || max <= 0) return static_cast<int>(it->text.size());
  // One place is kept for the terminator: max 5 copies at most 4 characters.
  std::size_t n = std::min(it->text.size(), static_cast<std::size_t>(max - 1));
  std::wmemcpy(buf, it->text.c_str(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

UINT EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  MenuItem* it = FindItem(menu, id, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are cleared before the new ones are set, so MF_ENABLED, which is 0, enables the
  // item.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
  MenuItem* it = FindItem(menu, id, flags);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  // A plain check mark replaces a radio mark.
  it->radio = false;
  return old;
}

// Marks one item of a group and clears the others: first 10, last 12, check 11 leaves 11 marked
// and 10 and 12 clear. The return value tells whether the item to check was met in the range.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  Menu* m = Get(menu);
  if (!m) return FALSE;
  bool found = false;
  if (flags & MF_BYPOSITION) {
    for (UINT i = first; i <= last && i < m->items.size(); ++i) {
      MenuItem& it = m->items[i];
      bool on = i == check;
      it.flags = on ? (it.flags | MF_CHECKED) : (it.flags & ~MF_CHECKED);
      it.radio = on;
      found = found || on;
    }
    return found;
  }
  for (MenuItem& it : m->items) {
    // By command, the group is looked for in this menu alone; sub-menus are not entered.
    if (it.sub || it.id < first || it.id > last) continue;
    bool on = it.id == check;
    it.flags = on ? (it.flags | MF_CHECKED) : (it.flags & ~MF_CHECKED);
    it.radio = on;
    found = found || on;
  }
  return found;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos) {
  Menu* m = Get(menu);
  if (!m) return FALSE;
  // A position is turned into the id at that moment, so later insertions do not shift the default.
  m->defaultItem = byPos ? (item < m->items.size() ? m->items[item].id : static_cast<UINT>(-1)) : item;
  return TRUE;
}

// The bits MIIM_STATE reads and writes; the highlight is one of them, so a caller can take it off.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE;

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPMENUITEMINFO info) {
  MenuItem* it = FindItem(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
    info->fType = (it->flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) | (it->radio ? MFT_RADIOCHECK : 0);
  if (info->fMask & MIIM_STATE) info->fState = it->flags & kStateBits;
  if (info->fMask & MIIM_ID) info->wID = it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch > 0) {
      std::size_t n = std::min(it->text.size(), static_cast<std::size_t>(info->cch - 1));
      std::wmemcpy(info->dwTypeData, it->text.c_str(), n);
      info->dwTypeData[n] = 0;
    }
    // Reports the full text length even if the copy was cut short, or if no buffer was given and
    // the caller is asking for the size.
    info->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* info) {
  MenuItem* it = FindItem(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !info) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
    it->flags = (it->flags & ~(MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) |
                (info->fType & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP));
    it->radio = (info->fType & MFT_RADIOCHECK) != 0;
  }
  if (info->fMask & MIIM_STATE) it->flags = (it->flags & ~kStateBits) | (info->fState & kStateBits);
  if (info->fMask & MIIM_ID) it->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it->sub = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
  // The type was applied above, so this test sees the new type: an item just made owner-drawn
  // keeps its old text.
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData && !(it->flags & MF_OWNERDRAW))
    it->text = info->dwTypeData;
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  // Child windows are treated as having no menu bar, here and in SetMenu.
  return r && !(r->style & WS_CHILD) ? r->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r || (r->style & WS_CHILD)) return FALSE;
  r->menu = menu;
  // The menu bar takes part in the window's frame, so the non-client area is recomputed after the
  // change.
  tvx::ui::RecalcNonClient(hwnd);
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!tvx::ui::Get(hwnd)) return nullptr;
  auto& sm = M().systemMenus;
  auto it = sm.find(hwnd);
  // Reverting drops the window's copy along with any edits and returns null; the next call without
  // revert builds a fresh one.
  if (revert) {
    if (it != sm.end()) {
      DestroyMenu(it->second);
      sm.erase(it);
    }
    return nullptr;
  }
  // The cached handle is checked because a caller may have destroyed the menu directly; it is then
  // rebuilt.
  if (it != sm.end() && IsMenu(it->second)) return it->second;
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, SC_RESTORE, L"元のサイズに戻す(&R)");
  AppendMenuW(m, MF_STRING, SC_MOVE, L"移動(&M)");
  AppendMenuW(m, MF_STRING, SC_SIZE, L"サイズ変更(&S)");
  AppendMenuW(m, MF_STRING, SC_MINIMIZE, L"最小化(&N)");
  AppendMenuW(m, MF_STRING, SC_MAXIMIZE, L"最大化(&X)");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING, SC_CLOSE, L"閉じる(&C)\tAlt+F4");
  sm[hwnd] = m;
  return m;
}

HMENU LoadMenuW(HINSTANCE inst, LPCWSTR name) {
  // Resources are found by number, so a name given as a string yields null.
  if (!name || !IS_INTRESOURCE(name)) return nullptr;
  const std::vector<TvxMenuItem>* items =
      tvx_find_menu(inst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
  if (!items) return nullptr;
  return Build(*items, false);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
  if (!IsMenu(menu)) return FALSE;
  if (owner && !tvx::ui::Get(owner)) return FALSE;
  if (owner) {
    // Sent synchronously before the answer is resolved, so the owner can add, enable or grey items
    // and the choice is judged against the updated menu.
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  UINT chosen = 0;
  std::vector<std::wstring> args;
  if (tvx_ui_take_answer(L"menu", args) && !args.empty()) {
    UINT id = 0;
    // Id 0 counts as no choice, since 0 is also what TPM_RETURNCMD returns when nothing was
    // picked.
    if (ResolveChoice(menu, args[0], id) && id != 0) {
      UINT st = GetMenuState(menu, id, MF_BYCOMMAND);
      if (st == static_cast<UINT>(-1))
        tvx_ui_note(L"[UI] menu item not found: " + args[0]);
      else if (st & (MF_GRAYED | MF_DISABLED))
        tvx_ui_note(L"[UI] menu item greyed: " + args[0]);
      else
        chosen = id;
    }
  }
  // The handlers above may have destroyed the owner, so it is looked up again.
  if (owner && tvx::ui::Get(owner)) SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Posted, not sent: the command runs after this function has returned to its caller.
  if (chosen && owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*) {
  return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

// ---- CMenu -------------------------------------------------------------------------------------
CMenu::~CMenu() {
  if (m_hMenu) {
    // Unregistered before the menu goes, so FromHandle cannot return this dying object.
    M().permanent.erase(m_hMenu);
    ::DestroyMenu(m_hMenu);
  }
}

// A permanent wrapper wins over a temporary one; repeated calls for the same handle return the
// same temporary object while the menu lives.
CMenu* CMenu::FromHandle(HMENU h) {
  if (!h || !IsMenu(h)) return nullptr;
  Menus& m = M();
  auto p = m.permanent.find(h);
  if (p != m.permanent.end()) return p->second;
  auto& t = m.temps[h];
  if (!t) {
    t.reset(new CMenu);
    t->m_hMenu = h;
  }
  return t.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU h) {
  auto p = M().permanent.find(h);
  return p == M().permanent.end() ? nullptr : p->second;
}

// Searches sub-menus as well, but just those reachable from a menu with a permanent wrapper.
CMenu* CMenu::FindOwnerOfItem(UINT id) {
  for (auto& kv : M().permanent)
    if (FindItem(kv.first, id, MF_BYCOMMAND)) return kv.second;
  return nullptr;
}

BOOL CMenu::Attach(HMENU h) {
  // Also catches a failed load: LoadMenu passes the null handle straight in and gets FALSE.
  if (!IsMenu(h)) return FALSE;
  m_hMenu = h;
  M().permanent[h] = this;
  return TRUE;
}

// The menu itself survives; the caller is now responsible for it.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) M().permanent.erase(h);
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::LoadMenu(UINT id) {
  return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}
BOOL CMenu::LoadMenu(LPCWSTR name) {
  return Attach(::LoadMenuW(AfxGetResourceHandle(), name));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach runs first and clears the handle, so the destructor will not destroy the menu a second
  // time.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT id, CString& s, UINT flags) const {
  int n = ::GetMenuStringW(m_hMenu, id, nullptr, 0, flags);
  // The extra character holds the terminator written by the second call and is trimmed off
  // afterwards. An item that is not found gives length 0 and an empty string.
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  ::GetMenuStringW(m_hMenu, id, buf.data(), n + 1, flags);
  buf.resize(static_cast<std::size_t>(n));
  s = buf;
  return n;
}
