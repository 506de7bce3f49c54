// The standard controls as window classes: Button, Static, Edit, ComboBox, ListBox, ScrollBar,
// and the host's plain window classes.
#include <algorithm>
#include <cwctype>
#include <map>
#include <typeinfo>

#include "mfc/combo_ownerdraw.h"
#include "mfc/controls.h"
#include "mfc/gdiimpl.h"
#include "mfc/threads.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;


#ifndef CBS_UPPERCASE
// These values stand in only when the platform headers leave the styles undefined. ComboProc and
// ListMessage both test the bits, so the numbers must match what window creation puts into the
// style.
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L
#endif
namespace tvx::ui {
void RegisterDialogClass();
void RegisterCommonControls();
}  // namespace tvx::ui

namespace {

DWORD Style(HWND h) {
  return static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
}

// Asks with WM_GETFONT rather than reading a field, so a control that answers the message itself
// is painted in the font it reports. A zero answer means that no font was set, and the stock GUI
// font takes its place.
HFONT FontOf(HWND h) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Painting helpers shared by the controls: simple, legible pictures of the host's controls.
struct Painter {
  HWND hwnd;
  // Must stay declared before dc. Members are initialised in declaration order, so ps is zeroed
  // first and then filled by the BeginPaint call that yields dc. The other way round, the zeroing
  // would wipe what EndPaint needs later.
  PAINTSTRUCT ps{};
  HDC dc;
  RECT rc{};
  // Sets the DC up for text: the control's font, a transparent background so that letters lie over
  // what was filled before, and the grey text colour for a disabled window. A WM_CTLCOLOR handler
  // called afterwards may still change these.
  explicit Painter(HWND h) : hwnd(h), dc(BeginPaint(h, &ps)) {
    GetClientRect(h, &rc);
    SelectObject(dc, FontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(h) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
  }
  // Ending the paint here lets the WM_PAINT cases return from the middle of their drawing. The
  // Painter therefore has to be a local of that case.
  ~Painter() { EndPaint(hwnd, &ps); }
  void Fill(RECT r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }
  void Text(const std::wstring& s, RECT r, UINT fmt) {
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, fmt);
  }
  // A button's text centred vertically: of several lines (its breaks, then wrapped to the width)
  // for BS_MULTILINE, of one otherwise.
  void Lines(const std::wstring& s, RECT r, UINT align, bool multiline) {
    // One line is centred by DrawText itself, but DT_VCENTER works only together with
    // DT_SINGLELINE. Wrapped text is therefore measured first and its top computed by hand.
    if (!multiline) return Text(s, r, DT_SINGLELINE | DT_VCENTER | align);
    RECT need = r;
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &need, DT_WORDBREAK | DT_CALCRECT | align);
    const int height = need.bottom - need.top;
    // In a box from 0 to 40, text 26 high starts at (0 + 40 - 26) / 2 = 7. Text 50 high would
    // start at -5, so the maximum keeps it at 0 and the overflow is lost at the bottom, leaving
    // the first line readable.
    r.top = std::max(r.top, (r.top + r.bottom - height) / 2);
    Text(s, r, DT_WORDBREAK | align);
  }
};

// Owner-drawn controls ask their parent to draw.
void OwnerDraw(HWND h, UINT type, UINT item, UINT action, UINT state, RECT rc, ULONG_PTR data, HDC dc) {
  WndRec* r = Get(h);
  if (!r) return;
  DRAWITEMSTRUCT dis{type, static_cast<UINT>(r->id), item, action, state, h, dc, rc, data};
  SendMessageW(r->parent, WM_DRAWITEM, r->id, reinterpret_cast<LPARAM>(&dis));
}

