// The host's modifying commands: FILLET, CHAMFER, TRIM, EXTEND, ARRAY, STRETCH, LENGTHEN. Objects are picked
// with (entity, point) tokens, clicks or typed points; the geometry comes from the curve library (exact
// intersections, splits). A trimmed or filleted object keeps its handle where its kind stays the same
// (line, arc); otherwise the new pieces take its properties and extended data.
// FILLET and CHAMFER report failures only through LASTPROMPT and the transcript: the command ends
// normally with no change, as the host does.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/hostcmd_util.h"
#include "ed/internal.h"
#include "ed/stretch.h"
#include "ed/input.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ge/curve_math.h"
#include "win/keyboard.h"

namespace {
using namespace tvxhost;
using tvxge::Curve;
using tvxge::CurveType;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-10;

const wchar_t kCancelled[] = L"アプリケーション エラー: 関数がキャンセルされました";

double RealVar(const wchar_t* name) {
  return tvx_sysvar_real(name, 0);
}
int EdgeMode() {
  return tvx_sysvar_int(L"EDGEMODE", 0);
}
void SetReal(const wchar_t* name, double v) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = v;
  acedSetVar(name, &rb);
}
void SetShort(const wchar_t* name, int v) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  acedSetVar(name, &rb);
}

std::wstring Num(double v) {
  wchar_t buf[64] = L"";
  acdbRToS(v, 2, 4, buf);
  return buf;
}
std::wstring Ang(double v) {
  wchar_t buf[64] = L"";
  acdbAngToS(v, tvx_sysvar_int(L"AUNITS", 0), tvx_sysvar_int(L"AUPREC", 0), buf);
  return buf;
}

// Keyword matching as acedInitGet does it: the capitals, or a prefix reaching past the last capital
// ("mEthod": E, ME, MET...; "M" is left to "Multiple").
std::wstring MatchKw(std::wstring typed, const std::wstring& kws) {
  typed = Upper(typed);
  if (!typed.empty() && typed[0] == L'_') typed.erase(0, 1);
  if (typed.empty()) return L"";
  size_t i = 0;
  while (i < kws.size()) {
    size_t j = kws.find(L' ', i);
    if (j == std::wstring::npos) j = kws.size();
    std::wstring kw = kws.substr(i, j - i);
    i = j + 1;
    if (kw.empty()) continue;
    std::wstring caps;
    size_t reach = 0;  // the prefix must be at least this long
    for (size_t k = 0; k < kw.size(); ++k)
      if (std::iswupper(kw[k])) caps += kw[k], reach = k + 1;
    std::wstring up = Upper(kw);
    if (typed == caps || (typed.size() >= std::max<size_t>(reach, 1) && typed.size() <= up.size() &&
                          up.compare(0, typed.size(), typed) == 0))
      return up;
  }
  return L"";
}

// One object pick with keywords: RTNORM (id and pick point, WCS), RTKWORD (*kw upper case), RTNONE
// for Enter, RTCAN. A bad answer asks again; so does a miss, unless `missIsPoint`: then RTNORM with a
// null id and the point (TRIM starts a window there).
int PickObj(const std::wstring& prompt, const std::wstring& kws, AcDbObjectId& id, AcGePoint3d& pt,
            std::wstring* kw, bool missIsPoint = false) {
  for (;;) {
    std::wstring text;
    double p[3] = {0, 0, 0};
    TvxEvent ev;
    int rc = tvx_input_answer(prompt, false, &text, p, &ev);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNONE;
    if (rc == RTENAME) {
      ads_name n = {ev.name[0], ev.name[1]};
      if (acdbGetObjectId(id, n) != Acad::eOk) continue;
      pt = Ucs() * AcGePoint3d(ev.point[0], ev.point[1], ev.point[2]);
      return RTNORM;
    }
    if (rc == RTKWORD) {
      std::wstring k = MatchKw(text, kws);
      if (!k.empty()) {
        if (kw) *kw = k;
        return RTKWORD;
      }
      std::wstring up = Upper(text);
      if (up == L"NON" || up == L"NONE" || up == L"_NON" || up == L"_NONE")
        continue;  // typed points never snap
      if (!tvx_parse_point(text, p)) {
        tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
        continue;
      }
    } else if (rc != RTNORM) {
      continue;
    }
    ads_name ss;
    if (acedSSGet(nullptr, p, nullptr, nullptr, ss) == RTNORM) {
      ads_name e;
      bool ok = acedSSName(ss, 0, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk;
      acedSSFree(ss);
      if (ok) {
        pt = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
        return RTNORM;
      }
    }
    if (missIsPoint) {
      id = AcDbObjectId::kNull;
      pt = AcGePoint3d(p[0], p[1], p[2]);  // UCS, for the window that starts there
      return RTNORM;
    }
    tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  }
}

// The steps of one command that its own Undo option takes back one at a time. Each step runs in a
// transaction that stays open (nested in the earlier ones) until the command ends; then all are
// committed into the command's undo group, so U still takes the whole command back. Settings
// changed between steps (FILLETRAD, CHAMFERA...) stay as they are when a step is taken back.
class Steps {
 public:
  Steps() {
    if (AcDbDatabase* db = CurDb()) tm_ = db->transactionManager();
  }
  ~Steps() {
    for (; tm_ && open_ > 0; --open_) tm_->endTransaction();
  }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  void Begin() {
    if (!tm_) return;
    tm_->startTransaction();
    ++open_;
  }
  // Ends the step begun last: kept when it changed something, else dropped (a failed step may have
  // changed part of the drawing: that part goes back).
  void End(bool changed) {
    if (changed || !tm_ || open_ == 0) return;
    tm_->abortTransaction();
    --open_;
  }
  // Takes back the last step; false when there is none.
  bool Undo() {
    if (!tm_ || open_ == 0) return false;
    static const wchar_t* const kKept[] = {L"FILLETRAD", L"CHAMFERA", L"CHAMFERB", L"CHAMFERC", L"CHAMFERD"};
    double keep[5];
    for (int i = 0; i < 5; ++i) keep[i] = tvx_sysvar_real(kKept[i], 0);
    tm_->abortTransaction();
    --open_;
    for (int i = 0; i < 5; ++i)
      if (tvx_sysvar_real(kKept[i], 0) != keep[i]) SetReal(kKept[i], keep[i]);
    return true;
  }

 private:
  AcDbTransactionManager* tm_ = nullptr;
  int open_ = 0;
};

// The host's answer to U inside a command: the last step goes, or there is nothing left to take back.
void UndoStep(Steps& steps) {
  if (!steps.Undo()) tvx_transcript_append(L"\nコマンドはすべて元に戻されました。");
}

bool GetCurve(AcDbObjectId id, Curve& c) {
  AcDbCurve* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = e->tvxCurve(c);
  e->close();
  return ok;
}

bool Straight(const Curve& c) {
  return c.type() == CurveType::kLineSeg || c.type() == CurveType::kXline || c.type() == CurveType::kRay;
}
bool Round(const Curve& c) {
  return c.type() == CurveType::kArc || c.type() == CurveType::kCircle;
}
AcGeVector3d Dir(const Curve& c) {
  if (c.type() == CurveType::kLineSeg) return (c.endPoint() - c.startPoint()).normal();
  return c.majorAxis().normal();
}
AcGePoint3d Base(const Curve& c) {
  return c.type() == CurveType::kLineSeg ? c.startPoint() : c.center();
}
double Angle(const AcGePoint3d& c, const AcGePoint3d& p) {
  double a = std::atan2(p.y - c.y, p.x - c.x);
  return a < 0 ? a + 2 * kPi : a;
}
double Norm(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  if (2 * kPi - a < 1e-12) a = 0;
  return a;
}

// Appends an entity to the current space; false (and deleted) when that fails.
bool Append(AcDbEntity* e) {
  AcDbDatabase* db = CurDb();
  if (!db) {
    delete e;
    return false;
  }
  if (AppendToSpace(db->currentSpaceId(), e) != Acad::eOk) return false;
  e->close();
  return true;
}

// A new entity made from a curve, carrying the properties and extended data of `from`.
AcDbCurve* MakeEntity(const Curve& c) {
  AcDbCurve* e = tvxCurveToEntity(c);
  if (auto* a = AcDbArc::cast(e)) {  // the host keeps arc angles in [0, 2pi)
    a->setStartAngle(Norm(a->startAngle()));
    a->setEndAngle(Norm(a->endAngle()));
  }
  return e;
}

bool AppendLike(const Curve& c, const AcDbEntity* from) {
  AcDbCurve* e = MakeEntity(c);
  if (!e) return false;
  e->setPropertiesFrom(from);
  if (resbuf* xd = from->xData()) {
    e->setXData(xd);
    acutRelRb(xd);
  }
  return Append(e);
}

// Gives entity `id` the geometry of curve c: in place for the same kind (line, arc, ray), else a new
// entity replaces it.
bool Reshape(AcDbObjectId id, const Curve& c) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (auto* l = AcDbLine::cast(e); l && c.type() == CurveType::kLineSeg) {
    l->setStartPoint(c.startPoint());
    l->setEndPoint(c.endPoint());
  } else if (auto* a = AcDbArc::cast(e); a && c.type() == CurveType::kArc) {
    a->setCenter(c.center());
    a->setRadius(c.radius());
    a->setStartAngle(Norm(c.startParam()));
    a->setEndAngle(Norm(c.endParam()));
  } else if (auto* r = AcDbRay::cast(e); r && c.type() == CurveType::kRay) {
    r->setBasePoint(c.center());
    r->setUnitDir(c.majorAxis());
  } else {
    bool ok = AppendLike(c, e);
    if (ok) e->erase();
    e->close();
    return ok;
  }
  e->close();
  return true;
}

