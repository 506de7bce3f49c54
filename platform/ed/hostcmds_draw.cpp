// The host's drawing commands: LINE, CIRCLE, ARC, PLINE, RECTANG, POLYGON, ELLIPSE, XLINE, RAY,
// SOLID, DONUT, TEXT, DTEXT, POINT.
// Points are answered in the current UCS and stored in the world; new entities take the drawing's
// current layer, colour and line type. LINE and PLINE keep what was drawn before an Esc, as the
// host does; the other commands make nothing until their last answer.
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "db/db.h"
#include "db/units.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/input.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ed/hostcmd_util.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-10;

std::wstring Num(double v) {
  wchar_t buf[64] = L"";
  acdbRToS(v, -1, -1, buf);
  return buf;
}

// The point in the UCS (for LASTPOINT and rubber-band bases).
void SetLastPoint(const AcGePoint3d& w) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  ToUcs(w, rb.resval.rpoint);
  tvx_sysvar_set_internal(L"LASTPOINT", &rb, true);
}

// A point with keywords: RTNORM (world point), RTKWORD (*kw upper case), RTNONE, RTCAN.
int GetPt(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d* base, AcGePoint3d& out,
          std::wstring* kw = nullptr) {
  acedInitGet(flags, kws);
  ads_point b, p;
  if (base) ToUcs(*base, b);
  int rc = acedGetPoint(base ? b : nullptr, prompt, p);
  if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
  if (rc == RTKWORD && kw) {
    wchar_t buf[256] = L"";
    acedGetInput(buf);
    *kw = Upper(buf);
  }
  return rc;
}

// CECOLOR lives with the document's variables: "BYLAYER", "BYBLOCK" or a colour number.
void ApplyCurrentColor(AcDbEntity* ent) {
  std::wstring c = Upper(tvx_sysvar_string(L"CECOLOR"));
  if (c.empty()) return;
  if (c == L"BYLAYER") {
    ent->setColorIndex(256);
  } else if (c == L"BYBLOCK") {
    ent->setColorIndex(0);
  } else {
    wchar_t* end = nullptr;
    long n = std::wcstol(c.c_str(), &end, 10);
    if (*end == 0 && n >= 1 && n <= 255) ent->setColorIndex(static_cast<Adesk::UInt16>(n));
  }
}

// Appends to the current space with the drawing's current properties; the id or null.
AcDbObjectId Append(AcDbEntity* ent) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete ent;
    return id;
  }
  ent->setDatabaseDefaults(db);
  ApplyCurrentColor(ent);
  Acad::ErrorStatus es = space->appendAcDbEntity(id, ent);
  space->close();
  if (es != Acad::eOk) {
    delete ent;
    return AcDbObjectId();
  }
  ent->close();
  return id;
}

void Erase(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
    e->erase();
    e->close();
  }
}

AcGeVector3d Left(const AcGeVector3d& d) {
  return AcGeVector3d(-d.y, d.x, 0);
}
double Cross(const AcGeVector3d& a, const AcGeVector3d& b) {
  return a.x * b.y - a.y * b.x;
}
double Ang(const AcGePoint3d& c, const AcGePoint3d& p) {
  return std::atan2(p.y - c.y, p.x - c.x);
}
AcGeVector3d Rot(const AcGeVector3d& v, double a) {
  return AcGeVector3d(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z);
}

// Where the last LINE, ARC or PLINE ended and its direction there (tangent continuation).
// CIRCLERAD: the last radius of CIRCLE (a session value, not saved in the drawing).
double g_circleRad = 0;

struct Continuation {
  bool valid = false;
  AcGePoint3d end;
  AcGeVector3d dir;
} g_cont;

// A counter-clockwise arc in the world XY plane.
struct ArcGeom {
  AcGePoint3d c;
  double r = 0, a0 = 0, a1 = 0;
};

bool MakeArc(const ArcGeom& g) {
  if (!(g.r > kEps)) return false;
  // The host keeps both angles in [0, 2pi).
  auto norm = [](double a) {
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return 2 * kPi - a < 1e-12 ? 0.0 : a;
  };
  AcDbArc* arc = new AcDbArc(g.c, g.r, norm(g.a0), norm(g.a1));
  if (Append(arc).isNull()) return false;
  return true;
}

// Arc that leaves s in direction d and ends at e; the included angle is signed (ccw positive).
bool TangentArc(const AcGePoint3d& s, const AcGeVector3d& d, const AcGePoint3d& e, ArcGeom& g,
                double* sweep) {
  AcGeVector3d v = e - s, dn = d.normal();
  double h = v.dotProduct(Left(dn));
  if (std::fabs(h) < kEps || v.length() < kEps) return false;
  double rs = v.lengthSqrd() / (2 * h);
  g.c = s + Left(dn) * rs;
  g.r = std::fabs(rs);
  double th = 2 * std::atan2(Cross(dn, v), dn.dotProduct(v));
  if (sweep) *sweep = th;
  if (th > 0) {
    g.a0 = Ang(g.c, s), g.a1 = Ang(g.c, e);
  } else {
    g.a0 = Ang(g.c, e), g.a1 = Ang(g.c, s);
  }
  return true;
}

// Arc from s to e sweeping `a` radians (ccw when positive).
bool ArcByAngle(const AcGePoint3d& s, const AcGePoint3d& e, double a, ArcGeom& g) {
  if (a < 0) return ArcByAngle(e, s, -a, g);
  double c = (e - s).length();
  if (c < kEps || a < kEps || a >= 2 * kPi) return false;
  AcGePoint3d m = s + (e - s) * 0.5;
  g.c = m + Left((e - s).normal()) * ((c / 2) / std::tan(a / 2));
  g.r = (c / 2) / std::sin(a / 2);
  g.a0 = Ang(g.c, s), g.a1 = Ang(g.c, e);
  return true;
}

void NoteArcEnd(const ArcGeom& g, bool reversed) {
  // The travel ends at a1 going ccw, or at a0 going cw when the answers ran clockwise.
  double a = reversed ? g.a0 : g.a1;
  g_cont.valid = true;
  g_cont.end = g.c + AcGeVector3d(std::cos(a), std::sin(a), 0) * g.r;
  g_cont.dir =
      reversed ? AcGeVector3d(std::sin(a), -std::cos(a), 0) : AcGeVector3d(-std::sin(a), std::cos(a), 0);
}

