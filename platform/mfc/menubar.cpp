// The menu bar as the window manager lays it out and paints it.
#include "mfc/menubar.h"

#include <algorithm>
#include <set>
#include <string>

#include "mfc/afxwin.h"
#include "mfc/gdi.h"

namespace {
// Membership is the whole state: setting the flag twice or clearing an absent handle changes
// nothing.
std::set<HWND>& StayActive() {
  static std::set<HWND> s;
  return s;
}
}  // namespace

BOOL DrawMenuBar(HWND hwnd) {
  HMENU menu = GetMenu(hwnd);
  if (!menu || !IsMenu(menu)) return FALSE;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  // Adjusting an empty rectangle yields the frame's own thickness, with left and top negative. The
  // menu argument is FALSE, so top covers the border and caption without a menu row. With left -8,
  // top -31 and right 8, a window 400 wide gets a bar from x 8 to 392, starting at y 31.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int x = -frame.left;
  int top = -frame.top;
  int bottom = top + GetSystemMetrics(SM_CYMENU);
  int right = (wr.right - wr.left) - frame.right;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return FALSE;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int n = GetMenuItemCount(menu);
  for (int pos = 0; pos < n; ++pos) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    // An item that cannot be read takes no room, as x stays where it was.
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info)) continue;
    UINT id = info.hSubMenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu)) : info.wID;
    UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    if (info.fType & MFT_OWNERDRAW) {
      // The window fills in itemWidth during this send. Left unanswered it stays 0, and the item
      // is drawn in an empty rectangle.
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, id, 0, 0, info.dwItemData};
      SendMessageW(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      RECT rc{x, top, x + static_cast<int>(mis.itemWidth), bottom};
      UINT ods = 0;
      if (state & MF_GRAYED) ods |= ODS_GRAYED;
      if (state & MF_DISABLED) ods |= ODS_DISABLED;
      if (state & MF_HILITE) ods |= ODS_SELECTED;
      DRAWITEMSTRUCT dis{ODT_MENU,       0, id, ODA_DRAWENTIRE, ods, reinterpret_cast<HWND>(menu), dc, rc,
                         info.dwItemData};
      SendMessageW(hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      x = rc.right;
    } else {
      // Ampersands are dropped before measuring, so "&File" takes the width of "File".
      std::wstring plain;
      for (const wchar_t* p = text; *p; ++p)
        if (*p != L'&') plain += *p;
      SIZE sz{};
      GetTextExtentPoint32W(dc, plain.c_str(), static_cast<int>(plain.size()), &sz);
      // A text 30 wide starting at x 8 ends at 50, where the next item begins. Text items are cut
      // at the frame's inner right edge.
      RECT rc{x, top, std::min(right, x + sz.cx + 12), bottom};
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor((state & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
      DrawTextW(dc, plain.c_str(), static_cast<int>(plain.size()), &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      x = rc.right;
    }
  }
  // The old font goes back before the DC is released.
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);
  return TRUE;
}

void tvx_set_stay_active(HWND hwnd, bool on) {
  if (on)
    StayActive().insert(hwnd);
  else
    StayActive().erase(hwnd);
}

bool tvx_stay_active(HWND hwnd) {
  return StayActive().count(hwnd) != 0;
}

// The :: is needed because the member hides the global function of the same name.
void CWnd::DrawMenuBar() {
  ::DrawMenuBar(m_hWnd);
}
