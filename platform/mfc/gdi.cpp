// GDI: objects, device contexts that record every call, text metrics of the platform's model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>

#include "ge/text_metrics.h"
#include "mfc/afxwin.h"
#include "mfc/gdiimpl.h"
#include "mfc/resources.h"
#include "mfc/threads.h"
#include "mfc/wndimpl.h"

using namespace tvx::gdi;

namespace {

// Models GDI in memory, with handles as keys into tables held by one process-wide record. Creation
// calls store an object under a fresh handle, and a device context holds the handles selected into
// it plus its drawing state. A drawing call looks the context up, snapshots that state into an op,
// maps coordinates to device units and passes the op to Record, which files it with the context,
// with the window's picture or into a memory bitmap. Wrapper classes for pens, brushes, fonts and
// contexts sit on the same tables. Painting and invalidation at the end work through a flag on the
// window record.
struct Dc {
  HWND hwnd = nullptr;
  // Set for contexts that draw into a selected bitmap. Only these accept a bitmap in SelectObject,
  // give pixels back through GetPixel, or serve as an image source for a blit.
  bool memory = false;
  bool window = false;  // ops also go to the window's picture
  // Ops go to the window's separate non-client picture. GetWindowDC sets this and leaves the
  // window flag off, so frame drawing stays out of the client picture.
  bool nonClient = false;
  // These are plain handles, not owning pointers. DeleteObject refuses an object that is currently
  // selected here, which keeps them resolvable while the context uses them.
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bmp = nullptr, pal = nullptr;
  COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT align = 0;
  int rop2 = R2_COPYPEN;
  int stretch = BLACKONWHITE;
  COLORREF dcBrush = RGB(255, 255, 255), dcPen = RGB(0, 0, 0);
  // Current position in logical units. It is mapped only when an op is built, so moving the origin
  // between MoveToEx and LineTo changes where the line starts on the device.
  POINT cur{0, 0};
  // Viewport and window origins. Mapping is a pure shift with no scaling: device = logical - wo +
  // vp.
  POINT vp{0, 0}, wo{0, 0};
  // While this is false the clip rectangle has no meaning, and it may still hold the value of an
  // earlier clip.
  bool hasClip = false;
  // Held in device units, so later origin changes do not move it. More complex regions are reduced
  // to their bounding box before they get here.
  RECT clip{};
  // Stack of SaveDC snapshots, oldest first. The snapshots have empty stacks and op lists of their
  // own, so the nesting is one level deep.
  std::vector<Dc> saved;
  // Every op recorded on this context since it was made or since TakeDcOps last emptied it.
  std::vector<TvxGdiOp> ops;
};

// Process-wide state behind every handle. Objects and contexts draw their handles from the same
// counter, so one value cannot name both.
struct Gdi {
  std::unordered_map<UINT_PTR, Obj> objs;
  // Contexts sit behind unique_ptr, so a Dc pointer stays valid when other contexts are added and
  // the table rehashes. It dies only when its own entry is erased.
  std::unordered_map<UINT_PTR, std::unique_ptr<Dc>> dcs;
  // What each window currently shows, as ops. It outlives the contexts that drew it: EndPaint
  // destroys the context, while the picture stays until the next BeginPaint or ForgetWindow.
  std::map<HWND, std::vector<TvxGdiOp>> pictures;
  std::map<HWND, std::vector<TvxGdiOp>> ncPictures;  // drawn through GetWindowDC (window coordinates)
  // Next handle value, advanced by 4 for each object or context. Starting at 0x20000 keeps handles
  // clear of the small integers that BrushColor reads as system colours and of integer resource
  // names.
  UINT_PTR next = 0x20000;
  HGDIOBJ stock[20] = {};
  int dpi = 96;
  // At most one wrapper for each object handle, so repeated FromHandle calls return the same
  // pointer. DeleteObject removes the entry together with the object.
  std::map<HGDIOBJ, CGdiObject*> wrappers;
  // Wrappers made by CDC::FromHandle, owned by this map. A CDC created elsewhere for the same
  // handle is not listed here, which is why the CDC code compares pointers before it releases
  // anything.
  std::map<HDC, std::unique_ptr<CDC>> dcWrappers;
  ~Gdi() {
    // FromHandle wrappers live until their object is deleted, or until the program ends.
    for (auto& [h, w] : wrappers) {
      // The handle is cleared before the delete, as in DeleteObject, so the wrapper is destroyed
      // while attached to nothing.
      w->m_hObject = nullptr;
      delete w;
    }
  }
};

// Built on first use, so calls made during static initialisation of other translation units find
// it ready.
Gdi& G() {
  static Gdi g;
  return g;
}

UINT_PTR K(const void* h) {
  return reinterpret_cast<UINT_PTR>(h);
}

// Returns null for an unknown or already deleted handle. Callers turn that into the failure value
// of their own function.
Dc* GetDcRec(HDC h) {
  auto& m = G().dcs;
  auto it = m.find(K(h));
  return it == m.end() ? nullptr : it->second.get();
}

// The zeroed structure and the limit of LF_FACESIZE - 1 characters together guarantee a terminated
// face name, because wcsncpy adds no terminator when it cuts a long one.
LOGFONTW MakeFont(int height, const wchar_t* face, int weight = FW_NORMAL, int charset = DEFAULT_CHARSET) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = static_cast<BYTE>(charset);
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Fills the stock table once; a non-null slot 0 marks it as done. NewDc, GetStockObject and
// GetSysColorBrush call it first, so the table is ready before a context takes its defaults from
// it.
void InitStock() {
  Gdi& g = G();
  if (g.stock[0]) return;
  auto brush = [](COLORREF c, int style = BS_SOLID) {
    Obj o;
    o.type = OBJ_BRUSH;
    o.color = c;
    o.brushStyle = style;
    // The stock flag makes DeleteObject report success without removing anything, so these handles
    // stay good for the whole run.
    o.stock = true;
    return o;
  };
  auto pen = [](COLORREF c, int style = PS_SOLID) {
    Obj o;
    o.type = OBJ_PEN;
    o.color = c;
    o.penStyle = style;
    o.stock = true;
    return o;
  };
  auto font = [](LOGFONTW lf) {
    Obj o;
    o.type = OBJ_FONT;
    o.font = lf;
    o.stock = true;
    return o;
  };
  g.stock[WHITE_BRUSH] = NewObj(brush(RGB(255, 255, 255)));
  g.stock[LTGRAY_BRUSH] = NewObj(brush(RGB(192, 192, 192)));
  g.stock[GRAY_BRUSH] = NewObj(brush(RGB(128, 128, 128)));
  g.stock[DKGRAY_BRUSH] = NewObj(brush(RGB(64, 64, 64)));
  g.stock[BLACK_BRUSH] = NewObj(brush(RGB(0, 0, 0)));
  g.stock[NULL_BRUSH] = NewObj(brush(0, BS_NULL));
  g.stock[WHITE_PEN] = NewObj(pen(RGB(255, 255, 255)));
  g.stock[BLACK_PEN] = NewObj(pen(RGB(0, 0, 0)));
  g.stock[NULL_PEN] = NewObj(pen(0, PS_NULL));
  g.stock[OEM_FIXED_FONT] = NewObj(font(MakeFont(12, L"Terminal")));
  g.stock[ANSI_FIXED_FONT] = NewObj(font(MakeFont(13, L"Courier")));
  g.stock[ANSI_VAR_FONT] = NewObj(font(MakeFont(13, L"MS Sans Serif")));
  g.stock[SYSTEM_FONT] = NewObj(font(MakeFont(16, L"System", FW_BOLD)));
  g.stock[DEVICE_DEFAULT_FONT] = NewObj(font(MakeFont(16, L"System")));
  g.stock[SYSTEM_FIXED_FONT] = NewObj(font(MakeFont(16, L"Fixedsys")));
  g.stock[DEFAULT_GUI_FONT] = NewObj(font(MakeFont(-12, L"MS UI Gothic", FW_NORMAL, SHIFTJIS_CHARSET)));
  // Twenty greys in steps of 12, from 0 up to 19 * 12 = 228.
  Obj pal;
  pal.type = OBJ_PAL;
  pal.stock = true;
  for (int i = 0; i < 20; ++i)
    pal.pal.push_back(
        PALETTEENTRY{static_cast<BYTE>(i * 12), static_cast<BYTE>(i * 12), static_cast<BYTE>(i * 12), 0});
  g.stock[DEFAULT_PALETTE] = NewObj(pal);
  g.stock[DC_BRUSH] = NewObj(brush(RGB(255, 255, 255)));
  g.stock[DC_PEN] = NewObj(pen(RGB(0, 0, 0)));
  Obj bmp;
  bmp.type = OBJ_BITMAP;
  bmp.stock = true;
  bmp.bmp = std::make_shared<Bitmap>();
  bmp.bmp->w = bmp.bmp->h = 1;
  bmp.bmp->bpp = 1;
  bmp.bmp->px.assign(1, 0xFFFFFFFF);
  g.stock[0] = g.stock[WHITE_BRUSH];
  // Slot 9 is internal: GetStockObject answers null for it, while NewDc and RasterIntoBitmap read
  // it directly.
  g.stock[9] = NewObj(bmp);  // the default 1x1 bitmap of memory DCs (index 9 is unused by the stock ids)
}

// Common constructor of all contexts. The window and memory arguments decide where Record sends
// the ops; with both false, as for a plain DC, they stay only in the context's own list.
HDC NewDc(HWND hwnd, bool memory, bool window) {
  InitStock();
  Gdi& g = G();
  auto d = std::make_unique<Dc>();
  d->hwnd = hwnd;
  d->memory = memory;
  d->window = window;
  d->pen = g.stock[BLACK_PEN];
  d->brush = g.stock[WHITE_BRUSH];
  d->font = g.stock[SYSTEM_FONT];
  d->pal = g.stock[DEFAULT_PALETTE];
  // A non-memory context keeps a null bitmap, which GetCurrentObject then reports as it is.
  if (memory) d->bmp = g.stock[9];
  HDC h = reinterpret_cast<HDC>(g.next);
  g.next += 4;
  g.dcs.emplace(K(h), std::move(d));
  return h;
}

// Maps a logical point to device units. With window origin (10, 0) and viewport origin (100, 50),
// logical (15, 5) becomes (15 - 10 + 100, 5 - 0 + 50) = (105, 55). DPtoLP is the exact inverse.
POINT ToDev(const Dc* d, int x, int y) {
  return POINT{x - d->wo.x + d->vp.x, y - d->wo.y + d->vp.y};
}
// Shifts both corners and does not reorder them, so a rectangle given with right less than left
// stays that way in the op.
RECT ToDev(const Dc* d, const RECT& r) {
  POINT a = ToDev(d, r.left, r.top), b = ToDev(d, r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

// Copies the values behind the selected handles into the op. A later SelectObject, colour change
// or DeleteObject therefore cannot alter what was already recorded. Callers add the geometry and
// may override colours afterwards.
TvxGdiOp MakeOp(const Dc* d, const char* kind) {
  TvxGdiOp op;
  op.kind = kind;
  if (Obj* p = GetObj(d->pen)) {
    op.penStyle = p->penStyle;
    op.penWidth = p->penWidth;
    // The DC pen is one stock object shared by all contexts, so its colour must come from this
    // context and not from the object. The DC brush below works the same way.
    op.penColor = d->pen == G().stock[DC_PEN] ? d->dcPen : p->color;
  }
  if (Obj* b = GetObj(d->brush)) {
    op.brushStyle = b->brushStyle;
    op.brushColor = d->brush == G().stock[DC_BRUSH] ? d->dcBrush : b->color;
  }
  if (Obj* f = GetObj(d->font)) op.font = f->font;
  op.textColor = d->text;
  op.bkColor = d->bk;
  op.bkMode = d->bkMode;
  op.rop2 = d->rop2;
  op.textAlign = d->align;
  op.clipped = d->hasClip;
  op.clip = d->clip;
  return op;
}

// Draws the call into the memory DC's bitmap at once, so that a later BitBlt copies the pixels.
void RasterIntoBitmap(Dc* d, const TvxGdiOp& op) {
  Obj* o = GetObj(d->bmp);
  // The default 1x1 bitmap is shared by every memory context with nothing else selected. Drawing
  // into it would carry pixels from one context over to another, so those ops are only listed.
  if (!o || !o->bmp || d->bmp == G().stock[9]) return;
  tvx::gdi::RasterOp(*o->bmp, op);
}

// Single exit for drawing calls. The pictures receive copies and the context's own list takes the
// op last by move, so nothing may read the op after that final line.
void Record(Dc* d, TvxGdiOp op) {
  if (d->memory) RasterIntoBitmap(d, op);
  if (d->window && d->hwnd) G().pictures[d->hwnd].push_back(op);
  if (d->nonClient && d->hwnd) G().ncPictures[d->hwnd].push_back(op);
  d->ops.push_back(std::move(op));
}

}  // namespace

namespace tvx::gdi {

// Pixels are stored as 0xAARRGGBB, while COLORREF keeps red in the low byte. A stored 0xFF3060C0
// comes back as RGB(0x30, 0x60, 0xC0), which is 0x00C06030. The alpha byte is dropped, and a point
// outside the bitmap gives CLR_INVALID.
COLORREF Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
  uint32_t p = px[static_cast<std::size_t>(y) * w + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Smallest rectangle around the region's rectangles, polygons and ellipse. A region with no shape
// gives the zero rectangle, which callers recognise with IsRectEmpty and report as NULLREGION.
// Clipping uses this box in place of the exact shape.
RECT Region::Box() const {
  RECT b{0, 0, 0, 0};
  bool first = true;
  auto add = [&](const RECT& r) {
    if (first) {
      b = r;
      first = false;
    } else {
      UnionRect(&b, &b, &r);
    }
  };
  for (const RECT& r : rects) add(r);
  for (const auto& p : polys) {
    // An empty polygon has no first point to seed the rectangle with, so it must be skipped before
    // p[0] is read.
    if (p.empty()) continue;
    RECT r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const POINT& q : p) {
      r.left = std::min(r.left, q.x);
      r.top = std::min(r.top, q.y);
      r.right = std::max(r.right, q.x);
      r.bottom = std::max(r.bottom, q.y);
    }
    add(r);
  }
  if (ellipse) add(ellipseRect);
  return b;
}

// True when at least one of the shapes covers the pixel. Rectangles use PtInRect, which leaves out
// the right and bottom edges; ellipses and polygons are tested at the pixel's centre.
bool Region::Contains(int x, int y) const {
  POINT pt{x, y};
  for (const RECT& r : rects)
    if (PtInRect(&r, pt)) return true;
  if (ellipse) {
    double cx = (ellipseRect.left + ellipseRect.right) / 2.0,
           cy = (ellipseRect.top + ellipseRect.bottom) / 2.0;
    double rx = (ellipseRect.right - ellipseRect.left) / 2.0,
           ry = (ellipseRect.bottom - ellipseRect.top) / 2.0;
    // Ellipse equation at the pixel centre; the radius check avoids dividing by zero. For the box
    // (0, 0)-(10, 10), pixel (5, 0) gives 0.1² + 0.9² = 0.82 and is inside, while pixel (0, 0)
    // gives 0.9² + 0.9² = 1.62 and is outside.
    if (rx > 0 && ry > 0 && std::pow((x + 0.5 - cx) / rx, 2) + std::pow((y + 0.5 - cy) / ry, 2) <= 1.0)
      return true;
  }
  for (const auto& p : polys) {
    // Winding number; alternate mode uses its parity.
    int wn = 0, crossings = 0;
    double px = x + 0.5, py = y + 0.5;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const POINT& a = p[i];
      // The modulo joins the last point back to the first, so the caller need not repeat the
      // starting point.
      const POINT& b = p[(i + 1) % p.size()];
      // Only edges whose ends lie on different sides of the scan line count. This drops horizontal
      // edges, so the division below cannot be by zero. Vertices are integers and py ends in .5,
      // so the line never passes through a vertex.
      if ((a.y <= py) != (b.y <= py)) {
        double xi = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
        // Counts crossings to the right of the point only. Edges going down add 1 and edges going
        // up subtract 1, so two nested outlines drawn in the same direction give 2: inside for
        // WINDING, outside by parity.
        if (xi > px) {
          ++crossings;
          wn += b.y > a.y ? 1 : -1;
        }
      }
    }
    if (fillMode == WINDING ? wn != 0 : (crossings % 2) == 1) return true;
  }
  return false;
}

// The pointer aims into the table itself. Elements of an unordered_map do not move on a rehash, so
// it survives NewObj, but it dangles once this object is erased.
Obj* GetObj(HGDIOBJ h) {
  auto& m = G().objs;
  auto it = m.find(K(h));
  return it == m.end() ? nullptr : &it->second;
}

// Stores the object and returns its handle. Bitmap pixels are held through a shared pointer, so an
// Obj copied in here shares its image with the source instead of duplicating it.
HGDIOBJ NewObj(Obj o) {
  Gdi& g = G();
  HGDIOBJ h = reinterpret_cast<HGDIOBJ>(g.next);
  g.next += 4;
  g.objs.emplace(K(h), std::move(o));
  return h;
}

// Resolves a brush argument to a plain colour. A real object wins; otherwise values 1 to 31 are
// taken as a system colour index plus one, so 6 asks for GetSysColor(5). Anything else, null
// included, gives colour 0 and sets isNull if the caller passed it.
COLORREF BrushColor(HBRUSH b, bool* isNull) {
  Obj* o = GetObj(b);
  if (!o) {
    // A system colour index + 1 in place of a brush, as class backgrounds allow.
    UINT_PTR v = reinterpret_cast<UINT_PTR>(b);
    if (v >= 1 && v <= 31) {
      if (isNull) *isNull = false;
      return GetSysColor(static_cast<int>(v - 1));
    }
    if (isNull) *isNull = true;
    return 0;
  }
  if (isNull) *isNull = o->brushStyle == BS_NULL;
  return o->color;
}

// Cell and character heights are treated alike by dropping the sign: -12 and 12 both give 12. A
// height of 0 falls back to 12, so the result is at least 1 for ordinary sizes and layout has a
// real line height.
int FontHeight(const LOGFONTW& lf) {
  int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  return h == 0 ? 12 : h;
}

// Sum of the single character widths, with no kerning. LayoutText relies on this: adding widths
// one at a time gives the same total as measuring the whole line.
int TextWidth(const LOGFONTW& font, const std::wstring& s) {
  int w = 0;
  for (wchar_t c : s) w += tvx_font_char_width(font, c);
  return w;
}

}  // namespace tvx::gdi

// Full-width characters are as wide as the font is high, half-width ones take half of that rounded
// up: height 12 gives 12 and 6, height 13 gives 13 and 7. Face, weight and lfWidth play no part. A
// tab counts as 0 and needs expanding beforehand if it is to take room.
int tvx_font_char_width(const LOGFONTW& font, wchar_t ch) {
  int h = FontHeight(font);
  if (ch == L'\t') return 0;
  return tvxge::IsHalfWidthChar(ch) ? (h + 1) / 2 : h;
}

// Zero or a negative value falls back to 96, which also keeps the divisor in GetDeviceCaps from
// being zero. Fonts created earlier keep their pixel height, since points are converted when the
// font is made.
void tvx_set_screen_dpi(int dpi) {
  G().dpi = dpi > 0 ? dpi : 96;
}
int tvx_screen_dpi() {
  return G().dpi;
}

// Returns a copy and leaves the context's list as it is; TakeDcOps is the variant that empties it.
// An unknown handle gives an empty list.
std::vector<TvxGdiOp> tvx_dc_ops(HDC hdc) {
  Dc* d = GetDcRec(hdc);
  return d ? d->ops : std::vector<TvxGdiOp>();
}

std::vector<TvxGdiOp> tvx_window_ncpaint_ops(HWND hwnd) {
  auto it = G().ncPictures.find(hwnd);
  return it == G().ncPictures.end() ? std::vector<TvxGdiOp>() : it->second;
}

void tvx::gdi::ClearNcPicture(HWND hwnd) {
  G().ncPictures.erase(hwnd);
}

// Drops both pictures of a window, so that a window handle used again later does not start out
// with old drawing.
void tvx::gdi::ForgetWindow(HWND hwnd) {
  G().pictures.erase(hwnd);
  G().ncPictures.erase(hwnd);
}

std::vector<TvxGdiOp> tvx_window_paint_ops(HWND hwnd) {
  auto it = G().pictures.find(hwnd);
  return it == G().pictures.end() ? std::vector<TvxGdiOp>() : it->second;
}

// ---- Device contexts ---------------------------------------------------------------------------
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  // The context is made before the picture is cleared and the erase message is sent, since the
  // background drawn by that message must land in the new picture as its first ops.
  HDC h = NewDc(hwnd, false, true);
  G().pictures[hwnd].clear();  // a new paint replaces the window's picture
  ps->hdc = h;
  GetClientRect(hwnd, &ps->rcPaint);
  // Cleared before WM_ERASEBKGND goes out, so an invalidation made by the handler is kept for
  // another paint instead of being wiped here.
  r->invalid = false;
  // A non-zero answer means the handler drew the background. fErase is TRUE only when it did not,
  // which leaves the erasing to the painting code.
  ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(h), 0) ? FALSE : TRUE;
  return h;
}

