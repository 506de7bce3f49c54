// Menus: HMENU objects with items (command, popup, separator, owner-drawn), check/grey/radio state,
// menus as data per module, the system menu, and TrackPopupMenu answered from the event stream.
#pragma once

#include <string>
#include <vector>

#include "mfc/afxwin.h"

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED
#define MFS_DEFAULT MF_DEFAULT
#define MFS_HILITE MF_HILITE
#define MFS_UNHILITE 0x00000000L
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_DATA 0x00000020
#define MIIM_TYPE 0x00000010
#define MIIM_STRING 0x00000040
#define MIIM_FTYPE 0x00000100
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define SC_SEPARATOR 0xF00F

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOW;
using LPMENUITEMINFO = MENUITEMINFOW*;

TVX_PLATFORM_API HMENU CreateMenu();
TVX_PLATFORM_API HMENU CreatePopupMenu();
TVX_PLATFORM_API BOOL DestroyMenu(HMENU menu);
TVX_PLATFORM_API BOOL IsMenu(HMENU menu);
TVX_PLATFORM_API BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
#define AppendMenu AppendMenuW
TVX_PLATFORM_API BOOL InsertMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
#define InsertMenu InsertMenuW
TVX_PLATFORM_API BOOL ModifyMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
#define ModifyMenu ModifyMenuW
TVX_PLATFORM_API BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
TVX_PLATFORM_API BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
TVX_PLATFORM_API int GetMenuItemCount(HMENU menu);
TVX_PLATFORM_API UINT GetMenuItemID(HMENU menu, int pos);
TVX_PLATFORM_API HMENU GetSubMenu(HMENU menu, int pos);
TVX_PLATFORM_API UINT GetMenuState(HMENU menu, UINT id, UINT flags);
TVX_PLATFORM_API int GetMenuStringW(HMENU menu, UINT id, LPWSTR buf, int max, UINT flags);
#define GetMenuString GetMenuStringW
TVX_PLATFORM_API UINT EnableMenuItem(HMENU menu, UINT id, UINT flags);
TVX_PLATFORM_API DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);
TVX_PLATFORM_API BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
TVX_PLATFORM_API BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos);
TVX_PLATFORM_API BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPMENUITEMINFO info);
TVX_PLATFORM_API BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* info);
#define GetMenuItemInfo GetMenuItemInfoW
#define SetMenuItemInfo SetMenuItemInfoW
TVX_PLATFORM_API HMENU GetMenu(HWND hwnd);
TVX_PLATFORM_API BOOL SetMenu(HWND hwnd, HMENU menu);
TVX_PLATFORM_API HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Loads the menu resource of a module (see mfc/resources.h).
TVX_PLATFORM_API HMENU LoadMenuW(HINSTANCE inst, LPCWSTR name);
#define LoadMenu LoadMenuW
// Shows a popup menu: the answer is the next "menu" event of the stream (a command id, or the item's
// text; "menu 0" or no event dismisses it). With TPM_RETURNCMD the id is returned, otherwise
// WM_COMMAND is posted... sent to the owner and TRUE returned. A greyed item cannot be chosen.
TVX_PLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                     const RECT* rect);
TVX_PLATFORM_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);

class TVX_PLATFORM_API CMenu : public CObject {
 public:
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu() override;
  // Called on an object only: a CMenu* that may be null (GetSubMenu, FromHandle) is tested by
  // its caller, since a call through a null pointer is undefined whatever the body checks.
  operator HMENU() const { return m_hMenu; }  // NOLINT
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU h);
  static CMenu* FromHandlePermanent(HMENU h);
  // The permanent CMenu whose menu (or a sub-menu of it) holds an item with this command id.
  static CMenu* FindOwnerOfItem(UINT id);
  BOOL Attach(HMENU h);
  HMENU Detach();
  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(LPCWSTR name);
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr) {
    return ::AppendMenuW(m_hMenu, flags, id, text);
  }
  BOOL InsertMenu(UINT pos, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr) {
    return ::InsertMenuW(m_hMenu, pos, flags, id, text);
  }
  BOOL ModifyMenu(UINT pos, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr) {
    return ::ModifyMenuW(m_hMenu, pos, flags, id, text);
  }
  BOOL DeleteMenu(UINT pos, UINT flags) { return ::DeleteMenu(m_hMenu, pos, flags); }
  BOOL RemoveMenu(UINT pos, UINT flags) { return ::RemoveMenu(m_hMenu, pos, flags); }
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
  UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
  int GetMenuString(UINT id, CString& s, UINT flags) const;
  int GetMenuString(UINT id, LPWSTR buf, int max, UINT flags) const {
    return ::GetMenuStringW(m_hMenu, id, buf, max, flags);
  }
  CMenu* GetSubMenu(int pos) const { return FromHandle(::GetSubMenu(m_hMenu, pos)); }
  UINT EnableMenuItem(UINT id, UINT flags) { return ::EnableMenuItem(m_hMenu, id, flags); }
  UINT CheckMenuItem(UINT id, UINT flags) { return ::CheckMenuItem(m_hMenu, id, flags); }
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
    return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
  }
  BOOL SetDefaultItem(UINT item, BOOL byPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPos); }
  BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPos = FALSE) const {
    return ::GetMenuItemInfoW(m_hMenu, item, byPos, info);
  }
  BOOL SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL byPos = FALSE) {
    return ::SetMenuItemInfoW(m_hMenu, item, byPos, info);
  }
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
  }
  // Owner-drawn items.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};

// Menus as data: one entry per item; a popup holds its children. Registered per module with
// tvx_register_menu (mfc/resources.h).
struct TvxMenuItem {
  std::wstring text;  // empty with id 0: a separator
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED, MF_OWNERDRAW ...
  std::vector<TvxMenuItem> popup;
};