// ---- FILLET / CHAMFER ----

// The part of a straight object on the picked side of corner point `at`, cut at distance t from
// it: the far end is kept. Returns false when the object does not reach that far (too short).
bool CutStraight(const Curve& c, const AcGePoint3d& at, const AcGeVector3d& u, double t, Curve& out) {
  AcGePoint3d cut = at + u * t;
  if (c.type() == CurveType::kXline) {
    out = Curve::ray(cut, u);
    return true;
  }
  if (c.type() == CurveType::kRay) {
    if (Dir(c).dotProduct(u) > 0) {
      AcGePoint3d b = c.center();
      if ((b - at).dotProduct(u) > t + 1e-9) return false;  // the ray starts beyond the cut
      out = Curve::ray(cut, u);
      return true;
    }
    double far = (c.center() - at).dotProduct(u);
    if (far < t - 1e-9) return false;
    out = Curve::lineSeg(c.center(), cut);
    return true;
  }
  AcGePoint3d s = c.startPoint(), e = c.endPoint();
  double ds = (s - at).dotProduct(u), de = (e - at).dotProduct(u);
  if (std::max(ds, de) < t - 1e-9) return false;
  out = ds >= de ? Curve::lineSeg(s, cut) : Curve::lineSeg(cut, e);
  return true;
}

// The side of the corner (unit direction) on which a straight object was picked.
AcGeVector3d PickSide(const Curve& c, const AcGePoint3d& at, const AcGePoint3d& pick) {
  AcGeVector3d d = Dir(c);
  double s = (pick - at).dotProduct(d);
  if (std::fabs(s) < 1e-9 && c.type() == CurveType::kLineSeg) {
    // Picked at the corner itself: the side holding the longer part.
    s = (c.startPoint() - at).dotProduct(d) + (c.endPoint() - at).dotProduct(d);
  }
  return s >= 0 ? d : -d;
}

// An arc trimmed or extended to point `to` (on its circle): the part holding the pick is kept.
Curve CutArc(const Curve& c, const AcGePoint3d& to, const AcGePoint3d& pick) {
  AcGePoint3d ctr = c.center();
  if (c.type() == CurveType::kCircle) return c;
  double a0 = Norm(c.startParam()), a1 = Norm(c.endParam());
  double at = Angle(ctr, to), ap = Angle(ctr, pick);
  auto inside = [&](double a, double from, double to2) {  // a on the ccw sweep from..to2
    return Norm(a - from) <= Norm(to2 - from) + 1e-12;
  };
  bool toInside = inside(at, a0, a1);
  bool keepStart;  // keep the arc from its start to `to`
  if (toInside) {
    keepStart = inside(ap, a0, at);
  } else {
    // Off the arc: move the end that is nearer round the circle.
    double dStart = std::min(Norm(a0 - at), Norm(at - a0)), dEnd = std::min(Norm(a1 - at), Norm(at - a1));
    keepStart = dEnd <= dStart;
  }
  double s = keepStart ? a0 : at, e = keepStart ? at : a1;
  if (Norm(e - s) < 1e-12) e = s + 2 * kPi;
  double ee = s + Norm(e - s);
  return Curve::arc(ctr, c.normal(), c.radius(), s, ee);
}

// The fillet arc from t1 to t2 about c, the sweep under a half turn (the corner's side).
Curve FilletArc(const AcGePoint3d& c, double r, const AcGePoint3d& t1, const AcGePoint3d& t2) {
  double a1 = Angle(c, t1), a2 = Angle(c, t2);
  if (Norm(a2 - a1) > kPi) std::swap(a1, a2);
  return Curve::arc(c, AcGeVector3d::kZAxis, r, a1, a1 + Norm(a2 - a1));
}

struct Corner {
  bool ok = false;
  std::wstring error;
  Curve c1, c2;  // the objects after trimming
  bool haveArc = false;
  Curve arc;  // fillet arc, or chamfer line
};

// What a corner is made with: a fillet radius, or chamfer distances (by two distances, or by a length
// on the first object and an angle from it).
struct CornerSpec {
  bool chamfer = false;
  double r = 0;
  bool byAngle = false;
  double d1 = 0, d2 = 0;  // distances, or length and angle (radians)
};

CornerSpec CurrentSpec(bool chamfer) {
  CornerSpec s;
  s.chamfer = chamfer;
  if (!chamfer) {
    s.r = tvx_sysvar_real(L"FILLETRAD", 0);
  } else if (tvx_sysvar_int(L"CHAMMODE", 0) == 1) {
    s.byAngle = true;
    s.d1 = RealVar(L"CHAMFERC");
    s.d2 = RealVar(L"CHAMFERD");
  } else {
    s.d1 = RealVar(L"CHAMFERA");
    s.d2 = RealVar(L"CHAMFERB");
  }
  return s;
}

// How far from a corner of interior angle theta each leg is cut; false when a chamfer angle leaves
// no triangle to cut.
bool CutLengths(const CornerSpec& s, double theta, double& t1, double& t2) {
  if (!s.chamfer) {
    t1 = t2 = s.r < kEps ? 0 : s.r / std::tan(theta / 2);
    return true;
  }
  if (!s.byAngle) {
    t1 = s.d1, t2 = s.d2;
    return true;
  }
  double third = kPi - theta - s.d2;  // the triangle's angle at the second leg
  if (third <= kEps) return false;
  t1 = s.d1;
  t2 = s.d1 * std::sin(s.d2) / std::sin(third);
  return true;
}

// Fillet or chamfer of two straight objects.
Corner StraightCorner(const Curve& c1, const AcGePoint3d& p1, const Curve& c2, const AcGePoint3d& p2,
                      const CornerSpec& spec) {
  Corner k;
  Curve x1 = Curve::xline(Base(c1), Dir(c1)), x2 = Curve::xline(Base(c2), Dir(c2));
  auto pts = tvxge::intersect(x1, x2, tvxge::Extend::kExtendBoth);
  if (pts.empty()) {
    k.error = kCancelled;  // parallel or collinear
    return k;
  }
  AcGePoint3d at = pts[0];
  AcGeVector3d u1 = PickSide(c1, at, p1), u2 = PickSide(c2, at, p2);
  double theta = u1.angleTo(u2);
  bool chamfer = spec.chamfer;
  const wchar_t* tooLarge = chamfer ? L"距離 が大きすぎます" : L"半径 が大きすぎます";
  double t1, t2;
  if (!CutLengths(spec, theta, t1, t2) || !CutStraight(c1, at, u1, t1, k.c1) ||
      !CutStraight(c2, at, u2, t2, k.c2)) {
    k.error = tooLarge;
    return k;
  }
  AcGePoint3d q1 = at + u1 * t1, q2 = at + u2 * t2;
  if (chamfer && (q1 - q2).length() > kEps) {
    k.haveArc = true;
    k.arc = Curve::lineSeg(q1, q2);
  } else if (!chamfer && spec.r >= kEps) {
    AcGePoint3d ctr = at + (u1 + u2).normal() * (spec.r / std::sin(theta / 2));
    k.haveArc = true;
    k.arc = FilletArc(ctr, spec.r, q1, q2);
  }
  k.ok = true;
  return k;
}

// The curves at distance r from an object (unbounded: lines as construction lines, arcs as circles).
std::vector<Curve> OffsetSet(const Curve& c, double r) {
  std::vector<Curve> out;
  if (Straight(c)) {
    AcGeVector3d n = Dir(c).crossProduct(AcGeVector3d::kZAxis).normal();
    out.push_back(Curve::xline(Base(c) + n * r, Dir(c)));
    out.push_back(Curve::xline(Base(c) - n * r, Dir(c)));
  } else {
    out.push_back(Curve::circle(c.center(), AcGeVector3d::kZAxis, c.radius() + r));
    if (c.radius() - r > kEps) out.push_back(Curve::circle(c.center(), AcGeVector3d::kZAxis, c.radius() - r));
  }
  return out;
}

