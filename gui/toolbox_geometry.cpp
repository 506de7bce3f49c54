// The tool box's geometry that needs no window: the large-button test, the stored position's checks,
// the tab outline and the tab advances when space is short.
#include <algorithm>
#include <cstdio>

#include "gui_helpers.h"
#include "toolbox.h"
#include "tvx_automation.h"

namespace {

// The first menu group with a toolbar collection decides.
bool AskHostForLargeButtons() {
  try {
    CTvxDispatch groups = Tvx_HostApplication().Object(L"MenuGroups");
    long count = groups.Call(L"Count").Long();
    for (long i = 0; i < count; ++i) {
      CTvxDispatch group = groups.Object(L"Item", CTvxVariant(static_cast<int>(i)));
      CTvxDispatch bars;
      try {
        bars = group.Object(L"Toolbars");
      } catch (const _com_error&) {
        continue;
      }
      return bars.Call(L"LargeButtons").Bool();
    }
  } catch (const _com_error&) {
  }
  return false;
}

int g_passDepth = 0;
int g_passAnswer = -1;  // -1 until asked within the outermost pass

}  // namespace

TvxLargeButtonsPass::TvxLargeButtonsPass() {
  ++g_passDepth;
}

TvxLargeButtonsPass::~TvxLargeButtonsPass() {
  if (--g_passDepth == 0) g_passAnswer = -1;
}

// Asked anew outside a pass: the user may switch the setting between any two paints.
bool Tvx_IsLargeToolbarButtons() {
  if (g_passDepth == 0) return AskHostForLargeButtons();
  if (g_passAnswer < 0) g_passAnswer = AskHostForLargeButtons() ? 1 : 0;
  return g_passAnswer != 0;
}

int Tvx_ClampColumns(int columns) {
  return columns < 1 ? 1 : columns > 10 ? 10 : columns;
}

bool Tvx_ParseToolBoxPosition(const TCHAR* text, int screenWidth, int screenHeight, CRect* out) {
  long l = 0, t = 0, r = 0, b = 0;
  if (!text || swscanf(text, L"%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4) return false;
  long w = r - l, h = b - t;
  if (!(29 < w && w <= screenWidth && l >= -15 && l + 15 <= screenWidth)) return false;
  if (!(59 < h && h <= screenHeight && t >= -30 && t + 30 <= screenHeight)) return false;
  if (out) *out = CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

void Tvx_TabOutline(const TvxTabGeometry& g, bool tabsLeft, int aw, int ph, int y0, CPoint pts[8]) {
  const int W = g.W, L = g.L, half = W / 2;
  const int H = std::max(L, ph + g.s12);
  if (tabsLeft) {
    int e = std::min(H, y0 + half - W + L - 1);
    int f = std::min(H, e + half);
    int gy = std::min(H, std::max(f, ph + g.s12));
    pts[0] = CPoint(aw, 0);
    pts[1] = CPoint(W, 0);
    pts[2] = CPoint(W, y0);
    pts[3] = CPoint(0, y0 + half);
    pts[4] = CPoint(0, e);
    pts[5] = CPoint(W, f);
    pts[6] = CPoint(W, gy);
    pts[7] = CPoint(aw, gy);
    return;
  }
  const int x1 = aw - W - 1;
  int e = std::min(H, y0 + half - W + L - g.s1);
  int f = std::min(H, e + half);
  int gy = std::min(H, std::max(f, ph + g.s12));
  pts[0] = CPoint(-g.s4, 0);
  pts[1] = CPoint(x1, 0);
  pts[2] = CPoint(x1, y0);
  pts[3] = CPoint(x1 + W, y0 + half);
  pts[4] = CPoint(x1 + W, e);
  pts[5] = CPoint(x1, f);
  pts[6] = CPoint(x1, gy);
  pts[7] = CPoint(-g.s4, gy);
}

int Tvx_TabAdvances(int avail, int step, const int* heights, int count, int* advances) {
  if (step * count >= avail) {
    for (int k = 0; k < count; ++k) advances[k] = step;
    return 1;
  }
  long sum = 0;
  for (int k = 0; k < count; ++k) sum += std::max(0, heights[k] - step);
  const bool ones = sum == 0;
  if (ones) sum = count;
  const long rest = avail - static_cast<long>(step) * count;
  for (int k = 0; k < count; ++k) {
    long extra = ones ? 1 : std::max(0, heights[k] - step);
    advances[k] = static_cast<int>(extra * rest / sum) + (k + 1 < count ? step : 0);
  }
  return 2;
}

