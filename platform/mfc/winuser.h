// The OS window API as the product calls it: messages, styles, structures and the window
// functions over the headless window tree (see mfc/README.md).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/crt.h"
#include "win/keyboard.h"
#include "win/wintypes.h"

// ---- Messages ------------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
// lParam points to a structure owned by the sender, so this message has to be sent and not posted:
// a posted pointer could be read after the sender's data is gone.
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
// CWnd::OnWndMsg reads lParam as the old style value itself and wParam as the index that changed,
// then builds the STYLESTRUCT for the handler. A sender must pass the number, not a pointer.
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
// Comes after WM_DESTROY as the last message of a window. CWnd::OnNcDestroy relies on that: it
// drops the handle there and lets the object delete itself.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
// The point in lParam is in screen coordinates, and the answer is one of the HT codes below.
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
// WM_KEYFIRST and WM_KEYLAST are the inclusive ends of a filter range for PeekMessage and
// GetMessage. 0x0100 to 0x0109 takes the key and character messages, but not the composition
// messages, which start at 0x010D.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_INITDIALOG 0x0110
// The low word of wParam is the command or control id, the high word is the notification code, and
// lParam is the control's handle or 0 for menus and accelerators. CWnd::OnCommand takes it apart
// in this way.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
// The seven colour messages must stay consecutive and in this order. CWnd::OnWndMsg subtracts this
// first one to get a control type, and OnCtlColor adds it back: WM_CTLCOLORSTATIC gives 0x0138 -
// 0x0132 = 6.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// Unlike the client-area button messages, this one carries screen coordinates. The high word of
// wParam is a signed distance, so it must be cast to short before use: 0xFF88 means -120.
#define WM_MOUSEWHEEL 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_IME_CHAR 0x0286
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
// Numbers from here up to 0x7FFF belong to the window class that receives them, so one value can
// mean different things to different classes. Check the class of the target before sending one.
#define WM_USER 0x0400
#define WM_APP 0x8000
// Works out to 0x7101, which is inside the WM_USER range and below WM_APP.
#define WM_ACAD_KEEPFOCUS (WM_USER + 0x6D01)
// Has the same number as WM_USER itself, so it has this meaning for dialog windows only. The
// answer holds the default button's id in the low word and DC_HASDEFID in the high word when there
// is such a button.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)

