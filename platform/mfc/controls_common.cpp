// The common controls as window classes: list view (with its header), tree view, tab control,
// trackbar, up-down, progress bar, toolbar, tooltips, status bar; image lists.
#include <algorithm>
#include <map>
#include <memory>

#include "mfc/controls.h"
#include "mfc/gdiimpl.h"
#include "mfc/resources.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;

namespace {

// The style is read from the window on each call, so a bit changed after creation counts at the
// next layout, hit test or paint.
DWORD Style(HWND h) {
  return static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
}

// WM_GETFONT answers null when the window has been given no font, and the stock GUI font then
// stands in. Measuring code (column widths, tab widths, the tree's highlight) and Paint both go
// through here, which keeps measured and drawn text in the same font. The handle is borrowed:
// callers must not delete it.
HFONT FontOf(HWND h) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Scope guard for WM_PAINT handlers: the constructor calls BeginPaint and the destructor EndPaint,
// so an early return still ends the paint. The order of the members matters, because they are
// initialised as declared: ps is zeroed first and then filled by BeginPaint in the initialiser of
// dc. With dc declared first, ps{} would wipe what BeginPaint wrote.
struct Paint {
  HWND hwnd;
  PAINTSTRUCT ps{};
  HDC dc;
  RECT rc{};
  explicit Paint(HWND h) : hwnd(h), dc(BeginPaint(h, &ps)) {
    // Handlers lay out against the whole client area rather than ps.rcPaint, so a paint redraws
    // the full control.
    GetClientRect(h, &rc);
    SelectObject(dc, FontOf(h));
    // Transparent text leaves what a handler filled before it (selection bar, cell colour, button
    // face) visible behind the letters.
    SetBkMode(dc, TRANSPARENT);
  }
  ~Paint() { EndPaint(hwnd, &ps); }
  // The rectangle comes by value, so whatever DrawTextW does to it, the caller's copy stays as it
  // was.
  void Text(const std::wstring& s, RECT r, UINT fmt) {
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, fmt);
  }
};

// Copies at most max - 1 characters and then the terminator: "Report" into a buffer of 4 gives
// "Rep", and a max of 1 gives an empty string. A null buffer or a max of zero or less leaves the
// destination untouched; without that check max - 1 would turn into a huge size_t.
void CopyText(const std::wstring& s, LPWSTR buf, int max) {
  if (!buf || max <= 0) return;
  std::size_t n = std::min(s.size(), static_cast<std::size_t>(max - 1));
  std::wmemcpy(buf, s.c_str(), n);
  buf[n] = 0;
}

// ---- Image lists ---------------------------------------------------------------------------------
struct ImageList {
  int cx = 16, cy = 16;
  UINT flags = 0;
  // Shared pointers let ImageList_Draw lend an image to a temporary icon without copying its
  // pixels.
  std::vector<std::shared_ptr<tvx::gdi::Bitmap>> images;
  COLORREF bk = CLR_NONE;
};
// An HIMAGELIST is a key into this map and not a pointer, so a stale or foreign handle is simply
// not found instead of being dereferenced. The map owns the lists: erasing an entry frees the
// list. As a function-local static it is built on first use, whatever the order in which other
// static objects are initialised.
std::map<HIMAGELIST, std::unique_ptr<ImageList>>& Lists() {
  static std::map<HIMAGELIST, std::unique_ptr<ImageList>> m;
  return m;
}
// Returns null for a null, unknown or destroyed handle, which the ImageList_ functions turn into
// their own failure value. The pointer stays valid until ImageList_Destroy erases the entry.
ImageList* IL(HIMAGELIST h) {
  auto it = Lists().find(h);
  return it == Lists().end() ? nullptr : it->second.get();
}

// ---- List view -----------------------------------------------------------------------------------
struct LvItem {
  // Entry 0 is the item's own label. LvInsert makes sure it exists, and the sorted insert reads
  // texts[0] without a check. The vector may be shorter than the list of columns; LvText copes
  // with the missing entries.
  std::vector<std::wstring> texts;  // per sub-item
  bool callback = false;
  int image = 0;
  LPARAM param = 0;
  // Besides LVIS_SELECTED and LVIS_FOCUSED, bits 12-15 hold a 1-based state image. With check
  // boxes, 1 (0x1000) is an empty box and 2 (0x2000) a checked one.
  UINT state = 0;
  int indent = 0;
};
struct LvColumn {
  std::wstring text;
  int fmt = LVCFMT_LEFT;
  int cx = 60;
  int subItem = 0;
  // Position on screen, counted from the left. The columns themselves stay in index order in the
  // vector, so showing them in another order changes just this number. Inserting and deleting
  // columns shift the others to keep the positions consecutive from 0, since
  // LVM_GETCOLUMNORDERARRAY uses them as array indexes.
  int order = 0;
  int hdFmt = -1;  // the header item's HDF_ format; -1: HDF_STRING with the column's alignment
  LPARAM hdParam = 0;
};
// What a list view keeps between messages. The header child has no columns of its own: HeaderProc
// reads and writes cols here, so a width or heading set through either control shows in both. The
// image list handles are borrowed; nothing in the list view destroys them.
struct ListViewState : CtlState {
  std::vector<LvItem> items;
  std::vector<LvColumn> cols;
  DWORD exStyle = 0;
  // Index of the marked row, or -1 for none. Inserting and deleting rows above it shift the
  // number, so the mark stays with its row.
  int selectionMark = -1;
  // Index of the first row shown. Scrolling therefore moves by whole rows, not by pixels.
  int top = 0;
  HIMAGELIST images[3] = {};
  COLORREF bk = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT),
           textBk = GetSysColor(COLOR_WINDOW);
  HWND header = nullptr;
  HWND edit = nullptr;
  // Row whose label is being edited, or -1. It also guards LvEndEdit against ending the same edit
  // twice.
  int editItem = -1;
  int itemHeight = 17;
  int headerHeight = 20;
};

// Sends an NMLISTVIEW to the parent and returns the parent's answer. Callers take a non-zero
// answer as a refusal for LVN_ITEMCHANGING and LVN_DELETEALLITEMS and ignore it for the other
// codes. Passing &nm.hdr hands over the whole structure, since hdr is its first member and the
// receiver casts back.
LRESULT LvNotify(HWND h, UINT code, int item, int sub, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                 LPARAM param = 0) {
  NMLISTVIEW nm{};
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = param;
  return NotifyParentNm(h, &nm.hdr);
}

// The row index is not checked here, so callers must pass a valid one. For a callback item with
// the texts {"", "x"}, sub-items 0 and 2 ask the parent while sub-item 1 returns "x". For an
// ordinary item a sub-item without a text gives an empty string.
std::wstring LvText(HWND h, ListViewState* s, int i, int sub) {
  LvItem& it = s->items[static_cast<std::size_t>(i)];
  if (it.callback && (sub == 0 || sub >= static_cast<int>(it.texts.size()))) {
    // Callback texts come from the parent (LVN_GETDISPINFO): the item's own and those of the
    // sub-items that were never given a text of their own.
    wchar_t buf[512] = {};
    NMLVDISPINFOW di{};
    di.hdr.code = LVN_GETDISPINFOW;
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    // The parent may write into this buffer or point pszText at a string of its own. That is why
    // the answer is read back through di.item.pszText and not from buf; a null pointer counts as
    // empty text.
    di.item.pszText = buf;
    di.item.cchTextMax = 512;
    di.item.lParam = it.param;
    NotifyParentNm(h, &di.hdr);
    return di.item.pszText ? std::wstring(di.item.pszText) : std::wstring();
  }
  if (sub < static_cast<int>(it.texts.size())) return it.texts[static_cast<std::size_t>(sub)];
  return L"";
}

// Changes the state bits named in mask and leaves the others: state 0x1002 with a new state of 0
// and a mask of 0x0002 gives 0x1000. Nothing is sent when the result equals the old state. The
// recursive calls just clear a bit that was set, so they go no deeper than one level.
void LvSetState(HWND h, ListViewState* s, int i, UINT state, UINT mask) {
  LvItem& it = s->items[static_cast<std::size_t>(i)];
  UINT ns = (it.state & ~mask) | (state & mask);
  if (ns == it.state) return;
  // One selection in a single-selection list.
  if ((Style(h) & LVS_SINGLESEL) && (ns & LVIS_SELECTED) && !(it.state & LVIS_SELECTED))
    for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
      if (k != i && (s->items[static_cast<std::size_t>(k)].state & LVIS_SELECTED))
        LvSetState(h, s, k, 0, LVIS_SELECTED);
  // Focus belongs to one row even in a multiple-selection list. The old holder gives it up first,
  // so the parent hears of the loss before the gain.
  if ((ns & LVIS_FOCUSED) && !(it.state & LVIS_FOCUSED))
    for (int k = 0; k < static_cast<int>(s->items.size()); ++k)
      if (k != i && (s->items[static_cast<std::size_t>(k)].state & LVIS_FOCUSED))
        LvSetState(h, s, k, 0, LVIS_FOCUSED);
  UINT old = it.state;
  // A non-zero answer keeps this row's state as it was.
  if (LvNotify(h, LVN_ITEMCHANGING, i, 0, ns, old, LVIF_STATE, it.param)) return;
  // The row is looked up again by index and not through the reference above, because the parent's
  // handler may have inserted rows and moved the vector's storage.
  s->items[static_cast<std::size_t>(i)].state = ns;
  LvNotify(h, LVN_ITEMCHANGED, i, 0, ns, old, LVIF_STATE, s->items[static_cast<std::size_t>(i)].param);
  Get(h)->invalid = true;
}

// Gives the rectangle of a cell, or of the whole row when sub is negative, in client coordinates.
// With the header shown, row 5 of a list scrolled to top 2 starts at 20 + (5 - 2) * 17 = 71. Rows
// scrolled off the top get rectangles above the first visible row.
RECT LvItemRect(HWND h, ListViewState* s, int i, int sub) {
  RECT rc;
  GetClientRect(h, &rc);
  int y = ((Style(h) & LVS_NOCOLUMNHEADER) ? 0 : s->headerHeight) + (i - s->top) * s->itemHeight;
  int x = 0;
  if (sub < 0) {
    int w = 0;
    // A row is as wide as its columns together; a list without columns uses the client width
    // instead.
    for (auto& c : s->cols) w += c.cx;
    return RECT{0, y, s->cols.empty() ? rc.right : w, y + s->itemHeight};
  }
  // Columns in display order.
  std::vector<int> order(s->cols.size());
  // Cells are placed by summing the widths in display order. Columns of width 60, 100 and 40 with
  // the positions 2, 0 and 1 lie at 140-200, 0-100 and 100-140.
  for (std::size_t c = 0; c < s->cols.size(); ++c) order[c] = static_cast<int>(c);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return s->cols[static_cast<std::size_t>(a)].order < s->cols[static_cast<std::size_t>(b)].order;
  });
  for (int c : order) {
    if (c == sub) return RECT{x, y, x + s->cols[static_cast<std::size_t>(c)].cx, y + s->itemHeight};
    x += s->cols[static_cast<std::size_t>(c)].cx;
  }
  // An unknown sub-item, or a list without columns, ends here with an empty rectangle that no hit
  // test can match.
  return RECT{0, y, 0, y};
}

// Ends a label edit: takes the text, closes the edit window and then asks the parent whether to
// keep the label. It does nothing when no edit is open. textOverride replaces the edit's content
// for scripted edits.
void LvEndEdit(HWND h, ListViewState* s, bool cancel, const std::wstring* textOverride = nullptr) {
  if (s->editItem < 0) return;
  int item = s->editItem;
  // Cleared before the window goes, because DestroyWindow can take the focus from the edit and so
  // bring LvEditProc back here with WM_KILLFOCUS. With editItem at -1 and s->edit null, that
  // second pass does nothing and the parent gets one LVN_ENDLABELEDIT.
  s->editItem = -1;
  // The text has to be fetched while the edit window still exists.
  std::wstring text = textOverride ? *textOverride : (s->edit ? tvx_window_text(s->edit) : L"");
  HWND e = s->edit;
  s->edit = nullptr;
  if (e) DestroyWindow(e);
  NMLVDISPINFOW di{};
  di.hdr.code = LVN_ENDLABELEDITW;
  di.item.iItem = item;
  di.item.mask = LVIF_TEXT;
  // A null text is how the parent learns that the edit was cancelled.
  di.item.pszText = cancel ? nullptr : text.data();
  di.item.cchTextMax = static_cast<int>(text.size());
  // The parent returns TRUE to accept the new label.
  if (NotifyParentNm(h, &di.hdr) && !cancel && item < static_cast<int>(s->items.size())) {
    // The row index was checked after the notification, as the parent's handler may have deleted
    // rows in the meantime.
    auto& t = s->items[static_cast<std::size_t>(item)].texts;
    if (t.empty()) t.resize(1);
    t[0] = text;
  }
  Get(h)->invalid = true;
}

// Declared ahead of its body because ListViewProc installs it on the edit control it creates.
LRESULT CALLBACK LvEditProc(HWND h, UINT msg, WPARAM w, LPARAM l);

// Adds a row and returns its index, or -1. Sub-items are refused here; their texts are set
// afterwards with LVM_SETITEMW or LVM_SETITEMTEXTW.
int LvInsert(HWND h, ListViewState* s, const LVITEMW* lv) {
  if (!lv || lv->iSubItem != 0) return -1;
  LvItem it;
  if (lv->mask & LVIF_TEXT) {
    // LPSTR_TEXTCALLBACKW is a marker value and not the address of a string, so it must be
    // compared before the pointer is read.
    if (lv->pszText == LPSTR_TEXTCALLBACKW)
      it.callback = true;
    else
      it.texts.push_back(lv->pszText ? lv->pszText : L"");
  }
  // Callback items and items inserted without a text get an empty entry 0, which later code reads
  // without checking.
  if (it.texts.empty()) it.texts.resize(1);
  if (lv->mask & LVIF_IMAGE) it.image = lv->iImage;
  if (lv->mask & LVIF_PARAM) it.param = lv->lParam;
  // The initial state bypasses LvSetState, so inserting a selected or focused item sends no
  // state-change notifications.
  if (lv->mask & LVIF_STATE) it.state = lv->state & lv->stateMask;
  if (lv->mask & LVIF_INDENT) it.indent = lv->iIndent;
  if ((s->exStyle & LVS_EX_CHECKBOXES) && !(it.state & LVIS_STATEIMAGEMASK))
    it.state |= INDEXTOSTATEIMAGEMASK(1);
  int n = static_cast<int>(s->items.size());
  // An index past the end appends, which lets callers pass a very large number, and a negative one
  // inserts at the front.
  int at = std::clamp(lv->iItem, 0, n);
  DWORD st = Style(h);
  if (st & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    at = n;
    // With a sort style the requested index is ignored. The new row goes before the first row that
    // sorts after it, so equal labels keep the order in which they came. In an ascending list of
    // "apple" and "pear", "Fig" gets index 1, as case is ignored.
    for (int i = 0; i < n; ++i) {
      int c =
          tvx_compare_no_case(it.texts[0].c_str(), s->items[static_cast<std::size_t>(i)].texts[0].c_str());
      if ((st & LVS_SORTASCENDING) ? c < 0 : c > 0) {
        at = i;
        break;
      }
    }
  }
  s->items.insert(s->items.begin() + at, it);
  // The mark moves down with its row when the new row lands at or above it.
  if (s->selectionMark >= at) ++s->selectionMark;
  LvNotify(h, LVN_INSERTITEM, at, 0);
  Get(h)->invalid = true;
  return at;
}

// Until HDM_SETITEMW sets a format, hdFmt is -1 and the column's alignment is used. LVCFMT_ and
// HDF_ share the same values for left, right and centre, so the masked bits can be passed straight
// through.
int HeaderFormat(const LvColumn& c) {
  return c.hdFmt >= 0 ? c.hdFmt : HDF_STRING | (c.fmt & HDF_JUSTIFYMASK);
}

// Finds the column under a point in header coordinates, or -1. Passing lvs->top to LvItemRect just
// supplies some row; the left and right edges are what counts here, since they are the same for
// each row.
int HeaderItemAt(WndRec* r, ListViewState* lvs, POINT pt) {
  if (!lvs || pt.y < 0 || pt.y >= lvs->headerHeight) return -1;
  for (std::size_t c = 0; c < lvs->cols.size(); ++c) {
    RECT ir = LvItemRect(r->parent, lvs, lvs->top, static_cast<int>(c));
    if (pt.x >= ir.left && pt.x < ir.right) return static_cast<int>(c);
  }
  return -1;
}