// Only the context goes away; the ops it recorded remain as the window's picture. The PAINTSTRUCT
// must be the one BeginPaint filled, because its hdc is the handle being destroyed.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  return DeleteDC(ps->hdc);
}

// A null window means the desktop, while a non-null handle that is not a window fails. Each call
// makes a fresh context with default state, and its ops are added to the existing picture, not put
// in place of it.
HDC GetDC(HWND hwnd) {
  if (hwnd && !tvx::ui::Get(hwnd)) return nullptr;
  return NewDc(hwnd ? hwnd : tvx::ui::Desktop(), false, true);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd && !tvx::ui::Get(hwnd)) return nullptr;
  HDC h = NewDc(hwnd ? hwnd : tvx::ui::Desktop(), false, false);
  GetDcRec(h)->nonClient = true;
  return h;
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD) {
  return GetDC(hwnd);
}

int ReleaseDC(HWND, HDC hdc) {
  return DeleteDC(hdc);
}

HDC CreateCompatibleDC(HDC) {
  return NewDc(nullptr, true, false);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void* init) {
  HDC printer = nullptr;
  // Printers are asked first. The out parameter is returned as it stands, so a printer request
  // that was recognised but failed can yield null without being tried as a screen.
  if (tvx::gdi::PrinterDc(driver, device, init, &printer)) return printer;
  // Besides the printers only the screen has a driver; any other name makes no DC.
  if (!driver || _wcsicmp(driver, L"DISPLAY") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A screen context made this way has no window, so its ops reach no picture and can be read only
  // from the context.
  return NewDc(nullptr, false, false);
}

HDC tvx::gdi::NewPlainDc() {
  return NewDc(nullptr, false, false);
}

// Moves the ops out by swapping with an empty list. The context and its state live on, and what is
// drawn next starts a new list.
std::vector<TvxGdiOp> tvx::gdi::TakeDcOps(HDC hdc) {
  Dc* d = GetDcRec(hdc);
  std::vector<TvxGdiOp> ops;
  if (d) ops.swap(d->ops);
  return ops;
}

// Used by EndPaint and ReleaseDC as well, so all three end a context for good. The printer side is
// told while the handle is still in the table.
BOOL DeleteDC(HDC hdc) {
  Gdi& g = G();
  auto it = g.dcs.find(K(hdc));
  if (it == g.dcs.end()) return FALSE;
  tvx::gdi::PrinterDcDeleted(hdc);
  g.dcs.erase(it);
  auto w = g.dcWrappers.find(hdc);
  if (w != g.dcWrappers.end()) {
    // CDC's destructor looks itself up in this same map when it has a handle. Clearing the handle
    // first keeps it out of the map while its entry is being erased.
    w->second->m_hDC = nullptr;
    g.dcWrappers.erase(w);
  }
  return TRUE;
}

HWND WindowFromDC(HDC hdc) {
  Dc* d = GetDcRec(hdc);
  return d ? d->hwnd : nullptr;
}

// Pushes a snapshot and returns its level, counted from 1. That number can be given to RestoreDC
// later.
int SaveDC(HDC hdc) {
  Dc* d = GetDcRec(hdc);
  if (!d) return 0;
  Dc copy = *d;
  // Without dropping the stack from the copy, each snapshot would contain all earlier ones and the
  // size would double with every save. The op list is a running log and not state, so it is left
  // out too.
  copy.saved.clear();
  copy.ops.clear();
  d->saved.push_back(std::move(copy));
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  Dc* d = GetDcRec(hdc);
  if (!d || d->saved.empty()) return FALSE;
  int n = static_cast<int>(d->saved.size());
  // Negative values count back from the newest snapshot, positive ones are levels. With three
  // saves, -1 gives index 2 and leaves two levels; 1 gives index 0 and leaves none. Zero and
  // levels out of range fail without changes.
  int idx = saved < 0 ? n + saved : saved - 1;
  if (idx < 0 || idx >= n) return FALSE;
  Dc s = d->saved[static_cast<std::size_t>(idx)];
  std::vector<Dc> rest(d->saved.begin(), d->saved.begin() + idx);
  // The recorded ops and the older snapshots are set aside first, because assigning the snapshot
  // overwrites the whole record with its empty lists. They are put back afterwards, so restoring
  // state does not undo drawing.
  std::vector<TvxGdiOp> ops = std::move(d->ops);
  *d = std::move(s);
  d->saved = std::move(rest);
  d->ops = std::move(ops);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  int printer = 0;
  if (tvx::gdi::PrinterDeviceCaps(hdc, index, &printer)) return printer;
  int dpi = G().dpi;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE:
      // Pixels to millimetres: an inch is 25.4 mm, written as 254 over dpi * 10 to stay in
      // integers. A width of 1920 at 96 dpi gives 1920 * 254 / 960 = 508.
      return MulDiv(GetSystemMetrics(SM_CXSCREEN), 254, dpi * 10);
    case VERTSIZE:
      return MulDiv(GetSystemMetrics(SM_CYSCREEN), 254, dpi * 10);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case SIZEPALETTE:
      return 0;
    case RASTERCAPS:
      return 0x7E99;  // true colour: no RC_PALETTE
    case TECHNOLOGY:
      return DT_RASDISPLAY;
  }
  return 0;
}

