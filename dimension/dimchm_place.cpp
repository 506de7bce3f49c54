/*
 * Works out where the leader, text and extension line lie for a given cursor position.
 * Chm_Construct does the geometry in the UCS plane, and Chm_BuildPreviewList wraps it for a drag
 * step, returning the vectors to draw. The anchor, side and angle it yields go to
 * Chm_TextTransform, which places a text created at the origin. No state is kept between calls.
 */
#include "dimchm_place.h"

#include <cmath>

#include "dim_helpers.h"
#include "geo2d.h"
#include "tvx_dimgeom.h"
#include "tvx_numeric.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcGePoint3d Along(const AcGePoint3d& from, double angle, double length) {
  return AcGePoint3d(from.x + length * std::cos(angle), from.y + length * std::sin(angle), from.z);
}

void ToAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

AcGePoint3d ToWorld(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

double Angle(const AcGePoint3d& from, const AcGePoint3d& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

// [0, pi] of an undirected direction, the remainder of 2 pi taken at 1e-6.
double FoldHalf(double angle) {
  return Tvx_LineDirAngle(angle, 6);
}

void Translation(double x, double y, double out[16]) {
  Tvx_Matrix4Identity(out);
  out[3] = x;
  out[7] = y;
}

void Rotation(double angle, double out[16]) {
  Tvx_Matrix4Identity(out);
  out[0] = std::cos(angle);
  out[1] = -std::sin(angle);
  out[4] = std::sin(angle);
  out[5] = std::cos(angle);
}

}  // namespace

bool Chm_Construct(const ChmInputs& in, const AcGePoint3d& cursor, bool worldSubLine, ChmPlacement& out) {
  const AcGePoint3d& s = in.start;
  const AcGePoint3d& e = in.end;
  int found = 0;
  // l0 is the chamfer line, l1 its perpendicular through the middle, l2 and l3 the parallel and
  // perpendicular through the cursor. So foot is the cursor dropped onto the line, and g is the
  // cursor shifted onto the middle perpendicular.
  Geo2d_Line l0{}, l1{}, l2{}, l3{};
  if (!Geo2d_LineFromPoints(s.x, s.y, e.x, e.y, &found, &l0) || !found) return false;
  AcGePoint3d mid((s.x + e.x) / 2, (s.y + e.y) / 2, 0);
  if (!Geo2d_LineAtAngleToLine(mid.x, mid.y, l0, kPi / 2, &l1)) return false;
  if (!Geo2d_LineAtAngleToLine(cursor.x, cursor.y, l0, 0.0, &l2)) return false;
  if (!Geo2d_LineAtAngleToLine(cursor.x, cursor.y, l0, kPi / 2, &l3)) return false;
  Geo2d_Point foot{}, g{};
  if (!Geo2d_IntersectLines(l0, l3, &found, &foot) || !found) return false;
  if (!Geo2d_IntersectLines(l1, l2, &found, &g) || !found) return false;

  bool centre = in.mode == kChmCentre;
  // Auto centres the leader while the foot lies between the ends. On a line from (0,0) to (10,10),
  // cursor (12,4) has foot (8,8) and is centred; (20,4) has foot (12,12) and slides. A vertical
  // line has no x range, so y is compared.
  if (in.mode == kChmAuto) {
    bool vertical = std::fabs(s.x - e.x) <= 1e-6;
    double a = vertical ? s.y : s.x, b = vertical ? e.y : e.x, f = vertical ? foot.y : foot.x;
    centre = f >= std::min(a, b) && f <= std::max(a, b);
  }
  AcGePoint3d base, bend;
  if (centre) {
    base.set(mid.x, mid.y, 0);
    bend.set(g.x, g.y, 0);
  } else {
    base.set(foot.x, foot.y, 0);
    bend = cursor;
  }
  out.slide = !centre;

  double d = base.distanceTo(bend);
  double phi = FoldHalf(Angle(s, e));
  ads_point sa, va, across;
  ToAds(s, sa);
  ToAds(bend, va);
  Tvx_RotateVector(sa, phi, va, across);
  // g1 tells on which side of the line the bend lies, and psi points to that side: at phi 45° a g1
  // of 1 gives 135°.
  int g1 = across[1] > 0 ? 1 : 0;
  double psi = Tvx_NormalizeAngle(g1 ? phi + kPi / 2 : phi - kPi / 2, 6);
  AcGePoint3d shoulderEnd;
  if (in.type == 1 || in.type == 2) {
    // A leader shorter than two arrows is stretched: with arrow 2.5, a distance of 4 becomes 6.25.
    // Type 1 then turns the shoulder away from the line, type 2 back towards it.
    if (d < 2 * in.arrow) bend = Along(base, psi, 2.5 * in.arrow);
    bool outward = in.type == 1;
    double dir = (g1 == 1) == outward ? kPi : 0.0;
    shoulderEnd = Along(bend, dir, in.shoulder);
    out.side = outward ? g1 : 1 - g1;
    out.angle = Tvx_FoldAngle(Angle(ToWorld(bend), ToWorld(shoulderEnd)), 6);
  } else {
    // The text lies along the leader, which must hold both arrow and shoulder, for example 2.5 +
    // 11.4 = 13.9.
    if (d < in.arrow + in.shoulder) bend = Along(base, psi, in.arrow + in.shoulder);
    shoulderEnd = bend;
    out.side = 1 - g1;
    out.angle = FoldHalf(Angle(ToWorld(base), ToWorld(bend)));
    if (FoldHalf(Angle(base, bend)) > kPi / 2) out.angle += kPi;
  }
  out.base = base;
  out.bend = bend;
  out.shoulderEnd = shoulderEnd;

  out.subLine = false;
  if (out.slide) {
    AcGePoint3d ws = worldSubLine ? ToWorld(s) : s, we = worldSubLine ? ToWorld(e) : e;
    AcGePoint3d wb = worldSubLine ? ToWorld(base) : base;
    double sigma = Tvx_NormalizeAngle(Angle(ws, we), 6);
    AcGePoint3d a = Along(ws, Tvx_NormalizeAngle(sigma + kPi, 6), in.extBeyond);
    AcGePoint3d z = Along(we, sigma, in.extBeyond);
    ads_point aa, pa, v;
    ToAds(a, aa);
    ToAds(wb, pa);
    Tvx_RotateVector(aa, sigma, pa, v);
    // u is the foot's position along the line, measured from a. With ends at 0 and 10, extBeyond
    // 1.25 and extOffset 0.625, a foot at 15 is past z at 11.25, so the extension runs from 11.25
    // to 15.625; a foot at 11 needs none.
    double u = v[0];
    ToAds(z, pa);
    Tvx_RotateVector(aa, sigma, pa, v);
    if (u < 0) {
      out.subLine = true;
      out.subStart = a;
      out.subEnd = Along(wb, sigma + kPi, in.extOffset);
    } else if (u > v[0]) {
      out.subLine = true;
      out.subStart = z;
      out.subEnd = Along(wb, sigma, in.extOffset);
    }
  }
  return true;
}

// Margin and gap are applied along the turned text. Side 0 starts the text h past the anchor; side
// 1 ends it h before, so width 10 and h 0.7 start it at -10.7. A type outside 0 to 2 leaves out
// unchanged.
void Chm_TextTransform(const ads_point anchor, double h, double k, double angle, double c, int type, int side,
                       double out[16]) {
  if (type < 0 || type > 2) return;
  double t[16], r[16], m[16], tmp[16];
  Translation(anchor[0], anchor[1], t);
  Rotation(angle, r);
  Tvx_Matrix4Multiply(t, r, m);
  if (side == 0) {
    Translation(h, k, tmp);
    Tvx_Matrix4Multiply(m, tmp, out);
  } else {
    double m2[16];
    Translation(-h, k, tmp);
    Tvx_Matrix4Multiply(m, tmp, m2);
    Translation(-c, 0, tmp);
    Tvx_Matrix4Multiply(m2, tmp, out);
  }
  if (anchor[2] != 0) out[11] += anchor[2];
}

resbuf* Chm_BuildPreviewList(const ChmInputs& in, const AcGePoint3d& cursor, int typePlusOne, int colour,
                             ads_point anchor, int& side, double& angle, int& drawFlag) {
  drawFlag = 0;
  ChmInputs typed = in;
  typed.type = typePlusOne - 1;
  ChmPlacement p;
  if (!Chm_Construct(typed, cursor, false, p)) return nullptr;
  ToAds(ToWorld(p.bend), anchor);
  side = p.side;
  angle = p.angle;
  ads_point b, v, e;
  ToAds(p.base, b);
  ToAds(p.bend, v);
  ToAds(p.shoulderEnd, e);
  // Points are listed in pairs, one pair for a segment, so v is repeated where the shoulder
  // starts. These points stay in UCS, unlike the anchor, and the caller owns the list.
  resbuf* list = typed.type == 0
                     ? acutBuildList(RTSHORT, colour, RT3DPOINT, b, RT3DPOINT, v, RTNONE)
                     : acutBuildList(RTSHORT, colour, RT3DPOINT, b, RT3DPOINT, v, RT3DPOINT, v, RT3DPOINT, e, RTNONE);
  if (!list) {
    acutPrintf(L"\nNULL!!!");
  } else if (p.subLine) {
    ads_point s1, s2;
    ToAds(p.subStart, s1);
    ToAds(p.subEnd, s2);
    resbuf* tail = list;
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = acutBuildList(RT3DPOINT, s1, RT3DPOINT, s2, RTNONE);
  }
  if (!list) {
    acutPrintf(L"\nads_buildlist() エラー: メモリーが足りません");
    drawFlag = -1;
    return nullptr;
  }
  drawFlag = 1;
  return list;
}
