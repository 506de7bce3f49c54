// The screen proportions kept per drawing, the view adjustment at load and FITVIEW.
#include <cmath>
#include <cstdlib>

#include "cmddlg.h"
#include "gui_commands.h"
#include "gui_helpers.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

CString RealText(double value) {
  TCHAR text[64] = L"";
  acdbRToS(value, -1, 8, text);
  return text;
}

// A stored real in the drawing's units (as acdbRToS wrote it).
double StoredReal(const TCHAR* key, const TCHAR* def) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCurStr(key, text, def);
  double value = 0;
  if (acdbDisToF(text, -1, &value) == RTNORM) return value;
  return _wtof(text);
}

double ZoomAllPercent() {
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(L"ScreenZoomAll", text, L"50");
  return _wtof(text);
}

int ClientWidth(HWND h) {
  RECT rc{};
  ::GetClientRect(h, &rc);
  return rc.right - rc.left;
}

void ZoomWindow(const double p1[2], const double p2[2]) {
  ads_point a = {p1[0], p1[1], 0}, b = {p2[0], p2[1], 0};
  acedCommandS(RTSTR, L"ZOOM", RTSTR, L"W", RTSTR, L"NON", RTPOINT, a, RTSTR, L"NON", RTPOINT, b, RTNONE);
}

}  // namespace

void Tvx_StoreScreenProportions() {
  Tvx_SetCfgCurStr(L"ScrszRatio", L"0");
  if (Tvx_ShortVar(L"CVPORT", 2) == 1) return;
  ads_point screen;
  if (!Tvx_PointVar(L"SCREENSIZE", screen) || screen[1] == 0) return;
  double ratio = screen[0] / screen[1];
  Tvx_SetCfgCurStr(L"ScrszRatio", RealText(ratio));
  Tvx_SetCfgCurStr(L"ScrszWidth", RealText(Tvx_RealVar(L"VIEWSIZE", 0) * ratio));
}

void Tvx_AdjustView(int openSettings) {
  HWND docWnd = adsw_acadDocWnd();
  HWND frame = docWnd ? ::GetParent(docWnd) : nullptr;
  HWND client = frame ? ::GetParent(frame) : nullptr;
  if (frame && client) {
    int before = ClientWidth(frame);
    bool maximised = ::IsZoomed(frame);
    if (!::GetWindow(frame, GW_HWNDNEXT) && !maximised) {
      RECT area{};
      ::GetClientRect(client, &area);
      ::MoveWindow(frame, 0, 0, area.right, area.bottom, TRUE);
    }
    int after = ClientWidth(frame);
    double z = ZoomAllPercent();
    ads_point limMin, limMax;
    double diagonal = 0;
    if (Tvx_PointVar(L"LIMMIN", limMin) && Tvx_PointVar(L"LIMMAX", limMax))
      diagonal = std::hypot(limMax[0] - limMin[0], limMax[1] - limMin[1]);
    double h = Tvx_RealVar(L"VIEWSIZE", 0);
    ads_point screen = {1, 1, 0};
    if (!Tvx_PointVar(L"SCREENSIZE", screen)) screen[0] = screen[1] = 1;
    double r = screen[1] != 0 ? screen[0] / screen[1] : 1;
    double v = std::sqrt((h * r) * (h * r) + h * h);
    double ratio = diagonal > 0 ? v / diagonal : 0;
    // The view shows clearly more or less than the whole drawing: the stored width comes back.
    bool notWhole = z == 0 || (z < 100 && (ratio <= (100 - z) / 100 + 1e-6 || ratio >= 100 / (100 - z) - 1e-6));
    if (notWhole) {
      double w = StoredReal(L"ScrszWidth", L"0");
      double u = before > 0 ? w * after / before : w;
      if (maximised && std::abs(std::floor(w) - std::floor(u)) <= 10 && CMyWindow::Exists() && before > 0) {
        RECT box{};
        ::GetWindowRect(CMyWindow::Get()->GetSafeHwnd(), &box);
        u = (before - (box.right - box.left) + 32) * w / before;
      }
      ads_point centre;
      Tvx_PointVar(L"VIEWCTR", centre);
      AcDbViewTableRecord view;
      view.setCenterPoint(AcGePoint2d(centre[0] - (w - u) / 2, centre[1]));
      view.setHeight(h);
      view.setWidth(u);
      int expert = Tvx_ShortVar(L"EXPERT", 0);
      Tvx_SetShortVar(L"EXPERT", 1);
      acedSetCurrentView(&view, nullptr);
      Tvx_SetShortVar(L"EXPERT", expert);
    } else {
      Tvx_ZoomE();
    }
  }
  if (openSettings) thunk_tvx_config();
}

void Tvx_FitViewCmd() {
  double z = ZoomAllPercent();
  double h = Tvx_RealVar(L"VIEWSIZE", 0);
  ads_point limMin, limMax;
  Tvx_PointVar(L"LIMMIN", limMin);
  Tvx_PointVar(L"LIMMAX", limMax);
  double height = limMax[1] - limMin[1];
  double r = height != 0 ? h / height : 0;
  if (z != 100 && (r < (100 - z) / 100 || r > 100 / (100 - z))) {
    double g = StoredReal(L"ScrszRatio", L"-1");
    if (g <= 0) return;
    ads_point centre;
    Tvx_PointVar(L"VIEWCTR", centre);
    double half[2] = {g * h / 2, h / 2};
    double p1[2] = {centre[0] - half[0], centre[1] - half[1]};
    double p2[2] = {centre[0] + half[0], centre[1] + half[1]};
    ZoomWindow(p1, p2);
    return;
  }
  ZoomWindow(limMin, limMax);
}

int thunk_tvx_config() {
  auto fn = Tvx_Bind<PFN_dll_tvx_config>(L"TvxCfg.arx", "dll_tvx_config", nullptr);
  return fn ? fn() : 0;
}