// ---- Objects -----------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color) {
  Obj o;
  o.type = OBJ_PEN;
  o.penStyle = style;
  // Width 0 and negative widths become 1, so a pen made here draws at least one pixel wide.
  o.penWidth = width < 1 ? 1 : width;
  o.color = color;
  return static_cast<HPEN>(NewObj(o));
}
HPEN CreatePenIndirect(const LOGPEN* lp) {
  return lp ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}
HBRUSH CreateSolidBrush(COLORREF color) {
  Obj o;
  o.type = OBJ_BRUSH;
  o.color = color;
  return static_cast<HBRUSH>(NewObj(o));
}
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  Obj o;
  o.type = OBJ_BRUSH;
  o.brushStyle = BS_HATCHED;
  o.hatch = hatch;
  o.color = color;
  return static_cast<HBRUSH>(NewObj(o));
}
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  Obj o;
  o.type = OBJ_BRUSH;
  o.brushStyle = static_cast<int>(lb->lbStyle);
  o.color = lb->lbColor;
  o.hatch = static_cast<int>(lb->lbHatch);
  return static_cast<HBRUSH>(NewObj(o));
}
HBRUSH CreatePatternBrush(HBITMAP bmp) {
  Obj* b = GetObj(bmp);
  if (!b || b->type != OBJ_BITMAP) return nullptr;
  Obj o;
  o.type = OBJ_BRUSH;
  o.brushStyle = BS_PATTERN;
  // The brush shares the bitmap's pixels, so it stays usable after the bitmap object is deleted
  // and it sees later drawing into that bitmap. Its plain colour is the top left pixel as it is at
  // this moment.
  o.bmp = b->bmp;
  o.color = b->bmp && !b->bmp->px.empty() ? b->bmp->Pixel(0, 0) : 0;
  return static_cast<HBRUSH>(NewObj(o));
}
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{height,
              width,
              escapement,
              orientation,
              weight,
              static_cast<BYTE>(italic),
              static_cast<BYTE>(underline),
              static_cast<BYTE>(strikeOut),
              static_cast<BYTE>(charSet),
              static_cast<BYTE>(outPrecision),
              static_cast<BYTE>(clipPrecision),
              static_cast<BYTE>(quality),
              static_cast<BYTE>(pitchAndFamily),
              {}};
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}
HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  Obj o;
  o.type = OBJ_FONT;
  o.font = *lf;
  // The caller's structure may hold a name that fills the whole array. Ending it here lets later
  // code read the face as a terminated string.
  o.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(NewObj(o));
}

HGDIOBJ GetStockObject(int index) {
  InitStock();
  if (index < 0 || index >= 20 || index == 9) return nullptr;
  return G().stock[index];
}

// One brush is kept for each index, so repeated calls return the same handle. The colour is read
// on the first request and stays as it was then. The stock flag protects the cached handle from
// DeleteObject.
HBRUSH GetSysColorBrush(int index) {
  InitStock();
  static std::map<int, HBRUSH> brushes;
  auto it = brushes.find(index);
  if (it != brushes.end()) return it->second;
  Obj o;
  o.type = OBJ_BRUSH;
  o.color = GetSysColor(index);
  o.stock = true;
  HBRUSH b = static_cast<HBRUSH>(NewObj(o));
  brushes[index] = b;
  return b;
}

// The object's own type picks the slot, and the previous handle is returned for the caller to put
// back. An unknown context or object, null included, changes nothing and returns null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  Dc* d = GetDcRec(hdc);
  Obj* o = GetObj(obj);
  if (!d || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->type) {
    case OBJ_PEN:
      old = d->pen;
      d->pen = obj;
      break;
    case OBJ_BRUSH:
      old = d->brush;
      d->brush = obj;
      break;
    case OBJ_FONT:
      old = d->font;
      d->font = obj;
      break;
    case OBJ_BITMAP:
      if (!d->memory) return nullptr;  // only memory DCs take bitmaps
      old = d->bmp;
      d->bmp = obj;
      break;
    case OBJ_REGION:
      // Regions are not kept as a selection: their box is copied into the clip, so the region can
      // be deleted at once. The return value is a region code and not a previous handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(hdc, static_cast<HRGN>(obj))));
    default:
      return nullptr;
  }
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  Dc* d = GetDcRec(hdc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return d->pen;
    case OBJ_BRUSH:
      return d->brush;
    case OBJ_FONT:
      return d->font;
    case OBJ_BITMAP:
      return d->bmp;
    case OBJ_PAL:
      return d->pal;
  }
  return nullptr;
}

// Returns FALSE for unknown handles and for objects a context still has selected, so callers
// select the old object back first. On success the handle's wrapper is destroyed too, and pointers
// obtained from FromHandle for it become invalid.
BOOL DeleteObject(HGDIOBJ obj) {
  Gdi& g = G();
  auto it = g.objs.find(K(obj));
  if (it == g.objs.end()) return FALSE;
  if (it->second.stock) return TRUE;  // deleting a stock object is harmless
  // An object selected into a DC cannot be deleted.
  for (auto& kv : g.dcs) {
    Dc* d = kv.second.get();
    if (d->pen == obj || d->brush == obj || d->font == obj || d->bmp == obj || d->pal == obj) return FALSE;
  }
  g.objs.erase(it);
  auto w = g.wrappers.find(obj);
  if (w != g.wrappers.end()) {
    w->second->m_hObject = nullptr;
    delete w->second;
    g.wrappers.erase(w);
  }
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
  if (GetDcRec(static_cast<HDC>(obj))) return GetDcRec(static_cast<HDC>(obj))->memory ? OBJ_MEMDC : OBJ_DC;
  Obj* o = GetObj(obj);
  // Icons are stored under type 100, which is internal to these tables. They are reported as 0,
  // the same as an unknown handle.
  return o && o->type != 100 ? static_cast<DWORD>(o->type) : 0;
}

// With a null buffer it returns the size needed. Pens, brushes and bitmaps demand a buffer of the
// full size and return 0 otherwise, while fonts copy as much as fits.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out) {
  Obj* o = GetObj(obj);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN: {
      if (!out) return sizeof(LOGPEN);
      if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
      *static_cast<LOGPEN*>(out) = LOGPEN{static_cast<UINT>(o->penStyle), {o->penWidth, 0}, o->color};
      return sizeof(LOGPEN);
    }
    case OBJ_BRUSH: {
      if (!out) return sizeof(LOGBRUSH);
      if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
      *static_cast<LOGBRUSH*>(out) =
          LOGBRUSH{static_cast<UINT>(o->brushStyle), o->color, static_cast<ULONG_PTR>(o->hatch)};
      return sizeof(LOGBRUSH);
    }
    case OBJ_FONT: {
      if (!out) return sizeof(LOGFONTW);
      int n = std::min(size, static_cast<int>(sizeof(LOGFONTW)));
      std::memcpy(out, &o->font, static_cast<std::size_t>(n));
      return n;
    }
    case OBJ_BITMAP: {
      if (!out) return sizeof(BITMAP);
      if (size < static_cast<int>(sizeof(BITMAP)) || !o->bmp) return 0;
      // Bytes for each row are rounded up to a 16-bit boundary: 17 pixels at 1 bit give (17 + 15)
      // / 16 * 2 = 4. The bits pointer is null, so pixels have to be fetched through GetDIBits or
      // tvx_bitmap_pixels.
      BITMAP bm{0,         o->bmp->w,
                o->bmp->h, ((o->bmp->w * o->bmp->bpp + 15) / 16) * 2,
                1,         static_cast<WORD>(o->bmp->bpp),
                nullptr};
      *static_cast<BITMAP*>(out) = bm;
      return sizeof(BITMAP);
    }
    case OBJ_PAL:
      // A palette reports its number of entries as one WORD, so 2 is the size of the answer and
      // not the count.
      if (out && size >= 2) *static_cast<WORD*>(out) = static_cast<WORD>(o->pal.size());
      return 2;
  }
  return 0;
}