// WM_ACTIVATE, WM_SIZE, WM_MOUSEACTIVATE, WM_NCHITTEST
#define WA_INACTIVE 0
// These arrive in the low word of wParam. The high word tells whether the window is minimized, so
// comparing the whole wParam with WA_ACTIVE can fail; OnWndMsg splits the two.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define MA_ACTIVATE 1
#define MA_NOACTIVATE 3
// The two negative codes need a signed comparison; read as an unsigned word, -1 turns into 65535.
#define HTERROR (-2)
// Tells the hit test to go on to the windows underneath that belong to the same thread.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The codes 10 to 17 are the eight sizing edges and corners, without a gap, so a range check can
// recognize a resize border.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTCLOSE 20
// WM_GETDLGCODE
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS: a control that sets either one asks for every key, and the two
// can't be told apart in the answer.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_WANTCHARS 0x0080
// Mouse key state in wParam
#define MK_LBUTTON 0x0001
// These are bits that can be set together, so test them with &: a drag with the left button and
// Shift down gives 0x0005.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// System commands
#define SC_SIZE 0xF000
// The commands are 0x10 apart because Windows uses the low four bits of wParam for itself. Mask
// with 0xFFF0 before comparing: 0xF012 is still SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// ---- Window styles -------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// This is the top bit of a 32-bit style. In the signed style field of CREATESTRUCTW it makes the
// value negative, which is why CWnd::CreateEx casts to LONG on the way in and back to DWORD on the
// way out.
#define WS_POPUP 0x80000000L
// Changes how other values are read: for a child, the menu argument of CreateWindowExW is a
// control id, and coordinates are relative to the parent's client area.
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). A window with just a
// border passes a plain & test, so compare the masked value with the whole of WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. The first
// pair applies to controls, the second to windows with a caption, so look at the kind of window
// before reading them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
// Adds up to 0x00CF0000. WS_OVERLAPPED is 0, so it adds nothing and can't be tested for with &.
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
// Changing this bit through SetWindowLongPtr does not move the window in the order; SetWindowPos
// with HWND_TOPMOST or HWND_NOTOPMOST does that.
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
// Lets keyboard navigation of the dialog go into the children of this window, as nested pages
// need.
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
// A window needs this style before SetLayeredWindowAttributes can work on it.
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOACTIVATE 0x08000000L

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
// Equals 0x48. Both bits have to be present, so compare the masked value with the whole constant
// instead of testing for nonzero.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// ---- ShowWindow, SetWindowPos, GetWindow, window longs ------------------------------------
#define SW_HIDE 0
// Some names share a value (1 for SW_SHOWNORMAL and SW_NORMAL, 3 for SW_SHOWMAXIMIZED and
// SW_MAXIMIZE), so a switch can list just one of each pair.
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// The SWP_NO flags switch parts of the call off. With flags of 0, SetWindowPos moves, resizes and
// reorders the window at once, so a caller that passes zeros as fillers must set the matching
// flags, as CWnd::ModifyStyle does.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Makes the frame be computed again even if the size stays the same. It is needed after a change
// to a style bit that affects the border or caption.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
// The names from here to HWND_MESSAGE are marker values and not windows. HWND_TOP equals null, so
// a null insertAfter moves the window to the top unless SWP_NOZORDER is set.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
#define HWND_DESKTOP (reinterpret_cast<HWND>(0))
#define HWND_BROADCAST (reinterpret_cast<HWND>(0xffff))
#define HWND_MESSAGE (reinterpret_cast<HWND>(-3))

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
// Siblings are listed from top to bottom: next means the window below, previous the one above.
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
// An owner is not a parent: an owned popup is not clipped to its owner and does not appear among
// the owner's children.
#define GW_OWNER 4
#define GW_CHILD 5
// Differs from GetParent, which for an owned popup can return the owner.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Negative indexes select the window's built-in values; indexes from 0 up, such as the DWLP pair,
// are byte offsets into the extra bytes of the window.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA
#define DWLP_MSGRESULT 0
// The offset follows two 8-byte slots, the message result and the dialog procedure: 8 + 8 = 16. It
// holds for 64-bit pointers.
#define DWLP_USER 16

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
// Has an effect only together with RDW_INVALIDATE, and so does RDW_FRAME.
#define RDW_ERASE 0x0004
#define RDW_FRAME 0x0400
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_NOCHILDREN 0x0040

// PeekMessage
#define PM_NOREMOVE 0x0000
// Without this flag the message stays in the queue, so a loop that peeks with PM_NOREMOVE finds
// the same message again.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Layered windows
#define LWA_COLORKEY 0x00000001
// The flags say which arguments of SetLayeredWindowAttributes count: without LWA_ALPHA the alpha
// value is ignored.
#define LWA_ALPHA 0x00000002

// MessageBox-independent dialog ids used by the framework.
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// ---- Virtual keys: win/keyboard.h

// ---- Structures ----------------------------------------------------------------------------
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  // Holds the control id, cast to a handle, when style has WS_CHILD; otherwise a real menu or
  // null.
  HMENU hMenu;
  HWND hwndParent;
  // The sizes and positions stand in the order cy, cx, y, x. CWnd::CreateEx fills the structure by
  // position, so changing the order here would swap values without an error, as all four are int.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  // SWP flags. A handler of WM_WINDOWPOSCHANGING may edit them and the fields above to alter the
  // move before it happens.
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// Sent filled with the defaults; the handler changes the limits it cares about and leaves the
// others. Each POINT is used as a width and height, apart from ptMaxPosition.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

