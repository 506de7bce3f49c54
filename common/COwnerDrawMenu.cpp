/*
 * Links the host's item ids with rectangles: DrawItem files a rectangle under the reported id, and
 * GetItemRect turns a position into the same id through GetItemIdAt to find it again. A position
 * therefore has no rectangle until a full draw of its item has been requested. Measuring does not
 * touch the map; it needs the owner window, set beforehand, for its device context.
 */
#include "COwnerDrawMenu.h"

COwnerDrawMenu::COwnerDrawMenu() {
  m_mapItemRects.InitHashTable(17);
}

COwnerDrawMenu::~COwnerDrawMenu() {
  m_mapItemRects.RemoveAll();
  DestroyMenu();
}

UINT COwnerDrawMenu::GetItemIdAt(int pos) const {
  if (!m_hMenu) return static_cast<UINT>(-1);
  // The handle is cut to the width of a UINT, which is also the width of itemID and of the map's
  // key.
  if (HMENU sub = ::GetSubMenu(m_hMenu, pos)) return static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub));
  return ::GetMenuItemID(m_hMenu, pos);
}

// A pop-up item is reported under its sub-menu handle, which a lookup by command does not find.
CString COwnerDrawMenu::ItemText(UINT id) const {
  CString text;
  if (!m_hMenu) return text;
  int n = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < n; ++pos)
    if (GetItemIdAt(pos) == id) {
      GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
      return text;
    }
  // A search by command also goes into sub-menus, so a nested item that no position here matches
  // can still get its text.
  GetMenuString(id, text, MF_BYCOMMAND);
  return text;
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !(dis->itemAction & ODA_DRAWENTIRE)) return;
  CRect rc(dis->rcItem);
  rc.top += m_nItemOffset;
  rc.bottom += m_nItemOffset;
  m_mapItemRects.SetAt(dis->itemID, rc);
}

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  if (!m_hOwnerWnd || !::IsWindow(m_hOwnerWnd)) {
    mis->itemWidth = static_cast<UINT>(::GetSystemMetrics(SM_CXMENUSIZE));
    mis->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENUSIZE));
    return;
  }
  CString text = ItemText(mis->itemID);
  HDC dc = ::GetDC(m_hOwnerWnd);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz{};
  ::GetTextExtentPoint32W(dc, text, text.GetLength(), &sz);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hOwnerWnd, dc);
  mis->itemWidth = static_cast<UINT>(sz.cx);
  mis->itemHeight = static_cast<UINT>(sz.cy);
}

void COwnerDrawMenu::GetItemRect(int pos, LPRECT rect) const {
  if (!m_hMenu || !rect) return;
  CRect found;
  if (m_mapItemRects.Lookup(GetItemIdAt(pos), found)) *rect = found;
}

BOOL COwnerDrawMenu::IsItemEnabled(int pos) const {
  if (!m_hMenu) return FALSE;
  // For a pop-up the state also holds the item count in its high-order byte; the mask below reads
  // low bits alone.
  UINT state = ::GetMenuState(m_hMenu, static_cast<UINT>(pos), MF_BYPOSITION);
  if (state == static_cast<UINT>(-1)) return FALSE;
  return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}