void Cannot(const wchar_t* what) {
  tvx_transcript_append(std::wstring(L"\n") + what);
}

// ---- LINE ----

int Line() {
  std::vector<AcGePoint3d> pts;
  std::vector<AcDbObjectId> segs;
  for (;;) {
    std::wstring kw;
    AcGePoint3d p;
    if (pts.empty()) {
      int rc = GetPt(L"\n1 点目を指定: ", nullptr, 0, nullptr, p);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) {
        if (!g_cont.valid) return RTNORM;
        p = g_cont.end;
        SetLastPoint(p);
      }
      pts.push_back(p);
      continue;
    }
    bool canClose = segs.size() >= 2;
    int rc = GetPt(canClose ? L"\n次の点を指定 または [閉じる(C)/元に戻す(U)]: "
                            : L"\n次の点を指定 または [元に戻す(U)]: ",
                   canClose ? L"Close Undo" : L"Undo", 0, &pts.back(), p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD && kw[0] == L'U') {
      if (segs.empty()) {
        pts.clear();
        continue;
      }
      Erase(segs.back());
      segs.pop_back();
      pts.pop_back();
      SetLastPoint(pts.back());
      continue;
    }
    if (rc == RTKWORD) p = pts.front();  // Close
    AcDbObjectId id = Append(new AcDbLine(pts.back(), p));
    if (id.isNull()) return RTERROR;
    segs.push_back(id);
    g_cont = {true, p, (p - pts.back()).length() > kEps ? (p - pts.back()).normal() : g_cont.dir};
    pts.push_back(p);
    if (rc == RTKWORD) {
      SetLastPoint(p);
      return RTNORM;
    }
  }
}

// ---- CIRCLE ----

bool Circumcircle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcGePoint3d& ctr,
                  double& r) {
  AcGeCircArc3d arc(a, b, c);
  if (!arc.isValid()) return false;
  ctr = arc.center();
  r = arc.radius();
  return true;
}

// The centres of circles of radius r tangent to an entity (lines: parallels; circles/arcs:
// concentric circles), as a line (p, dir) or a circle (c, radius) list.
struct Offset {
  bool line;
  AcGePoint3d p;
  AcGeVector3d d;
  double r;
};

bool Offsets(AcDbObjectId id, double r, std::vector<Offset>& out, AcGePoint3d& touchRef) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  if (auto* l = AcDbLine::cast(e)) {
    AcGeVector3d d = l->endPoint() - l->startPoint();
    if (d.length() < kEps) {
      ok = false;
    } else {
      d.normalize();
      out.push_back({true, l->startPoint() + Left(d) * r, d, 0});
      out.push_back({true, l->startPoint() - Left(d) * r, d, 0});
    }
    touchRef = l->startPoint();
  } else if (auto* c = AcDbCircle::cast(e)) {
    out.push_back({false, c->center(), {}, c->radius() + r});
    if (std::fabs(c->radius() - r) > kEps)
      out.push_back({false, c->center(), {}, std::fabs(c->radius() - r)});
  } else if (auto* a = AcDbArc::cast(e)) {
    out.push_back({false, a->center(), {}, a->radius() + r});
    if (std::fabs(a->radius() - r) > kEps)
      out.push_back({false, a->center(), {}, std::fabs(a->radius() - r)});
  } else {
    ok = false;
  }
  e->close();
  return ok;
}

void Intersect(const Offset& a, const Offset& b, std::vector<AcGePoint3d>& pts) {
  if (a.line && b.line) {
    double den = Cross(a.d, b.d);
    if (std::fabs(den) < kEps) return;
    double t = Cross(b.p - a.p, b.d) / den;
    pts.push_back(a.p + a.d * t);
  } else if (a.line != b.line) {
    const Offset& l = a.line ? a : b;
    const Offset& c = a.line ? b : a;
    double t0 = (c.p - l.p).dotProduct(l.d);
    AcGePoint3d f = l.p + l.d * t0;
    double h2 = c.r * c.r - (c.p - f).lengthSqrd();
    if (h2 < -kEps) return;
    double h = std::sqrt(std::max(0.0, h2));
    pts.push_back(f + l.d * h);
    if (h > kEps) pts.push_back(f - l.d * h);
  } else {
    AcGeVector3d v = b.p - a.p;
    double d = v.length();
    if (d < kEps || d > a.r + b.r + kEps || d < std::fabs(a.r - b.r) - kEps) return;
    double x = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    double h = std::sqrt(std::max(0.0, a.r * a.r - x * x));
    AcGePoint3d m = a.p + v.normal() * x;
    pts.push_back(m + Left(v.normal()) * h);
    if (h > kEps) pts.push_back(m - Left(v.normal()) * h);
  }
}

int CircleTtr() {
  AcDbObjectId ids[2];
  AcGePoint3d picks[2];
  const wchar_t* prompts[2] = {L"\n円の 1 つ目の接点とするオブジェクトを指定: ",
                               L"\n円の 2 つ目の接点とするオブジェクトを指定: "};
  for (int i = 0; i < 2; ++i) {
    for (;;) {
      ads_name en;
      ads_point pp;
      int rc = acedEntSel(prompts[i], en, pp);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) {
        Cannot(L"オブジェクトが選択されていません。");
        continue;
      }
      acdbGetObjectId(ids[i], en);
      picks[i] = Ucs() * AcGePoint3d(pp[0], pp[1], pp[2]);
      break;
    }
  }
  double r = g_circleRad;
  std::wstring prompt = L"\n円の半径を指定";
  prompt += r > 0 ? L" <" + Num(r) + L">: " : L": ";
  double v;
  int rc = GetDist(prompt.c_str(), nullptr, RSG_NOZERO | RSG_NONEG | (r > 0 ? 0 : RSG_NONULL), &picks[1], v);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) r = v;
  std::vector<Offset> a, b;
  AcGePoint3d ref;
  if (!Offsets(ids[0], r, a, ref) || !Offsets(ids[1], r, b, ref)) {
    Cannot(L"円が存在しません。");
    return RTNORM;
  }
  std::vector<AcGePoint3d> centres;
  for (auto& x : a)
    for (auto& y : b) Intersect(x, y, centres);
  if (centres.empty()) {
    Cannot(L"円が存在しません。");
    return RTNORM;
  }
  // The host takes the solution whose tangency points lie nearest the picks.
  size_t best = 0;
  double bestScore = 1e300;
  for (size_t i = 0; i < centres.size(); ++i) {
    double s = 0;
    for (int k = 0; k < 2; ++k) {
      AcDbCurve* c = nullptr;
      if (acdbOpenObject(c, ids[k], AcDb::kForRead) != Acad::eOk) continue;
      AcGePoint3d q;
      c->getClosestPointTo(centres[i], q);
      c->close();
      s += (q - picks[k]).length();
    }
    if (s < bestScore) bestScore = s, best = i;
  }
  g_circleRad = r;
  return Append(new AcDbCircle(centres[best], AcGeVector3d::kZAxis, r)).isNull() ? RTERROR : RTNORM;
}