// ---- State -------------------------------------------------------------------------------------
#define DC_OR(ret)       \
  Dc* d = GetDcRec(hdc); \
  if (!d) return ret;
COLORREF SetTextColor(HDC hdc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF o = d->text;
  d->text = c;
  return o;
}
COLORREF GetTextColor(HDC hdc) {
  DC_OR(CLR_INVALID);
  return d->text;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF o = d->bk;
  d->bk = c;
  return o;
}
COLORREF GetBkColor(HDC hdc) {
  DC_OR(CLR_INVALID);
  return d->bk;
}
int SetBkMode(HDC hdc, int mode) {
  DC_OR(0);
  // Checked before anything is stored, so an invalid mode leaves the old one in force. The 0
  // returned cannot be mistaken for a valid mode.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int o = d->bkMode;
  d->bkMode = mode;
  return o;
}
int GetBkMode(HDC hdc) {
  DC_OR(0);
  return d->bkMode;
}
UINT SetTextAlign(HDC hdc, UINT a) {
  DC_OR(0xFFFFFFFF);
  UINT o = d->align;
  d->align = a;
  return o;
}
UINT GetTextAlign(HDC hdc) {
  DC_OR(0xFFFFFFFF);
  return d->align;
}
int SetROP2(HDC hdc, int rop) {
  DC_OR(0);
  int o = d->rop2;
  d->rop2 = rop;
  return o;
}
int GetROP2(HDC hdc) {
  DC_OR(0);
  return d->rop2;
}
int SetStretchBltMode(HDC hdc, int mode) {
  DC_OR(0);
  int o = d->stretch;
  d->stretch = mode;
  return o;
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF o = d->dcBrush;
  d->dcBrush = c;
  return o;
}
COLORREF SetDCPenColor(HDC hdc, COLORREF c) {
  DC_OR(CLR_INVALID);
  COLORREF o = d->dcPen;
  d->dcPen = c;
  return o;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->vp;
  d->vp = {x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) {
  DC_OR(FALSE);
  if (pt) *pt = d->vp;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->vp;
  d->vp.x += dx;
  d->vp.y += dy;
  return TRUE;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->wo;
  d->wo = {x, y};
  return TRUE;
}
// Undoes ToDev: device (105, 55) with window origin (10, 0) and viewport origin (100, 50) gives
// back logical (15, 5). A null array is accepted and nothing is converted.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  for (int i = 0; pts && i < count; ++i) {
    pts[i].x = pts[i].x - d->vp.x + d->wo.x;
    pts[i].y = pts[i].y - d->vp.y + d->wo.y;
  }
  return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  for (int i = 0; pts && i < count; ++i) pts[i] = ToDev(d, pts[i].x, pts[i].y);
  return TRUE;
}

// ---- Drawing -----------------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = d->cur;
  d->cur = {x, y};
  return TRUE;
}
BOOL LineTo(HDC hdc, int x, int y) {
  DC_OR(FALSE);
  TvxGdiOp op = MakeOp(d, "LineTo");
  // The line starts at the current position. That position has to be read before the next
  // statement moves it to the end point for a following LineTo.
  op.pts = {ToDev(d, d->cur.x, d->cur.y), ToDev(d, x, y)};
  d->cur = {x, y};
  Record(d, std::move(op));
  return TRUE;
}
namespace {
// Shared body of Polyline and Polygon. Too few points fail before an op is built, so nothing
// half-filled is recorded.
BOOL PolyOp(HDC hdc, const char* kind, const POINT* pts, int count, int minCount) {
  DC_OR(FALSE);
  if (!pts || count < minCount) return FALSE;
  TvxGdiOp op = MakeOp(d, kind);
  for (int i = 0; i < count; ++i) op.pts.push_back(ToDev(d, pts[i].x, pts[i].y));
  Record(d, std::move(op));
  return TRUE;
}
BOOL RectOp(HDC hdc, const char* kind, int l, int t, int r, int b) {
  DC_OR(FALSE);
  TvxGdiOp op = MakeOp(d, kind);
  op.rc = ToDev(d, RECT{l, t, r, b});
  Record(d, std::move(op));
  return TRUE;
}
BOOL ArcOp(HDC hdc, const char* kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DC_OR(FALSE);
  TvxGdiOp op = MakeOp(d, kind);
  op.rc = ToDev(d, RECT{l, t, r, b});
  // The two points fix the start and end of the arc as directions from the centre. They are stored
  // as given, and need not lie on the ellipse.
  op.pts = {ToDev(d, x1, y1), ToDev(d, x2, y2)};
  Record(d, std::move(op));
  return TRUE;
}
}  // namespace
BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  return PolyOp(hdc, "Polyline", pts, count, 2);
}
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  Dc* d = GetDcRec(hdc);
  if (!d || !pts || count == 0) return FALSE;
  // The current position becomes the first point, so one point from the caller is enough to draw a
  // line. Working on a copy also lets the position move to the last point before the op is
  // recorded.
  std::vector<POINT> v{d->cur};
  v.insert(v.end(), pts, pts + count);
  d->cur = pts[count - 1];
  return PolyOp(hdc, "Polyline", v.data(), static_cast<int>(v.size()), 2);
}
BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  return PolyOp(hdc, "Polygon", pts, count, 2);
}
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
  DC_OR(FALSE);
  if (!pts || !counts || polys <= 0) return FALSE;
  TvxGdiOp op = MakeOp(d, "PolyPolygon");
  int total = 0;
  for (int i = 0; i < polys; ++i) {
    // The points of all polygons go into one flat list, and counts says where each ends: counts 3
    // and 4 mean points 0 to 2 and 3 to 6. The caller's array must hold as many points as the
    // counts add up to.
    op.counts.push_back(counts[i]);
    total += counts[i];
  }
  for (int i = 0; i < total; ++i) op.pts.push_back(ToDev(d, pts[i].x, pts[i].y));
  Record(d, std::move(op));
  return TRUE;
}
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys) {
  int k = 0;
  for (DWORD i = 0; i < polys; ++i) {
    // Each piece is recorded as a Polyline of its own. A piece with fewer than two points records
    // nothing, but its points are still skipped so that the next piece starts at the right place.
    Polyline(hdc, pts + k, static_cast<int>(counts[i]));
    k += static_cast<int>(counts[i]);
  }
  return TRUE;
}
BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  return RectOp(hdc, "Rectangle", l, t, r, b);
}
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int, int) {
  return RectOp(hdc, "RoundRect", l, t, r, b);
}
BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  return RectOp(hdc, "Ellipse", l, t, r, b);
}
BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcOp(hdc, "Arc", l, t, r, b, x1, y1, x2, y2);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcOp(hdc, "Pie", l, t, r, b, x1, y1, x2, y2);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcOp(hdc, "Chord", l, t, r, b, x1, y1, x2, y2);
}
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC_OR(0);
  if (!rc) return 0;
  bool isNull = false;
  // The brush is an argument here and not the selected one, so its colour and style replace those
  // MakeOp took from the context. The argument may also be a system colour index plus one.
  COLORREF c = BrushColor(brush, &isNull);
  TvxGdiOp op = MakeOp(d, "FillRect");
  op.rc = ToDev(d, *rc);
  op.color = c;
  op.brushColor = c;
  op.brushStyle = isNull ? BS_NULL : BS_SOLID;
  Record(d, std::move(op));
  return 1;
}
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC_OR(0);
  if (!rc) return 0;
  TvxGdiOp op = MakeOp(d, "FrameRect");
  op.rc = ToDev(d, *rc);
  op.color = BrushColor(brush);
  Record(d, std::move(op));
  return 1;
}
BOOL InvertRect(HDC hdc, const RECT* rc) {
  return rc ? RectOp(hdc, "InvertRect", rc->left, rc->top, rc->right, rc->bottom) : FALSE;
}
BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  return rc ? RectOp(hdc, "DrawFocusRect", rc->left, rc->top, rc->right, rc->bottom) : FALSE;
}
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  TvxGdiOp op = MakeOp(d, "DrawEdge");
  op.rc = ToDev(d, *rc);
  op.rop = edge;
  op.flags = flags;
  Record(d, std::move(op));
  // The op is recorded before this, so it holds the full rectangle. The caller's rectangle then
  // shrinks by the border width: an outer and an inner edge give 2, and (0, 0, 100, 20) with all
  // four sides becomes (2, 2, 98, 18).
  if (flags & BF_ADJUST) {
    int w = ((edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ? 1 : 0) +
            ((edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ? 1 : 0);
    if (flags & BF_LEFT) rc->left += w;
    if (flags & BF_TOP) rc->top += w;
    if (flags & BF_RIGHT) rc->right -= w;
    if (flags & BF_BOTTOM) rc->bottom -= w;
  }
  return TRUE;
}
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  TvxGdiOp op = MakeOp(d, "DrawFrameControl");
  op.rc = ToDev(d, *rc);
  op.rop = type;
  op.flags = state;
  Record(d, std::move(op));
  return TRUE;
}
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC_OR(CLR_INVALID);
  TvxGdiOp op = MakeOp(d, "SetPixel");
  op.pts = {ToDev(d, x, y)};
  op.color = color;
  Record(d, std::move(op));
  return color;
}
COLORREF GetPixel(HDC hdc, int x, int y) {
  DC_OR(CLR_INVALID);
  // Only memory contexts have pixels to read. A window's drawing exists as ops alone, so
  // CLR_INVALID is returned for it.
  if (!d->memory) return CLR_INVALID;
  Obj* o = GetObj(d->bmp);
  if (!o || !o->bmp) return CLR_INVALID;
  POINT p = ToDev(d, x, y);
  return o->bmp->Pixel(p.x, p.y);
}
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC_OR(FALSE);
  TvxGdiOp op = MakeOp(d, "PatBlt");
  op.rc = ToDev(d, RECT{x, y, x + w, y + h});
  op.rop = rop;
  // BLACKNESS and WHITENESS ignore the brush and carry their own colour. For other raster
  // operations the selected brush's colour is used, which MakeOp has already resolved for the DC
  // brush.
  op.color = rop == BLACKNESS ? RGB(0, 0, 0) : rop == WHITENESS ? RGB(255, 255, 255) : op.brushColor;
  Record(d, std::move(op));
  return TRUE;
}