struct NCCALCSIZE_PARAMS {
  // For WM_NCCALCSIZE with a true wParam, the first rectangle comes in as the new window rectangle
  // and has to go out as the new client rectangle. With a false wParam, lParam points to a single
  // RECT instead of this structure.
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

// Larger notification structures begin with this header, so lParam can be read as an NMHDR first
// and cast to the full type once the code is known.
struct NMHDR {
  HWND hwndFrom;
  // CWnd::OnNotify uses this id only if hwndFrom is not a live window; otherwise it asks the
  // window for its id.
  UINT_PTR idFrom;
  // Unsigned, although the common controls use negative codes: -2 is stored as 0xFFFFFFFE, so
  // compare with a value converted to UINT.
  UINT code;
};
using LPNMHDR = NMHDR*;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // For a list or combo box without items this is -1, stored as 0xFFFFFFFF. Check it before using
  // it as an index.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  // Holds an HMENU when CtlType is ODT_MENU, so look at CtlType first, as CWnd::OnDrawItem does.
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Has no window handle, unlike the draw and delete structures. CWnd::OnMeasureItem therefore finds
// the control through its id.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  // Width and height are the answer: the owner writes them before it returns.
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Sent when an item goes away, which is the last chance to free what itemData points to.
struct DELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;
// OnWndMsg builds this on its own stack, so a handler must not keep the pointer after it returns.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;
// The marker in the high word of a DM_GETDEFID answer. It tells a real id from an answer of 0,
// which means there is no default button.
#define DC_HASDEFID 0x534B

// Owner-draw control types, actions and states.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODT_TAB 101
#define ODT_LISTVIEW 102
// The action says what has changed since the last drawing, while the ODS bits give the whole state
// of the item. Several ODS bits can be set at once.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200

struct TRACKMOUSEEVENT {
  // Callers set this to the size of the structure before the call.
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Has cbSize in front and hIconSm at the end, which WNDCLASSW lacks. The other fields are
// therefore at different offsets, and a pointer to one can't be passed as the other.
struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // May be a real brush or a COLOR index plus one. The one is added because COLOR_SCROLLBAR is 0
  // and would look like a null brush: COLOR_BTNFACE is passed as 16.
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXW;
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;

// ---- Window functions ----------------------------------------------------------------------
// Every function accepts a handle of a destroyed or never-created window and then fails as the OS
// does (FALSE, 0 or null); nothing crashes.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L

// The result is an atom, and 0 means failure.
TVX_PLATFORM_API ATOM RegisterClassExW(const WNDCLASSEXW* wc);
TVX_PLATFORM_API ATOM RegisterClassW(const WNDCLASSW* wc);
#define RegisterClassEx RegisterClassExW
#define RegisterClass RegisterClassW
TVX_PLATFORM_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE inst);
#define UnregisterClass UnregisterClassW
TVX_PLATFORM_API BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR className, WNDCLASSEXW* out);
#define GetClassInfoEx GetClassInfoExW

// The window procedure gets WM_NCCREATE and WM_CREATE before this returns, so handlers run before
// the caller has the handle. CWnd::CreateEx leaves its object in g_wndInit for that reason.
TVX_PLATFORM_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                      int x, int y, int cx, int cy, HWND parent, HMENU menuOrId,
                                      HINSTANCE inst, LPVOID param);
#define CreateWindowEx CreateWindowExW
// An inline function that passes an extended style of 0 and leaves everything else as it is.
inline HWND CreateWindowW(LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                          HMENU menu, HINSTANCE inst, LPVOID param) {
  return CreateWindowExW(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}
#define CreateWindow CreateWindowW
// The smallest int, -2147483648. It is a marker, so don't do arithmetic on it before the window is
// created.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))
// Sends the destroy messages before it returns. A CWnd that deletes itself in PostNcDestroy is
// already gone at that point.
TVX_PLATFORM_API BOOL DestroyWindow(HWND hwnd);
TVX_PLATFORM_API BOOL IsWindow(HWND hwnd);

// Runs the handler before returning, so pointers to the caller's local data are valid in lParam.
// PostMessageW returns at once, and such pointers would be stale when the message is dispatched.
TVX_PLATFORM_API LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define SendMessage SendMessageW
TVX_PLATFORM_API BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define PostMessage PostMessageW
// A filter of 0, 0 lets all messages through.
TVX_PLATFORM_API BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
#define PeekMessage PeekMessageW
// Never waits: with nothing queued it returns -1 instead of blocking forever.
TVX_PLATFORM_API BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// BOOL is an integer, so -1 counts as true. A loop should test for a result above 0: while
// (GetMessage(...)) would go on running with an empty queue.
#define GetMessage GetMessageW
TVX_PLATFORM_API LRESULT DispatchMessageW(const MSG* msg);
#define DispatchMessage DispatchMessageW
// Belongs between taking a message and dispatching it, because it creates the WM_CHAR messages
// from key presses.
TVX_PLATFORM_API BOOL TranslateMessage(const MSG* msg);
TVX_PLATFORM_API void PostQuitMessage(int exitCode);
TVX_PLATFORM_API BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define SendNotifyMessage SendNotifyMessageW
// The return value tells just whether the call succeeded; the handler's answer goes to *result.
TVX_PLATFORM_API LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                             UINT timeout, DWORD_PTR* result);
TVX_PLATFORM_API LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcW
TVX_PLATFORM_API LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define CallWindowProc CallWindowProcW
TVX_PLATFORM_API LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcW
// TRUE means the message has been dealt with, so the caller must not translate or dispatch it
// again.
TVX_PLATFORM_API BOOL IsDialogMessageW(HWND dlg, LPMSG msg);
#define IsDialogMessage IsDialogMessageW
TVX_PLATFORM_API DWORD GetMessageTime();
TVX_PLATFORM_API DWORD GetMessagePos();
TVX_PLATFORM_API BOOL InSendMessage();