int Circle() {
  std::wstring kw;
  AcGePoint3d c;
  int rc;
  for (;;) {
    rc = GetPt(L"\n円の中心点を指定 または [3 点(3P)/2 点(2P)/接、接、半(T)]: ", L"3P 2P Ttr", RSG_NONULL,
               nullptr, c, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM || rc == RTKWORD) break;
  }
  if (rc == RTKWORD && kw == L"3P") {
    AcGePoint3d p[3];
    const wchar_t* prompts[3] = {L"\n円周上の 1 点目を指定: ", L"\n円周上の 2 点目を指定: ",
                                 L"\n円周上の 3 点目を指定: "};
    for (int i = 0; i < 3; ++i) {
      int r = GetPt(prompts[i], nullptr, RSG_NONULL, i ? &p[i - 1] : nullptr, p[i]);
      if (r != RTNORM) return RTCAN;
    }
    AcGePoint3d ctr;
    double rad;
    if (!Circumcircle(p[0], p[1], p[2], ctr, rad)) {
      Cannot(L"円が存在しません。");
      return RTNORM;
    }
    return Append(new AcDbCircle(ctr, AcGeVector3d::kZAxis, rad)).isNull() ? RTERROR : RTNORM;
  }
  if (rc == RTKWORD && kw == L"2P") {
    AcGePoint3d a, b;
    if (GetPt(L"\n円の直径の 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, a) != RTNORM) return RTCAN;
    for (;;) {
      if (GetPt(L"\n円の直径の 2 点目を指定: ", nullptr, RSG_NONULL, &a, b) != RTNORM) return RTCAN;
      if ((b - a).length() > kEps) break;
      Cannot(L"値は 0 以外でなければなりません。");
    }
    return Append(new AcDbCircle(a + (b - a) * 0.5, AcGeVector3d::kZAxis, (b - a).length() / 2)).isNull()
               ? RTERROR
               : RTNORM;
  }
  if (rc == RTKWORD) return CircleTtr();
  double r = g_circleRad;
  std::wstring def = r > 0 ? L" <" + Num(r) + L">: " : L": ";
  double v;
  rc = GetDist((L"\n円の半径を指定 または [直径(D)]" + def).c_str(), L"Diameter",
               RSG_NOZERO | RSG_NONEG | (r > 0 ? 0 : RSG_NONULL), &c, v, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) r = v;
  if (rc == RTKWORD) {
    std::wstring d = r > 0 ? L" <" + Num(2 * r) + L">: " : L": ";
    rc = GetDist((L"\n円の直径を指定" + d).c_str(), nullptr,
                 RSG_NOZERO | RSG_NONEG | (r > 0 ? 0 : RSG_NONULL), &c, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) r = v / 2;
  }
  g_circleRad = r;
  return Append(new AcDbCircle(c, AcGeVector3d::kZAxis, r)).isNull() ? RTERROR : RTNORM;
}

// ---- ARC ----

int FinishArc(const ArcGeom& g, bool ok, bool reversed) {
  if (!ok || !MakeArc(g)) {
    Cannot(L"円弧を作成できません。");
    return RTNORM;
  }
  NoteArcEnd(g, reversed);
  return RTNORM;
}

// Start and centre known: end point, included angle or chord length.
int ArcFromStartCentre(const AcGePoint3d& s, const AcGePoint3d& c) {
  std::wstring kw;
  AcGePoint3d e;
  int rc =
      GetPt(L"\n円弧の終点を指定 または [角度(A)/弦の長さ(L)]: ", L"Angle Length", RSG_NONULL, &c, e, &kw);
  if (rc != RTNORM && rc != RTKWORD) return RTCAN;
  ArcGeom g{c, (s - c).length(), Ang(c, s), 0};
  if (rc == RTNORM) {
    g.a1 = Ang(c, e);
    return FinishArc(g, true, false);
  }
  double v;
  if (kw[0] == L'A') {
    if (GetAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &c, v) != RTNORM) return RTCAN;
    // acedGetAngle gives [0, 2pi): a typed negative angle arrives as its complement.
    double a = v > kPi * 2 - kEps ? v - 2 * kPi : v;
    if (a > 0) {
      g.a1 = g.a0 + a;
      return FinishArc(g, true, false);
    }
    g.a1 = g.a0;
    g.a0 = g.a0 + a;
    return FinishArc(g, true, true);
  }
  if (GetDist(L"\n弦の長さを指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &s, v) != RTNORM) return RTCAN;
  if (std::fabs(v) > 2 * g.r + kEps) return FinishArc(g, false, false);
  double a = 2 * std::asin(std::min(1.0, std::fabs(v) / (2 * g.r)));
  g.a1 = g.a0 + (v > 0 ? a : 2 * kPi - a);
  return FinishArc(g, true, false);
}

int Arc() {
  std::wstring kw;
  AcGePoint3d s, m, e, c;
  int rc = GetPt(L"\n円弧の始点を指定 または [中心(C)]: ", L"Center", 0, nullptr, s, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) {
    if (!g_cont.valid) {
      Cannot(L"続ける線分または円弧がありません。");
      return RTNORM;
    }
    s = g_cont.end;
    AcGeVector3d d = g_cont.dir;
    if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &s, e) != RTNORM) return RTCAN;
    ArcGeom g;
    double sweep = 0;
    bool ok = TangentArc(s, d, e, g, &sweep);
    return FinishArc(g, ok, sweep < 0);
  }
  if (rc == RTKWORD) {
    if (GetPt(L"\n円弧の中心点を指定: ", nullptr, RSG_NONULL, nullptr, c) != RTNORM) return RTCAN;
    if (GetPt(L"\n円弧の始点を指定: ", nullptr, RSG_NONULL, &c, s) != RTNORM) return RTCAN;
    return ArcFromStartCentre(s, c);
  }
  rc = GetPt(L"\n円弧の 2 点目を指定 または [中心(C)/終点(E)]: ", L"Center End", RSG_NONULL, &s, m, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) {
    if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &m, e) != RTNORM) return RTCAN;
    AcGeCircArc3d a3(s, m, e);
    if (!a3.isValid()) return FinishArc({}, false, false);
    ArcGeom g{a3.center(), a3.radius(), 0, 0};
    bool cw = Cross(m - s, e - m) < 0;
    g.a0 = Ang(g.c, cw ? e : s), g.a1 = Ang(g.c, cw ? s : e);
    return FinishArc(g, true, cw);
  }
  if (kw[0] == L'C') {
    if (GetPt(L"\n円弧の中心点を指定: ", nullptr, RSG_NONULL, &s, c) != RTNORM) return RTCAN;
    return ArcFromStartCentre(s, c);
  }
  if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &s, e) != RTNORM) return RTCAN;
  rc = GetPt(L"\n円弧の中心点を指定 または [角度(A)/方向(D)/半径(R)]: ", L"Angle Direction Radius",
             RSG_NONULL, &e, c, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) {
    ArcGeom g{c, (s - c).length(), Ang(c, s), Ang(c, e)};
    return FinishArc(g, true, false);
  }
  double v;
  ArcGeom g;
  if (kw[0] == L'A') {
    if (GetAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &s, v) != RTNORM) return RTCAN;
    double a = v > kPi * 2 - kEps ? v - 2 * kPi : v;
    return FinishArc(g, ArcByAngle(s, e, a, g), a < 0);
  }
  if (kw[0] == L'D') {
    if (GetAngle(L"\n円弧の始点での接線方向を指定: ", nullptr, RSG_NONULL, &s, v) != RTNORM) return RTCAN;
    double sweep = 0;
    bool ok = TangentArc(s, Ucs() * AcGeVector3d(std::cos(v), std::sin(v), 0), e, g, &sweep);
    return FinishArc(g, ok, sweep < 0);
  }
  if (GetDist(L"\n円弧の半径を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &e, v) != RTNORM) return RTCAN;
  // A positive radius draws the minor arc counter-clockwise from the start, a negative one the major.
  double half = (e - s).length() / 2;
  if (std::fabs(v) < half - kEps || half < kEps) return FinishArc(g, false, false);
  double a = 2 * std::asin(std::min(1.0, half / std::fabs(v)));
  return FinishArc(g, ArcByAngle(s, e, v > 0 ? a : 2 * kPi - a, g), false);
}

// ---- PLINE ----

struct PlVertex {
  AcGePoint3d p;
  double bulge = 0, w0 = 0, w1 = 0;
};

AcDbObjectId MakePolyline(const std::vector<PlVertex>& v, bool closed) {
  if (v.size() < 2) return AcDbObjectId();
  AcDbPolyline* pl = new AcDbPolyline(static_cast<unsigned>(v.size()));
  for (unsigned i = 0; i < v.size(); ++i)
    pl->addVertexAt(i, AcGePoint2d(v[i].p.x, v[i].p.y), v[i].bulge, v[i].w0, v[i].w1);
  pl->setElevation(v[0].p.z);
  pl->setClosed(closed);
  return Append(pl);
}

int Pline() {
  std::vector<PlVertex> v;
  AcGePoint3d p;
  int rc = GetPt(L"\n始点を指定: ", nullptr, RSG_NONULL, nullptr, p);
  if (rc != RTNORM) return RTCAN;
  double w0 = tvx_sysvar_real(L"PLINEWID", 0), w1 = w0;
  tvx_transcript_append(L"\n現在の線幅は " + Num(w0));
  v.push_back({p});
  bool arcMode = false;
  AcGeVector3d dir = g_cont.valid ? g_cont.dir : AcGeVector3d(1, 0, 0);
  std::vector<AcGeVector3d> dirs{dir};  // the direction after each vertex (for undo)
  auto finish = [&](bool closed) {
    if (v.size() < 2) return;
    MakePolyline(v, closed);
    g_cont = {true, closed ? v.front().p : v.back().p, dir};
  };
  for (;;) {
    std::wstring kw;
    if (!arcMode) {
      bool canClose = v.size() >= 3;
      rc = GetPt(canClose ? L"\n次の点を指定 または [円弧(A)/閉じる(C)/半幅(H)/長さ(L)/元に戻す(U)/幅(W)]: "
                          : L"\n次の点を指定 または [円弧(A)/半幅(H)/長さ(L)/元に戻す(U)/幅(W)]: ",
                 canClose ? L"Arc Close Halfwidth Length Undo Width" : L"Arc Halfwidth Length Undo Width", 0,
                 &v.back().p, p, &kw);
    } else {
      rc = GetPt(
          L"\n円弧の終点を指定 または\n[角度(A)/中心(CE)/閉じる(CL)/方向(D)/半幅(H)/線分(L)/半径(R)/2 "
          L"点目(S)/"
          L"元に戻す(U)/幅(W)]: ",
          L"Angle CEnter CLose Direction Halfwidth Line Radius Second Undo Width", 0, &v.back().p, p, &kw);
    }
    if (rc == RTCAN) {
      finish(false);
      return RTCAN;
    }
    if (rc == RTNONE) {
      finish(false);
      return RTNORM;
    }
    if (rc == RTKWORD) {
      if (kw == L"U" || kw == L"UNDO") {
        if (v.size() > 1) {
          v.pop_back();
          dirs.pop_back();
          v.back().bulge = 0;
          dir = dirs.back();
          SetLastPoint(v.back().p);
        } else {
          Cannot(L"既に元に戻されています。");
        }
        continue;
      }
      if (kw == L"W" || kw == L"H" || kw == L"WIDTH" || kw == L"HALFWIDTH") {
        double f = kw[0] == L'H' ? 0.5 : 1.0, a;
        std::wstring which = kw[0] == L'H' ? L"半幅" : L"幅";
        int r = GetDist((L"\n始点の" + which + L"を指定 <" + Num(w1 * f) + L">: ").c_str(), nullptr,
                        RSG_NONEG, &v.back().p, a);
        if (r == RTCAN) return finish(false), RTCAN;
        double s = r == RTNORM ? a / f : w1;
        r = GetDist((L"\n終点の" + which + L"を指定 <" + Num(s * f) + L">: ").c_str(), nullptr, RSG_NONEG,
                    &v.back().p, a);
        if (r == RTCAN) return finish(false), RTCAN;
        w0 = s;
        w1 = r == RTNORM ? a / f : s;
        continue;
      }
      if (!arcMode && (kw == L"A" || kw == L"ARC")) {
        arcMode = true;
        continue;
      }
      if (arcMode && (kw == L"L" || kw == L"LINE")) {
        arcMode = false;
        continue;
      }
      if (!arcMode && (kw == L"L" || kw == L"LENGTH")) {
        double len;
        int r = GetDist(L"\n線分の長さを指定: ", nullptr, RSG_NONULL | RSG_NONEG, &v.back().p, len);
        if (r == RTCAN) return finish(false), RTCAN;
        p = v.back().p + dir * len;
        rc = RTNORM;
      } else if (kw == L"C" || kw == L"CLOSE" || kw == L"CL") {
        // Close: a straight segment back to the start (line mode) or a tangent arc (arc mode).
        if (v.size() < 2) {
          Cannot(L"閉じるには少なくとも 2 点が必要です。");
          continue;
        }
        if (arcMode) {
          ArcGeom g;
          double sweep = 0;
          if (TangentArc(v.back().p, dir, v.front().p, g, &sweep)) {
            v.back().bulge = std::tan(sweep / 4);
            dir = Rot(dir, sweep);
          }
        }
        v.back().w0 = w0, v.back().w1 = w1;
        MakePolyline(v, true);
        g_cont = {true, v.front().p, dir};
        SetLastPoint(v.front().p);
        return RTNORM;
      } else if (arcMode && (kw == L"S" || kw == L"SECOND")) {
        AcGePoint3d m, e;
        if (GetPt(L"\n円弧の 2 点目を指定: ", nullptr, RSG_NONULL, &v.back().p, m) != RTNORM)
          return finish(false), RTCAN;
        if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &m, e) != RTNORM) return finish(false), RTCAN;
        AcGeCircArc3d a3(v.back().p, m, e);
        if (!a3.isValid()) {
          Cannot(L"円弧を作成できません。");
          continue;
        }
        bool ccw = Cross(m - v.back().p, e - m) > 0;
        double a0 = Ang(a3.center(), v.back().p), a1 = Ang(a3.center(), e);
        double sweep = ccw ? std::fmod(a1 - a0 + 4 * kPi, 2 * kPi) : -std::fmod(a0 - a1 + 4 * kPi, 2 * kPi);
        v.back().bulge = std::tan(sweep / 4);
        v.back().w0 = w0, v.back().w1 = w1;
        AcGeVector3d t0 =
            ccw ? Left((v.back().p - a3.center()).normal()) : -Left((v.back().p - a3.center()).normal());
        dir = Rot(t0, sweep);
        v.push_back({e});
        dirs.push_back(dir);
        w0 = w1;
        continue;
      } else {
        Cannot(L"このオプションは使用できません。");
        continue;
      }
    }
    // A point: a line segment, or a tangent arc in arc mode.
    AcGeVector3d seg = p - v.back().p;
    if (seg.length() < kEps) continue;
    v.back().w0 = w0, v.back().w1 = w1;
    if (arcMode) {
      ArcGeom g;
      double sweep = 0;
      if (!TangentArc(v.back().p, dir, p, g, &sweep)) {
        // Straight ahead: the host draws a straight piece.
        sweep = 0;
      }
      v.back().bulge = std::tan(sweep / 4);
      dir = Rot(dir, sweep);
    } else {
      dir = seg.normal();
    }
    v.push_back({p});
    dirs.push_back(dir);
    w0 = w1;
  }
}