// ---- Text --------------------------------------------------------------------------------------
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRIC tm) {
  DC_OR(FALSE);
  if (!tm) return FALSE;
  Obj* f = GetObj(d->font);
  LOGFONTW lf = f ? f->font : LOGFONTW{};
  int h = FontHeight(lf);
  *tm = TEXTMETRICW{};
  tm->tmHeight = h;
  // The descent is what remains after rounding the ascent, so the two add up to the height. For a
  // height of 16 the ascent is 13 and the descent 3. The widths match tvx_font_char_width: 8 for
  // half-width, 16 for full-width.
  tm->tmAscent = static_cast<LONG>(std::lround(0.8 * h));
  tm->tmDescent = h - tm->tmAscent;
  tm->tmAveCharWidth = (h + 1) / 2;
  tm->tmMaxCharWidth = h;
  tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  tm->tmCharSet = lf.lfCharSet;
  tm->tmPitchAndFamily = lf.lfPitchAndFamily;
  tm->tmFirstChar = L' ';
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = L'?';
  tm->tmBreakChar = L' ';
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = G().dpi;
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int len, LPSIZE size) {
  DC_OR(FALSE);
  if (!size) return FALSE;
  Obj* f = GetObj(d->font);
  LOGFONTW lf = f ? f->font : LOGFONTW{};
  // A negative length counts as 0 and a null text as empty, so both give a width of 0 with the
  // normal line height. Line breaks are not interpreted; the text is one run.
  std::wstring s = text ? std::wstring(text, static_cast<std::size_t>(std::max(0, len))) : std::wstring();
  size->cx = TextWidth(lf, s);
  size->cy = FontHeight(lf);
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  DC_OR(0);
  Obj* f = GetObj(d->font);
  std::wstring name = f ? f->font.lfFaceName : L"";
  // Without a buffer the result includes room for the terminator; with one it counts only the
  // characters copied. For the face System, a null buffer gives 7, and a buffer of 4 receives Sys
  // and gives 3.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
  std::wmemcpy(face, name.c_str(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int len) {
  DC_OR(FALSE);
  if (!text || len < 0) return FALSE;
  TvxGdiOp op = MakeOp(d, "TextOut");
  // With TA_UPDATECP the text starts at the current position and the x and y arguments are
  // ignored.
  int sx = (d->align & TA_UPDATECP) ? d->cur.x : x, sy = (d->align & TA_UPDATECP) ? d->cur.y : y;
  op.pts = {ToDev(d, sx, sy)};
  op.text.assign(text, static_cast<std::size_t>(len));
  // The position advances by the measured width in logical units, so consecutive calls write one
  // after another. This must come before Record, which takes over the op and its text.
  if (d->align & TA_UPDATECP) d->cur.x += TextWidth(op.font, op.text);
  Record(d, std::move(op));
  return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT len, const INT*) {
  DC_OR(FALSE);
  TvxGdiOp op = MakeOp(d, "ExtTextOut");
  op.pts = {ToDev(d, x, y)};
  if (rc) op.rc = ToDev(d, *rc);
  op.flags = options;
  if (text) op.text.assign(text, len);
  Record(d, std::move(op));
  return TRUE;
}

namespace tvx::gdi {

// Turns text into finished lines with their widths: prefixes and tabs first, then hard breaks,
// word wrapping and ellipsis. The order matters, since widths must be measured on the characters
// that remain. Only the width of rc limits the lines; its height is not looked at.
std::vector<TextLine> LayoutText(const LOGFONTW& font, std::wstring text, const RECT& rc, UINT format) {
  if (!(format & DT_NOPREFIX)) {
    std::wstring t;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'&') {
        // A doubled ampersand stands for one visible character, a single one only marks the next
        // letter and takes no room. So A&&B &C is measured as A&B C.
        if (i + 1 < text.size() && text[i + 1] == L'&') t += L'&', ++i;
        continue;
      }
      t += text[i];
    }
    text = t;
  }
  if (format & DT_EXPANDTABS) {
    std::wstring t;
    // A tab becomes eight blanks wherever it stands, without aligning to a column. Unexpanded tabs
    // would measure as zero width.
    for (wchar_t c : text) t += c == L'\t' ? std::wstring(8, L' ') : std::wstring(1, c);
    text = t;
  }
  int maxW = rc.right - rc.left;
  std::vector<std::wstring> raw;
  if (format & DT_SINGLELINE) {
    std::wstring t;
    for (wchar_t c : text)
      if (c != L'\r' && c != L'\n') t += c;
    raw.push_back(t);
  } else {
    std::wstring cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'\r') continue;
      if (text[i] == L'\n') {
        raw.push_back(cur);
        cur.clear();
        continue;
      }
      cur += text[i];
    }
    // The last piece is added even when it is empty. Empty text therefore gives one line, and text
    // ending in a line feed gives a final blank line that counts towards the height.
    raw.push_back(cur);
  }
  std::vector<TextLine> out;
  for (std::wstring& line : raw) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && maxW > 0) {
      // A single character is left alone even if it is too wide, since it cannot be split further.
      // What remains after the loop is added as the last line below.
      while (TextWidth(font, line) > maxW && line.size() > 1) {
        // Break after the last blank or full-width character that keeps the line inside the width.
        std::size_t fit = 0;
        int w = 0;
        while (fit < line.size() && w + tvx_font_char_width(font, line[fit]) <= maxW)
          w += tvx_font_char_width(font, line[fit++]);
        // When not even the first character fits, one is taken anyway. Otherwise the line would
        // not get shorter and the loop would not end.
        if (fit == 0) fit = 1;
        // If no break position is found, the line is cut where it stops fitting, in the middle of
        // a word. Example with half-width characters 6 wide and a limit of 40: hello world fits 6
        // characters (36), breaks after the blank, and gives hello and world.
        std::size_t brk = fit;
        for (std::size_t k = fit; k > 0; --k) {
          wchar_t c = line[k - 1];
          if (c == L' ' || !tvxge::IsHalfWidthChar(c)) {
            brk = k;
            break;
          }
        }
        std::wstring head = line.substr(0, brk);
        while (!head.empty() && head.back() == L' ') head.pop_back();
        // Blanks at the break are removed before measuring, so they neither widen the finished
        // line nor indent the next.
        out.push_back({head, TextWidth(font, head)});
        line = line.substr(brk);
        while (!line.empty() && line.front() == L' ') line.erase(line.begin());
      }
    }
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && maxW > 0 &&
        TextWidth(font, line) > maxW) {
      const std::wstring dots = L"...";
      // Room for the three dots is reserved while characters are dropped, so the shortened line
      // normally fits with the dots included. If the limit is narrower than the dots, they remain
      // alone and stick out.
      int dw = TextWidth(font, dots);
      if (format & DT_PATH_ELLIPSIS) {
        // Keep the end of a path (from the last backslash) and cut the beginning.
        std::size_t bs = line.find_last_of(L"\\/");
        std::wstring tail = bs == std::wstring::npos ? line : line.substr(bs);
        std::wstring head = bs == std::wstring::npos ? std::wstring() : line.substr(0, bs);
        while (!head.empty() && TextWidth(font, head) + dw + TextWidth(font, tail) > maxW) head.pop_back();
        line = head + dots + tail;
      } else {
        while (!line.empty() && TextWidth(font, line) + dw > maxW) line.pop_back();
        line += dots;
      }
    }
    out.push_back({line, TextWidth(font, line)});
  }
  return out;
}

}  // namespace tvx::gdi

int DrawTextW(HDC hdc, LPCWSTR text, int len, LPRECT rc, UINT format) {
  DC_OR(0);
  if (!text || !rc) return 0;
  // A negative length means the text is terminated; otherwise exactly len characters are read and
  // a terminator is not needed.
  std::wstring s = len < 0 ? std::wstring(text) : std::wstring(text, static_cast<std::size_t>(len));
  // With DT_TABSTOP the second byte is the tab width in characters, not flags (DT_CALCRECT and
  // others share those bits): tabs are expanded here and the byte cleared.
  if (format & DT_TABSTOP) {
    // A tab width of 4 is stored as 0x0400, the very bit of DT_CALCRECT. Left in place, it would
    // make this call measure the text and draw nothing.
    const std::size_t width = (format >> 8) & 0xFF;
    if (format & DT_EXPANDTABS) {
      std::wstring t;
      for (wchar_t c : s) t += c == L'\t' ? std::wstring(width ? width : 8, L' ') : std::wstring(1, c);
      s = t;
    }
    format &= ~(0xFF00u | DT_TABSTOP | DT_EXPANDTABS);
  }
  Obj* f = GetObj(d->font);
  LOGFONTW lf = f ? f->font : LOGFONTW{};
  int h = FontHeight(lf);
  // The layout serves only to measure here. The op gets the text with its prefixes and line breaks
  // plus the flags, so whoever draws it has to lay it out again by the same rules.
  auto lines = LayoutText(lf, s, *rc, format);
  int total = h * static_cast<int>(lines.size());
  // Measuring only: right and bottom are set from the widest line and the number of lines, and no
  // op is recorded. Two lines at height 12 give a total of 24.
  if (format & DT_CALCRECT) {
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    rc->right = rc->left + w;
    rc->bottom = rc->top + total;
    return total;
  }
  TvxGdiOp op = MakeOp(d, "DrawText");
  op.rc = ToDev(d, *rc);
  op.text = s;
  op.flags = format;
  Record(d, std::move(op));
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) return h;
  return total;
}

BOOL DrawStateW(HDC hdc, HBRUSH, void*, LPARAM data, WPARAM, int x, int y, int cx, int cy, UINT flags) {
  DC_OR(FALSE);
  UINT kind = flags & 0x000F;
  if (kind == DST_ICON)
    return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(data), cx, cy, 0, nullptr, DI_NORMAL);
  if (kind == DST_BITMAP) {
    // The bitmap is shown through a temporary memory context, because a blit takes its source from
    // a context. The copy is made during BitBlt, so the context can be dropped right after it.
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(data));
    BITMAP bm{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(data), sizeof(bm), &bm);
    // A zero width or height means the bitmap's own size, which is why the BITMAP is fetched
    // first. It starts zeroed, so a handle that is not a bitmap gives an empty size.
    BitBlt(hdc, x, y, cx ? cx : bm.bmWidth, cy ? cy : bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return TRUE;
  }
  return FALSE;
}

int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW proc, LPARAM l) {
  static const wchar_t* kFaces[] = {L"MS 明朝",        L"ＭＳ 明朝",       L"ＭＳ ゴシック",
                                    L"@ＭＳ ゴシック", L"ＭＳ Ｐゴシック", L"MS UI Gothic",
                                    L"MS Shell Dlg",   L"Meiryo UI",       L"Tahoma"};
  // Stays 1 when no face matches, so a caller cannot tell that from a callback that returned 1. A
  // callback answering 0 stops the enumeration and that 0 is returned.
  int last = 1;
  for (const wchar_t* face : kFaces) {
    if (family && std::wcscmp(family, face) != 0) continue;
    LOGFONTW lf = MakeFont(-12, face, FW_NORMAL, SHIFTJIS_CHARSET);
    TEXTMETRICW tm{};
    tm.tmHeight = 12;
    tm.tmAscent = 10;
    tm.tmDescent = 2;
    tm.tmAveCharWidth = 6;
    tm.tmCharSet = SHIFTJIS_CHARSET;
    if (proc) last = proc(&lf, &tm, 4 /* TRUETYPE_FONTTYPE */, l);
    if (!last) break;
  }
  return last;
}