AcGePoint3d Foot(const Curve& c, const AcGePoint3d& p) {
  if (Straight(c)) return Base(c) + Dir(c) * (p - Base(c)).dotProduct(Dir(c));
  AcGeVector3d v = p - c.center();
  if (v.length() < kEps) return c.startPoint();
  return c.center() + v.normal() * c.radius();
}

Curve Trimmed(const Curve& c, const AcGePoint3d& to, const AcGePoint3d& pick) {
  if (Round(c)) return CutArc(c, to, pick);
  Curve out = c;
  AcGeVector3d u = PickSide(c, to, pick);
  CutStraight(c, to, u, 0, out);
  return out;
}

// Fillet involving an arc or circle: the centre where the offsets meet nearest the picks.
Corner RoundCorner(const Curve& c1, const AcGePoint3d& p1, const Curve& c2, const AcGePoint3d& p2, double r) {
  Corner k;
  AcGePoint3d f1 = Foot(c1, p1), f2 = Foot(c2, p2);
  double best = std::numeric_limits<double>::max();
  AcGePoint3d t1, t2, ctr;
  auto consider = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
    double s = (a - f1).length() + (b - f2).length();
    if (s < best) best = s, t1 = a, t2 = b, ctr = c;
  };
  if (r < kEps) {
    Curve u1 = Round(c1) ? Curve::circle(c1.center(), AcGeVector3d::kZAxis, c1.radius())
                         : Curve::xline(Base(c1), Dir(c1));
    Curve u2 = Round(c2) ? Curve::circle(c2.center(), AcGeVector3d::kZAxis, c2.radius())
                         : Curve::xline(Base(c2), Dir(c2));
    for (const auto& p : tvxge::intersect(u1, u2, tvxge::Extend::kExtendBoth)) consider(p, p, p);
  } else {
    for (const auto& o1 : OffsetSet(c1, r))
      for (const auto& o2 : OffsetSet(c2, r))
        for (const auto& c : tvxge::intersect(o1, o2, tvxge::Extend::kExtendBoth))
          consider(Foot(c1, c), Foot(c2, c), c);
  }
  if (best == std::numeric_limits<double>::max()) {
    k.error = r < kEps ? kCancelled : L"半径 が大きすぎます";
    return k;
  }
  k.c1 = Trimmed(c1, t1, p1);
  k.c2 = Trimmed(c2, t2, p2);
  if (r >= kEps) {
    k.haveArc = true;
    k.arc = FilletArc(ctr, r, t1, t2);
  }
  k.ok = true;
  return k;
}

// Shared by FILLET and CHAMFER once both objects are picked; true when the drawing changed.
bool MakeCorner(AcDbObjectId id1, const AcGePoint3d& p1, AcDbObjectId id2, const AcGePoint3d& p2,
                const CornerSpec& spec) {
  bool chamfer = spec.chamfer;
  Curve c1, c2;
  bool supported = GetCurve(id1, c1) && GetCurve(id2, c2) && (Straight(c1) || Round(c1)) &&
                   (Straight(c2) || Round(c2)) && !(chamfer && (!Straight(c1) || !Straight(c2)));
  if (!supported || id1 == id2) {
    SayLast(kCancelled);
    return false;
  }
  for (AcDbObjectId id : {id1, id2}) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
    bool locked = IsLocked(e);
    e->close();
    if (locked) {
      tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
      return false;
    }
  }
  Corner k = chamfer || (Straight(c1) && Straight(c2)) ? StraightCorner(c1, p1, c2, p2, spec)
                                                       : RoundCorner(c1, p1, c2, p2, spec.r);
  if (!k.ok) {
    SayLast(k.error);
    return false;
  }
  AcDbEntity* e1 = nullptr;
  if (acdbOpenObject(e1, id1, AcDb::kForRead) != Acad::eOk) return false;
  AcDbEntity* props = nullptr;
  AcDbEntity* e2 = nullptr;
  if (acdbOpenObject(e2, id2, AcDb::kForRead) == Acad::eOk) {
    if (e2->layerId() == e1->layerId()) props = e1;
  }
  AcDbCurve* newPiece = k.haveArc ? MakeEntity(k.arc) : nullptr;
  if (newPiece) {
    if (props) {
      newPiece->setPropertiesFrom(props);
    } else {
      newPiece->setDatabaseDefaults(CurDb());
    }
  }
  if (e2) e2->close();
  e1->close();
  bool changed = false;
  // TRIMMODE 0 leaves the objects as they are and only adds the arc or line.
  if (tvx_sysvar_int(L"TRIMMODE", 1) != 0) {
    if (!Round(c1) || c1.type() == CurveType::kArc) changed = Reshape(id1, k.c1) || changed;
    if (!Round(c2) || c2.type() == CurveType::kArc) changed = Reshape(id2, k.c2) || changed;
  }
  if (newPiece) changed = Append(newPiece) || changed;
  return changed;
}

int TrimModeOption() {
  acedInitGet(0, L"Trim No");
  wchar_t buf[32] = L"";
  int rc =
      acedGetKword(L"\nトリム モードのオプションを入力 [トリムする(T)/トリムしない(N)] <トリムする>: ", buf);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) SetShort(L"TRIMMODE", Upper(buf)[0] == L'N' ? 0 : 1);
  return RTNORM;
}

struct PlVertex {
  AcGePoint2d p;
  double bulge = 0, w0 = 0, w1 = 0;
};

struct PlCorners {
  std::vector<PlVertex> out;
  int done = 0, tooShort = 0;
  bool changed = false;
};

// An arc segment between two straight segments that converge towards it is a fillet made before:
// FILLET takes it away (the two lines meet again) and rounds the corner anew, so radius 0 gives the
// sharp corner back. Returns how many were taken away.
int RemoveFilletArcs(std::vector<PlVertex>& v, bool closed) {
  int removed = 0;
  for (bool again = true; again;) {
    again = false;
    size_t n = v.size();
    if (n < 4 && !(closed && n >= 3)) break;
    for (size_t i = 0; i < n; ++i) {
      if (v[i].bulge == 0) continue;
      if (!closed && (i < 1 || i + 3 > n)) continue;  // segments i-1 and i+1 must exist
      size_t prev = (i + n - 1) % n, next = (i + 1) % n, after = (i + 2) % n;
      if (v[prev].bulge != 0 || v[next].bulge != 0) continue;
      AcGeVector2d da = v[i].p - v[prev].p, db = v[after].p - v[next].p;
      double cross = da.x * db.y - da.y * db.x;
      if (da.length() < kEps || db.length() < kEps || std::fabs(cross) < 1e-12 * da.length() * db.length())
        continue;
      AcGeVector2d w = v[next].p - v[prev].p;
      AcGePoint2d c = v[prev].p + da * ((w.x * db.y - w.y * db.x) / cross);
      if ((c - v[i].p).dotProduct(da) < -1e-9 || (v[next].p - c).dotProduct(db) < -1e-9) continue;
      v[i] = PlVertex{c, 0, v[next].w0, v[next].w1};
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(next));
      ++removed;
      again = true;
      break;
    }
  }
  return removed;
}

// Every corner of a polyline between two straight segments gets the fillet arc (a bulged segment) or
// the chamfer segment (the first distance on the segment before the vertex); a corner whose segments
// are too short for it stays as it is.
PlCorners CornerVertices(std::vector<PlVertex> in, bool closed, const CornerSpec& spec) {
  PlCorners res;
  if (!spec.chamfer) res.changed = RemoveFilletArcs(in, closed) > 0;
  size_t n = in.size();
  // How much of segment k (vertex k to k+1) the corners at its start / its end use.
  std::vector<double> usedStart(n, 0), usedEnd(n, 0), cutIn(n, 0), cutOut(n, 0);
  std::vector<bool> corner(n, false);
  for (size_t i = 0; i < n && n >= 3; ++i) {
    if (!closed && (i == 0 || i == n - 1)) continue;
    size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    if (in[prev].bulge != 0 || in[i].bulge != 0) continue;
    AcGeVector2d a = in[prev].p - in[i].p, b = in[next].p - in[i].p;
    double la = a.length(), lb = b.length();
    if (la < kEps || lb < kEps) continue;
    double theta = a.angleTo(b);
    if (theta < 1e-9 || kPi - theta < 1e-9) continue;  // straight on or folded back
    double t1, t2;
    if (!CutLengths(spec, theta, t1, t2) || t1 > la - usedStart[prev] + 1e-9 || t2 > lb - usedEnd[i] + 1e-9) {
      ++res.tooShort;
      continue;
    }
    if (spec.chamfer && (t1 < kEps || t2 < kEps)) continue;  // nothing to cut away
    usedEnd[prev] += t1;
    usedStart[i] += t2;
    corner[i] = true;
    cutIn[i] = t1;
    cutOut[i] = t2;
    ++res.done;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!corner[i] || (cutIn[i] < kEps && cutOut[i] < kEps)) {
      res.out.push_back(in[i]);
      continue;
    }
    size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    AcGeVector2d a = (in[prev].p - in[i].p).normal(), b = (in[next].p - in[i].p).normal();
    double bulge = 0;
    if (!spec.chamfer) {
      double turn = -a.x * b.y + a.y * b.x;  // left turn: counter-clockwise arc
      bulge = std::tan((kPi - a.angleTo(b)) / 4) * (turn > 0 ? 1 : -1);
    }
    res.out.push_back(PlVertex{in[i].p + a * cutIn[i], bulge, in[i].w0, in[i].w0});
    res.out.push_back(PlVertex{in[i].p + b * cutOut[i], 0, in[i].w0, in[i].w1});
    res.changed = true;
  }
  return res;
}

