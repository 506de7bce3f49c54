// The UI framework's window classes: CPoint/CSize/CRect, GDI wrappers, CWnd with message maps,
// CDialog and DDX, CFrameWnd and the application object.
//
// Message maps are macro-light: BEGIN_MESSAGE_MAP(theClass, baseClass) ... END_MESSAGE_MAP()
// define theClass::RegisterMessageMap(), and the ON_... entries register handlers of the class with
// the handler names the product uses. The standard window messages (ON_WM_PAINT, ON_WM_TIMER...)
// reach the virtual handlers of CWnd (OnPaint, OnTimer...): a class overrides them with the same
// signature (write `override` so that a wrong signature does not compile) and its ON_WM_ entries
// expand to nothing. Every base handler calls Default(), the window's previous procedure.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "mfc/gdi.h"
#include "mfc/winuser.h"

// The safe accessors may be called through a null object (the framework's contract): the
// sanitizers' null-call check would flag what they allow. The build keeps their `this` test.
#if defined(__clang__)
#define TVX_NULL_SAFE __attribute__((no_sanitize("null", "vptr")))
#else
#define TVX_NULL_SAFE __attribute__((no_sanitize("null")))
#endif

#define afx_msg
#define AFX_EXT_CLASS
// The argument is dropped unevaluated, so the module state expression passed here need not even be
// declared.
#define AFX_MANAGE_STATE(p)
#define AFX_MODULE_STATE void
// The condition is dropped, not evaluated: a call with a side effect inside ASSERT does not run.
// Put such calls in VERIFY, which keeps them.
#define ASSERT(f) ((void)0)
// Evaluates the expression and discards its value, so the work inside still happens, but a false
// result goes unnoticed.
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
// The arguments vanish with the call, so nothing that the program needs may be computed in them.
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
// Maps back to plain new, so a source file may still say #define new DEBUG_NEW: the preprocessor
// does not expand new a second time.
#define DEBUG_NEW new

// OnToolHitTest takes just a pointer to it, so this declaration is enough here.
struct TOOLINFOW;

// ---- Simple value types ----------------------------------------------------------------------
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(SIZE s) : SIZE(s) {}                                                                 // NOLINT
  // Unpacks a size from a message parameter. The casts to short keep the sign: 0xFFFF0005 gives cx
  // 5 and cy -1, not 65535.
  CSize(DWORD dw) : SIZE{static_cast<short>(LOWORD(dw)), static_cast<short>(HIWORD(dw))} {}  // NOLINT
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
  CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
};

// Adds no data members to POINT, so the two have the same layout. CRect relies on this when it
// hands out its corners as CPoint references.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT p) : POINT(p) {}          // NOLINT
  // Takes cx as x and cy as y, which lets a size be used as an offset.
  CPoint(SIZE s) : POINT{s.cx, s.cy} {}  // NOLINT
  // The coordinates are read as signed 16-bit halves, so points left of or above the primary
  // monitor stay negative: 0xFFF60014 gives (20, -10). Explicit, so that a plain integer does not
  // turn into a point unnoticed.
  explicit CPoint(LPARAM l) : POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)} {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void SetPoint(int nx, int ny) {
    x = nx;
    y = ny;
  }
  // Compares with a raw POINT as returned by the system calls; the CPoint overload below takes
  // over when both sides are CPoint.
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  // Two points compare without a conversion on either side: C++20 would weigh the reversed order too.
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(POINT o) const { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(POINT o) const { return CPoint(x - o.x, y - o.y); }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint& operator+=(POINT o) {
    Offset(o.x, o.y);
    return *this;
  }
  // Subtracts by offsetting with the negated values, so Offset stays the single place that changes
  // both coordinates.
  CPoint& operator-=(POINT o) {
    Offset(-o.x, -o.y);
    return *this;
  }
  CPoint& operator+=(SIZE s) {
    Offset(s.cx, s.cy);
    return *this;
  }
};

// A RECT with helpers and no further data, so it can be passed wherever the system expects a RECT.
// The right and bottom edges lie just outside the area, which makes Width simply right minus left.
// The edges may be reversed until NormalizeRect is called, and width or height is then negative.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}                          // NOLINT
  // A null pointer gives the all-zero rectangle instead of being read.
  CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}  // NOLINT
  // An origin and a size: (10, 20) with 30 x 5 gives left 10, top 20, right 40, bottom 25.
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  // Takes the two corners as they come, without sorting them. Call NormalizeRect when the second
  // may lie left of or above the first, as after a mouse drag.
  CRect(POINT a, POINT b) : RECT{a.x, a.y, b.x, b.y} {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // RECT stores left and top side by side, just as POINT stores x and y, so the corner can be
  // viewed in place. The result is a reference into this rectangle: changing it moves the corner,
  // and it must not outlive the rectangle.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Empty means no positive width or no positive height, wherever the rectangle lies; {5, 5, 5, 9}
  // is empty but not null.
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: the four edges must each be zero.
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // Points on the left and top edges count as inside, those on the right and bottom edges do not,
  // so adjoining rectangles never share a point. A rectangle with reversed edges contains no
  // point; normalize it first.
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(const RECT* r) { ::CopyRect(this, r); }
  BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }
  // Moves each side outward, so the width grows by twice dx: a width of 10 inflated by 2 becomes
  // 14. Negative values shrink the rectangle.
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  // Each side gets its own amount, all counted outward, which is why left and top are subtracted
  // while right and bottom are added.
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
  // Amounts count inward here: negating them turns the call into the matching InflateRect.
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Keeps the width. The right edge must be shifted first, while left still holds the old
  // position: 10..30 moved to 15 gives right 35, then left 15.
  void MoveToX(int x) {
    right += x - left;
    left = x;
  }
  // Keeps the height, with the same order of steps as MoveToX.
  void MoveToY(int y) {
    bottom += y - top;
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
  // Swaps reversed edges so that left <= right and top <= bottom. Hit tests, intersections and
  // emptiness checks count on that order.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Stores the common area in this rectangle. Without overlap it becomes empty and the result is
  // FALSE. Either argument may be this rectangle itself.
  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  // Gives the smallest rectangle around both, not an exact union. An empty input is left out of
  // it.
  BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
  // Lets a CRect be passed straight to system calls that take a rectangle pointer. They then work
  // on this object, not on a copy.
  operator LPRECT() { return this; }         // NOLINT
  operator LPCRECT() const { return this; }  // NOLINT
  bool operator==(const RECT& r) const { return ::EqualRect(this, &r); }
  bool operator!=(const RECT& r) const { return !(*this == r); }
  bool operator==(const CRect& r) const { return ::EqualRect(this, &r); }  // as for two points
  bool operator!=(const CRect& r) const { return !(*this == r); }
  // Adding or subtracting a point shifts the whole rectangle and keeps its size; the original is
  // unchanged.
  CRect operator+(POINT p) const {
    CRect r(*this);
    r.OffsetRect(p);
    return r;
  }
  CRect operator-(POINT p) const {
    CRect r(*this);
    r.OffsetRect(-p.x, -p.y);
    return r;
  }
  CRect& operator+=(POINT p) {
    OffsetRect(p);
    return *this;
  }
  CRect& operator-=(POINT p) {
    OffsetRect(-p.x, -p.y);
    return *this;
  }
  // Yields the overlap by value, the all-zero rectangle when there is none.
  CRect operator&(const RECT& o) const {
    CRect r;
    ::IntersectRect(&r, this, &o);
    return r;
  }
  // Yields the bounding rectangle of both by value.
  CRect operator|(const RECT& o) const {
    CRect r;
    ::UnionRect(&r, this, &o);
    return r;
  }
};

// ---- GDI wrappers ------------------------------------------------------------------------------
class CDC;
class CWnd;