TVX_PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
TVX_PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

TVX_PLATFORM_API HWND GetParent(HWND hwnd);
TVX_PLATFORM_API HWND SetParent(HWND hwnd, HWND newParent);
TVX_PLATFORM_API HWND GetAncestor(HWND hwnd, UINT flags);
TVX_PLATFORM_API HWND GetWindow(HWND hwnd, UINT cmd);
TVX_PLATFORM_API HWND GetTopWindow(HWND hwnd);
TVX_PLATFORM_API HWND GetNextWindow(HWND hwnd, UINT cmd);
TVX_PLATFORM_API HWND GetDesktopWindow();
TVX_PLATFORM_API BOOL IsChild(HWND parent, HWND hwnd);
// Looks at direct children only; CWnd::GetDescendantWindow searches deeper.
TVX_PLATFORM_API HWND GetDlgItem(HWND dlg, int id);
TVX_PLATFORM_API int GetDlgCtrlID(HWND hwnd);
// The enumeration stops as soon as the callback returns FALSE.
TVX_PLATFORM_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
TVX_PLATFORM_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
TVX_PLATFORM_API BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
TVX_PLATFORM_API HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
#define FindWindow FindWindowW
TVX_PLATFORM_API HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
#define FindWindowEx FindWindowExW
TVX_PLATFORM_API int GetClassNameW(HWND hwnd, LPWSTR buf, int max);
#define GetClassName GetClassNameW
// max counts the terminating null, so a buffer of 10 holds at most 9 characters.
TVX_PLATFORM_API int GetWindowTextW(HWND hwnd, LPWSTR buf, int max);
#define GetWindowText GetWindowTextW
TVX_PLATFORM_API int GetWindowTextLengthW(HWND hwnd);
#define GetWindowTextLength GetWindowTextLengthW
TVX_PLATFORM_API BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
#define SetWindowText SetWindowTextW
TVX_PLATFORM_API UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR buf, int max);
#define GetDlgItemText GetDlgItemTextW
TVX_PLATFORM_API BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text);
#define SetDlgItemText SetDlgItemTextW
// 0 is both a valid number and the answer on failure; translated tells the two apart.
TVX_PLATFORM_API UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
TVX_PLATFORM_API BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
TVX_PLATFORM_API LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
#define SendDlgItemMessage SendDlgItemMessageW
TVX_PLATFORM_API BOOL CheckDlgButton(HWND dlg, int id, UINT check);
TVX_PLATFORM_API UINT IsDlgButtonChecked(HWND dlg, int id);
TVX_PLATFORM_API BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
TVX_PLATFORM_API HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
TVX_PLATFORM_API HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);

TVX_PLATFORM_API LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Returns the previous value, so 0 may mean either failure or that the old value was 0.
TVX_PLATFORM_API LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
// The older names lead to the pointer-sized functions, so a handle or pointer read through them
// keeps all its bits.
#define GetWindowLong GetWindowLongPtrW
#define SetWindowLong SetWindowLongPtrW
#define GetWindowLongW GetWindowLongPtrW
#define SetWindowLongW SetWindowLongPtrW

