#include "tvx_numeric.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

const double kTolerance[9] = {1.0, 0.1, 0.01, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

// The value with what is zero at the index made exactly 0.
double Snapped(double value, int precision) {
  return Tvx_IsNearZero(value, precision) ? 0.0 : value;
}

struct ColorName {
  const TCHAR* name;
  int index;
};
const ColorName kColorNames[] = {{L"RED", 1},  {L"YELLOW", 2},  {L"GREEN", 3}, {L"CYAN", 4},
                                 {L"BLUE", 5}, {L"MAGENTA", 6}, {L"WHITE", 7}};

bool EqualNoCase(const TCHAR* a, const TCHAR* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::towupper(*a) != std::towupper(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

double Tvx_PrecisionTolerance(int precision) {
  if (precision < 0) precision = 0;
  if (precision > 8) precision = 8;
  return kTolerance[precision];
}

bool Tvx_IsNearZero(double value, int precision) {
  return std::fabs(value) < Tvx_PrecisionTolerance(precision);
}
bool Tvx_IsNotNegative(double value, int precision) {
  return Snapped(value, precision) >= 0.0;
}
bool Tvx_IsPositive(double value, int precision) {
  return Snapped(value, precision) > 0.0;
}
bool Tvx_IsNegative(double value, int precision) {
  return Snapped(value, precision) < 0.0;
}
bool Tvx_IsNotPositive(double value, int precision) {
  return Snapped(value, precision) <= 0.0;
}

double Tvx_NormalizeAngle(double angle, int precision) {
  double r = std::fmod(angle, kTwoPi);
  if (Tvx_IsNearZero(r, precision)) return 0.0;
  if (r < 0.0) r += kTwoPi;
  return r;
}

void Tvx_RotateVector(const ads_point centre, double angle, const ads_point point, ads_point vector) {
  double c = std::cos(angle), s = std::sin(angle);
  double dx = point[X] - centre[X], dy = point[Y] - centre[Y];
  vector[X] = dx * c + dy * s;
  vector[Y] = dy * c - dx * s;
  vector[Z] = 0.0;
}

void Tvx_RotatePoint(const ads_point centre, double angle, const ads_point vector, ads_point point) {
  double c = std::cos(angle), s = std::sin(angle);
  double vx = vector[X], vy = vector[Y];
  point[X] = centre[X] + vx * c - vy * s;
  point[Y] = centre[Y] + vx * s + vy * c;
  point[Z] = 0.0;
}

// Result buffers and system variables -----------------------------------------------------------

resbuf* Tvx_FindResbuf(resbuf* list, int code) {
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == code) return rb;
  }
  return nullptr;
}

// The ACI number of a colour name of CECOLOR ("RED" 1 ... "WHITE" 7, any case), or 0; BYLAYER,
// BYBLOCK and numbers stay as CECOLOR has them (Tvx_ColorNameToIndex of tvx_colors.h converts those).
static int CecolorNameToIndex(const TCHAR* name) {
  if (!name) return 0;
  for (const ColorName& c : kColorNames) {
    if (EqualNoCase(name, c.name)) return c.index;
  }
  return 0;
}

int Tvx_GetVar(const TCHAR* name, resbuf* value) {
  int status = acedGetVar(name, value);
  if (status != RTNORM || !name || !EqualNoCase(name, L"CECOLOR")) return status;
  if (value->restype != RTSTR || !value->resval.rstring) return status;
  int index = CecolorNameToIndex(value->resval.rstring);
  if (index == 0) return status;
  TCHAR number[16];
  tvx_swprintf(number, 16, L"%d", index);
  TCHAR* replaced = acutNewString(number);
  if (!replaced) return status;
  acutDelString(value->resval.rstring);
  value->resval.rstring = replaced;
  return status;
}

void Tvx_SetCmdEcho(int* oldValue, int newValue) {
  resbuf rb;
  int old = 1;
  if (acedGetVar(L"CMDECHO", &rb) == RTNORM && rb.restype == RTSHORT) old = rb.resval.rint ? 1 : 0;
  if (oldValue) *oldValue = old;
  int wanted = newValue ? 1 : 0;
  if (wanted != old) {
    resbuf set;
    set.restype = RTSHORT;
    set.resval.rint = static_cast<short>(wanted);
    set.rbnext = nullptr;
    acedSetVar(L"CMDECHO", &set);
  }
}

int Tvx_RestoreCmdEcho(int savedValue) {
  resbuf set;
  set.restype = RTSHORT;
  set.resval.rint = static_cast<short>(savedValue ? 1 : 0);
  set.rbnext = nullptr;
  return acedSetVar(L"CMDECHO", &set);
}

// Extended data ---------------------------------------------------------------------------------

namespace {
// The first 1000 element equal to the tag (case kept), or null.
const resbuf* FindTag(const resbuf* xdata, const TCHAR* tag) {
  if (!tag) return nullptr;
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
    if (rb->restype == 1000 && rb->resval.rstring && std::wcscmp(rb->resval.rstring, tag) == 0) return rb;
  }
  return nullptr;
}
}  // namespace

bool Tvx_GetXdataText(const resbuf* xdata, const TCHAR* tag, TCHAR* out, size_t size) {
  const resbuf* found = FindTag(xdata, tag);
  if (!found) return false;
  const resbuf* next = found->rbnext;
  if (!out || size == 0) return true;
  if (!next) {
    out[0] = L'\0';
  } else if (next->restype == 1070) {
    tvx_swprintf(out, size, L"%d", static_cast<int>(next->resval.rint));
  } else if (next->restype == 1040) {
    tvx_swprintf(out, size, L"%.3f", next->resval.rreal);
  } else if ((next->restype == 1000 || next->restype == 1005 || next->restype == RTSTR) &&
             next->resval.rstring) {
    tvx_swprintf(out, size, L"%s", next->resval.rstring);
  } else {
    out[0] = L'\0';
  }
  return true;
}

bool Tvx_GetXdataPoint(const resbuf* xdata, const TCHAR* tag, ads_point point) {
  const resbuf* found = FindTag(xdata, tag);
  const resbuf* next = found ? found->rbnext : nullptr;
  if (!next || next->restype != 1010) return false;
  if (point) {
    point[X] = next->resval.rpoint[X];
    point[Y] = next->resval.rpoint[Y];
    point[Z] = next->resval.rpoint[Z];
  }
  return true;
}

// The host's application system variables are reached through acedSetVar here: OSMODE is an
// application variable, so the effect is the same.
Acad::ErrorStatus Tvx_SetOsmode(int value) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(L"OSMODE", &rb) == RTNORM ? Acad::eOk : Acad::eInvalidInput;
}