// ---- Button ------------------------------------------------------------------------------------
struct ButtonState : CtlState {
  // One of BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2). BM_SETCHECK turns the last
  // into checked for types without a third state.
  int check = BST_UNCHECKED;
  bool pushed = false;
  // Only the handle is kept. BM_SETIMAGE hands the former one back to the caller, and the control
  // does not delete either of them.
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

// A group runs from the nearest sibling at or before the button that has WS_GROUP up to the next
// one that has it. With children A (group), B, C and D (group), a click on C covers A, B and C, so
// A and B are cleared and D is left alone. If no earlier sibling has the style, the group begins
// at the first child.
void UncheckGroupSiblings(HWND h) {
  WndRec* r = Get(h);
  WndRec* p = r ? Get(r->parent) : nullptr;
  if (!p) return;
  auto& v = p->children;
  auto pos = std::find(v.begin(), v.end(), h);
  if (pos == v.end()) return;
  auto start = pos;
  while (start != v.begin() && !(Get(*start)->style & WS_GROUP)) --start;
  auto end = pos + 1;
  while (end != v.end() && !(Get(*end)->style & WS_GROUP)) ++end;
  for (auto it = start; it != end; ++it) {
    // Style bits mean different things in different classes, so the class is checked before the
    // low bits are read as a button type. A label between two radio buttons is passed over here.
    if (*it == h || !IsClass(*it, L"Button")) continue;
    UINT t = Get(*it)->style & BS_TYPEMASK;
    // Clearing goes through BM_SETCHECK so that the sibling compares, stores and repaints by its
    // own rules, and a subclassed sibling sees the change. Manual radio buttons are left to their
    // owner.
    if (t == BS_AUTORADIOBUTTON) SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The type is read from the style again for each message, so a BM_SETSTYLE takes effect with the
// very next one. Mouse, keyboard and BM_CLICK all meet in one case, which changes the check state
// first and notifies the parent afterwards.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ButtonState* s = State<ButtonState>(h);
  if (!s) return 0;
  UINT type = Style(h) & BS_TYPEMASK;
  switch (msg) {
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK: {
      int v = static_cast<int>(w);
      // These types have no check mark, so the request is ignored. BS_PUSHLIKE is the exception:
      // such a button shows its check state by staying down.
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX || type == BS_OWNERDRAW) {
        if (!(Style(h) & BS_PUSHLIKE)) return 0;
      }
      if (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) v = BST_CHECKED;
      // Compared before the new value is stored, so setting the same state again causes no
      // repaint.
      if (s->check != v) InvalidateRect(h, nullptr, TRUE);
      s->check = v;
      return 0;
    }
    case BM_GETSTATE:
      // The check state occupies the low bits and the flags are added above it. A checked button
      // that has the focus answers 1 | 8 = 9, and while pushed as well 1 | 4 | 8 = 13.
      return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      s->pushed = w != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE: {
      WndRec* r = Get(h);
      // Only the low word, which holds the button styles, is replaced. The high word holds general
      // window styles such as WS_CHILD and WS_VISIBLE and must survive: 0x50010000 with a new
      // style of 1 becomes 0x50010001.
      r->style = (r->style & 0xFFFF0000) | static_cast<WORD>(w);
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case BM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(l);
      s->imageType = static_cast<UINT>(w);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s->image);
    case BM_CLICK:
    case WM_LBUTTONUP: {
      // The automatic types change themselves below; an automatic three-state button steps 0, 1, 2
      // and back to 0. Plain check boxes and radio buttons only notify, and their parent sets the
      // check.
      if (!IsWindowEnabled(h) || type == BS_GROUPBOX) return 0;
      // The click's effect on the state, then the notification.
      if (type == BS_AUTOCHECKBOX)
        SendMessageW(h, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      else if (type == BS_AUTO3STATE)
        SendMessageW(h, BM_SETCHECK, (s->check + 1) % 3, 0);
      else if (type == BS_AUTORADIOBUTTON) {
        // The clicked button is checked first and its siblings are cleared after it.
        // UncheckGroupSiblings skips the button it is given, so this check stays.
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(h);
      }
      // Sent after the state has changed, so a BN_CLICKED handler that asks for the check gets the
      // new value.
      NotifyParent(h, BN_CLICKED);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (Style(h) & BS_NOTIFY) NotifyParent(h, BN_DOUBLECLICKED);
      return 0;
    case WM_SETFOCUS:
      if (Style(h) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (Style(h) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      if (type == BS_DEFPUSHBUTTON) return 0x0010;                              // DLGC_DEFPUSHBUTTON
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return 0x0040;  // DLGC_RADIOBUTTON
      return 0x2000;                                                            // DLGC_BUTTON
    case WM_KEYDOWN:
      // The space bar goes through BM_CLICK, so it obeys the same rules for disabled buttons,
      // automatic types and notification as the mouse.
      if (w == VK_SPACE) SendMessageW(h, BM_CLICK, 0, 0);
      return 0;
    case WM_ERASEBKGND:
      // Claims that erasing is done. WM_PAINT lays down whatever background the button needs, so a
      // separate erase would only add flicker.
      return 1;
    case WM_PAINT: {
      Painter p(h);
      WndRec* r = Get(h);
      if (type == BS_OWNERDRAW) {
        UINT state = (s->pushed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        OwnerDraw(h, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, p.rc, 0, p.dc);
        return 0;
      }
      // The parent may return a background brush and may also change text colours on the DC, so it
      // is asked before text is drawn. Group boxes, check boxes and radio buttons use the brush,
      // with the face colour if it is null. Push buttons draw their own face.
      HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessageW(
          r->parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(p.dc), reinterpret_cast<LPARAM>(h)));
      if (type == BS_GROUPBOX) {
        RECT box = p.rc;
        // The frame starts 6 below the top so that its upper line runs behind the middle of the
        // 13-high title.
        box.top += 6;
        DrawEdge(p.dc, &box, EDGE_ETCHED, BF_RECT);
        RECT t{p.rc.left + 8, p.rc.top, p.rc.right - 8, p.rc.top + 13};
        SIZE sz{};
        GetTextExtentPoint32W(p.dc, r->text.c_str(), static_cast<int>(r->text.size()), &sz);
        // The title strip is as wide as its text plus 4, but stops 8 before the right edge. In a
        // box 100 wide with text 40 wide it runs from 8 to min(92, 52) = 52.
        t.right = std::min(t.right, t.left + sz.cx + 4);
        // Filled after the edge was drawn, so the strip covers the part of the frame line behind
        // the title. In the opposite order the line would run through the text.
        FillRect(p.dc, &t, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
        p.Text(r->text, RECT{t.left + 2, t.top, t.right, t.bottom}, DT_SINGLELINE | DT_LEFT | DT_TOP);
        return 0;
      }
      bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
      bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
      if ((box || radio) && !(Style(h) & BS_PUSHLIKE)) {
        FillRect(p.dc, &p.rc, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
        int cy = (p.rc.top + p.rc.bottom) / 2;
        // A 13 by 13 mark centred on the control. For a height of 20, cy is 10 and the mark runs
        // from 4 to 17. The radio dot is inset by 4 on each side, which leaves 5 by 5.
        RECT mark{p.rc.left, cy - 6, p.rc.left + 13, cy + 7};
        if (radio) {
          SelectObject(p.dc, GetStockObject(WHITE_BRUSH));
          Ellipse(p.dc, mark.left, mark.top, mark.right, mark.bottom);
          if (s->check == BST_CHECKED) {
            SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
            Ellipse(p.dc, mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
          }
        } else {
          DrawFrameControl(p.dc, &mark, DFC_BUTTON,
                           DFCS_BUTTONCHECK | (s->check ? DFCS_CHECKED : 0) | DFCS_FLAT);
        }
        p.Lines(r->text, RECT{mark.right + 4, p.rc.top, p.rc.right, p.rc.bottom}, DT_LEFT, Style(h) & BS_MULTILINE);
        return 0;
      }
      RECT face = p.rc;
      // A push-like check box or radio button has no mark to show its state, so it is drawn
      // pressed for as long as it is checked.
      bool down = s->pushed || ((Style(h) & BS_PUSHLIKE) && s->check == BST_CHECKED);
      DrawFrameControl(p.dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
      if (type == BS_DEFPUSHBUTTON) FrameRect(p.dc, &p.rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      if (s->image && s->imageType == IMAGE_ICON) {
        DrawIconEx(p.dc, (p.rc.right - 16) / 2, (p.rc.bottom - 16) / 2, static_cast<HICON>(s->image), 16, 16,
                   0, nullptr, DI_NORMAL);
      } else if (s->image) {
        // The bitmap's size is read from the object itself and the picture is centred without
        // scaling. One larger than the button gets a negative origin and is clipped evenly on both
        // sides.
        BITMAP bm{};
        GetObjectW(s->image, sizeof(bm), &bm);
        HDC mem = CreateCompatibleDC(p.dc);
        HGDIOBJ old = SelectObject(mem, s->image);
        BitBlt(p.dc, (p.rc.right - bm.bmWidth) / 2, (p.rc.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
               mem, 0, 0, SRCCOPY);
        // The previous bitmap goes back in before the DC is deleted, so that the caller's image is
        // no longer selected anywhere. A bitmap can be selected into only one DC at a time.
        SelectObject(mem, old);
        DeleteDC(mem);
      } else {
        p.Lines(r->text, p.rc, DT_CENTER, Style(h) & BS_MULTILINE);
      }
      if (GetFocus() == h) {
        RECT f = p.rc;
        InflateRect(&f, -3, -3);
        DrawFocusRect(p.dc, &f);
      }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Static ------------------------------------------------------------------------------------
struct StaticState : CtlState {
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  StaticState* s = State<StaticState>(h);
  if (!s) return 0;
  UINT type = Style(h) & SS_TYPEMASK;
  switch (msg) {
    case WM_CREATE: {
      // A picture of a dialog template names its image by resource id ("#107"): it comes from the
      // module the window is made for.
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
      const wchar_t* name = cs ? cs->lpszName : nullptr;
      // The test of name[1] keeps a lone "#" from being taken as a number. Other names stay
      // ordinary text and load nothing here.
      if ((type == SS_BITMAP || type == SS_ICON) && name && name[0] == L'#' && name[1]) {
        wchar_t* end = nullptr;
        unsigned long id = std::wcstoul(name + 1, &end, 10);
        // The digits must reach the end of the name and give a valid 16-bit resource id. "#107"
        // loads 107, while "#10a" stops at the letter and "#70000" exceeds 0xFFFF, so both are
        // ignored.
        if (end && !*end && id > 0 && id <= 0xFFFF) {
          s->imageType = type == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
          s->image = LoadImageW(cs->hInstance, MAKEINTRESOURCE(id), s->imageType, 0, 0, 0);
        }
      }
      return 0;
    }
    case STM_SETICON: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(w);
      s->imageType = IMAGE_ICON;
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      // The handle is returned only if an icon is what is held, so a caller never gets a bitmap
      // handle as an HICON. STM_GETIMAGE compares the type asked for in the same way.
      return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(l);
      s->imageType = static_cast<UINT>(w);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return s->imageType == w ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_LBUTTONUP:
      if (Style(h) & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Style(h) & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
      return 0;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the label lets the mouse through to the window beneath it, so a label
      // lying over another control does not block clicks. With the style it must report itself as
      // client area, or the click messages above would not arrive.
      return (Style(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Painter p(h);
      WndRec* r = Get(h);
      if (type == SS_OWNERDRAW) {
        OwnerDraw(h, ODT_STATIC, 0, ODA_DRAWENTIRE, 0, p.rc, 0, p.dc);
        return 0;
      }
      HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessageW(
          r->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(p.dc), reinterpret_cast<LPARAM>(h)));
      // Rectangles, frames and etched lines return from this switch. They come before the
      // background fill, so a frame leaves its interior untouched and does not cover what lies
      // inside it.
      switch (type) {
        case SS_BLACKRECT:
          p.Fill(p.rc, COLOR_WINDOWFRAME);
          return 0;
        case SS_GRAYRECT:
          p.Fill(p.rc, COLOR_BTNSHADOW);
          return 0;
        case SS_WHITERECT:
          p.Fill(p.rc, COLOR_WINDOW);
          return 0;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
          FrameRect(p.dc, &p.rc,
                    GetSysColorBrush(type == SS_WHITEFRAME  ? COLOR_WINDOW
                                     : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                            : COLOR_WINDOWFRAME));
          return 0;
        case SS_ETCHEDHORZ:
        case SS_ETCHEDVERT:
        case SS_ETCHEDFRAME:
          DrawEdge(p.dc, &p.rc, EDGE_ETCHED,
                   type == SS_ETCHEDHORZ   ? BF_TOP
                   : type == SS_ETCHEDVERT ? BF_LEFT
                                           : BF_RECT);
          return 0;
      }
      FillRect(p.dc, &p.rc, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
      // A picture type without a loaded image falls through to the text drawing below. Images are
      // drawn at the top left in their own size.
      if ((type == SS_ICON || type == SS_BITMAP) && s->image) {
        if (s->imageType == IMAGE_ICON) {
          DrawIcon(p.dc, 0, 0, static_cast<HICON>(s->image));
        } else {
          BITMAP bm{};
          GetObjectW(s->image, sizeof(bm), &bm);
          HDC mem = CreateCompatibleDC(p.dc);
          HGDIOBJ old = SelectObject(mem, s->image);
          BitBlt(p.dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
          SelectObject(mem, old);
          DeleteDC(mem);
        }
        return 0;
      }
      UINT fmt = (type == SS_CENTER  ? DT_CENTER
                  : type == SS_RIGHT ? DT_RIGHT
                                     : DT_LEFT) |
                 ((Style(h) & SS_NOPREFIX) ? DT_NOPREFIX : 0) |
                 ((Style(h) & SS_ENDELLIPSIS) ? DT_END_ELLIPSIS : 0);
      // These styles give one vertically centred line; the other text types wrap at the control's
      // width. The two sets of flags exclude each other, since DT_VCENTER has no effect on wrapped
      // text.
      if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (Style(h) & SS_CENTERIMAGE))
        fmt |= DT_SINGLELINE | DT_VCENTER;
      else
        fmt |= DT_WORDBREAK;
      p.Text(r->text, p.rc, fmt);
      if (Style(h) & SS_SUNKEN) DrawEdge(p.dc, &p.rc, BDR_SUNKENOUTER, BF_RECT);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Edit --------------------------------------------------------------------------------------
struct EditState : CtlState {
  // Character offsets into the window text. selEnd serves as the caret, and the two may be in
  // either order, so readers take the minimum and maximum.
  int selStart = 0, selEnd = 0;
  // The most characters an edit may bring the text to. EditReplace enforces it; WM_SETTEXT does
  // not, so the text can already be longer than this.
  UINT limit = 30000;
  bool modified = false;
  // The whole text as it was before the last undoable edit, one level deep. EM_UNDO swaps it with
  // the current text, so a second undo restores what the first took away.
  std::wstring undo;
  bool canUndo = false;
};

// Tells whether one character may enter this edit. WM_CHAR asks before it touches the selection,
// and EditReplace asks again for every character of inserted or pasted text.
bool FilterChar(HWND h, wchar_t c) {
  DWORD st = Style(h);
  if ((st & ES_NUMBER) && !(c >= L'0' && c <= L'9')) return false;
  if (!(st & ES_MULTILINE) && (c == L'\r' || c == L'\n')) return false;
  return true;
}

// The one path for typing, deleting, pasting and EM_REPLACESEL. It converts case, filters, cuts to
// the limit, saves the undo text, replaces the selection and notifies, in that order. Deleting is
// the same operation with an empty text, so callers first widen the selection over what should go.
// Read-only is not tested here; the callers do that for user input.
void EditReplace(HWND h, EditState* s, const std::wstring& in, bool canUndo, bool notify) {
  WndRec* r = Get(h);
  std::wstring text = in;
  DWORD st = r->style;
  if (st & ES_UPPERCASE)
    for (wchar_t& c : text) c = tvx_upper_case(c);
  if (st & ES_LOWERCASE)
    for (wchar_t& c : text) c = tvx_fold_case(c);
  std::wstring filtered;
  // Line breaks are let through for multi-line edits even where ES_NUMBER makes FilterChar refuse
  // them.
  for (wchar_t c : text)
    if (FilterChar(h, c) || ((st & ES_MULTILINE) && (c == L'\r' || c == L'\n'))) filtered += c;
  int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
  // The selection may point past the end, because ComboProc writes its edit part's text directly
  // without moving the selection. Without the clamp, substr would throw for such an offset.
  a = std::clamp(a, 0, static_cast<int>(r->text.size()));
  b = std::clamp(b, 0, static_cast<int>(r->text.size()));
  // The selected characters are about to go, so they count as free room. With limit 10, text of 8
  // and 3 selected, 5 stay and 5 may come in. When the kept text already fills or exceeds the
  // limit the room is 0; testing first keeps the unsigned subtraction from wrapping.
  std::size_t room = s->limit > r->text.size() - (b - a) ? s->limit - (r->text.size() - (b - a)) : 0;
  bool cut = filtered.size() > room;
  if (cut) filtered.resize(room);
  if (canUndo) {
    // Must be saved before the text is replaced on the lines below.
    s->undo = r->text;
    s->canUndo = true;
  }
  r->text = r->text.substr(0, a) + filtered + r->text.substr(b);
  s->selStart = s->selEnd = a + static_cast<int>(filtered.size());
  s->modified = true;
  r->invalid = true;
  if (notify) {
    // The parent is told after text, selection and modified flag are in their final state, so a
    // handler that reads the edit sees the result. EN_MAXTEXT follows when part of the input was
    // cut off.
    NotifyParent(h, EN_UPDATE);
    NotifyParent(h, EN_CHANGE);
    if (cut) NotifyParent(h, EN_MAXTEXT);
  }
}

// Splits at line feeds and leaves a carriage return before one out of the length. "ab\r\ncd" gives
// {0, 2} and {4, 2}. Empty text gives one empty line and a final break adds one, so the result
// always has at least one entry. Lines that are only wrapped on screen are not counted.
std::vector<std::pair<int, int>> Lines(const std::wstring& t) {
  std::vector<std::pair<int, int>> v;  // start, length
  int start = 0;
  for (int i = 0; i <= static_cast<int>(t.size()); ++i) {
    if (i == static_cast<int>(t.size()) || t[i] == L'\n') {
      int end = i;
      if (end > start && t[end - 1] == L'\r') --end;
      v.push_back({start, end - start});
      start = i + 1;
    }
  }
  return v;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  EditState* s = State<EditState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  int len = static_cast<int>(r->text.size());
  switch (msg) {
    // Setting the text from code also sends EN_CHANGE. A parent that sets the text again from that
    // handler re-enters this case and needs its own guard.
    case WM_SETTEXT: {
      std::wstring t = l ? reinterpret_cast<LPCWSTR>(l) : L"";
      r->text = t;  // SetWindowText bypasses the limit, as on the host
      s->selStart = s->selEnd = 0;
      s->modified = false;
      s->canUndo = false;
      r->invalid = true;
      NotifyParent(h, EN_UPDATE);
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    }
    case EM_GETSEL: {
      int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
      if (w) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(a);
      if (l) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(b);
      // The packed result has 16 bits for each end. For longer texts the two optional out-pointers
      // carry the full values.
      return MAKELRESULT(a, b);
    }
    case EM_SETSEL: {
      int a = static_cast<int>(w), b = static_cast<int>(l);
      // A start of -1 drops the selection and leaves the caret at its end.
      if (a == -1) {
        s->selStart = s->selEnd = std::clamp(s->selEnd, 0, len);
        return 0;
      }
      // A negative or too large end means the end of the text, so (0, -1) selects everything. An
      // end before the start is kept as given, since readers sort the two.
      if (b < 0 || b > len) b = len;
      a = std::clamp(a, 0, len);
      s->selStart = a;
      s->selEnd = b;
      return 0;
    }
    case EM_REPLACESEL:
      EditReplace(h, s, l ? reinterpret_cast<LPCWSTR>(l) : L"", w != 0, true);
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit rather than for an edit that takes nothing.
      s->limit = w ? static_cast<UINT>(w) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return s->limit;
    case EM_SETREADONLY:
      if (w)
        r->style |= ES_READONLY;
      else
        r->style &= ~ES_READONLY;
      return TRUE;
    case EM_GETMODIFY:
      return s->modified;
    case EM_SETMODIFY:
      s->modified = w != 0;
      return 0;
    case EM_CANUNDO:
      return s->canUndo;
    case EM_UNDO:
    case WM_UNDO:
      if (!s->canUndo) return FALSE;
      // canUndo stays set after the swap, which is what lets the next undo act as a redo.
      std::swap(r->text, s->undo);
      s->selStart = s->selEnd = static_cast<int>(r->text.size());
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    case EM_EMPTYUNDOBUFFER:
      s->canUndo = false;
      return 0;
    case EM_GETLINECOUNT:
      return (r->style & ES_MULTILINE) ? static_cast<LRESULT>(Lines(r->text).size()) : 1;
    case EM_LINEINDEX: {
      auto ls = Lines(r->text);
      int line = static_cast<int>(w);
      // Line -1 asks for the line that holds the caret. In "ab\r\ncd" with the caret at 5, the
      // second line covers 4 to 6, so the answer is 4. A line number outside the text answers -1.
      if (line == -1) {
        int caret = s->selEnd;
        for (auto& x : ls)
          if (caret >= x.first && caret <= x.first + x.second) return x.first;
        return 0;
      }
      return line >= 0 && line < static_cast<int>(ls.size()) ? ls[static_cast<std::size_t>(line)].first : -1;
    }
    case EM_LINEFROMCHAR: {
      auto ls = Lines(r->text);
      int pos = static_cast<int>(w) == -1 ? s->selEnd : static_cast<int>(w);
      for (std::size_t i = 0; i < ls.size(); ++i)
        if (pos <= ls[i].first + ls[i].second) return static_cast<LRESULT>(i);
      // A position past the end belongs to the last line. The subtraction cannot wrap, because
      // Lines returns at least one entry.
      return static_cast<LRESULT>(ls.size() - 1);
    }
    case EM_LINELENGTH: {
      auto ls = Lines(r->text);
      // wParam is a character position, not a line number: in "ab\r\ncd" position 5 lies in the
      // second line and answers its length, 2.
      int pos = static_cast<int>(w) == -1 ? s->selEnd : static_cast<int>(w);
      for (auto& x : ls)
        if (pos <= x.first + x.second) return x.second;
      return 0;
    }
    case EM_GETLINE: {
      auto ls = Lines(r->text);
      auto* buf = reinterpret_cast<LPWSTR>(l);
      if (!buf || w >= ls.size()) return 0;
      // The caller passes the buffer's size in its first WORD. It has to be read before the copy,
      // which overwrites it.
      int max = *reinterpret_cast<WORD*>(buf);
      auto& x = ls[w];
      int n = std::min(x.second, max);
      std::wmemcpy(buf, r->text.c_str() + x.first, static_cast<std::size_t>(n));
      return n;  // not terminated, as on the host
    }
    case EM_SCROLLCARET:
    case EM_SETMARGINS:
      return 0;
    case EM_GETFIRSTVISIBLELINE:
      return 0;
    case EM_GETRECT:
      if (l) GetClientRect(h, reinterpret_cast<LPRECT>(l));
      return 0;
    case WM_CHAR: {
      if (r->style & ES_READONLY) return 0;
      wchar_t c = static_cast<wchar_t>(w);
      if (c == VK_BACK) {
        // With nothing selected, the selection is widened by the character before the caret, and
        // EditReplace then deletes it. An existing selection is deleted as it stands.
        if (s->selStart == s->selEnd && s->selStart > 0) --s->selStart;
        EditReplace(h, s, L"", true, true);
        return 0;
      }
      if (c == 0x01) {  // Ctrl+A
        s->selStart = 0;
        s->selEnd = len;
        return 0;
      }
      // The control characters for Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z. They are sent on as
      // messages, so a subclass that handles WM_PASTE or WM_COPY sees the keyboard as well.
      if (c == 0x03 || c == 0x16 || c == 0x18 || c == 0x1A) {
        SendMessageW(h, c == 0x03 ? WM_COPY : c == 0x16 ? WM_PASTE : c == 0x18 ? WM_CUT : WM_UNDO, 0, 0);
        return 0;
      }
      if (c == L'\r') {
        if (!((r->style & ES_MULTILINE) && (r->style & ES_WANTRETURN))) return 0;
        // Enter is stored as the pair that Lines counts as a single break.
        EditReplace(h, s, L"\r\n", true, true);
        return 0;
      }
      if (c < 0x20 && c != L'\t') return 0;
      // Asked before EditReplace, which would drop the refused character too but would still
      // delete the selected text.
      if (!FilterChar(h, c)) return 0;  // the host beeps
      EditReplace(h, s, std::wstring(1, c), true, true);
      return 0;
    }
    case WM_KEYDOWN:
      if (w == VK_DELETE && !(r->style & ES_READONLY)) {
        // The mirror of backspace: with no selection, the character after the caret is selected
        // and then removed.
        if (s->selStart == s->selEnd && s->selEnd < len) ++s->selEnd;
        EditReplace(h, s, L"", true, true);
      } else if (w == VK_LEFT) {
        // With a selection, Left collapses it to its left end and Right to its right end without
        // moving further. From 2 to 5, Left gives 2 and Right gives 5, while a bare caret at 3
        // goes to 2 or 4.
        s->selStart = s->selEnd =
            std::max(0, std::min(s->selStart, s->selEnd) - (s->selStart == s->selEnd ? 1 : 0));
      } else if (w == VK_RIGHT) {
        s->selStart = s->selEnd =
            std::min(len, std::max(s->selStart, s->selEnd) + (s->selStart == s->selEnd ? 1 : 0));
      } else if (w == VK_HOME) {
        s->selStart = s->selEnd = 0;
      } else if (w == VK_END) {
        s->selStart = s->selEnd = len;
      }
      return 0;
    case WM_COPY:
    case WM_CUT: {
      int a = std::min(s->selStart, s->selEnd), b = std::max(s->selStart, s->selEnd);
      // A password edit gives nothing to the clipboard, so cutting from it does not delete either.
      if (a == b || (r->style & ES_PASSWORD)) return 0;
      tvx_clipboard_set_text(r->text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
      // Cutting from a read-only edit still copies, but leaves the text in place.
      if (msg == WM_CUT && !(r->style & ES_READONLY)) EditReplace(h, s, L"", true, true);
      return 0;
    }
    case WM_PASTE: {
      std::wstring t;
      if ((r->style & ES_READONLY) || !tvx_clipboard_get_text(t)) return 0;
      if (!(r->style & ES_MULTILINE)) {
        // A single-line edit takes the first line of the clipboard. FilterChar would merely drop
        // the breaks, and "one\r\ntwo" would arrive as "onetwo" instead of "one".
        std::size_t nl = t.find_first_of(L"\r\n");
        if (nl != std::wstring::npos) t.resize(nl);
      }
      EditReplace(h, s, t, true, true);
      return 0;
    }
    case WM_CLEAR:
      if (!(r->style & ES_READONLY)) EditReplace(h, s, L"", true, true);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // An edit that wants Enter has to claim all keys, or the dialog would use Enter for its
      // default button. Other edits leave that key to the dialog.
      if ((r->style & ES_MULTILINE) && (r->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      // Tabbing into a single-line edit selects its text.
      if (!(r->style & ES_MULTILINE)) {
        s->selStart = 0;
        s->selEnd = len;
      }
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Painter p(h);
      // A read-only or disabled edit asks for its colours as a static control does, so the parent
      // can paint it like a label.
      HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessageW(
          r->parent, (r->style & ES_READONLY) || !IsWindowEnabled(h) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
          reinterpret_cast<WPARAM>(p.dc), reinterpret_cast<LPARAM>(h)));
      FillRect(p.dc, &p.rc, bk ? bk : GetSysColorBrush(COLOR_WINDOW));
      // One asterisk per character, so the length stays visible but the text does not reach the
      // DC.
      std::wstring shown = (r->style & ES_PASSWORD) ? std::wstring(r->text.size(), L'*') : r->text;
      RECT t = p.rc;
      InflateRect(&t, -2, -1);
      UINT fmt = DT_NOPREFIX | ((r->style & ES_CENTER)  ? DT_CENTER
                                : (r->style & ES_RIGHT) ? DT_RIGHT
                                                        : DT_LEFT);
      fmt |= (r->style & ES_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
      p.Text(shown, t, fmt);
      if (r->exStyle & WS_EX_CLIENTEDGE) DrawEdge(p.dc, &p.rc, EDGE_SUNKEN, BF_RECT);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- List box and combo box share one item list ----------------------------------------------------
struct Item {
  std::wstring text;
  ULONG_PTR data = 0;
  // Used by lists with multiple selection. A single-selection list keeps its choice in
  // ListState::cur and ignores this flag.
  bool selected = false;
  // Zero means that the item has no height of its own and takes the list's itemHeight.
  int height = 0;
};

struct ListState : CtlState {
  std::vector<Item> items;
  // Index of the selected item, or -1 for none. InsertItem and the delete case shift it so that it
  // keeps pointing at the same item.
  int cur = -1;
  // The first item shown. Drawing, item rectangles and hit testing start from it and have to
  // agree.
  int top = 0;
  int caret = 0;
  int anchor = 0;
  int itemHeight = 16;
  int columnWidth = 0;
  std::vector<int> tabs;
  bool measured = false;
};

bool Sorted(HWND h, bool combo) {
  return (Style(h) & (combo ? CBS_SORT : LBS_SORT)) != 0;
}
// Decides what the lParam of the add, insert and find messages is: a pointer to text, or a plain
// value to store as item data. An owner-drawn control without its HASSTRINGS style has values, and
// reading those as text would follow an arbitrary number as an address.
bool HasStrings(HWND h, bool combo) {
  DWORD st = Style(h);
  bool owner = combo ? (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
                     : (st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  if (!owner) return true;
  return (st & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS)) != 0;
}

int CompareItems(HWND h, const Item& a, const Item& b, bool combo) {
  if (HasStrings(h, combo)) return tvx_compare_no_case(a.text.c_str(), b.text.c_str());
  // Sorted owner-drawn items without strings: the owner compares (WM_COMPAREITEM is not modelled).
  return a.data < b.data ? -1 : a.data > b.data ? 1 : 0;
}

// Returns the index the item landed on. An add goes to its sorted place, or to the end in an
// unsorted list. An insert goes where the caller says, even in a sorted list; -1 means the end,
// and an index beyond the end answers -1 without inserting.
int InsertItem(HWND h, ListState* s, int at, const std::wstring& text, ULONG_PTR data, bool combo, bool add) {
  Item it;
  if (HasStrings(h, combo))
    it.text = text;
  else
    it.data = data;
  int n = static_cast<int>(s->items.size());
  if (add && Sorted(h, combo)) {
    // After the last item that does not sort after the new one, found by halving as the host's
    // list does: a folder of ten thousand drawings fills in a moment.
    int lo = 0, hi = n;
    // In a, c, c, e a new C is first compared with the item at 2; being equal it moves right, then
    // it sorts before e at 3 and lands there. Equal items thus keep the order they were added in.
    // The search relies on the list being in order already.
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (CompareItems(h, it, s->items[static_cast<std::size_t>(mid)], combo) < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
    at = lo;
  } else if (at < 0 || at > n) {
    if (!add && at > n) return -1;
    at = n;
  }
  s->items.insert(s->items.begin() + at, it);
  // With item 2 selected, an insertion at 1 moves it to 3, so the selection follows the item and
  // not the position.
  if (s->cur >= at) ++s->cur;
  // Variable-height owner-drawn items are measured as they come.
  WndRec* r = Get(h);
  DWORD st = r->style;
  if ((combo && (st & CBS_OWNERDRAWVARIABLE)) || (!combo && (st & LBS_OWNERDRAWVARIABLE))) {
    MEASUREITEMSTRUCT mis{combo ? static_cast<UINT>(ODT_COMBOBOX) : static_cast<UINT>(ODT_LISTBOX),
                          static_cast<UINT>(r->id),
                          static_cast<UINT>(at),
                          0,
                          static_cast<UINT>(s->itemHeight),
                          it.data};
    SendMessageW(r->parent, WM_MEASUREITEM, r->id, reinterpret_cast<LPARAM>(&mis));
    // The item was already in the list when the parent was asked, so the parent could look it up
    // by its index. An answer of 0 leaves the item at the common height.
    s->items[static_cast<std::size_t>(at)].height = static_cast<int>(mis.itemHeight);
  }
  r->invalid = true;
  return at;
}

// The search begins after start and wraps round, with start itself tested last. Among four items
// and start 1 the order is 2, 3, 0, 1. A start of -1 or outside the list tests from 0 to the end.
int FindItem(HWND h, ListState* s, int start, const std::wstring& text, bool exact, bool combo) {
  int n = static_cast<int>(s->items.size());
  if (n == 0) return -1;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k + n) % n;
    if (start < 0 || start >= n) i = k - 1;
    const Item& it = s->items[static_cast<std::size_t>(i)];
    if (!HasStrings(h, combo)) {
      if (it.data == static_cast<ULONG_PTR>(reinterpret_cast<UINT_PTR>(text.c_str()))) return i;
      continue;
    }
    // Both searches ignore case; FindString matches a prefix.
    if (exact ? tvx_compare_no_case(it.text.c_str(), text.c_str()) == 0
              : (it.text.size() >= text.size() &&
                 tvx_compare_no_case(it.text.substr(0, text.size()).c_str(), text.c_str()) == 0))
      return i;
  }
  return -1;
}

// The item list behind both controls. It first translates the CB_ or LB_ message into one
// operation and then carries that out once for both families. For other messages handled comes
// back false, and the window procedure goes on to its own cases.
LRESULT ListMessage(HWND h, ListState* s, UINT msg, WPARAM w, LPARAM l, bool combo, bool* handled) {
  *handled = true;
  int n = static_cast<int>(s->items.size());
  int idx = static_cast<int>(w);
  // LB_ERR and CB_ERR are both -1, so one value serves both families.
  const LRESULT err = -1;
  auto valid = [&](int i) { return i >= 0 && i < n; };
  // Map both message families to one set.
  enum Op {
    kAdd,
    kInsert,
    kDelete,
    kReset,
    kCount,
    kGetCur,
    kSetCur,
    kGetText,
    kGetTextLen,
    kFind,
    kFindExact,
    kSelect,
    kGetData,
    kSetData,
    kSetHeight,
    kGetHeight,
    kNone
  };
  Op op = kNone;
  if (combo) {
    switch (msg) {
      case CB_ADDSTRING:
        op = kAdd;
        break;
      case CB_INSERTSTRING:
        op = kInsert;
        break;
      case CB_DELETESTRING:
        op = kDelete;
        break;
      case CB_RESETCONTENT:
        op = kReset;
        break;
      case CB_GETCOUNT:
        op = kCount;
        break;
      case CB_GETCURSEL:
        op = kGetCur;
        break;
      case CB_SETCURSEL:
        op = kSetCur;
        break;
      case CB_GETLBTEXT:
        op = kGetText;
        break;
      case CB_GETLBTEXTLEN:
        op = kGetTextLen;
        break;
      case CB_FINDSTRING:
        op = kFind;
        break;
      case CB_FINDSTRINGEXACT:
        op = kFindExact;
        break;
      case CB_SELECTSTRING:
        op = kSelect;
        break;
      case CB_GETITEMDATA:
        op = kGetData;
        break;
      case CB_SETITEMDATA:
        op = kSetData;
        break;
      case CB_SETITEMHEIGHT:
        op = kSetHeight;
        break;
      case CB_GETITEMHEIGHT:
        op = kGetHeight;
        break;
    }
  } else {
    switch (msg) {
      case LB_ADDSTRING:
        op = kAdd;
        break;
      case LB_INSERTSTRING:
        op = kInsert;
        break;
      case LB_DELETESTRING:
        op = kDelete;
        break;
      case LB_RESETCONTENT:
        op = kReset;
        break;
      case LB_GETCOUNT:
        op = kCount;
        break;
      case LB_GETCURSEL:
        op = kGetCur;
        break;
      case LB_SETCURSEL:
        op = kSetCur;
        break;
      case LB_GETTEXT:
        op = kGetText;
        break;
      case LB_GETTEXTLEN:
        op = kGetTextLen;
        break;
      case LB_FINDSTRING:
        op = kFind;
        break;
      case LB_FINDSTRINGEXACT:
        op = kFindExact;
        break;
      case LB_SELECTSTRING:
        op = kSelect;
        break;
      case LB_GETITEMDATA:
        op = kGetData;
        break;
      case LB_SETITEMDATA:
        op = kSetData;
        break;
      case LB_SETITEMHEIGHT:
        op = kSetHeight;
        break;
      case LB_GETITEMHEIGHT:
        op = kGetHeight;
        break;
    }
  }
  // lParam is read as a string only for the operations that pass one and only where the items have
  // strings. In the other cases it is a value, an output buffer or unused, and must not be
  // followed here.
  std::wstring text =
      l && HasStrings(h, combo) &&
              (op == kAdd || op == kInsert || op == kFind || op == kFindExact || op == kSelect)
          ? std::wstring(reinterpret_cast<LPCWSTR>(l))
          : std::wstring();
  // A combo box of upper- or lower-case style keeps its items in that case.
  if (combo && (op == kAdd || op == kInsert) && (Style(h) & (CBS_UPPERCASE | CBS_LOWERCASE))) {
    // If both styles are set, upper case wins.
    const bool upper = (Style(h) & CBS_UPPERCASE) != 0;
    for (wchar_t& c : text) c = static_cast<wchar_t>(upper ? std::towupper(c) : std::towlower(c));
  }
  switch (op) {
    case kAdd:
      return InsertItem(h, s, -1, text, static_cast<ULONG_PTR>(l), combo, true);
    case kInsert:
      return InsertItem(h, s, idx, text, static_cast<ULONG_PTR>(l), combo, false);
    case kDelete:
      if (!valid(idx)) return err;
      s->items.erase(s->items.begin() + idx);
      // With item 3 selected, deleting item 1 moves the selection to 2, and deleting item 3 leaves
      // none.
      if (s->cur == idx)
        s->cur = -1;
      else if (s->cur > idx)
        --s->cur;
      Get(h)->invalid = true;
      return static_cast<LRESULT>(s->items.size());
    case kReset:
      s->items.clear();
      s->cur = -1;
      s->top = 0;
      if (combo) Get(h)->text.clear();
      Get(h)->invalid = true;
      return 0;
    case kCount:
      return n;
    case kGetCur:
      // With multiple selection there is no single current item, so the answer is the caret item,
      // or an error if the caret lies beyond the end.
      if (!combo && (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return s->caret < n ? s->caret : err;
      return s->cur;
    case kSetCur:
      if (!combo && (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return err;
      if (!valid(idx)) {
        s->cur = -1;
        if (combo) Get(h)->text.clear();
        Get(h)->invalid = true;
        // An index of -1 is a request to clear the selection. The combo box answers CB_ERR even
        // for that, while the list box answers 0. An index that is out of range clears the
        // selection too, and is an error for both.
        return idx == -1 ? (combo ? err : 0) : err;
      }
      s->cur = idx;
      s->caret = idx;
      // A combo box's window text follows its selection. This updates only the combo's own copy;
      // ComboProc carries it to the edit part after this function returns.
      if (combo) Get(h)->text = s->items[static_cast<std::size_t>(idx)].text;
      Get(h)->invalid = true;
      return idx;
    case kGetText: {
      if (!valid(idx) || !l) return err;
      const Item& it = s->items[static_cast<std::size_t>(idx)];
      // Without strings the caller receives the stored value itself, written into the buffer as a
      // ULONG_PTR. The length message announces that same size.
      if (!HasStrings(h, combo)) {
        *reinterpret_cast<ULONG_PTR*>(l) = it.data;
        return sizeof(ULONG_PTR);
      }
      // Copies the terminator as well, and no buffer size is passed. The caller needs room for the
      // length reported by the length message plus one character.
      std::wmemcpy(reinterpret_cast<LPWSTR>(l), it.text.c_str(), it.text.size() + 1);
      return static_cast<LRESULT>(it.text.size());
    }
    case kGetTextLen:
      if (!valid(idx)) return err;
      return HasStrings(h, combo) ? static_cast<LRESULT>(s->items[static_cast<std::size_t>(idx)].text.size())
                                  : sizeof(ULONG_PTR);
    case kFind:
    case kFindExact:
      if (!HasStrings(h, combo)) {
        // Without strings the search looks for an item whose stored value equals lParam. It runs
        // from the first item and does not use the start index.
        for (int i = 0; i < n; ++i)
          if (s->items[static_cast<std::size_t>(i)].data == static_cast<ULONG_PTR>(l)) return i;
        return err;
      }
      return FindItem(h, s, idx, text, op == kFindExact, combo);
    // Selects the first item that begins with the text, searching on from the given index. In a
    // list with multiple selection the found item is added and the others keep their state.
    case kSelect: {
      int i = FindItem(h, s, idx, text, false, combo);
      if (i < 0) return err;
      s->cur = i;
      s->caret = i;
      if (combo) Get(h)->text = s->items[static_cast<std::size_t>(i)].text;
      if (!combo && (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)))
        s->items[static_cast<std::size_t>(i)].selected = true;
      return i;
    }
    case kGetData:
      return valid(idx) ? static_cast<LRESULT>(s->items[static_cast<std::size_t>(idx)].data) : err;
    case kSetData:
      if (!valid(idx)) return err;
      s->items[static_cast<std::size_t>(idx)].data = static_cast<ULONG_PTR>(l);
      return TRUE;
    case kSetHeight:
      // Only the variable-height styles give a single item its own height. Otherwise, or with an
      // index outside the list, the common height is set.
      if (valid(idx) && (Style(h) & (combo ? CBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWVARIABLE)))
        s->items[static_cast<std::size_t>(idx)].height = static_cast<int>(l);
      else
        s->itemHeight = static_cast<int>(LOWORD(l));
      Get(h)->invalid = true;
      return 0;
    case kGetHeight:
      if (valid(idx) && s->items[static_cast<std::size_t>(idx)].height)
        return s->items[static_cast<std::size_t>(idx)].height;
      return s->itemHeight;
    case kNone:
      break;
  }
  *handled = false;
  return 0;
}

void EnsureMeasured(HWND h, ListState* s, bool combo) {
  if (s->measured) return;
  // Set before the parent is asked. Its WM_MEASUREITEM handler may send messages back to this
  // control, and each of them comes through here again; the flag stops that from recursing.
  s->measured = true;
  WndRec* r = Get(h);
  bool owner = combo ? (r->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
                     : (r->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  if (!owner) return;
  // Fixed owner-drawn controls ask their parent once for the item height.
  MEASUREITEMSTRUCT mis{combo ? static_cast<UINT>(ODT_COMBOBOX) : static_cast<UINT>(ODT_LISTBOX),
                        static_cast<UINT>(r->id),
                        0,
                        0,
                        static_cast<UINT>(s->itemHeight),
                        0};
  SendMessageW(r->parent, WM_MEASUREITEM, r->id, reinterpret_cast<LPARAM>(&mis));
  // A parent that leaves the height at zero does not change it, so rows cannot collapse to
  // nothing.
  if (mis.itemHeight > 0) s->itemHeight = static_cast<int>(mis.itemHeight);
}

// Draws from the top item until the area is full. Owner-drawn rows are passed to the parent with
// their rectangle and state, the rest are drawn here as text. LB_GETITEMRECT computes the same
// layout separately, so the two have to change together.
void DrawItems(HWND h, ListState* s, HDC dc, RECT rc, bool combo) {
  WndRec* r = Get(h);
  bool owner = combo ? (r->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
                     : (r->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  bool multiCol = !combo && (r->style & LBS_MULTICOLUMN);
  int colW = s->columnWidth > 0 ? s->columnWidth : 100;
  int x = rc.left, y = rc.top;
  for (int i = s->top; i < static_cast<int>(s->items.size()); ++i) {
    const Item& it = s->items[static_cast<std::size_t>(i)];
    int ih = it.height ? it.height : s->itemHeight;
    // With columns, an item that would not fit whole starts the next one. At height 50 and item
    // height 16, three items end at 48 and the fourth begins a new column. Without columns, the
    // last row may be cut off at the bottom.
    if (y + ih > rc.bottom && multiCol) {
      x += colW;
      y = rc.top;
    }
    if (y >= rc.bottom || x >= rc.right) break;
    RECT ir{x, y, multiCol ? x + colW : rc.right, y + ih};
    bool sel = (!combo && (r->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) ? it.selected : i == s->cur;
    if (owner) {
      UINT state = (sel ? ODS_SELECTED : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED) |
                   (GetFocus() == h && i == s->caret ? ODS_FOCUS : 0);
      OwnerDraw(h, combo ? ODT_COMBOBOX : ODT_LISTBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, state, ir,
                it.data, dc);
    } else {
      FillRect(dc, &ir, GetSysColorBrush(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT t = ir;
      t.left += 2;
      DrawTextW(
          dc, it.text.c_str(), static_cast<int>(it.text.size()), &t,
          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((r->style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
    }
    y += ih;
  }
}

// ---- List box ----------------------------------------------------------------------------------
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ListState* s = State<ListState>(h);
  if (!s) return 0;
  EnsureMeasured(h, s, false);
  bool handled = false;
  LRESULT res = ListMessage(h, s, msg, w, l, false, &handled);
  if (handled) return res;
  int n = static_cast<int>(s->items.size());
  bool multi = Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
  switch (msg) {
    case LB_SETSEL: {
      if (!multi) return LB_ERR;
      int i = static_cast<int>(l);
      // Here the index is in lParam and the on or off flag in wParam. An index of -1 applies the
      // flag to the whole list and leaves the caret where it was.
      if (i == -1) {
        for (auto& it : s->items) it.selected = w != 0;
      } else {
        if (i < 0 || i >= n) return LB_ERR;
        s->items[static_cast<std::size_t>(i)].selected = w != 0;
        s->caret = i;
      }
      Get(h)->invalid = true;
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= n) return LB_ERR;
      return multi ? (s->items[static_cast<std::size_t>(i)].selected ? 1 : 0) : (i == s->cur ? 1 : 0);
    }
    case LB_GETSELCOUNT: {
      if (!multi) return LB_ERR;
      return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!multi || !l) return LB_ERR;
      int k = 0;
      // wParam is the number of entries the caller's array can hold, so writing stops there. The
      // result is how many indices were stored, in ascending order.
      for (int i = 0; i < n && k < static_cast<int>(w); ++i)
        if (s->items[static_cast<std::size_t>(i)].selected) reinterpret_cast<int*>(l)[k++] = i;
      return k;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!multi) return LB_ERR;
      // The plain message packs first and last into lParam and has the on or off flag in wParam.
      // The extended one passes an index in each parameter and encodes the flag in their order: 2,
      // 5 selects items 2 to 5, and 5, 2 clears them.
      int a = msg == LB_SELITEMRANGE ? LOWORD(l) : static_cast<int>(w),
          b = msg == LB_SELITEMRANGE ? HIWORD(l) : static_cast<int>(l);
      bool on = msg == LB_SELITEMRANGE ? w != 0 : a <= b;
      for (int i = std::min(a, b); i <= std::max(a, b) && i < n; ++i)
        s->items[static_cast<std::size_t>(i)].selected = on;
      return 0;
    }
    case LB_SETCARETINDEX:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return LB_ERR;
      s->caret = static_cast<int>(w);
      return 0;
    case LB_GETCARETINDEX:
      return s->caret;
    case LB_SETANCHORINDEX:
      s->anchor = static_cast<int>(w);
      return 0;
    case LB_GETANCHORINDEX:
      return s->anchor;
    case LB_GETTOPINDEX:
      return s->top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list, so a caller may reset the scroll position before
      // filling it.
      if (static_cast<int>(w) < 0 || (n > 0 && static_cast<int>(w) >= n)) return LB_ERR;
      s->top = static_cast<int>(w);
      Get(h)->invalid = true;
      return 0;
    case LB_SETCOLUMNWIDTH:
      s->columnWidth = static_cast<int>(w);
      Get(h)->invalid = true;
      return 0;
    case LB_SETTABSTOPS:
      s->tabs.assign(reinterpret_cast<int*>(l), reinterpret_cast<int*>(l) + (l ? w : 0));
      return TRUE;
    case LB_GETITEMRECT: {
      int i = static_cast<int>(w);
      if (i < 0 || (i >= n && n > 0) || !l) return LB_ERR;
      RECT rc;
      GetClientRect(h, &rc);
      auto* out = reinterpret_cast<RECT*>(l);
      if (Style(h) & LBS_MULTICOLUMN) {
        // Rows per column, the counterpart of the wrapping in DrawItems. At height 50 and item
        // height 16 that is 3, so with top at 0 item 4 falls in column 1, row 1 and gets {100, 16,
        // 200, 32} at the default width. The inner and outer minimum of 1 prevent a division by
        // zero.
        int perCol = std::max(1, static_cast<int>(rc.bottom / std::max(1, s->itemHeight)));
        int colW = s->columnWidth > 0 ? s->columnWidth : 100;
        int rel = i - s->top;
        int col = rel >= 0 ? rel / perCol : -1;
        int row = rel >= 0 ? rel % perCol : rel;
        *out = RECT{col * colW, row * s->itemHeight, (col + 1) * colW, (row + 1) * s->itemHeight};
        return 0;
      }
      // Heights can differ from item to item, so the offset is summed from the first visible item
      // on.
      int y = 0;
      for (int k = s->top; k < i; ++k)
        y += s->items[static_cast<std::size_t>(k)].height ? s->items[static_cast<std::size_t>(k)].height
                                                          : s->itemHeight;
      int ih = i < n && s->items[static_cast<std::size_t>(i)].height
                   ? s->items[static_cast<std::size_t>(i)].height
                   : s->itemHeight;
      *out = RECT{0, y, rc.right, y + ih};
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      for (int i = s->top; i < n; ++i) {
        RECT ir;
        // Sent as a message so that hit testing uses the same rectangles that LB_GETITEMRECT
        // reports to callers.
        SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ir));
        if (PtInRect(&ir, pt)) return MAKELRESULT(i, 0);
      }
      // A high word of 1 marks the point as outside the items, and the low word then names the
      // last one.
      return MAKELRESULT(n > 0 ? n - 1 : 0, 1);
    }
    case WM_LBUTTONDOWN: {
      LRESULT hit = SendMessageW(h, LB_ITEMFROMPOINT, 0, l);
      // A click below the last item changes nothing and sends no notification.
      if (HIWORD(hit)) return 0;
      int i = LOWORD(hit);
      if (multi) {
        // In a multiple-selection list a click toggles the item under it and leaves the others as
        // they are.
        s->items[static_cast<std::size_t>(i)].selected = !s->items[static_cast<std::size_t>(i)].selected;
        s->caret = i;
      } else {
        s->cur = i;
        s->caret = i;
      }
      Get(h)->invalid = true;
      // Sent only for a choice made by the mouse. LB_SETCURSEL and LB_SETSEL change the selection
      // without it.
      if (Style(h) & LBS_NOTIFY) NotifyParent(h, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (Style(h) & LBS_NOTIFY) NotifyParent(h, LBN_DBLCLK);
      return 0;
    case WM_SETFOCUS:
      if (Style(h) & LBS_NOTIFY) NotifyParent(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (Style(h) & LBS_NOTIFY) NotifyParent(h, LBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Painter p(h);
      HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessageW(
          Get(h)->parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(p.dc), reinterpret_cast<LPARAM>(h)));
      FillRect(p.dc, &p.rc, bk ? bk : GetSysColorBrush(COLOR_WINDOW));
      DrawItems(h, s, p.dc, p.rc, false);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Combo box ---------------------------------------------------------------------------------
struct ComboState : ListState {
  int droppedHeight = 0;  // the height given at creation or by MoveWindow: the open list's
  bool dropped = false;
  int droppedWidth = 0;
  UINT limit = 0;
  // The child edit, present unless the style is CBS_DROPDOWNLIST. While it exists it holds the
  // real text and the focus, which is why so many cases below depend on it.
  HWND edit = nullptr;
  DWORD editSel = 0;
};

// Handles the combo's own messages first and leaves the item messages to ListMessage at the end.
// Text lives in up to three places, the item, the window record and the edit part, and much of the
// code here keeps those in step.
LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WndRec* rec = Get(h);
  if (!rec) return 0;
  if (!rec->ctl) rec->ctl = std::make_unique<ComboState>();
  auto* s = dynamic_cast<ComboState*>(rec->ctl.get());
  if (!s) return 0;
  EnsureMeasured(h, s, true);
  // The two low style bits hold the kind as a number and not as separate flags: simple 1,
  // drop-down 2, drop-down list 3. Hence the comparisons with ==.
  DWORD kind = rec->style & 3;
  switch (msg) {
    case WM_WINDOWPOSCHANGING: {
      // A combo box keeps its closed height; a taller size sets the height of the open list.
      auto* wp = reinterpret_cast<WINDOWPOS*>(l);
      // With the default item height the closed box is 16 + 6 = 22 high. A request for 200 is
      // remembered as the open list's height and cut to 22; one of 22 or less passes unchanged.
      if (kind != CBS_SIMPLE && wp && !(wp->flags & SWP_NOSIZE) && wp->cy > s->itemHeight + 6) {
        s->droppedHeight = wp->cy;
        wp->cy = s->itemHeight + 6;
      }
      return 0;
    }
    case WM_CREATE:
      if (kind != CBS_SIMPLE) {
        RECT wr;
        GetWindowRect(h, &wr);
        // Asks for the size the window already has, so that WM_WINDOWPOSCHANGING above splits the
        // creation height into closed and open height. This has to come before the edit part is
        // made, which takes its height from the closed client area.
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (kind != CBS_DROPDOWNLIST) {
        RECT rc;
        GetClientRect(h, &rc);
        // CBS_UPPERCASE (0x2000): the edit part upper-cases what is typed.
        const DWORD upper = (Style(h) & 0x2000L) ? ES_UPPERCASE : 0;
        s->edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | upper, 1, 1,
                                  std::max(0, static_cast<int>(rc.right) - 19),
                                  std::max(0, static_cast<int>(rc.bottom) - 2), h,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1001)), nullptr, nullptr);
      }
      return 0;
    case WM_COMMAND:
      // From the edit part.
      if (reinterpret_cast<HWND>(l) == s->edit) {
        if (HIWORD(w) == EN_CHANGE) {
          // The record's copy is refreshed before the parent is notified, so a CBN_EDITCHANGE
          // handler that reads the combo gets what was just typed.
          rec->text = tvx_window_text(s->edit);
          // Typing leaves no list item selected; with the list open, the first item the text
          // begins is highlighted.
          s->cur = s->dropped ? FindItem(h, s, -1, rec->text, false, true) : -1;
          NotifyParent(h, CBN_EDITCHANGE);
        } else if (HIWORD(w) == EN_UPDATE) {
          NotifyParent(h, CBN_EDITUPDATE);
        } else if (HIWORD(w) == EN_SETFOCUS) {
          NotifyParent(h, CBN_SETFOCUS);
        } else if (HIWORD(w) == EN_KILLFOCUS) {
          NotifyParent(h, CBN_KILLFOCUS);
        }
      }
      return 0;
    case WM_SETTEXT: {
      rec->text = l ? reinterpret_cast<LPCWSTR>(l) : L"";
      if (s->edit) {
        // Writing the edit's record directly matters for the selection too: an EN_CHANGE would
        // come back through WM_COMMAND, which sets the current item to none while the list is
        // closed.
        if (WndRec* e = Get(s->edit)) e->text = rec->text;  // without EN_CHANGE, as the host's combo does
      }
      rec->invalid = true;
      if (kind == CBS_DROPDOWNLIST) {
        // Without an edit part the text can only be one of the items. An exact match, ignoring
        // case, becomes the selection, and CB_ERR reports that there is none.
        int i = FindItem(h, s, -1, rec->text, true, true);
        if (i < 0) return CB_ERR;
        s->cur = i;
      }
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // The edit part has the current text, so it is fetched before the default handling answers.
      if (s->edit) rec->text = tvx_window_text(s->edit);
      return DefWindowProcW(h, msg, w, l);
    case CB_LIMITTEXT:
      s->limit = static_cast<UINT>(w);
      if (s->edit) SendMessageW(s->edit, EM_LIMITTEXT, w, 0);
      return TRUE;
    case CB_SHOWDROPDOWN:
      // The parent hears of a real change only; opening an open list or closing a closed one sends
      // nothing.
      if (static_cast<bool>(w) != s->dropped) {
        s->dropped = w != 0;
        NotifyParent(h, s->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_GETEDITSEL:
      if (s->edit) return SendMessageW(s->edit, EM_GETSEL, w, l);
      return CB_ERR;
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      // Both halves go through short so that 0xFFFF arrives as -1. EM_SETSEL gives -1 a meaning of
      // its own, dropping the selection or reaching to the end.
      SendMessageW(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(l))),
                   static_cast<short>(HIWORD(l)));
      return TRUE;
    case CB_SETDROPPEDWIDTH:
      s->droppedWidth = static_cast<int>(w);
      return s->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT rc;
      GetWindowRect(h, &rc);
      return std::max(s->droppedWidth, static_cast<int>(rc.right - rc.left));
    }
    case CB_GETDROPPEDCONTROLRECT:
      // Starts from the closed rectangle and moves its bottom down to the remembered height. With
      // top 50 and a height of 200 the bottom is 250; if none was remembered, the closed height is
      // used.
      if (l) {
        GetWindowRect(h, reinterpret_cast<LPRECT>(l));
        reinterpret_cast<LPRECT>(l)->bottom =
            reinterpret_cast<LPRECT>(l)->top + std::max(s->droppedHeight, s->itemHeight + 6);
      }
      return TRUE;
    case CB_GETTOPINDEX:
      return s->top;
    case WM_SETFOCUS:
      // The focus passes on to the edit part, whose EN_SETFOCUS then makes WM_COMMAND send
      // CBN_SETFOCUS. Notifying here as well would tell the parent twice. WM_KILLFOCUS follows the
      // same rule.
      if (s->edit)
        SetFocus(s->edit);
      else
        NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (!s->edit) NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      if (s->edit) SendMessageW(s->edit, WM_SETFONT, w, l);
      return DefWindowProcW(h, msg, w, l);
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, w ? TRUE : FALSE);
      rec->invalid = true;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Painter p(h);
      bool owner = rec->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
      RECT field = p.rc;
      // The rightmost 17 are the arrow button. The edit part made in WM_CREATE ends short of the
      // same strip, so both widths belong together.
      field.right -= 17;
      FillRect(p.dc, &field, GetSysColorBrush(COLOR_WINDOW));
      if (!s->edit) {
        if (owner) {
          // ODS_COMBOBOXEDIT tells the owner that it is drawing the closed field and not a row of
          // the list. With nothing selected the item is -1 as an unsigned value and its data is 0.
          UINT state = ODS_COMBOBOXEDIT | (IsWindowEnabled(h) ? 0 : ODS_DISABLED) |
                       (GetFocus() == h ? ODS_SELECTED | ODS_FOCUS : 0);
          OwnerDraw(h, ODT_COMBOBOX, static_cast<UINT>(s->cur), ODA_DRAWENTIRE, state, field,
                    s->cur >= 0 && s->cur < static_cast<int>(s->items.size())
                        ? s->items[static_cast<std::size_t>(s->cur)].data
                        : 0,
                    p.dc);
        } else {
          RECT t = field;
          t.left += 3;
          p.Text(rec->text, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
      }
      RECT btn{p.rc.right - 17, p.rc.top, p.rc.right, p.rc.bottom};
      DrawFrameControl(p.dc, &btn, DFC_BUTTON, DFCS_BUTTONPUSH);
      POINT arrow[3] = {{btn.left + 4, (btn.top + btn.bottom) / 2 - 2},
                        {btn.right - 4, (btn.top + btn.bottom) / 2 - 2},
                        {(btn.left + btn.right) / 2, (btn.top + btn.bottom) / 2 + 2}};
      SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
      Polygon(p.dc, arrow, 3);
      DrawEdge(p.dc, &p.rc, EDGE_SUNKEN, BF_RECT);
      return 0;
    }
  }
  bool handled = false;
  // Remembered so that only a changed selection is copied to the edit part. A message such as
  // CB_GETCOUNT would otherwise overwrite what the user has typed with the combo's older copy.
  int oldCur = s->cur;
  LRESULT res = ListMessage(h, s, msg, w, l, true, &handled);
  if (handled) {
    // The edit part shows the selected item.
    if (s->edit && s->cur != oldCur && s->cur >= 0)
      if (WndRec* e = Get(s->edit)) e->text = rec->text;
    return res;
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Scroll bars ---------------------------------------------------------------------------------
struct ScrollState : CtlState {
  SCROLLINFO bar[2]{};  // SB_HORZ, SB_VERT of a window; bar[0] for a scroll-bar control
};

// A ScrollBar control keeps its values in its own state, while the bars of other windows live in a
// map by handle. An entry is made zeroed at first use, so such a window starts with range 0 to 0.
// Pointers into a std::map stay valid when other entries are added, so callers may hold the result
// across insertions.
ScrollState* Scroll(HWND h) {
  WndRec* r = Get(h);
  if (!r) return nullptr;
  static std::map<HWND, ScrollState> windowBars;
  if (IsClass(h, L"ScrollBar")) return State<ScrollState>(h);
  return &windowBars[h];
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (!State<ScrollState>(h)) return 0;
  if (msg == WM_PAINT) {
    Painter p(h);
    p.Fill(p.rc, COLOR_SCROLLBAR);
    return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ERASEBKGND) {
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(reinterpret_cast<HDC>(w), &rc, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// ---- Scroll functions --------------------------------------------------------------------------
namespace {
// SB_CTL and SB_HORZ share the first slot, since a scroll-bar control has just one set of values.
// Other codes, SB_BOTH among them, give null, and the functions below then report failure.
SCROLLINFO* Bar(HWND h, int bar) {
  ScrollState* s = Scroll(h);
  if (!s) return nullptr;
  if (bar == SB_CTL) return &s->bar[0];
  if (bar == SB_HORZ) return &s->bar[0];
  if (bar == SB_VERT) return &s->bar[1];
  return nullptr;
}
}  // namespace

// Copies the fields named in fMask and then clamps the position, even if only the range or the
// page was given. Returns the position after clamping, which may differ from the one asked for.
// The other setters go through here to get the same rule.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL) {
  SCROLLINFO* b = Bar(hwnd, bar);
  if (!b || !si) return 0;
  if (si->fMask & SIF_RANGE) {
    b->nMin = si->nMin;
    b->nMax = si->nMax;
  }
  if (si->fMask & SIF_PAGE) b->nPage = si->nPage;
  if (si->fMask & SIF_POS) b->nPos = si->nPos;
  // The position stays inside min .. max - page + 1.
  int maxPos = b->nMax - std::max(0, static_cast<int>(b->nPage) - 1);
  // For 0 to 99 with a page of 10 the last position is 99 - 9 = 90, so 95 becomes 90. A page
  // larger than the range would put that limit below the minimum; the inner maximum keeps the
  // bounds in order, as std::clamp requires, and the position is then nMin.
  b->nPos = std::clamp(b->nPos, b->nMin, std::max(b->nMin, maxPos));
  return b->nPos;
}
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
  SCROLLINFO* b = Bar(hwnd, bar);
  if (!b || !si) return FALSE;
  UINT mask = si->fMask;
  if (mask & SIF_RANGE) {
    si->nMin = b->nMin;
    si->nMax = b->nMax;
  }
  if (mask & SIF_PAGE) si->nPage = b->nPage;
  if (mask & SIF_POS) si->nPos = b->nPos;
  // No separate drag position is kept, so the tracking position is the current one.
  if (mask & SIF_TRACKPOS) si->nTrackPos = b->nPos;
  return TRUE;
}
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO* b = Bar(hwnd, bar);
  if (!b) return 0;
  // Read before the change, because this function answers with the former position and not with
  // the one that was set.
  int old = b->nPos;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}
int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO* b = Bar(hwnd, bar);
  return b ? b->nPos : 0;
}
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  // Going through SetScrollInfo pulls the current position into the new range as well.
  return Bar(hwnd, bar) ? (SetScrollInfo(hwnd, bar, &si, redraw), TRUE) : FALSE;
}
BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  SCROLLINFO* b = Bar(hwnd, bar);
  if (!b) return FALSE;
  if (min) *min = b->nMin;
  if (max) *max = b->nMax;
  return TRUE;
}
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  WndRec* r = Get(hwnd);
  if (!r) return FALSE;
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  // SB_CTL means that the window is itself the scroll bar, so it is shown or hidden and its style
  // bits stay as they are.
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD was = r->style;
  if (show)
    r->style |= bits;
  else
    r->style &= ~bits;
  // A frame without insets of its own takes them from its scroll bars.
  if (r->style != was && !r->ncValid) tvx::ui::PlacesChanged();
  return TRUE;
}
BOOL EnableScrollBar(HWND hwnd, UINT, UINT) {
  return Get(hwnd) ? TRUE : FALSE;
}

// A shortcut for reading a check state without sending a message. It applies only while the button
// still runs ButtonProc and is not logged; otherwise BM_GETCHECK is sent as usual.
int tvx_button_check(HWND hwnd) {
  // Held while the record and its state are read directly, since no message is sent on that path.
  tvx::ui::UiLock uiLock;
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  // A subclassed button may answer otherwise, and a logged one must see the message.
  if (r->proc != ButtonProc || r->logMessages) return static_cast<int>(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
  CtlState* c = r->ctl.get();
  // The exact type is compared before the cast, and a button whose state has not been made yet
  // counts as unchecked.
  return c && typeid(*c) == typeid(ButtonState) ? static_cast<ButtonState*>(c)->check : BST_UNCHECKED;
}

namespace tvx::ui {

void RegisterExtraControls();  // controls_extra.cpp

// Connects the class names with the procedures above. The flag makes further calls do nothing, so
// callers need not know whether registration has happened.
void RegisterBuiltinControls() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBuiltinClass(L"Button", ButtonProc);
  RegisterBuiltinClass(L"Static", StaticProc);
  RegisterBuiltinClass(L"Edit", EditProc);
  RegisterBuiltinClass(L"ComboBox", ComboProc);
  RegisterBuiltinClass(L"ListBox", ListBoxProc);
  RegisterBuiltinClass(L"ScrollBar", ScrollBarProc);
  RegisterDialogClass();
  // Plain windows of the framework and the host.
  for (const wchar_t* c : {L"AfxWnd140u", L"AfxWnd110u", L"AfxWnd", L"AfxControlBar", L"AfxFrameOrView140u",
                           L"AcAfApplicationFrame", L"MDIClient", L"Afx:400000:8:10013:0:0", L"TvxFrame",
                           L"TvxDockBar", L"AfxMDIFrame140u", L"#32768"})
    RegisterBuiltinClass(c, PlainProc);
  RegisterCommonControls();
  RegisterExtraControls();
}

}  // namespace tvx::ui

// ---- Class members -------------------------------------------------------------------------------
void CComboBox::GetLBText(int i, CString& s) const {
  int n = GetLBTextLen(i);
  if (n < 0) {
    s.Empty();
    return;
  }
  // One character more than the length, because CB_GETLBTEXT also writes the terminator. The
  // resize afterwards takes it off again, so it does not become part of the string.
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  GetLBText(i, buf.data());
  buf.resize(static_cast<std::size_t>(n));
  s = buf;
}

CEdit* CComboBox::GetEditCtrl() const {
  // The edit part is the combo's child window. A drop-down list has none, and the caller gets
  // null.
  HWND e = ::GetWindow(m_hWnd, GW_CHILD);
  return e && IsClass(e, L"Edit") ? static_cast<CEdit*>(FromHandle(e)) : nullptr;
}

void CListBox::GetText(int i, CString& s) const {
  // The length is asked for first, both to size the buffer and to catch a bad index, which leaves
  // the string empty.
  int n = GetTextLen(i);
  if (n < 0) {
    s.Empty();
    return;
  }
  std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
  GetText(i, buf.data());
  buf.resize(static_cast<std::size_t>(n));
  s = buf;
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const {
  LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  // LB_ITEMFROMPOINT packs the outside flag into the high word and the index into the low one.
  // Callers should test outside first, since the index then still names the last item.
  outside = HIWORD(r);
  return LOWORD(r);
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  // The old images are released first, so the button can be loaded again with a new set. If the
  // normal image then fails to load, the button has none, and DrawItem leaves it blank.
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!m_bitmap.LoadBitmap(up)) return FALSE;
  // The other three are optional, and an id of 0 leaves one out. Their load results do not affect
  // the return value, because DrawItem falls back to the normal image.
  if (down) m_bitmapSel.LoadBitmap(down);
  if (focus) m_bitmapFocus.LoadBitmap(focus);
  if (disabled) m_bitmapDisabled.LoadBitmap(disabled);
  return TRUE;
}
// Attaches to a control that the dialog already has and fits it to its picture. It loads nothing
// itself, so LoadBitmaps has to come first for the size to change.
BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  SizeToContent();
  return TRUE;
}
void CBitmapButton::SizeToContent() {
  BITMAP bm{};
  if (m_bitmap.m_hObject && m_bitmap.GetBitmap(&bm))
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CBitmap* b = &m_bitmap;
  // Pressed goes before focused and focused before disabled. A state without a bitmap of its own
  // is passed over, so a pressed and focused button lacking a pressed image shows the focused one,
  // and failing that the normal one.
  if ((dis->itemState & ODS_SELECTED) && m_bitmapSel.m_hObject)
    b = &m_bitmapSel;
  else if ((dis->itemState & ODS_FOCUS) && m_bitmapFocus.m_hObject)
    b = &m_bitmapFocus;
  else if ((dis->itemState & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
    b = &m_bitmapDisabled;
  if (!b->m_hObject) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap* old = mem.SelectObject(b);
  CRect r(dis->rcItem);
  dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that is deleted, so the member can be selected
  // again at the next drawing.
  mem.SelectObject(old);
  mem.DeleteDC();
}