// ---- Bitmaps -----------------------------------------------------------------------------------
namespace {
// Negative sizes become 0, giving a bitmap without pixels. Storage is 32 bits for each pixel
// whatever bpp says, which is kept only as the reported depth. New pixels are opaque black.
HBITMAP NewBitmap(int w, int h, int bpp) {
  Obj o;
  o.type = OBJ_BITMAP;
  o.bmp = std::make_shared<Bitmap>();
  o.bmp->w = std::max(0, w);
  o.bmp->h = std::max(0, h);
  o.bmp->bpp = bpp;
  o.bmp->px.assign(static_cast<std::size_t>(o.bmp->w) * o.bmp->h, 0xFF000000);
  return static_cast<HBITMAP>(NewObj(o));
}
// Returns the pixels shared, not copied. Null means the context is not a memory context or has no
// bitmap, and the caller then has to do without an image.
std::shared_ptr<Bitmap> SourceBitmap(HDC src) {
  Dc* s = GetDcRec(src);
  if (!s || !s->memory) return nullptr;
  Obj* o = GetObj(s->bmp);
  return o ? o->bmp : nullptr;
}
BOOL BlitOp(HDC dst, const char* kind, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
            DWORD rop, COLORREF key = CLR_INVALID) {
  Dc* d = GetDcRec(dst);
  if (!d) return FALSE;
  TvxGdiOp op = MakeOp(d, kind);
  op.rc = ToDev(d, RECT{x, y, x + w, y + h});
  op.rop = rop;
  op.color = key;
  // These raster operations use only the destination or the brush, so a null source is fine. For
  // the others an unknown source context fails the call before anything is recorded.
  bool needsSource = rop != BLACKNESS && rop != WHITENESS && rop != PATCOPY && rop != DSTINVERT;
  if (needsSource) {
    Dc* s = GetDcRec(src);
    if (!s) return FALSE;
    // The source rectangle goes through the source context's own origins, not those of the
    // destination.
    POINT sp = ToDev(s, sx, sy);
    op.src = RECT{sp.x, sp.y, sp.x + sw, sp.y + sh};
    if (auto b = SourceBitmap(src)) {
      // The pixels are copied now, since the source bitmap may be redrawn or deleted long before
      // the op is used. The whole bitmap is taken, and src says which part was meant. A source
      // that is not a memory context leaves the op without an image.
      auto img = std::make_shared<std::vector<BYTE>>(b->px.size() * 4);
      std::memcpy(img->data(), b->px.data(), img->size());
      op.image = img;
      op.imageW = b->w;
      op.imageH = b->h;
    }
  }
  Record(d, std::move(op));
  return TRUE;
}
}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy) {
  return NewBitmap(cx, cy, 32);
}
HBITMAP CreateBitmap(int cx, int cy, UINT, UINT bpp, const void* bits) {
  HBITMAP b = NewBitmap(cx, cy, static_cast<int>(bpp));
  if (bits && bpp == 32) {
    Obj* o = GetObj(b);
    const auto* src = static_cast<const uint32_t*>(bits);
    // Reads width * height * 4 bytes from the caller, row by row from the top as stored. At other
    // depths the bits are not read and the bitmap stays opaque black.
    std::memcpy(o->bmp->px.data(), src, o->bmp->px.size() * sizeof(uint32_t));
  }
  return b;
}
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** bits, HANDLE, DWORD) {
  if (!bmi || bmi->bmiHeader.biWidth <= 0 || bmi->bmiHeader.biHeight == 0) return nullptr;
  // A negative height marks rows running from the top; the bitmap itself is made with its absolute
  // value.
  HBITMAP b = NewBitmap(bmi->bmiHeader.biWidth, std::abs(bmi->bmiHeader.biHeight), bmi->bmiHeader.biBitCount);
  // The DIB's own pixels are the bitmap's storage (32-bit only); other depths get no pointer.
  if (bits) *bits = bmi->bmiHeader.biBitCount == 32 ? GetObj(b)->bmp->px.data() : nullptr;
  return b;
}
int GetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT) {
  Obj* o = GetObj(bmp);
  if (!o || o->type != OBJ_BITMAP || !bmi) return 0;
  Bitmap& b = *o->bmp;
  // Without a buffer the call only fills in the header. The positive height it reports asks for
  // rows from the bottom up if the same header is passed back in a second call.
  if (!bits) {
    bmi->bmiHeader.biWidth = b.w;
    bmi->bmiHeader.biHeight = b.h;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = 32;
    bmi->bmiHeader.biCompression = BI_RGB;
    bmi->bmiHeader.biSizeImage = static_cast<DWORD>(b.w * b.h * 4);
    return b.h;
  }
  if (bmi->bmiHeader.biBitCount != 32) return 0;
  bool topDown = bmi->bmiHeader.biHeight < 0;
  auto* out = static_cast<uint32_t*>(bits);
  UINT n = 0;
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(b.h); ++i, ++n) {
    // Row numbers count from the bottom unless the height is negative. In a bitmap 10 rows high,
    // start 0 copies row 9 first; from the top down it copies row 0.
    int row = topDown ? static_cast<int>(start + i) : b.h - 1 - static_cast<int>(start + i);
    std::memcpy(out + static_cast<std::size_t>(i) * b.w, &b.px[static_cast<std::size_t>(row) * b.w],
                static_cast<std::size_t>(b.w) * 4);
  }
  return static_cast<int>(n);
}
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bmi, UINT, DWORD rop) {
  DC_OR(0);
  if (!bits || !bmi) return 0;
  TvxGdiOp op = MakeOp(d, "StretchDIBits");
  op.rc = ToDev(d, RECT{x, y, x + w, y + h});
  op.src = RECT{sx, sy, sx + sw, sy + sh};
  op.rop = rop;
  int bw = bmi->bmiHeader.biWidth, bh = std::abs(bmi->bmiHeader.biHeight);
  if (bmi->bmiHeader.biBitCount == 32 || bmi->bmiHeader.biBitCount == 24) {
    int bpp = bmi->bmiHeader.biBitCount / 8;
    // Rows in the input are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes and a stride of
    // (15 + 3) & ~3 = 16.
    int stride = ((bw * bpp) + 3) & ~3;
    auto img = std::make_shared<std::vector<BYTE>>(static_cast<std::size_t>(bw) * bh * 4);
    const BYTE* src = static_cast<const BYTE*>(bits);
    for (int r = 0; r < bh; ++r) {
      // A positive height means the first row in memory is the lowest. The image in the op is
      // turned so that it runs from the top down either way.
      int srow = bmi->bmiHeader.biHeight > 0 ? bh - 1 - r : r;
      for (int c = 0; c < bw; ++c) {
        const BYTE* p = src + static_cast<std::size_t>(srow) * stride + static_cast<std::size_t>(c) * bpp;
        BYTE* q = img->data() + (static_cast<std::size_t>(r) * bw + c) * 4;
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
        // The fourth byte of the input is not used as alpha, so images drawn by this call come out
        // fully opaque.
        q[3] = 255;
      }
    }
    op.image = img;
    op.imageW = bw;
    op.imageH = bh;
  } else if ((bmi->bmiHeader.biBitCount == 1 || bmi->bmiHeader.biBitCount == 4 ||
              bmi->bmiHeader.biBitCount == 8) &&
             bmi->bmiHeader.biCompression == 0 && bw > 0 && bw <= 4096 && bh <= 4096) {
    // Palette pixels through the colour table that follows the header (DIB_RGB_COLORS).
    int bpp = bmi->bmiHeader.biBitCount;
    // A used count of 0 means the full table for the depth, for example 256 entries at 8 bits. The
    // table must follow the header in memory, at the distance the header gives as its own size.
    int colors = bmi->bmiHeader.biClrUsed ? static_cast<int>(bmi->bmiHeader.biClrUsed) : 1 << bpp;
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(bmi) +
                                                            bmi->bmiHeader.biSize);
    int stride = ((bw * bpp + 31) / 32) * 4;
    auto img = std::make_shared<std::vector<BYTE>>(static_cast<std::size_t>(bw) * bh * 4);
    const BYTE* src = static_cast<const BYTE*>(bits);
    for (int r = 0; r < bh; ++r) {
      int srow = bmi->bmiHeader.biHeight > 0 ? bh - 1 - r : r;
      const BYTE* row = src + static_cast<std::size_t>(srow) * stride;
      for (int c = 0; c < bw; ++c) {
        int bit = c * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 shifts by 4 and pixel 1
        // by 0; at 1 bit, pixel 10 is in byte 1 and shifts by 8 - 1 - 2 = 5.
        int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
        BYTE* q = img->data() + (static_cast<std::size_t>(r) * bw + c) * 4;
        // An index beyond the table is not looked up. The image starts as zeros, so such a pixel
        // ends up opaque black.
        if (index < colors) {
          q[0] = table[index].rgbBlue;
          q[1] = table[index].rgbGreen;
          q[2] = table[index].rgbRed;
        }
        q[3] = 255;
      }
    }
    op.image = img;
    op.imageW = bw;
    op.imageH = bh;
  }
  Record(d, std::move(op));
  return h;
}
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT, UINT, const void* bits,
                      const BITMAPINFO* bmi, UINT usage) {
  return StretchDIBits(hdc, x, y, static_cast<int>(w), static_cast<int>(h), sx, sy, static_cast<int>(w),
                       static_cast<int>(h), bits, bmi, usage, SRCCOPY);
}
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return BlitOp(dst, "BitBlt", x, y, w, h, src, sx, sy, w, h, rop);
}
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return BlitOp(dst, "StretchBlt", x, y, w, h, src, sx, sy, sw, sh, rop);
}
// The key colour travels in the op's color field. Opaque blits put CLR_INVALID there, which stands
// for no key.
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  return BlitOp(dst, "TransparentBlt", x, y, w, h, src, sx, sy, sw, sh, SRCCOPY, key);
}

// Copies the stored words as bytes. On a little-endian machine 0xAARRGGBB comes out in the order
// blue, green, red, alpha, with the top row first and no padding between rows.
bool tvx_bitmap_pixels(HBITMAP bmp, int& width, int& height, std::vector<BYTE>& bgra) {
  Obj* o = GetObj(bmp);
  if (!o || o->type != OBJ_BITMAP || !o->bmp) return false;
  width = o->bmp->w;
  height = o->bmp->h;
  bgra.resize(o->bmp->px.size() * 4);
  std::memcpy(bgra.data(), o->bmp->px.data(), bgra.size());
  return true;
}

