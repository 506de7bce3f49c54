/*
 * Turns a view record into the view variables that the coordinate functions read, after checking
 * the record, so a refused view changes nothing.
 */
#include "ed/curview.h"

#include <algorithm>

#include "ed/sysvars.h"

namespace {
// Only one of p and real is used, chosen by type: p may be null for RTREAL but must hold three
// numbers otherwise.
void SetInternal(const wchar_t* name, short type, const double* p, double real) {
  resbuf rb{};
  rb.restype = type;
  if (type == RTREAL) {
    rb.resval.rreal = real;
  } else {
    rb.resval.rpoint[0] = p[0];
    rb.resval.rpoint[1] = p[1];
    rb.resval.rpoint[2] = p[2];
  }
  tvx_sysvar_set_internal(name, &rb, true);
}
}  // namespace

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport*) {
  // Written as "not greater than zero" so that NaN is refused too.
  if (!view || !(view->height() > 0) || !(view->width() > 0)) return Acad::eInvalidInput;
  resbuf screen{};
  double aspect = 1000.0 / 700.0;
  if (acedGetVar(L"SCREENSIZE", &screen) == RTNORM && screen.resval.rpoint[1] > 0)
    aspect = screen.resval.rpoint[0] / screen.resval.rpoint[1];
  // At aspect 2, a view 10 high and 40 wide needs 40 / 2 = 20, so VIEWSIZE becomes 20.
  double size = std::max(view->height(), view->width() / aspect);
  double ctr[3] = {view->centerPoint().x, view->centerPoint().y, 0};
  SetInternal(L"VIEWCTR", RT3DPOINT, ctr, 0);
  SetInternal(L"VIEWSIZE", RTREAL, nullptr, size);
  SetInternal(L"VIEWTWIST", RTREAL, nullptr, view->viewTwist());
  SetInternal(L"LENSLENGTH", RTREAL, nullptr, view->lensLength());
  double dir[3] = {view->viewDirection().x, view->viewDirection().y, view->viewDirection().z};
  SetInternal(L"VIEWDIR", RT3DPOINT, dir, 0);
  double target[3] = {view->target().x, view->target().y, view->target().z};
  SetInternal(L"TARGET", RT3DPOINT, target, 0);
  return Acad::eOk;
}