// ---- RECTANG ----

int Rectang() {
  AcGePoint3d a, b;
  std::wstring kw;
  for (;;) {
    int rc = GetPt(L"\n一方のコーナーを指定 または [面取り(C)/高さ(E)/フィレット(F)/厚さ(T)/幅(W)]: ",
                   L"Chamfer Elevation Fillet Thickness Width", RSG_NONULL, nullptr, a, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    Cannot(L"このオプションは使用できません。");
  }
  for (;;) {
    int rc = GetPt(L"\nもう一方のコーナーを指定 または [面積(A)/寸法(D)/回転(R)]: ",
                   L"Area Dimensions Rotation", RSG_NONULL, &a, b, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD && kw[0] == L'D') {
      double w, h;
      if (GetDist(L"\n長方形の長さを指定: ", nullptr, RSG_NONULL | RSG_NOZERO | RSG_NONEG, &a, w) != RTNORM)
        return RTCAN;
      if (GetDist(L"\n長方形の幅を指定: ", nullptr, RSG_NONULL | RSG_NOZERO | RSG_NONEG, &a, h) != RTNORM)
        return RTCAN;
      AcGePoint3d q;
      if (GetPt(L"\nもう一方のコーナーを指定: ", nullptr, RSG_NONULL, &a, q) != RTNORM) return RTCAN;
      b = a + AcGeVector3d(q.x >= a.x ? w : -w, q.y >= a.y ? h : -h, 0);
      break;
    }
    if (rc == RTKWORD) {
      Cannot(L"このオプションは使用できません。");
      continue;
    }
    if (std::fabs(b.x - a.x) < kEps || std::fabs(b.y - a.y) < kEps) {
      Cannot(L"長方形を作成できません。");
      continue;
    }
    break;
  }
  double w = tvx_sysvar_real(L"PLINEWID", 0);
  std::vector<PlVertex> v = {{a, 0, w, w},
                             {AcGePoint3d(b.x, a.y, a.z), 0, w, w},
                             {AcGePoint3d(b.x, b.y, a.z), 0, w, w},
                             {AcGePoint3d(a.x, b.y, a.z), 0, w, w}};
  return MakePolyline(v, true).isNull() ? RTERROR : RTNORM;
}

// ---- POLYGON ----

int Polygon() {
  int n = 4;
  for (;;) {
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    int v;
    int rc = acedGetInt(L"\nエッジの数を入力 <4>: ", &v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) break;
    if (v >= 3 && v <= 1024) {
      n = v;
      break;
    }
    Cannot(L"3 から 1024 の整数が必要です。");
  }
  std::wstring kw;
  AcGePoint3d c;
  int rc = GetPt(L"\nポリゴンの中心を指定 または [エッジ(E)]: ", L"Edge", RSG_NONULL, nullptr, c, &kw);
  if (rc == RTCAN) return RTCAN;
  std::vector<PlVertex> v;
  if (rc == RTKWORD) {
    AcGePoint3d a, b;
    if (GetPt(L"\nエッジの 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, a) != RTNORM) return RTCAN;
    for (;;) {
      if (GetPt(L"\nエッジの 2 点目を指定: ", nullptr, RSG_NONULL, &a, b) != RTNORM) return RTCAN;
      if ((b - a).length() > kEps) break;
      Cannot(L"値は 0 以外でなければなりません。");
    }
    AcGePoint3d p = a;
    AcGeVector3d e = b - a;
    for (int i = 0; i < n; ++i) {
      v.push_back({p});
      p = p + e;
      e = Rot(e, 2 * kPi / n);
    }
    return MakePolyline(v, true).isNull() ? RTERROR : RTNORM;
  }
  acedInitGet(0, L"Inscribed Circumscribed");
  wchar_t buf[32] = L"";
  rc = acedGetKword(L"\nオプションを入力 [内接(I)/外接(C)] <I>: ", buf);
  if (rc == RTCAN) return RTCAN;
  bool inscribed = rc == RTNONE || !*buf || Upper(buf)[0] == L'I';
  // A typed radius puts the bottom edge level; a picked point sets a vertex (inscribed) or the
  // middle of an edge (circumscribed).
  double r = 0, a0 = -kPi / 2 + kPi / n;
  for (;;) {
    AcGePoint3d p;
    std::wstring text;
    rc = GetPt(L"\n円の半径を指定: ", nullptr, RSG_NONULL | RSG_OTHER, &c, p, &text);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      r = (p - c).length();
      a0 = Ang(c, p) + (inscribed ? 0 : kPi / n);
    } else {
      wchar_t* end = nullptr;
      r = std::wcstod(text.c_str(), &end);
      if (text.empty() || *end) r = 0;
    }
    if (r > kEps) break;
    Cannot(L"値は正でなければなりません。");
  }
  double rv = inscribed ? r : r / std::cos(kPi / n);
  for (int i = 0; i < n; ++i) {
    double a = a0 + 2 * kPi * i / n;
    v.push_back({c + AcGeVector3d(std::cos(a), std::sin(a), 0) * rv});
  }
  return MakePolyline(v, true).isNull() ? RTERROR : RTNORM;
}

// ---- ELLIPSE ----

int Ellipse() {
  std::wstring kw;
  AcGePoint3d a, b, c;
  int rc = GetPt(L"\n楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)]: ", L"Arc Center", RSG_NONULL, nullptr,
                 a, &kw);
  if (rc == RTCAN) return RTCAN;
  AcGeVector3d major;
  if (rc == RTKWORD && kw[0] == L'C') {
    if (GetPt(L"\n楕円の中心を指定: ", nullptr, RSG_NONULL, nullptr, c) != RTNORM) return RTCAN;
    if (GetPt(L"\n軸の端点を指定: ", nullptr, RSG_NONULL, &c, b) != RTNORM) return RTCAN;
    major = b - c;
  } else if (rc == RTKWORD) {
    Cannot(L"このオプションは使用できません。");
    return RTNORM;
  } else {
    if (GetPt(L"\n軸のもう一方の端点を指定: ", nullptr, RSG_NONULL, &a, b) != RTNORM) return RTCAN;
    c = a + (b - a) * 0.5;
    major = b - c;
  }
  if (major.length() < kEps) {
    Cannot(L"楕円を作成できません。");
    return RTNORM;
  }
  double d;
  rc = GetDist(L"\nもう一方の軸の距離を指定 または [回転(R)]: ", L"Rotation",
               RSG_NONULL | RSG_NOZERO | RSG_NONEG, &c, d, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) {
    double t;
    if (GetAngle(L"\n長軸を中心とした回転角度を指定: ", nullptr, RSG_NONULL, nullptr, t) != RTNORM)
      return RTCAN;
    d = major.length() * std::cos(t);
  }
  double ratio = d / major.length();
  if (!(ratio > kEps)) {
    Cannot(L"楕円を作成できません。");
    return RTNORM;
  }
  if (ratio > 1) {  // the longer axis is the major one
    major = Left(major.normal()) * d;
    ratio = 1 / ratio;
  }
  return Append(new AcDbEllipse(c, AcGeVector3d::kZAxis, major, ratio)).isNull() ? RTERROR : RTNORM;
}

// ---- XLINE / RAY ----

int ThroughPoints(const AcGePoint3d& base, const AcGeVector3d* fixedDir, bool ray) {
  for (;;) {
    AcGePoint3d p;
    int rc = GetPt(L"\n通過点を指定: ", nullptr, 0, fixedDir ? nullptr : &base, p);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    AcGeVector3d dir = fixedDir ? *fixedDir : p - base;
    AcGePoint3d at = fixedDir ? p : base;
    if (dir.length() < kEps) {
      Cannot(L"点が一致しています。");
      continue;
    }
    AcDbCurve* e;
    if (ray) {
      auto* r = new AcDbRay;
      r->setBasePoint(at);
      r->setUnitDir(dir.normal());
      e = r;
    } else {
      auto* x = new AcDbXline;
      x->setBasePoint(at);
      x->setUnitDir(dir.normal());
      e = x;
    }
    if (Append(e).isNull()) return RTERROR;
  }
}

int Xline() {
  std::wstring kw;
  AcGePoint3d p;
  int rc = GetPt(L"\n点を指定 または [水平(H)/垂直(V)/角度(A)/二等分(B)/オフセット(O)]: ",
                 L"Hor Ver Ang Bisect Offset", RSG_NONULL, nullptr, p, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) return ThroughPoints(p, nullptr, false);
  AcGeVector3d ux = Ucs() * AcGeVector3d::kXAxis, uy = Ucs() * AcGeVector3d::kYAxis;
  if (kw[0] == L'H') return ThroughPoints(p, &ux, false);
  if (kw[0] == L'V') return ThroughPoints(p, &uy, false);
  if (kw[0] == L'A') {
    double a;
    if (GetAngle(L"\nXLINE の角度を入力 (0) または [参照(R)]: ", nullptr, RSG_NONULL, nullptr, a) != RTNORM)
      return RTCAN;
    AcGeVector3d d = Ucs() * AcGeVector3d(std::cos(a), std::sin(a), 0);
    return ThroughPoints(p, &d, false);
  }
  Cannot(L"このオプションは使用できません。");
  return RTNORM;
}

int Ray() {
  AcGePoint3d p;
  if (GetPt(L"\n始点を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
  return ThroughPoints(p, nullptr, true);
}

// ---- SOLID / DONUT ----

int Solid() {
  AcGePoint3d p[4];
  if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p[0]) != RTNORM) return RTCAN;
  if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p[0], p[1]) != RTNORM) return RTCAN;
  for (;;) {
    int rc = GetPt(L"\n3 点目を指定: ", nullptr, 0, &p[1], p[2]);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    rc = GetPt(L"\n4 点目を指定 または <終了>: ", nullptr, 0, &p[2], p[3]);
    if (rc == RTCAN) return RTCAN;
    bool last = rc != RTNORM;
    if (last) p[3] = p[2];
    if (Append(new AcDbSolid(p[0], p[1], p[2], p[3])).isNull()) return RTERROR;
    if (last) return RTNORM;
    p[0] = p[2];
    p[1] = p[3];
  }
}