// ---- Icons -------------------------------------------------------------------------------------
HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return nullptr;
  Obj* c = GetObj(info->hbmColor);
  Obj* m = GetObj(info->hbmMask);
  if (!c && !m) return nullptr;
  Obj o;
  o.type = 100;
  // The icon gets copies of both bitmaps, so the caller may delete or redraw its own afterwards.
  // One of the two may be absent.
  o.icon.image = c ? std::make_shared<Bitmap>(*c->bmp) : nullptr;
  o.icon.mask = m ? std::make_shared<Bitmap>(*m->bmp) : nullptr;
  o.icon.hotspot = {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  o.icon.isIcon = info->fIcon != FALSE;
  if (!o.icon.image) o.icon.image = o.icon.mask;
  // A monochrome AND mask beside a colour image: its set (white) pixels are transparent.
  if (c && m && m->bmp && m->bmp->bpp == 1 && m->bmp->w == o.icon.image->w && m->bmp->h == o.icon.image->h)
    for (std::size_t i = 0; i < o.icon.image->px.size(); ++i)
      if ((m->bmp->px[i] & 0xFFFFFF) == 0xFFFFFF) o.icon.image->px[i] &= 0x00FFFFFF;
  return static_cast<HICON>(NewObj(o));
}
// A successful call creates two new bitmap objects, holding copies of the icon's image and mask.
// They stay in the table until the caller deletes them.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  Obj* o = GetObj(icon);
  if (!o || o->type != 100 || !info) return FALSE;
  Obj bm;
  bm.type = OBJ_BITMAP;
  bm.bmp = std::make_shared<Bitmap>(*o->icon.image);
  info->hbmColor = static_cast<HBITMAP>(NewObj(bm));
  Obj mk;
  mk.type = OBJ_BITMAP;
  if (o->icon.mask) {
    mk.bmp = std::make_shared<Bitmap>(*o->icon.mask);
  } else {
    // Without a mask of its own, the image's transparent pixels make one.
    mk.bmp = std::make_shared<Bitmap>(*o->icon.image);
    for (uint32_t& p : mk.bmp->px) p = (p >> 24) == 0 ? 0xFFFFFFFF : 0xFF000000;
  }
  mk.bmp->bpp = 1;
  info->hbmMask = static_cast<HBITMAP>(NewObj(mk));
  info->fIcon = o->icon.isIcon;
  // The hotspot of an icon is its centre: twice the hotspot is the size.
  info->xHotspot =
      o->icon.isIcon ? static_cast<DWORD>(o->icon.image->w / 2) : static_cast<DWORD>(o->icon.hotspot.x);
  info->yHotspot =
      o->icon.isIcon ? static_cast<DWORD>(o->icon.image->h / 2) : static_cast<DWORD>(o->icon.hotspot.y);
  return TRUE;
}
BOOL DestroyIcon(HICON icon) {
  Obj* o = GetObj(icon);
  if (!o || o->type != 100) return FALSE;
  G().objs.erase(K(icon));
  return TRUE;
}
HICON CopyIcon(HICON icon) {
  Obj* o = GetObj(icon);
  if (!o || o->type != 100) return nullptr;
  // The copy has a handle of its own but shares the pixel storage with the original, which stays
  // alive until both are gone. The stock mark is dropped, so a copy of a system icon can be
  // deleted.
  Obj c = *o;
  c.stock = false;
  return static_cast<HICON>(NewObj(c));
}
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  DC_OR(FALSE);
  Obj* o = GetObj(icon);
  if (!o || o->type != 100 || !o->icon.image) return FALSE;
  Bitmap& b = *o->icon.image;
  TvxGdiOp op = MakeOp(d, "DrawIcon");
  // Zero for either size means the image's own, which is how DrawIcon asks for the natural size.
  int w = cx ? cx : b.w, h = cy ? cy : b.h;
  op.rc = ToDev(d, RECT{x, y, x + w, y + h});
  op.src = RECT{0, 0, b.w, b.h};
  op.flags = flags;
  auto img = std::make_shared<std::vector<BYTE>>(b.px.size() * 4);
  std::memcpy(img->data(), b.px.data(), img->size());
  op.rop = 1;  // alpha-blended
  // DI_NORMAL is the mask and image bits together, so this holds when the mask is asked for
  // without the image. A mask of a different size from the image cannot be copied over it and is
  // replaced by one made from transparency.
  if ((flags & DI_NORMAL) == DI_MASK) {
    // The AND mask alone, opaque: its own, or white where the image is transparent.
    std::vector<uint32_t> mask = o->icon.mask && o->icon.mask->px.size() == b.px.size() ? o->icon.mask->px : b.px;
    if (!(o->icon.mask && o->icon.mask->px.size() == b.px.size()))
      for (uint32_t& p : mask) p = (p >> 24) == 0 ? 0xFFFFFFFF : 0xFF000000;
    std::memcpy(img->data(), mask.data(), img->size());
    op.rop = SRCCOPY;
  }
  op.image = img;
  op.imageW = b.w;
  op.imageH = b.h;
  Record(d, std::move(op));
  return TRUE;
}

// ---- Regions -----------------------------------------------------------------------------------
HRGN CreateRectRgn(int l, int t, int r, int b) {
  Obj o;
  o.type = OBJ_REGION;
  // The corners are put in order, so (10, 10, 0, 0) gives the same region as (0, 0, 10, 10).
  o.rgn.rects.push_back(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
  return static_cast<HRGN>(NewObj(o));
}
HRGN CreateRectRgnIndirect(const RECT* rc) {
  return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  Obj o;
  o.type = OBJ_REGION;
  o.rgn.ellipse = true;
  o.rgn.ellipseRect = RECT{l, t, r, b};
  return static_cast<HRGN>(NewObj(o));
}
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  if (!pts || count < 3) return nullptr;
  Obj o;
  o.type = OBJ_REGION;
  o.rgn.polys.emplace_back(pts, pts + count);
  o.rgn.fillMode = mode;
  return static_cast<HRGN>(NewObj(o));
}
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Obj* d = GetObj(dst);
  Obj* oa = GetObj(a);
  Obj* ob = GetObj(b);
  if (!d || !oa || d->type != OBJ_REGION) return ERROR;
  // Works on a copy and stores it at the end, so dst may be the same region as either source.
  Region r = oa->rgn;
  if (mode == RGN_OR && ob) {
    r.rects.insert(r.rects.end(), ob->rgn.rects.begin(), ob->rgn.rects.end());
    r.polys.insert(r.polys.end(), ob->rgn.polys.begin(), ob->rgn.polys.end());
  } else if (mode != RGN_COPY && ob) {
    // Intersections and differences are kept as the first region's box clipped (rectangles only).
    RECT ba = oa->rgn.Box(), bb = ob->rgn.Box(), res{};
    if (mode == RGN_AND) {
      IntersectRect(&res, &ba, &bb);
      r = Region{};
      // An empty intersection leaves the region without shapes, and the box test below then
      // reports NULLREGION.
      if (!IsRectEmpty(&res)) r.rects.push_back(res);
    }
  }
  d->rgn = r;
  RECT box = r.Box();
  return IsRectEmpty(&box)
             ? NULLREGION
             : (r.rects.size() == 1 && r.polys.empty() && !r.ellipse ? SIMPLEREGION : COMPLEXREGION);
}
BOOL PtInRegion(HRGN rgn, int x, int y) {
  Obj* o = GetObj(rgn);
  return o && o->type == OBJ_REGION && o->rgn.Contains(x, y);
}
int GetRgnBox(HRGN rgn, LPRECT rc) {
  Obj* o = GetObj(rgn);
  if (!o || !rc) return ERROR;
  *rc = o->rgn.Box();
  return IsRectEmpty(rc) ? NULLREGION : SIMPLEREGION;
}
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
  DC_OR(FALSE);
  Obj* o = GetObj(rgn);
  if (!o) return FALSE;
  TvxGdiOp op = MakeOp(d, "FrameRgn");
  op.color = BrushColor(brush);
  op.rc = o->rgn.Box();
  op.penWidth = std::max(w, h);
  for (const auto& p : o->rgn.polys) {
    // Same layout as PolyPolygon: a flat point list with the length of each outline in counts. The
    // points are mapped to device units on the way in.
    op.counts.push_back(static_cast<int>(p.size()));
    for (const POINT& q : p) op.pts.push_back(ToDev(d, q.x, q.y));
  }
  Record(d, std::move(op));
  return TRUE;
}
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  DC_OR(FALSE);
  Obj* o = GetObj(rgn);
  if (!o) return FALSE;
  TvxGdiOp op = MakeOp(d, "FillRgn");
  op.color = BrushColor(brush);
  op.rc = o->rgn.Box();
  for (const auto& p : o->rgn.polys) {
    op.counts.push_back(static_cast<int>(p.size()));
    for (const POINT& q : p) op.pts.push_back(ToDev(d, q.x, q.y));
  }
  Record(d, std::move(op));
  return TRUE;
}
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r) return 0;
  // The window owns the region from now on.
  if (r->region && r->region != rgn) DeleteObject(r->region);
  r->region = rgn;
  r->invalid = true;
  return 1;
}
int GetWindowRgn(HWND hwnd, HRGN rgn) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  Obj* src = r ? GetObj(r->region) : nullptr;
  Obj* dst = GetObj(rgn);
  if (!src || !dst) return ERROR;
  dst->rgn = src->rgn;
  return SIMPLEREGION;
}
int SelectClipRgn(HDC hdc, HRGN rgn) {
  DC_OR(ERROR);
  // A null region removes the clip altogether.
  if (!rgn) {
    d->hasClip = false;
    return SIMPLEREGION;
  }
  Obj* o = GetObj(rgn);
  if (!o) return ERROR;
  d->hasClip = true;
  // Only the bounding box is kept and it is taken as device units, without going through the
  // origins. The region itself is no longer needed after the call.
  d->clip = o->rgn.Box();
  return SIMPLEREGION;
}
int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DC_OR(ERROR);
  // Unlike SelectClipRgn this takes logical coordinates, so they are mapped before being
  // intersected with the stored clip. Without a clip the rectangle becomes the clip.
  RECT c = ToDev(d, RECT{l, t, r, b});
  if (d->hasClip)
    IntersectRect(&d->clip, &d->clip, &c);
  else
    d->clip = c;
  d->hasClip = true;
  return IsRectEmpty(&d->clip) ? NULLREGION : SIMPLEREGION;
}
int ExcludeClipRect(HDC hdc, int, int, int, int) {
  DC_OR(ERROR);
  return d->hasClip ? COMPLEXREGION : SIMPLEREGION;
}
int GetClipBox(HDC hdc, LPRECT rc) {
  DC_OR(ERROR);
  if (!rc) return ERROR;
  // The first source that applies wins: the clip, the window's client area, the selected bitmap's
  // size, then the screen.
  if (d->hasClip) {
    *rc = d->clip;
  } else if (d->hwnd) {
    GetClientRect(d->hwnd, rc);
  } else if (d->memory) {
    Obj* o = GetObj(d->bmp);
    *rc = RECT{0, 0, o && o->bmp ? o->bmp->w : 1, o && o->bmp ? o->bmp->h : 1};
  } else {
    *rc = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return SIMPLEREGION;
}

// ---- Palettes ----------------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) return nullptr;
  Obj o;
  o.type = OBJ_PAL;
  o.pal.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(NewObj(o));
}
// Selects the palette and returns the previous handle. The background argument is ignored, and a
// handle that is not a palette changes nothing.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
  DC_OR(nullptr);
  Obj* o = GetObj(pal);
  if (!o || o->type != OBJ_PAL) return nullptr;
  HGDIOBJ old = d->pal;
  d->pal = pal;
  return static_cast<HPALETTE>(old);
}
UINT RealizePalette(HDC hdc) {
  DC_OR(0xFFFFFFFF);
  Obj* o = GetObj(d->pal);
  return o ? static_cast<UINT>(o->pal.size()) : 0;
}
// Smallest squared distance over the three colour channels; on a tie the lower index wins. With
// the default greys, RGB(100, 100, 100) is 48 away from entry 8 (96) and 192 away from entry 9
// (108), so the answer is 8.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  Obj* o = GetObj(pal);
  if (!o || o->type != OBJ_PAL || o->pal.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestD = -1;
  for (UINT i = 0; i < o->pal.size(); ++i) {
    const PALETTEENTRY& e = o->pal[i];
    long dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
    long dist = dr * dr + dg * dg + db * db;
    if (bestD < 0 || dist < bestD) {
      bestD = dist;
      best = i;
    }
  }
  return best;
}
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  Obj* o = GetObj(pal);
  if (!o || o->type != OBJ_PAL) return 0;
  if (!out) return static_cast<UINT>(o->pal.size());
  UINT n = 0;
  for (UINT i = start; i < o->pal.size() && n < count; ++i) out[n++] = o->pal[i];
  return n;
}

// There is one monitor, so both lookups return the same fixed handle whatever the window, the
// point or the flags.
HMONITOR MonitorFromWindow(HWND, DWORD) {
  return reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(0x1000));
}
HMONITOR MonitorFromPoint(POINT, DWORD) {
  return reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(0x1000));
}