// Owns one GDI handle and deletes it in the destructor. The Create functions of the derived
// classes pass the new handle to Attach, so they share its result: FALSE when the system made
// nothing. Use Detach to let a handle live longer than its wrapper.
class TVX_PLATFORM_API CGdiObject : public CObject {
 public:
  HGDIOBJ m_hObject = nullptr;
  ~CGdiObject() override { DeleteObject(); }
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT
  // May be called through a null pointer and then gives null, so callers can pass on an optional
  // object without a test.
  TVX_NULL_SAFE HGDIOBJ GetSafeHandle() const { return this ? m_hObject : nullptr; }
  // Takes over ownership of the handle. A null handle is refused and leaves the current one in
  // place. A current handle is replaced, not deleted, so empty the wrapper with DeleteObject or
  // Detach before attaching or creating another.
  BOOL Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    m_hObject = h;
    return TRUE;
  }
  // Hands ownership to the caller, who must delete the object from now on; the destructor finds a
  // null handle and does nothing.
  HGDIOBJ Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
  }
  // Select the object out of its device contexts before calling this, since GDI does not delete a
  // pen or brush in use. The handle is cleared whatever the system answers, so a second call
  // returns FALSE and the destructor has nothing left to do.
  BOOL DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
  }
  // Returns the number of bytes written to out, 0 on failure. The size must match the structure
  // for the kind of object.
  int GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }
  // Stock objects go through the same ownership as the others, which is harmless because the
  // system ignores their deletion.
  BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot report failure: check GetSafeHandle when the pen must exist.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
  static CPen* FromHandle(HPEN h);
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
  // Makes a brush of its own from the current system colour, so the wrapper may delete it. It does
  // not follow later changes of the colour scheme; make it again then.
  BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
  static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject {
 public:
  // Logical units as in the system call: a positive height is the cell height, a negative one the
  // character height. The result is FALSE when no font was made.
  BOOL CreateFont(int height, int width, int esc, int orient, int weight, BYTE italic, BYTE underline,
                  BYTE strike, BYTE charset, BYTE outPrec, BYTE clipPrec, BYTE quality, BYTE pitch,
                  LPCWSTR face) {
    return Attach(::CreateFontW(height, width, esc, orient, weight, italic, underline, strike, charset,
                                outPrec, clipPrec, quality, pitch, face));
  }
  BOOL CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
  // Height in tenths of a point at the screen DPI.
  BOOL CreatePointFont(int pointSize, LPCWSTR face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc = nullptr);
  // Copies the font's description to lf, for instance to change one field and create a variant
  // with CreateFontIndirect. Returns 0 on failure.
  int GetLogFont(LOGFONTW* lf) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), lf); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
  static CFont* FromHandle(HFONT h);
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCWSTR name);
  BOOL LoadMappedBitmap(UINT id, UINT flags = 0, void* map = nullptr, int count = 0) {
    return LoadBitmap(id);
  }
  BOOL CreateCompatibleBitmap(CDC* dc, int cx, int cy);
  BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bpp, const void* bits) {
    return Attach(::CreateBitmap(cx, cy, planes, bpp, bits));
  }
  int GetBitmap(BITMAP* bm) const { return ::GetObjectW(m_hObject, sizeof(BITMAP), bm); }
  // Measures the bitmap's size in pixels from the bitmap itself. The structure starts zeroed, so a
  // wrapper without a bitmap reports 0 x 0.
  CSize GetBitmapDimension() const {
    BITMAP bm{};
    GetBitmap(&bm);
    return CSize(bm.bmWidth, bm.bmHeight);
  }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
  static CBitmap* FromHandle(HBITMAP h);
};

class CRgn : public CGdiObject {
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(const RECT* rc) { return Attach(::CreateRectRgnIndirect(rc)); }
  BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
  BOOL CreatePolygonRgn(const POINT* pts, int count, int mode) {
    return Attach(::CreatePolygonRgn(pts, count, mode));
  }
  // Writes the result into the region this object already holds, so create one first, for example
  // an empty rectangle. The second source may be null for a plain copy. Returns the kind of the
  // resulting region, or ERROR.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                        b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  int GetRgnBox(LPRECT rc) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rc); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }  // NOLINT
};

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  UINT GetNearestPaletteIndex(COLORREF c) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), c);
  }
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, out);
  }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }  // NOLINT
};

