/*
 * Converts points and displacements between coordinate systems, and between pixels and the drawing
 * plane. The current view and UCS are not cached here: they are read again at each call, from the
 * current drawing's database or the system variables, so a change shows at once. For a
 * transformation both systems are first made into a frame in WCS; the point goes from the source
 * frame to WCS and from there into the target frame. The pixel functions take a shorter path, with
 * a centre and one scale for both axes.
 */
#include "ed/coords.h"

#include <cmath>

#include "db/dbdatabase.h"
#include "ed/docs.h"
#include "ed/internal.h"
#include "ed/sysvars.h"

namespace {
TvxEntityNormalHook g_normalHook = nullptr;

// Leaves the origin when the variable can't be read or is no point, so callers go on with zeros
// instead of checking for failure.
void Point(const wchar_t* var, double out[3]) {
  resbuf rb{};
  out[0] = out[1] = out[2] = 0;
  if (acedGetVar(var, &rb) == RTNORM && (rb.restype == RTPOINT || rb.restype == RT3DPOINT))
    for (int k = 0; k < 3; ++k) out[k] = rb.resval.rpoint[k];
}

void SetPoint(const wchar_t* var, const double p[3]) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  for (int k = 0; k < 3; ++k) rb.resval.rpoint[k] = p[k];
  tvx_sysvar_set_internal(var, &rb, true);
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// False, with v left as it was, for a vector too short to have a direction; this also keeps the
// division from zero.
bool Normalize(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len < 1e-12) return false;
  for (int k = 0; k < 3; ++k) v[k] /= len;
  return true;
}

// A coordinate system: origin and three unit axes, all in WCS.
struct Frame {
  double o[3] = {0, 0, 0};
  double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
};

// The arbitrary-axis algorithm of the drawing format for an extrusion direction.
Frame Ecs(const double normal[3]) {
  Frame f;
  double n[3] = {normal[0], normal[1], normal[2]};
  // A zero normal gives the world axes.
  if (!Normalize(n)) return f;
  double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
  // Near the Z axis, world Z and the normal are almost parallel and their cross product has no
  // reliable direction, so world Y is used instead. Normal (0,0,1) gives X = (1,0,0) and Y =
  // (0,1,0); normal (1,0,0) gives X = (0,1,0) and Y = (0,0,1).
  if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
    Cross(wy, n, f.x);
  } else {
    Cross(wz, n, f.x);
  }
  Normalize(f.x);
  Cross(n, f.x, f.y);
  Normalize(f.y);
  for (int k = 0; k < 3; ++k) f.z[k] = n[k];
  return f;
}

Frame Ucs() {
  Frame f;
  // The drawing's own values, as the variables read them, without the variable look-ups: every
  // point typed converts through the current UCS.
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (AcDbDatabase* db = doc ? doc->database() : nullptr) {
    AcGePoint3d o = db->ucsorg();
    AcGeVector3d x = db->ucsxdir(), y = db->ucsydir();
    for (int k = 0; k < 3; ++k) {
      f.o[k] = o[k];
      f.x[k] = x[k];
      f.y[k] = y[k];
    }
  } else {
    Point(L"UCSORG", f.o);
    Point(L"UCSXDIR", f.x);
    Point(L"UCSYDIR", f.y);
  }
  // Z is worked out, not read: it has unit length only while X and Y are unit vectors at right
  // angles.
  Cross(f.x, f.y, f.z);
  return f;
}

// The display system of the plan view (VIEWDIR along Z, VIEWTWIST rotation about it).
Frame Dcs() {
  double dir[3];
  Point(L"VIEWDIR", dir);
  Frame f = Ecs(dir);
  double twist = tvx_sysvar_real(L"VIEWTWIST");
  // The angle is in radians. Both new axes need both old ones, hence the copies x and y. With a
  // quarter turn X becomes (0,-1,0) and Y (1,0,0) in a plan view, so the world point (0,1,0) reads
  // as (-1,0,0).
  if (twist != 0) {
    double c = std::cos(twist), s = std::sin(twist);
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = c * f.x[k] - s * f.y[k];
      y[k] = s * f.x[k] + c * f.y[k];
    }
    for (int k = 0; k < 3; ++k) {
      f.x[k] = x[k];
      f.y[k] = y[k];
    }
  }
  Point(L"TARGET", f.o);
  return f;
}

// False for a null or unknown system, and *f is then untouched. Codes 2 and 3 give the same frame.
// An entity name works only once a hook is set and it knows the normal.
bool FrameOf(const resbuf* rb, Frame* f) {
  if (!rb) return false;
  if (rb->restype == RTSHORT) {
    switch (rb->resval.rint) {
      case 0:
        *f = Frame{};
        return true;
      case 1:
        *f = Ucs();
        return true;
      case 2:
      case 3:
        *f = Dcs();
        return true;
      default:
        return false;
    }
  }
  if (rb->restype == RT3DPOINT || rb->restype == RTPOINT) {
    *f = Ecs(rb->resval.rpoint);
    return true;
  }
  if (rb->restype == RTENAME) {
    double n[3];
    if (!g_normalHook || !g_normalHook(rb->resval.rlname, n)) return false;
    *f = Ecs(n);
    return true;
  }
  return false;
}
}  // namespace

