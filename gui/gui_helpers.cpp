/*
 * Reads and writes the host's system variables by type, and adds a zoom to the drawing limits and
 * some drawing aids for bars and owner-drawn items. The readers share one lookup and fall back to
 * the caller's default, or to the origin for points, when a variable is missing or has another
 * type. The zoom collects the view's values through them, converts direction and target to world
 * coordinates and hands a complete view record to the host. Nothing is kept between calls.
 */
#include "gui_helpers.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "ed/curview.h"
#include "tvx_settings.h"

int Tvx_GetDynSelMode() {
  return Tvx_GetCfgCmnInt(L"DynSelMode", 1);
}

AcApDocument* Tvx_GetDocOrCurrent(AcApDocument* doc) {
  return doc ? doc : acDocManager->curDocument();
}

namespace {
bool GetVar(const wchar_t* name, resbuf& rb) {
  rb = resbuf{};
  return acedGetVar(name, &rb) == RTNORM;
}
}  // namespace

// Shorts are widened to double, but a long gives the default, unlike in Tvx_ShortVar.
double Tvx_RealVar(const wchar_t* name, double def) {
  resbuf rb;
  if (!GetVar(name, rb)) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  return def;
}

int Tvx_ShortVar(const wchar_t* name, int def) {
  resbuf rb;
  if (!GetVar(name, rb)) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  return def;
}

bool Tvx_PointVar(const wchar_t* name, ads_point out) {
  // Zeroed before the lookup, so callers that ignore the result, as Tvx_ZoomE does, still get
  // defined coordinates.
  out[0] = out[1] = out[2] = 0;
  resbuf rb;
  if (!GetVar(name, rb) || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  out[0] = rb.resval.rpoint[0];
  out[1] = rb.resval.rpoint[1];
  out[2] = rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0;
  return true;
}

void Tvx_SetShortVar(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  // The value must fit 16 bits: 40000 would arrive as -25536.
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

// A view record expects world coordinates: VIEWDIR and TARGET are taken from the current UCS into
// the world (the display system of a plan view is the world turned by the twist, which the record
// carries on its own).
void Tvx_ZoomE() {
  // The user's value is put back at the end, so any return added in between must restore it as
  // well.
  int regenMode = Tvx_ShortVar(L"REGENMODE", 1);
  Tvx_SetShortVar(L"REGENMODE", 1);

  ads_point limMin, limMax, viewDir, target;
  Tvx_PointVar(L"LIMMIN", limMin);
  Tvx_PointVar(L"LIMMAX", limMax);
  double lens = Tvx_RealVar(L"LENSLENGTH", 50);
  double twist = Tvx_RealVar(L"VIEWTWIST", 0);
  double frontZ = Tvx_RealVar(L"FRONTZ", 0);
  double backZ = Tvx_RealVar(L"BACKZ", 0);
  Tvx_PointVar(L"VIEWDIR", viewDir);
  Tvx_PointVar(L"TARGET", target);
  int viewMode = Tvx_ShortVar(L"VIEWMODE", 0);
  int tileMode = Tvx_ShortVar(L"TILEMODE", 1);
  int cvport = Tvx_ShortVar(L"CVPORT", 2);

  resbuf ucs{}, wcs{};
  // These two buffers name coordinate systems for acedTrans: 1 is the current UCS, 0 the world.
  ucs.restype = RTSHORT;
  ucs.resval.rint = 1;
  wcs.restype = RTSHORT;
  wcs.resval.rint = 0;
  ads_point dirW, targetW;
  // The fourth argument 1 converts a displacement, 0 a point. With the UCS origin moved to
  // (10,0,0), the direction (0,0,1) stays as it is while the target (0,0,0) becomes (10,0,0). If a
  // conversion fails, the unconverted values are used.
  if (acedTrans(viewDir, &ucs, &wcs, 1, dirW) != RTNORM) std::copy(viewDir, viewDir + 3, dirW);
  if (acedTrans(target, &ucs, &wcs, 0, targetW) != RTNORM) std::copy(target, target + 3, targetW);

  AcDbViewTableRecord view;
  // Limits of (0,0) and (420,297) give height 297, width 420 and centre (210,148.5).
  view.setHeight(std::fabs(limMax[1] - limMin[1]));
  view.setWidth(std::fabs(limMax[0] - limMin[0]));
  view.setCenterPoint(AcGePoint2d((limMin[0] + limMax[0]) / 2, (limMin[1] + limMax[1]) / 2));
  // Paper space proper needs both a layout (TILEMODE 0) and viewport 1; inside a floating viewport
  // CVPORT is higher and the view counts as model space.
  bool paper = tileMode == 0 && cvport == 1;
  view.setIsPaperspaceView(paper);
  view.setViewDirection(AcGeVector3d(dirW[0], dirW[1], dirW[2]));
  view.setTarget(AcGePoint3d(targetW[0], targetW[1], targetW[2]));
  view.setLensLength(lens);
  view.setViewTwist(twist);
  // Clip planes and perspective: the stand-in's view record keeps none of them; the values are
  // read so that a paper-space view keeps its clip distances at 0 as the host expects.
  (void)frontZ;
  (void)backZ;
  (void)viewMode;
  acedSetCurrentView(&view, nullptr);

  Tvx_SetShortVar(L"REGENMODE", regenMode);
}

// Both colours are system colour indexes such as COLOR_WINDOW, not RGB values. The transparent
// mode and text colour stay set in the device context for the text the caller draws next.
void Tvx_BeginOwnerDrawnItem(const DRAWITEMSTRUCT* dis, int backColor, int textColor) {
  HBRUSH brush = ::CreateSolidBrush(::GetSysColor(backColor));
  ::FillRect(dis->hDC, &dis->rcItem, brush);
  ::DeleteObject(brush);
  if (dis->itemState & ODS_FOCUS) ::DrawFocusRect(dis->hDC, &dis->rcItem);
  ::SetBkMode(dis->hDC, TRANSPARENT);
  ::SetTextColor(dis->hDC, ::GetSysColor(textColor));
}

int Tvx_CreateBarFont(CFont& font, bool large) {
  HDC screen = ::GetDC(nullptr);
  // 11 points in pixels, multiplied before the integer division: at 96 dpi 1056 / 72 gives 14, so
  // the height is -14, or -28 for the large font. Negative heights measure the characters without
  // internal leading.
  int height = -(::GetDeviceCaps(screen, LOGPIXELSY) * 11 / 72);
  ::ReleaseDC(nullptr, screen);
  if (large) height *= 2;
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  wcscpy(lf.lfFaceName, L"ＭＳ ゴシック");
  // Frees a font the object may already hold, so the same CFont can be filled again.
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
  return -height;
}