// Wraps a device context. The inline methods pass m_hDC to the GDI function of the same name and
// return its result, so most state (colours, modes, origins, selected objects) lives in the
// system's context, not in this object. Changes made through one wrapper are therefore seen
// through another one for the same handle.
class TVX_PLATFORM_API CDC : public CObject {
 public:
  HDC m_hDC = nullptr;
  // Set and cleared together with m_hDC by Attach and Detach; the inline drawing and query methods
  // use m_hDC.
  HDC m_hAttribDC = nullptr;
  CDC() = default;
  ~CDC() override;
  operator HDC() const { return m_hDC; }  // NOLINT
  TVX_NULL_SAFE HDC GetSafeHdc() const { return this ? m_hDC : nullptr; }
  static CDC* FromHandle(HDC h);
  // Unlike CGdiObject::Attach this stores a null handle too, and then returns FALSE.
  BOOL Attach(HDC h) {
    m_hDC = m_hAttribDC = h;
    return h != nullptr;
  }
  // The wrapper forgets the context; whoever receives the handle must release or delete it in the
  // way it was obtained.
  HDC Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
  }
  // Without a source context the new one is compatible with the screen. A fresh memory context
  // holds a one-by-one monochrome bitmap, so select a real bitmap before drawing.
  BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
  BOOL CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* init) {
    return Attach(::CreateDCW(driver, device, output, init));
  }
  BOOL DeleteDC();
  CWnd* GetWindow() const;
  // Returns the number of the saved state for RestoreDC. Saving and restoring around a piece of
  // drawing puts colours, origins, clipping and selected objects back in one step.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // Takes a number from SaveDC, or -1 for the latest saved state. States saved after the restored
  // one are dropped.
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Keep the returned previous object and select it again when done; the new one must not be
  // deleted while it is still selected.
  CPen* SelectObject(CPen* p);
  CBrush* SelectObject(CBrush* b);
  CFont* SelectObject(CFont* f);
  CBitmap* SelectObject(CBitmap* b);
  // The odd one out among the overloads: it sets the clipping region and returns its kind, not a
  // previous object. The context keeps a copy, so the region may be deleted afterwards. Null
  // removes the clipping.
  int SelectObject(CRgn* r) { return ::SelectClipRgn(m_hDC, r ? static_cast<HRGN>(r->m_hObject) : nullptr); }
  HGDIOBJ SelectObject(HGDIOBJ h) { return ::SelectObject(m_hDC, h); }
  CGdiObject* SelectStockObject(int index);
  // Selecting is not enough for the colours to take effect: RealizePalette maps them to the device
  // afterwards.
  CPalette* SelectPalette(CPalette* p, BOOL background);
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  CFont* GetCurrentFont() const;
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CBitmap* GetCurrentBitmap() const;

  // This and the other setters below return the previous value, so that a caller can put it back
  // after drawing.
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int m) { return ::SetBkMode(m_hDC, m); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  UINT SetTextAlign(UINT a) { return ::SetTextAlign(m_hDC, a); }
  int SetROP2(int r) { return ::SetROP2(m_hDC, r); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetStretchBltMode(int m) { return ::SetStretchBltMode(m_hDC, m); }
  // Returns the previous origin, to be passed back when done. The variable starts at zero, so a
  // failed call yields (0, 0).
  CPoint SetViewportOrg(int x, int y) {
    POINT o{};
    ::SetViewportOrgEx(m_hDC, x, y, &o);
    return o;
  }
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const {
    POINT o{};
    ::GetViewportOrgEx(m_hDC, &o);
    return o;
  }
  // Moves the origin relative to its current place and returns the one before the move. Calls add
  // up, unlike those of SetViewportOrg.
  CPoint OffsetViewportOrg(int dx, int dy) {
    POINT o{};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &o);
    return o;
  }
  CPoint SetWindowOrg(int x, int y) {
    POINT o{};
    ::SetWindowOrgEx(m_hDC, x, y, &o);
    return o;
  }
  // Converts n points in place under the current mapping mode and origins, so set those first.
  void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hDC, p, n); }
  void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hDC, p, n); }
  // Treats the rectangle as its two corner points. Where the mapping flips an axis, top may end up
  // greater than bottom; normalize before using it further.
  void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
  void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }

  // Sets the start for the next LineTo and returns the previous position. Nothing is drawn.
  CPoint MoveTo(int x, int y) {
    POINT o{};
    ::MoveToEx(m_hDC, x, y, &o);
    return o;
  }
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // Draws up to, but not including, the end point, and makes that point the current position, so
  // successive calls continue the line without drawing a joint twice.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* p, int n) { return ::Polyline(m_hDC, p, n); }
  BOOL Polygon(const POINT* p, int n) { return ::Polygon(m_hDC, p, n); }
  // One call for several polygons: the points lie one after another in p, and counts holds the
  // number of points of each of the n polygons.
  BOOL PolyPolygon(const POINT* p, const INT* counts, int n) { return ::PolyPolygon(m_hDC, p, counts, n); }
  // Outlines with the current pen and fills with the current brush; select a null brush to get the
  // outline alone. The right and bottom coordinates are outside the figure.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  // Reads the rectangle directly, so the pointer must not be null.
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  // The point holds the width and height of the ellipse that rounds the corners, not a position.
  BOOL RoundRect(LPCRECT r, POINT p) {
    return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y);
  }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // The first four values bound the whole ellipse. The last two points need not lie on it: the
  // lines from the centre through them mark where the arc starts and ends.
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2);
  }
  BOOL Arc(LPCRECT r, POINT a, POINT b) {
    return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y);
  }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2);
  }
  // Uses the given brush, not the one selected into the context. The right and bottom edges are
  // left unpainted.
  void FillRect(LPCRECT r, CBrush* b) {
    ::FillRect(m_hDC, r, b ? static_cast<HBRUSH>(b->m_hObject) : nullptr);
  }
  void FillSolidRect(LPCRECT r, COLORREF c);
  // Takes a position and a size and turns them into edges: (10, 20, 30, 5) becomes 10, 20, 40, 25.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
  }
  // Draws a border one logical unit wide in the brush's colour; the inside stays as it is and the
  // current pen plays no part.
  void FrameRect(LPCRECT r, CBrush* b) {
    ::FrameRect(m_hDC, r, b ? static_cast<HBRUSH>(b->m_hObject) : nullptr);
  }
  // Inverting the same area a second time restores it.
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  // Drawn by exclusive-or, so the same call again removes the focus rectangle. Keep the calls
  // paired, or the mark stays or vanishes at the wrong time.
  void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
  // The rectangle is not const because BF_ADJUST in the flags makes the system shrink it to the
  // area inside the edge.
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
  BOOL DrawFrameControl(LPRECT r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    RECT r{x, y, x + cx, y + cy};
    Draw3dRect(&r, topLeft, bottomRight);
  }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
  // Gives CLR_INVALID for a point outside the clipping region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  // The source may be null for raster operations that use none, such as PATCOPY or BLACKNESS. The
  // size is the same on both sides; StretchBlt takes two.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  // The quality when shrinking depends on the mode set with SetStretchBltMode on this destination
  // context.
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  // Source pixels of the key colour are skipped, so the destination shows through there.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT key) {
    return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, key);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return ::DrawIcon(m_hDC, p.x, p.y, icon); }
  // Adds the image type itself, so the flags need to carry just the state, such as DSS_DISABLED
  // for a greyed icon.
  BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr) {
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, pt.x, pt.y, size.cx,
                        size.cy, flags | DST_ICON);
  }
  // The bitmap counterpart: a null bitmap is passed on as a null handle.
  BOOL DrawState(CPoint pt, CSize size, CBitmap* bmp, UINT flags, HBRUSH brush = nullptr) {
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bmp ? bmp->m_hObject : nullptr), 0,
                        pt.x, pt.y, size.cx, size.cy, flags | DST_BITMAP);
  }

  // The count is in characters and must be exact; the CString overload supplies it from the
  // string.
  BOOL TextOut(int x, int y, LPCWSTR s, int n) { return ::TextOutW(m_hDC, x, y, s, n); }
  BOOL TextOut(int x, int y, const CString& s) { return ::TextOutW(m_hDC, x, y, s, s.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT opt, LPCRECT r, LPCWSTR s, UINT n, LPINT dx) {
    return ::ExtTextOutW(m_hDC, x, y, opt, r, s, n, dx);
  }
  BOOL ExtTextOut(int x, int y, UINT opt, LPCRECT r, const CString& s, LPINT dx) {
    return ::ExtTextOutW(m_hDC, x, y, opt, r, s, static_cast<UINT>(s.GetLength()), dx);
  }
  // A count of -1 means that the text ends at its terminator. With DT_CALCRECT nothing is drawn,
  // and r is changed to the size that the text needs.
  int DrawText(LPCWSTR s, int n, LPRECT r, UINT fmt) { return ::DrawTextW(m_hDC, s, n, r, fmt); }
  int DrawText(const CString& s, LPRECT r, UINT fmt) { return ::DrawTextW(m_hDC, s, s.GetLength(), r, fmt); }
  // Measures with the font selected at the time, so select the drawing font first. If the call
  // fails the size is 0 x 0.
  CSize GetTextExtent(LPCWSTR s, int n) const {
    SIZE sz{};
    ::GetTextExtentPoint32W(m_hDC, s, n, &sz);
    return sz;
  }
  CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
  CSize GetOutputTextExtent(const CString& s) const { return GetTextExtent(s); }
  BOOL GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hDC, tm); }
  BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hDC, tm); }
  int GetTextFace(CString& face) const;

  // Replaces the clipping region, or removes it when null. The region is copied, so the caller
  // still owns it.
  int SelectClipRgn(CRgn* r) { return ::SelectClipRgn(m_hDC, r ? static_cast<HRGN>(r->m_hObject) : nullptr); }
  // Can only narrow the clipping region. To widen it again, restore a state saved with SaveDC or
  // select another region.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) {
    return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom);
  }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
  // Both objects are read without a test and must not be null. The width and height set the
  // thickness of the vertical and horizontal border strokes.
  BOOL FrameRgn(CRgn* rgn, CBrush* b, int w, int h) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(b->m_hObject), w, h);
  }
  BOOL FillRgn(CRgn* rgn, CBrush* b) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(b->m_hObject));
  }
  // The recording of this DC.
  std::vector<TvxGdiOp> GetRecord() const { return tvx_dc_ops(m_hDC); }
};

// A device context for the span of a WM_PAINT handler. Make it a local variable, so that its
// destructor ends the painting before the handler returns.
class TVX_PLATFORM_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  // The update rectangle here tells which part needs drawing.
  PAINTSTRUCT m_ps{};
  HWND m_hWnd = nullptr;
};

// A device context of the client area for drawing outside WM_PAINT. Keep it local, so that its
// destructor gives the context back.
class TVX_PLATFORM_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;
  HWND m_hWnd = nullptr;
};

// Like CClientDC but for the whole window, frame and caption included; the origin is the window's
// top left corner.
class TVX_PLATFORM_API CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;
  HWND m_hWnd = nullptr;
};

// ---- Windows -----------------------------------------------------------------------------------
class CMenu;
class CScrollBar;
class CDataExchange;
class CImageList;

// A handler entry of a message map.
struct TvxMsgEntry {
  // Tells by which route an entry is reached; the macros below choose it. For the Ex kinds the
  // handler's own return value is passed on, while the plain kinds call a handler whose return
  // value is not used.
  enum Kind {
    kMessage,
    kCommand,
    kCommandRange,
    kControl,
    kControlRange,
    kNotify,
    kNotifyRange,
    kNotifyEx,
    kReflectCommand,
    kReflectNotify,
    kReflectNotifyEx,
    kUpdateUi
  };
  Kind kind;
  // For commands this is a marker instead of a code: ON_COMMAND stores 0, ON_COMMAND_EX stores 1.
  UINT msg;   // message, or notification code
  // Reflected entries have no id to compare, since the control handles its own notification. For
  // kReflectCommand the field is a marker: 0 for the plain macro, 1 for the Ex one.
  UINT id;    // control id (first of a range)
  // Equals id for the macros that name a single control.
  UINT last;  // last id of a range
  // Calls the handler with the message's wParam, lParam and result. The macros capture the window
  // object's this pointer, so an entry is valid for that object alone and must not be copied to
  // another one.
  std::function<LRESULT(WPARAM, LPARAM, LRESULT*)> fn;
};