// ---- Images from files and resources ---------------------------------------------------------------
HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  std::string path;
  if (flags & LR_LOADFROMFILE) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    path = tvx_wide_to_utf8(name);
    for (char& c : path)
      if (c == '\\') c = '/';
  } else {
    if (!name) return nullptr;
    if (!IS_INTRESOURCE(name)) return nullptr;  // named resources are not modelled
    UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
    // Built-in icons apply only without a module handle. A given module with the same id is
    // searched for its own resource instead.
    if (!inst && type == IMAGE_ICON && id >= 32512 && id <= 32517) {
      // System icons: plain coloured squares of the default size.
      Obj o;
      o.type = 100;
      o.stock = true;
      o.icon.image = std::make_shared<Bitmap>();
      o.icon.image->w = o.icon.image->h = 32;
      o.icon.image->px.assign(32 * 32, 0xFF3060C0);
      return NewObj(o);
    }
    path = type == IMAGE_BITMAP ? tvx_find_bitmap_file(inst, id) : tvx_find_icon_file(inst, id);
    if (path.empty()) return nullptr;
  }
  if (type == IMAGE_BITMAP) {
    auto b = LoadBmpFile(path);
    if (!b) return nullptr;
    if (flags & (LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT)) {
      // Saved before the loop, because the loop may overwrite pixel 0 itself and the later pixels
      // still have to be compared with its original colour.
      uint32_t first = b->px.empty() ? 0 : b->px[0];
      auto sys = [](int idx) {
        COLORREF c = GetSysColor(idx);
        // Turns a COLORREF into the stored layout by exchanging red and blue, and makes the pixel
        // opaque.
        return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      };
      for (uint32_t& p : b->px) {
        uint32_t rgb = p & 0xFFFFFF;
        if (flags & LR_LOADMAP3DCOLORS) {
          if (rgb == 0x808080)
            p = sys(COLOR_3DSHADOW);
          else if (rgb == 0xC0C0C0)
            p = sys(COLOR_3DFACE);
          else if (rgb == 0xDFDFDF)
            p = sys(COLOR_3DLIGHT);
        }
        if ((flags & LR_LOADTRANSPARENT) && (p & 0xFFFFFF) == (first & 0xFFFFFF)) p = sys(COLOR_WINDOW);
      }
    }
    Obj o;
    o.type = OBJ_BITMAP;
    o.bmp = b;
    return NewObj(o);
  }
  Icon ic;
  // 32 is filled in only for a size of zero combined with LR_DEFAULTSIZE; a size given by the
  // caller is kept. A zero without the flag is passed on to the loader as zero.
  if (!LoadIconFile(path, (flags & LR_DEFAULTSIZE) && !cx ? 32 : cx,
                    (flags & LR_DEFAULTSIZE) && !cy ? 32 : cy, ic))
    return nullptr;
  ic.isIcon = type == IMAGE_ICON;
  Obj o;
  o.type = 100;
  o.icon = ic;
  return NewObj(o);
}

HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name) {
  return static_cast<HBITMAP>(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, 0));
}
HICON LoadIconW(HINSTANCE inst, LPCWSTR name) {
  return static_cast<HICON>(LoadImageW(inst, name, IMAGE_ICON, 0, 0, LR_SHARED));
}

// ---- Framework wrappers --------------------------------------------------------------------------
namespace {
// A wrapper is of its object's own class, whichever FromHandle made it first, so that the
// CGdiObject* of SelectStockObject and the CPen* of SelectObject can be one object.
template <class T>
CGdiObject* NewWrapper(HGDIOBJ h) {
  switch (GetObjectType(h)) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_PAL: return new CPalette;
    case OBJ_REGION: return new CRgn;
    default: return new T;
  }
}

// Finds or makes the one wrapper of a handle. The cast on a found entry relies on NewWrapper
// having chosen the class by the object's type. The table keeps ownership: callers must not delete
// the result, and it lasts until the object is deleted.
template <class T>
T* WrapperFor(HGDIOBJ h) {
  if (!h) return nullptr;
  auto& m = G().wrappers;
  auto it = m.find(h);
  if (it != m.end()) return static_cast<T*>(it->second);
  CGdiObject* w = NewWrapper<T>(h);
  w->m_hObject = h;
  m[h] = w;
  return static_cast<T*>(w);
}
}  // namespace

CPen* CPen::FromHandle(HPEN h) {
  return WrapperFor<CPen>(h);
}
CBrush* CBrush::FromHandle(HBRUSH h) {
  return WrapperFor<CBrush>(h);
}
CFont* CFont::FromHandle(HFONT h) {
  return WrapperFor<CFont>(h);
}
CBitmap* CBitmap::FromHandle(HBITMAP h) {
  return WrapperFor<CBitmap>(h);
}

// The size is in tenths of a point and passes through lfHeight unchanged; CreatePointFontIndirect
// does the conversion to pixels.
BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC*) {
  LOGFONTW lf{};
  lf.lfHeight = pointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lf, CDC*) {
  if (!lf) return FALSE;
  // A copy is converted so that the caller's structure keeps its size in tenths of a point. A size
  // of 90 at 96 dpi gives 90 * 96 / 720 = 12, stored as -12.
  LOGFONTW l = *lf;
  // Tenths of a point to pixels at the screen DPI, as a character height.
  l.lfHeight = -MulDiv(std::abs(lf->lfHeight), tvx_screen_dpi(), 720);
  return CreateFontIndirect(&l);
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}
BOOL CBitmap::LoadBitmap(LPCWSTR name) {
  return Attach(::LoadBitmapW(AfxGetResourceHandle(), name));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, cx, cy));
}

CDC::~CDC() {
  if (m_hDC) {
    auto& m = G().dcWrappers;
    auto it = m.find(m_hDC);
    if (it != m.end() && it->second.get() == this) {
      // If the map owns this very object, its unique_ptr must let go before the entry is erased,
      // or the object would be destroyed a second time.
      it->second.release();
      m.erase(it);
    }
  }
}
CDC* CDC::FromHandle(HDC h) {
  // A handle without a context gets no wrapper, so the map does not collect entries that DeleteDC
  // could not clean up.
  if (!h || !GetDcRec(h)) return nullptr;
  auto& m = G().dcWrappers;
  auto it = m.find(h);
  if (it != m.end()) return it->second.get();
  auto w = std::make_unique<CDC>();
  w->m_hDC = w->m_hAttribDC = h;
  CDC* p = w.get();
  m[h] = std::move(w);
  return p;
}
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  HDC h = m_hDC;
  auto& m = G().dcWrappers;
  auto it = m.find(h);
  if (it != m.end() && it->second.get() == this) it->second.release();  // the object is not the map's to free
  if (it != m.end()) m.erase(it);
  // Both handles are cleared before the context is destroyed, so this object is already detached
  // and a second DeleteDC on it just returns FALSE.
  m_hDC = m_hAttribDC = nullptr;
  return ::DeleteDC(h);
}
CWnd* CDC::GetWindow() const {
  return CWnd::FromHandle(::WindowFromDC(m_hDC));
}
CPen* CDC::SelectObject(CPen* p) {
  // A null wrapper passes a null handle, which selects nothing and returns null. Otherwise the
  // previous object comes back as its shared wrapper, ready to be selected again. The other
  // overloads work alike.
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, p ? p->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* b) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, b ? b->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* f) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, f ? f->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* b) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, b ? b->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ old = ::SelectObject(m_hDC, ::GetStockObject(index));
  // The type of the previous object depends on the index, so the wrapper is requested through the
  // base class. Its real class still follows the object, and a later typed FromHandle can return
  // the same pointer.
  return WrapperFor<CGdiObject>(old);
}
CPalette* CDC::SelectPalette(CPalette* p, BOOL background) {
  HPALETTE old = ::SelectPalette(m_hDC, p ? static_cast<HPALETTE>(p->m_hObject) : nullptr, background);
  return WrapperFor<CPalette>(old);
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  if (!r) return;
  // The framework fills through an opaque ExtTextOut in the background colour.
  COLORREF old = ::SetBkColor(m_hDC, c);
  Dc* d = GetDcRec(m_hDC);
  if (d) {
    // The op is built while the background colour is changed, so it carries the fill colour there
    // as well. The old colour is put back afterwards, and the caller's state is as before.
    TvxGdiOp op = MakeOp(d, "FillRect");
    op.rc = ToDev(d, *r);
    op.color = c;
    op.brushColor = c;
    Record(d, std::move(op));
  }
  ::SetBkColor(m_hDC, old);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  if (!r) return;
  int x = r->left, y = r->top, cx = r->right - r->left, cy = r->bottom - r->top;
  // Four strips of one pixel. The top and left ones stop a pixel short, leaving the corners to the
  // other colour. The right and bottom ones use a size of -1 to run back from the far edge: with x
  // = 10 and cx = 40 the strip starts at 50 and covers column 49.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}
int CDC::GetTextFace(CString& face) const {
  wchar_t buf[LF_FACESIZE] = {};
  int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, buf);
  face = buf;
  return n;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
  // When BeginPaint failed there is no handle and nothing to end. The handle is cleared afterwards
  // because EndPaint has already destroyed the context.
  if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
  m_hDC = nullptr;
}
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
  // Detach gives up the handle before the release, so the object no longer refers to the context
  // while it is destroyed.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

// ---- Invalidation ------------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
  tvx::ui::UiLock uiLock;
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  // A null window is accepted without marking anything, while a handle that is not a window fails.
  if (!r) return hwnd == nullptr;
  // Invalidation is one flag for the whole window; the rectangle is not kept. A partial request
  // therefore leads to a full repaint.
  r->invalid = true;
  return TRUE;
}
BOOL ValidateRect(HWND hwnd, LPCRECT) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r) return FALSE;
  r->invalid = false;
  return TRUE;
}
BOOL UpdateWindow(HWND hwnd) {
  tvx::ui::UiLock uiLock;
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r) return FALSE;
  // Paints only when something is pending and the window may be drawn. In the other cases the flag
  // stays set and a later call can still paint.
  if (r->invalid && r->redraw && IsWindowVisible(hwnd)) {
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    // The window is looked up again because its paint handler may have destroyed it. The flag is
    // cleared even if the handler did not call BeginPaint, so a window that ignores WM_PAINT is
    // not asked again on every update.
    if ((r = tvx::ui::Get(hwnd)) != nullptr) r->invalid = false;
  }
  return TRUE;
}
BOOL RedrawWindow(HWND hwnd, LPCRECT, HRGN, UINT flags) {
  tvx::ui::UiLock uiLock;
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r) return FALSE;
  if (flags & (RDW_INVALIDATE | RDW_ERASE | RDW_INTERNALPAINT)) r->invalid = true;
  if (flags & RDW_FRAME) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  if (flags & RDW_ALLCHILDREN) {
    // Iterates over a copy, since painting a child can create or destroy windows and change the
    // list. The children get the same flags and are updated before this window is.
    std::vector<HWND> kids = r->children;
    for (HWND k : kids) RedrawWindow(k, nullptr, nullptr, flags);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r) return FALSE;
  if (rect) {
    // With only a flag to go by, the update area is either the whole client rectangle or empty.
    if (r->invalid)
      GetClientRect(hwnd, rect);
    else
      SetRectEmpty(rect);
  }
  return r->invalid ? TRUE : FALSE;
}