// FILLET or CHAMFER "P" on a lightweight or 2D polyline; true when the drawing changed.
bool PolylineCorners(AcDbObjectId id, const CornerSpec& spec) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (IsLocked(e)) {
    e->close();
    tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
    return false;
  }
  std::vector<PlVertex> in;
  bool closed = false;
  auto* pl = AcDbPolyline::cast(e);
  auto* p2 = AcDb2dPolyline::cast(e);
  std::vector<AcDbObjectId> oldVerts;
  if (pl) {
    closed = pl->isClosed();
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      PlVertex v;
      pl->getPointAt(i, v.p);
      pl->getBulgeAt(i, v.bulge);
      pl->getWidthsAt(i, v.w0, v.w1);
      in.push_back(v);
    }
  } else if (p2 && p2->polyType() == AcDb::k2dSimplePoly) {
    closed = p2->isClosed();
    AcDbObjectIterator* it = p2->vertexIterator();
    for (; it && !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      if (p2->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      in.push_back(PlVertex{AcGePoint2d(v->position().x, v->position().y), v->bulge(), v->startWidth(),
                            v->endWidth()});
      oldVerts.push_back(it->objectId());
      v->close();
    }
    delete it;
  } else {
    e->close();
    tvx_transcript_append(L"\nフィットまたはスプライン化されたポリラインは変更できません。");
    return false;
  }
  PlCorners res = CornerVertices(in, closed, spec);
  if (res.changed && pl) {
    while (pl->numVerts() > 0) pl->removeVertexAt(pl->numVerts() - 1);
    for (size_t i = 0; i < res.out.size(); ++i)
      pl->addVertexAt(static_cast<unsigned>(i), res.out[i].p, res.out[i].bulge, res.out[i].w0, res.out[i].w1);
  } else if (res.changed) {
    for (const auto& vid : oldVerts) {
      AcDb2dVertex* v = nullptr;
      if (p2->openVertex(v, vid, AcDb::kForWrite) != Acad::eOk) continue;
      v->erase();
      v->close();
    }
    for (const auto& x : res.out) {
      auto* nv = new AcDb2dVertex(AcGePoint3d(x.p.x, x.p.y, p2->elevation()), x.bulge, x.w0, x.w1);
      AcDbObjectId nid;
      if (p2->appendVertex(nid, nv) != Acad::eOk) {
        delete nv;
        continue;
      }
      nv->close();
    }
  }
  e->close();
  tvx_transcript_append(L"\n" + std::to_wstring(res.done) +
                        (spec.chamfer ? L" 本の線が面取りされました" : L" 本の線がフィレットされました"));
  if (res.tooShort) tvx_transcript_append(L"\n" + std::to_wstring(res.tooShort) + L" 本は短すぎます");
  return res.changed;
}

// The polyline of the "P" option: RTNORM with its id, RTNONE (Enter), RTCAN.
int PickPolyline(AcDbObjectId& pid) {
  for (;;) {
    AcGePoint3d pp;
    int rc = PickObj(L"\n2D ポリラインを選択: ", L"", pid, pp, nullptr);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNONE;
    AcDbEntity* e = nullptr;
    bool isPl = false;
    if (acdbOpenObject(e, pid, AcDb::kForRead) == Acad::eOk) {
      isPl = AcDbPolyline::cast(e) != nullptr || AcDb2dPolyline::cast(e) != nullptr;
      e->close();
    }
    if (isPl) return RTNORM;
    tvx_transcript_append(L"\n選択されたオブジェクトはポリラインではありません。");
  }
}

int RadiusOption() {
  double r;
  acedInitGet(RSG_NONEG, nullptr);
  int rc = acedGetDist(
      nullptr, (L"\nフィレット半径を指定 <" + Num(tvx_sysvar_real(L"FILLETRAD", 0)) + L">: ").c_str(), &r);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) SetReal(L"FILLETRAD", r);
  return RTNORM;
}

int DistanceOption() {
  double a, b;
  acedInitGet(RSG_NONEG, nullptr);
  int rc = acedGetDist(nullptr,
                       (L"\n1 本目の面取り距離を指定 <" + Num(RealVar(L"CHAMFERA")) + L">: ").c_str(), &a);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) a = RealVar(L"CHAMFERA");
  acedInitGet(RSG_NONEG, nullptr);
  rc = acedGetDist(nullptr, (L"\n2 本目の面取り距離を指定 <" + Num(a) + L">: ").c_str(), &b);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) b = a;
  SetReal(L"CHAMFERA", a);
  SetReal(L"CHAMFERB", b);
  SetShort(L"CHAMMODE", 0);
  return RTNORM;
}

// Length on the first line and angle from it: the second distance follows from each corner.
int AngleOption() {
  double len, ang;
  acedInitGet(RSG_NONEG, nullptr);
  int rc = acedGetDist(
      nullptr, (L"\n1 本目の線の面取り長さを指定 <" + Num(RealVar(L"CHAMFERC")) + L">: ").c_str(), &len);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) len = RealVar(L"CHAMFERC");
  rc = acedGetAngle(
      nullptr, (L"\n1 本目の線からの面取り角度を指定 <" + Ang(RealVar(L"CHAMFERD")) + L">: ").c_str(), &ang);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) ang = RealVar(L"CHAMFERD");
  SetReal(L"CHAMFERC", len);
  SetReal(L"CHAMFERD", ang);
  SetShort(L"CHAMMODE", 1);
  return RTNORM;
}

int MethodOption() {
  acedInitGet(0, L"Distance Angle");
  wchar_t buf[32] = L"";
  bool byAngle = tvx_sysvar_int(L"CHAMMODE", 0) == 1;
  int rc = acedGetKword(
      (std::wstring(L"\n面取りの方法を入力 [距離(D)/角度(A)] <") + (byAngle ? L"角度" : L"距離") + L">: ")
          .c_str(),
      buf);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) SetShort(L"CHAMMODE", Upper(buf)[0] == L'A' ? 1 : 0);
  return RTNORM;
}

// The loop FILLET and CHAMFER share: options at the first pick, then the second object; one corner,
// or (Multiple) corners until Enter, each of which the Undo option takes back.
int CornerCommand(bool chamfer) {
  Steps steps;
  bool multiple = false;
  for (;;) {
    bool trim = tvx_sysvar_int(L"TRIMMODE", 1) != 0;
    const wchar_t* mode = trim ? L"トリム" : L"非トリム";
    if (!chamfer) {
      tvx_transcript_append(std::wstring(L"\n現在の設定: モード = ") + mode + L", 半径 = " +
                            Num(tvx_sysvar_real(L"FILLETRAD", 0)));
    } else if (tvx_sysvar_int(L"CHAMMODE", 0) == 1) {
      tvx_transcript_append(std::wstring(L"\n(") + mode + L" モード) 現在の面取り長さ = " +
                            Num(RealVar(L"CHAMFERC")) + L", 角度 = " + Ang(RealVar(L"CHAMFERD")));
    } else {
      tvx_transcript_append(std::wstring(L"\n(") + mode + L" モード) 現在の面取り距離1 = " +
                            Num(RealVar(L"CHAMFERA")) + L", 距離2 = " + Num(RealVar(L"CHAMFERB")));
    }
    AcDbObjectId id1, id2;
    AcGePoint3d p1, p2;
    std::wstring kw;
    int rc = chamfer ? PickObj(
                           L"\n最初の線を選択 または "
                           L"[元に戻す(U)/ポリライン(P)/距離(D)/角度(A)/トリム(T)/方式(E)/複数(M)]: ",
                           L"Undo Polyline Distance Angle Trim mEthod Multiple", id1, p1, &kw)
                     : PickObj(
                           L"\n最初のオブジェクトを選択 または "
                           L"[元に戻す(U)/ポリライン(P)/半径(R)/トリム(T)/複数(M)]: ",
                           L"Undo Polyline Radius Trim Multiple", id1, p1, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD) {
      if (kw == L"UNDO") {
        UndoStep(steps);
      } else if (kw == L"MULTIPLE") {
        multiple = true;
      } else if (kw == L"TRIM") {
        if (TrimModeOption() == RTCAN) return RTCAN;
      } else if (kw == L"RADIUS") {
        if (RadiusOption() == RTCAN) return RTCAN;
      } else if (kw == L"DISTANCE") {
        if (DistanceOption() == RTCAN) return RTCAN;
      } else if (kw == L"ANGLE") {
        if (AngleOption() == RTCAN) return RTCAN;
      } else if (kw == L"METHOD") {
        if (MethodOption() == RTCAN) return RTCAN;
      } else if (kw == L"POLYLINE") {
        AcDbObjectId pid;
        rc = PickPolyline(pid);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) {
          steps.Begin();
          steps.End(PolylineCorners(pid, CurrentSpec(chamfer)));
        }
        if (!multiple) return RTNORM;
      }
      continue;
    }
    for (;;) {
      rc = chamfer ? PickObj(L"\n2 本目の線を選択 または Shift キーを押しながら選択してコーナーを作成: ", L"",
                             id2, p2, &kw)
                   : PickObj(
                         L"\n2 つ目のオブジェクトを選択 または Shift キーを押しながら選択してコーナーを作成 "
                         L"または [半径(R)]: ",
                         L"Radius", id2, p2, &kw);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTKWORD) break;
      if (RadiusOption() == RTCAN) return RTCAN;
    }
    if (rc == RTNORM) {
      steps.Begin();
      steps.End(MakeCorner(id1, p1, id2, p2, CurrentSpec(chamfer)));
    }
    if (!multiple) return RTNORM;
  }
}