class TVX_PLATFORM_API CCmdTarget : public CObject {
 public:
  ~CCmdTarget() override = default;
  void BeginWaitCursor() {}
  void EndWaitCursor() {}
  void RestoreWaitCursor() {}
};

// Wraps one window. Most inline methods pass m_hWnd straight to the system function, so they are
// useful only once the object holds a window. Messages reach a class in two ways: the standard
// ones through the virtual On... handlers, commands, notifications and custom messages through the
// entries that RegisterMessageMap puts into m_entries.
class TVX_PLATFORM_API CWnd : public CCmdTarget {
 public:
  static const CRuntimeClass classCWnd;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCWnd; }

  // Null until a window is created, attached or subclassed. Methods that may run earlier must test
  // it first, as CDialogEx::SetBackgroundColor does.
  HWND m_hWnd = nullptr;
  CWnd();
  explicit CWnd(HWND h);
  ~CWnd() override;
  // A null window pointer converts to a null handle, so optional windows can be passed on without
  // a test.
  TVX_NULL_SAFE operator HWND() const { return this ? m_hWnd : nullptr; }  // NOLINT
  TVX_NULL_SAFE HWND GetSafeHwnd() const { return this ? m_hWnd : nullptr; }
  // The wrapper may be a temporary one (see m_autoDelete). Use it at once and store the handle,
  // not the pointer.
  static CWnd* FromHandle(HWND h);
  static CWnd* FromHandlePermanent(HWND h);
  BOOL Attach(HWND h);
  HWND Detach();
  BOOL SubclassWindow(HWND h);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                int cy, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  // Called before the window exists; an override may change the class, style or position in cs.
  // Returning FALSE stops the creation.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
  // Hook for setting up a control once its window is known, whether it was created in code or
  // taken over from a dialog. An override calls its base first and then fills the control, as the
  // list boxes of the host library do.
  virtual void PreSubclassWindow() {}
  // Comes after the window is gone. A window object made with new and owned by nobody can delete
  // itself here.
  virtual void PostNcDestroy() {}
  // Sees queued messages before they are translated and dispatched. TRUE means the message is
  // finished with, FALSE lets it continue.
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  // Grows a client rectangle to the window rectangle for the current styles. The third argument
  // says that there is no menu bar, so an override must add the height of one.
  virtual void CalcWindowRect(LPRECT rect, UINT = 0) {
    ::AdjustWindowRectEx(rect, GetStyle(), FALSE, GetExStyle());
  }

  // Message handling
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
  LRESULT Default();
  // Points at a member that later messages overwrite; copy what is needed for longer.
  const MSG* GetCurrentMessage() const { return &m_currentMsg; }
  // Returns after the receiver has handled the message, so pointers to local variables may be
  // passed. PostMessage only queues it, and such pointers would be stale on arrival.
  LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
    return ::SendMessageW(m_hWnd, msg, w, l);
  }
  BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageW(m_hWnd, msg, w, l); }
  BOOL SendNotifyMessage(UINT msg, WPARAM w, LPARAM l) const {
    return ::SendNotifyMessageW(m_hWnd, msg, w, l);
  }
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) const {
    return ::SendDlgItemMessageW(m_hWnd, id, msg, w, l);
  }
  void SendMessageToDescendants(UINT msg, WPARAM w = 0, LPARAM l = 0, BOOL deep = TRUE, BOOL = FALSE);
  static const MSG* GetCurrentMessageStatic();

  // Standard message handlers (the base calls Default()).
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual BOOL OnNcCreate(LPCREATESTRUCT cs);
  // The window and its children still exist here, so timers can be stopped and control contents
  // read. OnNcDestroy comes later, as the window's last message.
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnClose();
  virtual void OnPaint();
  virtual void OnNcPaint();
  // Returning TRUE says that the background is done and keeps the system from painting it.
  // Handlers that draw the whole area use this to avoid flicker.
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnSizing(UINT side, LPRECT rect);
  virtual void OnMove(int x, int y);
  virtual void OnWindowPosChanged(WINDOWPOS* wp);
  virtual void OnWindowPosChanging(WINDOWPOS* wp);
  virtual void OnGetMinMaxInfo(MINMAXINFO* mmi);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnEnable(BOOL enable);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnSetFocus(CWnd* old);
  virtual void OnKillFocus(CWnd* next);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual BOOL OnNcActivate(BOOL active);
  virtual int OnMouseActivate(CWnd* top, UINT hit, UINT msg);
  virtual void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
  // Hit testing and the non-client mouse handlers get screen coordinates; OnMouseMove and the
  // client button handlers get client coordinates. Convert with ScreenToClient before comparing
  // the two.
  virtual LRESULT OnNcHitTest(CPoint pt);
  virtual void OnNcLButtonDown(UINT hit, CPoint pt);
  virtual void OnNcLButtonUp(UINT hit, CPoint pt);
  virtual void OnNcLButtonDblClk(UINT hit, CPoint pt);
  virtual void OnNcRButtonDown(UINT hit, CPoint pt);
  virtual void OnNcRButtonUp(UINT hit, CPoint pt);
  virtual void OnNcMouseMove(UINT hit, CPoint pt);
  virtual void OnMouseMove(UINT flags, CPoint pt);
  virtual void OnLButtonDown(UINT flags, CPoint pt);
  virtual void OnLButtonUp(UINT flags, CPoint pt);
  virtual void OnLButtonDblClk(UINT flags, CPoint pt);
  virtual void OnRButtonDown(UINT flags, CPoint pt);
  virtual void OnRButtonUp(UINT flags, CPoint pt);
  virtual void OnRButtonDblClk(UINT flags, CPoint pt);
  virtual void OnMButtonDown(UINT flags, CPoint pt);
  virtual void OnMButtonUp(UINT flags, CPoint pt);
  // The delta counts in steps of 120 per notch, positive when the wheel turns away from the user.
  // The point is in screen coordinates.
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  // Arrives only after TrackMouseEvent was asked for it, once for each request.
  virtual void OnMouseLeave();
  virtual void OnCaptureChanged(CWnd* wnd);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg);
  // The point is in screen coordinates, and (-1, -1) when the menu was called up by keyboard;
  // choose a place near the selection then.
  virtual void OnContextMenu(CWnd* wnd, CPoint pt);
  virtual void OnKeyDown(UINT ch, UINT rep, UINT flags);
  virtual void OnKeyUp(UINT ch, UINT rep, UINT flags);
  virtual void OnChar(UINT ch, UINT rep, UINT flags);
  virtual void OnSysKeyDown(UINT ch, UINT rep, UINT flags);
  virtual void OnSysKeyUp(UINT ch, UINT rep, UINT flags);
  virtual void OnSysChar(UINT ch, UINT rep, UINT flags);
  virtual void OnSysCommand(UINT id, LPARAM l);
  // Tells the dialog which keys the control wants for itself. Without it, arrows, Tab and Enter go
  // to dialog navigation.
  virtual UINT OnGetDlgCode();
  // The bar is null when the message comes from the window's own scroll bar. The position carries
  // meaning only while the thumb is dragged or dropped.
  virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
  // The system uses the returned brush after the handler has returned, so it must live on: keep it
  // as a member, not as a local variable. Text and background colours are set on dc.
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  virtual BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data);
  virtual void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
  virtual void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  virtual void OnExitMenuLoop(BOOL trackPopup);
  virtual void OnSysColorChange();
  virtual void OnCancelMode();
  virtual void OnSetFont(CFont* font, BOOL redraw);
  virtual void OnStyleChanged(int type, LPSTYLESTRUCT ss);
  virtual void OnImeChar(UINT ch, UINT flags) {}
  // Owner draw reflected to controls (CButton::DrawItem ...).
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  // Hooks for owner-drawn controls, empty here. A control with an owner-draw style overrides the
  // ones that its style calls for.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  // 0 means that the two items sort equal; a sorted owner-drawn list without strings needs an
  // override.
  virtual int CompareItem(void*) { return 0; }
  virtual void DeleteItem(LPDELETEITEMSTRUCT) {}

  // Message-map registration (see BEGIN_MESSAGE_MAP)
  virtual void RegisterMessageMap() {}
  // Appends, so entries keep the order of registration. BEGIN_MESSAGE_MAP registers the base class
  // first, hence the entries of a derived class come after those of its base.
  void AddMsgEntry(TvxMsgEntry e) { m_entries.push_back(std::move(e)); }

  // Window state
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  static BOOL ModifyStyle(HWND h, DWORD remove, DWORD add, UINT swpFlags);
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // Returns the previous id.
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // A null argument makes the desktop the parent. Returns the parent before the change.
  CWnd* SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, p ? p->m_hWnd : nullptr)); }
  // Gives the owner the system knows, which a child window does not have; use GetParent for
  // controls.
  CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
  void SetOwner(CWnd* o) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(o ? o->m_hWnd : nullptr));
  }
  // Climbs parents, not owners: for a control in a dialog the result is the dialog, not the main
  // window that owns it.
  CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
  CWnd* GetParentFrame() const;
  CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetNextWindow(UINT cmd = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
  // Looks among the direct children only; for a control inside a nested window use
  // GetDescendantWindow.
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  // Gives the bare handle without a wrapper, null when there is no such control.
  void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
  CWnd* GetDescendantWindow(int id, BOOL onlyPerm = FALSE) const;
  BOOL IsChild(const CWnd* w) const { return ::IsChild(m_hWnd, w ? w->m_hWnd : nullptr); }
  CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
  CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL prev = FALSE) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, prev));
  }
  CWnd* GetNextDlgGroupItem(CWnd* ctl, BOOL prev = FALSE) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, prev));
  }
  static CWnd* FindWindow(LPCWSTR cls, LPCWSTR name) { return FromHandle(::FindWindowW(cls, name)); }
  static CWnd* FindWindowEx(HWND parent, HWND after, LPCWSTR cls, LPCWSTR name) {
    return FromHandle(::FindWindowExW(parent, after, cls, name));
  }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  // Mouse input goes to this window until the capture is released, also outside its area. Pair it
  // with ReleaseCapture, and expect OnCaptureChanged when another window takes it.
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
  static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

  void SetWindowText(LPCWSTR s) { ::SetWindowTextW(m_hWnd, s); }
  // Copies at most max - 1 characters and a terminator, so longer text is cut. The CString
  // overload needs no buffer size.
  int GetWindowText(LPWSTR buf, int max) const { return ::GetWindowTextW(m_hWnd, buf, max); }
  void GetWindowText(CString& s) const { s = tvx_window_text(m_hWnd); }
  int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
  void SetDlgItemText(int id, LPCWSTR s) { ::SetDlgItemTextW(m_hWnd, id, s); }
  int GetDlgItemText(int id, LPWSTR buf, int max) const {
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buf, max));
  }
  int GetDlgItemText(int id, CString& s) const;
  // The value is shown as signed unless the last argument says otherwise: 0xFFFFFFFF appears as
  // -1.
  void SetDlgItemInt(int id, UINT v, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, v, isSigned); }
  // A result of 0 may mean the number 0 or unreadable text; pass ok to tell them apart. Signed
  // input comes back as UINT, so cast it to int.
  UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, ok, isSigned);
  }
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  // Checks one button and clears the others between first and last, so the ids of a group must be
  // consecutive.
  void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
  int GetCheckedRadioButton(int first, int last) const;
  // The window uses the font without owning it: the CFont must live as long as the window shows
  // it. A null font selects the system font.
  void SetFont(CFont* f, BOOL redraw = TRUE) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(f ? f->m_hObject : nullptr), redraw);
  }
  CFont* GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }
  // Returns the previous icon of that size. The caller remains responsible for destroying icons it
  // made.
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
  }
  HICON GetIcon(BOOL big) const { return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big)); }

  // Tells whether the window was visible before the call, not whether the call succeeded.
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  // Returns nonzero when the window was disabled before the call, not a success code.
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL FlashWindow(BOOL invert) { return ::FlashWindow(m_hWnd, invert); }
  // Also works before the window exists, when the answer is FALSE.
  BOOL IsWindowEnabledSafe() const { return m_hWnd && IsWindowEnabled(); }
  // Screen coordinates; those of GetClientRect start at (0, 0), so the two cannot be compared
  // without a conversion.
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  // Converts the two corners one after the other: a RECT is laid out as two POINTs, and adding 1
  // steps to the right and bottom pair.
  void ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
  }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
  }
  // A null target stands for the screen, so the points become screen coordinates.
  void MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, p, n);
  }
  void MapWindowPoints(CWnd* to, LPRECT r) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(r), 2);
  }
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
  }
  // The system wants a width and a height, which are computed here from the edges.
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void CenterWindow(CWnd* alternate = nullptr);
  // The system owns the region after a successful call. Pass a handle released with CRgn::Detach,
  // or the wrapper's destructor would delete a region in use.
  int SetWindowRgn(HRGN rgn, BOOL redraw) { return ::SetWindowRgn(m_hWnd, rgn, redraw); }
  BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags) {
    return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags);
  }
  // Only marks the area; the painting happens when WM_PAINT arrives, and several calls merge into
  // one. Call UpdateWindow afterwards to paint at once.
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
  void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  // With the default flags the window is erased and repainted before the call returns, unlike
  // Invalidate.
  BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, r, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, flags);
  }
  // Switch drawing off around a long series of list changes, then on again, and invalidate the
  // window, since the changes made meanwhile were not painted.
  void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw); }
  // Give the context back with ReleaseDC; the same holds for GetWindowDC.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);
  // Without a callback the ticks arrive as WM_TIMER and reach OnTimer with this id. Setting a
  // timer with an id in use replaces it, and KillTimer stops it.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  CMenu* GetSystemMenu(BOOL revert) const;
  void DrawMenuBar();
  // TRUE moves values from the controls to the members and checks them, FALSE moves them from the
  // members to the controls. Both directions go through DoDataExchange. With TRUE, act on the
  // members only if the result is not FALSE.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx) {}
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = 0);
  // TRUE means that the message was handled as dialog navigation and must not be dispatched again.
  BOOL IsDialogMessage(LPMSG msg) { return ::IsDialogMessageW(m_hWnd, msg); }
  LONG_PTR GetWindowLongPtr(int i) const { return ::GetWindowLongPtrW(m_hWnd, i); }
  void DragAcceptFiles(BOOL = TRUE) {}
  BOOL EnableToolTips(BOOL enable = TRUE) { return TRUE; }
  void SetWindowContextHelpId(DWORD) {}
  BOOL IsKindOfWnd() const { return TRUE; }
  BOOL ExecuteDlgInit(LPCWSTR) { return TRUE; }

  // Framework tool tips: TTN_NEEDTEXT through OnToolHitTest.
  virtual INT_PTR OnToolHitTest(CPoint pt, struct TOOLINFOW* ti) const;

 protected:
  friend LRESULT CALLBACK TvxAfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend struct TvxWndAccess;
  WNDPROC m_pfnSuper = nullptr;  // the procedure that Default() calls
  // Default() takes no arguments, so the message being handled has to be kept here for it;
  // GetCurrentMessage shows the same copy.
  MSG m_currentMsg{};
  // Registration goes through a virtual call, which in CWnd's constructor would not reach the
  // derived class. It therefore happens later, and this flag records that it was done.
  bool m_mapBuilt = false;
  // Filled by AddMsgEntry, base class entries first.
  std::vector<TvxMsgEntry> m_entries;
  bool m_autoDelete = false;  // temporary wrappers
  BOOL DispatchMapped(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

LRESULT CALLBACK TvxAfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Message-map macros ------------------------------------------------------------------------
#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  void RegisterMessageMap() override;
// Opens the body of RegisterMessageMap, and the ON_ entries are statements in it. The alias
// ThisClass lets them name the class in their casts; it is marked as possibly unused for maps
// without such entries. The base class registers first, so its map is inherited.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)   \
  void theClass::RegisterMessageMap() {          \
    using ThisClass [[maybe_unused]] = theClass; \
    baseClass::RegisterMessageMap();
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, typeArg, baseClass) BEGIN_MESSAGE_MAP(theClass, baseClass)
// Closes the function body that BEGIN_MESSAGE_MAP opened.
#define END_MESSAGE_MAP() }

// Wraps a handler without parameters as an entry function. The handler has no result, so 0 is
// returned in its place.
#define TVX_BIND0(fn)                           \
  [this](WPARAM, LPARAM, LRESULT*) -> LRESULT { \
    (this->*(fn))();                            \
    return 0;                                   \
  }
// The cast picks the overload without parameters when the handler name is overloaded, and a
// handler of another shape does not compile.
#define ON_COMMAND(id, fn)                                                             \
  AddMsgEntry({TvxMsgEntry::kCommand, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
               TVX_BIND0(static_cast<void (ThisClass::*)()>(fn))});
// The handler gets the command id and its BOOL is passed on. The 1 in the message field marks this
// form.
#define ON_COMMAND_EX(id, fn)                                                          \
  AddMsgEntry({TvxMsgEntry::kCommand, 1, static_cast<UINT>(id), static_cast<UINT>(id), \
               [this](WPARAM w, LPARAM, LRESULT*) -> LRESULT {                         \
                 return (this->*(fn))(static_cast<UINT>(LOWORD(w)));                   \
               }});
// One handler for consecutive ids, told which one it was: with a range of 100 to 109, command 104
// calls it with 104.
#define ON_COMMAND_RANGE(first, last, fn)                                                        \
  AddMsgEntry({TvxMsgEntry::kCommandRange, 0, static_cast<UINT>(first), static_cast<UINT>(last), \
               [this](WPARAM w, LPARAM, LRESULT*) -> LRESULT {                                   \
                 (this->*(fn))(static_cast<UINT>(LOWORD(w)));                                    \
                 return 0;                                                                       \
               }});
// The id names the control and the code the event; both come packed in the wParam of WM_COMMAND.
#define ON_CONTROL(code, id, fn)                                                                             \
  AddMsgEntry({TvxMsgEntry::kControl, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
               TVX_BIND0(static_cast<void (ThisClass::*)()>(fn))});
// The handler learns the control from the low word of wParam; the code is the same for the whole
// range.
#define ON_CONTROL_RANGE(code, first, last, fn)                                               \
  AddMsgEntry({TvxMsgEntry::kControlRange, static_cast<UINT>(code), static_cast<UINT>(first), \
               static_cast<UINT>(last), [this](WPARAM w, LPARAM, LRESULT*) -> LRESULT {       \
                 (this->*(fn))(static_cast<UINT>(LOWORD(w)));                                 \
                 return 0;                                                                    \
               }});
// The handler gets the notification header, which it casts to the structure for the code, and
// writes its answer through r.
#define ON_NOTIFY(code, id, fn)                                                                             \
  AddMsgEntry({TvxMsgEntry::kNotify, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
               [this](WPARAM, LPARAM l, LRESULT* r) -> LRESULT {                                            \
                 (this->*(fn))(reinterpret_cast<NMHDR*>(l), r);                                             \
                 return 0;                                                                                  \
               }});
// The id handed over is the wParam of WM_NOTIFY, which holds the sending control's id.
#define ON_NOTIFY_RANGE(code, first, last, fn)                                               \
  AddMsgEntry({TvxMsgEntry::kNotifyRange, static_cast<UINT>(code), static_cast<UINT>(first), \
               static_cast<UINT>(last), [this](WPARAM w, LPARAM l, LRESULT* r) -> LRESULT {  \
                 (this->*(fn))(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), r);        \
                 return 0;                                                                   \
               }});
