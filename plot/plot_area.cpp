// The plot-area pick of TVX_PLOT: a command object on the common drag base, attached to the
// document's input filter, whose cursor callback draws the paper at the plot scale.
#include "plot_area.h"

#include <algorithm>

#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pArea = nullptr;

const TCHAR kAreaPrompt[] = L"出力したい領域を窓枠内に入れて,ﾏｳｽをｸﾘｯｸしてください :";

int ShortVar(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return def;
  return rb.resval.rint;
}

void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

AcGePoint3d UcsToWcs(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGePoint3d WcsToUcs(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  Tvx_WcsToUcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGePoint3d Snapped(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  Tvx_OsnapPoint(in, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// Pixel row (y) or column (x) of a UCS point in the current viewport.
POINT Pixel(const AcGePoint3d& ucs) {
  POINT px{0, 0};
  acedCoordFromWorldToPixel(acedGetWinNum(0, 0), UcsToWcs(ucs), px);
  return px;
}

}  // namespace

void Tvx_AreaMarginSides(int rotation, const int margins[4], int sides[4]) {
  int r = ((rotation % 4) + 4) % 4;
  sides[0] = margins[r];            // min x
  sides[1] = margins[(r + 3) % 4];  // min y
  sides[2] = margins[(r + 2) % 4];  // max x
  sides[3] = margins[(r + 1) % 4];  // max y
}

TvxAreaRects Tvx_AreaRects(int portrait, int lowerLeft, int rotation, double scale, double width, double height,
                           const int margins[4], const AcGePoint3d& point) {
  double along = std::max(width, height), across = std::min(width, height);
  if (portrait) std::swap(along, across);
  double dx = scale * along, dy = scale * across;
  TvxAreaRects r;
  if (lowerLeft) {
    r.paperMin = point;
    r.paperMax = AcGePoint3d(point.x + dx, point.y + dy, point.z);
  } else {
    r.paperMin = AcGePoint3d(point.x - dx / 2, point.y - dy / 2, point.z);
    r.paperMax = AcGePoint3d(point.x + dx / 2, point.y + dy / 2, point.z);
  }
  int sides[4];
  Tvx_AreaMarginSides(rotation, margins, sides);
  r.printMin = AcGePoint3d(r.paperMin.x + sides[0] * scale / 100, r.paperMin.y + sides[1] * scale / 100, point.z);
  r.printMax = AcGePoint3d(r.paperMax.x - sides[2] * scale / 100, r.paperMax.y - sides[3] * scale / 100, point.z);
  return r;
}

CFuncArea::CFuncArea(CDrag** slot, std::uint32_t options) {
  BeginJob(slot, options | 0x49);
}

CFuncArea::~CFuncArea() = default;

int CFuncArea::Run() {
  *m_ppCurrent = this;
  acutPrintf(L"\n%s", kAreaPrompt);
  ArxCmdSetText(kAreaPrompt);
  ArxCmdStep(0);
  int savedOsmode = 0;
  bool osmodeOff = false;
  if (!m_bLowerLeft) {
    int osmode = ShortVar(L"OSMODE", 0);
    if (osmode != 0 && !(osmode & 0x4000)) {
      savedOsmode = osmode;
      osmodeOff = Tvx_SetOsmode(0) == Acad::eOk;
    }
  }
  Tvx_SetRButtonCheck(36);
  m_bPicked = 0;
  do {
    m_nSampleCount = 0;
    int preview = ShortVar(L"SELECTIONPREVIEW", 0);
    SetShort(L"SELECTIONPREVIEW", 0);
    BeginDrag(L"acedEntSel", nullptr, true);
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    int rc = acedEntSel(L"ｵﾌﾞｼﾞｪｸﾄを選択 :", picked, at);
    EndDrag();
    SetShort(L"SELECTIONPREVIEW", preview);
    if (rc == RTNORM || (rc == RTERROR && ShortVar(L"ERRNO", 0) == 7)) {
      m_bPicked = 1;
      if (!m_bHaveCursor) m_ptUcs = AcGePoint3d(at[0], at[1], at[2]);
      break;
    }
    // A cancel ends the pick: repeating the wait on every cancel would never let the user out.
    if (rc == RTCAN) break;
    m_ptSnap = Snapped(m_ptUcs);
    if (ClearAppInt()) m_bAppInt = 1;
  } while (m_nSampleCount >= m_nSampleLimit);
  Tvx_ClearRButton();
  if (m_bPicked) {
    TvxAreaRects r = Tvx_AreaRects(m_bPortrait, m_bLowerLeft, m_nRotation, m_dScale, m_dWidth, m_dHeight,
                                   m_margins, UcsToWcs(m_ptUcs));
    m_ptPaper = r.paperMin;
    m_ptPrintable = r.printMin;
  }
  acedRestoreStatusBar();
  ClearGrVecs();
  if (osmodeOff && ShortVar(L"OSMODE", -1) == 0) Tvx_SetOsmode(savedOsmode);
  return m_bPicked;
}

void CFuncArea::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  AcGePoint3d ucs = WcsToUcs(point);
  if (!m_bDragging) return;
  DrawPreview(drawContext, ucs);
  m_ptUcs = ucs;
  m_bHaveCursor = 1;
}

void CFuncArea::DrawPreview(AcGiViewportDraw* drawContext, const AcGePoint3d& ucs) {
  if (!drawContext) return;
  AcGePoint3d c = Snapped(ucs);
  TvxAreaRects r = Tvx_AreaRects(m_bPortrait, m_bLowerLeft, m_nRotation, m_dScale, m_dWidth, m_dHeight, m_margins, c);
  drawContext->subEntityTraits().setColor(256);
  AcGiGeometry& g = drawContext->geometry();
  auto at = [](double x, double y, double z) { return UcsToWcs(AcGePoint3d(x, y, z)); };
  const double z = c.z;
  AcGePoint3d paper[5] = {at(r.paperMin.x, r.paperMin.y, z), at(r.paperMax.x, r.paperMin.y, z),
                          at(r.paperMax.x, r.paperMax.y, z), at(r.paperMin.x, r.paperMax.y, z),
                          at(r.paperMin.x, r.paperMin.y, z)};
  g.polyline(5, paper);
  POINT paperLo = Pixel(r.paperMin), paperHi = Pixel(r.paperMax);
  POINT printLo = Pixel(r.printMin), printHi = Pixel(r.printMax);
  AcGePoint3d p00 = at(r.printMin.x, r.printMin.y, z), p10 = at(r.printMax.x, r.printMin.y, z);
  AcGePoint3d p11 = at(r.printMax.x, r.printMax.y, z), p01 = at(r.printMin.x, r.printMax.y, z);
  // An edge on the same pixel row or column as the paper's would only thicken the outline.
  struct Edge {
    bool shown;
    AcGePoint3d a, b;
  } edges[4] = {{printLo.y != paperLo.y, p00, p10},
                {printHi.x != paperHi.x, p10, p11},
                {printHi.y != paperHi.y, p11, p01},
                {printLo.x != paperLo.x, p01, p00}};
  for (const Edge& e : edges)
    if (e.shown) {
      AcGePoint3d line[2] = {e.a, e.b};
      g.polyline(2, line);
    }
  AcGePoint3d d1[2] = {p00, p11}, d2[2] = {p01, p10};
  g.polyline(2, d1);
  g.polyline(2, d2);
}

int Tvx_PickPlotArea(int portrait, int lowerLeft, int rotation, double scale, double width, double height,
                     const int margins[4], AcGePoint3d& paperCorner, AcGePoint3d& printableCorner) {
  auto* area = new CFuncArea(&g_pArea, 0x40B);
  area->m_bPortrait = portrait;
  area->m_bLowerLeft = lowerLeft;
  area->m_nRotation = rotation;
  area->m_dScale = scale;
  area->m_dWidth = width;
  area->m_dHeight = height;
  area->m_margins[0] = margins[0];  // L
  area->m_margins[1] = margins[3];  // U
  area->m_margins[2] = margins[2];  // R
  area->m_margins[3] = margins[1];  // D
  thunk_Start_DragFilter(acDocManager->curDocument(), area);
  area->Run();
  thunk_End_DragFilter(area->m_pDoc);
  int picked = area->m_bPicked;
  if (picked) {
    paperCorner = area->m_ptPaper;
    printableCorner = area->m_ptPrintable;
  }
  delete area;
  g_pArea = nullptr;
  return picked;
}
