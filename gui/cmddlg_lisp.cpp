// The dialog-driver LISP functions: commands fill, read, enable and show the controls of the
// current document's command dialog by control number (tile 4000 + n, text 4100 + n, list 4200 + n).
#include "cmddlg_lisp.h"

#include <cwchar>
#include <string>
#include <vector>

#include "cmddlg.h"
#include "gui_app.h"
#include "toolbars.h"
#include "toolbar_display.h"
#include "toolbar_linetype.h"
#include "tvx_bind.h"

namespace {

// Limit for the adding, inserting and sorting functions. At 128 lines they return nil without a
// message, so a caller that must know has to compare the count before and after.
constexpr int kMaxLines = 128;

// ---- Arguments -------------------------------------------------------------------------------

// The running function's arguments, read in order with its name for the messages.
class Args {
 public:
  // Fetches the argument list once, at construction; the list is only read here and not released.
  // `shownName` changes the name in argument messages only, while Name() keeps the plain one. Both
  // pointers are stored without copying, so they must outlive the object, as literals do.
  Args(const wchar_t* name, const wchar_t* shownName = nullptr)
      : m_name(name), m_shown(shownName ? shownName : name), m_rb(acedGetArgs()) {}

  bool Has() const { return m_rb != nullptr; }
  // A number: a real (truncated), a short, a string (decimal; not a number gives 0) or a long.
  bool Number(int& out) {
    // The position moves on only after a successful conversion, and `out` keeps its value on
    // failure. Callers chain the reads with ||, so the first failure prints one message and stops
    // the rest.
    if (!m_rb) return Missing();
    if (!Convert(m_rb, out)) return Wrong();
    m_rb = m_rb->rbnext;
    return true;
  }
  // An optional number: absent keeps `out`.
  bool OptNumber(int& out) { return !m_rb || Number(out); }
  // Accepts strings only; numbers are not converted. A null string becomes an empty one, and text
  // beyond 255 characters is cut off.
  bool Text(std::wstring& out) {
    if (!m_rb) return Missing();
    if (m_rb->restype != RTSTR) return Wrong();
    out = m_rb->resval.rstring ? m_rb->resval.rstring : L"";
    if (out.size() > 255) out.resize(255);
    m_rb = m_rb->rbnext;
    return true;
  }
  bool OptText(std::wstring& out) { return !m_rb || Text(out); }
  // The next unread argument, without consuming it or printing anything, for callers that tolerate
  // a wrong type.
  resbuf* Raw() const { return m_rb; }

  bool Missing() {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が足りません.", m_shown);
    return false;
  }
  bool Wrong() {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", m_shown);
    return false;
  }
  const wchar_t* Name() const { return m_name; }

  // Static so that functions which inspect the raw list can use it too. Reals lose their fraction
  // toward zero (2.9 gives 2, -2.9 gives -2), and a string is read up to its first non-digit
  // ("12a" gives 12). Any other type returns false and leaves `out` alone.
  static bool Convert(const resbuf* rb, int& out) {
    switch (rb->restype) {
      case RTREAL:
        out = static_cast<int>(rb->resval.rreal);
        return true;
      case RTSHORT:
        out = rb->resval.rint;
        return true;
      case RTSTR:
        out = rb->resval.rstring ? static_cast<int>(std::wcstol(rb->resval.rstring, nullptr, 10)) : 0;
        return true;
      case RTLONG:
        out = static_cast<int>(rb->resval.rlong);
        return true;
      default:
        return false;
    }
  }

 private:
  const wchar_t* m_name;
  const wchar_t* m_shown;
  // Next argument to read; null once the list is used up.
  resbuf* m_rb;
};

// Also the return after acedRetStr or acedRetT has set a value; LISP sees nil only when nothing
// was set before it.
int Nil() {
  return RSRSLT;
}
// Used mainly when no command dialog is current. Argument mistakes and wrong control numbers go
// through Nil() instead, so the calling LISP routine carries on after the message.
int Err() {
  return RSERR;
}

void InvalidControl(const wchar_t* name) {
  std::wstring text = std::wstring(L"TvxGUI Error[") + name + L"]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.";
  Tvx_MessageBox(text.c_str(), nullptr, MB_OK);
}

// ---- Controls --------------------------------------------------------------------------------

HWND Control(CTvxCmdDlg* dlg, int base, int n) {
  // Zero and negative numbers give null, so they cannot slip into the range below. Large numbers
  // do run into the next range: text 101 is 4100 + 101 = 4201, the same window as list 1.
  return n > 0 ? ::GetDlgItem(dlg->m_hWnd, base + n) : nullptr;
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = L"";
  ::GetClassNameW(h, buf, 64);
  return buf;
}

enum class Kind { kOther, kCombo, kList, kTree };
// The comparison is exact, so edit fields, statics, buttons and windows of other class names come
// out as kOther.
Kind KindOf(HWND h) {
  std::wstring c = ClassOf(h);
  if (c == L"ComboBox") return Kind::kCombo;
  if (c == L"ListBox") return Kind::kList;
  if (c == L"SysTreeView32") return Kind::kTree;
  return Kind::kOther;
}

LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) {
  return ::SendMessageW(h, msg, w, l);
}