// The handler returns whether it dealt with the notification, so it can look and let the search
// continue.
#define ON_NOTIFY_EX(code, id, fn)                                                           \
  AddMsgEntry({TvxMsgEntry::kNotifyEx, static_cast<UINT>(code), static_cast<UINT>(id),       \
               static_cast<UINT>(id), [this](WPARAM w, LPARAM l, LRESULT* r) -> LRESULT {    \
                 return (this->*(fn))(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), r); \
               }});
// Needs no kind of its own: an entry stores both ends of the range, and ON_NOTIFY_EX simply stores
// the same id twice.
#define ON_NOTIFY_EX_RANGE(code, first, last, fn)                                            \
  AddMsgEntry({TvxMsgEntry::kNotifyEx, static_cast<UINT>(code), static_cast<UINT>(first),    \
               static_cast<UINT>(last), [this](WPARAM w, LPARAM l, LRESULT* r) -> LRESULT {  \
                 return (this->*(fn))(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), r); \
               }});
// Belongs in the map of the control's own class: the control answers a notification that it sent
// to its parent. That is why no id is given.
#define ON_NOTIFY_REFLECT(code, fn)                                        \
  AddMsgEntry({TvxMsgEntry::kReflectNotify, static_cast<UINT>(code), 0, 0, \
               [this](WPARAM, LPARAM l, LRESULT* r) -> LRESULT {           \
                 (this->*(fn))(reinterpret_cast<NMHDR*>(l), r);            \
                 return 0;                                                 \
               }});