void tvx_set_entity_normal_hook(TvxEntityNormalHook hook) {
  g_normalHook = hook;
}

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  Frame a, b;
  if (!pt || !result || !FrameOf(from, &a) || !FrameOf(to, &b)) return RTERROR;
  double w[3];
  // Source to WCS: the coordinates weigh the axes. A displacement has no place, so neither origin
  // takes part. With a UCS origin of (10,0,0) and world axes, the point (1,2,0) becomes (11,2,0)
  // in WCS, but the displacement stays (1,2,0).
  for (int k = 0; k < 3; ++k) w[k] = (disp ? 0 : a.o[k]) + pt[0] * a.x[k] + pt[1] * a.y[k] + pt[2] * a.z[k];
  if (!disp)
    for (int k = 0; k < 3; ++k) w[k] -= b.o[k];
  // Dot products with the axes undo a frame without inverting a matrix, which holds only for unit
  // axes at right angles.
  ads_point out = {w[0] * b.x[0] + w[1] * b.x[1] + w[2] * b.x[2],
                   w[0] * b.y[0] + w[1] * b.y[1] + w[2] * b.y[2],
                   w[0] * b.z[0] + w[1] * b.z[1] + w[2] * b.z[2]};
  ads_point_set(out, result);
  return RTNORM;
}

int acedGetCurrentUCS(AcGeMatrix3d& m) {
  Frame f = Ucs();
  m = AcGeMatrix3d();
  for (int r = 0; r < 3; ++r) {
    m.entry[r][0] = f.x[r];
    m.entry[r][1] = f.y[r];
    m.entry[r][2] = f.z[r];
    m.entry[r][3] = f.o[r];
  }
  return RTNORM;
}

int acedSetCurrentUCS(const AcGeMatrix3d& m) {
  double x[3], y[3], o[3];
  for (int r = 0; r < 3; ++r) {
    x[r] = m.entry[r][0];
    y[r] = m.entry[r][1];
    o[r] = m.entry[r][3];
  }
  // Checked before the first variable is set, so a matrix with a zero X or Y column leaves the UCS
  // unchanged. The Z column is not read; Ucs() makes Z again from X and Y.
  if (!Normalize(x) || !Normalize(y)) return RTERROR;
  SetPoint(L"UCSORG", o);
  SetPoint(L"UCSXDIR", x);
  SetPoint(L"UCSYDIR", y);
  return RTNORM;
}

void tvx_pixel_to_world(double px, double py, double* wx, double* wy) {
  double ctr[3], screen[3];
  Point(L"VIEWCTR", ctr);
  Point(L"SCREENSIZE", screen);
  double size = tvx_sysvar_real(L"VIEWSIZE", 1.0);
  // World units per pixel; 1 when the screen height is unknown, to avoid dividing by zero. With a
  // height of 700 and VIEWSIZE 70 it is 0.1: on a screen 1000 wide centred on (0,0), pixel
  // (600,250) is world (10,10), since pixel rows count downwards.
  double scale = screen[1] > 0 ? size / screen[1] : 1.0;
  *wx = ctr[0] + (px - screen[0] / 2) * scale;
  *wy = ctr[1] - (py - screen[1] / 2) * scale;
}

void tvx_world_to_pixel(double wx, double wy, double* px, double* py) {
  double ctr[3], screen[3];
  Point(L"VIEWCTR", ctr);
  Point(L"SCREENSIZE", screen);
  double size = tvx_sysvar_real(L"VIEWSIZE", 1.0);
  double scale = size > 0 ? screen[1] / size : 1.0;
  *px = screen[0] / 2 + (wx - ctr[0]) * scale;
  *py = screen[1] / 2 - (wy - ctr[1]) * scale;
}

bool acedCoordFromPixelToWorld(const POINT& pixel, AcGePoint3d& world) {
  double w[3];
  if (!acedCoordFromPixelToWorld(0, pixel, w)) return false;
  world = AcGePoint3d(w[0], w[1], w[2]);
  return true;
}

bool acedCoordFromPixelToWorld(int, POINT pixel, double world[3]) {
  if (!world) return false;
  tvx_pixel_to_world(pixel.x, pixel.y, &world[0], &world[1]);
  // A pixel has no depth; the point is put at Z = 0.
  world[2] = 0;
  return true;
}

bool acedCoordFromWorldToPixel(int windnum, const AcGePoint3d& world, POINT& pixel) {
  double w[3] = {world.x, world.y, world.z};
  return acedCoordFromWorldToPixel(windnum, w, pixel);
}

bool acedCoordFromWorldToPixel(int, const double world[3], POINT& pixel) {
  if (!world) return false;
  double px, py;
  tvx_world_to_pixel(world[0], world[1], &px, &py);
  // Rounded to the nearest pixel, not cut off: 2.6 gives 3, where a plain cast would give 2.
  pixel.x = static_cast<LONG>(std::lround(px));
  pixel.y = static_cast<LONG>(std::lround(py));
  return true;
}

int acedGetWinNum(int, int) {
  return tvx_sysvar_int(L"CVPORT", 2);
}