// Returns whether the window was visible before, not whether the call worked.
TVX_PLATFORM_API BOOL ShowWindow(HWND hwnd, int cmd);
// A window whose own WS_VISIBLE bit is set still counts as hidden while one of its parents is
// hidden.
TVX_PLATFORM_API BOOL IsWindowVisible(HWND hwnd);
TVX_PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);
TVX_PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);
TVX_PLATFORM_API BOOL IsIconic(HWND hwnd);
TVX_PLATFORM_API BOOL IsZoomed(HWND hwnd);
TVX_PLATFORM_API BOOL FlashWindow(HWND hwnd, BOOL invert);
TVX_PLATFORM_API HWND SetFocus(HWND hwnd);
TVX_PLATFORM_API HWND GetFocus();
TVX_PLATFORM_API HWND SetCapture(HWND hwnd);
TVX_PLATFORM_API HWND GetCapture();
TVX_PLATFORM_API BOOL ReleaseCapture();
TVX_PLATFORM_API HWND SetActiveWindow(HWND hwnd);
TVX_PLATFORM_API HWND GetActiveWindow();
TVX_PLATFORM_API BOOL SetForegroundWindow(HWND hwnd);
TVX_PLATFORM_API HWND GetForegroundWindow();
TVX_PLATFORM_API BOOL BringWindowToTop(HWND hwnd);
TVX_PLATFORM_API BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

TVX_PLATFORM_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// The left and top are 0, so right and bottom are the width and height. GetWindowRect gives screen
// coordinates instead.
TVX_PLATFORM_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
TVX_PLATFORM_API BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
TVX_PLATFORM_API BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
// A null window stands for the screen. A RECT can be passed as two points, with a count of 2.
TVX_PLATFORM_API int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
TVX_PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
TVX_PLATFORM_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Goes from the wanted client rectangle to the window rectangle around it, so left and top can
// become negative.
TVX_PLATFORM_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
TVX_PLATFORM_API BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
TVX_PLATFORM_API HWND WindowFromPoint(POINT pt);
TVX_PLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT pt);
// Converts dialog units: horizontal ones are quarters of the base character width and vertical
// ones eighths of its height. With an 8 by 16 base, 10 by 10 units become 20 by 20 pixels.
TVX_PLATFORM_API BOOL MapDialogRect(HWND dlg, LPRECT rect);
TVX_PLATFORM_API LONG GetDialogBaseUnits();
TVX_PLATFORM_API BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
TVX_PLATFORM_API BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

// Marks the area and leaves the painting to a later WM_PAINT; a null rect means the whole client
// area. UpdateWindow paints without waiting for the queue.
TVX_PLATFORM_API BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
TVX_PLATFORM_API BOOL ValidateRect(HWND hwnd, LPCRECT rect);
TVX_PLATFORM_API BOOL UpdateWindow(HWND hwnd);
TVX_PLATFORM_API BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN rgn, UINT flags);
TVX_PLATFORM_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

TVX_PLATFORM_API BOOL EndDialog(HWND dlg, INT_PTR result);

// Rectangles and points
TVX_PLATFORM_API BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
TVX_PLATFORM_API BOOL SetRectEmpty(LPRECT r);
TVX_PLATFORM_API BOOL CopyRect(LPRECT dst, const RECT* src);
TVX_PLATFORM_API BOOL IsRectEmpty(const RECT* r);
// Left and top belong to the rectangle, right and bottom do not: in {0, 0, 10, 10} the point (9,
// 9) is inside and (10, 5) is outside.
TVX_PLATFORM_API BOOL PtInRect(const RECT* r, POINT pt);
TVX_PLATFORM_API BOOL OffsetRect(LPRECT r, int dx, int dy);
// Moves both opposite edges, so the width grows by twice dx: {10, 10, 20, 20} with dx 2 covers 8
// to 22. Negative values shrink it.
TVX_PLATFORM_API BOOL InflateRect(LPRECT r, int dx, int dy);
// Without an overlap dst becomes empty and the result is FALSE. UnionRect ignores an empty source.
TVX_PLATFORM_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
TVX_PLATFORM_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
TVX_PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b);
// Multiplies in 64 bits and rounds to the nearest integer, so the product can't overflow midway:
// MulDiv(5, 1, 2) is 3. A denominator of 0 gives -1.
TVX_PLATFORM_API int MulDiv(int number, int numerator, int denominator);