// The returned BOOL decides whether the parent still gets the notification: TRUE keeps it in the
// control.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                       \
  AddMsgEntry({TvxMsgEntry::kReflectNotifyEx, static_cast<UINT>(code), 0, 0, \
               [this](WPARAM, LPARAM l, LRESULT* r) -> LRESULT {             \
                 return (this->*(fn))(reinterpret_cast<NMHDR*>(l), r);       \
               }});
// The WM_COMMAND counterpart of ON_NOTIFY_REFLECT, for controls such as buttons, edits and combo
// boxes.
#define ON_CONTROL_REFLECT(code, fn)                                        \
  AddMsgEntry({TvxMsgEntry::kReflectCommand, static_cast<UINT>(code), 0, 0, \
               TVX_BIND0(static_cast<void (ThisClass::*)()>(fn))});
// The 1 in the id field marks that the handler's return value counts.
#define ON_CONTROL_REFLECT_EX(code, fn)                                     \
  AddMsgEntry({TvxMsgEntry::kReflectCommand, static_cast<UINT>(code), 1, 0, \
               [this](WPARAM, LPARAM, LRESULT*) -> LRESULT { return (this->*(fn))(); }});
// The handler's LRESULT goes to the sender through r, while the 1 says that the message was
// handled. The two are separate, so a handler may answer 0 without being taken as absent.
#define ON_MESSAGE(msg, fn)                                         \
  AddMsgEntry({TvxMsgEntry::kMessage, static_cast<UINT>(msg), 0, 0, \
               [this](WPARAM w, LPARAM l, LRESULT* r) -> LRESULT {  \
                 *r = (this->*(fn))(w, l);                          \
                 return 1;                                          \
               }});