// Combo box and list box messages side by side.
struct ListMsgs {
  // The initializers in Msgs() fill these by position, so a new member must go to the same place
  // in both tables.
  UINT count, add, insert, del, reset, findExact, getText, getTextLen, getSel, setSel;
};
const ListMsgs& Msgs(Kind k) {
  static const ListMsgs combo{CB_GETCOUNT,     CB_ADDSTRING,       CB_INSERTSTRING, CB_DELETESTRING,
                              CB_RESETCONTENT, CB_FINDSTRINGEXACT, CB_GETLBTEXT,    CB_GETLBTEXTLEN,
                              CB_GETCURSEL,    CB_SETCURSEL};
  static const ListMsgs list{LB_GETCOUNT,     LB_ADDSTRING,       LB_INSERTSTRING, LB_DELETESTRING,
                             LB_RESETCONTENT, LB_FINDSTRINGEXACT, LB_GETTEXT,      LB_GETTEXTLEN,
                             LB_GETCURSEL,    LB_SETCURSEL};
  // Every kind but kCombo gets the list box messages, so trees and other classes must be sorted
  // out before calling this.
  return k == Kind::kCombo ? combo : list;
}

std::wstring LineText(HWND h, Kind k, int i) {
  const ListMsgs& m = Msgs(k);
  // The length is asked first because the text message takes no buffer size. A bad index answers
  // -1 and gives an empty string. The reported length may exceed the real one, hence the final cut
  // at the terminator.
  LRESULT n = Send(h, m.getTextLen, static_cast<WPARAM>(i));
  if (n < 0) return L"";
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  Send(h, m.getText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(std::wcslen(buf.c_str()));
  return buf;
}

// Line equal to the whole text without regard to case, from the first; -1 when none.
int FindLine(HWND h, Kind k, const std::wstring& text) {
  // Works for combo and list boxes only. With duplicates the lowest index wins, and an empty text
  // matches only an empty line.
  int count = static_cast<int>(Send(h, Msgs(k).count));
  for (int i = 0; i < count; ++i)
    if (CString(LineText(h, k, i).c_str()).CompareNoCase(text.c_str()) == 0) return i;
  return -1;
}

// Tree root items in order.
std::vector<HTREEITEM> Roots(HWND tree) {
  std::vector<HTREEITEM> items;
  // TVGN_ROOT yields the first root item and TVGN_NEXT its next sibling, so children are never
  // visited. Line numbers of a tree therefore count root items only.
  auto next = [&](HTREEITEM h, UINT code) {
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(h)));
  };
  for (HTREEITEM h = next(nullptr, TVGN_ROOT); h; h = next(h, TVGN_NEXT)) items.push_back(h);
  return items;
}