double g_donutIn = 0.5, g_donutOut = 1.0;

int Donut() {
  double v;
  int rc = GetDist((L"\nドーナツの内側の直径を指定 <" + Num(g_donutIn) + L">: ").c_str(), nullptr, RSG_NONEG,
                   nullptr, v);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) g_donutIn = v;
  for (;;) {
    rc = GetDist((L"\nドーナツの外側の直径を指定 <" + Num(g_donutOut) + L">: ").c_str(), nullptr,
                 RSG_NONEG | RSG_NOZERO, nullptr, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) g_donutOut = v;
    if (g_donutOut > g_donutIn) break;
    Cannot(L"外側の直径は内側の直径より大きくなければなりません。");
  }
  double w = (g_donutOut - g_donutIn) / 2, rm = (g_donutOut + g_donutIn) / 4;
  for (;;) {
    AcGePoint3d c;
    rc = GetPt(L"\nドーナツの中心を指定 または <終了>: ", nullptr, 0, nullptr, c);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    std::vector<PlVertex> pv = {{c - AcGeVector3d(rm, 0, 0), 1, w, w}, {c + AcGeVector3d(rm, 0, 0), 1, w, w}};
    if (MakePolyline(pv, true).isNull()) return RTERROR;
  }
}

// ---- POINT ----