// The number of a registered message is known only at run time. The variable is read when the map
// is registered, so it must be set by then.
#define ON_REGISTERED_MESSAGE(msgVar, fn) ON_MESSAGE(msgVar, fn)
#define ON_THREAD_MESSAGE(msg, fn) ON_MESSAGE(msg, fn)
// Expands to nothing: the named handler is not entered in the map, so enable and check menu items
// by other means.
#define ON_UPDATE_COMMAND_UI(id, fn)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)
// BN_CLICKED is 0, the same notification code that a menu command carries in WM_COMMAND.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
// A single-line edit sends this also when the program sets its text, so a handler that writes to
// the control needs a guard against calling itself.
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// Comes before the new text is drawn, EN_CHANGE after it.
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
// Sent for a choice by the user, not for SetCurSel; after selecting in code, call the handler
// yourself if its work is needed. The edit field may still show the old text, so read the selected
// item.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
// Sent only by list boxes with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
// Sent only by static controls with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
// The standard window messages go to CWnd's virtual handlers.
#define ON_WM_CREATE()
#define ON_WM_DESTROY()
#define ON_WM_NCDESTROY()
#define ON_WM_CLOSE()
#define ON_WM_PAINT()
#define ON_WM_NCPAINT()
#define ON_WM_ERASEBKGND()
#define ON_WM_SIZE()
#define ON_WM_SIZING()
#define ON_WM_MOVE()
#define ON_WM_WINDOWPOSCHANGED()
#define ON_WM_WINDOWPOSCHANGING()
#define ON_WM_GETMINMAXINFO()
#define ON_WM_SHOWWINDOW()
#define ON_WM_ENABLE()
#define ON_WM_TIMER()
#define ON_WM_SETFOCUS()
#define ON_WM_KILLFOCUS()
#define ON_WM_ACTIVATE()
#define ON_WM_NCACTIVATE()
#define ON_WM_MOUSEACTIVATE()
#define ON_WM_NCCALCSIZE()
#define ON_WM_NCHITTEST()
#define ON_WM_NCLBUTTONDOWN()
#define ON_WM_NCLBUTTONUP()
#define ON_WM_NCLBUTTONDBLCLK()
#define ON_WM_NCRBUTTONDOWN()
#define ON_WM_NCRBUTTONUP()
#define ON_WM_NCMOUSEMOVE()
#define ON_WM_MOUSEMOVE()
#define ON_WM_LBUTTONDOWN()
#define ON_WM_LBUTTONUP()
#define ON_WM_LBUTTONDBLCLK()
#define ON_WM_RBUTTONDOWN()
#define ON_WM_RBUTTONUP()
#define ON_WM_RBUTTONDBLCLK()
#define ON_WM_MBUTTONDOWN()
#define ON_WM_MBUTTONUP()
#define ON_WM_MOUSEWHEEL()
#define ON_WM_MOUSELEAVE()
#define ON_WM_CAPTURECHANGED()
#define ON_WM_SETCURSOR()
#define ON_WM_CONTEXTMENU()
#define ON_WM_KEYDOWN()
#define ON_WM_KEYUP()
#define ON_WM_CHAR()
#define ON_WM_SYSKEYDOWN()
#define ON_WM_SYSKEYUP()
#define ON_WM_SYSCHAR()
#define ON_WM_SYSCOMMAND()
#define ON_WM_GETDLGCODE()
#define ON_WM_HSCROLL()
#define ON_WM_VSCROLL()
#define ON_WM_DRAWITEM()
#define ON_WM_MEASUREITEM()
#define ON_WM_CTLCOLOR()
#define ON_WM_COPYDATA()
#define ON_WM_INITMENUPOPUP()
#define ON_WM_MENUSELECT()
#define ON_WM_EXITMENULOOP()
#define ON_WM_SYSCOLORCHANGE()
#define ON_WM_CANCELMODE()
#define ON_WM_NCCREATE()
// Reflected drawing needs no entry either: override DrawItem or MeasureItem in the control.
#define ON_WM_DRAWITEM_REFLECT()
#define ON_WM_MEASUREITEM_REFLECT()
#define ON_WM_CTLCOLOR_REFLECT()
#define ON_WM_HSCROLL_REFLECT()
#define ON_WM_VSCROLL_REFLECT()
#define ON_WM_STYLECHANGED()

// ---- Dialogs -----------------------------------------------------------------------------------
// A dialog template as data: the host's DLGTEMPLATE content in code. Coordinates in dialog units.
struct TvxDlgItem {
  // Used by GetDlgItem and the DDX functions to find the control, so it must be unique in the
  // dialog if the control is to be addressed.
  UINT id;
  std::wstring cls;  // "Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32"...
  std::wstring text;
  DWORD style;  // WS_CHILD | WS_VISIBLE are added
  // Position and size scale with the dialog font: with base units of 8 x 16 pixels, 50 units
  // across are 50 * 8 / 4 = 100 pixels, and 14 down are 14 * 16 / 8 = 28.
  int x, y, cx, cy;
  DWORD exStyle = 0;
  // Needed as a field of its own, because WS_VISIBLE is added to the style and leaving it out
  // there would not hide the control.
  bool hidden = false;  // the resource's NOT WS_VISIBLE
  // Lines a combo or list box starts with, in order (the resource's dialog init data).
  std::vector<std::wstring> lines = {};
};
// The defaults describe a movable popup dialog with caption and close box. The font fields matter
// for the layout too, since the size of a dialog unit follows from the font.
struct TvxDlgTemplate {
  UINT id = 0;
  std::wstring caption;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  int x = 0, y = 0, cx = 200, cy = 100;
  std::wstring font = L"MS Shell Dlg";
  int pointSize = 9;
  int weight = FW_NORMAL;
  bool italic = false;
  DWORD exStyle = 0;
  std::wstring menu;  // menu resource name, empty for none
  std::vector<TvxDlgItem> items;
};

// Carries one pass of UpdateData through DoDataExchange. The same list of DDX and DDV calls serves
// both directions, and m_bSaveAndValidate tells which one is running.
class TVX_PLATFORM_API CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}
  // TRUE while values go from the controls to the variables. Code in DoDataExchange that works on
  // the controls or the variables itself must look at this first.
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The DDV functions get no control id, so the control to focus after a failed check is the one
  // prepared last. Put each DDV call right after the DDX call for its control.
  HWND m_idLastControl_hwnd = nullptr;
  UINT m_idLastControl = 0;
  bool m_failed = false;
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // DDV failure: shows the host's message, focuses the control and stops the exchange.
  void Fail();
};

TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, CString& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, int& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, long& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, double& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, float& value);
TVX_PLATFORM_API void DDX_Text(CDataExchange* dx, int id, LPWSTR value, int max);
// An int, because a three-state box has a third value besides 0 and 1.
TVX_PLATFORM_API void DDX_Check(CDataExchange* dx, int id, int& value);
// BOOL is the same type as int, so a second reference overload would clash; the pointer tells this
// one apart.
TVX_PLATFORM_API void DDX_Check(CDataExchange* dx, int id, BOOL* value);
// The id is that of the group's first button. The value counts from 0 within the group, with -1
// when none is checked.
TVX_PLATFORM_API void DDX_Radio(CDataExchange* dx, int id, int& value);
// Ties a member object to the dialog's control, so the member has no window before the first
// exchange. Place it ahead of calls that use the member.
TVX_PLATFORM_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
TVX_PLATFORM_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
TVX_PLATFORM_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
TVX_PLATFORM_API void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
TVX_PLATFORM_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
TVX_PLATFORM_API void DDX_LBString(CDataExchange* dx, int id, CString& value);
TVX_PLATFORM_API void DDX_Slider(CDataExchange* dx, int id, int& value);
// The checks matter while saving; they look at the variable, so the DDX call must have filled it
// before.
TVX_PLATFORM_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int max);
TVX_PLATFORM_API void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
TVX_PLATFORM_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
TVX_PLATFORM_API void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
TVX_PLATFORM_API void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double min, double max);
TVX_PLATFORM_API void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float min, float max);