// System values of a 96-dpi screen, 1920 x 1080.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
// The same index as SM_CXDLGFRAME; SM_CXFRAME and SM_CXSIZEFRAME below are also one index under
// two names.
#define SM_CXFIXEDFRAME 7
#define SM_CYFIXEDFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME 32
#define SM_CYSIZEFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_CMONITORS 80
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
TVX_PLATFORM_API int GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
TVX_PLATFORM_API DWORD GetSysColor(int index);
// These brushes belong to the system, so callers must not delete them.
TVX_PLATFORM_API HBRUSH GetSysColorBrush(int index);

// Cursor and mouse position (the event stream moves it).
// GetCursorPos/SetCursorPos: declared in win/keyboard.h, defined here with the window tree.
TVX_PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
TVX_PLATFORM_API HCURSOR GetCursor();
TVX_PLATFORM_API HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name);
#define LoadCursor LoadCursorW
// The ids are numbers dressed up as string pointers. Pass them to LoadCursor with a null instance
// and never read them as text.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_HAND MAKEINTRESOURCE(32649)
// Changes a counter and returns it. The cursor shows while the counter is 0 or more, so calls to
// hide and show must balance.
TVX_PLATFORM_API int ShowCursor(BOOL show);

// Clipboard: in-process, text formats. CF_TEXT data is CP932 bytes, CF_UNICODETEXT wide text.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13
#define CF_HDROP 15
// To write, open, empty, set the data and close, in that order. A clipboard left open keeps others
// from opening it.
TVX_PLATFORM_API BOOL OpenClipboard(HWND owner);
TVX_PLATFORM_API BOOL CloseClipboard();
TVX_PLATFORM_API BOOL EmptyClipboard();
TVX_PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
// The handle comes from GlobalAlloc; the clipboard takes it over.
TVX_PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE mem);
// The handle still belongs to the clipboard: copy the contents and don't free it.
TVX_PLATFORM_API HANDLE GetClipboardData(UINT format);
TVX_PLATFORM_API HWND GetClipboardOwner();
// Direct access for the platform and tests.
TVX_PLATFORM_API void tvx_clipboard_set_text(const std::wstring& text);
TVX_PLATFORM_API bool tvx_clipboard_get_text(std::wstring& text);

// ---- Platform helpers (not host API) -------------------------------------------------------
TVX_PLATFORM_API std::wstring tvx_window_text(HWND hwnd);
TVX_PLATFORM_API std::wstring tvx_class_name(HWND hwnd);
// BM_GETCHECK's answer, read from the control itself when the button is the platform's own.
TVX_PLATFORM_API int tvx_button_check(HWND hwnd);
// How many times a window's place on the screen has changed (its rectangle, its frame insets, its
// parent or its order among its siblings): while the count stays, every window stands where it
// stood, in screen coordinates too.
TVX_PLATFORM_API unsigned long tvx_window_places_changes();
// Dispatches every queued message (posted messages and due WM_TIMERs in the order they were
// queued, then WM_PAINT for windows with an invalid area); returns how many were dispatched.
TVX_PLATFORM_API int tvx_pump_messages();
// Waits ms on the injectable clock while pumping: the clock moves from one timer due time to the
// next, so every tick fires in order; never sleeps for real.
TVX_PLATFORM_API void tvx_wait_pumping(DWORD ms);
// Number of queued messages (tests).
TVX_PLATFORM_API int tvx_queued_message_count();
// Message log of one window: every message sent or dispatched to it while logging is on (the
// host's own windows log from their creation).
TVX_PLATFORM_API void tvx_set_message_logging(HWND hwnd, bool on);
// Returned by value, so the caller's list stays unchanged while later messages are logged.
TVX_PLATFORM_API std::vector<MSG> tvx_message_log(HWND hwnd);
TVX_PLATFORM_API void tvx_clear_message_log(HWND hwnd);
// Destroys every window (tests and shutdown).
TVX_PLATFORM_API void tvx_destroy_all_windows();