// The header works on the parent list's column array. When the parent is not a list view the cast
// yields null, and the header then behaves as one without items: the count is 0, item requests
// fail and clicks hit nothing.
LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WndRec* r = Get(h);
  if (!r) return 0;
  auto* lvs = dynamic_cast<ListViewState*>(Get(r->parent) ? Get(r->parent)->ctl.get() : nullptr);
  switch (msg) {
    case HDM_GETITEMCOUNT:
      return lvs ? static_cast<LRESULT>(lvs->cols.size()) : 0;
    case HDM_GETITEMRECT: {
      if (!lvs || static_cast<std::size_t>(w) >= lvs->cols.size() || !l) return FALSE;
      RECT ir = LvItemRect(r->parent, lvs, lvs->top, static_cast<int>(w));
      *reinterpret_cast<RECT*>(l) = RECT{ir.left, 0, ir.right, lvs->headerHeight};
      return TRUE;
    }
    case HDM_GETITEMW:
    case HDM_SETITEMW: {
      auto* hi = reinterpret_cast<HDITEMW*>(l);
      if (!lvs || static_cast<std::size_t>(w) >= lvs->cols.size() || !hi) return FALSE;
      LvColumn& col = lvs->cols[static_cast<std::size_t>(w)];
      if (msg == HDM_GETITEMW) {
        if (hi->mask & HDI_WIDTH) hi->cxy = col.cx;
        if (hi->mask & HDI_FORMAT) hi->fmt = HeaderFormat(col);
        if (hi->mask & HDI_LPARAM) hi->lParam = col.hdParam;
        if ((hi->mask & HDI_TEXT) && hi->pszText && hi->cchTextMax > 0) {
          std::size_t n = std::min(col.text.size(), static_cast<std::size_t>(hi->cchTextMax - 1));
          std::wmemcpy(hi->pszText, col.text.c_str(), n);
          hi->pszText[n] = L'\0';
        }
        return TRUE;
      }
      // A negative width is raised to 0. LvItemRect adds the widths up, and a negative one would
      // push later columns back over earlier ones.
      if (hi->mask & HDI_WIDTH) col.cx = std::max(0, hi->cxy);
      if (hi->mask & HDI_FORMAT) col.hdFmt = hi->fmt;
      if (hi->mask & HDI_LPARAM) col.hdParam = hi->lParam;
      if ((hi->mask & HDI_TEXT) && hi->pszText) col.text = hi->pszText;
      // The header and the list both draw from this column, so both windows are marked.
      r->invalid = true;
      if (WndRec* lr = Get(r->parent)) lr->invalid = true;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* ht = reinterpret_cast<HDHITTESTINFO*>(l);
      if (!ht) return -1;
      ht->iItem = HeaderItemAt(r, lvs, ht->pt);
      RECT rc;
      GetClientRect(h, &rc);
      ht->flags = ht->iItem >= 0 ? HHT_ONHEADER : ht->pt.x < 0 ? HHT_TOLEFT : ht->pt.x >= rc.right ? HHT_TORIGHT
                                                                                                     : HHT_NOWHERE;
      return ht->iItem;
    }
    case WM_LBUTTONUP: {
      // A click on an item: HDN_ITEMCLICK to the list, which passes it on (and LVN_COLUMNCLICK).
      int item = HeaderItemAt(r, lvs, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      if (item < 0) return 0;
      NMHEADERW nm{};
      nm.hdr = NMHDR{h, static_cast<UINT_PTR>(r->id), HDN_ITEMCLICKW};
      nm.iItem = item;
      SendMessageW(r->parent, WM_NOTIFY, r->id, reinterpret_cast<LPARAM>(&nm));
      return 0;
    }
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      if (lvs)
        for (std::size_t c = 0; c < lvs->cols.size(); ++c) {
          RECT ir = LvItemRect(r->parent, lvs, lvs->top, static_cast<int>(c));
          // LvItemRect's top and bottom belong to a list row. The heading takes the horizontal
          // edges from it and its own height from the state.
          RECT hr{ir.left, 0, ir.right, lvs->headerHeight};
          DrawEdge(p.dc, &hr, EDGE_RAISED, BF_RECT);
          if (HeaderFormat(lvs->cols[c]) & HDF_OWNERDRAW) {
            // Owner-drawn items go to the list as WM_DRAWITEM (reflected to the header's class).
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_HEADER;
            dis.CtlID = static_cast<UINT>(r->id);
            dis.itemID = static_cast<UINT>(c);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = h;
            dis.hDC = p.dc;
            dis.rcItem = hr;
            dis.itemData = static_cast<ULONG_PTR>(lvs->cols[c].hdParam);
            SendMessageW(r->parent, WM_DRAWITEM, r->id, reinterpret_cast<LPARAM>(&dis));
            continue;
          }
          InflateRect(&hr, -4, 0);
          p.Text(lvs->cols[c].text, hr, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// Window procedure of the list view. Several handlers call it again directly, for instance
// LVM_SETITEMTEXTW for LVM_SETITEMW and the mouse for the hit test, so each rule stays in one
// place. n and valid() describe the row count on entry; code that needs the count after a
// notification has to ask s->items again.
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ListViewState* s = State<ListViewState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  int n = static_cast<int>(s->items.size());
  auto valid = [&](int i) { return i >= 0 && i < n; };
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(h, &rc);
      // The header control is the list's first child.
      s->header = CreateWindowExW(
          0, L"SysHeader32", L"", WS_CHILD | ((Style(h) & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE) | 2, 0, 0,
          rc.right, s->headerHeight, h, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0)), nullptr, nullptr);
      return 0;
    }
    case WM_SIZE: {
      // The header spans the list as the list is resized.
      RECT hr;
      // The header is null until WM_CREATE has made it. Its height is kept, and the new width
      // comes from the low word of the message.
      if (s->header && GetWindowRect(s->header, &hr))
        SetWindowPos(s->header, nullptr, 0, 0, LOWORD(l), hr.bottom - hr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NOTIFY: {
      // Header notifications reach the list's parent too; a click also means LVN_COLUMNCLICK.
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      // Notifications from other children, such as the label edit, stop here and do not reach the
      // parent.
      if (!hdr || hdr->hwndFrom != s->header) return 0;
      // The parent receives the original structure, with the header as its sender but the list's
      // id in wParam. Its answer goes back to the header.
      LRESULT res = SendMessageW(r->parent, WM_NOTIFY, r->id, l);
      if (hdr->code == HDN_ITEMCLICKW) LvNotify(h, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADERW*>(l)->iItem);
      return res;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      // The drawing is done by the C++ object attached to the header's handle. A header without
      // such an object draws nothing for the item.
      if (dis && dis->hwndItem == s->header)
        if (CWnd* c = CWnd::FromHandlePermanent(s->header)) c->DrawItem(dis);
      return TRUE;
    }
    case LVM_GETITEMCOUNT:
      return n;
    case LVM_SETITEMCOUNT:
      return TRUE;
    case LVM_INSERTITEMW:
      return LvInsert(h, s, reinterpret_cast<const LVITEMW*>(l));
    case LVM_DELETEITEM: {
      int i = static_cast<int>(w);
      if (!valid(i)) return FALSE;
      // Sent while the row still exists, so the parent can look at it and free what its lParam
      // refers to.
      LvNotify(h, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<std::size_t>(i)].param);
      s->items.erase(s->items.begin() + i);
      // Keeps the mark on its row: with the mark at 5, deleting row 2 makes it 4, and deleting row
      // 5 itself makes it -1.
      if (s->selectionMark == i)
        s->selectionMark = -1;
      else if (s->selectionMark > i)
        --s->selectionMark;
      r->invalid = true;
      return TRUE;
    }
    case LVM_DELETEALLITEMS:
      // The parent may veto one LVN_DELETEITEM per item by answering TRUE to LVN_DELETEALLITEMS.
      if (!LvNotify(h, LVN_DELETEALLITEMS, -1, 0))
        for (int i = 0; i < n; ++i)
          LvNotify(h, LVN_DELETEITEM, i, 0, 0, 0, 0, s->items[static_cast<std::size_t>(i)].param);
      // The parent's answer decides about the single notifications alone; the rows go in either
      // case.
      s->items.clear();
      s->selectionMark = -1;
      s->top = 0;
      r->invalid = true;
      return TRUE;
    case LVM_GETITEMW:
    case LVM_SETITEMW: {
      auto* lv = reinterpret_cast<LVITEMW*>(l);
      if (!lv || !valid(lv->iItem) || lv->iSubItem < 0) return FALSE;
      LvItem& it = s->items[static_cast<std::size_t>(lv->iItem)];
      if (msg == LVM_GETITEMW) {
        if (lv->mask & LVIF_TEXT)
          CopyText(LvText(h, s, lv->iItem, lv->iSubItem), lv->pszText, lv->cchTextMax);
        if (lv->mask & LVIF_IMAGE) lv->iImage = it.image;
        if (lv->mask & LVIF_PARAM) lv->lParam = it.param;
        if (lv->mask & LVIF_STATE) lv->state = it.state & lv->stateMask;
        if (lv->mask & LVIF_INDENT) lv->iIndent = it.indent;
        return TRUE;
      }
      if (lv->mask & LVIF_TEXT) {
        // Setting sub-item 3 of an item that has just its label grows the vector to four entries,
        // with 1 and 2 left empty.
        if (lv->iSubItem >= static_cast<int>(it.texts.size()))
          it.texts.resize(static_cast<std::size_t>(lv->iSubItem) + 1);
        if (lv->pszText == LPSTR_TEXTCALLBACKW)
          it.callback = lv->iSubItem == 0;
        else
          it.texts[static_cast<std::size_t>(lv->iSubItem)] = lv->pszText ? lv->pszText : L"";
      }
      // Image, data, indent and state belong to the row as a whole, so they are accepted with
      // sub-item 0 only.
      if (lv->iSubItem == 0) {
        if (lv->mask & LVIF_IMAGE) it.image = lv->iImage;
        if (lv->mask & LVIF_PARAM) it.param = lv->lParam;
        if (lv->mask & LVIF_INDENT) it.indent = lv->iIndent;
        // Going through LvSetState lets the parent refuse the change and keeps the
        // single-selection and single-focus rules.
        if (lv->mask & LVIF_STATE) LvSetState(h, s, lv->iItem, lv->state, lv->stateMask);
      }
      r->invalid = true;
      return TRUE;
    }
    case LVM_GETITEMTEXTW: {
      auto* lv = reinterpret_cast<LVITEMW*>(l);
      if (!lv || !valid(static_cast<int>(w))) return 0;
      std::wstring t = LvText(h, s, static_cast<int>(w), lv->iSubItem);
      CopyText(t, lv->pszText, lv->cchTextMax);
      // Returns the number of characters copied without the terminator: a text of 10 characters in
      // a buffer of 5 gives 4, and a buffer size of 0 gives 0.
      return static_cast<LRESULT>(
          std::min<std::size_t>(t.size(), lv->cchTextMax > 0 ? lv->cchTextMax - 1 : 0));
    }
    case LVM_SETITEMTEXTW: {
      auto* lv = reinterpret_cast<LVITEMW*>(l);
      if (!lv || !valid(static_cast<int>(w))) return FALSE;
      // A copy is changed so that the caller's structure stays intact. The mask is cut down to the
      // text, since this message does not promise that the other fields are filled in.
      LVITEMW x = *lv;
      x.iItem = static_cast<int>(w);
      x.mask = LVIF_TEXT;
      return ListViewProc(h, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&x));
    }
    case LVM_SETITEMSTATE: {
      auto* lv = reinterpret_cast<LVITEMW*>(l);
      if (!lv) return FALSE;
      int i = static_cast<int>(w);
      // Index -1 applies the change to each row in turn, which is how a whole list is selected or
      // cleared. Rows that already have the wanted state send nothing.
      if (i == -1) {
        for (int k = 0; k < n; ++k) LvSetState(h, s, k, lv->state, lv->stateMask);
        return TRUE;
      }
      if (!valid(i)) return FALSE;
      LvSetState(h, s, i, lv->state, lv->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return valid(static_cast<int>(w)) ? s->items[w].state & static_cast<UINT>(l) : 0;
    case LVM_GETNEXTITEM: {
      UINT flags = LOWORD(l);
      // The search begins after this row, so -1 starts at row 0. Passing each result back in with
      // LVNI_SELECTED walks through the selected rows until -1 comes back.
      int start = static_cast<int>(w);
      if (flags & LVNI_ABOVE) return valid(start - 1) ? start - 1 : -1;
      for (int i = start + 1; i < n; ++i) {
        UINT st = s->items[static_cast<std::size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s->items.begin(), s->items.end(),
                           [](const LvItem& it) { return (it.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
      return s->selectionMark;
    case LVM_SETSELECTIONMARK: {
      int old = s->selectionMark;
      s->selectionMark = static_cast<int>(l);
      return old;
    }
    case LVM_INSERTCOLUMNW: {
      auto* c = reinterpret_cast<const LVCOLUMNW*>(l);
      if (!c) return -1;
      LvColumn col;
      if (c->mask & LVCF_TEXT) col.text = c->pszText ? c->pszText : L"";
      if (c->mask & LVCF_FMT) col.fmt = c->fmt;
      if (c->mask & LVCF_WIDTH) col.cx = c->cx;
      int at = std::clamp(static_cast<int>(w), 0, static_cast<int>(s->cols.size()));
      col.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : at;
      // Makes room in the display order before the new column takes its place: the positions 0, 1,
      // 2 with an insertion at 1 become 0, 2, 3, and the new column gets 1.
      for (auto& x : s->cols)
        if (x.order >= at) ++x.order;
      col.order = at;
      s->cols.insert(s->cols.begin() + at, col);
      // The sub-item texts move with their columns: the new column starts empty.
      for (auto& it : s->items)
        if (at > 0 && at < static_cast<int>(it.texts.size())) it.texts.insert(it.texts.begin() + at, std::wstring());
      r->invalid = true;
      return at;
    }
    case LVM_DELETECOLUMN: {
      int c = static_cast<int>(w);
      if (c < 0 || c >= static_cast<int>(s->cols.size())) return FALSE;
      // The position must be read before the erase. Columns further right then close the gap, so
      // the positions 0, 2, 1 become 0, 1 when the column at position 1 goes.
      int ord = s->cols[static_cast<std::size_t>(c)].order;
      s->cols.erase(s->cols.begin() + c);
      for (auto& x : s->cols)
        if (x.order > ord) --x.order;
      // The texts of the deleted column go with it. Column 0 is the exception, because entry 0 is
      // the item's own label and the vector must keep it.
      for (auto& it : s->items)
        if (c < static_cast<int>(it.texts.size()) && c > 0) it.texts.erase(it.texts.begin() + c);
      r->invalid = true;
      return TRUE;
    }
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
      auto* c = reinterpret_cast<LVCOLUMNW*>(l);
      int i = static_cast<int>(w);
      if (!c || i < 0 || i >= static_cast<int>(s->cols.size())) return FALSE;
      LvColumn& col = s->cols[static_cast<std::size_t>(i)];
      if (msg == LVM_GETCOLUMNW) {
        if (c->mask & LVCF_TEXT) CopyText(col.text, c->pszText, c->cchTextMax);
        if (c->mask & LVCF_FMT) c->fmt = col.fmt;
        if (c->mask & LVCF_WIDTH) c->cx = col.cx;
        if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subItem;
        if (c->mask & LVCF_ORDER) c->iOrder = col.order;
      } else {
        if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        if (c->mask & LVCF_WIDTH) col.cx = c->cx;
        r->invalid = true;
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      int i = static_cast<int>(w);
      return i >= 0 && i < static_cast<int>(s->cols.size()) ? s->cols[static_cast<std::size_t>(i)].cx : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= static_cast<int>(s->cols.size())) return FALSE;
      // The cast to short restores the sign. The automatic sizes are the negative codes -1 and -2
      // and arrive in the low word as 0xFFFF and 0xFFFE.
      int cx = static_cast<short>(LOWORD(l));
      if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        // Widest text of the column (and of its heading with USEHEADER) plus margins; the last
        // column with USEHEADER fills the rest of the client width.
        LOGFONTW lf{};
        GetObjectW(FontOf(h), sizeof(lf), &lf);
        // With a widest cell of 80 pixels and a heading of 90, LVSCW_AUTOSIZE gives 80 + 12 = 92.
        // LVSCW_AUTOSIZE_USEHEADER counts the heading as 90 + 12 = 102 and ends at 114. Rows with
        // callback texts ask the parent once each while being measured.
        int widest = 0;
        for (int k = 0; k < n; ++k) widest = std::max(widest, tvx::gdi::TextWidth(lf, LvText(h, s, k, i)));
        if (cx == LVSCW_AUTOSIZE_USEHEADER)
          widest = std::max(widest, tvx::gdi::TextWidth(lf, s->cols[static_cast<std::size_t>(i)].text) + 12);
        cx = widest + 12;
        // The code is read from the message again because cx holds the measured width by now. With
        // a client width of 400 and 250 taken by the other columns, a last column measured at 114
        // is widened to 150.
        if (static_cast<short>(LOWORD(l)) == LVSCW_AUTOSIZE_USEHEADER &&
            i == static_cast<int>(s->cols.size()) - 1) {
          RECT rc;
          GetClientRect(h, &rc);
          int others = 0;
          for (int k = 0; k < i; ++k) others += s->cols[static_cast<std::size_t>(k)].cx;
          cx = std::max(cx, static_cast<int>(rc.right) - others);
        }
      }
      s->cols[static_cast<std::size_t>(i)].cx = cx;
      r->invalid = true;
      return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(l);
      if (!out || static_cast<int>(w) < static_cast<int>(s->cols.size())) return FALSE;
      // Turns the stored positions round: out[position] receives the column index. The caller's
      // array needs at least as many entries as there are columns, which the check on w ensures.
      for (std::size_t c = 0; c < s->cols.size(); ++c) out[s->cols[c].order] = static_cast<int>(c);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      auto* in = reinterpret_cast<int*>(l);
      if (!in || static_cast<int>(w) != static_cast<int>(s->cols.size())) return FALSE;
      // in[k] is the index of the column to show at position k, the reverse of what each column
      // stores.
      for (int k = 0; k < static_cast<int>(w); ++k) {
        if (in[k] < 0 || in[k] >= static_cast<int>(s->cols.size())) return FALSE;
        s->cols[static_cast<std::size_t>(in[k])].order = k;
      }
      r->invalid = true;
      return TRUE;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(s->header);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = s->exStyle;
      // A mask of 0 replaces the whole extended style. With a mask, bits outside it survive:
      // passing LVS_EX_CHECKBOXES as both mask and value adds check boxes and leaves grid lines as
      // they were.
      DWORD mask = w ? static_cast<DWORD>(w) : 0xFFFFFFFF;
      s->exStyle = (s->exStyle & ~mask) | (static_cast<DWORD>(l) & mask);
      // Rows that have no state image yet get number 1, the empty box, when check boxes are
      // switched on. Rows that already have one keep it.
      if ((s->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
        for (auto& it : s->items)
          if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
      r->invalid = true;
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return s->exStyle;
    case LVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(l);
      if (!rc || !valid(static_cast<int>(w))) return FALSE;
      // The caller passes the wanted part in rc->left, so it must be read before the result
      // overwrites the rectangle.
      int code = rc->left;
      *rc = LvItemRect(h, s, static_cast<int>(w), code == LVIR_LABEL || code == LVIR_ICON ? 0 : -1);
      if (code == LVIR_ICON) rc->right = rc->left + (s->images[LVSIL_SMALL] ? 16 : 0);
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(l);
      if (!rc || !valid(static_cast<int>(w)) || rc->top < 0 ||
          rc->top >= static_cast<int>(std::max<std::size_t>(1, s->cols.size())))
        return FALSE;
      // Here the input sits in two fields: top holds the sub-item and left the LVIR_ code. For
      // sub-item 0, LVIR_BOUNDS means the whole row, and the other codes mean the first column's
      // cell.
      int sub = rc->top;
      *rc = sub == 0 && rc->left == LVIR_BOUNDS ? LvItemRect(h, s, static_cast<int>(w), -1)
                                                : LvItemRect(h, s, static_cast<int>(w), sub);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* ht = reinterpret_cast<LVHITTESTINFO*>(l);
      if (!ht) return -1;
      ht->iItem = -1;
      ht->iSubItem = 0;
      ht->flags = LVHT_NOWHERE;
      // Rows above top have rectangles that lie over the header or higher, so the search must not
      // include them; a point in the header area then hits nothing.
      for (int i = s->top; i < n; ++i) {
        RECT row = LvItemRect(h, s, i, -1);
        if (ht->pt.y >= row.top && ht->pt.y < row.bottom && ht->pt.x >= 0 && ht->pt.x < row.right) {
          ht->iItem = i;
          ht->flags = LVHT_ONITEMLABEL;
          // Cells are tried in index order, not as displayed. Their rectangles do not overlap, so
          // at most one of them matches, and a column of width 0 never does.
          for (int c = 0; c < static_cast<int>(s->cols.size()); ++c) {
            RECT cr = LvItemRect(h, s, i, c);
            if (ht->pt.x >= cr.left && ht->pt.x < cr.right) ht->iSubItem = c;
          }
          break;
        }
      }
      return ht->iItem;
    }
    case LVM_ENSUREVISIBLE: {
      int i = static_cast<int>(w);
      if (!valid(i)) return FALSE;
      RECT rc;
      GetClientRect(h, &rc);
      // A client height of 190 holds (190 - 20) / 17 = 10 rows. With top at 0, asking for row 12
      // sets top to 3 and shows rows 3 to 12. At least one row is assumed, or a very low window
      // would scroll past the wanted row.
      int per = std::max(1, static_cast<int>((rc.bottom - s->headerHeight) / s->itemHeight));
      if (i < s->top)
        s->top = i;
      else if (i >= s->top + per)
        s->top = i - per + 1;
      return TRUE;
    }
    case LVM_SCROLL: {
      // The distance comes in pixels and is cut down to whole rows: 40 pixels move two rows and 16
      // move none. The clamp keeps the last row reachable as the top one.
      int dy = static_cast<int>(l) / s->itemHeight;
      s->top = std::clamp(s->top + dy, 0, std::max(0, n - 1));
      r->invalid = true;
      return TRUE;
    }
    case LVM_GETTOPINDEX:
      return s->top;
    case LVM_GETCOUNTPERPAGE: {
      RECT rc;
      GetClientRect(h, &rc);
      return std::max(0, static_cast<int>((rc.bottom - s->headerHeight) / s->itemHeight));
    }
    case LVM_FINDITEMW: {
      auto* fi = reinterpret_cast<LVFINDINFOW*>(l);
      if (!fi) return -1;
      // The search starts after row w, so -1 covers the list from row 0. It does not wrap round to
      // the beginning.
      for (int i = static_cast<int>(w) + 1; i < n; ++i) {
        const LvItem& it = s->items[static_cast<std::size_t>(i)];
        if ((fi->flags & LVFI_PARAM) && it.param == fi->lParam) return i;
        if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
          std::wstring t = LvText(h, s, i, 0), q = fi->psz;
          // For a prefix search the label is cut to the length of the query: "Report.txt" with the
          // query "rep" is compared as "Rep", which matches without regard to case.
          if (fi->flags & LVFI_PARTIAL) t = t.substr(0, q.size());
          if (tvx_compare_no_case(t.c_str(), q.c_str()) == 0) return i;
        }
      }
      return -1;
    }
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX: {
      auto fn = reinterpret_cast<PFNLVCOMPARE>(l);
      if (!fn) return FALSE;
      // SORTITEMS compares item data; SORTITEMSEX compares indexes (of the order before sorting).
      std::vector<int> idx(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = i;
      // Sorting works on index numbers and this copy, while s->items keeps its old order until the
      // sort is done. An LVM_SORTITEMSEX callback gets row indexes and may look those rows up in
      // the list, which has to answer with the order from before.
      std::vector<LvItem> copy = s->items;
      std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        return msg == LVM_SORTITEMS ? fn(copy[static_cast<std::size_t>(a)].param,
                                         copy[static_cast<std::size_t>(b)].param, static_cast<LPARAM>(w)) < 0
                                    : fn(a, b, static_cast<LPARAM>(w)) < 0;
      });
      // idx[i] is the old index of the row that moves to i. The labels C, A, B sorted by name give
      // idx 1, 2, 0, and so A, B, C.
      for (int i = 0; i < n; ++i)
        s->items[static_cast<std::size_t>(i)] =
            copy[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)])];
      r->invalid = true;
      return TRUE;
    }
    case LVM_SETIMAGELIST: {
      // w picks one of the three LVSIL_ slots. The previous handle goes back to the caller, and
      // neither list is destroyed here.
      if (w > 2) return 0;
      HIMAGELIST old = s->images[w];
      s->images[w] = reinterpret_cast<HIMAGELIST>(l);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      return w <= 2 ? reinterpret_cast<LRESULT>(s->images[w]) : 0;
    case LVM_SETBKCOLOR:
      s->bk = static_cast<COLORREF>(l);
      return TRUE;
    case LVM_GETBKCOLOR:
      return s->bk;
    case LVM_SETTEXTCOLOR:
      s->text = static_cast<COLORREF>(l);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return s->text;
    case LVM_GETTEXTBKCOLOR:
      return s->textBk;
    case LVM_SETTEXTBKCOLOR:
      s->textBk = static_cast<COLORREF>(l);
      return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
      r->invalid = true;
      return TRUE;
    case LVM_EDITLABELW: {
      int i = static_cast<int>(w);
      // There is room for one edit at a time, so one that is still open is ended and offered to
      // the parent first.
      LvEndEdit(h, s, false);
      if (!valid(i)) return 0;
      NMLVDISPINFOW di{};
      di.hdr.code = LVN_BEGINLABELEDITW;
      di.item.iItem = i;
      di.item.lParam = s->items[static_cast<std::size_t>(i)].param;
      if (NotifyParentNm(h, &di.hdr)) return 0;  // the parent refused
      RECT rc = LvItemRect(h, s, i, 0);
      s->editItem = i;
      s->edit = CreateWindowExW(0, L"Edit", LvText(h, s, i, 0).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, h, nullptr, nullptr, nullptr);
      // The inner call installs LvEditProc and returns the procedure it replaces, which the outer
      // call keeps in the edit's user data. LvEditProc hands messages on through that pointer, so
      // the user data of this edit is not free for other uses.
      SetWindowLongPtrW(s->edit, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                            s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LvEditProc)))));
      SendMessageW(s->edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(h)), 0);
      SendMessageW(s->edit, EM_SETSEL, 0, -1);
      SetFocus(s->edit);
      return reinterpret_cast<LRESULT>(s->edit);
    }
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s->edit);
    case TVXM_INPLACEEDIT: {
      // Scripted label edit: begin, type the text, end (sub-item 0 through the list's own editor;
      // other sub-items through the parent's LVN_ENDLABELEDIT with the sub-item set).
      int row = LOWORD(w), col = HIWORD(w);
      std::wstring text = l ? reinterpret_cast<LPCWSTR>(l) : L"";
      if (!valid(row)) return FALSE;
      if (col == 0 && (Style(h) & LVS_EDITLABELS)) {
        // Returns 0 when the parent refuses the edit, and the script then gets FALSE.
        if (!ListViewProc(h, LVM_EDITLABELW, static_cast<WPARAM>(row), 0)) return FALSE;
        // The edit window is opened and closed again at once, with the given text standing in for
        // typed text. The parent sees the same begin and end notifications as with a user's edit.
        LvEndEdit(h, s, false, &text);
        return TRUE;
      }
      NMLVDISPINFOW di{};
      di.hdr.code = LVN_ENDLABELEDITW;
      di.item.mask = LVIF_TEXT;
      di.item.iItem = row;
      di.item.iSubItem = col;
      di.item.pszText = text.data();
      di.item.cchTextMax = static_cast<int>(text.size());
      NotifyParentNm(h, &di.hdr);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      LVHITTESTINFO ht{{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, 0, -1, 0};
      ListViewProc(h, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht));
      if (ht.iItem >= 0 && msg != WM_LBUTTONDBLCLK) {
        // Without Ctrl the selection is cleared first, the clicked row included. A click on a row
        // that is already selected therefore reports it as deselected and then as selected again.
        if (!(w & MK_CONTROL)) {
          LVITEMW clear{};
          clear.stateMask = LVIS_SELECTED;
          ListViewProc(h, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
        }
        LvSetState(h, s, ht.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        s->selectionMark = ht.iItem;
      }
      // Sent after the selection has changed, so a click handler that asks for the selected rows
      // sees the new ones. A click on empty space is reported too, with iItem -1.
      NMITEMACTIVATE na{};
      na.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
      na.iItem = ht.iItem;
      na.iSubItem = ht.iSubItem;
      na.ptAction = ht.pt;
      NotifyParentNm(h, &na.hdr);
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN kd{};
      kd.hdr.code = LVN_KEYDOWN;
      kd.wVKey = static_cast<WORD>(w);
      NotifyParentNm(h, &kd.hdr);
      return 0;
    }
    case WM_GETDLGCODE:
      // Inside a dialog this brings arrow keys and characters to the list; otherwise the dialog
      // would use the arrows to move between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      // Reports the background as erased. WM_PAINT fills the whole client area itself, and a
      // separate erase before it would flicker.
      return 1;
    case WM_PAINT: {
      Paint p(h);
      HBRUSH bk = CreateSolidBrush(s->bk);
      FillRect(p.dc, &p.rc, bk);
      DeleteObject(bk);
      // Custom draw: the parent may take over the items.
      NMLVCUSTOMDRAW cd{};
      cd.nmcd.hdr.code = NM_CUSTOMDRAW;
      cd.nmcd.dwDrawStage = CDDS_PREPAINT;
      cd.nmcd.hdc = p.dc;
      cd.nmcd.rc = p.rc;
      // The answer to this first stage decides whether the parent is asked again for each row.
      LRESULT pre = NotifyParentNm(h, &cd.nmcd.hdr);
      bool report = (Style(h) & LVS_TYPEMASK) == LVS_REPORT;
      // An owner-drawn report list draws every row itself (WM_DRAWITEM, reflected to the list).
      const bool owner = report && (Style(h) & LVS_OWNERDRAWFIXED);
      for (int i = s->top; i < n; ++i) {
        RECT row = LvItemRect(h, s, i, -1);
        // The remaining rows lie below the window.
        if (row.top >= p.rc.bottom) break;
        bool sel = s->items[static_cast<std::size_t>(i)].state & LVIS_SELECTED;
        if (owner) {
          DRAWITEMSTRUCT dis{};
          dis.CtlType = ODT_LISTVIEW;
          dis.CtlID = static_cast<UINT>(r->id);
          dis.itemID = static_cast<UINT>(i);
          dis.itemAction = ODA_DRAWENTIRE;
          dis.itemState = sel ? ODS_SELECTED : 0;
          dis.hwndItem = h;
          dis.hDC = p.dc;
          dis.rcItem = row;
          dis.itemData = static_cast<ULONG_PTR>(s->items[static_cast<std::size_t>(i)].param);
          SendMessageW(r->parent, WM_DRAWITEM, static_cast<WPARAM>(r->id), reinterpret_cast<LPARAM>(&dis));
          continue;
        }
        COLORREF fg = s->text, bg = s->textBk;
        LRESULT ir = 0;
        // The parent changes colours by writing into the structure. The defaults are therefore put
        // in before the call and the results read back after it.
        if (pre & CDRF_NOTIFYITEMDRAW) {
          cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
          cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
          cd.nmcd.rc = row;
          cd.clrText = fg;
          cd.clrTextBk = bg;
          cd.iSubItem = 0;
          ir = NotifyParentNm(h, &cd.nmcd.hdr);
          if (ir & CDRF_SKIPDEFAULT) continue;
          fg = cd.clrText;
          bg = cd.clrTextBk;
        }
        if (sel) {
          // Without LVS_EX_FULLROWSELECT just the first column is highlighted. The text colour
          // chosen per cell below follows the same rule, and the two must agree or the text could
          // become unreadable.
          RECT fr = (s->exStyle & LVS_EX_FULLROWSELECT) ? row : LvItemRect(h, s, i, 0);
          FillRect(p.dc, &fr, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Views other than the report view draw one label per item, with the whole row as its
        // cell.
        int cols = report ? std::max<int>(1, static_cast<int>(s->cols.size())) : 1;
        for (int c = 0; c < cols; ++c) {
          RECT cr = report && !s->cols.empty() ? LvItemRect(h, s, i, c) : row;
          bool hi = sel && (c == 0 || (s->exStyle & LVS_EX_FULLROWSELECT));
          COLORREF cellFg = fg;
          // Each cell's own colours and font when the item stage asked for the cells.
          if (report && (ir & CDRF_NOTIFYSUBITEMDRAW)) {
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            cd.nmcd.rc = cr;
            cd.iSubItem = c;
            cd.clrText = fg;
            cd.clrTextBk = bg;
            LRESULT sr = NotifyParentNm(h, &cd.nmcd.hdr);
            if (sr & CDRF_SKIPDEFAULT) continue;
            cellFg = cd.clrText;
            // A highlighted cell keeps the selection colour, and a cell in the list's own
            // background colour needs no second fill.
            if (!hi && cd.clrTextBk != s->bk && cd.clrTextBk != CLR_NONE) {
              HBRUSH cellBk = CreateSolidBrush(cd.clrTextBk);
              FillRect(p.dc, &cr, cellBk);
              DeleteObject(cellBk);
            }
            // The font is put back unless the parent says it has selected one for this cell.
            // Otherwise a bold font chosen for one cell would carry over into the next.
            if (!(sr & CDRF_NEWFONT)) SelectObject(p.dc, FontOf(h));
          }
          SetTextColor(p.dc, hi ? GetSysColor(COLOR_HIGHLIGHTTEXT) : cellFg);
          RECT tr = cr;
          if (c == 0 && (s->exStyle & LVS_EX_CHECKBOXES)) {
            RECT box{tr.left + 2, tr.top + 2, tr.left + 15, tr.top + 15};
            // The state image number is taken from bits 12-15: 0x2000 >> 12 is 2, the checked box.
            bool on = ((s->items[static_cast<std::size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12) == 2;
            DrawFrameControl(p.dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (on ? DFCS_CHECKED : 0));
            tr.left += 18;
          }
          tr.left += 4;
          // The two low bits of the format hold the alignment, and the rest is masked off when it
          // is used. A list without columns draws its label aligned to the left.
          int fmt =
              c < static_cast<int>(s->cols.size()) ? s->cols[static_cast<std::size_t>(c)].fmt : LVCFMT_LEFT;
          p.Text(LvText(h, s, i, c), tr,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                     ((fmt & 3) == LVCFMT_RIGHT    ? DT_RIGHT
                      : (fmt & 3) == LVCFMT_CENTER ? DT_CENTER
                                                   : DT_LEFT));
          if (s->exStyle & LVS_EX_GRIDLINES) FrameRect(p.dc, &cr, GetSysColorBrush(COLOR_3DLIGHT));
        }
      }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// The in-place label editor: Enter ends, Escape cancels, losing the focus ends.
LRESULT CALLBACK LvEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  WndRec* r = Get(h);
  if (!r) return 0;
  auto old = reinterpret_cast<WNDPROC>(r->userData);
  HWND list = r->parent;
  auto* s = dynamic_cast<ListViewState*>(Get(list) ? Get(list)->ctl.get() : nullptr);
  // Without this answer a dialog would take Enter and Escape for its default and cancel buttons,
  // and the keys would not arrive below.
  if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (s && msg == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE)) {
    // The edit window is gone after this call, so the key must not be passed on to the old
    // procedure.
    LvEndEdit(list, s, w == VK_ESCAPE);
    return 0;
  }
  // While LvEndEdit closes the edit, s->edit is already null. The loss of focus caused by that
  // then takes the ordinary path at the end and does not end the edit a second time.
  if (s && msg == WM_KILLFOCUS && s->edit == h) {
    // The edit control handles the loss of focus first, while its window exists; LvEndEdit then
    // destroys it.
    LRESULT res = CallWindowProcW(old, h, msg, w, l);
    LvEndEdit(list, s, false);
    return res;
  }
  return CallWindowProcW(old, h, msg, w, l);
}

// ---- Tree view -----------------------------------------------------------------------------------
struct TvNode {
  std::wstring text;
  bool callback = false;
  // children is what the parent declared for an item. It makes an expand button appear before real
  // child items have been inserted.
  int image = 0, selImage = 0, children = 0;
  LPARAM param = 0;
  UINT state = 0;
  // Null for a root item, since TVI_ROOT is turned into null on insertion. Walks up the tree end
  // on this null.
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> kids;
};
// Nodes are stored by handle, while the shape of the tree lives in roots and in the kids of each
// node. A handle is listed once among its siblings, and insertion and TvDelete change both places
// together. A std::map keeps a node at its address while others come and go.
struct TreeState : CtlState {
  std::map<HTREEITEM, TvNode> nodes;
  std::vector<HTREEITEM> roots;
  HTREEITEM selected = nullptr, drop = nullptr;
  // Handles count upwards and are not reused within a tree. The handle of a deleted item is thus
  // not found, instead of silently naming a newer item.
  UINT_PTR next = 0x1000;
  HIMAGELIST images[3] = {};
  int indent = 19;
  int itemHeight = 16;
};

// Returns null for null, TVI_ROOT and deleted items. Handlers look a node up again after a
// notification, because the parent may have deleted it.
TvNode* Node(TreeState* s, HTREEITEM h) {
  auto it = s->nodes.find(h);
  return it == s->nodes.end() ? nullptr : &it->second;
}
// The parent must exist: operator[] would create an empty node for an unknown handle, so callers
// check with Node first. The returned reference ends with the parent node.
std::vector<HTREEITEM>& Siblings(TreeState* s, HTREEITEM parent) {
  if (!parent || parent == TVI_ROOT) return s->roots;
  return s->nodes[parent].kids;
}
// Either item may be null, and its data and state then stay zero. Callers take a non-zero answer
// to the "changing" and "expanding" codes as a refusal.
LRESULT TvNotify(HWND h, UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem, TreeState* s) {
  NMTREEVIEWW nm{};
  nm.hdr.code = code;
  nm.action = action;
  nm.itemOld.hItem = oldItem;
  nm.itemNew.hItem = newItem;
  nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (TvNode* o = Node(s, oldItem)) {
    nm.itemOld.lParam = o->param;
    nm.itemOld.state = o->state;
  }
  if (TvNode* n = Node(s, newItem)) {
    nm.itemNew.lParam = n->param;
    nm.itemNew.state = n->state;
  }
  return NotifyParentNm(h, &nm.hdr);
}
// Deletes an item from the bottom up, so the parent is told about children before the item that
// holds them.
void TvDelete(HWND h, TreeState* s, HTREEITEM item) {
  TvNode* n = Node(s, item);
  if (!n) return;
  // The list is copied because each recursive call removes its own handle from n->kids.
  std::vector<HTREEITEM> kids = n->kids;
  for (HTREEITEM k : kids) TvDelete(h, s, k);
  // The node is still in the map here, so the parent can query the item while it frees the item's
  // data.
  TvNotify(h, TVN_DELETEITEMW, 0, item, nullptr, s);
  // The parent's handler may have deleted the item itself, which leaves nothing to do.
  n = Node(s, item);
  if (!n) return;
  auto& sib = Siblings(s, n->parent);
  sib.erase(std::remove(sib.begin(), sib.end(), item), sib.end());
  // A deleted selection is simply dropped: no other item is selected in its place, and no
  // selection notification goes out.
  if (s->selected == item) s->selected = nullptr;
  if (s->drop == item) s->drop = nullptr;
  s->nodes.erase(item);
}
bool TvExpanded(TreeState* s, HTREEITEM h) {
  TvNode* n = Node(s, h);
  return n && (n->state & TVIS_EXPANDED);
}
// Lists the items under expanded parents from top to bottom, so an item's index is its row number.
// Painting, hit testing, item rectangles and the next-visible search use this same list and so
// agree with each other. A root A with the children B and C, followed by a root D, gives A, B, C,
// D when A is expanded and A, D when it is not.
void TvVisible(TreeState* s, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out) {
  for (HTREEITEM h : level) {
    out.push_back(h);
    if (TvExpanded(s, h)) TvVisible(s, s->nodes[h].kids, out);
  }
}
// Counts the steps up to the root; a root item has depth 0.
int TvDepth(TreeState* s, HTREEITEM h) {
  int d = 0;
  for (TvNode* n = Node(s, h); n && n->parent; n = Node(s, n->parent)) ++d;
  return d;
}

// The room the item pictures take before an item's text: the state image (a check box), then the
// item's own image, each with the width of its list.
int TvImagesWidth(TreeState* s) {
  // Two lists of 16-pixel images give 16 + 16 + 3 = 35. Without lists the result is 0, as the gap
  // of 3 belongs to the pictures.
  int width = 0;
  for (int list : {TVSIL_STATE, TVSIL_NORMAL}) {
    int cx = 0, cy = 0;
    if (s->images[list] && ImageList_GetIconSize(s->images[list], &cx, &cy)) width += cx;
  }
  return width ? width + 3 : 0;
}

LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TreeState* s = State<TreeState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  // Holds a handle just for the messages that pass one in lParam. For the others it is some
  // unrelated value, which is harmless as long as it is not used.
  auto item = reinterpret_cast<HTREEITEM>(l);
  switch (msg) {
    case TVM_INSERTITEMW: {
      auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(l);
      if (!ins) return 0;
      HTREEITEM parent = ins->hParent == TVI_ROOT ? nullptr : ins->hParent;
      // An unknown parent has to be refused here, since Siblings would otherwise create an empty
      // node for it.
      if (parent && !Node(s, parent)) return 0;
      HTREEITEM hi = reinterpret_cast<HTREEITEM>(s->next);
      s->next += 4;
      TvNode n;
      const TVITEMW& it = ins->item;
      if (it.mask & TVIF_TEXT) {
        if (it.pszText == LPSTR_TEXTCALLBACKW)
          n.callback = true;
        else
          n.text = it.pszText ? it.pszText : L"";
      }
      if (it.mask & TVIF_IMAGE) n.image = it.iImage;
      if (it.mask & TVIF_SELECTEDIMAGE) n.selImage = it.iSelectedImage;
      if (it.mask & TVIF_PARAM) n.param = it.lParam;
      if (it.mask & TVIF_STATE) n.state = it.state & it.stateMask;
      if (it.mask & TVIF_CHILDREN) n.children = it.cChildren;
      n.parent = parent;
      s->nodes[hi] = n;
      auto& sib = Siblings(s, parent);
      HTREEITEM after = ins->hInsertAfter;
      if (after == TVI_FIRST) {
        sib.insert(sib.begin(), hi);
      } else if (after == TVI_SORT) {
        // The item goes before the first sibling that sorts after it, so equal texts keep their
        // order of arrival. The result is sorted if the siblings were sorted before.
        auto pos = std::find_if(sib.begin(), sib.end(), [&](HTREEITEM x) {
          return tvx_compare_no_case(n.text.c_str(), s->nodes[x].text.c_str()) < 0;
        });
        sib.insert(pos, hi);
      } else if (after == TVI_LAST || !after) {
        sib.push_back(hi);
      } else {
        // When the named sibling is not among the parent's children, the item is appended.
        auto pos = std::find(sib.begin(), sib.end(), after);
        sib.insert(pos == sib.end() ? sib.end() : pos + 1, hi);
      }
      r->invalid = true;
      return reinterpret_cast<LRESULT>(hi);
    }
    case WM_DESTROY: {
      // As the OS does, a tree going away deletes its items one by one, so that owners free what
      // they keep in the items' data.
      std::vector<HTREEITEM> roots = s->roots;
      for (HTREEITEM x : roots) TvDelete(h, s, x);
      break;
    }
    case TVM_DELETEITEM:
      if (!item || item == TVI_ROOT) {
        // TvDelete removes entries from s->roots, so the loop runs over a copy.
        std::vector<HTREEITEM> roots = s->roots;
        for (HTREEITEM x : roots) TvDelete(h, s, x);
        r->invalid = true;
        return TRUE;
      }
      if (!Node(s, item)) return FALSE;
      TvDelete(h, s, item);
      r->invalid = true;
      return TRUE;
    case TVM_EXPAND: {
      TvNode* n = Node(s, item);
      if (!n) return FALSE;
      // The low two bits hold the action: 1 collapse, 2 expand, 3 toggle. Extra flags such as
      // TVE_COLLAPSERESET sit higher up.
      UINT code = static_cast<UINT>(w) & 3;
      bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !(n->state & TVIS_EXPANDED));
      // An item already in the wanted state succeeds without a notification. The code that opens
      // the ancestors of an item relies on this when it expands them one after another.
      if (expand == static_cast<bool>(n->state & TVIS_EXPANDED)) return TRUE;
      // ITEMEXPANDING goes out only until the item has been expanded once.
      if (!(n->state & TVIS_EXPANDEDONCE) || !expand)
        if (TvNotify(h, TVN_ITEMEXPANDINGW, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item, s))
          return FALSE;
      // Parents often use this notification to add children and may also delete the item, so the
      // node is looked up again.
      n = Node(s, item);
      if (!n) return FALSE;
      if (expand)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
      else
        n->state &= ~TVIS_EXPANDED;
      // A collapse with reset discards the children and forgets that the item was ever expanded.
      // The next expansion then sends TVN_ITEMEXPANDING again, and the parent can fill the item
      // afresh.
      if (!expand && (w & TVE_COLLAPSERESET)) {
        std::vector<HTREEITEM> kids = n->kids;
        for (HTREEITEM k : kids) TvDelete(h, s, k);
        if (TvNode* m = Node(s, item)) m->state &= ~TVIS_EXPANDEDONCE;
      }
      TvNotify(h, TVN_ITEMEXPANDEDW, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item, s);
      r->invalid = true;
      return TRUE;
    }
    case TVM_GETNEXTITEM: {
      // These codes do not need an item, so they are answered before the handle is checked.
      switch (w) {
        case TVGN_ROOT:
          return s->roots.empty() ? 0 : reinterpret_cast<LRESULT>(s->roots.front());
        case TVGN_CARET:
          return reinterpret_cast<LRESULT>(s->selected);
        case TVGN_DROPHILITE:
          return reinterpret_cast<LRESULT>(s->drop);
        case TVGN_FIRSTVISIBLE:
          return s->roots.empty() ? 0 : reinterpret_cast<LRESULT>(s->roots.front());
      }
      TvNode* n = Node(s, item);
      if (!n) return 0;
      if (w == TVGN_CHILD) return n->kids.empty() ? 0 : reinterpret_cast<LRESULT>(n->kids.front());
      if (w == TVGN_PARENT) return reinterpret_cast<LRESULT>(n->parent);
      if (w == TVGN_NEXT || w == TVGN_PREVIOUS) {
        auto& sib = Siblings(s, n->parent);
        auto pos = std::find(sib.begin(), sib.end(), item);
        if (w == TVGN_NEXT) return pos + 1 < sib.end() ? reinterpret_cast<LRESULT>(*(pos + 1)) : 0;
        return pos > sib.begin() ? reinterpret_cast<LRESULT>(*(pos - 1)) : 0;
      }
      if (w == TVGN_NEXTVISIBLE || w == TVGN_PREVIOUSVISIBLE) {
        // The row list is built afresh for each call. An item hidden under a collapsed parent is
        // not in it and has no visible neighbour, so the answer is 0.
        std::vector<HTREEITEM> vis;
        TvVisible(s, s->roots, vis);
        auto pos = std::find(vis.begin(), vis.end(), item);
        if (pos == vis.end()) return 0;
        if (w == TVGN_NEXTVISIBLE) return pos + 1 < vis.end() ? reinterpret_cast<LRESULT>(*(pos + 1)) : 0;
        return pos > vis.begin() ? reinterpret_cast<LRESULT>(*(pos - 1)) : 0;
      }
      return 0;
    }
    case TVM_SELECTITEM: {
      // The low byte holds the TVGN_ code. Bit 0x8000 is added by the mouse handler below, so that
      // the notifications can name the mouse as the cause.
      UINT code = static_cast<UINT>(w) & 0xFF;
      if (item && !Node(s, item)) return FALSE;
      if (code == TVGN_DROPHILITE) {
        s->drop = item;
        return TRUE;
      }
      // Selecting the current item again sends no notifications.
      if (s->selected == item) return TRUE;
      UINT action = (w & 0x8000) ? TVC_BYMOUSE : TVC_UNKNOWN;
      if (TvNotify(h, TVN_SELCHANGINGW, action, s->selected, item, s)) return FALSE;
      // Read after the notification, since the parent's handler may have moved the selection or
      // deleted the old item.
      HTREEITEM old = s->selected;
      if (TvNode* o = Node(s, old)) o->state &= ~TVIS_SELECTED;
      s->selected = item;
      if (TvNode* n = Node(s, item)) {
        n->state |= TVIS_SELECTED;
        // The ancestors are expanded so that the selected item has a row. Each step goes through
        // TVM_EXPAND, so the parent is told and may refuse.
        for (HTREEITEM p = n->parent; p; p = s->nodes[p].parent)
          TreeProc(h, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p));
      }
      TvNotify(h, TVN_SELCHANGEDW, action, old, item, s);
      r->invalid = true;
      return TRUE;
    }
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
      auto* it = reinterpret_cast<TVITEMW*>(l);
      TvNode* n = it ? Node(s, it->hItem) : nullptr;
      if (!n) return FALSE;
      if (msg == TVM_GETITEMW) {
        if (it->mask & TVIF_TEXT) {
          std::wstring t = n->text;
          if (n->callback) {
            wchar_t buf[512] = {};
            NMTVDISPINFOW di{};
            di.hdr.code = TVN_GETDISPINFOW;
            di.item.mask = TVIF_TEXT;
            di.item.hItem = it->hItem;
            di.item.pszText = buf;
            di.item.cchTextMax = 512;
            di.item.lParam = n->param;
            NotifyParentNm(h, &di.hdr);
            // The parent may have filled buf or set a pointer of its own, so the text is taken
            // through pszText.
            t = di.item.pszText ? di.item.pszText : L"";
          }
          CopyText(t, it->pszText, it->cchTextMax);
        }
        if (it->mask & TVIF_IMAGE) it->iImage = n->image;
        if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selImage;
        if (it->mask & TVIF_PARAM) it->lParam = n->param;
        // With no mask given, the low 16 bits of the state are returned.
        if (it->mask & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFF);
        // Real children count before the number the parent declared.
        if (it->mask & TVIF_CHILDREN) it->cChildren = n->kids.empty() ? n->children : 1;
        return TRUE;
      }
      if (it->mask & TVIF_TEXT) {
        n->callback = it->pszText == LPSTR_TEXTCALLBACKW;
        if (!n->callback) n->text = it->pszText ? it->pszText : L"";
      }
      if (it->mask & TVIF_IMAGE) n->image = it->iImage;
      if (it->mask & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
      if (it->mask & TVIF_PARAM) n->param = it->lParam;
      if (it->mask & TVIF_STATE) n->state = (n->state & ~it->stateMask) | (it->state & it->stateMask);
      if (it->mask & TVIF_CHILDREN) n->children = it->cChildren;
      r->invalid = true;
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      TvNode* n = Node(s, reinterpret_cast<HTREEITEM>(w));
      return n ? (n->state & static_cast<UINT>(l)) : 0;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(s->nodes.size());
    case TVM_GETINDENT:
      return s->indent;
    case TVM_SETINDENT:
      s->indent = static_cast<int>(w);
      return 0;
    case TVM_SETIMAGELIST: {
      if (w > 2) return 0;
      HIMAGELIST old = s->images[w];
      s->images[w] = reinterpret_cast<HIMAGELIST>(l);
      // Rows are at least as high as the pictures.
      int cx = 0, cy = 0;
      // The row height grows to fit the pictures but does not shrink again when a smaller list
      // follows. A null list leaves it alone.
      if (s->images[w] && ImageList_GetIconSize(s->images[w], &cx, &cy)) s->itemHeight = std::max(s->itemHeight, cy);
      r->invalid = true;
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST:
      return w <= 2 ? reinterpret_cast<LRESULT>(s->images[w]) : 0;
    case TVM_ENSUREVISIBLE: {
      TvNode* n = Node(s, item);
      if (!n) return FALSE;
      for (HTREEITEM p = n->parent; p; p = s->nodes[p].parent)
        TreeProc(h, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p));
      return TRUE;
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      // TVM_SORTCHILDREN passes the parent item itself, the callback form a structure that names
      // it. Null and TVI_ROOT both mean the root level.
      HTREEITEM parent =
          msg == TVM_SORTCHILDREN ? item : (l ? reinterpret_cast<TVSORTCB*>(l)->hParent : nullptr);
      if (parent == TVI_ROOT) parent = nullptr;
      if (parent && !Node(s, parent)) return FALSE;
      auto& sib = Siblings(s, parent);
      if (msg == TVM_SORTCHILDREN) {
        // Just this one level is reordered; the children of each sibling keep their own order.
        std::stable_sort(sib.begin(), sib.end(), [&](HTREEITEM a, HTREEITEM b) {
          return tvx_compare_no_case(s->nodes[a].text.c_str(), s->nodes[b].text.c_str()) < 0;
        });
      } else {
        auto* cb = reinterpret_cast<TVSORTCB*>(l);
        if (!cb->lpfnCompare) return FALSE;
        std::stable_sort(sib.begin(), sib.end(), [&](HTREEITEM a, HTREEITEM b) {
          return cb->lpfnCompare(s->nodes[a].param, s->nodes[b].param, cb->lParam) < 0;
        });
      }
      r->invalid = true;
      return TRUE;
    }
    case TVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(l);
      if (!rc) return FALSE;
      // The caller puts the item's handle at the start of the rectangle that is to receive the
      // result, so it must be read before the rectangle is written.
      HTREEITEM target = *reinterpret_cast<HTREEITEM*>(rc);
      std::vector<HTREEITEM> vis;
      TvVisible(s, s->roots, vis);
      auto pos = std::find(vis.begin(), vis.end(), target);
      if (pos == vis.end()) return FALSE;
      RECT cr;
      GetClientRect(h, &cr);
      int row = static_cast<int>(pos - vis.begin());
      // With w set, the rectangle starts at the text: for an item of depth 1 under
      // TVS_LINESATROOT, an indent of 19 and 35 pixels of pictures give (1 + 1) * 19 + 35 = 73.
      // With w zero it covers the row from the left edge of the window.
      int left = w ? (TvDepth(s, target) + ((Style(h) & TVS_LINESATROOT) ? 1 : 0)) * s->indent + TvImagesWidth(s)
                   : 0;
      *rc = RECT{left, row * s->itemHeight, w ? left + 120 : cr.right, (row + 1) * s->itemHeight};
      return TRUE;
    }
    case TVM_HITTEST: {
      auto* ht = reinterpret_cast<TVHITTESTINFO*>(l);
      if (!ht) return 0;
      std::vector<HTREEITEM> vis;
      TvVisible(s, s->roots, vis);
      int row = ht->pt.y / s->itemHeight;
      ht->hItem = nullptr;
      ht->flags = TVHT_NOWHERE;
      // y is tested separately because integer division rounds towards zero: -5 / 16 is 0 and
      // would name the first row. With rows of 16 pixels, y = 40 is row 2.
      if (ht->pt.y >= 0 && row < static_cast<int>(vis.size())) {
        ht->hItem = vis[static_cast<std::size_t>(row)];
        int left = (TvDepth(s, ht->hItem) + ((Style(h) & TVS_LINESATROOT) ? 1 : 0)) * s->indent;
        // Whatever lies left of the item's pictures counts as its button, whether or not one is
        // drawn there.
        ht->flags = ht->pt.x < left ? TVHT_ONITEMBUTTON : TVHT_ONITEMLABEL;
      }
      return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      TVHITTESTINFO ht{{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, 0, nullptr};
      TreeProc(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
      // Just a single left click selects or toggles. A right click leaves the selection alone and
      // is reported as NM_RCLICK.
      if (msg == WM_LBUTTONDOWN && ht.hItem) {
        if (ht.flags == TVHT_ONITEMBUTTON)
          TreeProc(h, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(ht.hItem));
        else
          TreeProc(h, TVM_SELECTITEM, TVGN_CARET | 0x8000, reinterpret_cast<LPARAM>(ht.hItem));
      }
      NMHDR hdr{};
      hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
      NotifyParentNm(h, &hdr);
      // The toggle comes after NM_DBLCLK, so the parent's handler still sees the item in its
      // earlier state.
      if (msg == WM_LBUTTONDBLCLK && ht.hItem)
        TreeProc(h, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(ht.hItem));
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_WINDOW));
      std::vector<HTREEITEM> vis;
      TvVisible(s, s->roots, vis);
      int y = 0;
      for (HTREEITEM x : vis) {
        TvNode& n = s->nodes[x];
        int left = (TvDepth(s, x) + ((Style(h) & TVS_LINESATROOT) ? 1 : 0)) * s->indent;
        if ((Style(h) & TVS_HASBUTTONS) && (!n.kids.empty() || n.children)) {
          RECT b{left - 13, y + 4, left - 4, y + 13};
          FrameRect(p.dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
          // The horizontal stroke alone is the minus of an expanded item; a collapsed one gets a
          // vertical stroke too, which makes a plus.
          MoveToEx(p.dc, b.left + 2, y + 8, nullptr);
          LineTo(p.dc, b.right - 2, y + 8);
          if (!(n.state & TVIS_EXPANDED)) {
            MoveToEx(p.dc, left - 9, b.top + 2, nullptr);
            LineTo(p.dc, left - 9, b.bottom - 2);
          }
        }
        bool sel = x == s->selected;
        // The pictures: the state image (state bits 12-15, 1-based), then the item's image (the
        // selected one while selected), vertically centred in the row.
        int at = left;
        for (int list : {TVSIL_STATE, TVSIL_NORMAL}) {
          int cx = 0, cy = 0;
          if (!s->images[list] || !ImageList_GetIconSize(s->images[list], &cx, &cy)) continue;
          int index = list == TVSIL_STATE ? static_cast<int>((n.state & TVIS_STATEIMAGEMASK) >> 12) - 1
                                          : (sel ? n.selImage : n.image);
          if (index >= 0) ImageList_Draw(s->images[list], index, p.dc, at, y + (s->itemHeight - cy) / 2, ILD_NORMAL);
          // The width is added even when the index is negative and no picture was drawn. Texts at
          // the same depth then stay aligned whether or not an item has an image.
          at += cx;
        }
        // The same gap as in TvImagesWidth. The two have to match, or TVM_GETITEMRECT would not
        // point at the painted text.
        if (at > left) at += 3;
        std::wstring text = n.text;
        if (n.callback) {
          wchar_t buf[512] = {};
          TVITEMW item{};
          item.mask = TVIF_TEXT;
          item.hItem = x;
          item.pszText = buf;
          item.cchTextMax = 512;
          // Fetching the text through TVM_GETITEMW keeps the exchange with the parent in one
          // place.
          TreeProc(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
          text = buf;
        }
        RECT tr{at, y, p.rc.right, y + s->itemHeight};
        if (sel) {
          RECT hr = tr;
          LOGFONTW lf{};
          GetObjectW(FontOf(h), sizeof(lf), &lf);
          // The highlight covers the text and a small margin, not the whole row.
          hr.right = hr.left + tvx::gdi::TextWidth(lf, text) + 4;
          FillRect(p.dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(p.dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        tr.left += 2;
        p.Text(text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        y += s->itemHeight;
        if (y > p.rc.bottom) break;
      }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Tab control -----------------------------------------------------------------------------------
struct TabItem {
  std::wstring text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};
struct TabState : CtlState {
  std::vector<TabItem> items;
  // cur is -1 while there are no tabs. A focus of -1 means that none was set, and TCM_GETCURFOCUS
  // then answers with the current tab.
  int cur = -1, focus = -1;
  // Zero means not set: the width then follows the text and the height is 21.
  int fixedW = 0, fixedH = 0;
  HIMAGELIST images = nullptr;
};

// Adds up the widths of the tabs before i, which must be a valid index. Texts 30 and 50 pixels
// wide give tabs of 42 and 62, so tab 1 covers x 44 to 106 and y 2 to 23. A fixed width counts
// only with TCS_FIXEDWIDTH and a size that has been set.
RECT TabRect(HWND h, TabState* s, int i) {
  LOGFONTW lf{};
  GetObjectW(FontOf(h), sizeof(lf), &lf);
  int x = 2;
  int height = s->fixedH ? s->fixedH : 21;
  for (int k = 0; k < i; ++k) {
    int w = (Style(h) & TCS_FIXEDWIDTH) && s->fixedW
                ? s->fixedW
                : tvx::gdi::TextWidth(lf, s->items[static_cast<std::size_t>(k)].text) + 12;
    x += w;
  }
  int w = (Style(h) & TCS_FIXEDWIDTH) && s->fixedW
              ? s->fixedW
              : tvx::gdi::TextWidth(lf, s->items[static_cast<std::size_t>(i)].text) + 12;
  return RECT{x, 2, x + w, 2 + height};
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TabState* s = State<TabState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  int n = static_cast<int>(s->items.size());
  int i = static_cast<int>(w);
  switch (msg) {
    case TCM_GETITEMCOUNT:
      return n;
    case TCM_INSERTITEMW: {
      auto* it = reinterpret_cast<const TCITEMW*>(l);
      if (!it || i < 0) return -1;
      TabItem t;
      if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
      if (it->mask & TCIF_IMAGE) t.image = it->iImage;
      if (it->mask & TCIF_PARAM) t.param = it->lParam;
      int at = std::min(i, n);
      s->items.insert(s->items.begin() + at, t);
      // The first tab becomes the current one without a notification. Later insertions at or
      // before the current tab shift the index so that the same tab stays current: with cur at 1,
      // inserting at 0 makes it 2.
      if (s->cur < 0)
        s->cur = 0;
      else if (s->cur >= at && n > 0)
        ++s->cur;
      r->invalid = true;
      return at;
    }
    case TCM_DELETEITEM:
      if (i < 0 || i >= n) return FALSE;
      s->items.erase(s->items.begin() + i);
      // When the current tab goes, the one that moves into its place becomes current, or the new
      // last tab if there is none: with three tabs and cur at 2, deleting tab 2 gives min(2, 1) =
      // 1. Deleting the last remaining tab gives -1.
      if (s->cur == i)
        s->cur = s->items.empty() ? -1 : std::min(i, static_cast<int>(s->items.size()) - 1);
      else if (s->cur > i)
        --s->cur;
      r->invalid = true;
      return TRUE;
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->cur = -1;
      r->invalid = true;
      return TRUE;
    case TCM_GETITEMW:
    case TCM_SETITEMW: {
      auto* it = reinterpret_cast<TCITEMW*>(l);
      if (!it || i < 0 || i >= n) return FALSE;
      TabItem& t = s->items[static_cast<std::size_t>(i)];
      if (msg == TCM_GETITEMW) {
        if (it->mask & TCIF_TEXT) CopyText(t.text, it->pszText, it->cchTextMax);
        if (it->mask & TCIF_IMAGE) it->iImage = t.image;
        if (it->mask & TCIF_PARAM) it->lParam = t.param;
        if (it->mask & TCIF_STATE) it->dwState = t.state & it->dwStateMask;
      } else {
        if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
        if (it->mask & TCIF_IMAGE) t.image = it->iImage;
        if (it->mask & TCIF_PARAM) t.param = it->lParam;
        if (it->mask & TCIF_STATE) t.state = (t.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
        r->invalid = true;
      }
      return TRUE;
    }
    case TCM_GETCURSEL:
      return s->cur;
    case TCM_SETCURSEL: {
      // No notification, as on the host.
      if (i < 0 || i >= n) return -1;
      int old = s->cur;
      s->cur = i;
      r->invalid = true;
      return old;
    }
    case TCM_GETCURFOCUS:
      return s->focus >= 0 ? s->focus : s->cur;
    case TCM_SETCURFOCUS:
      s->focus = i;
      return 0;
    case TCM_GETITEMRECT:
      if (i < 0 || i >= n || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = TabRect(h, s, i);
      return TRUE;
    case TCM_HITTEST: {
      auto* ht = reinterpret_cast<TCHITTESTINFO*>(l);
      if (!ht) return -1;
      for (int k = 0; k < n; ++k) {
        RECT tr = TabRect(h, s, k);
        if (PtInRect(&tr, ht->pt)) {
          ht->flags = TCHT_ONITEMLABEL;
          return k;
        }
      }
      ht->flags = TCHT_NOWHERE;
      return -1;
    }
    case TCM_ADJUSTRECT: {
      auto* rc = reinterpret_cast<RECT*>(l);
      if (!rc) return 0;
      // The two directions undo each other. With the default height th is 23, so a window of (0,
      // 0, 200, 100) has the display area (4, 25, 196, 96).
      int th = (s->fixedH ? s->fixedH : 21) + 2;
      // Display area <-> window rectangle.
      if (w) {
        rc->left -= 4;
        rc->right += 4;
        rc->top -= th + 2;
        rc->bottom += 4;
      } else {
        rc->left += 4;
        rc->right -= 4;
        rc->top += th + 2;
        rc->bottom -= 4;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      LRESULT old = MAKELRESULT(s->fixedW, s->fixedH ? s->fixedH : 21);
      s->fixedW = LOWORD(l);
      s->fixedH = HIWORD(l);
      return old;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case WM_LBUTTONDOWN: {
      TCHITTESTINFO ht{{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, 0};
      int k = static_cast<int>(TabProc(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
      // A click on the current tab, or beside the tabs, sends nothing.
      if (k < 0 || k == s->cur) return 0;
      NMHDR hdr{};
      hdr.code = TCN_SELCHANGING;
      if (NotifyParentNm(h, &hdr)) return 0;
      // The index changes between the two notifications. TCN_SELCHANGING can still refuse and sees
      // the old tab, while a TCN_SELCHANGE handler that asks for the current tab gets the new one.
      s->cur = k;
      r->invalid = true;
      hdr.code = TCN_SELCHANGE;
      NotifyParentNm(h, &hdr);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      RECT body = p.rc;
      // The page frame starts where the tabs end, at their top margin of 2 plus their height.
      body.top += (s->fixedH ? s->fixedH : 21) + 2;
      DrawEdge(p.dc, &body, EDGE_RAISED, BF_RECT);
      for (int k = 0; k < n; ++k) {
        RECT tr = TabRect(h, s, k);
        if (Style(h) & TCS_OWNERDRAWFIXED) {
          DRAWITEMSTRUCT dis{ODT_TAB,
                             static_cast<UINT>(r->id),
                             static_cast<UINT>(k),
                             ODA_DRAWENTIRE,
                             k == s->cur ? static_cast<UINT>(ODS_SELECTED) : 0u,
                             h,
                             p.dc,
                             tr,
                             static_cast<ULONG_PTR>(s->items[static_cast<std::size_t>(k)].param)};
          SendMessageW(r->parent, WM_DRAWITEM, r->id, reinterpret_cast<LPARAM>(&dis));
          continue;
        }
        // The current tab is drawn 2 pixels larger on each side and with its middle filled, so it
        // covers the frame's edge below it and looks joined to the page.
        if (k == s->cur) InflateRect(&tr, 2, 2);
        DrawEdge(p.dc, &tr, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | (k == s->cur ? BF_MIDDLE : 0));
        p.Text(s->items[static_cast<std::size_t>(k)].text, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Trackbar, up-down, progress ---------------------------------------------------------------------
struct RangeState : CtlState {
  // Shared by the trackbar, the up-down and the progress bar. The tics, the frequency and the page
  // and line sizes serve the trackbar, the buddy and rangeSet the up-down, and step the progress
  // bar. UpDownProc replaces this default range with its own.
  int min = 0, max = 100, pos = 0;
  int page = 20, line = 1, freq = 1, step = 10;
  std::vector<int> tics;
  HWND buddy = nullptr;
  bool rangeSet = false;
};

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  RangeState* s = State<RangeState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  // std::clamp needs a lower bound that does not exceed the upper one. While an application sets
  // the limits one at a time, the minimum may pass the maximum for a moment: with a minimum of 200
  // and a maximum of 100, the position becomes 200.
  auto clampPos = [&] { s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max)); };
  RECT cr;
  GetClientRect(h, &cr);
  bool vert = r->style & TBS_VERT;
  RECT channel = vert ? RECT{cr.right / 2 - 2, 8, cr.right / 2 + 2, cr.bottom - 8}
                      : RECT{8, cr.bottom / 2 - 2, cr.right - 8, cr.bottom / 2 + 2};
  // Maps a position onto the channel, which keeps 8 pixels free at both ends. In a client area 116
  // wide the channel runs from 8 to 108, so position 25 of 0 to 50 lies at 8 + 25 * 100 / 50 = 58.
  // The span is at least 1, so an empty range does not divide by zero.
  auto posToPixel = [&](int pos) {
    int span = std::max(1, s->max - s->min);
    int len = vert ? channel.bottom - channel.top : channel.right - channel.left;
    return (vert ? channel.top : channel.left) + MulDiv(pos - s->min, len, span);
  };
  switch (msg) {
    case TBM_GETPOS:
      return s->pos;
    case TBM_SETPOS:
      s->pos = static_cast<int>(l);
      clampPos();
      r->invalid = true;
      return 0;
    case TBM_GETRANGEMIN:
      return s->min;
    case TBM_GETRANGEMAX:
      return s->max;
    case TBM_SETRANGE:
      // The halves are signed 16-bit numbers, so negative limits work. Larger ones need
      // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
      s->min = static_cast<short>(LOWORD(l));
      s->max = static_cast<short>(HIWORD(l));
      clampPos();
      return 0;
    case TBM_SETRANGEMIN:
      s->min = static_cast<int>(l);
      clampPos();
      return 0;
    case TBM_SETRANGEMAX:
      s->max = static_cast<int>(l);
      clampPos();
      return 0;
    case TBM_SETTIC:
      if (static_cast<int>(l) < s->min || static_cast<int>(l) > s->max) return FALSE;
      s->tics.push_back(static_cast<int>(l));
      // Sorting lets TBM_GETTIC number the tics by position, whatever the order in which they were
      // set.
      std::sort(s->tics.begin(), s->tics.end());
      return TRUE;
    case TBM_SETTICFREQ:
      // A frequency of 0 would divide by zero in TBM_GETNUMTICS and keep the loop in TBM_GETTIC
      // from ending.
      s->freq = std::max(1, static_cast<int>(w));
      return 0;
    case TBM_CLEARTICS:
      s->tics.clear();
      return 0;
    case TBM_GETNUMTICS: {
      // The two end tics plus the set ones (or those of the frequency with TBS_AUTOTICKS).
      if (r->style & TBS_NOTICKS) return 0;
      // For 0 to 100 with a frequency of 10 this gives 2 + 99 / 10 = 11. Subtracting 1 first keeps
      // a tic that falls on the maximum from being counted twice.
      if (r->style & TBS_AUTOTICKS) return 2 + std::max(0, (s->max - s->min - 1) / s->freq);
      return 2 + static_cast<LRESULT>(s->tics.size());
    }
    case TBM_GETTIC: {
      std::vector<int> t = s->tics;
      if (r->style & TBS_AUTOTICKS) {
        t.clear();
        // Lists the tics strictly between the ends, which makes 10 to 90 in the example of
        // TBM_GETNUMTICS. The index that is passed in does not count the two end tics.
        for (int v = s->min + s->freq; v < s->max; v += s->freq) t.push_back(v);
      }
      return static_cast<std::size_t>(w) < t.size() ? t[w] : -1;
    }
    case TBM_GETTICPOS: {
      LRESULT v = TrackbarProc(h, TBM_GETTIC, w, 0);
      return v < 0 ? -1 : posToPixel(static_cast<int>(v));
    }
    case TBM_SETPAGESIZE: {
      int old = s->page;
      s->page = static_cast<int>(l);
      return old;
    }
    case TBM_GETPAGESIZE:
      return s->page;
    case TBM_SETLINESIZE: {
      int old = s->line;
      s->line = static_cast<int>(l);
      return old;
    }
    case TBM_GETLINESIZE:
      return s->line;
    case TBM_GETCHANNELRECT:
      if (l) *reinterpret_cast<RECT*>(l) = channel;
      return 0;
    case TBM_GETTHUMBRECT:
      if (l) {
        int c = posToPixel(s->pos);
        *reinterpret_cast<RECT*>(l) = vert ? RECT{channel.left - 8, c - 5, channel.right + 8, c + 6}
                                           : RECT{c - 5, channel.top - 8, c + 6, channel.bottom + 8};
      }
      return 0;
    case WM_LBUTTONUP:
      NotifyParentNm(h, [] {
        // Static, because the lambda returns the address of this header and a local one would be
        // gone before the notification is sent.
        static NMHDR n{};
        n.code = NM_RELEASEDCAPTURE;
        return &n;
      }());
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      NMCUSTOMDRAW cd{};
      cd.hdr.code = NM_CUSTOMDRAW;
      cd.dwDrawStage = CDDS_PREPAINT;
      cd.hdc = p.dc;
      cd.rc = p.rc;
      LRESULT pre = NotifyParentNm(h, &cd.hdr);
      // Draws one part of the trackbar. If the parent asked for item stages it is offered the part
      // first and can answer CDRF_SKIPDEFAULT when it has drawn the part itself.
      auto part = [&](DWORD spec, RECT rc, auto draw) {
        if (pre & CDRF_NOTIFYITEMDRAW) {
          cd.dwDrawStage = CDDS_ITEMPREPAINT;
          cd.dwItemSpec = spec;
          cd.rc = rc;
          if (NotifyParentNm(h, &cd.hdr) & CDRF_SKIPDEFAULT) return;
        }
        draw(rc);
      };
      part(TBCD_TICS, p.rc, [&](RECT) {
        if (vert || (r->style & TBS_NOTICKS)) return;
        int n = static_cast<int>(TrackbarProc(h, TBM_GETNUMTICS, 0, 0));
        std::vector<int> xs;
        // The two end tics sit at the ends of the channel. TBM_GETTICPOS does not know them, so
        // the loop below asks for the n - 2 tics in between.
        if (n >= 2) xs = {channel.left, channel.right};
        for (int i = 0; i + 2 < n; ++i) xs.push_back(static_cast<int>(TrackbarProc(h, TBM_GETTICPOS, i, 0)));
        for (int x : xs) {
          MoveToEx(p.dc, x, channel.bottom + 9, nullptr);
          LineTo(p.dc, x, channel.bottom + 13);
        }
      });
      part(TBCD_CHANNEL, channel, [&](RECT rc) { DrawEdge(p.dc, &rc, EDGE_SUNKEN, BF_RECT); });
      RECT thumb;
      TrackbarProc(h, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
      part(TBCD_THUMB, thumb, [&](RECT rc) { DrawFrameControl(p.dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH); });
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// Writes the position into the buddy as a decimal number, if there is a buddy and UDS_SETBUDDYINT
// asks for it.
void UpdateBuddy(HWND h, RangeState* s) {
  if (s->buddy && (Style(h) & UDS_SETBUDDYINT)) SetWindowTextW(s->buddy, std::to_wstring(s->pos).c_str());
}

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  RangeState* s = State<RangeState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  // This happens on the first message the control handles, before lo and hi are worked out. A
  // range that the application sets later replaces it.
  if (!s->rangeSet) {
    // The host's default range runs from 100 down to 0.
    s->rangeSet = true;
    s->min = 100;
    s->max = 0;
  }
  // The range may run backwards, as the default does, so the limits are put in order before they
  // are used for clamping and checking.
  int lo = std::min(s->min, s->max), hi = std::max(s->min, s->max);
  switch (msg) {
    case WM_CREATE:
      if (r->style & UDS_AUTOBUDDY) {
        HWND prev = GetWindow(h, GW_HWNDPREV);  // the control created just before
        if (prev) SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(prev), 0);
      }
      return 0;
    case UDM_SETRANGE:
      // The upper limit is in the low word and the lower limit in the high word, both signed:
      // MAKELPARAM(10, 1) means 1 to 10.
      s->max = static_cast<short>(LOWORD(l));
      s->min = static_cast<short>(HIWORD(l));
      return 0;
    case UDM_SETRANGE32:
      s->min = static_cast<int>(w);
      s->max = static_cast<int>(l);
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(s->max, s->min);
    case UDM_GETRANGE32:
      if (w) *reinterpret_cast<int*>(w) = s->min;
      if (l) *reinterpret_cast<int*>(l) = s->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s->pos;
      // UDM_SETPOS carries a signed 16-bit position in the low word and UDM_SETPOS32 a full one.
      // Values outside the range are cut to its nearer end: 150 becomes 100 in the default range.
      s->pos = std::clamp(static_cast<int>(msg == UDM_SETPOS ? static_cast<short>(LOWORD(l)) : l), lo, hi);
      UpdateBuddy(h, s);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // With a buddy holding a number, the buddy's text is the position.
      bool error = false;
      if (s->buddy && (r->style & UDS_SETBUDDYINT)) {
        std::wstring t = tvx_window_text(s->buddy);
        wchar_t* end = nullptr;
        // The whole text must be a number within the range. With the default range "12" is taken
        // over, while an empty text, "12x" and "500" keep the last position and report an error.
        long v = std::wcstol(t.c_str(), &end, 10);
        if (!t.empty() && end && *end == 0 && v >= lo && v <= hi)
          s->pos = static_cast<int>(v);
        else
          error = true;
      }
      if (msg == UDM_GETPOS32) {
        if (l) *reinterpret_cast<BOOL*>(l) = error;
        return s->pos;
      }
      // UDM_GETPOS has no separate output, so the error goes into the high word. UDM_GETPOS32
      // reports it through the pointer in l.
      return MAKELRESULT(s->pos, error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      HWND old = s->buddy;
      s->buddy = reinterpret_cast<HWND>(w);
      if (s->buddy && (r->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        RECT br;
        GetWindowRect(s->buddy, &br);
        POINT tl{br.left, br.top};
        // GetWindowRect gives screen coordinates, but child windows are placed in the client
        // coordinates of their parent.
        ScreenToClient(GetParent(h), &tl);
        int bw = br.right - br.left, bh = br.bottom - br.top;
        // Width of the arrows. A buddy 100 wide at x = 10 shrinks to 83, and with right alignment
        // the arrows go to 10 + 100 - 17 = 93. With left alignment the arrows take x = 10 and the
        // buddy moves to 27.
        int uw = 17;
        // The buddy shrinks by the arrows' width and the arrows sit at its side.
        SetWindowPos(s->buddy, nullptr, tl.x + ((r->style & UDS_ALIGNLEFT) ? uw : 0), tl.y, bw - uw, bh,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, (r->style & UDS_ALIGNLEFT) ? tl.x : tl.x + bw - uw, tl.y, uw, bh,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      UpdateBuddy(h, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Paint p(h);
      RECT up = p.rc, down = p.rc;
      up.bottom = down.top = (p.rc.top + p.rc.bottom) / 2;
      DrawFrameControl(p.dc, &up, DFC_BUTTON, DFCS_BUTTONPUSH);
      DrawFrameControl(p.dc, &down, DFC_BUTTON, DFCS_BUTTONPUSH);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  RangeState* s = State<RangeState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  auto clampPos = [&] { s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max)); };
  // The position before the message, which is what the messages that move the position return.
  int old = s->pos;
  switch (msg) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT prev = MAKELRESULT(s->min, s->max);
      if (msg == PBM_SETRANGE) {
        // PBM_SETRANGE carries unsigned 16-bit limits. Negative or larger ones need
        // PBM_SETRANGE32.
        s->min = LOWORD(l);
        s->max = HIWORD(l);
      } else {
        s->min = static_cast<int>(w);
        s->max = static_cast<int>(l);
      }
      clampPos();
      return prev;
    }
    case PBM_GETRANGE:
      if (l) *reinterpret_cast<PBRANGE*>(l) = PBRANGE{s->min, s->max};
      return w ? s->min : s->max;
    case PBM_SETPOS:
      s->pos = static_cast<int>(w);
      clampPos();
      r->invalid = true;
      return old;
    case PBM_DELTAPOS:
      // The cast to int makes w a signed distance, so the bar can also go back.
      s->pos += static_cast<int>(w);
      clampPos();
      r->invalid = true;
      return old;
    case PBM_SETSTEP: {
      int prev = s->step;
      s->step = static_cast<int>(w);
      return prev;
    }
    case PBM_STEPIT:
      // Stepping past the end wraps to the start, as on the host.
      s->pos += s->step;
      // In a range of 0 to 100, a step of 10 from 95 gives 105 and so 5. Landing exactly on the
      // maximum does not wrap, so a full bar stays visible until the next step.
      if (s->pos > s->max) s->pos = s->min + (s->pos - s->max);
      r->invalid = true;
      return old;
    case PBM_GETPOS:
      return s->pos;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      RECT bar = p.rc;
      // The filled part is proportional to the position: 50 of 0 to 200 in a bar 300 wide fills 75
      // pixels. A span of at least 1 avoids a division by zero.
      bar.right = bar.left + MulDiv(s->pos - s->min, p.rc.right - p.rc.left, std::max(1, s->max - s->min));
      FillRect(p.dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
      DrawEdge(p.dc, &p.rc, BDR_SUNKENOUTER, BF_RECT);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Toolbar ---------------------------------------------------------------------------------------
struct ToolbarState : CtlState {
  // Buttons in display order, separators included, so indexes count both. iBitmap is the image
  // number of a button but the width of a separator.
  std::vector<TBBUTTON> buttons;
  int bw = 24, bh = 22, imgW = 16, imgH = 15;
  // Number of images added so far, which is also the number the next added bitmap starts at.
  int bitmaps = 0;
  // Images added as bitmaps (TB_ADDBITMAP with an HBITMAP): strips of imgW x imgH images.
  struct Strip {
    // A borrowed handle: the toolbar does not delete the bitmap, and it has to exist for as long
    // as the toolbar paints from it.
    HBITMAP bitmap;
    int first, count;
  };
  std::vector<Strip> strips;
  // The window that receives WM_COMMAND: the parent at creation, until TB_SETPARENT names another.
  HWND owner = nullptr;
  HWND tooltips = nullptr;
  HIMAGELIST images = nullptr;
  DWORD exStyle = 0;
  int rows = 1;
};

int SepWidth(HWND h) {
  return (Style(h) & TBSTYLE_FLAT) ? 6 : 8;
}

// Deterministic layout: buttons left to right, a wrap state starts a new row.
RECT ButtonRect(HWND h, ToolbarState* s, int i) {
  // Walks from the first button up to i. In a flat bar with buttons of 24 by 22, a button, a
  // default separator of 6 and another button put the last one at x 30 to 54. A wrap flag sends
  // the next button to x = 0 and 22 lower, and by the separator's width more when the separator
  // carries the flag.
  int x = 0, y = 0;
  for (int k = 0; k <= i && k < static_cast<int>(s->buttons.size()); ++k) {
    const TBBUTTON& b = s->buttons[static_cast<std::size_t>(k)];
    // A hidden button takes no room and its wrap flag has no effect. Its own rectangle is empty,
    // so it cannot be hit.
    if (b.fsState & TBSTATE_HIDDEN) {
      if (k == i) return RECT{x, y, x, y};
      continue;
    }
    int w = (b.fsStyle & TBSTYLE_SEP) ? (b.iBitmap > 0 ? b.iBitmap : SepWidth(h)) : s->bw;
    if (k == i) return RECT{x, y, x + w, y + s->bh};
    x += w;
    if (b.fsState & TBSTATE_WRAP) {
      x = 0;
      y += s->bh + ((b.fsStyle & TBSTYLE_SEP) ? SepWidth(h) : 0);
    }
  }
  return RECT{0, 0, 0, 0};
}

// Finds a button by command id, or gives -1. Separators are passed over, because their idCommand
// does not name a command and could equal that of a real button.
int IndexOf(ToolbarState* s, int id) {
  for (std::size_t i = 0; i < s->buttons.size(); ++i)
    if (s->buttons[i].idCommand == id && !(s->buttons[i].fsStyle & TBSTYLE_SEP)) return static_cast<int>(i);
  return -1;
}

LRESULT CALLBACK ToolbarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ToolbarState* s = State<ToolbarState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  int n = static_cast<int>(s->buttons.size());
  // Serves the TB_ messages that set one state bit. They name a button by its command id, not by
  // its index, and fail for an unknown id.
  auto setBit = [&](int id, BYTE bit, bool on) -> LRESULT {
    int i = IndexOf(s, id);
    if (i < 0) return FALSE;
    BYTE& st = s->buttons[static_cast<std::size_t>(i)].fsState;
    st = on ? (st | bit) : (st & ~bit);
    r->invalid = true;
    return TRUE;
  };
  auto getBit = [&](int id, BYTE bit) -> LRESULT {
    int i = IndexOf(s, id);
    return i < 0 ? 0 : (s->buttons[static_cast<std::size_t>(i)].fsState & bit) != 0;
  };
  switch (msg) {
    case WM_CREATE:
      s->owner = r->parent;
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      return 0;
    case TB_SETBUTTONSIZE:
      s->bw = LOWORD(l);
      s->bh = HIWORD(l);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELRESULT(s->bw, s->bh);
    case TB_SETBITMAPSIZE:
      s->imgW = LOWORD(l);
      s->imgH = HIWORD(l);
      return TRUE;
    case TB_ADDBITMAP: {
      // Returns the number of the first new image: adding 5 images and then 3 gives 0 and 5. The
      // images are counted even when no bitmap handle is kept, so later numbers still fit.
      int first = s->bitmaps;
      s->bitmaps += static_cast<int>(w);
      auto* add = reinterpret_cast<const TBADDBITMAP*>(l);
      if (add && !add->hInst && add->nID)
        s->strips.push_back({reinterpret_cast<HBITMAP>(add->nID), first, static_cast<int>(w)});
      return first;
    }
    case TB_ADDBUTTONSW: {
      auto* b = reinterpret_cast<const TBBUTTON*>(l);
      if (!b) return FALSE;
      for (WPARAM k = 0; k < w; ++k) s->buttons.push_back(b[k]);
      r->invalid = true;
      return TRUE;
    }
    case TB_INSERTBUTTONW: {
      auto* b = reinterpret_cast<const TBBUTTON*>(l);
      if (!b) return FALSE;
      // A negative index, or one past the end, appends the button.
      int at = static_cast<int>(w) < 0 || static_cast<int>(w) > n ? n : static_cast<int>(w);
      s->buttons.insert(s->buttons.begin() + at, *b);
      r->invalid = true;
      return TRUE;
    }
    case TB_DELETEBUTTON:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return FALSE;
      s->buttons.erase(s->buttons.begin() + static_cast<int>(w));
      r->invalid = true;
      return TRUE;
    case TB_BUTTONCOUNT:
      return n;
    case TB_GETBUTTON:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n || !l) return FALSE;
      *reinterpret_cast<TBBUTTON*>(l) = s->buttons[w];
      return TRUE;
    case TB_COMMANDTOINDEX:
      return IndexOf(s, static_cast<int>(w));
    case TB_SETCMDID:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n) return FALSE;
      s->buttons[w].idCommand = static_cast<int>(l);
      return TRUE;
    case TB_GETITEMRECT:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= n || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = ButtonRect(h, s, static_cast<int>(w));
      return TRUE;
    case TB_GETRECT: {
      int i = IndexOf(s, static_cast<int>(w));
      if (i < 0 || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = ButtonRect(h, s, i);
      return TRUE;
    }
    case TB_CHECKBUTTON:
      return setBit(static_cast<int>(w), TBSTATE_CHECKED, LOWORD(l) != 0);
    case TB_ISBUTTONCHECKED:
      return getBit(static_cast<int>(w), TBSTATE_CHECKED);
    case TB_ENABLEBUTTON:
      return setBit(static_cast<int>(w), TBSTATE_ENABLED, LOWORD(l) != 0);
    case TB_ISBUTTONENABLED:
      return getBit(static_cast<int>(w), TBSTATE_ENABLED);
    case TB_PRESSBUTTON:
      return setBit(static_cast<int>(w), TBSTATE_PRESSED, LOWORD(l) != 0);
    case TB_ISBUTTONPRESSED:
      return getBit(static_cast<int>(w), TBSTATE_PRESSED);
    case TB_HIDEBUTTON:
      return setBit(static_cast<int>(w), TBSTATE_HIDDEN, LOWORD(l) != 0);
    case TB_ISBUTTONHIDDEN:
      return getBit(static_cast<int>(w), TBSTATE_HIDDEN);
    case TB_INDETERMINATE:
      return setBit(static_cast<int>(w), TBSTATE_INDETERMINATE, LOWORD(l) != 0);
    case TB_ISBUTTONINDETERMINATE:
      return getBit(static_cast<int>(w), TBSTATE_INDETERMINATE);
    case TB_SETSTATE: {
      int i = IndexOf(s, static_cast<int>(w));
      if (i < 0) return FALSE;
      s->buttons[static_cast<std::size_t>(i)].fsState = static_cast<BYTE>(LOWORD(l));
      r->invalid = true;
      return TRUE;
    }
    case TB_GETSTATE: {
      int i = IndexOf(s, static_cast<int>(w));
      return i < 0 ? -1 : s->buttons[static_cast<std::size_t>(i)].fsState;
    }
    case TB_AUTOSIZE: {
      // The bar takes the size of its buttons.
      int wmax = 0, hmax = 0;
      // The size is that of the furthest right and lower edges, which takes wrapped rows into
      // account.
      for (int i = 0; i < n; ++i) {
        RECT br = ButtonRect(h, s, i);
        wmax = std::max(wmax, static_cast<int>(br.right));
        hmax = std::max(hmax, static_cast<int>(br.bottom));
      }
      SetWindowPos(h, nullptr, 0, 0, wmax, hmax, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case TB_HITTEST: {
      auto* pt = reinterpret_cast<POINT*>(l);
      if (!pt) return -1;
      // Separators are reported as negative numbers, shifted by one so that index 0 can be told
      // apart: separator 0 gives -1 and separator 3 gives -4.
      for (int i = 0; i < n; ++i) {
        RECT br = ButtonRect(h, s, i);
        if (PtInRect(&br, *pt))
          return (s->buttons[static_cast<std::size_t>(i)].fsStyle & TBSTYLE_SEP) ? -i - 1 : i;
      }
      return -n - 1;  // the negative index of the nearest separator or beyond the last button
    }
    case TB_SETPARENT: {
      HWND old = s->owner;
      s->owner = reinterpret_cast<HWND>(w);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETTOOLTIPS:
      s->tooltips = reinterpret_cast<HWND>(w);
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltips);
    case TB_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case TB_SETSTYLE:
      // The toolbar's own styles are in the low word. The high word holds general window styles
      // such as WS_CHILD and must stay as it is.
      r->style = (r->style & 0xFFFF0000) | (static_cast<DWORD>(l) & 0xFFFF);
      return 0;
    case TB_GETSTYLE:
      return r->style & 0xFFFF;
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = s->exStyle;
      s->exStyle = static_cast<DWORD>(l);
      return old;
    }
    case TB_GETEXTENDEDSTYLE:
      return s->exStyle;
    case TB_SETROWS: {
      // Wrap the buttons into the asked number of rows.
      int rows = std::max(1, static_cast<int>(LOWORD(w)));
      // Rounds up: 7 buttons in 3 rows make 3 per row, with the wrap flag on the buttons 2 and 5.
      // The result may have fewer rows than asked for, as 5 buttons in 4 rows make 2 per row and
      // so 3 rows.
      int perRow = std::max(1, (n + rows - 1) / rows);
      for (int i = 0; i < n; ++i) {
        BYTE& st = s->buttons[static_cast<std::size_t>(i)].fsState;
        st = ((i + 1) % perRow == 0 && i + 1 < n) ? (st | TBSTATE_WRAP) : (st & ~TBSTATE_WRAP);
      }
      s->rows = rows;
      if (l) {
        int wmax = 0, hmax = 0;
        for (int i = 0; i < n; ++i) {
          RECT br = ButtonRect(h, s, i);
          wmax = std::max(wmax, static_cast<int>(br.right));
          hmax = std::max(hmax, static_cast<int>(br.bottom));
        }
        *reinterpret_cast<RECT*>(l) = RECT{0, 0, wmax, hmax};
      }
      return 0;
    }
    case TB_GETROWS: {
      int rows = 1;
      // A wrap flag on the last button starts no further row, so it is left out of the count.
      for (int i = 0; i + 1 < n; ++i)
        if (s->buttons[static_cast<std::size_t>(i)].fsState & TBSTATE_WRAP) ++rows;
      return rows;
    }
    case WM_LBUTTONUP: {
      POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      int i = static_cast<int>(ToolbarProc(h, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
      // A negative result is a separator or a point beside the buttons.
      if (i < 0 || i >= n) return 0;
      TBBUTTON& b = s->buttons[static_cast<std::size_t>(i)];
      if (!(b.fsState & TBSTATE_ENABLED)) return 0;
      // The check changes before the command is sent, so a handler that asks for the button's
      // state gets the new one.
      if (b.fsStyle & TBSTYLE_CHECK) b.fsState ^= TBSTATE_CHECKED;
      // The handler may add or delete buttons, so b must not be used after this call.
      SendMessageW(s->owner ? s->owner : r->parent, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED),
                   reinterpret_cast<LPARAM>(h));
      return 0;
    }
    case WM_ERASEBKGND:
      // A flat toolbar shows its erased background (a subclass may paint its own); the others
      // fill theirs when painting.
      if ((Style(h) & TBSTYLE_FLAT) && w) {
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(reinterpret_cast<HDC>(w), &rc, GetSysColorBrush(COLOR_BTNFACE));
      }
      return 1;
    case WM_PAINT: {
      Paint p(h);
      if (!(Style(h) & TBSTYLE_FLAT)) FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      for (int i = 0; i < n; ++i) {
        const TBBUTTON& b = s->buttons[static_cast<std::size_t>(i)];
        RECT br = ButtonRect(h, s, i);
        if (b.fsState & TBSTATE_HIDDEN) continue;
        if (b.fsStyle & TBSTYLE_SEP) {
          MoveToEx(p.dc, (br.left + br.right) / 2, br.top + 2, nullptr);
          LineTo(p.dc, (br.left + br.right) / 2, br.bottom - 2);
          continue;
        }
        if (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) DrawEdge(p.dc, &br, BDR_SUNKENOUTER, BF_RECT);
        int x = br.left + (s->bw - s->imgW) / 2, y = br.top + (s->bh - s->imgH) / 2;
        // An image list takes precedence over bitmaps added with TB_ADDBITMAP.
        if (s->images) {
          ImageList_Draw(s->images, b.iBitmap, p.dc, x, y, ILD_NORMAL);
          continue;
        }
        for (const auto& strip : s->strips) {
          // Picks the strip whose numbers include the image. With a strip that starts at 5 and
          // holds 3 images, image 6 is the second one, copied from x = (6 - 5) * 16 = 16.
          if (b.iBitmap < strip.first || b.iBitmap >= strip.first + strip.count) continue;
          HDC mem = CreateCompatibleDC(p.dc);
          HGDIOBJ old = SelectObject(mem, strip.bitmap);
          BitBlt(p.dc, x, y, s->imgW, s->imgH, mem, (b.iBitmap - strip.first) * s->imgW, 0, SRCCOPY);
          // The old bitmap goes back before the device context is deleted, so the strip's bitmap
          // is free to be selected elsewhere.
          SelectObject(mem, old);
          DeleteDC(mem);
          break;
        }
      }
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Tooltips --------------------------------------------------------------------------------------
struct Tool {
  HWND hwnd;
  // Together with hwnd this identifies a tool. With TTF_IDISHWND it is the handle of the tool's
  // window instead of a number.
  UINT_PTR id;
  UINT flags;
  RECT rect;
  std::wstring text;
  bool callback;
  LPARAM param;
};
struct TooltipState : CtlState {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  UINT delay = 500;
};

// The pointer leads into the vector, so it is valid just until a tool is added or removed.
Tool* FindTool(TooltipState* s, HWND hwnd, UINT_PTR id) {
  for (Tool& t : s->tools)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

// Returns the stored text, or asks the window behind a callback tool on each call, so that text
// may change from one call to the next.
std::wstring ToolText(HWND tip, Tool& t) {
  if (!t.callback) return t.text;
  // TTN_GETDISPINFO to the tool's window (the owner of TTF_IDISHWND tools is its parent).
  NMTTDISPINFOW di{};
  di.hdr.hwndFrom = tip;
  di.hdr.idFrom = t.id;
  di.hdr.code = TTN_GETDISPINFOW;
  di.uFlags = t.flags;
  di.lParam = t.param;
  HWND to = t.hwnd;
  if ((t.flags & TTF_IDISHWND) && GetParent(reinterpret_cast<HWND>(t.id)))
    to = GetParent(reinterpret_cast<HWND>(t.id));
  SendMessageW(to, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
  // The null check has to come first, because a null pointer also passes IS_INTRESOURCE, which
  // just tests whether the value fits in 16 bits.
  if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
    wchar_t buf[512] = {};
    // A resource id: the string of that module.
    LoadStringW(di.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(di.lpszText)), buf, 512);
    return buf;
  }
  // lpszText starts out null. A handler that writes into szText and leaves the pointer alone is
  // therefore understood as well.
  return di.lpszText ? std::wstring(di.lpszText) : std::wstring(di.szText);
}

LRESULT CALLBACK TooltipProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TooltipState* s = State<TooltipState>(h);
  if (!s) return 0;
  auto* ti = reinterpret_cast<TOOLINFOW*>(l);
  switch (msg) {
    case TTM_ADDTOOLW: {
      if (!ti) return FALSE;
      Tool t{ti->hwnd, ti->uId, ti->uFlags, ti->rect, L"", ti->lpszText == LPSTR_TEXTCALLBACKW, ti->lParam};
      // The text is copied, or loaded from the resources, right away, so the caller's buffer need
      // not outlive the call.
      if (!t.callback && ti->lpszText) {
        if (IS_INTRESOURCE(ti->lpszText)) {
          wchar_t buf[512] = {};
          LoadStringW(ti->hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(ti->lpszText)), buf, 512);
          t.text = buf;
        } else {
          t.text = ti->lpszText;
        }
      }
      // Adding a tool that is already known replaces it. No pair of window and id then occurs
      // twice, and the first match in FindTool is the right one.
      if (Tool* old = FindTool(s, t.hwnd, t.id))
        *old = t;
      else
        s->tools.push_back(t);
      return TRUE;
    }
    case TTM_DELTOOLW:
      if (ti)
        s->tools.erase(std::remove_if(s->tools.begin(), s->tools.end(),
                                      [&](const Tool& t) { return t.hwnd == ti->hwnd && t.id == ti->uId; }),
                       s->tools.end());
      return 0;
    case TTM_UPDATETIPTEXTW:
      if (ti)
        if (Tool* t = FindTool(s, ti->hwnd, ti->uId)) {
          t->callback = ti->lpszText == LPSTR_TEXTCALLBACKW;
          if (!t->callback) t->text = ti->lpszText ? ti->lpszText : L"";
        }
      return 0;
    case TTM_NEWTOOLRECTW:
      if (ti)
        if (Tool* t = FindTool(s, ti->hwnd, ti->uId)) t->rect = ti->rect;
      return 0;
    case TTM_GETTOOLINFOW:
      if (ti)
        if (Tool* t = FindTool(s, ti->hwnd, ti->uId)) {
          ti->uFlags = t->flags;
          ti->rect = t->rect;
          ti->lParam = t->param;
          return TRUE;
        }
      return FALSE;
    case TTM_GETTEXTW:
      if (ti && ti->lpszText)
        if (Tool* t = FindTool(s, ti->hwnd, ti->uId)) {
          std::wstring text = ToolText(h, *t);
          // w is the size of the buffer in characters; when it is 0, a buffer of 80 is assumed.
          CopyText(text, ti->lpszText, w ? static_cast<int>(w) : 80);
        }
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case WM_USER + 58:  // TTM_ENUMTOOLSW: the tool of that index, its text only when asked for
      if (!ti || w >= s->tools.size()) return FALSE;
      {
        Tool& t = s->tools[w];
        ti->uFlags = t.flags;
        ti->hwnd = t.hwnd;
        ti->uId = t.id;
        ti->rect = t.rect;
        ti->lParam = t.param;
        // The message carries no buffer size, so a caller that wants the text must provide room
        // for 80 characters.
        if (ti->lpszText) CopyText(ToolText(h, t), ti->lpszText, 80);
      }
      return TRUE;
    case TTM_ACTIVATE:
      s->active = w != 0;
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(l);
      return old;
    }
    case TTM_SETDELAYTIME:
      s->delay = static_cast<UINT>(l);
      return 0;
    case TTM_POP: {
      NMHDR hdr{h, 0, TTN_POP};
      for (Tool& t : s->tools) SendMessageW(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
      ShowWindow(h, SW_HIDE);
      return 0;
    }
    case TTM_RELAYEVENT:
    case TTM_UPDATE:
      return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Status bar ------------------------------------------------------------------------------------
struct StatusState : CtlState {
  // One text per pane; texts and parts have the same length. A new bar has a single pane, and its
  // right edge of -1 means that it reaches to the end of the bar.
  std::vector<std::wstring> texts{L""};
  std::vector<int> parts{-1};
};

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  StatusState* s = State<StatusState>(h);
  if (!s) return 0;
  switch (msg) {
    case SB_SETPARTS: {
      int n = static_cast<int>(w);
      // Messages that name a pane hold its index in one byte, so more than 256 panes could not be
      // addressed.
      if (n <= 0 || n > 256 || !l) return FALSE;
      s->parts.assign(reinterpret_cast<int*>(l), reinterpret_cast<int*>(l) + n);
      // Panes that remain keep their texts, new ones start empty, and the texts of removed ones
      // are lost.
      s->texts.resize(static_cast<std::size_t>(n));
      return TRUE;
    }
    case SB_GETPARTS:
      if (l)
        for (std::size_t i = 0; i < s->parts.size() && i < w; ++i) reinterpret_cast<int*>(l)[i] = s->parts[i];
      // The full number of panes is returned even without an array or with a short one, so a
      // caller can ask for the size first.
      return static_cast<LRESULT>(s->parts.size());
    case SB_SETTEXTW: {
      // The pane is in the low byte; the bits above it are drawing flags.
      std::size_t pane = LOBYTE(w);
      if (pane >= s->texts.size()) return FALSE;
      s->texts[pane] = l ? reinterpret_cast<LPCWSTR>(l) : L"";
      // The window's own text is kept equal to that of the first pane.
      if (pane == 0) Get(h)->text = s->texts[0];
      Get(h)->invalid = true;
      return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      std::size_t pane = LOBYTE(w);
      if (pane >= s->texts.size()) return 0;
      // No buffer size comes with this message. The caller has to ask SB_GETTEXTLENGTHW first and
      // allow one character more for the terminator.
      if (msg == SB_GETTEXTW && l)
        std::wmemcpy(reinterpret_cast<LPWSTR>(l), s->texts[pane].c_str(), s->texts[pane].size() + 1);
      return static_cast<LRESULT>(s->texts[pane].size());
    }
    case WM_PAINT: {
      Paint p(h);
      FillRect(p.dc, &p.rc, GetSysColorBrush(COLOR_BTNFACE));
      p.Text(s->texts[0], RECT{p.rc.left + 4, p.rc.top, p.rc.right, p.rc.bottom}, DT_SINGLELINE | DT_VCENTER);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

// ---- Extended combo box -----------------------------------------------------------------------------
struct ComboExItem {
  int image = 0, selImage = 0, indent = 0;
  LPARAM param = 0;
};
// The texts live in the inner combo box, while the images, indents and data are kept here under
// the same index. An insertion or deletion has to be made in both, or the data would belong to the
// wrong text.
struct ComboExState : CtlState {
  HWND combo = nullptr;
  std::vector<ComboExItem> items;
  HIMAGELIST images = nullptr;
};

LRESULT CALLBACK ComboExProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ComboExState* s = State<ComboExState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(h, &rc);
      s->combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | (r->style & 0xFFFF), 0, 0,
                                 rc.right, rc.bottom, h,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(r->id)), nullptr, nullptr);
      // Returning -1 from WM_CREATE makes the creation of the window fail.
      if (!s->combo) return -1;
      // Closed, it is as high as its combo box; the height it was made with is the open list's.
      RECT wr;
      GetWindowRect(h, &wr);
      // Setting the unchanged size has a purpose: it brings in WM_WINDOWPOSCHANGING, which gives
      // the full height to the combo box and trims this window to the closed one.
      SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(l);
      // While the combo box is being created there is nothing to pass the size to, and a pure move
      // needs no change.
      if (!s->combo || !wp || (wp->flags & SWP_NOSIZE)) return 0;
      // The combo box takes the size (a taller one sets its open list) and keeps its closed height.
      SetWindowPos(s->combo, nullptr, 0, 0, wp->cx, wp->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      RECT cr;
      GetWindowRect(s->combo, &cr);
      // The combo box was given the full height but reports its closed one, which this window then
      // adopts. A control made 200 high around a combo box that closes to 22 becomes 22 high.
      wp->cy = cr.bottom - cr.top;
      return 0;
    }
    case WM_COMMAND:
      // The inner combo's notifications come from the extended combo to its parent.
      if (reinterpret_cast<HWND>(l) == s->combo) NotifyParent(h, HIWORD(w));
      return 0;
    case CBEM_GETCOMBOCONTROL:
      return reinterpret_cast<LRESULT>(s->combo);
    case CBEM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(GetWindow(s->combo, GW_CHILD));
    case CBEM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case CBEM_INSERTITEMW: {
      auto* it = reinterpret_cast<const COMBOBOXEXITEMW*>(l);
      if (!it) return -1;
      int n = static_cast<int>(s->items.size());
      // An index of -1, or one past the end, appends the item.
      int at = it->iItem < 0 || it->iItem > n ? n : static_cast<int>(it->iItem);
      std::wstring text =
          (it->mask & CBEIF_TEXT) && it->pszText && it->pszText != LPSTR_TEXTCALLBACKW ? it->pszText : L"";
      // The combo box comes first. If it refuses the string, items is left unchanged and the two
      // stay in step.
      if (SendMessageW(s->combo, CB_INSERTSTRING, static_cast<WPARAM>(at),
                       reinterpret_cast<LPARAM>(text.c_str())) < 0)
        return -1;
      ComboExItem x;
      if (it->mask & CBEIF_IMAGE) x.image = it->iImage;
      if (it->mask & CBEIF_SELECTEDIMAGE) x.selImage = it->iSelectedImage;
      if (it->mask & CBEIF_INDENT) x.indent = it->iIndent;
      if (it->mask & CBEIF_LPARAM) x.param = it->lParam;
      s->items.insert(s->items.begin() + at, x);
      return at;
    }
    case CBEM_GETITEMW:
    case CBEM_SETITEMW: {
      auto* it = reinterpret_cast<COMBOBOXEXITEMW*>(l);
      // Index -1 stands for the current selection. Without a selection CB_GETCURSEL returns -1 as
      // well, and the request fails.
      int i = it ? (it->iItem == -1 ? static_cast<int>(SendMessageW(s->combo, CB_GETCURSEL, 0, 0))
                                    : static_cast<int>(it->iItem))
                 : -1;
      if (i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      ComboExItem& x = s->items[static_cast<std::size_t>(i)];
      if (msg == CBEM_GETITEMW) {
        if (it->mask & CBEIF_TEXT) {
          int len = static_cast<int>(SendMessageW(s->combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
          // CB_GETLBTEXT also writes a terminator, hence the extra character. Passing t.c_str() on
          // builds a string that ends there, so the terminator is not counted as text.
          std::wstring t(static_cast<std::size_t>(std::max(0, len)) + 1, L'\0');
          SendMessageW(s->combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
          CopyText(t.c_str(), it->pszText, it->cchTextMax);
        }
        if (it->mask & CBEIF_IMAGE) it->iImage = x.image;
        if (it->mask & CBEIF_SELECTEDIMAGE) it->iSelectedImage = x.selImage;
        if (it->mask & CBEIF_INDENT) it->iIndent = x.indent;
        if (it->mask & CBEIF_LPARAM) it->lParam = x.param;
        return TRUE;
      }
      if ((it->mask & CBEIF_TEXT) && it->pszText) {
        // A combo box has no message that changes a string, so the old one is deleted and the new
        // one inserted at the same index. The entry in items stays where it is.
        SendMessageW(s->combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
        SendMessageW(s->combo, CB_INSERTSTRING, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(it->pszText));
      }
      if (it->mask & CBEIF_IMAGE) x.image = it->iImage;
      if (it->mask & CBEIF_SELECTEDIMAGE) x.selImage = it->iSelectedImage;
      if (it->mask & CBEIF_INDENT) x.indent = it->iIndent;
      if (it->mask & CBEIF_LPARAM) x.param = it->lParam;
      return TRUE;
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return CB_ERR;
      // Removes the entry here and the string in the combo box under the same index.
      s->items.erase(s->items.begin() + i);
      return SendMessageW(s->combo, CB_DELETESTRING, w, l);
    }
    case CB_RESETCONTENT:
      s->items.clear();
      return SendMessageW(s->combo, msg, w, l);
    case CB_GETITEMDATA:
      // The item data is answered from here; the data slot of the inner combo box is not used for
      // it.
      return static_cast<int>(w) >= 0 && static_cast<std::size_t>(w) < s->items.size() ? s->items[w].param
                                                                                       : CB_ERR;
    case CB_SETITEMDATA:
      if (static_cast<int>(w) < 0 || static_cast<std::size_t>(w) >= s->items.size()) return CB_ERR;
      s->items[w].param = l;
      return TRUE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
      return SendMessageW(s->combo, msg, w, l);
  }
  // Passes the ordinary combo box messages on to the inner control. Those that also concern items
  // have a case of their own above and do not get this far.
  if (msg >= CB_GETEDITSEL && msg <= CB_SETDROPPEDWIDTH) return SendMessageW(s->combo, msg, w, l);
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// Returns the list that was set before. A null argument detaches the image list.
CImageList* CComboBoxEx::SetImageList(CImageList* il) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il ? il->m_hImageList : nullptr))));
}
CImageList* CComboBoxEx::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
}

// ---- Image list functions ----------------------------------------------------------------------------
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // A width of 0 would divide by zero when AddStrip counts the images in a bitmap. The initial and
  // growth counts go unused, because the vector grows as needed.
  if (cx <= 0 || cy <= 0) return nullptr;
  static UINT_PTR next = 0x50000;
  // The handle is a running number and is not given out twice, so the handle of a destroyed list
  // does not come to mean a newer one.
  HIMAGELIST h = reinterpret_cast<HIMAGELIST>(next);
  next += 4;
  auto il = std::make_unique<ImageList>();
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  Lists()[h] = std::move(il);
  return h;
}
BOOL ImageList_Destroy(HIMAGELIST il) {
  return Lists().erase(il) ? TRUE : FALSE;
}
int ImageList_GetImageCount(HIMAGELIST il) {
  ImageList* l = IL(il);
  return l ? static_cast<int>(l->images.size()) : 0;
}
BOOL ImageList_SetImageCount(HIMAGELIST il, UINT count) {
  ImageList* l = IL(il);
  if (!l) return FALSE;
  // A lower count drops images from the end. A higher one adds null entries, which the loop below
  // turns into images.
  l->images.resize(count);
  for (auto& b : l->images)
    if (!b) {
      b = std::make_shared<tvx::gdi::Bitmap>();
      b->w = l->cx;
      b->h = l->cy;
      // A pixel value of 0 has no opacity, so the added images are fully transparent.
      b->px.assign(static_cast<std::size_t>(l->cx) * l->cy, 0);
    }
  return TRUE;
}
namespace {
// Cuts a strip bitmap into images of the list's width; a mask colour becomes transparent.
int AddStrip(ImageList* l, const tvx::gdi::Bitmap& b, COLORREF mask, bool useMask) {
  if (b.w <= 0 || b.h <= 0) return -1;
  int first = static_cast<int>(l->images.size());
  // A strip 50 wide cut into images of 16 gives 3, and the last 2 columns of pixels are dropped. A
  // bitmap narrower than one image still gives one, with the rest transparent.
  int count = std::max(1, b.w / l->cx);
  for (int k = 0; k < count; ++k) {
    auto img = std::make_shared<tvx::gdi::Bitmap>();
    img->w = l->cx;
    img->h = l->cy;
    img->px.assign(static_cast<std::size_t>(l->cx) * l->cy, 0);
    for (int y = 0; y < l->cy && y < b.h; ++y)
      for (int x = 0; x < l->cx && k * l->cx + x < b.w; ++x) {
        // The pixels hold red above green above blue, while a COLORREF has red in the lowest byte.
        // The colour is repacked so that it can be compared with the mask.
        uint32_t p = b.px[static_cast<std::size_t>(y) * b.w + k * l->cx + x];
        COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        // The alpha of the source is not used: a pixel is either the mask colour and fully
        // transparent, or fully opaque.
        img->px[static_cast<std::size_t>(y) * l->cx + x] = (useMask && c == mask) ? 0 : (p | 0xFF000000);
      }
    l->images.push_back(img);
  }
  return first;
}
}  // namespace
int ImageList_Add(HIMAGELIST il, HBITMAP image, HBITMAP) {
  ImageList* l = IL(il);
  tvx::gdi::Obj* o = tvx::gdi::GetObj(image);
  if (!l || !o || !o->bmp) return -1;
  return AddStrip(l, *o->bmp, 0, false);
}
int ImageList_AddMasked(HIMAGELIST il, HBITMAP image, COLORREF mask) {
  ImageList* l = IL(il);
  tvx::gdi::Obj* o = tvx::gdi::GetObj(image);
  if (!l || !o || !o->bmp) return -1;
  return AddStrip(l, *o->bmp, mask, true);
}
int ImageList_ReplaceIcon(HIMAGELIST il, int i, HICON icon) {
  ImageList* l = IL(il);
  tvx::gdi::Obj* o = tvx::gdi::GetObj(icon);
  if (!l || !o || !o->icon.image) return -1;
  // The list gets its own copy, so the caller may destroy the icon afterwards. The image keeps the
  // icon's size, and drawing passes the list's size as the target.
  auto img = std::make_shared<tvx::gdi::Bitmap>(*o->icon.image);
  // A negative index appends; any other has to name an existing image.
  if (i < 0) {
    l->images.push_back(img);
    return static_cast<int>(l->images.size()) - 1;
  }
  if (i >= static_cast<int>(l->images.size())) return -1;
  l->images[static_cast<std::size_t>(i)] = img;
  return i;
}
BOOL ImageList_Remove(HIMAGELIST il, int i) {
  ImageList* l = IL(il);
  if (!l) return FALSE;
  if (i == -1) {
    l->images.clear();
    return TRUE;
  }
  if (i < 0 || i >= static_cast<int>(l->images.size())) return FALSE;
  // Later images move down by one, so image numbers stored in items or buttons have to be adjusted
  // by the caller.
  l->images.erase(l->images.begin() + i);
  return TRUE;
}
BOOL ImageList_Draw(HIMAGELIST il, int i, HDC hdc, int x, int y, UINT style) {
  ImageList* l = IL(il);
  if (!l || i < 0 || i >= static_cast<int>(l->images.size())) return FALSE;
  // Drawn as an icon of the image (alpha kept).
  tvx::gdi::Obj o;
  o.type = 100;
  // The temporary icon shares the image instead of copying it. Destroying the icon below leaves
  // the pixels alone, as the list still holds its own reference.
  o.icon.image = l->images[static_cast<std::size_t>(i)];
  HICON tmp = static_cast<HICON>(tvx::gdi::NewObj(o));
  BOOL ok = DrawIconEx(hdc, x, y, tmp, l->cx, l->cy, 0, nullptr, style);
  DestroyIcon(tmp);
  return ok;
}
HICON ImageList_GetIcon(HIMAGELIST il, int i, UINT) {
  ImageList* l = IL(il);
  if (!l || i < 0 || i >= static_cast<int>(l->images.size())) return nullptr;
  tvx::gdi::Obj o;
  o.type = 100;
  // Unlike in ImageList_Draw the pixels are copied, so the icon survives the list and changes to
  // either do not show in the other. The caller has to destroy it.
  o.icon.image = std::make_shared<tvx::gdi::Bitmap>(*l->images[static_cast<std::size_t>(i)]);
  return static_cast<HICON>(tvx::gdi::NewObj(o));
}
BOOL ImageList_GetIconSize(HIMAGELIST il, int* cx, int* cy) {
  ImageList* l = IL(il);
  if (!l) return FALSE;
  if (cx) *cx = l->cx;
  if (cy) *cy = l->cy;
  return TRUE;
}
COLORREF ImageList_SetBkColor(HIMAGELIST il, COLORREF c) {
  ImageList* l = IL(il);
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = c;
  return old;
}
HIMAGELIST ImageList_LoadImageW(HINSTANCE inst, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  HBITMAP b = static_cast<HBITMAP>(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, flags));
  if (!b) return nullptr;
  BITMAP bm{};
  GetObjectW(b, sizeof(bm), &bm);
  // The height of the images is that of the bitmap, so the bitmap is taken as a single row of
  // images, each cx wide.
  HIMAGELIST il = ImageList_Create(cx, bm.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), 0, grow);
  if (mask != CLR_NONE)
    ImageList_AddMasked(il, b, mask);
  else
    ImageList_Add(il, b, nullptr);
  // The pixels have been copied into the list by now, so the loaded bitmap is no longer needed.
  DeleteObject(b);
  return il;
}

namespace tvx::ui {
// Binds the class names to the procedures above and has to run before a window of these classes is
// created. The list view also depends on SysHeader32 for its header, while the ComboBox and Edit
// classes it and ComboBoxEx32 create as children are not registered here. The order of the calls
// does not matter, since no window is created in between.
void RegisterCommonControls() {
  RegisterBuiltinClass(L"SysListView32", ListViewProc);
  RegisterBuiltinClass(L"SysHeader32", HeaderProc);
  RegisterBuiltinClass(L"SysTreeView32", TreeProc);
  RegisterBuiltinClass(L"SysTabControl32", TabProc);
  RegisterBuiltinClass(L"msctls_trackbar32", TrackbarProc);
  RegisterBuiltinClass(L"msctls_updown32", UpDownProc);
  RegisterBuiltinClass(L"msctls_progress32", ProgressProc);
  RegisterBuiltinClass(L"ToolbarWindow32", ToolbarProc);
  RegisterBuiltinClass(L"tooltips_class32", TooltipProc);
  RegisterBuiltinClass(L"msctls_statusbar32", StatusProc);
  RegisterBuiltinClass(L"ComboBoxEx32", ComboExProc);
}
}  // namespace tvx::ui