// A dialog built either from a resource, by id or name, or from a template given in code. DoModal
// runs it and returns when it ends; Create makes a modeless one and returns at once, so the object
// must then stay alive as long as the window.
class TVX_PLATFORM_API CDialog : public CWnd {
 public:
  static const CRuntimeClass classCDialog;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCDialog; }
  // A derived class declares its own IDD, which hides this one.
  enum { IDD = 0 };
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Returns the value given to EndDialog. The controls are gone by then, so read results from
  // members that an earlier exchange has filled.
  virtual INT_PTR DoModal();
  using CWnd::Create;
  // Declaring Create here would hide the versions in CWnd; the using declaration above keeps them
  // callable.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
  BOOL CreateIndirect(const TvxDlgTemplate& tpl, CWnd* parent = nullptr);
  // Builds the dialog from a template given in code (instead of the resource of the module).
  void SetTemplate(const TvxDlgTemplate& tpl) { m_tpl = std::make_shared<TvxDlgTemplate>(tpl); }
  // For modal dialogs. A modeless one is closed with DestroyWindow, so it must override OnOK and
  // OnCancel.
  void EndDialog(int result);
  // The controls exist but are not yet shown, so fill them here. Return TRUE to let the system set
  // the focus, FALSE after setting it yourself.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The dialog font as the dialog is made, besides the window's WM_SETFONT handler.
  using CWnd::OnSetFont;
  // An overload, not an override: it differs from the window's handler in its parameters, and the
  // using declaration above keeps that one visible.
  virtual void OnSetFont(CFont* font) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* ctl);
  void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
  // When there is a default button, the high word holds DC_HASDEFID and the low word the id. Take
  // the low word before comparing.
  DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
  // Converts dialog units to pixels in place. The dialog window must exist, because the result
  // depends on its font.
  void MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
  void SetHelpID(UINT) {}
  void BeginModalState() {}
  void EndModalState() {}
  BOOL IsModal() const { return m_modal; }
  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;
  LPCWSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  friend struct TvxDialogAccess;
  // A copy made by SetTemplate, so the caller's template may change or go away afterwards.
  std::shared_ptr<TvxDlgTemplate> m_tpl;
  bool m_modal = false;
  INT_PTR m_nModalResult = -1;
  bool CreateFromTemplate(CWnd* parent, bool modal);
};

// A dialog with a background colour of its own.
class TVX_PLATFORM_API CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;
  // May be called before the window exists: the colour is kept for later erasing, and only a
  // living window is invalidated.
  void SetBackgroundColor(COLORREF c, BOOL repaint = TRUE) {
    m_bk = c;
    m_hasBk = true;
    if (repaint && m_hWnd) Invalidate();
  }
  void SetBackgroundImage(HBITMAP, int = 0, BOOL = TRUE, BOOL = TRUE) {}
  void EnableVisualManagerStyle(BOOL = TRUE, BOOL = FALSE, const void* = nullptr) {}
  BOOL OnEraseBkgnd(CDC* dc) override;

 protected:
  COLORREF m_bk = 0;
  // Needed because the stored colour cannot say "none" by itself: 0 is black, a valid choice.
  bool m_hasBk = false;
};

// Modal-dialog bookkeeping the event stream relies on.
TVX_PLATFORM_API HWND tvx_current_modal_dialog();  // innermost modal dialog, null when none
TVX_PLATFORM_API int tvx_modal_depth();
// Runs a modal loop for a created dialog window (shown, owner disabled) until EndDialog; events come
// from the UI event source; with none left the dialog gets Cancel (and ends as IDCANCEL even when
// it refuses) and the transcript says so. Returns the EndDialog result. Each event is first offered
// to the dialog as TVXM_UIEVENT (wParam: the verb, a const std::wstring*; lParam: the arguments, a
// const std::vector<std::wstring>*): a non-zero answer took it (1 done, 2 refused), 0 leaves it to
// the UI event verbs.
#define TVXM_UIEVENT 0x7F02
// The dialog base units (pixels of 4 horizontal and 8 vertical dialog units) of a template's font
// at the screen DPI.
TVX_PLATFORM_API SIZE tvx_template_base_units(const TvxDlgTemplate& tpl);
TVX_PLATFORM_API INT_PTR tvx_run_modal_loop(HWND dlg, HWND owner);

// ---- Frame windows and the application ----------------------------------------------------------
class TVX_PLATFORM_API CFrameWnd : public CWnd {
 public:
  virtual void SetMessageText(LPCWSTR text);
  void SetMessageText(UINT id);
  virtual void RecalcLayout(BOOL = TRUE) {}
  void ShowControlBar(CWnd* bar, BOOL show, BOOL delay);
  void DockControlBar(CWnd* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
  void FloatControlBar(CWnd* bar, CPoint pt, DWORD style = 0);
  void EnableDocking(DWORD) {}
  // Gives null, so callers must test the result before using it.
  CWnd* GetActiveView() const { return nullptr; }
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // -1 means no particular command and shows the window normally; other values go to ShowWindow as
  // they are.
  void ActivateFrame(int cmd = -1) { ShowWindow(cmd == -1 ? SW_SHOW : cmd); }
  void BeginModalState() {}
  void EndModalState() {}
};

class TVX_PLATFORM_API CWinThread : public CCmdTarget {
 public:
  CWnd* m_pMainWnd = nullptr;
  // Start-up hook: an override returns FALSE when the program should not go on.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // FALSE says that there is no idle work left to do.
  virtual BOOL OnIdle(LONG) { return FALSE; }
  // TRUE means that at least one message was processed, so a loop can use it to run until the
  // queue is empty.
  virtual BOOL PumpMessage() { return tvx_pump_messages() > 0; }
  CWnd* GetMainWnd() { return m_pMainWnd; }
};

class TVX_PLATFORM_API CWinApp : public CWinThread {
 public:
  // The application derives its own class and makes one object of it, which AfxGetApp is there to
  // hand out.
  explicit CWinApp(LPCWSTR name = nullptr);
  ~CWinApp() override;
  // The two names start as empty strings and can be read without a null test, unlike the registry
  // key and profile name. These are plain pointers, so the strings must outlive the object.
  LPCWSTR m_pszAppName = L"";
  LPCWSTR m_pszExeName = L"";
  LPCWSTR m_pszRegistryKey = nullptr;
  LPCWSTR m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HICON LoadIcon(UINT id) const;
  HICON LoadIcon(LPCWSTR name) const;
  // The null instance makes the system look among its own icons, so pass one of the IDI_ names.
  HICON LoadStandardIcon(LPCWSTR name) const { return ::LoadIconW(nullptr, name); }
  HCURSOR LoadStandardCursor(LPCWSTR name) const { return ::LoadCursorW(nullptr, name); }
  HCURSOR LoadCursor(UINT) const { return ::LoadCursorW(nullptr, IDC_ARROW); }
  void DoWaitCursor(int) {}
};

TVX_PLATFORM_API CWinApp* AfxGetApp();
TVX_PLATFORM_API CWnd* AfxGetMainWnd();
TVX_PLATFORM_API HINSTANCE AfxGetInstanceHandle();
TVX_PLATFORM_API BOOL AfxRegisterClass(WNDCLASSW* wc);
// Returns the name of a window class with these properties, to be passed to Create or CreateEx.
TVX_PLATFORM_API LPCWSTR AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr,
                                             HBRUSH background = nullptr, HICON icon = nullptr);
TVX_PLATFORM_API void AfxThrowInvalidArgException();
TVX_PLATFORM_API void AfxThrowMemoryException();
TVX_PLATFORM_API void AfxThrowResourceException();
TVX_PLATFORM_API BOOL AfxInitRichEdit2();
// Reports success, so start-up code that checks the result carries on.
inline BOOL AfxEnableControlContainer() {
  return TRUE;
}

// The framework's exceptions, thrown and caught inside one module.
class TVX_PLATFORM_API CException : public CObject {
 public:
  // These exceptions are thrown as pointers to heap objects. The handler that finishes with one
  // calls Delete once and must not touch the pointer afterwards; never call it on a local object.
  void Delete() { delete this; }
  virtual BOOL GetErrorMessage(LPWSTR buf, UINT max, UINT* help = nullptr) const;
};
// These types add nothing but their identity, by which a handler selects them. Catch them ahead of
// CException, which would take them too.
class TVX_PLATFORM_API CInvalidArgException : public CException {};
class TVX_PLATFORM_API CMemoryException : public CException {};
class TVX_PLATFORM_API CResourceException : public CException {};

// Wait cursor for the span of a scope.
class CWaitCursor {
 public:
  CWaitCursor() = default;
  // The object leaves the cursor alone throughout its life, so there is nothing to restore.
  void Restore() {}
};