int Fillet() {
  return CornerCommand(false);
}
int Chamfer() {
  return CornerCommand(true);
}

// ---- TRIM / EXTEND ----

// Projection of the edges: 0 none, 1 UCS, 2 view. In the plan drawings handled here they all cut
// the same; the choice is kept in PROJMODE where the variable table has it.
int g_projMode = 1;
int ProjMode() {
  return tvx_sysvar_info(L"PROJMODE", nullptr) ? tvx_sysvar_int(L"PROJMODE", 1) : g_projMode;
}
void SetProjMode(int m) {
  g_projMode = m;
  if (tvx_sysvar_info(L"PROJMODE", nullptr)) SetShort(L"PROJMODE", m);
}
const wchar_t* ProjName(int m) {
  return m == 0 ? L"なし" : m == 2 ? L"ビュー" : L"UCS";
}

// Every object of the current space.
std::vector<AcDbObjectId> SpaceObjects() {
  std::vector<AcDbObjectId> all;
  AcDbDatabase* db = CurDb();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return all;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    all.push_back(id);
  }
  delete it;
  space->close();
  return all;
}

// The cutting or boundary edges: the selection, or (Enter) every curve in the current space.
int Edges(const wchar_t* title, std::vector<AcDbObjectId>& edges) {
  int edgemode = EdgeMode();
  tvx_transcript_append(std::wstring(L"\n現在の設定: 投影モード = ") + ProjName(ProjMode()) +
                        L", エッジ延長モード = " + (edgemode ? L"延長する" : L"延長しない"));
  tvx_transcript_append(title);
  int rc = SelectIds(edges);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) {
    std::vector<AcDbObjectId> all = SpaceObjects();
    edges.insert(edges.end(), all.begin(), all.end());
  }
  return RTNORM;
}

struct EdgeCurves {
  std::vector<AcDbObjectId> ids;
  std::vector<Curve> curves;
};

EdgeCurves LoadEdges(const std::vector<AcDbObjectId>& ids) {
  EdgeCurves out;
  for (const auto& id : ids) {
    Curve c;
    if (GetCurve(id, c)) {
      out.ids.push_back(id);
      out.curves.push_back(c);
    }
  }
  return out;
}

// Parameters on c where the edges cross it (extended edges with EDGEMODE 1).
std::vector<double> Cuts(const Curve& c, AcDbObjectId self, const EdgeCurves& edges, bool extendThis) {
  bool edgeExt = EdgeMode() != 0;
  tvxge::Extend mode = extendThis ? (edgeExt ? tvxge::Extend::kExtendBoth : tvxge::Extend::kExtendThis)
                                  : (edgeExt ? tvxge::Extend::kExtendArg : tvxge::Extend::kOnBothOperands);
  std::vector<double> out;
  for (size_t i = 0; i < edges.curves.size(); ++i) {
    if (edges.ids[i] == self) continue;
    for (const auto& p : tvxge::intersect(c, edges.curves[i], mode)) {
      double t;
      if (extendThis) {
        out.push_back((p - Base(c)).dotProduct(Dir(c)));  // straight only (see Extend)
      } else if (c.paramAt(p, t, AcGeTol())) {
        out.push_back(t);
      }
    }
  }
  return out;
}

// Trims object `id` at the edges: the piece holding the pick goes. False (with nothing changed) when
// no edge crosses it.
bool TrimOne(AcDbObjectId id, const AcGePoint3d& pick, const EdgeCurves& edges) {
  Curve c;
  if (!GetCurve(id, c)) return false;
  std::vector<double> ts = Cuts(c, id, edges, false);
  std::sort(ts.begin(), ts.end());
  bool closed = c.isClosed() || c.type() == CurveType::kCircle;
  std::vector<double> inner;
  for (double t : ts)
    if (closed || (t > c.startParam() + 1e-9 && t < c.endParam() - 1e-9))
      if (inner.empty() || t - inner.back() > 1e-9) inner.push_back(t);
  if (inner.empty() || (closed && inner.size() < 2)) return false;
  // Only the stretch between the cuts nearest the pick goes: the object is cut there and nowhere else.
  double tp = c.startParam();
  c.closestPoint(pick, false, &tp);
  auto below = std::find_if(inner.rbegin(), inner.rend(), [&](double t) { return t < tp; });
  auto above = std::find_if(inner.begin(), inner.end(), [&](double t) { return t > tp; });
  std::vector<double> around;
  if (closed) {
    around = {below != inner.rend() ? *below : inner.back(), above != inner.end() ? *above : inner.front()};
    std::sort(around.begin(), around.end());
  } else {
    if (below != inner.rend()) around.push_back(*below);
    if (above != inner.end()) around.push_back(*above);
  }
  std::vector<Curve> pieces = c.split(around);
  // The piece nearest the pick goes.
  size_t gone = 0;
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < pieces.size(); ++i) {
    double d = (pieces[i].closestPoint(pick) - pick).length();
    if (d < best) best = d, gone = i;
  }
  std::vector<Curve> keep;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (i != gone) keep.push_back(pieces[i]);
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (IsLocked(e)) {
    e->close();
    tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
    return true;
  }
  e->close();
  if (keep.empty()) return false;
  if (!Reshape(id, keep[0])) return false;
  // The other pieces are new objects like the original (it may have been replaced: read props from
  // the piece kept in place when it still exists).
  AcDbEntity* src = nullptr;
  if (acdbOpenObject(src, id, AcDb::kForRead, true) == Acad::eOk) {
    for (size_t i = 1; i < keep.size(); ++i) AppendLike(keep[i], src);
    src->close();
  }
  return true;
}

// Extends the end of a line or arc nearer the pick to the nearest edge beyond it.
bool ExtendOne(AcDbObjectId id, const AcGePoint3d& pick, const EdgeCurves& edges) {
  Curve c;
  if (!GetCurve(id, c)) return false;
  if (c.type() != CurveType::kLineSeg && c.type() != CurveType::kArc) return false;
  bool atStart = (pick - c.startPoint()).length() < (pick - c.endPoint()).length();
  AcGePoint3d end = atStart ? c.startPoint() : c.endPoint();
  bool edgeExt = EdgeMode() != 0;
  Curve whole = c.type() == CurveType::kLineSeg ? Curve::xline(c.startPoint(), Dir(c))
                                                : Curve::circle(c.center(), c.normal(), c.radius());
  double best = std::numeric_limits<double>::max();
  AcGePoint3d to;
  for (size_t i = 0; i < edges.curves.size(); ++i) {
    if (edges.ids[i] == id) continue;
    for (const auto& p : tvxge::intersect(
             whole, edges.curves[i], edgeExt ? tvxge::Extend::kExtendBoth : tvxge::Extend::kExtendThis)) {
      double d;
      if (c.type() == CurveType::kLineSeg) {
        AcGeVector3d out = atStart ? -Dir(c) : Dir(c);
        d = (p - end).dotProduct(out);
      } else {
        double a = Angle(c.center(), p), ae = Angle(c.center(), end);
        d = (atStart ? Norm(ae - a) : Norm(a - ae)) * c.radius();
        // Points on the arc itself are not beyond its end.
        double a0 = Norm(c.startParam()), a1 = Norm(c.endParam());
        if (Norm(a - a0) < Norm(a1 - a0) - 1e-12) continue;
      }
      if (d > 1e-9 && d < best) best = d, to = p;
    }
  }
  if (best == std::numeric_limits<double>::max()) return false;
  AcDbCurve* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  bool ok = !IsLocked(e) && e->extend(atStart, to) == Acad::eOk;
  e->close();
  return ok;
}