// The item's text (up to 255 characters); false when it cannot be read.
bool ItemText(HWND tree, HTREEITEM item, std::wstring& out) {
  // The control copies the text into `buf`, cut to fit with its terminator. `out` is written only
  // on success.
  wchar_t buf[256] = L"";
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = 256;
  if (!Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return false;
  out = buf;
  return true;
}

HTREEITEM InsertRoot(HWND tree, HTREEITEM after, const std::wstring& text) {
  // `after` is either an existing root item or one of TVI_FIRST, TVI_LAST and TVI_SORT. The cast
  // only satisfies the structure's type, since the control copies the text on insertion. Returns
  // null when the insertion fails.
  TVINSERTSTRUCTW ins{};
  ins.hParent = TVI_ROOT;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT;
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  return reinterpret_cast<HTREEITEM>(Send(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Scrolls the item into view and paints at once instead of waiting for the message loop, so a
// running command shows its progress. Selecting comes last and is optional.
void ShowAndRepaint(HWND tree, HTREEITEM item, bool select) {
  Send(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  ::InvalidateRect(tree, nullptr, FALSE);
  ::UpdateWindow(tree);
  if (select) Send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int LineCount(HWND h, Kind k) {
  if (k == Kind::kTree) return static_cast<int>(Roots(h).size());
  return static_cast<int>(Send(h, Msgs(k).count));
}

void RepaintRect(CTvxCmdDlg* dlg, HWND child) {
  // The child's screen rectangle is converted to dialog coordinates and invalidated in the parent,
  // because the dialog paints self-drawn tiles and whatever a hidden child uncovers.
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
  ::InvalidateRect(dlg->m_hWnd, &r, TRUE);
}

// The shared body of Tvxads_ModeText and Tvxads_ShowText.
int ModeOrShowText(const wchar_t* name, bool show) {
  // The dialog is looked up before the arguments, so without one even a call with bad arguments
  // returns the error code. The optional third number extends the action to the controls inside a
  // group box.
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  Args a(name);
  int n = 0, value = 0, group = 0;
  if (!a.Number(n) || !a.Number(value) || !a.OptNumber(group)) return Nil();
  HWND ctl = Control(dlg, kTvxTextBase, n);
  if (!ctl) {
    InvalidControl(name);
    return Nil();
  }
  auto apply = [&](HWND h) {
    if (show)
      ::ShowWindow(h, value ? SW_SHOW : SW_HIDE);
    else
      ::EnableWindow(h, value ? TRUE : FALSE);
  };
  apply(ctl);
  // An edit field with a spin control must change together with it, or the arrows would stay
  // usable beside a disabled or hidden field.
  if (CDlgSBtn* spin = dlg->FindSpinForBuddy(ctl)) {
    apply(spin->m_hWnd);
    RepaintRect(dlg, spin->m_hWnd);
  }
  auto style = [](HWND h) { return static_cast<DWORD>(::GetWindowLongPtrW(h, GWL_STYLE)); };
  // Needs WS_GROUP and at least one of the three lowest style bits. For buttons those bits hold
  // part of the type: a group box has 7 and an auto radio button 9, which leaves 1, so a radio
  // button with WS_GROUP also ends the walk below. A push button has 0 and does not.
  auto opensGroup = [&](HWND h) { return (style(h) & WS_GROUP) && (style(h) & 7); };
  if (group && opensGroup(ctl)) {
    RECT box;
    ::GetWindowRect(ctl, &box);
    // Follows the sibling order, which starts out as the template's order, up to the next control
    // that opens a group. Controls whose top left corner lies outside the box are skipped, so a
    // cancel button placed after the group keeps its state.
    for (HWND h = ::GetWindow(ctl, GW_HWNDNEXT); h && !opensGroup(h); h = ::GetWindow(h, GW_HWNDNEXT)) {
      RECT r;
      ::GetWindowRect(h, &r);
      POINT tl{r.left, r.top};
      if (!::PtInRect(&box, tl)) continue;
      if (CDlgRBtn* tile = dlg->FindSelfDrawnTile(h)) {
        if (show) {
          // A self-drawn tile is hidden through its flag and a repaint; its window is left as it
          // is. Disabling, in contrast, changes both the window and the flag.
          tile->m_bShown = value ? 1 : 0;
        } else {
          apply(h);
          tile->m_bDisabled = value ? 0 : 1;
        }
        RepaintRect(dlg, h);
        continue;
      }
      apply(h);
    }
  }
  return Nil();
}

int ModeOrShowTile(const wchar_t* name, bool show) {
  // Arguments are checked before the dialog here. For a self-drawn tile only the flags change,
  // with m_bDisabled the reverse of the LISP value, and the repaint makes the new state visible.
  // Ordinary tiles are handled through their windows.
  Args a(name);
  int n = 0, value = 0;
  if (!a.Number(n) || !a.Number(value)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTileBase, n);
  if (!ctl) {
    InvalidControl(name);
    return Nil();
  }
  if (CDlgRBtn* tile = dlg->FindSelfDrawnTile(ctl)) {
    if (show)
      tile->m_bShown = value;
    else
      tile->m_bDisabled = value ? 0 : 1;
    RepaintRect(dlg, ctl);
  } else if (show) {
    ::ShowWindow(ctl, value ? SW_SHOW : SW_HIDE);
  } else {
    ::EnableWindow(ctl, value ? TRUE : FALSE);
  }
  return Nil();
}

// Reads a list number (and more) and finds the dialog and the control; null control for a
// missing one (after the message when `complain`).
struct ListTarget {
  CTvxCmdDlg* dlg = nullptr;
  HWND ctl = nullptr;
  // Stays kOther while `ctl` is null, so testing the kind alone also rejects a missing control.
  Kind kind = Kind::kOther;
};

}  // namespace

// ---- Dialog and handlers ---------------------------------------------------------------------

int Tvxads_LoadDlg() {
  // Reads the raw list because the type decides the meaning: a string is a key compared exactly,
  // and a number is a zero-based index into the key table, not a template id. Args::Number would
  // turn an unknown key into 0, which is a valid index.
  resbuf* rb = acedGetArgs();
  if (!rb) {
    acutPrintf(L"TVXｴﾗｰ  Tvxads_LoadDlg() : 引き数が足りません.");
    return Nil();
  }
  int index = -1;
  if (rb->restype == RTSTR) {
    const wchar_t* key = rb->resval.rstring ? rb->resval.rstring : L"";
    for (int i = 0; i < kTvxCmdDlgKeyCount; ++i)
      if (std::wcscmp(Tvx_CmdDlgKeys()[i].key, key) == 0) {
        index = i;
        break;
      }
  } else if (rb->restype == RTREAL || rb->restype == RTSHORT || rb->restype == RTLONG) {
    Args::Convert(rb, index);
  }
  if (index < 0 || index >= kTvxCmdDlgKeyCount) {
    acutPrintf(L"TVXｴﾗｰ  Tvxads_LoadDlg() : 引き数が間違っています.");
    return Nil();
  }
  Tvx_LoadCmdDlg(Tvx_CmdDlgKeys()[index].templateId);
  return Nil();
}

int Tvxads_UnloadDlg() {
  // Template id 0 stands for no dialog.
  Tvx_LoadCmdDlg(0);
  return Nil();
}

int Tvxads_FpText() {
  resbuf* rb = acedGetArgs();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  // The callback comes as RTLONG_PTR, which is wide enough for a 64-bit address; other number
  // types are refused. It is kept in the current dialog object, so the dialog must be loaded
  // first, and the function must stay loaded as long as the dialog may call it.
  if (!rb || rb->restype != RTLONG_PTR || !dlg) return Err();
  dlg->m_pTextFunc = reinterpret_cast<TVXDLG_TEXTFUNC>(rb->resval.mnLongPtr);
  return Nil();
}

int Tvxads_FpTile() {
  resbuf* rb = acedGetArgs();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!rb || rb->restype != RTLONG_PTR || !dlg) return Err();
  dlg->m_pTileFunc = reinterpret_cast<TVXDLG_TILEFUNC>(rb->resval.mnLongPtr);
  return Nil();
}

// ---- Texts -----------------------------------------------------------------------------------

int Tvxads_GetText() {
  Args a(L"Tvxads_GetText");
  int n = 0;
  if (!a.Number(n)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTextBase, n);
  if (!ctl) return Nil();
  // Texts 101 to 110 are the list controls 4201 to 4210, which have no plain window text of their
  // own to rely on; what counts is the typed text or the selected line.
  if (n >= 101 && n <= 110) {
    Kind k = KindOf(ctl);
    // An editable combo has its edit field as child window; a combo without one yields null and is
    // read through its selection.
    HWND edit = k == Kind::kCombo ? ::GetWindow(ctl, GW_CHILD) : nullptr;
    if (edit) {
      std::wstring text = tvx_window_text(edit);
      if (!text.empty()) acedRetStr(text.c_str());
      return Nil();
    }
    std::wstring text;
    if (k == Kind::kCombo || k == Kind::kList) {
      int sel = static_cast<int>(Send(ctl, Msgs(k).getSel));
      if (sel >= 0) text = LineText(ctl, k, sel);
    } else if (k == Kind::kTree) {
      auto sel = reinterpret_cast<HTREEITEM>(Send(ctl, TVM_GETNEXTITEM, TVGN_CARET, 0));
      if (sel) ItemText(ctl, sel, text);
    } else {
      text = tvx_window_text(ctl);
    }
    // Here no selection returns an empty string, whereas the empty edit field above and the plain
    // texts below return nil.
    acedRetStr(text.c_str());
    return Nil();
  }
  std::wstring text = tvx_window_text(ctl);
  if (!text.empty()) acedRetStr(text.c_str());
  return Nil();
}

int Tvxads_SetText() {
  Args a(L"Tvxads_SetText");
  int n = 0;
  std::wstring text;
  if (!a.Number(n) || !a.Text(text)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTextBase, n);
  if (!ctl) {
    InvalidControl(a.Name());
    return Nil();
  }
  if (n >= 101 && n <= 110) {
    Kind k = KindOf(ctl);
    HWND edit = k == Kind::kCombo ? ::GetWindow(ctl, GW_CHILD) : nullptr;
    // With an edit field any text is accepted and the list is untouched. Without one the text can
    // only select an existing line; if none matches, the old selection stays and no message
    // appears.
    if (edit) {
      ::SetWindowTextW(edit, text.c_str());
    } else if (k == Kind::kCombo || k == Kind::kList) {
      int i = FindLine(ctl, k, text);
      if (i >= 0) Send(ctl, Msgs(k).setSel, static_cast<WPARAM>(i));
    }
    return Nil();
  }
  ::SetWindowTextW(ctl, text.c_str());
  // The dialog area tied to these two texts must be repainted by the dialog itself: the preview
  // picture after a new path, and the strip from x 20 down to y 30 after a new title.
  if (ctl == dlg->m_hPreviewPath) {
    ::InvalidateRect(dlg->m_hWnd, &dlg->m_rcPreview, TRUE);
  } else if (ctl == dlg->m_hTitle) {
    RECT client;
    ::GetClientRect(dlg->m_hWnd, &client);
    RECT strip{20, client.top, client.right, 30};
    ::InvalidateRect(dlg->m_hWnd, &strip, FALSE);
  }
  return Nil();
}

int Tvxads_SetFocusText() {
  Args a(L"Tvxads_SetFocusText");
  int n = 0, scroll = 0;
  if (!a.Number(n) || !a.OptNumber(scroll)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTextBase, n);
  if (!ctl) {
    InvalidControl(a.Name());
    return Nil();
  }
  // Imitates a double click at the control's corner, which also moves the focus there. The
  // messages are posted, so they are handled when the message loop next runs, after the selection
  // sent below.
  for (UINT msg : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    ::PostMessageW(ctl, msg, 0, 0);
  if (ClassOf(ctl) == L"Edit") {
    ::SetWindowTextW(ctl, tvx_window_text(ctl).c_str());
    // 0 and -1 select the whole text, so the next keystroke replaces it.
    Send(ctl, EM_SETSEL, 0, -1);
    if (scroll) Send(ctl, EM_SCROLLCARET);
  }
  return Nil();
}

int Tvxads_InputText() {
  Args a(L"Tvxads_InputText");
  int n = 0;
  std::wstring text;
  if (!a.Number(n) || !a.OptText(text)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTextBase, n);
  if (!ctl) {
    CString caption = thunk_getTvxProductName() + L"2019";
    ::MessageBoxW(acedGetAcadFrame() ? acedGetAcadFrame()->m_hWnd : nullptr,
                  L"TvxGUI Error[Tvxads_InputText]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.", caption, MB_OK);
    return Nil();
  }
  ::SetFocus(ctl);
  if (ClassOf(ctl) == L"Edit") {
    ::SetWindowTextW(ctl, text.c_str());
    // Start and end are equal, so the caret stands behind the text with nothing selected and
    // typing appends; "12" gives 2 and 2. An omitted text clears the field first.
    int end = static_cast<int>(text.size());
    Send(ctl, EM_SETSEL, static_cast<WPARAM>(end), end);
  }
  return Nil();
}

int Tvxads_ModeText() {
  return ModeOrShowText(L"Tvxads_ModeText", false);
}

int Tvxads_ShowText() {
  return ModeOrShowText(L"Tvxads_ShowText", true);
}

// ---- Tiles -----------------------------------------------------------------------------------

int Tvxads_SetTile() {
  Args a(L"Tvxads_SetTile");
  int n = 0, value = 1;
  if (!a.Number(n) || !a.OptNumber(value)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  // Takes the tile number itself, not the control id. Any result but 1 becomes the error code, so
  // a failure here stops the LISP caller instead of showing a message. The state defaults to 1.
  return dlg->SetTileState(n, value) == 1 ? Nil() : Err();
}

int Tvxads_GetTile() {
  Args a(L"Tvxads_GetTile", L"(Tvxads_GetTile)");
  int n = 0;
  if (!a.Number(n)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTileBase, n);
  if (!ctl) return Nil();
  LRESULT state = Send(ctl, BM_GETCHECK);
  // T for a checked tile and also for the third, indeterminate state; nil otherwise, including for
  // a missing tile.
  if (state == BST_CHECKED || state == BST_INDETERMINATE) acedRetT();
  return Nil();
}

int Tvxads_ModeTile() {
  return ModeOrShowTile(L"Tvxads_ModeTile", false);
}

int Tvxads_ShowTile() {
  return ModeOrShowTile(L"Tvxads_ShowTile", true);
}

int Tvxads_SetTileText() {
  Args a(L"Tvxads_SetTileText");
  int n = 0;
  std::wstring text;
  if (!a.Number(n) || !a.Text(text)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxTileBase, n);
  if (!ctl) {
    InvalidControl(a.Name());
    return Nil();
  }
  ::SetWindowTextW(ctl, text.c_str());
  return Nil();
}

int Tvxads_MaskEvent() {
  Args a(L"Tvxads_MaskEvent");
  int n = 0, flag = 1;
  if (!a.Number(n) || !a.OptNumber(flag)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  if (n < 1 || n > 20) {
    InvalidControl(a.Name());
    return Nil();
  }
  HWND tile = ::GetDlgItem(dlg->m_hWnd, kTvxTileBase + n);
  auto& mask = dlg->m_focusMask;
  auto at = std::find(mask.begin(), mask.end(), tile);
  // Flag 1 adds the tile once, up to 20 entries, and flag 0 removes it; repeating either changes
  // nothing, and other flags are ignored. A missing tile is never added, so the list holds no null
  // handles from here.
  if (flag == 1) {
    if (tile && at == mask.end() && mask.size() < 20) mask.push_back(tile);
  } else if (flag == 0 && at != mask.end()) {
    mask.erase(at);
  }
  return Nil();
}

int Tvxads_TakeOver() {
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  resbuf* rb = acedGetArgs();
  HWND handed = nullptr;
  if (rb) {
    int id = 0;
    if (!Args::Convert(rb, id)) {
      acutPrintf(L"\nError[%s]: 引き数が間違っています.", L"Tvxads_TakeOver");
      return Nil();
    }
    // Takes a full control id, not a number within a range: text 3 is passed as 4103. With no
    // argument, or an id in range without a control, a null handle is handed over.
    if (id < 4000 || id > 4210) {
      acutPrintf(L"\nError[%s]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.", L"Tvxads_TakeOver");
      return Nil();
    }
    handed = ::GetDlgItem(dlg->m_hWnd, id);
  }
#ifdef TVX_GUI_TABBAR
  // The handle keeps all its bits.
  resbuf* args = acutBuildList(RTSTR, L"ArxCmd_TakeOverHWND", RTLONG_PTR, reinterpret_cast<LONG_PTR>(handed),
                               RTNONE);
#else
  resbuf* args = acutBuildList(RTSTR, L"ArxCmd_TakeOverHWND", RTLONG,
                               static_cast<long>(reinterpret_cast<LONG_PTR>(handed)), RTNONE);
#endif
  resbuf* result = nullptr;
  // Both lists belong to this function: the result is released when there is one, and the
  // arguments whether or not the call succeeded.
  if (acedInvoke(args, &result) == RTNORM && result) acutRelRb(result);
  acutRelRb(args);
  return Nil();
}

int Tvxads_RedrawBitmap() {
  Args a(L"Tvxads_RedrawBitmap");
  // The number must be given but selects nothing, since the dialog has a single preview area. It
  // is repainted only while a picture is loaded.
  int unused = 0;
  if (!a.Number(unused)) return Nil();
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  if (dlg->m_hPicture) ::InvalidateRect(dlg->m_hWnd, &dlg->m_rcPreview, FALSE);
  return Nil();
}

// ---- Lists -----------------------------------------------------------------------------------

namespace {

// Reads the list number; the dialog (3 without one) and the control.
int FindList(Args& a, int& n, ListTarget& t) {
  // -1 means the argument was wrong and already reported, so callers turn it into nil; a positive
  // code is passed on as it is. 0 only says that the dialog exists: `ctl` may still be null and
  // each caller has to deal with that.
  if (!a.Number(n)) return -1;
  t.dlg = Tvx_CurCmdDlg();
  if (!t.dlg) return RSERR;
  t.ctl = Control(t.dlg, kTvxListBase, n);
  if (t.ctl) t.kind = KindOf(t.ctl);
  return 0;
}

// For the functions that show the invalid-control message: a missing control or a class other
// than combo box, list box and tree (trees only when `treeOnly`).
bool Usable(const ListTarget& t, const Args& a, bool treeOnly = false) {
  bool ok = t.ctl && (treeOnly ? t.kind == Kind::kTree : t.kind != Kind::kOther);
  if (!ok) InvalidControl(a.Name());
  return ok;
}

}  // namespace

int Tvxads_AddCmbList() {
  Args a(L"Tvxads_AddCmbList");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  std::wstring text;
  if (!a.Text(text)) return Nil();
  if (!Usable(t, a)) return Nil();
  if (LineCount(t.ctl, t.kind) >= kMaxLines) return Nil();
  if (t.kind == Kind::kTree) {
    // The new item is shown but not selected, unlike in the inserting and sorting functions.
    if (HTREEITEM item = InsertRoot(t.ctl, TVI_LAST, text)) ShowAndRepaint(t.ctl, item, false);
  } else {
    Send(t.ctl, Msgs(t.kind).add, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return Nil();
}

int Tvxads_InsCmbList() {
  Args a(L"Tvxads_InsCmbList");
  int n = 0, pos = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  std::wstring text;
  if (!a.Number(pos) || !a.Text(text)) return Nil();
  if (!Usable(t, a)) return Nil();
  if (LineCount(t.ctl, t.kind) >= kMaxLines) return Nil();
  // Positions count differently by class. Combo and list boxes get the zero-based index directly,
  // so 0 goes before the first line and -1 appends; trees count from 1.
  if (t.kind != Kind::kTree) {
    Send(t.ctl, Msgs(t.kind).insert, static_cast<WPARAM>(pos), reinterpret_cast<LPARAM>(text.c_str()));
    return Nil();
  }
  std::vector<HTREEITEM> roots = Roots(t.ctl);
  // An empty tree stays empty here; its first item has to come from the adding or sorting
  // function.
  if (roots.empty()) return Nil();
  HTREEITEM after = nullptr;
  if (pos == 1) {
    after = TVI_FIRST;
  } else if (pos >= 2) {
    // The item goes behind number pos - 1. With roots A, B, C, position 3 inserts after roots[1] =
    // B; position 4 appends after C, and 5 is refused because 3 < 4.
    if (static_cast<int>(roots.size()) < pos - 1) return Nil();
    after = roots[static_cast<std::size_t>(pos - 2)];
  } else {
    after = roots.front();
  }
  if (HTREEITEM item = InsertRoot(t.ctl, after, text)) ShowAndRepaint(t.ctl, item, true);
  return Nil();
}

int Tvxads_SortCmbList() {
  Args a(L"Tvxads_SortCmbList");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  std::wstring text;
  if (!a.Text(text)) return Nil();
  if (!Usable(t, a, true)) return Nil();
  if (LineCount(t.ctl, t.kind) >= kMaxLines) return Nil();
  // TVI_SORT puts the item in alphabetical place among the roots, which is why only trees are
  // accepted here.
  if (HTREEITEM item = InsertRoot(t.ctl, TVI_SORT, text)) ShowAndRepaint(t.ctl, item, true);
  return Nil();
}

int Tvxads_DelCmbList() {
  Args a(L"Tvxads_DelCmbList");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  std::wstring text;
  if (!a.Text(text)) return Nil();
  if (!Usable(t, a)) return Nil();
  // Combo and list boxes ignore case when looking for the line; the tree search below is
  // case-sensitive and does nothing for an empty text. Either way only the first match is removed.
  if (t.kind != Kind::kTree) {
    int i = FindLine(t.ctl, t.kind, text);
    if (i >= 0) Send(t.ctl, Msgs(t.kind).del, static_cast<WPARAM>(i));
    return Nil();
  }
  if (text.empty()) return Nil();
  std::vector<HTREEITEM> roots = Roots(t.ctl);
  for (HTREEITEM item : roots) {
    std::wstring itemText;
    if (!ItemText(t.ctl, item, itemText)) break;
    if (itemText != text) continue;
    if (roots.size() == 1)
      Send(t.ctl, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    else
      Send(t.ctl, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    // The handles in `roots` were collected before the deletion, so the walk ends once one item is
    // gone.
    break;
  }
  return Nil();
}

int Tvxads_ClrCmbList() {
  Args a(L"Tvxads_ClrCmbList");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  // A missing or unsuitable control is passed over silently, so a command can clear a list its
  // dialog does not have.
  if (!t.ctl || t.kind == Kind::kOther) return Nil();
  if (t.kind == Kind::kTree)
    Send(t.ctl, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  else
    Send(t.ctl, Msgs(t.kind).reset);
  ::InvalidateRect(t.ctl, nullptr, TRUE);
  return Nil();
}

int Tvxads_GetCmbList() {
  Args a(L"Tvxads_GetCmbList");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (n <= 0) return Nil();
  std::wstring all;
  if (t.ctl && t.kind != Kind::kOther) {
    constexpr std::size_t kRoom = 503;  // a buffer of 504 characters
    auto take = [&](const std::wstring& line) {
      // Each line counts with its comma, and one that does not fit is left out whole while later,
      // shorter ones may still go in: at 500 characters a 5-character line would need 506 and is
      // skipped, but a 2-character line reaches exactly 503.
      if (all.size() + line.size() + 1 <= kRoom) all += line + L",";
    };
    if (t.kind == Kind::kTree) {
      for (HTREEITEM item : Roots(t.ctl)) {
        std::wstring text;
        if (!ItemText(t.ctl, item, text)) text.clear();
        take(text);
      }
    } else {
      int count = LineCount(t.ctl, t.kind);
      for (int i = 0; i < count; ++i) take(LineText(t.ctl, t.kind, i));
    }
    // Removes the comma after the last line. An empty list or missing control returns an empty
    // string, but a number below 1 returned nil above.
    if (!all.empty()) all.pop_back();
  }
  acedRetStr(all.c_str());
  return Nil();
}

int Tvxads_GetCmbListLot() {
  Args a(L"Tvxads_GetCmbListLot");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (n <= 0 || !t.ctl || t.kind == Kind::kOther) return Nil();
  // The count is returned as a string, so LISP has to convert it before calculating.
  acedRetStr(std::to_wstring(LineCount(t.ctl, t.kind)).c_str());
  return Nil();
}

int Tvxads_GetCmbItem() {
  Args a(L"Tvxads_GetCmbItem");
  int n = 0, line = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (!a.Number(line)) return Nil();
  if (line <= 0 || !t.ctl || t.kind == Kind::kOther || line > LineCount(t.ctl, t.kind)) return Nil();
  std::wstring text;
  if (t.kind == Kind::kTree) {
    if (!ItemText(t.ctl, Roots(t.ctl)[static_cast<std::size_t>(line - 1)], text)) return Nil();
  } else {
    text = LineText(t.ctl, t.kind, line - 1);
  }
  acedRetStr(text.c_str());
  return Nil();
}

int Tvxads_GetCmbIndex() {
  resbuf* rb = acedGetArgs();
  int n = 0;
  if (!rb) {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が足りません.", L"Tvxads_GetCmbIndex");
    return Nil();
  }
  // Here a bad argument returns the integer -1 after the message, while a list without a selection
  // gives nil.
  if (!Args::Convert(rb, n) || n < 1 || n > 20) {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", L"Tvxads_GetCmbIndex");
    acedRetInt(-1);
    return Nil();
  }
  CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
  if (!dlg) return Err();
  HWND ctl = Control(dlg, kTvxListBase, n);
  if (!ctl) return Nil();
  Kind k = KindOf(ctl);
  int index = -1;
  if (k == Kind::kCombo || k == Kind::kList) {
    index = static_cast<int>(Send(ctl, Msgs(k).getSel));
  } else if (k == Kind::kTree) {
    std::vector<HTREEITEM> roots = Roots(ctl);
    // Trees report the first root marked as selected; a selected child item is not found and gives
    // nil.
    for (std::size_t i = 0; i < roots.size() && index < 0; ++i)
      if (Send(ctl, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(roots[i]), TVIS_SELECTED) & TVIS_SELECTED)
        index = static_cast<int>(i);
  }
  // The result is a zero-based string, but the selecting function counts from 1: for "2" it needs
  // 3 to pick the same line.
  if (index >= 0) acedRetStr(std::to_wstring(index).c_str());
  return Nil();
}

int Tvxads_SelCmbItem() {
  Args a(L"Tvxads_SelCmbItem");
  int n = 0, line = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (!a.Number(line)) return Nil();
  if (line <= 0 || !t.ctl) return Nil();
  if (t.kind == Kind::kCombo || t.kind == Kind::kList) {
    // CB_SETCURSEL and LB_SETCURSEL send no change notification to the dialog, and a line beyond
    // the end clears a combo's selection. The tree branch checks the range itself, and there the
    // control does notify its parent.
    Send(t.ctl, Msgs(t.kind).setSel, static_cast<WPARAM>(line - 1));
  } else if (t.kind == Kind::kTree) {
    std::vector<HTREEITEM> roots = Roots(t.ctl);
    if (line <= static_cast<int>(roots.size()))
      Send(t.ctl, TVM_SELECTITEM, TVGN_CARET,
           reinterpret_cast<LPARAM>(roots[static_cast<std::size_t>(line - 1)]));
  }
  return Nil();
}

int Tvxads_SetCmbText() {
  Args a(L"Tvxads_SetCmbText");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  std::wstring text;
  if (!a.Text(text)) return Nil();
  if (!t.ctl || t.kind != Kind::kCombo) {
    InvalidControl(a.Name());
    return Nil();
  }
  // Only selects an existing line; unknown text keeps the selection, even in an editable combo.
  int i = FindLine(t.ctl, t.kind, text);
  if (i >= 0) Send(t.ctl, CB_SETCURSEL, static_cast<WPARAM>(i));
  return Nil();
}

int Tvxads_ModeCmbList() {
  Args a(L"Tvxads_ModeCmbList");
  int n = 0, enable = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (!a.Number(enable)) return Nil();
  // A missing control is ignored here, while the showing function below reports it.
  if (t.ctl) ::EnableWindow(t.ctl, enable ? TRUE : FALSE);
  return Nil();
}

int Tvxads_ShowCombo() {
  Args a(L"Tvxads_ShowCombo");
  int n = 0, show = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  if (!a.Number(show)) return Nil();
  if (!t.ctl) {
    InvalidControl(a.Name());
    return Nil();
  }
  ::ShowWindow(t.ctl, show ? SW_SHOW : SW_HIDE);
  return Nil();
}

int Tvxads_GetCmbLines() {
  Args a(L"Tvxads_GetCmbLines");
  int n = 0;
  ListTarget t;
  if (int r = FindList(a, n, t)) return r < 0 ? Nil() : r;
  // When the number is not that of a line-type combo, the dialog's first one, if any, is stored
  // with the other flag value before the message appears.
  if (CDlgLine* line = t.ctl ? t.dlg->FindLineCombo(t.ctl) : nullptr) {
    line->StoreSelection(0);
    return Nil();
  }
  if (!t.dlg->m_lines.empty()) t.dlg->m_lines.front()->StoreSelection(1);
  InvalidControl(a.Name());
  return Nil();
}

// ---- Toolbars of the shell -------------------------------------------------------------------

// A command's start puts the drawing-aids bar's modes back: snap lock off, highlight, drag and
// dynamic selection on, the snap-grid use and the press marker cleared.
int Tvxads_ModeInit() {
  CAToolBar1* bar = Tvx_App().m_pBar1;
  if (!bar) {
#ifdef TVX_GUI_TABBAR
    return Err();
#else
    // In this build a missing bar is reported as the integer 3 with a normal return, so LISP code
    // can test the value instead of being stopped by an error.
    acedRetInt(3);
    return RSRSLT;
#endif
  }
  // Only the fields are set; no button update is requested here.
  bar->m_nSnapLock = 0;
  bar->m_nHighlight = 1;
  bar->m_nDrag = 1;
  bar->m_nDynSel = 1;
  bar->m_bSnapGridUsed = 0;
  bar->m_bPressed = 0;
  return Nil();
}

int Tvxads_OSnapMode() {
  Args a(L"Tvxads_OSnapMode");
  int mode = 0;
  if (!a.Number(mode)) return Nil();
  // Without the bar the mode is dropped and the call still returns nil, as in the other bar
  // functions below.
  if (CAToolBar1* bar = Tvx_App().m_pBar1) {
    bar->m_nOsmode = mode;
    bar->UpdateButtons(3901);
  }
  return Nil();
}

int Tvxads_GetTB2Btn() {
  Args a(L"Tvxads_GetTB2Btn", L"(Tvxads_GetTB2Btn)");
  int kind = 0;
  if (!a.Number(kind)) return Nil();
  int bits = Tvx_Bar2Visible();
  // Zero or a negative value from the visibility query counts as nothing visible, so the bit test
  // is not reached.
  if (bits > 0 && (bits & Tvx_BarBitOfKind(kind))) acedRetT();
  return Nil();
}

int TvxScAddCmbList() {
  Args a(L"TvxScAddCmbList");
  std::wstring list;
  if (!a.Text(list)) return Nil();
  // The flag is optional, and anything but a number counts as 0.
  int flag = 0;
  // Raw and Convert replace OptNumber, which would report a wrong type and stop before the combo
  // is filled. A string still converts, so "1" counts as 1.
  if (a.Raw() && !Args::Convert(a.Raw(), flag)) flag = 0;
  Tvx_FillScaleCombo(list.c_str(), flag);
  return Nil();
}

int TvxScClrCmbList() {
  if (CAToolBar5* bar = Tvx_App().m_pBar5) bar->ClearScaleList();
  return Nil();
}

int TvxScCmbEnabled() {
  Args a(L"TvxScCmbEnabled");
  int flag = 0;
  if (!a.Number(flag)) return Nil();
  if (CAToolBar5* bar = Tvx_App().m_pBar5) bar->EnableScaleTools(flag);
  return Nil();
}

int TvxResetPaper() {
  if (CAToolBar5* bar = Tvx_App().m_pBar5) {
    bar->ReadDrawingTexts();
    // The bar object can exist without a window, and Invalidate needs one; the texts are read
    // again either way, before the repaint shows them.
    if (bar->GetSafeHwnd()) bar->Invalidate();
  }
  return Nil();
}

int TvxLtCmbEnabled() {
  Args a(L"TvxLtCmbEnabled");
  int flag = 0;
  // A missing or wrong argument prints its message and leaves the tools as they are.
  if (a.Number(flag)) Tvx_Bar6EnableTools(flag);
  return Nil();
}

int TvxLtFreezeReactor() {
  Args a(L"TvxLtFreezeReactor");
  int flag = 0;
  if (a.Number(flag)) Tvx_Bar6FreezeReactor(flag);
  return Nil();
}