int Point() {
  tvx_transcript_append(L"\n現在の点のモード:  PDMODE=" + std::to_wstring(tvx_sysvar_int(L"PDMODE")) +
                        L"  PDSIZE=" + Num(tvx_sysvar_real(L"PDSIZE")));
  AcGePoint3d p;
  if (GetPt(L"\n点を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
  return Append(new AcDbPoint(p)).isNull() ? RTERROR : RTNORM;
}

// ---- TEXT / DTEXT ----

struct Justify {
  const wchar_t* kw;
  int h, v;
  const wchar_t* prompt;
};
const Justify kJust[] = {
    {L"LEFT", AcDb::kTextLeft, AcDb::kTextBase, L"\n文字列の始点を指定: "},
    {L"CENTER", AcDb::kTextCenter, AcDb::kTextBase, L"\n文字列の中心点を指定: "},
    {L"RIGHT", AcDb::kTextRight, AcDb::kTextBase, L"\n文字列の右端点を指定: "},
    {L"ALIGN", AcDb::kTextAlign, AcDb::kTextBase, nullptr},
    {L"MIDDLE", AcDb::kTextMid, AcDb::kTextBase, L"\n文字列の中央点を指定: "},
    {L"FIT", AcDb::kTextFit, AcDb::kTextBase, nullptr},
    {L"TL", AcDb::kTextLeft, AcDb::kTextTop, L"\n文字列の左上点を指定: "},
    {L"TC", AcDb::kTextCenter, AcDb::kTextTop, L"\n文字列の上中心点を指定: "},
    {L"TR", AcDb::kTextRight, AcDb::kTextTop, L"\n文字列の右上点を指定: "},
    {L"ML", AcDb::kTextLeft, AcDb::kTextVertMid, L"\n文字列の左中央点を指定: "},
    {L"MC", AcDb::kTextCenter, AcDb::kTextVertMid, L"\n文字列の中央中心点を指定: "},
    {L"MR", AcDb::kTextRight, AcDb::kTextVertMid, L"\n文字列の右中央点を指定: "},
    {L"BL", AcDb::kTextLeft, AcDb::kTextBottom, L"\n文字列の左下点を指定: "},
    {L"BC", AcDb::kTextCenter, AcDb::kTextBottom, L"\n文字列の下中心点を指定: "},
    {L"BR", AcDb::kTextRight, AcDb::kTextBottom, L"\n文字列の右下点を指定: "},
};

const Justify* FindJustify(const std::wstring& kw) {
  for (const auto& j : kJust)
    if (kw == j.kw || (std::wstring(j.kw).size() > 2 && kw.size() == 1 && kw[0] == j.kw[0])) return &j;
  return nullptr;
}

double g_textRotation = 0;

int TextCommand(bool dynamic) {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  AcDbObjectId style = db->textstyle();
  const Justify* just = &kJust[0];
  AcGePoint3d p, p2;
  std::wstring kw;
  for (;;) {
    {
      AcDbTextStyleTableRecord* st = nullptr;
      std::wstring name = L"Standard";
      double h = 0;
      if (acdbOpenObject(st, style, AcDb::kForRead) == Acad::eOk) {
        const ACHAR* n = nullptr;
        st->getName(n);
        if (n) name = n;
        h = st->textSize();
        st->close();
      }
      tvx_transcript_append(L"\n現在の文字スタイル:  \"" + name + L"\"  文字の高さ:  " +
                            Num(h > 0 ? h : db->textsize()));
    }
    int rc = GetPt(L"\n文字列の始点を指定 または [位置合わせオプション(J)/文字スタイル(S)]: ",
                   L"Justify Style Align Fit Center Middle Right TL TC TR ML MC MR BL BC BR", RSG_NONULL,
                   nullptr, p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    if (kw == L"S" || kw == L"STYLE") {
      wchar_t buf[256] = L"";
      int r = acedGetString(0, L"\nスタイル名を入力 または [?] <Standard>: ", buf);
      if (r == RTCAN) return RTCAN;
      if (!*buf) continue;
      AcDbTextStyleTable* tbl = nullptr;
      AcDbObjectId id;
      if (db->getTextStyleTable(tbl, AcDb::kForRead) == Acad::eOk) {
        tbl->getAt(buf, id);
        tbl->close();
      }
      if (id.isNull()) {
        Cannot((L"文字スタイル \"" + std::wstring(buf) + L"\" が見つかりません。").c_str());
      } else {
        style = id;
      }
      continue;
    }
    if (kw == L"J" || kw == L"JUSTIFY") {
      acedInitGet(RSG_NONULL, L"Left Center Right Align Middle Fit TL TC TR ML MC MR BL BC BR");
      wchar_t buf[64] = L"";
      int r = acedGetKword(
          L"\nオプションを入力 "
          L"[左寄せ(L)/中心(C)/右寄せ(R)/両端揃え(A)/中央(M)/フィット(F)/左上(TL)/上中心(TC)/"
          L"右上(TR)/左中央(ML)/中央(MC)/右中央(MR)/左下(BL)/下中心(BC)/右下(BR)]: ",
          buf);
      if (r == RTCAN) return RTCAN;
      kw = Upper(buf);
    }
    just = FindJustify(kw);
    if (!just) return RTCAN;
    if (just->prompt) {
      if (GetPt(just->prompt, nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
    } else {
      if (GetPt(L"\n文字列の基線の 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
      for (;;) {
        if (GetPt(L"\n文字列の基線の 2 点目を指定: ", nullptr, RSG_NONULL, &p, p2) != RTNORM) return RTCAN;
        if ((p2 - p).length() > kEps) break;
        Cannot(L"値は 0 以外でなければなりません。");
      }
    }
    break;
  }
  double fixed = 0;
  {
    AcDbTextStyleTableRecord* st = nullptr;
    if (acdbOpenObject(st, style, AcDb::kForRead) == Acad::eOk) {
      fixed = st->textSize();
      st->close();
    }
  }
  double height = fixed;
  bool aligned = just->h == AcDb::kTextAlign, fit = just->h == AcDb::kTextFit;
  if (fixed <= 0 && !aligned) {
    double def = db->textsize(), v;
    int r = GetDist((L"\n高さを指定 <" + Num(def) + L">: ").c_str(), nullptr, RSG_NOZERO | RSG_NONEG, &p, v);
    if (r == RTCAN) return RTCAN;
    height = r == RTNORM ? v : def;
    db->setTextsize(height);
  }
  double rot = g_textRotation;
  if (aligned || fit) {
    rot = Ang(p, p2);
  } else {
    double v;
    wchar_t buf[64] = L"";
    acdbAngToS(rot, -1, -1, buf);
    int r = GetAngle((L"\n文字列の角度を指定 <" + std::wstring(buf) + L">: ").c_str(), nullptr, 0, &p, v);
    if (r == RTCAN) return RTCAN;
    if (r == RTNORM) rot = v;
    g_textRotation = rot;
  }
  if (aligned && height <= 0) height = db->textsize();
  AcGeVector3d lineStep = Rot(AcGeVector3d(0, -1, 0), rot) * (height * 5.0 / 3.0);
  for (int line = 0;; ++line) {
    wchar_t text[1024] = L"";
    int r = acedGetString(1, L"\n文字列を入力: ", text);
    if (r == RTCAN) return RTCAN;
    if (!*text) return RTNORM;  // an empty line ends the command without a text
    AcDbText* t = new AcDbText(p, text, style, height, rot);
    t->setHorizontalMode(static_cast<AcDb::TextHorzMode>(just->h));
    t->setVerticalMode(static_cast<AcDb::TextVertMode>(just->v));
    AcDbObjectId id = Append(t);
    if (id.isNull()) return RTERROR;
    AcDbText* w = nullptr;
    if (acdbOpenObject(w, id, AcDb::kForWrite) == Acad::eOk) {
      w->setTextStyle(style);  // the drawing's defaults put the current style back
      if (just->h != AcDb::kTextLeft || just->v != AcDb::kTextBase) {
        w->setAlignmentPoint(aligned || fit ? p2 : p);
        if (aligned || fit) w->setPosition(p);
        w->adjustAlignment(db);
      }
      w->close();
    }
    if (!dynamic) return RTNORM;
    p = p + lineStep;
    p2 = p2 + lineStep;
  }
}

int Text() {
  return TextCommand(false);
}
int DText() {
  return TextCommand(true);
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"LINE", Line);
    tvx_register_host_command(L"CIRCLE", Circle);
    tvx_register_host_command(L"ARC", Arc);
    tvx_register_host_command(L"PLINE", Pline);
    tvx_register_host_command(L"RECTANG", Rectang);
    tvx_register_host_command(L"RECTANGLE", Rectang);
    tvx_register_host_command(L"POINT", Point);
    tvx_register_host_command(L"POLYGON", Polygon);
    tvx_register_host_command(L"ELLIPSE", Ellipse);
    tvx_register_host_command(L"XLINE", Xline);
    tvx_register_host_command(L"RAY", Ray);
    tvx_register_host_command(L"SOLID", Solid);
    tvx_register_host_command(L"DONUT", Donut);
    tvx_register_host_command(L"DOUGHNUT", Donut);
    tvx_register_host_command(L"TEXT", Text);
    tvx_register_host_command(L"DTEXT", DText);
  }
} g_registrar;

}  // namespace