using Targets = std::vector<std::pair<AcDbObjectId, AcGePoint3d>>;

// Fence points: every object the fence crosses is handled at the crossing.
int Fence(Targets& hits) {
  acedInitGet(RSG_NONULL, nullptr);
  ads_point a, b;
  int rc = acedGetPoint(nullptr, L"\n最初のフェンス点を指定: ", a);
  if (rc != RTNORM) return RTCAN;
  std::vector<AcGePoint3d> pts{Ucs() * AcGePoint3d(a[0], a[1], a[2])};
  std::vector<AcGePoint3d> typed{AcGePoint3d(a[0], a[1], a[2])};
  for (;;) {
    acedInitGet(0, L"Undo");
    rc = acedGetPoint(a, L"\n次のフェンス点を指定 または [元に戻す(U)]: ", b);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {  // takes back the last fence point (never the first)
      if (typed.size() > 1) typed.pop_back(), pts.pop_back();
      a[0] = typed.back().x, a[1] = typed.back().y, a[2] = typed.back().z;
      continue;
    }
    if (rc != RTNORM) break;
    pts.push_back(Ucs() * AcGePoint3d(b[0], b[1], b[2]));
    typed.push_back(AcGePoint3d(b[0], b[1], b[2]));
    ads_point_set(b, a);
  }
  std::vector<AcDbObjectId> all = SpaceObjects();
  for (size_t k = 1; k < pts.size(); ++k) {
    Curve seg = Curve::lineSeg(pts[k - 1], pts[k]);
    for (const auto& id : all) {
      Curve c;
      if (!GetCurve(id, c)) continue;
      auto xs = tvxge::intersect(c, seg, tvxge::Extend::kOnBothOperands);
      if (!xs.empty()) hits.emplace_back(id, xs[0]);
    }
  }
  return RTNORM;
}

// A point of curve c inside the window (UCS corners lo, hi): the middle of the first stretch of c
// between its ends and its crossings with the window's sides that lies inside. False when none does.
bool PointInside(const Curve& c, const AcGePoint3d& lo, const AcGePoint3d& hi, AcGePoint3d& out) {
  AcGeMatrix3d ucs = Ucs(), toUcs = ucs.inverse();
  auto inside = [&](const AcGePoint3d& w) {
    AcGePoint3d u = toUcs * w;
    return u.x >= lo.x - 1e-9 && u.x <= hi.x + 1e-9 && u.y >= lo.y - 1e-9 && u.y <= hi.y + 1e-9;
  };
  std::vector<double> ts;
  for (double t : {c.startParam(), c.endParam()})
    if (std::fabs(t) < tvxge::kInfiniteParam / 2) ts.push_back(t);
  AcGePoint3d corners[4] = {AcGePoint3d(lo.x, lo.y, 0), AcGePoint3d(hi.x, lo.y, 0),
                            AcGePoint3d(hi.x, hi.y, 0), AcGePoint3d(lo.x, hi.y, 0)};
  for (int k = 0; k < 4; ++k) {
    Curve side = Curve::lineSeg(ucs * corners[k], ucs * corners[(k + 1) % 4]);
    for (const auto& p : tvxge::intersect(c, side, tvxge::Extend::kOnBothOperands)) {
      double t;
      if (c.paramAt(p, t, AcGeTol())) ts.push_back(t);
    }
  }
  std::sort(ts.begin(), ts.end());
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    if (ts[i + 1] - ts[i] < 1e-9) continue;
    AcGePoint3d m = c.pointAt((ts[i] + ts[i + 1]) / 2);
    if (inside(m)) {
      out = m;
      return true;
    }
  }
  return false;
}

// A crossing window from UCS corner a (asked for when not given): every object it selects is
// handled at a point of it inside the window.
int Crossing(const ads_point* first, Targets& hits) {
  ads_point a, b;
  if (first) {
    ads_point_set(*first, a);
  } else {
    acedInitGet(RSG_NONULL, nullptr);
    if (acedGetPoint(nullptr, L"\n最初のコーナーを指定: ", a) != RTNORM) return RTCAN;
  }
  acedInitGet(RSG_NONULL, nullptr);
  if (acedGetCorner(a, L"\nもう一方のコーナーを指定: ", b) != RTNORM) return RTCAN;
  AcGePoint3d lo(std::min(a[0], b[0]), std::min(a[1], b[1]), 0),
      hi(std::max(a[0], b[0]), std::max(a[1], b[1]), 0);
  std::vector<AcDbObjectId> ids;
  if (SelectIds(ids, L"C", a, b) != RTNORM) return RTNORM;
  for (const auto& id : ids) {
    Curve c;
    AcGePoint3d at;
    if (GetCurve(id, c) && PointInside(c, lo, hi, at)) hits.emplace_back(id, at);
  }
  return RTNORM;
}

// TRIM "R": erases the chosen objects (not those on locked layers); true when one was erased.
int EraseOption(bool& erased) {
  erased = false;
  tvx_transcript_append(L"\n削除するオブジェクトを選択 または <終了>:");
  std::vector<AcDbObjectId> ids;
  if (SelectIds(ids) == RTCAN) return RTCAN;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (IsLocked(e)) {
      tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
    } else {
      erased = e->erase() == Acad::eOk || erased;
    }
    e->close();
  }
  return RTNORM;
}

int TrimOrExtend(bool trim) {
  std::vector<AcDbObjectId> edgeIds;
  int rc = Edges(trim ? L"\n切り取りエッジを選択..." : L"\n境界エッジを選択...", edgeIds);
  if (rc == RTCAN) return RTCAN;
  // As on the host, objects trimmed before an Esc stay trimmed (U takes the whole command back).
  const wchar_t* prompt =
      trim ? L"\nトリムするオブジェクトを選択 または Shift を押して延長するオブジェクトを選択 または "
             L"[フェンス(F)/交差(C)/投影モード(P)/エッジ(E)/削除(R)/元に戻す(U)]: "
           : L"\n延長するオブジェクトを選択 または Shift を押してトリムするオブジェクトを選択 または "
             L"[フェンス(F)/交差(C)/投影モード(P)/エッジ(E)/元に戻す(U)]: ";
  const wchar_t* kws = trim ? L"Fence Crossing Project Edge eRase Undo" : L"Fence Crossing Project Edge Undo";
  Steps steps;
  for (;;) {
    EdgeCurves edges = LoadEdges(edgeIds);
    AcDbObjectId id;
    AcGePoint3d pick;
    std::wstring kw;
    rc = PickObj(prompt, kws, id, pick, &kw, true);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    Targets targets;
    if (rc == RTKWORD) {
      if (kw == L"FENCE") {
        if (Fence(targets) == RTCAN) return RTCAN;
      } else if (kw == L"CROSSING") {
        if (Crossing(nullptr, targets) == RTCAN) return RTCAN;
      } else if (kw == L"EDGE") {
        acedInitGet(0, L"Extend No");
        wchar_t buf[32] = L"";
        int r = acedGetKword(
            (std::wstring(L"\n暗に示される交差に対してエッジ延長モードを入力 [延長(E)/延長しない(N)] <") +
             (EdgeMode() ? L"延長" : L"延長しない") + L">: ")
                .c_str(),
            buf);
        if (r == RTCAN) return RTCAN;
        if (r == RTNORM) SetShort(L"EDGEMODE", Upper(buf)[0] == L'E' ? 1 : 0);
        continue;
      } else if (kw == L"PROJECT") {
        acedInitGet(0, L"None Ucs View");
        wchar_t buf[32] = L"";
        int r = acedGetKword((std::wstring(L"\n投影オプションを入力 [なし(N)/UCS(U)/ビュー(V)] <") +
                              ProjName(ProjMode()) + L">: ")
                                 .c_str(),
                             buf);
        if (r == RTCAN) return RTCAN;
        if (r == RTNORM) SetProjMode(Upper(buf)[0] == L'N' ? 0 : Upper(buf)[0] == L'V' ? 2 : 1);
        continue;
      } else if (kw == L"ERASE") {
        steps.Begin();
        bool erased = false;
        int r = EraseOption(erased);
        steps.End(erased);
        if (r == RTCAN) return RTCAN;
        continue;
      } else if (kw == L"UNDO") {
        UndoStep(steps);
        continue;
      }
    } else if (id.isNull()) {
      // A pick on empty space starts a crossing window there.
      ads_point first = {pick.x, pick.y, pick.z};
      if (Crossing(&first, targets) == RTCAN) return RTCAN;
    } else {
      targets.emplace_back(id, pick);
    }
    if (targets.empty()) continue;
    // A pick with Shift held does the other of the two.
    bool trimming = trim != (rc == RTNORM && (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    steps.Begin();
    bool any = false;
    for (const auto& t : targets) {
      bool done = trimming ? TrimOne(t.first, t.second, edges) : ExtendOne(t.first, t.second, edges);
      any = any || done;
    }
    steps.End(any);
    if (!any) {
      tvx_transcript_append(trimming ? L"\nオブジェクトはエッジと交差していません。"
                                     : L"\nオブジェクトは境界エッジと交差しません。");
    }
  }
}

int Trim() {
  return TrimOrExtend(true);
}
int Extend() {
  return TrimOrExtend(false);
}

// ---- ARRAY (classic, non-associative) ----

// The chosen objects (RTNORM), RTCAN, or RTNONE with the host's message when nothing was chosen.
int SelectObjects(std::vector<AcDbObjectId>& ids, ads_name* keep = nullptr) {
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) {
    tvx_transcript_append(L"\nオブジェクトが選択されていません。");
    return RTNONE;
  }
  AppendSetIds(ss, ids);
  if (keep) {
    (*keep)[0] = ss[0], (*keep)[1] = ss[1];
  } else {
    acedSSFree(ss);
  }
  return ids.empty() ? RTNONE : RTNORM;
}

void TransformAll(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    TransformWithXData(e, m);
    e->close();
  }
}

// The point that follows the array when copies are not rotated: the host's reference point of the
// object (start of a line, centre of a circle or arc, insertion point of a block or text).
AcGePoint3d RefPoint(AcDbObjectId id) {
  AcGePoint3d p;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return p;
  if (auto* l = AcDbLine::cast(e)) {
    p = l->startPoint();
  } else if (auto* c = AcDbCircle::cast(e)) {
    p = c->center();
  } else if (auto* a = AcDbArc::cast(e)) {
    p = a->center();
  } else if (auto* b = AcDbBlockReference::cast(e)) {
    p = b->position();
  } else if (auto* t = AcDbText::cast(e)) {
    p = t->position();
  } else {
    AcGePoint3dArray pts;
    if (e->getStretchPoints(pts) == Acad::eOk && pts.length() > 0) p = pts[0];
  }
  e->close();
  return p;
}

int GetCount(const wchar_t* prompt, int flags, int& n) {
  for (;;) {
    acedInitGet(flags | RSG_NOZERO | RSG_NONEG, nullptr);
    int rc = acedGetInt(prompt, &n);
    if (rc != RTNORM) return rc;
    if (n <= 32767) return RTNORM;
  }
}

int Array() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectObjects(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  acedInitGet(0, L"Rectangular Polar");
  wchar_t buf[32] = L"";
  rc = acedGetKword(L"\n配列複写のタイプを入力 [矩形状(R)/円形状(P)] <R>: ", buf);
  if (rc == RTCAN) return RTCAN;
  AcGeMatrix3d ucs = Ucs();
  if (rc == RTNONE || Upper(buf)[0] == L'R') {
    int rows = 1, cols = 1;
    rc = GetCount(L"\n行の数を入力 (---) <1>: ", 0, rows);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) rows = 1;
    rc = GetCount(L"\n列の数を入力 (|||) <1>: ", 0, cols);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) cols = 1;
    if (rows == 1 && cols == 1) {
      tvx_transcript_append(L"\n1 要素の配列複写は作成されません。");
      return RTNORM;
    }
    double dy = 0, dx = 0;
    if (rows > 1) {
      acedInitGet(RSG_NONULL, nullptr);
      rc = acedGetDist(nullptr, L"\n行の間隔を入力 または単位セルを指定 (---): ", &dy);
      if (rc == RTCAN) return RTCAN;
    }
    if (cols > 1) {
      acedInitGet(RSG_NONULL, nullptr);
      rc = acedGetDist(nullptr, L"\n列の間隔を指定 (|||): ", &dx);
      if (rc == RTCAN) return RTCAN;
    }
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        if (i == 0 && j == 0) continue;
        AcGeVector3d d = ucs * AcGeVector3d(j * dx, i * dy, 0);
        TransformAll(Clone(ids), AcGeMatrix3d::translation(d));
      }
    return RTNORM;
  }
  AcGePoint3d center;
  ads_point cp;
  acedInitGet(RSG_NONULL, nullptr);
  rc = acedGetPoint(nullptr, L"\n配列複写の中心点を指定: ", cp);
  if (rc != RTNORM) return RTCAN;
  center = ucs * AcGePoint3d(cp[0], cp[1], cp[2]);
  int n = 0;
  rc = GetCount(L"\n配列複写の項目数を入力: ", 0, n);
  if (rc == RTCAN) return RTCAN;
  bool haveCount = rc == RTNORM;
  double fill = 2 * kPi, step = 0;
  double deg;
  for (;;) {
    acedInitGet(haveCount ? 0 : RSG_NOZERO, nullptr);
    rc = acedGetReal(L"\n挿入する角度を指定 (+=反時計回り, -=時計回り) <360>: ", &deg);
    if (rc == RTCAN) return RTCAN;
    fill = rc == RTNONE ? 2 * kPi : deg * kPi / 180;
    if (std::fabs(fill) <= 2 * kPi + 1e-12) break;
    tvx_transcript_append(L"\n値は -360 から 360 の範囲でなければなりません。");
  }
  if (!haveCount || std::fabs(fill) < kEps) {
    for (;;) {
      acedInitGet(RSG_NONULL | RSG_NOZERO, nullptr);
      rc = acedGetReal(L"\n項目間の角度を指定 (+=反時計回り, -=時計回り): ", &deg);
      if (rc == RTCAN) return RTCAN;
      step = deg * kPi / 180;
      if (haveCount || std::fabs(step) <= std::fabs(fill) + 1e-12) break;
      tvx_transcript_append(L"\n項目間の角度は挿入する角度を超えることはできません。");
    }
    if (!haveCount) {
      if (step * fill < 0) step = -step;
      n = static_cast<int>(std::floor(std::fabs(fill / step) + 1e-9));
      if (std::fabs(std::fabs(fill) - 2 * kPi) > 1e-9) n += 1;
    }
  } else {
    bool whole = std::fabs(std::fabs(fill) - 2 * kPi) < 1e-9;
    step = n > 1 ? fill / (whole ? n : n - 1) : 0;
  }
  acedInitGet(0, L"Yes No");
  rc = acedGetKword(L"\n配列複写したオブジェクトを回転しますか? [はい(Y)/いいえ(N)] <Y>: ", buf);
  if (rc == RTCAN) return RTCAN;
  bool rotate = rc == RTNONE || Upper(buf)[0] != L'N';
  AcGeVector3d z = ucs * AcGeVector3d::kZAxis;
  for (int i = 1; i < n; ++i) {
    AcGeMatrix3d rot = AcGeMatrix3d::rotation(i * step, z, center);
    if (rotate) {
      TransformAll(Clone(ids), rot);
    } else {
      std::vector<AcDbObjectId> copies = Clone(ids);
      for (size_t k = 0; k < copies.size(); ++k) {
        AcGePoint3d r = RefPoint(ids[k]);
        TransformAll({copies[k]}, AcGeMatrix3d::translation(rot * r - r));
      }
    }
  }
  return RTNORM;
}

// ---- STRETCH ----

bool InsidePolygon(const std::vector<AcGePoint3d>& poly, const AcGePoint3d& p) {
  if (poly.size() == 2) {
    return p.x >= std::min(poly[0].x, poly[1].x) - 1e-9 && p.x <= std::max(poly[0].x, poly[1].x) + 1e-9 &&
           p.y >= std::min(poly[0].y, poly[1].y) - 1e-9 && p.y <= std::max(poly[0].y, poly[1].y) + 1e-9;
  }
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto &a = poly[i], &b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The crossing windows and polygons the selection used (from its selection-method records).
std::vector<std::vector<AcGePoint3d>> CrossingWindows(const ads_name ss) {
  std::vector<std::vector<AcGePoint3d>> out;
  resbuf* rb = nullptr;
  if (acedSSNameX(&rb, ss, -1) != RTNORM) return out;
  // Records: (method entity marker [descriptor]) ...; a crossing (3) record naming polygon -1 is
  // followed by the list (-1 (0 point) ...) of its polygon.
  int depth = 0, method = -1, prevMethod = -1;
  bool wantMethod = false;
  std::vector<AcGePoint3d> cur;
  for (resbuf* r = rb; r; r = r->rbnext) {
    if (r->restype == RTLB) {
      if (depth == 0) wantMethod = true, cur.clear(), method = -1;
      ++depth;
      continue;
    }
    if (r->restype == RTLE) {
      if (--depth == 0) {
        if (method == -1 && prevMethod == 3 && !cur.empty()) {
          bool dup = false;
          for (const auto& w : out) dup = dup || (w.size() == cur.size() && w[0].isEqualTo(cur[0]));
          if (!dup) out.push_back(cur);
        }
        prevMethod = method;
      }
      continue;
    }
    if (wantMethod && (r->restype == RTSHORT || r->restype == RTLONG)) {
      method = r->restype == RTSHORT ? r->resval.rint : r->resval.rlong;
      wantMethod = false;
      continue;
    }
    wantMethod = false;
    if (r->restype == RTPOINT || r->restype == RT3DPOINT) {
      cur.push_back(AcGePoint3d(r->resval.rpoint[0], r->resval.rpoint[1],
                                r->restype == RT3DPOINT ? r->resval.rpoint[2] : 0));
    }
  }
  acutRelRb(rb);
  return out;
}

int Stretch() {
  tvx_transcript_append(L"\n交差窓または交差ポリゴンで、ストレッチするオブジェクトを選択...");
  std::vector<AcDbObjectId> ids;
  ads_name ss;
  int rc = SelectObjects(ids, &ss);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  std::vector<std::vector<AcGePoint3d>> windows = CrossingWindows(ss);
  acedSSFree(ss);
  AcGePoint3d base;
  AcGeVector3d d;
  ads_point b, q;
  acedInitGet(RSG_NONULL, L"Displacement");
  rc = acedGetPoint(nullptr, L"\n基点を指定 または [変位(D)] <変位>: ", b);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) {
    ads_point v;
    if (acedGetPoint(nullptr, L"\n変位を指定 <0.0000, 0.0000, 0.0000>: ", v) == RTCAN) return RTCAN;
    d = Ucs() * AcGeVector3d(v[0], v[1], v[2]);
  } else {
    base = Ucs() * AcGePoint3d(b[0], b[1], b[2]);
    rc = acedGetPoint(b, L"\n目的点を指定 または <1 点目を変位として使用>: ", q);
    if (rc == RTCAN) return RTCAN;
    d = rc == RTNONE ? base - AcGePoint3d::kOrigin : Ucs() * AcGePoint3d(q[0], q[1], q[2]) - base;
  }
  auto inside = [&](const AcGePoint3d& p) {
    for (const auto& w : windows)
      if (InsidePolygon(w, p)) return true;
    return false;
  };
  std::vector<AcDbObjectId> changed;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (!IsLocked(e) && tvx_stretch_entity(e, inside, d)) changed.push_back(id);
    e->close();
  }
  tvx_stretch_follow_hatches(changed);
  return RTNORM;
}

// ---- LENGTHEN ----

// Changes the length of a line or arc at the end nearer the pick: to `total`, by `delta`, to
// `percent` of its length, or (dynamic) to the point `to`. False when the object cannot change so.
enum class LenMode { kDelta, kPercent, kTotal, kDynamic };

// Dynamic lengthening of an elliptical arc: the end nearer the pick goes to the point of the
// ellipse in the direction of `to` (its parameter from the axes).
bool LengthenEllipticalArc(AcDbObjectId id, const AcGePoint3d& pick, const AcGePoint3d& to) {
  AcDbEllipse* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  bool done = false;
  AcGePoint3d start, end;
  e->getStartPoint(start);
  e->getEndPoint(end);
  bool atStart = (pick - start).length() < (pick - end).length();
  AcGeVector3d major = e->majorAxis(), minor = e->minorAxis(), rel = to - e->center();
  double param = std::atan2(rel.dotProduct(minor) / minor.lengthSqrd(), rel.dotProduct(major) / major.lengthSqrd());
  if (param < 0) param += 2 * kPi;
  double fixed = atStart ? e->endParam() : e->startParam();
  double sweep = atStart ? Norm(fixed - param) : Norm(param - fixed);
  if (IsLocked(e)) {
    tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
  } else if (sweep <= kEps || sweep >= 2 * kPi - 1e-12) {
    tvx_transcript_append(L"\n長さが 0 以下になります。");
  } else {
    done = (atStart ? e->setStartParam(param) : e->setEndParam(param)) == Acad::eOk;
  }
  e->close();
  return done;
}

bool Lengthen(AcDbObjectId id, const AcGePoint3d& pick, LenMode mode, double value, const AcGePoint3d& to) {
  Curve c;
  if (mode == LenMode::kDynamic && GetCurve(id, c) && c.type() == CurveType::kEllipse && !c.isClosed())
    return LengthenEllipticalArc(id, pick, to);
  if (!GetCurve(id, c) || (c.type() != CurveType::kLineSeg && c.type() != CurveType::kArc)) {
    tvx_transcript_append(L"\nこのオブジェクトは長さを変更できません。");
    return false;
  }
  bool atStart = (pick - c.startPoint()).length() < (pick - c.endPoint()).length();
  double len = c.length();
  double newLen = len;
  if (mode == LenMode::kDelta) newLen = len + value;
  if (mode == LenMode::kPercent) newLen = len * value / 100;
  if (mode == LenMode::kTotal) newLen = value;
  Curve out;
  if (c.type() == CurveType::kLineSeg) {
    AcGeVector3d u = Dir(c);
    if (mode == LenMode::kDynamic) {
      AcGePoint3d fixed = atStart ? c.endPoint() : c.startPoint();
      newLen = (to - fixed).dotProduct(atStart ? -u : u);
    }
    if (newLen <= kEps) {
      tvx_transcript_append(L"\n長さが 0 以下になります。");
      return false;
    }
    out = atStart ? Curve::lineSeg(c.endPoint() - u * newLen, c.endPoint())
                  : Curve::lineSeg(c.startPoint(), c.startPoint() + u * newLen);
  } else {
    double s = c.startParam(), e = c.endParam(), r = c.radius();
    double sweep = newLen / r;
    if (mode == LenMode::kDynamic) {
      double a = Angle(c.center(), to);
      sweep = atStart ? Norm(e - a) : Norm(a - s);
    }
    if (sweep <= kEps || sweep >= 2 * kPi - 1e-12) {
      tvx_transcript_append(L"\n長さが 0 以下になります。");
      return false;
    }
    out = atStart ? Curve::arc(c.center(), c.normal(), r, e - sweep, e)
                  : Curve::arc(c.center(), c.normal(), r, s, s + sweep);
  }
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk) return false;
  bool locked = IsLocked(ent);
  ent->close();
  if (locked) {
    tvx_transcript_append(L"\nオブジェクトはロックされた画層上にあります。");
    return false;
  }
  return Reshape(id, out);
}

int LengthenCmd() {
  LenMode mode = LenMode::kDelta;
  double value = 0;
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d pick;
    std::wstring kw;
    int rc = PickObj(L"\nオブジェクトを選択 または [増減(DE)/比率(P)/全体(T)/動的(DY)]: ",
                     L"DElta Percent Total DYnamic", id, pick, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTNORM) {
      Curve c;
      if (GetCurve(id, c)) tvx_transcript_append(L"\n現在の長さ: " + Num(c.length()));
      continue;
    }
    if (kw == L"DELTA") {
      mode = LenMode::kDelta;
      acedInitGet(0, nullptr);
      rc = acedGetDist(nullptr, L"\n増減の長さを入力 <0.0000>: ", &value);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) value = 0;
    } else if (kw == L"PERCENT") {
      mode = LenMode::kPercent;
      acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
      rc = acedGetReal(L"\nパーセントの長さを入力 <100.0000>: ", &value);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) value = 100;
    } else if (kw == L"TOTAL") {
      mode = LenMode::kTotal;
      acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
      rc = acedGetDist(nullptr, L"\n全体の長さを指定 <1.0000>: ", &value);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) value = 1;
    } else {
      mode = LenMode::kDynamic;
    }
    break;
  }
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d pick;
    std::wstring kw;
    int rc = PickObj(L"\n変更するオブジェクトを選択 または [元に戻す(U)]: ", L"Undo", id, pick, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD) {
      tvx_transcript_append(L"\nこのオプションは使用できません。");
      continue;
    }
    AcGePoint3d to;
    if (mode == LenMode::kDynamic) {
      ads_point p;
      acedInitGet(RSG_NONULL, nullptr);
      if (acedGetPoint(nullptr, L"\n新しい終点を指定: ", p) != RTNORM) return RTCAN;
      to = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    }
    Lengthen(id, pick, mode, value, to);
  }
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"FILLET", Fillet);
    tvx_register_host_command(L"CHAMFER", Chamfer);
    tvx_register_host_command(L"TRIM", Trim);
    tvx_register_host_command(L"EXTEND", Extend);
    tvx_register_host_command(L"ARRAY", Array);
    tvx_register_host_command(L"-ARRAY", Array);
    tvx_register_host_command(L"STRETCH", Stretch);
    tvx_register_host_command(L"LENGTHEN", LengthenCmd);
    tvx_register_session_reset([] { g_projMode = 1; });
  }
} g_registrar;

}  // namespace
