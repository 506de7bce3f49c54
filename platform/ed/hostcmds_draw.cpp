// The host's drawing commands: LINE, CIRCLE, ARC, PLINE, RECTANG, POLYGON, ELLIPSE, XLINE, RAY,
// SOLID, DONUT, TEXT, DTEXT, POINT.
// Points are answered in the current UCS and stored in the world; new entities take the drawing's
// current layer, colour and line type. LINE, PLINE and XLINE keep what was drawn before an Esc, as
// the host does; the other commands make nothing until their last answer.
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "db/db.h"
#include "db/units.h"
#include "ed/cmdproc.h"
#include "ed/ctrl_c.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/lastprompt.h"
#include "ed/text_input.h"
#include "ed/ssget.h"
#include "ed/internal.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace {
using namespace tvxhost;
// The file's geometry works in radians; degrees come in only through the unit-aware text parsers
// and printers.
constexpr double kPi = 3.14159265358979323846;
// One tolerance serves for lengths in drawing units, for angles in radians and for cross products,
// so a segment shorter than this counts as having no direction.
constexpr double kEps = 1e-10;

// Brings an angle into [0, 2pi). fmod keeps the sign of its input, so -pi/2 stays negative and
// becomes 3pi/2 after the addition. A tiny negative such as -1e-15 would land on 2pi itself, so
// values within 1e-12 of a full turn become 0.
double NormAngle(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return 2 * kPi - a < 1e-12 ? 0.0 : a;
}

// The point in the UCS (for LASTPOINT and rubber-band bases).
void SetLastPoint(const AcGePoint3d& w) {
  // The world point is turned into UCS coordinates first, because LASTPOINT is held in the UCS
  // while the entities here are built in the world.
  resbuf rb{};
  rb.restype = RT3DPOINT;
  ToUcs(w, rb.resval.rpoint);
  tvx_sysvar_set_internal(L"LASTPOINT", &rb, true);
}

// Reads a system variable as a double. Short integers are widened, which lets TextCommand compare
// TEXTEVAL with 1 through the same call; a failed read or any other type gives the fallback.
double RealVar(const wchar_t* name, double fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  return fallback;
}

// Stores a real through acedSetVar, the ordinary route for setting a variable, while SetLastPoint
// uses the internal setter.
void SetRealVar(const wchar_t* name, double v) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = v;
  acedSetVar(name, &rb);
}

// Whether an upper-case answer is one of the keywords of an acedInitGet list (global names).
bool IsKeyword(const std::wstring& answer, const wchar_t* kws) {
  // A prompt without keywords passes a null list, and then no answer counts as a keyword.
  if (!kws) return false;
  std::wstring list = kws, word;
  // The loop runs one step past the last character so that the final word, which has no blank
  // after it, is compared too. Each listed word is upper-cased whole, so "CEnter" matches "CENTER"
  // but not the bare abbreviation "CE".
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == L' ') {
      if (!word.empty() && Upper(word) == answer) return true;
      word.clear();
    } else {
      word += list[i];
    }
  }
  return false;
}

// Recognises the object snap override that means no snap. AskAngle and AskDist drop it and prompt
// again, so the point that follows it answers the repeated prompt.
bool IsNoSnapWord(const std::wstring& t) {
  return t == L"NON" || t == L"NONE" || t == L"_NON" || t == L"_NONE";
}

// Gives the UCS angle of a world direction, in (-pi, pi]. Being a vector, it is affected only by
// the rotation of the UCS and not by its origin. Callers that show or store the result put it
// through NormAngle first.
double UcsAngleOf(const AcGeVector3d& world) {
  AcGeVector3d u = Ucs().inverse() * world;
  return std::atan2(u.y, u.x);
}

// A world direction from an angle in the UCS.
AcGeVector3d UcsDir(double a) {
  return (Ucs() * AcGeVector3d(std::cos(a), std::sin(a), 0)).normal();
}

// An angle typed (signed, in the angle units: an included angle of -90 turns clockwise) or given
// by a point (its direction from the base in the UCS; *picked set). Keywords as GetPt.
int AskAngle(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d& base, double& out,
             std::wstring* kw = nullptr, bool* picked = nullptr) {
  // Loops until it has an angle, a keyword, or a code such as RTCAN or RTNONE. For those codes
  // `out` is left alone, so a caller that allows Enter must fill in its own default.
  for (;;) {
    AcGePoint3d p;
    std::wstring text;
    // Only the no-null bit is handed on. The zero rule is applied below, because GetPt is asked
    // for a point here and knows nothing of the angle's value. RSG_OTHER lets typed text that is
    // no point come back in `text`.
    int rc = GetPt(prompt, kws, (flags & RSG_NONULL) | RSG_OTHER, &base, p, &text);
    if (rc == RTNORM) {
      AcGeVector3d d = Ucs().inverse() * (p - base);
      // A point on top of the base has no direction, so the question is put again.
      if (std::hypot(d.x, d.y) < kEps) {
        tvx_transcript_append(L"\n角度、2 点、またはオプション キーワードが必要です。");
        continue;
      }
      // A point level with the base on its right gives 0, and the no-zero flag is not applied to
      // it. Callers that need a turn test the angle again, for example through AddArc or
      // ArcByAngle.
      out = std::atan2(d.y, d.x);
      if (picked) *picked = true;
      return RTNORM;
    }
    if (rc != RTKWORD) return rc;
    // RTKWORD covers both real keywords and free text, so the list is checked before the text is
    // read as a number.
    if (IsKeyword(text, kws)) {
      if (kw) *kw = text;
      return RTKWORD;
    }
    if (IsNoSnapWord(text)) continue;
    double v;
    // Unit -1 means the drawing's current angle units, so "90" is a quarter turn when the units
    // are degrees.
    if (acdbAngToF(text.c_str(), -1, &v) == RTNORM) {
      if ((flags & RSG_NOZERO) && std::fabs(v) < 1e-12) {
        tvx_transcript_append(L"\n値は 0 以外でなければなりません。");
        continue;
      }
      out = v;
      if (picked) *picked = false;
      return RTNORM;
    }
    tvx_transcript_append(L"\n角度、2 点、またはオプション キーワードが必要です。");
  }
}

// A distance typed or given by a point (its distance from the base). Unlike acedGetDist it takes
// "NON" before the point, which the token forms send.
int AskDist(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d& base, double& out,
            std::wstring* kw = nullptr) {
  // Follows the same pattern as AskAngle, with one difference: the zero and sign rules below apply
  // to picked distances as well as typed ones.
  for (;;) {
    AcGePoint3d p;
    std::wstring text;
    int rc = GetPt(prompt, kws, (flags & RSG_NONULL) | RSG_OTHER, &base, p, &text);
    double v = 0;
    if (rc == RTNORM) {
      // This is the full world distance, including any difference in height between the point and
      // the base.
      v = (p - base).length();
    } else if (rc != RTKWORD) {
      return rc;
    } else if (IsKeyword(text, kws)) {
      if (kw) *kw = text;
      return RTKWORD;
    } else if (IsNoSnapWord(text)) {
      continue;
    } else if (acdbDisToF(text.c_str(), -1, &v) != RTNORM) {
      tvx_transcript_append(L"\n距離、2 点、またはオプション キーワードが必要です。");
      continue;
    }
    // The test is for exactly 0. Callers for which a very small value also matters, such as
    // EllipseOtherAxis, check for that themselves.
    if ((flags & RSG_NOZERO) && v == 0) {
      tvx_transcript_append(L"\n値は 0 以外でなければなりません。");
      continue;
    }
    if ((flags & RSG_NONEG) && v < 0) {
      tvx_transcript_append(L"\n値は正でなければなりません。");
      continue;
    }
    out = v;
    return RTNORM;
  }
}

// Appends to the current space with the drawing's current properties; the id or null.
AcDbObjectId Append(AcDbEntity* ent) {
  // Takes charge of the new entity: with no drawing it is deleted here, and once appended it is
  // closed here. Callers must not touch their pointer afterwards and must reopen the entity by its
  // id to change it.
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  if (!db) {
    delete ent;
    return id;
  }
  // This runs after the caller has set up the entity, so the properties it covers replace the
  // caller's. TextCommand therefore sets its text style again afterwards.
  ent->setDatabaseDefaults(db);
  if (AppendToSpace(db->currentSpaceId(), ent, &id) == Acad::eOk) ent->close();
  return id;
}

// Used by LINE to undo a segment. An id that can't be opened is passed over without a message.
void Erase(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
    e->erase();
    e->close();
  }
}

// Turns a vector a quarter turn counter-clockwise in the world XY plane and drops its height: (1,
// 0) gives (0, 1).
AcGeVector3d Left(const AcGeVector3d& d) {
  return AcGeVector3d(-d.y, d.x, 0);
}
// The z part of the cross product: positive when b points to the left of a, negative to the right,
// and 0 when they are parallel. For unit vectors it is the sine of the angle between them.
double Cross(const AcGeVector3d& a, const AcGeVector3d& b) {
  return a.x * b.y - a.y * b.x;
}
// Direction from c to p, measured from the world X axis and not from the UCS one, in (-pi, pi].
double Ang(const AcGePoint3d& c, const AcGePoint3d& p) {
  return std::atan2(p.y - c.y, p.x - c.x);
}
// Turns a vector about the world Z axis, counter-clockwise for a positive angle, keeping its z.
AcGeVector3d Rot(const AcGeVector3d& v, double a) {
  return AcGeVector3d(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z);
}

// Where the last LINE, ARC or PLINE ended and its direction there (tangent continuation); after
// an arc, LINE continues along the tangent and asks for a length.
struct Continuation {
  // False until a command has drawn something in this drawing; LINE and ARC check it before they
  // take Enter as "go on from there".
  bool valid = false;
  AcGePoint3d end;
  AcGeVector3d dir;
  bool arc = false;
};

// Kept per drawing, as the host keeps it.
Continuation& Cont() {
  // Each document gets its own entry, made on first use. The result is a reference, so `Cont() =
  // {...}` writes straight into the current drawing's state.
  static auto* perDrawing = new AcApDataManager<Continuation>;  // lives as long as the process
  // With no current document a shared spare is handed out, so callers need no null check.
  static Continuation none;
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? perDrawing->docData(doc) : none;
}

// CIRCLERAD: the radius CIRCLE offers as its default (0: none).
double CircleRad() {
  return RealVar(L"CIRCLERAD", 0);
}

// A counter-clockwise arc in the world XY plane.
struct ArcGeom {
  // The arc runs counter-clockwise from a0 to a1 whatever way the user drew it, so a clockwise arc
  // is stored with its ends swapped. The angles may lie outside one turn here, such as 3pi/2 to
  // 5pi/2; MakeArc brings them back into range.
  AcGePoint3d c;
  double r = 0, a0 = 0, a1 = 0;
};

// Appends the arc to the drawing. The negated comparison also turns away a radius that is not a
// number, which `g.r <= kEps` would let through.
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
  // The centre lies square to d at signed distance rs from s, and equal distances to s and e give
  // rs = |v|^2 / (2h). With s (0,0), d (1,0) and e (1,1): h = 1, rs = 1, so the centre is (0,1),
  // the radius 1 and the turn pi/2.
  AcGeVector3d v = e - s, dn = d.normal();
  double h = v.dotProduct(Left(dn));
  // h is how far e lies to the left of the starting direction. Near 0 the end is straight ahead or
  // straight behind, and no finite circle fits.
  if (std::fabs(h) < kEps || v.length() < kEps) return false;
  double rs = v.lengthSqrd() / (2 * h);
  // rs keeps its sign: a negative one puts the centre on the right of the direction, which makes
  // the arc clockwise.
  g.c = s + Left(dn) * rs;
  g.r = std::fabs(rs);
  // The angle between tangent and chord is half the included angle. atan2 keeps the case of an end
  // lying behind the start: for e (-1,1) it gives 3pi/4, so the arc turns 3pi/2.
  double th = 2 * std::atan2(Cross(dn, v), dn.dotProduct(v));
  if (sweep) *sweep = th;
  // For a clockwise turn the ends are swapped to keep the counter-clockwise form. g then no longer
  // tells which end is the travel's end, so callers need the sign of the sweep.
  if (th > 0) {
    g.a0 = Ang(g.c, s), g.a1 = Ang(g.c, e);
  } else {
    g.a0 = Ang(g.c, e), g.a1 = Ang(g.c, s);
  }
  return true;
}

// Arc from s to e sweeping `a` radians (ccw when positive).
bool ArcByAngle(const AcGePoint3d& s, const AcGePoint3d& e, double a, ArcGeom& g) {
  // A clockwise arc from s to e covers the same points as a counter-clockwise one from e to s. The
  // caller still has to note that the travel was reversed.
  if (a < 0) return ArcByAngle(e, s, -a, g);
  double c = (e - s).length();
  // Coincident ends have no chord to build on, and a full turn or more can't be fixed by two
  // distinct ends.
  if (c < kEps || a < kEps || a >= 2 * kPi) return false;
  AcGePoint3d m = s + (e - s) * 0.5;
  // The centre sits off the chord's middle by half the chord over tan(a/2). For s (0,0), e (2,0)
  // and a quarter turn it is (1,1) with radius 1.414. Beyond a half turn the tangent is negative
  // and the centre moves to the other side of the chord.
  g.c = m + Left((e - s).normal()) * ((c / 2) / std::tan(a / 2));
  g.r = (c / 2) / std::sin(a / 2);
  g.a0 = Ang(g.c, s), g.a1 = Ang(g.c, e);
  return true;
}

// Records where the next LINE or ARC may go on. FinishArc calls it after the arc has been made, so
// a failed arc leaves the earlier continuation in place.
void NoteArcEnd(const ArcGeom& g, bool reversed) {
  // The travel ends at a1 going ccw, or at a0 going cw when the answers ran clockwise.
  double a = reversed ? g.a0 : g.a1;
  Continuation& c = Cont();
  c.valid = true;
  c.end = g.c + AcGeVector3d(std::cos(a), std::sin(a), 0) * g.r;
  // The tangent is square to the radius, and its sign follows the travel: at angle 0 a
  // counter-clockwise arc leaves upwards (0,1), a clockwise one downwards (0,-1).
  c.dir = reversed ? AcGeVector3d(std::sin(a), -std::cos(a), 0) : AcGeVector3d(-std::sin(a), std::cos(a), 0);
  c.arc = true;
  // The host leaves LASTPOINT at the end of the arc, whichever answer came last.
  SetLastPoint(c.end);
}

// Shows a message both in the transcript and as the last prompt. It ends nothing by itself; the
// caller decides whether to ask again or to stop.
void Cannot(const wchar_t* what) {
  tvx_transcript_append(std::wstring(L"\n") + what);
  tvx_lastprompt_message(what, false);
}

// ---- LINE ----

int Line() {
  // While the next-point prompt runs, pts holds one more entry than segs: segment i joins pts[i]
  // and pts[i+1]. Undo and Close both rely on this. Each segment goes into the drawing as soon as
  // it is answered, which is why an Esc keeps them.
  std::vector<AcGePoint3d> pts;
  std::vector<AcDbObjectId> segs;
  for (;;) {
    std::wstring kw;
    AcGePoint3d p;
    if (pts.empty()) {
      int rc = GetPt(L"\n1 点目を指定: ", nullptr, 0, nullptr, p);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) {
        // Enter at the first prompt means "go on from the last end". With nothing drawn yet it
        // simply ends the command.
        if (!Cont().valid) return RTNORM;
        p = Cont().end;
        SetLastPoint(p);
        if (Cont().arc) {
          // From the end of an arc the line runs along its tangent: only the length is asked.
          double len;
          rc = AskDist(L"\n線分の長さ: ", nullptr, RSG_NONULL | RSG_NOZERO, p, len);
          if (rc == RTCAN) return RTCAN;
          // The length may be negative, since only 0 is refused. From (10,0) with direction (1,0),
          // a length of -5 draws to (5,0), and the stored direction becomes (-1,0).
          AcGePoint3d e = p + Cont().dir.normal() * len;
          AcDbObjectId id = Append(new AcDbLine(p, e));
          if (id.isNull()) return RTERROR;
          segs.push_back(id);
          pts.push_back(p);
          Cont() = {true, e, (e - p).normal(), false};
          SetLastPoint(e);
          // The start was pushed above; setting p to the end lets the shared push below add it, so
          // pts has two entries for the one segment.
          p = e;
        }
      }
      pts.push_back(p);
      continue;
    }
    // Closing takes two segments, as with one it would only draw back over it. The keyword is
    // offered only then, so the Close branch below needs no check of its own.
    bool canClose = segs.size() >= 2;
    int rc = GetPt(canClose ? L"\n次の点を指定 または [閉じる(C)/元に戻す(U)]: "
                            : L"\n次の点を指定 または [元に戻す(U)]: ",
                   canClose ? L"Close Undo" : L"Undo", 0, &pts.back(), p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD && kw[0] == L'U') {
      if (segs.empty()) {
        Cannot(L"取り消す線はもうありません.");
        // With only the start point left, undo drops that too, and the loop asks for a first point
        // again.
        pts.clear();
        continue;
      }
      Erase(segs.back());
      segs.pop_back();
      // At least the start point remains after this, because pts was one longer than segs and segs
      // was not empty.
      pts.pop_back();
      SetLastPoint(pts.back());
      continue;
    }
    if (rc == RTKWORD) p = pts.front();  // Close
    AcDbObjectId id = Append(new AcDbLine(pts.back(), p));
    if (id.isNull()) return RTERROR;
    segs.push_back(id);
    // This must come before the push, while pts.back() is still the start of the segment. A
    // segment of no length has no direction, so the previous one is kept.
    Cont() = {true, p, (p - pts.back()).length() > kEps ? (p - pts.back()).normal() : Cont().dir, false};
    pts.push_back(p);
    if (rc == RTKWORD) {
      // Close was answered with a keyword and not with a point, so LASTPOINT is moved to the first
      // point by hand.
      SetLastPoint(p);
      return RTNORM;
    }
  }
}

// ---- CIRCLE ----

bool Circumcircle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcGePoint3d& ctr,
                  double& r) {
  // The three points may come in any order. False means that no valid arc passes through them, and
  // then ctr and r are left as they were.
  AcGeCircArc3d arc(a, b, c);
  if (!arc.isValid()) return false;
  ctr = arc.center();
  r = arc.radius();
  return true;
}

// The centres of circles of radius r tangent to an entity (lines: parallels; circles/arcs:
// concentric circles), as a line (p, dir) or a circle (c, radius) list.
struct Offset {
  // For a line, p is a point on it, d its unit direction and r is 0. For a circle, p is the centre
  // and r the radius, and d is not used.
  bool line;
  AcGePoint3d p;
  AcGeVector3d d;
  double r;
};

// A circle of radius r that touches an object has its centre at distance r from it, so each object
// gives up to two curves on which the centre can lie. Results are added to `out`; false is
// returned for a type not handled or a line without length.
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
      // One parallel on each side of the line. The line counts as endless, so the touching point
      // may lie beyond its ends.
      out.push_back({true, l->startPoint() + Left(d) * r, d, 0});
      out.push_back({true, l->startPoint() - Left(d) * r, d, 0});
    }
    touchRef = l->startPoint();
  } else if (auto* c = AcDbCircle::cast(e)) {
    // A circle of radius 5 touched by one of radius 2 gives centres at distance 7 (from outside)
    // and 3 (from inside).
    out.push_back({false, c->center(), {}, c->radius() + r});
    // With equal radii the inner curve would shrink to the centre itself, so it is left out.
    if (std::fabs(c->radius() - r) > kEps)
      out.push_back({false, c->center(), {}, std::fabs(c->radius() - r)});
  } else if (auto* a = AcDbArc::cast(e)) {
    // An arc is treated as its full circle here; which part the user meant only counts when
    // CircleTtr compares the solutions with the picks.
    out.push_back({false, a->center(), {}, a->radius() + r});
    if (std::fabs(a->radius() - r) > kEps)
      out.push_back({false, a->center(), {}, std::fabs(a->radius() - r)});
  } else {
    ok = false;
  }
  e->close();
  return ok;
}

// Adds the common points of two centre curves, none, one or two of them, to `pts`; each is the
// centre of a circle touching both objects.
void Intersect(const Offset& a, const Offset& b, std::vector<AcGePoint3d>& pts) {
  if (a.line && b.line) {
    double den = Cross(a.d, b.d);
    // Parallel lines never meet, and coinciding ones have no single point to offer.
    if (std::fabs(den) < kEps) return;
    // t is the distance along a, as a.d has unit length. For a through (0,0) along (1,0) and b
    // through (3,-1) along (0,1), den is 1 and t is 3, so they meet at (3,0).
    double t = Cross(b.p - a.p, b.d) / den;
    pts.push_back(a.p + a.d * t);
  } else if (a.line != b.line) {
    const Offset& l = a.line ? a : b;
    const Offset& c = a.line ? b : a;
    // f is the foot of the perpendicular from the circle's centre to the line; the two crossings
    // lie h before and after it.
    double t0 = (c.p - l.p).dotProduct(l.d);
    AcGePoint3d f = l.p + l.d * t0;
    double h2 = c.r * c.r - (c.p - f).lengthSqrd();
    // A slightly negative value is rounding on a line that just touches, and is taken as 0 below.
    if (h2 < -kEps) return;
    double h = std::sqrt(std::max(0.0, h2));
    pts.push_back(f + l.d * h);
    // When the line only touches, both crossings are the same point, so it is added once.
    if (h > kEps) pts.push_back(f - l.d * h);
  } else {
    AcGeVector3d v = b.p - a.p;
    double d = v.length();
    // No common points when the circles share a centre, lie too far apart, or one lies wholly
    // inside the other.
    if (d < kEps || d > a.r + b.r + kEps || d < std::fabs(a.r - b.r) - kEps) return;
    // x is the distance from a's centre to the line through both crossings. Radii 3 and 4 with
    // centres 5 apart give x = 1.8 and h = 2.4.
    double x = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    double h = std::sqrt(std::max(0.0, a.r * a.r - x * x));
    AcGePoint3d m = a.p + v.normal() * x;
    pts.push_back(m + Left(v.normal()) * h);
    if (h > kEps) pts.push_back(m - Left(v.normal()) * h);
  }
}

// Circle touching two objects with a given radius. The pick points are kept along with the ids,
// because several circles can fit and the picks decide between them.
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
      // Only a cancel leaves this loop; a pick that hits nothing gives a message and the same
      // prompt again.
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) {
        Cannot(L"オブジェクトが選択されていません。");
        continue;
      }
      acdbGetObjectId(ids[i], en);
      // The pick arrives in UCS coordinates and is turned into the world, where the touching
      // points below are computed.
      picks[i] = Ucs() * AcGePoint3d(pp[0], pp[1], pp[2]);
      break;
    }
  }
  double r = CircleRad();
  std::wstring prompt = L"\n円の半径を指定";
  prompt += r > 0 ? L" <" + LenText(r) + L">: " : L": ";
  double v;
  // Enter is allowed only when there is an earlier radius to fall back on; in that case r keeps
  // that value.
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
  // Each curve of the first object is crossed with each of the second. Two lines give up to four
  // centres, two circles up to eight.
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
      // The point of the object nearest to the centre is where the circle touches it, so s adds up
      // how far both touching points lie from the picks.
      c->getClosestPointTo(centres[i], q);
      c->close();
      s += (q - picks[k]).length();
    }
    if (s < bestScore) bestScore = s, best = i;
  }
  // Reached only when a solution exists, so a radius that fits nothing does not become the next
  // default.
  SetRealVar(L"CIRCLERAD", r);
  return Append(new AcDbCircle(centres[best], AcGeVector3d::kZAxis, r)).isNull() ? RTERROR : RTNORM;
}

// The 3P, 2P and Ttr forms return from their own branches; what follows them is the centre form.
// 3P and 2P leave CIRCLERAD as it is, while the radius forms update it.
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
      // A diameter without length makes no circle, so only the second point is asked again.
      if ((b - a).length() > kEps) break;
      Cannot(L"値は 0 以外でなければなりません。");
    }
    // The centre is the middle of the diameter, taken in world coordinates.
    return Append(new AcDbCircle(a + (b - a) * 0.5, AcGeVector3d::kZAxis, (b - a).length() / 2)).isNull()
               ? RTERROR
               : RTNORM;
  }
  // 3P and 2P were dealt with above, so the one keyword left is Ttr.
  if (rc == RTKWORD) return CircleTtr();
  double r = CircleRad();
  std::wstring def = r > 0 ? L" <" + LenText(r) + L">: " : L": ";
  double v;
  rc = GetDist((L"\n円の半径を指定 または [直径(D)]" + def).c_str(), L"Diameter",
               RSG_NOZERO | RSG_NONEG | (r > 0 ? 0 : RSG_NONULL), &c, v, &kw);
  if (rc == RTCAN) return RTCAN;
  // Enter leaves r at the default, which the prompt allows only when r is above 0. r is therefore
  // positive by the time the circle is made.
  if (rc == RTNORM) r = v;
  if (rc == RTKWORD) {
    // The default is shown doubled and the answer halved, since r stays a radius throughout: with
    // r = 5 the prompt offers 10, and Enter keeps 5.
    std::wstring d = r > 0 ? L" <" + LenText(2 * r) + L">: " : L": ";
    rc = GetDist((L"\n円の直径を指定" + d).c_str(), nullptr,
                 RSG_NOZERO | RSG_NONEG | (r > 0 ? 0 : RSG_NONULL), &c, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) r = v / 2;
  }
  SetRealVar(L"CIRCLERAD", r);
  return Append(new AcDbCircle(c, AcGeVector3d::kZAxis, r)).isNull() ? RTERROR : RTNORM;
}

// ---- ARC ----

int FinishArc(const ArcGeom& g, bool ok, bool reversed) {
  // The test of `ok` comes first, so a geometry that was never filled in does not reach MakeArc. A
  // failed construction gives a message and still ends the command normally with RTNORM.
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
  // The start fixes the radius and the first angle. An end point only gives a direction: centre
  // (0,0), start (5,0) and end (0,9) make an arc that ends at (0,5).
  ArcGeom g{c, (s - c).length(), Ang(c, s), 0};
  if (rc == RTNORM) {
    g.a1 = Ang(c, e);
    return FinishArc(g, true, false);
  }
  double v;
  if (kw[0] == L'A') {
    // A typed negative angle runs clockwise.
    if (AskAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, c, v) != RTNORM) return RTCAN;
    // Whole turns are taken off, so 450 degrees draws 90. 360 leaves 0 and is refused below.
    double a = std::fmod(v, 2 * kPi);
    if (std::fabs(a) < kEps) return FinishArc(g, false, false);
    if (a > 0) {
      g.a1 = g.a0 + a;
      return FinishArc(g, true, false);
    }
    // The arc must run counter-clockwise, so the start becomes its far end: a start at 90 degrees
    // with -30 is stored as 60 to 90. Passing true tells NoteArcEnd that the travel ended at a0.
    g.a1 = g.a0;
    g.a0 = g.a0 + a;
    return FinishArc(g, true, true);
  }
  if (GetDist(L"\n弦の長さを指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &s, v) != RTNORM) return RTCAN;
  // No chord of a circle is longer than its diameter.
  if (std::fabs(v) > 2 * g.r + kEps) return FinishArc(g, false, false);
  // The chord is 2r sin(a/2), turned round to give a. With r = 5 a chord of 5 gives 60 degrees,
  // and -5 gives the remaining 300. The min keeps rounding from pushing the sine above 1.
  double a = 2 * std::asin(std::min(1.0, std::fabs(v) / (2 * g.r)));
  g.a1 = g.a0 + (v > 0 ? a : 2 * kPi - a);
  return FinishArc(g, true, false);
}

// Each branch collects one set of answers, works out an ArcGeom and ends in FinishArc, either
// directly or through ArcFromStartCentre. Nothing is drawn before that, so an Esc leaves no trace.
int Arc() {
  std::wstring kw;
  AcGePoint3d s, m, e, c;
  int rc = GetPt(L"\n円弧の始点を指定 または [中心(C)]: ", L"Center", 0, nullptr, s, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) {
    // Enter at the first prompt draws an arc tangent to whatever LINE, ARC or PLINE ended last,
    // which needs such an end to exist.
    if (!Cont().valid) {
      Cannot(L"接続する線分 または 円弧がありません.");
      return RTNORM;
    }
    s = Cont().end;
    AcGeVector3d d = Cont().dir;
    if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &s, e) != RTNORM) return RTCAN;
    ArcGeom g;
    double sweep = 0;
    bool ok = TangentArc(s, d, e, g, &sweep);
    // If the end lies straight ahead or behind, TangentArc fails, ok is false and the sweep is
    // still 0; FinishArc then shows the message.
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
    // The turn at the middle point tells the direction of travel. For (0,0), (1,1), (2,0) the
    // cross product is -2, so the arc is clockwise and its ends are swapped, giving 0 to pi about
    // (1,0).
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
    // The radius is taken from the start, so an end that lies nearer or farther than that only
    // gives the final direction.
    ArcGeom g{c, (s - c).length(), Ang(c, s), Ang(c, e)};
    return FinishArc(g, true, false);
  }
  double v;
  ArcGeom g;
  if (kw[0] == L'A') {
    if (AskAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, s, v) != RTNORM) return RTCAN;
    double a = std::fmod(v, 2 * kPi);
    // g is passed by reference, so FinishArc sees what ArcByAngle has filled in. For a negative
    // angle ArcByAngle swaps the ends, and the last argument reports that.
    return FinishArc(g, ArcByAngle(s, e, a, g), a < 0);
  }
  if (kw[0] == L'D') {
    if (GetAngle(L"\n円弧の始点の接線方向を指定: ", nullptr, RSG_NONULL, &s, v) != RTNORM) return RTCAN;
    double sweep = 0;
    // The angle was answered in the UCS, so the direction is turned into the world to match s and
    // e.
    bool ok = TangentArc(s, Ucs() * AcGeVector3d(std::cos(v), std::sin(v), 0), e, g, &sweep);
    return FinishArc(g, ok, sweep < 0);
  }
  if (GetDist(L"\n円弧の半径を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &e, v) != RTNORM) return RTCAN;
  // A positive radius draws the minor arc counter-clockwise from the start, a negative one the major.
  double half = (e - s).length() / 2;
  // Two points farther apart than the diameter can't lie on one circle, and coincident points fix
  // none.
  if (std::fabs(v) < half - kEps || half < kEps) return FinishArc(g, false, false);
  // With ends 10 apart, a radius of 10 gives 60 degrees and -10 gives 300. Both run
  // counter-clockwise from the start, so the travel is not reversed.
  double a = 2 * std::asin(std::min(1.0, half / std::fabs(v)));
  return FinishArc(g, ArcByAngle(s, e, v > 0 ? a : 2 * kPi - a, g), false);
}

// ---- PLINE ----

struct PlVertex {
  // A world point. MakePolyline uses its x and y for the vertex, and takes the height from the
  // first vertex unless PlExtras gives one.
  AcGePoint3d p;
  double bulge = 0, w0 = 0, w1 = 0;  // of the segment that leaves this vertex
};

// Values for the polyline as a whole, passed by MakeRectangle. When they are given, the elevation
// here replaces the first vertex's z.
struct PlExtras {
  double elevation = 0, thickness = 0, width = -1;  // width < 0: the vertices' own
};

// Fewer than two vertices give a null id and no entity. The bulges and widths go with the segment
// leaving each vertex, so on an open polyline those of the last vertex are not drawn.
AcDbObjectId MakePolyline(const std::vector<PlVertex>& v, bool closed, const PlExtras* ex = nullptr) {
  if (v.size() < 2) return AcDbObjectId();
  AcDbPolyline* pl = new AcDbPolyline(static_cast<unsigned>(v.size()));
  for (unsigned i = 0; i < v.size(); ++i)
    pl->addVertexAt(i, AcGePoint2d(v[i].p.x, v[i].p.y), v[i].bulge, v[i].w0, v[i].w1);
  pl->setElevation(ex ? ex->elevation : v[0].p.z);
  if (ex && ex->thickness != 0) pl->setThickness(ex->thickness);
  // A constant width of 0 counts as given and also replaces the vertices' own widths; only a
  // negative one leaves them.
  if (ex && ex->width >= 0) pl->setConstantWidth(ex->width);
  pl->setClosed(closed);
  return Append(pl);
}

// The included angle (ccw positive) of the arc from s through m to e; false when they are in line.
bool ThreePointSweep(const AcGePoint3d& s, const AcGePoint3d& m, const AcGePoint3d& e, double& sweep) {
  AcGeCircArc3d a3(s, m, e);
  // An end on the start is refused, as the sweep between them would be 0.
  if (!a3.isValid() || (e - s).length() < kEps) return false;
  double a0 = Ang(a3.center(), s), a1 = Ang(a3.center(), e);
  // The turn at m gives the sign, and the angle is then measured that way round. For (0,0), (1,1),
  // (2,0) the start is at pi and the end at 0, which gives -pi.
  sweep = Cross(m - s, e - m) > 0 ? NormAngle(a1 - a0) : -NormAngle(a0 - a1);
  return std::fabs(sweep) > kEps;
}

// The polyline being drawn: vertices, the direction of travel after each one (for the tangent
// arcs and for undo) and the widths of the next segment.
struct PlineRun {
  // v and dirs run in step, with dirs[i] the direction of travel on reaching v[i]. Pline puts the
  // start point and a first direction in before it calls any method here, since last() and dir()
  // need a non-empty list.
  std::vector<PlVertex> v;
  std::vector<AcGeVector3d> dirs;
  double w0 = 0, w1 = 0;
  // Set once the user answers the width prompts; only then does the end of the command write
  // PLINEWID.
  bool widthsSet = false;

  const AcGePoint3d& last() const { return v.back().p; }
  AcGeVector3d dir() const { return dirs.back(); }

  // A segment without length keeps the previous direction, so that a tangent arc can still follow
  // it.
  void AddLine(const AcGePoint3d& e) {
    AcGeVector3d d = e - last();
    Add(e, 0, d.length() > kEps ? d.normal() : dir());
  }
  // An arc segment to e turning by `sweep` (ccw positive); it leaves along the chord turned by
  // -sweep/2 and arrives along the chord turned by +sweep/2.
  bool AddArc(const AcGePoint3d& e, double sweep) {
    AcGeVector3d chord = e - last();
    // A false return leaves the run untouched, so the caller can show the message and go on. A
    // full turn can't be written as one segment.
    if (chord.length() < kEps || std::fabs(sweep) < kEps || std::fabs(sweep) >= 2 * kPi - kEps) return false;
    // The bulge is the tangent of a quarter of the sweep. A half turn from (0,0) to (2,0) has
    // bulge 1 and arrives heading (0,1), the chord turned by 90 degrees.
    Add(e, std::tan(sweep / 4), Rot(chord.normal(), sweep / 2));
    return true;
  }
  void Add(const AcGePoint3d& e, double bulge, const AcGeVector3d& d) {
    // Bulge and widths belong to the vertex the segment leaves, so they are written before the new
    // vertex is added.
    v.back().bulge = bulge;
    v.back().w0 = w0, v.back().w1 = w1;
    v.push_back({e});
    dirs.push_back(d);
    // The next segment starts as wide as this one ended: after a taper from 2 to 5 it runs from 5
    // to 5 unless the user changes it.
    w0 = w1;
    SetLastPoint(e);
  }
  bool Undo() {
    // The start point can't be undone; the caller shows the message.
    if (v.size() < 2) return false;
    v.pop_back();
    dirs.pop_back();
    // The widths of the removed segment become the current ones again.
    w0 = v.back().w0, w1 = v.back().w1;
    // This vertex is the open end again and has no segment leaving it, so the values of the
    // removed one are cleared.
    v.back().bulge = v.back().w0 = v.back().w1 = 0;
    SetLastPoint(last());
    return true;
  }
  void Finish(bool closed) {
    // With only a start point nothing is made, and neither the continuation nor PLINEWID changes.
    if (v.size() < 2) return;
    MakePolyline(v, closed);
    // The last segment's bulge sits on the vertex before the last; if it is not 0 the run ended in
    // an arc, and LINE will then ask only for a length.
    Cont() = {true, closed ? v.front().p : last(), dir(), v[v.size() - 2].bulge != 0};
    if (widthsSet) SetRealVar(L"PLINEWID", w1);
  }
};

// Shared refusal for answers that make no shape; the caller's prompt loop goes on.
void Invalid() {
  Cannot(L"*無効*");
}

// Width or half width: the start value (Enter keeps it), then the end value (Enter takes the start).
int PlineWidths(PlineRun& run, bool half) {
  // Widths are kept in full, and f converts at the prompts. In half mode a width of 4 is offered
  // as 2, and an answer of 3 is stored as 6.
  double f = half ? 0.5 : 1.0, a;
  std::wstring start = half ? L"\n始点での 1/2 幅を指定 <" : L"\n始点での幅を指定 <";
  std::wstring end = half ? L"\n終点での 1/2 幅を指定 <" : L"\n終点での幅を指定 <";
  int r = GetDist((start + LenText(run.w1 * f) + L">: ").c_str(), nullptr, RSG_NONEG, &run.last(), a);
  if (r == RTCAN) return RTCAN;
  double s = r == RTNORM ? a / f : run.w1;
  r = GetDist((end + LenText(s * f) + L">: ").c_str(), nullptr, RSG_NONEG, &run.last(), a);
  if (r == RTCAN) return RTCAN;
  // The run is changed only after both answers, so an Esc at the second prompt leaves the widths
  // as they were.
  run.w0 = s;
  run.w1 = r == RTNORM ? a / f : s;
  run.widthsSet = true;
  return RTNORM;
}

// The arc constructions of the arc mode: RTNORM (a segment was added, or the answers did not make
// an arc and "*無効*" was shown), RTCAN.
int PlineArcAngle(PlineRun& run) {
  // A copy and not a reference, because last() refers into the vertex list, which AddArc makes
  // longer.
  const AcGePoint3d s = run.last();
  double a;
  if (AskAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, s, a) != RTNORM) return RTCAN;
  a = std::fmod(a, 2 * kPi);
  if (std::fabs(a) < kEps) return Invalid(), RTNORM;
  std::wstring kw;
  AcGePoint3d p;
  int rc = GetPt(L"\n円弧の終点を指定 または [中心(CE)/半径(R)]: ", L"Center Radius", RSG_NONULL, &s, p, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) {
    if (!run.AddArc(p, a)) Invalid();
    return RTNORM;
  }
  if (kw == L"CENTER") {
    if (GetPt(L"\n円弧の中心点を指定: ", nullptr, RSG_NONULL, &s, p) != RTNORM) return RTCAN;
    if ((p - s).length() < kEps) return Invalid(), RTNORM;
    // The end is the start turned about the centre by the angle: start (1,0), centre (0,0) and 90
    // degrees end at (0,1).
    if (!run.AddArc(p + Rot(s - p, a), a)) Invalid();
    return RTNORM;
  }
  double r, d;
  if (GetDist(L"\n円弧の半径を指定: ", nullptr, RSG_NONULL | RSG_NOZERO | RSG_NONEG, &s, r) != RTNORM)
    return RTCAN;
  double cur = UcsAngleOf(run.dir());
  rc = AskAngle((L"\n円弧の弦の方向を指定 <" + AngText(NormAngle(cur)) + L">: ").c_str(), nullptr, 0, s, d);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNONE) d = cur;
  // The chord is 2r sin(|a|/2): radius 5 and 60 degrees give a chord of 5 along d. The sign of a
  // is left out of the length and passed to AddArc, which bends the arc to the matching side.
  if (!run.AddArc(s + UcsDir(d) * (2 * r * std::fabs(std::sin(a / 2))), a)) Invalid();
  return RTNORM;
}

// The centre form of the arc mode. The last vertex sets the radius, and the answers that follow
// only decide how far round the arc runs.
int PlineArcCentre(PlineRun& run) {
  const AcGePoint3d s = run.last();
  AcGePoint3d c, p;
  if (GetPt(L"\n円弧の中心点を指定: ", nullptr, RSG_NONULL, &s, c) != RTNORM) return RTCAN;
  double r = (s - c).length();
  // A centre on the vertex would give a radius of 0, and the divisions by r below need more than
  // that.
  if (r < kEps) return Invalid(), RTNORM;
  std::wstring kw;
  int rc = GetPt(L"\n円弧の終点を指定 または [角度(A)/長さ(L)]: ", L"Angle Length", RSG_NONULL, &c, p, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) {
    if ((p - c).length() < kEps) return Invalid(), RTNORM;
    // The pick is moved onto the circle along its direction from the centre, so it need not lie on
    // it.
    AcGePoint3d e = c + (p - c).normal() * r;
    // The sweep is measured counter-clockwise in [0, 2pi). An end in the direction of the start
    // gives 0, which AddArc refuses.
    if (!run.AddArc(e, NormAngle(Ang(c, e) - Ang(c, s)))) Invalid();
    return RTNORM;
  }
  double v;
  if (kw == L"ANGLE") {
    if (AskAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, c, v) != RTNORM) return RTCAN;
    double a = std::fmod(v, 2 * kPi);
    if (!run.AddArc(c + Rot(s - c, a), a)) Invalid();
    return RTNORM;
  }
  // A positive chord draws the minor arc counter-clockwise, a negative one the major arc.
  if (AskDist(L"\n弦の長さを指定: ", nullptr, RSG_NONULL | RSG_NOZERO, s, v) != RTNORM) return RTCAN;
  // A chord can't be longer than the diameter; kEps lets one that equals it through, and the min
  // below handles the rounding.
  if (std::fabs(v) > 2 * r + kEps) return Invalid(), RTNORM;
  double a = 2 * std::asin(std::min(1.0, std::fabs(v) / (2 * r)));
  double sweep = v > 0 ? a : 2 * kPi - a;
  // Turning the start about the centre by the sweep gives the end. The two signs of the same chord
  // length therefore end on opposite sides of the start.
  if (!run.AddArc(c + Rot(s - c, sweep), sweep)) Invalid();
  return RTNORM;
}

// The radius form of the arc mode. With an end point the sign of the radius chooses between minor
// and major arc; with an included angle only its size counts.
int PlineArcRadius(PlineRun& run) {
  const AcGePoint3d s = run.last();
  double r;
  if (GetDist(L"\n円弧の半径を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, &s, r) != RTNORM) return RTCAN;
  std::wstring kw;
  AcGePoint3d e;
  int rc = GetPt(L"\n円弧の終点を指定 または [角度(A)]: ", L"Angle", RSG_NONULL, &s, e, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) {
    // The minor arc counter-clockwise; a negative radius gives the major one.
    double half = (e - s).length() / 2;
    // An end farther away than the diameter, or on the vertex itself, can't be reached with this
    // radius.
    if (half < kEps || std::fabs(r) < half - kEps) return Invalid(), RTNORM;
    double a = 2 * std::asin(std::min(1.0, half / std::fabs(r)));
    if (!run.AddArc(e, r > 0 ? a : 2 * kPi - a)) Invalid();
    return RTNORM;
  }
  double a, d;
  if (AskAngle(L"\n中心角を指定: ", nullptr, RSG_NONULL | RSG_NOZERO, s, a) != RTNORM) return RTCAN;
  a = std::fmod(a, 2 * kPi);
  double cur = UcsAngleOf(run.dir());
  int rc2 =
      AskAngle((L"\n円弧の弦の方向を指定 <" + AngText(NormAngle(cur)) + L">: ").c_str(), nullptr, 0, s, d);
  if (rc2 == RTCAN) return RTCAN;
  if (rc2 == RTNONE) d = cur;
  // The included angle already says how far and which way to turn, so the radius goes in without
  // its sign. An angle of 0 gives no chord and is refused by AddArc.
  if (!run.AddArc(s + UcsDir(d) * (2 * std::fabs(r) * std::fabs(std::sin(a / 2))), a)) Invalid();
  return RTNORM;
}

// The direction form of the arc mode: the user gives the tangent at the start in place of the last
// segment's direction.
int PlineArcDirection(PlineRun& run) {
  const AcGePoint3d s = run.last();
  double d;
  if (AskAngle(L"\n円弧の始点の接線方向を指定: ", nullptr, RSG_NONULL, s, d) != RTNORM) return RTCAN;
  AcGePoint3d e;
  if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &s, e) != RTNORM) return RTCAN;
  ArcGeom g;
  double sweep = 0;
  // TangentArc is used only for the sweep here, and has to run first to fill it in. An end
  // straight ahead is refused, whereas PlineTangentArc would draw a straight segment.
  if (!TangentArc(s, UcsDir(d), e, g, &sweep) || !run.AddArc(e, sweep)) Invalid();
  return RTNORM;
}

// The three-point form of the arc mode. The middle point shapes the arc but does not become a
// vertex.
int PlineArcSecond(PlineRun& run) {
  const AcGePoint3d s = run.last();
  AcGePoint3d m, e;
  if (GetPt(L"\n円弧上の 2 点目を指定: ", nullptr, RSG_NONULL, &s, m) != RTNORM) return RTCAN;
  if (GetPt(L"\n円弧の終点を指定: ", nullptr, RSG_NONULL, &m, e) != RTNORM) return RTCAN;
  double sweep;
  if (!ThreePointSweep(s, m, e, sweep) || !run.AddArc(e, sweep)) Invalid();
  return RTNORM;
}

// A tangent arc from the last vertex: straight ahead gives a straight segment, as the host draws.
// Ctrl held at the end point starts the arc the other way.
bool PlineTangentArc(PlineRun& run, const AcGePoint3d& e) {
  ArcGeom g;
  double sweep = 0;
  AcGeVector3d v = e - run.last();
  if (v.length() < kEps) return false;
  // This changes the direction for this one arc; the run's stored directions stay as they are.
  AcGeVector3d dir = tvx_key_is_down(VK_CONTROL) ? -run.dir() : run.dir();
  if (TangentArc(run.last(), dir, e, g, &sweep)) return run.AddArc(e, sweep);
  // TangentArc failed, so the end is in line with the direction. Behind the vertex there is no arc
  // to draw, while ahead the limit of a very flat arc is a straight segment.
  if (v.dotProduct(dir) <= 0) return false;
  run.Add(e, 0, dir);
  return true;
}

// The points are gathered in a PlineRun, and the polyline is made once at the end: by Enter, by
// Esc or by Close. Until then nothing is in the drawing, so undo only has to shorten the run.
int Pline() {
  PlineRun run;
  AcGePoint3d p;
  int rc = GetPt(L"\n始点を指定: ", nullptr, RSG_NONULL, nullptr, p);
  if (rc != RTNORM) return RTCAN;
  run.w0 = run.w1 = RealVar(L"PLINEWID", 0);
  tvx_transcript_append(L"\n現在の線幅は " + LenText(run.w0));
  run.v.push_back({p});
  // The first direction serves a tangent arc or a Length given before any segment: it follows the
  // last thing drawn in this drawing, or else the UCS X axis.
  run.dirs.push_back(Cont().valid ? Cont().dir : Ucs() * AcGeVector3d::kXAxis);
  bool arcMode = false;
  for (;;) {
    std::wstring kw;
    // True once there is a segment; Close is offered only then.
    bool more = run.v.size() >= 2;
    if (!arcMode) {
      rc = GetPt(more ? L"\n次の点を指定 または[円弧(A)/閉じる(C)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]: "
                      : L"\n次の点を指定 または[円弧(A)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]: ",
                 more ? L"Arc Close Halfwidth Length Undo Width" : L"Arc Halfwidth Length Undo Width", 0,
                 &run.last(), p, &kw);
    } else {
      rc = GetPt(more ? L"\n円弧の終点を指定 または[角度(A)/中心(CE)/閉じる(CL)/方向(D)/2分の1幅(H)/線分(L)/"
                        L"半径(R)/2 点目(S)/元に戻す(U)/幅(W)]: "
                      : L"\n円弧の終点を指定 または[角度(A)/中心(CE)/方向(D)/2分の1幅(H)/線分(L)/半径(R)/"
                        L"2 点目(S)/元に戻す(U)/幅(W)]: ",
                 more ? L"Angle CEnter CLose Direction Halfwidth Line Radius Second Undo Width"
                      : L"Angle CEnter Direction Halfwidth Line Radius Second Undo Width",
                 0, &run.last(), p, &kw);
    }
    // Enter and Esc both keep what was drawn; only the returned code differs.
    if (rc == RTCAN || rc == RTNONE) {
      run.Finish(false);
      return rc == RTCAN ? RTCAN : RTNORM;
    }
    if (rc == RTNORM) {
      if (!arcMode) {
        // A pick on the last vertex is ignored without a message and adds no vertex.
        if ((p - run.last()).length() > kEps) run.AddLine(p);
      } else if (!PlineTangentArc(run, p)) {
        Invalid();
      }
      continue;
    }
    // Stays RTNORM for options that ask nothing, so the cancel test at the end of the loop passes
    // over them.
    int r = RTNORM;
    if (kw == L"UNDO") {
      if (!run.Undo()) Cannot(L"取り消す線はもうありません.");
    } else if (kw == L"WIDTH" || kw == L"HALFWIDTH") {
      r = PlineWidths(run, kw == L"HALFWIDTH");
    } else if (kw == L"ARC") {
      arcMode = true;
    } else if (kw == L"LINE") {
      arcMode = false;
    } else if (kw == L"LENGTH") {
      // Along the last segment (the tangent of a last arc). A length of 0 still makes a segment,
      // which the next "U" takes back: modules type "0" and "u" to leave this prompt.
      double len;
      r = AskDist(L"\n線分の長さを指定: ", nullptr, RSG_NONULL, run.last(), len);
      // A negative length steps back along the direction and turns the travel round. A length of 0
      // adds a second vertex at the same place with the direction unchanged.
      if (r == RTNORM) run.Add(run.last() + run.dir() * len, 0, run.dir() * (len < 0 ? -1 : 1));
    } else if (kw == L"CLOSE") {
      // In line mode closing needs two segments. In arc mode one is enough, since an arc back to
      // the start encloses an area with it.
      if (!arcMode && run.v.size() < 3) {
        Cannot(L"2 本以上の線を作図してから 閉じる(C) を使用してください.");
        continue;
      }
      // A copy, as adding the closing segment makes the vertex list longer.
      AcGePoint3d first = run.v.front().p;
      if (arcMode) {
        // A tangent arc back to the start.
        if (!PlineTangentArc(run, first)) {
          Invalid();
          continue;
        }
      } else {
        run.AddLine(first);
      }
      // The closing segment is the closed polyline's last one: drop the repeated start vertex.
      run.v.pop_back();
      // The closing segment's bulge and widths sit on the vertex before the dropped one, so they
      // survive. Only v was shortened, so run.dir() still gives the direction of the closing
      // segment for the continuation below.
      MakePolyline(run.v, true);
      Cont() = {true, first, run.dir(), arcMode};
      if (run.widthsSet) SetRealVar(L"PLINEWID", run.w1);
      SetLastPoint(first);
      return RTNORM;
    } else if (kw == L"ANGLE") {
      r = PlineArcAngle(run);
    } else if (kw == L"CENTER") {
      r = PlineArcCentre(run);
    } else if (kw == L"RADIUS") {
      r = PlineArcRadius(run);
    } else if (kw == L"DIRECTION") {
      r = PlineArcDirection(run);
    } else if (kw == L"SECOND") {
      r = PlineArcSecond(run);
    }
    // A typed Ctrl+C leaves the option's prompt only (modules type it to change the option);
    // Esc ends PLINE, keeping what was drawn.
    if (r == RTCAN && !tvx_events_last_was_ctrl_c()) {
      run.Finish(false);
      return RTCAN;
    }
  }
}

// ---- RECTANG ----

// The host keeps the rectangle options from one RECTANG to the next.
struct RectModes {
  // Shared by the functions of this section; lengths are in drawing units and the rotation in
  // radians in the UCS. Where a fillet above 0 is set it takes precedence over the chamfers.
  double chamfer1 = 0, chamfer2 = 0, fillet = 0, elevation = 0, thickness = 0, width = 0, rotation = 0;
  // The defaults offered by the area and dimension prompts. The answers replace them, so the next
  // RECTANG offers the last ones used.
  double area = 100, length = 10, breadth = 10;
} g_rect;

// Lists only the modes that differ from their neutral value, and prints nothing when all of them
// are neutral.
void ShowRectModes() {
  std::wstring s;
  if (g_rect.chamfer1 > 0 || g_rect.chamfer2 > 0)
    s += L"  面取り=" + LenText(g_rect.chamfer1) + L" x " + LenText(g_rect.chamfer2);
  if (g_rect.elevation != 0) s += L"  高さ=" + LenText(g_rect.elevation);
  if (g_rect.fillet > 0) s += L"  フィレット=" + LenText(g_rect.fillet);
  if (g_rect.rotation != 0) s += L"  回転=" + AngText(g_rect.rotation);
  if (g_rect.thickness != 0) s += L"  厚さ=" + LenText(g_rect.thickness);
  if (g_rect.width > 0) s += L"  幅=" + LenText(g_rect.width);
  if (!s.empty()) tvx_transcript_append(L"\n現在の長方形のモード:" + s);
}

// The area the corner cuts take away.
double CornerLoss() {
  // A fillet takes a square of side r less a quarter circle from each corner: r = 2 loses about
  // 3.43 in all. A chamfer cuts four triangles of c1 * c2 / 2, so 1 and 2 lose 4.
  if (g_rect.fillet > 0) return 4 * g_rect.fillet * g_rect.fillet * (1 - kPi / 4);
  return 2 * g_rect.chamfer1 * g_rect.chamfer2;
}

// The rectangle from corner a with sides dx along the rotation and dy across it (signed). Fillets
// and chamfers cut every corner (the first chamfer distance along the sides that follow the
// rotation, the second across); corners too small for them stay square, as the host draws them.
AcDbObjectId MakeRectangle(const AcGePoint3d& a, double dx, double dy) {
  AcGeVector3d u = UcsDir(g_rect.rotation), v = UcsDir(g_rect.rotation + kPi / 2);
  // The corners in drawing order: along the rotation, across, back along, back across. With just
  // one of dx and dy negative this order runs clockwise.
  AcGePoint3d c[4] = {a, a + u * dx, a + u * dx + v * dy, a + v * dy};
  // side[i] is the unit direction from corner i to the next, with the signs of dx and dy worked
  // in, so the cuts below can be added as positive lengths.
  AcGeVector3d side[4] = {u * (dx > 0 ? 1 : -1), v * (dy > 0 ? 1 : -1), u * (dx > 0 ? -1 : 1),
                          v * (dy > 0 ? -1 : 1)};
  double cu = g_rect.fillet > 0 ? g_rect.fillet : g_rect.chamfer1;
  double cv = g_rect.fillet > 0 ? g_rect.fillet : g_rect.chamfer2;
  // Two cuts share each side, so twice the cut must fit. A fillet of 3 on a 10 by 5 rectangle
  // needs 6 of the 5 and leaves all corners square.
  bool cut = (cu > 0 || cv > 0) && 2 * cu <= std::fabs(dx) + kEps && 2 * cv <= std::fabs(dy) + kEps;
  // A corner is a quarter turn, so its bulge is tan(90/4 degrees), about 0.414. It is negative
  // when the corners run clockwise, which keeps the fillets rounding outwards.
  double bulge = g_rect.fillet > 0 ? std::tan(kPi / 8) * (dx * dy > 0 ? 1 : -1) : 0;
  double w = g_rect.width;
  std::vector<PlVertex> pts;
  auto add = [&](const AcGePoint3d& p, double b) {
    // When the cuts use up a whole side, its two points fall together. One vertex is kept and
    // takes the later bulge, so the corner arc that leaves it is not lost: this happens with a
    // fillet of 5 on a side of 10.
    if (!pts.empty() && (pts.back().p - p).length() < kEps) {
      pts.back().bulge = b;
      return;
    }
    pts.push_back({p, b, w, w});
  };
  for (int i = 0; i < 4; ++i) {
    if (!cut) {
      add(c[i], 0);
      continue;
    }
    // Leaving corner i along side i, then arriving at corner i+1.
    double along = i % 2 == 0 ? cu : cv;
    // The straight side carries no bulge. The corner's bulge goes on the point where the side
    // ends, because the arc leaves from there.
    add(c[i] + side[i] * along, 0);
    add(c[(i + 1) % 4] - side[i] * along, bulge);
  }
  if (cut && (pts.front().p - pts.back().p).length() < kEps) pts.pop_back();
  PlExtras ex;
  // An elevation set by option wins; 0 counts as not set, and the first corner's height is used.
  ex.elevation = g_rect.elevation != 0 ? g_rect.elevation : a.z;
  ex.thickness = g_rect.thickness;
  ex.width = w;
  for (auto& q : pts) q.p.z = ex.elevation;
  return MakePolyline(pts, true, &ex);
}

// Handles one option word from the first prompt. The answers go straight into g_rect, so they last
// beyond this command even if it is cancelled later.
int RectOption(const std::wstring& kw) {
  double v;
  // Enter keeps the value shown. Everything but a cancel is reported as RTNORM, so callers have a
  // single code to test.
  auto ask = [&](const std::wstring& prompt, double& value, int flags) {
    int rc = GetDist((prompt + L" <" + LenText(value) + L">: ").c_str(), nullptr, flags, nullptr, v);
    if (rc == RTNORM) value = v;
    return rc == RTCAN ? RTCAN : RTNORM;
  };
  if (kw == L"CHAMFER") {
    if (ask(L"\n1 本目の面取り距離を指定", g_rect.chamfer1, RSG_NONEG) == RTCAN) return RTCAN;
    g_rect.chamfer2 = g_rect.chamfer1;  // the second distance offers the first
    if (ask(L"\n2 本目の面取り距離を指定", g_rect.chamfer2, RSG_NONEG) == RTCAN) return RTCAN;
    // Reached only when both distances were answered, so an Esc at either prompt leaves the fillet
    // set.
    g_rect.fillet = 0;
  } else if (kw == L"ELEVATION") {
    return ask(L"\n長方形の高さを指定", g_rect.elevation, 0);
  } else if (kw == L"FILLET") {
    if (ask(L"\n長方形のフィレット半径を指定", g_rect.fillet, RSG_NONEG) == RTCAN) return RTCAN;
    // A fillet of 0 leaves the chamfers in force.
    if (g_rect.fillet > 0) g_rect.chamfer1 = g_rect.chamfer2 = 0;
  } else if (kw == L"THICKNESS") {
    return ask(L"\n長方形の厚さを指定", g_rect.thickness, 0);
  } else if (kw == L"WIDTH") {
    return ask(L"\n長方形の線幅を指定", g_rect.width, RSG_NONEG);
  }
  return RTNORM;
}

// Options may be given any number of times before the first corner. After it the second corner,
// the dimensions or the area settles the signed sides that go to MakeRectangle.
int Rectang() {
  AcGePoint3d a, b;
  std::wstring kw;
  ShowRectModes();
  for (;;) {
    int rc = GetPt(L"\n一方のコーナーを指定 または [面取り(C)/高さ(E)/フィレット(F)/厚さ(T)/幅(W)]: ",
                   L"Chamfer Elevation Fillet Thickness Width", RSG_NONULL, nullptr, a, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    if (RectOption(kw) == RTCAN) return RTCAN;
  }
  // The sides in the rotated frame of the first corner.
  auto frame = [&](const AcGePoint3d& p, double& dx, double& dy) {
    // Projects the diagonal on the rotated axes and keeps the signs. With a rotation of 90 degrees
    // a diagonal of (-4, 3) gives dx = 3 and dy = 4.
    AcGeVector3d d = p - a;
    dx = d.dotProduct(UcsDir(g_rect.rotation));
    dy = d.dotProduct(UcsDir(g_rect.rotation + kPi / 2));
  };
  for (;;) {
    int rc = GetPt(L"\nもう一方のコーナーを指定 または [面積(A)/寸法(D)/回転(R)]: ",
                   L"Area Dimensions Rotation", RSG_NONULL, &a, b, &kw);
    if (rc == RTCAN) return RTCAN;
    double dx, dy, v;
    if (rc == RTNORM) {
      frame(b, dx, dy);
      // Without extent along either side there is no rectangle, so the corner is asked again.
      if (std::fabs(dx) < kEps || std::fabs(dy) < kEps) {
        Cannot(L"長方形を作成できません。");
        continue;
      }
      return MakeRectangle(a, dx, dy).isNull() ? RTERROR : RTNORM;
    }
    if (kw == L"ROTATION") {
      double ang;
      std::wstring k2;
      rc = AskAngle((L"\n回転角度を指定 または [点を指定(P)] <" + AngText(g_rect.rotation) + L">: ").c_str(),
                    L"Pick", 0, a, ang, &k2);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTKWORD) {
        AcGePoint3d p1, p2;
        if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
        if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
        // Two equal points give no direction, and the rotation stays as it was.
        if ((p2 - p1).length() > kEps) g_rect.rotation = NormAngle(UcsAngleOf(p2 - p1));
      } else if (rc == RTNORM) {
        g_rect.rotation = NormAngle(ang);
      }
      // The second corner is asked again and is then measured in the new rotation.
      continue;
    }
    if (kw == L"DIMENSIONS") {
      rc = GetDist((L"\n長方形の長さを指定 <" + LenText(g_rect.length) + L">: ").c_str(), nullptr,
                   RSG_NOZERO | RSG_NONEG, &a, v);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) g_rect.length = v;
      rc = GetDist((L"\n長方形の幅を指定 <" + LenText(g_rect.breadth) + L">: ").c_str(), nullptr,
                   RSG_NOZERO | RSG_NONEG, &a, v);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) g_rect.breadth = v;
      // The next corner only says on which side of the first corner the rectangle lies.
      for (;;) {
        rc = GetPt(L"\nもう一方のコーナーを指定 または [面積(A)/寸法(D)/回転(R)]: ",
                   L"Area Dimensions Rotation", RSG_NONULL, &a, b, &kw);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) break;
      }
      frame(b, dx, dy);
      // Only the signs of the pick are used: with 10 by 5 a point to the left and above gives -10
      // and 5. A pick level with the first corner counts as the positive side.
      return MakeRectangle(a, dx < 0 ? -g_rect.length : g_rect.length,
                           dy < 0 ? -g_rect.breadth : g_rect.breadth)
                     .isNull()
                 ? RTERROR
                 : RTNORM;
    }
    // Area: with one side given, the other makes the area, counting what the corner cuts take away.
    rc = GetDist((L"\n現在の単位で長方形の面積を入力 <" + LenText(g_rect.area) + L">: ").c_str(), nullptr,
                 RSG_NOZERO | RSG_NONEG, nullptr, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) g_rect.area = v;
    acedInitGet(0, L"Length Width");
    wchar_t buf[32] = L"";
    rc = acedGetKword(L"\n長方形の寸法を計算 [長さ(L)/幅(W)] <長さ>: ", buf);
    if (rc == RTCAN) return RTCAN;
    // Length is the default, so anything but an explicit Width means length.
    bool byLength = rc != RTNORM || Upper(buf) != L"WIDTH";
    // A reference to the stored default, so the answer below is remembered as well as used.
    double& given = byLength ? g_rect.length : g_rect.breadth;
    rc = GetDist(
        ((byLength ? L"\n長方形の長さを入力 <" : L"\n長方形の幅を入力 <") + LenText(given) + L">: ").c_str(),
        nullptr, RSG_NOZERO | RSG_NONEG, &a, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) given = v;
    // The cut corners are added to the area before the division, so the finished shape has the
    // area asked for: 100 with a fillet of 2 and a length of 10 gives 10.34.
    double other = (g_rect.area + CornerLoss()) / given;
    (byLength ? g_rect.breadth : g_rect.length) = other;
    // No point is asked here, so the rectangle lies on the positive side of both rotated axes from
    // the first corner.
    return MakeRectangle(a, g_rect.length, g_rect.breadth).isNull() ? RTERROR : RTNORM;
  }
}

// ---- POLYGON ----

int Polygon() {
  // Gathers the corners in one of two ways, from an edge or from a centre and radius, and makes
  // one closed polyline. Enter at the first prompt keeps 4 sides.
  int n = 4;
  for (;;) {
    // Repeated inside the loop, since acedInitGet holds only for the next input call.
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
    // Walks round the outline, turning left by 360/n at each corner, so the polygon lies to the
    // left of the first edge. The edge (0,0) to (1,0) with n = 4 adds (1,1) and (0,1).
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
  // Enter chooses inscribed.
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
      // For a circumscribed polygon the pick marks the middle of an edge, and the nearest corners
      // lie half a step (180/n) to either side.
      a0 = Ang(c, p) + (inscribed ? 0 : kPi / n);
    } else {
      // The whole text must read as a number; anything left over sets r to 0, which leads to the
      // message and another try.
      wchar_t* end = nullptr;
      r = std::wcstod(text.c_str(), &end);
      if (text.empty() || *end) r = 0;
    }
    if (r > kEps) break;
    Cannot(L"値は正でなければなりません。");
  }
  // The corners are farther out than the middles of the edges by 1/cos(180/n): a circumscribed
  // square of radius 1 has its corners at 1.414.
  double rv = inscribed ? r : r / std::cos(kPi / n);
  for (int i = 0; i < n; ++i) {
    double a = a0 + 2 * kPi * i / n;
    v.push_back({c + AcGeVector3d(std::cos(a), std::sin(a), 0) * rv});
  }
  return MakePolyline(v, true).isNull() ? RTERROR : RTNORM;
}

// ---- ELLIPSE ----

// The major axis points from the centre to the first axis point when that axis is the longer one;
// angles of an elliptical arc are measured from it, counter-clockwise in the UCS.
struct EllipseGeom {
  // major is half the major axis as a world vector, and ratio is the minor axis over the major
  // one, so it is above 0 and at most 1.
  AcGePoint3d c;
  AcGeVector3d major;
  double ratio = 1;
};

// The isometric circle: its major axis lies across the projection of the plane's normal (SNAPISOPAIR
// 0 left plane, 1 top, 2 right) and its axes are in the ratio 1 : sqrt(3).
EllipseGeom IsoCircle(const AcGePoint3d& c, double diameter) {
  // The snap plane chooses the direction of the major axis: 300 degrees for 0, 180 for 1 and 240
  // for 2, measured in the UCS.
  int plane = tvx_sysvar_int(L"SNAPISOPAIR", 0);
  double dir = plane == 0 ? 5 * kPi / 3 : plane == 1 ? kPi : plane == 2 ? 4 * kPi / 3 : 0;
  // Half the major axis is the radius times sqrt(1.5), so a diameter of 2 gives 1.225, and with
  // the ratio a half minor axis of 0.707.
  return {c, UcsDir(dir) * (diameter * std::sqrt(1.5) / 2), 1 / std::sqrt(3.0)};
}

// The second axis by its half length or by a rotation about the first axis.
int EllipseOtherAxis(const AcGePoint3d& c, const AcGeVector3d& first, EllipseGeom& g) {
  for (;;) {
    double d;
    std::wstring kw;
    int rc = AskDist(L"\nもう一方の軸の距離を指定 または [回転(R)]: ", L"Rotation",
                     RSG_NONULL | RSG_NOZERO | RSG_NONEG, c, d, &kw);
    if (rc == RTCAN) return RTCAN;
    double len = first.length();
    if (rc == RTNORM) {
      // The limit grows with the first axis, so a large ellipse is not allowed to become a sliver
      // that a fixed tolerance would accept.
      if (d < 1e-9 * std::max(1.0, len)) {
        Invalid();
        continue;
      }
      // The small margin lets a second axis equal to the first fall in the other branch, where the
      // ratio is held to 1 and makes a circle.
      if (d > len + 1e-9 * len) {
        // The second axis is the longer one: it becomes the major axis, a quarter turn on.
        AcGeVector3d z = (Ucs() * AcGeVector3d::kZAxis).normal();
        // With a first half axis of (3,0) and a distance of 5, the major axis becomes (0,5) and
        // the ratio 0.6.
        g = {c, z.crossProduct(first).normal() * d, len / d};
      } else {
        g = {c, first, std::min(1.0, d / len)};
      }
      return RTNORM;
    }
    for (;;) {
      double t;
      if (AskAngle(L"\n主軸を基準とする回転角度を指定: ", nullptr, RSG_NONULL, c, t) != RTNORM) return RTCAN;
      // Folded into [0, pi/2]: a circle seen at that angle.
      t = NormAngle(t);
      // The fold keeps the size of the tilt: 200 degrees becomes 20, and 150 becomes -30, whose
      // sign is dropped by the cosine's argument. The ratio for 150 is then 0.866.
      if (t > kPi) t -= kPi;
      if (t > kPi / 2) t -= kPi;
      double ratio = std::cos(std::fabs(t));
      // Near 90 degrees the circle is seen edge-on and would shrink to a line, so only the angle
      // is asked again.
      if (ratio < 1e-6) {
        Invalid();
        continue;
      }
      g = {c, first, ratio};
      return RTNORM;
    }
  }
}

// Start and end of an elliptical arc: angles from the major axis, parameters, or an included angle.
int EllipseArcEnds(const EllipseGeom& g, double& start, double& end) {
  // Picked directions are measured from the UCS X axis and typed angles from the major axis, so
  // this angle is taken off the picked ones.
  const double axis = UcsAngleOf(g.major);
  // The point at parameter p is (cos p, ratio * sin p) in units of the major axis. For a ratio of
  // 0.5 the parameter 45 degrees lies at an angle of 26.6 degrees; the two agree on the axes.
  auto angleAtParam = [&](double p) { return std::atan2(g.ratio * std::sin(p), std::cos(p)); };
  bool param = false;
  std::wstring kw;
  double v;
  bool picked = false;
  for (;;) {
    int rc = AskAngle(param ? L"\n開始パラメータを指定 または [角度(A)]: "
                            : L"\n始点での角度を指定 または [パラメータ(P)]: ",
                      param ? L"Angle" : L"Parameter", RSG_NONULL, g.c, v, &kw, &picked);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      // Just one keyword is offered at a time, so it switches between angle and parameter.
      param = !param;
      continue;
    }
    if (picked) v -= axis;
    start = NormAngle(param ? angleAtParam(v) : v);
    break;
  }
  // The end is asked in the same form in which the start was answered, and the user can still
  // change it.
  int mode = param ? 1 : 0;  // 0 angle, 1 parameter, 2 included angle
  for (;;) {
    int rc;
    if (mode == 2) {
      rc = AskAngle(L"\n円弧の中心角を指定 <180>: ", nullptr, 0, g.c, v, nullptr, &picked);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) v = kPi, picked = false;
      // Turns a picked direction into an included angle by taking off the start, so that adding
      // the start below ends the arc in the picked direction.
      if (picked) v -= UcsAngleOf(g.major) + start;
      end = NormAngle(start + v);
      return RTNORM;
    }
    rc = AskAngle(mode == 0 ? L"\n終点での角度を指定 または [パラメータ(P)/中心角(I)]: "
                            : L"\n終了パラメータを指定 または [角度(A)/中心角(I)]: ",
                  mode == 0 ? L"Parameter Included" : L"Angle Included", RSG_NONULL, g.c, v, &kw, &picked);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      mode = kw == L"INCLUDED" ? 2 : kw == L"PARAMETER" ? 1 : 0;
      continue;
    }
    if (picked) v -= axis;
    end = NormAngle(mode == 1 ? angleAtParam(v) : v);
    return RTNORM;
  }
}

// First settles the full ellipse from its axes or as an isometric circle, then trims it if an arc
// was asked for. The entity is appended only at the very end.
int Ellipse() {
  // The isometric circle is offered only while the snap style is isometric.
  const bool iso = tvx_sysvar_int(L"SNAPSTYL", 0) == 1;
  bool arc = false;
  std::wstring kw;
  AcGePoint3d a, b, c;
  int how = 0;  // 0 axis end points, 1 centre, 2 isometric circle
  for (;;) {
    const wchar_t* prompt = arc ? (iso ? L"\n楕円弧の軸の 1 点目を指定 または [中心(C)/等角円(I)]: "
                                       : L"\n楕円弧の軸の 1 点目を指定 または [中心(C)]: ")
                                : (iso ? L"\n楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)/等角円(I)]: "
                                       : L"\n楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)]: ");
    const wchar_t* kws =
        arc ? (iso ? L"Center Isocircle" : L"Center") : (iso ? L"Arc Center Isocircle" : L"Arc Center");
    int rc = GetPt(prompt, kws, RSG_NONULL, nullptr, a, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    if (kw == L"ARC") {
      arc = true;
      continue;
    }
    how = kw == L"CENTER" ? 1 : 2;
    break;
  }
  EllipseGeom g;
  if (how == 2) {
    if (GetPt(L"\n等角円の中心を指定: ", nullptr, RSG_NONULL, nullptr, c) != RTNORM) return RTCAN;
    double d;
    std::wstring k2;
    int rc = AskDist(L"\n等角円の半径を指定 または [直径(D)]: ", L"Diameter",
                     RSG_NONULL | RSG_NOZERO | RSG_NONEG, c, d, &k2);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      if (AskDist(L"\n等角円の直径を指定: ", nullptr, RSG_NONULL | RSG_NOZERO | RSG_NONEG, c, d) != RTNORM)
        return RTCAN;
    } else {
      // IsoCircle takes a diameter, so a radius answer is doubled.
      d *= 2;
    }
    g = IsoCircle(c, d);
  } else {
    AcGeVector3d first;
    if (how == 1) {
      if (GetPt(arc ? L"\n楕円弧の中心を指定: " : L"\n楕円の中心を指定: ", nullptr, RSG_NONULL, nullptr, c) !=
          RTNORM)
        return RTCAN;
      for (;;) {
        if (GetPt(L"\n軸の端点を指定: ", nullptr, RSG_NONULL, &c, b) != RTNORM) return RTCAN;
        if ((b - c).length() > kEps) break;
        Invalid();
      }
      first = b - c;
    } else {
      for (;;) {
        if (GetPt(L"\n軸の 2 点目を指定: ", nullptr, RSG_NONULL, &a, b) != RTNORM) return RTCAN;
        if ((b - a).length() > kEps) break;
        Invalid();
      }
      c = a + (b - a) * 0.5;
      first = a - c;
      // The host leaves LASTPOINT at the axis's centre (modules record the axis from it).
      SetLastPoint(c);
    }
    // Only a cancel brings back anything but RTNORM, so g is filled in from here on.
    if (EllipseOtherAxis(c, first, g) != RTNORM) return RTCAN;
  }
  AcGeVector3d normal = (Ucs() * AcGeVector3d::kZAxis).normal();
  AcDbEllipse* e = new AcDbEllipse;
  if (e->set(g.c, normal, g.major, g.ratio) != Acad::eOk) {
    // The entity is not in a drawing yet, so it still belongs to this function and must be deleted
    // by hand on every early way out.
    delete e;
    SayLast(L"*無効*");
    return RTNORM;
  }
  if (arc) {
    double start, end;
    if (EllipseArcEnds(g, start, end) != RTNORM) {
      delete e;
      return RTCAN;
    }
    // Equal ends leave the whole ellipse.
    if (std::fabs(end - start) > 1e-12) {
      // The answers are angles but the entity is trimmed by parameters, which differ from them off
      // the axes.
      double ps = NormAngle(e->paramAtAngle(start)), pe = NormAngle(e->paramAtAngle(end));
      // The end has to come after the start: from 270 to 90 degrees is set as 270 to 450, so the
      // arc passes through 0.
      if (pe <= ps) pe += 2 * kPi;
      e->setStartParam(ps);
      e->setEndParam(pe);
    }
  }
  return Append(e).isNull() ? RTERROR : RTNORM;
}

// ---- XLINE / RAY ----

AcDbObjectId AppendXline(const AcGePoint3d& at, const AcGeVector3d& dir, bool ray = false) {
  // Builds either kind of endless line from a point and a direction. The direction must have some
  // length, which callers check, as it is brought to unit length here.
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
  return Append(e);
}

// Draws one line per answer until Enter or Esc, each appended at once. Without a fixed direction
// the lines fan out from the base; with one they are parallel and pass through the points given.
int ThroughPoints(const AcGePoint3d& base, const AcGeVector3d* fixedDir, bool ray) {
  for (;;) {
    AcGePoint3d p;
    int rc = GetPt(L"\n通過点を指定: ", nullptr, 0, fixedDir ? nullptr : &base, p);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    AcGeVector3d dir = fixedDir ? *fixedDir : p - base;
    // With a fixed direction the answered point takes the base's place, so the `base` argument is
    // not used.
    AcGePoint3d at = fixedDir ? p : base;
    if (dir.length() < kEps) {
      Cannot(L"点が一致しています。");
      continue;
    }
    if (AppendXline(at, dir, ray).isNull()) return RTERROR;
  }
}

// The straight part of a line, construction line, ray or polyline segment at the pick: a point on
// it and its direction. False (with the host's message) for anything else.
bool PickedLine(const wchar_t* prompt, AcGePoint3d& p0, AcGeVector3d& dir, int& rc) {
  // Loops until a straight piece is picked. On a false return rc tells the caller why: RTCAN for
  // Esc, something else for Enter.
  for (;;) {
    ads_name en;
    ads_point pp;
    rc = acedEntSel(prompt, en, pp);
    if (rc == RTCAN) return false;
    if (rc != RTNORM) {
      resbuf err{};
      if (acedGetVar(L"ERRNO", &err) == RTNORM && err.resval.rint == 52) return false;  // Enter
      Cannot(L"オブジェクトが選択されていません。");
      continue;
    }
    AcDbObjectId id;
    acdbGetObjectId(id, en);
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    bool ok = false;
    if (auto* l = AcDbLine::cast(e)) {
      p0 = l->startPoint(), dir = l->endPoint() - l->startPoint();
      ok = dir.length() > kEps;
    } else if (auto* x = AcDbXline::cast(e)) {
      p0 = x->basePoint(), dir = x->unitDir(), ok = true;
    } else if (auto* r = AcDbRay::cast(e)) {
      p0 = r->basePoint(), dir = r->unitDir(), ok = true;
    } else if (auto* pl = AcDbPolyline::cast(e)) {
      AcGePoint3d pick = Ucs() * AcGePoint3d(pp[0], pp[1], pp[2]), on;
      double param = 0;
      if (pl->getClosestPointTo(pick, on) == Acad::eOk && pl->getParamAtPoint(on, param) == Acad::eOk) {
        // The whole part of the parameter is the segment's index: 2.4 lies on the segment that
        // leaves vertex 2.
        unsigned i = static_cast<unsigned>(std::floor(param));
        unsigned n = pl->numVerts();
        // A pick at the very end of an open polyline has no segment after it, so the one before is
        // taken: with 4 vertices parameter 3 becomes segment 2. A closed polyline has as many
        // segments as vertices.
        if (i >= (pl->isClosed() ? n : n - 1) && i > 0) --i;
        double bulge = 0;
        pl->getBulgeAt(i, bulge);
        AcGePoint3d q0, q1;
        pl->getPointAt(i, q0);
        // The remainder brings the closing segment's far end back to vertex 0.
        pl->getPointAt((i + 1) % n, q1);
        p0 = q0, dir = q1 - q0;
        // An arc segment has no single direction and is turned down with the same message as any
        // other object.
        ok = bulge == 0 && dir.length() > kEps;
      }
    }
    e->close();
    if (ok) {
      dir.normalize();
      rc = RTNORM;
      return true;
    }
    Cannot(L"線分オブジェクトではありません。");
  }
}

// The vertex and the first arm stay fixed, and each further end point draws another bisector,
// until Enter ends the command.
int XlineBisect() {
  AcGePoint3d v, s, e;
  if (GetPt(L"\n角度の頂点を指定: ", nullptr, RSG_NONULL, nullptr, v) != RTNORM) return RTCAN;
  for (;;) {
    if (GetPt(L"\n角度の始点を指定: ", nullptr, RSG_NONULL, &v, s) != RTNORM) return RTCAN;
    if ((s - v).length() > kEps) break;
    Cannot(L"点が一致しています。");
  }
  AcGeVector3d u1 = (s - v).normal();
  for (;;) {
    int rc = GetPt(L"\n角度の終点を指定: ", nullptr, 0, &v, e);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    if ((e - v).length() < kEps) {
      Cannot(L"点が一致しています。");
      continue;
    }
    // Both arms have unit length, so their sum points midway between them: (1,0) and (0,1) give 45
    // degrees. Arms of different lengths would pull it to one side.
    AcGeVector3d sum = u1 + (e - v).normal();
    // Opposite arms: the bisector stands square to them.
    AcGeVector3d dir = sum.length() < 1e-9 ? (Ucs() * AcGeVector3d::kZAxis).crossProduct(u1) : sum;
    if (AppendXline(v, dir).isNull()) return RTERROR;
  }
}

// Through stays the default until a distance is given (-1).
double g_xlineOffset = -1;

// Draws construction lines parallel to picked ones, either at a kept distance or through a given
// point. The pick and the position are asked in turn until Enter or Esc.
int XlineOffset() {
  std::wstring def = g_xlineOffset < 0 ? L"通過点" : LenText(g_xlineOffset);
  double d;
  std::wstring kw;
  // Negative distances are refused, so -1 can stand for "through" without being mistaken for an
  // answer. Enter keeps whichever mode was used last.
  int rc = GetDist((L"\nオフセット距離を指定 または [通過点(T)] <" + def + L">: ").c_str(), L"Through",
                   RSG_NONEG, nullptr, d, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) g_xlineOffset = -1;
  if (rc == RTNORM) g_xlineOffset = d;
  for (;;) {
    AcGePoint3d p0, p;
    AcGeVector3d dir;
    if (!PickedLine(L"\n線分オブジェクトを選択: ", p0, dir, rc)) return rc == RTCAN ? RTCAN : RTNORM;
    AcGePoint3d at;
    if (g_xlineOffset < 0) {
      if (GetPt(L"\n通過点を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
      at = p;
    } else {
      if (GetPt(L"\nオフセットする側を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
      AcGeVector3d z = (Ucs() * AcGeVector3d::kZAxis).normal();
      AcGeVector3d side = z.crossProduct(dir).normal();
      // The signed distance of the pick from the line, positive on its left. Only the sign counts;
      // the distance itself is the stored one.
      double h = (p - p0).dotProduct(side);
      if (std::fabs(h) < kEps) {
        Cannot(L"点が線上にあります。");
        // A point on the line names no side, so the command goes back to picking a line.
        continue;
      }
      at = p0 + side * (h > 0 ? g_xlineOffset : -g_xlineOffset);
    }
    if (AppendXline(at, dir).isNull()) return RTERROR;
  }
}

// One point gives lines that turn about it; the keywords fix a direction or hand over to the
// bisector or offset form.
int Xline() {
  std::wstring kw;
  AcGePoint3d p;
  int rc = GetPt(L"\n点を指定 または [水平(H)/垂直(V)/角度(A)/二等分(B)/オフセット(O)]: ",
                 L"Hor Ver Ang Bisect Offset", RSG_NONULL, nullptr, p, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) return ThroughPoints(p, nullptr, false);
  // Horizontal and vertical follow the UCS axes, not the world's.
  AcGeVector3d ux = Ucs() * AcGeVector3d::kXAxis, uy = Ucs() * AcGeVector3d::kYAxis;
  // No point was answered in this case; p is only a filler that ThroughPoints does not read when a
  // direction is fixed.
  if (kw[0] == L'H') return ThroughPoints(p, &ux, false);
  if (kw[0] == L'V') return ThroughPoints(p, &uy, false);
  if (kw[0] == L'B') return XlineBisect();
  if (kw[0] == L'O') return XlineOffset();
  double a;
  std::wstring k2;
  rc = GetAngle(L"\nXLINE の角度を入力 (0) または [参照(R)]: ", L"Reference", RSG_NONULL, nullptr, a, &k2);
  if (rc == RTCAN) return RTCAN;
  AcGeVector3d d;
  if (rc == RTKWORD) {
    // An angle measured from a picked line.
    AcGePoint3d p0;
    AcGeVector3d ref;
    if (!PickedLine(L"\n線分オブジェクトを選択: ", p0, ref, rc)) return rc == RTCAN ? RTCAN : RTNORM;
    rc = AskAngle(L"\nXLINE の角度を入力 <0>: ", nullptr, 0, p0, a);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) a = 0;
    // The angle is added to the picked line's direction, so Enter, which means 0, gives a
    // parallel.
    d = Rot(ref, a);
  } else {
    d = UcsDir(a);
  }
  return ThroughPoints(p, &d, false);
}

// The first point is the origin of each ray drawn, and the points that follow set the directions.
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
    // Enter at the third point ends the command, also between two pieces of a strip.
    if (rc != RTNORM) return RTNORM;
    rc = GetPt(L"\n4 点目を指定 または <終了>: ", nullptr, 0, &p[2], p[3]);
    if (rc == RTCAN) return RTCAN;
    bool last = rc != RTNORM;
    // Enter at the fourth point makes a triangle by repeating the third, and ends the command
    // after it.
    if (last) p[3] = p[2];
    if (Append(new AcDbSolid(p[0], p[1], p[2], p[3])).isNull()) return RTERROR;
    if (last) return RTNORM;
    // The edge from the third to the fourth point becomes the first edge of the next piece, so a
    // run of answers makes a connected strip.
    p[0] = p[2];
    p[1] = p[3];
  }
}

// Diameters offered by the next DONUT; the session reset at the end puts back the same two values.
double g_donutIn = 0.5, g_donutOut = 1.0;

// Each ring is a closed polyline of two half circles with a width, drawn at every centre given
// until Enter or Esc.
int Donut() {
  double v;
  int rc = GetDist((L"\nドーナツの内側の直径を指定 <" + LenText(g_donutIn) + L">: ").c_str(), nullptr,
                   RSG_NONEG, nullptr, v);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) g_donutIn = v;
  for (;;) {
    rc = GetDist((L"\nドーナツの外側の直径を指定 <" + LenText(g_donutOut) + L">: ").c_str(), nullptr,
                 RSG_NONEG | RSG_NOZERO, nullptr, v);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) g_donutOut = v;
    // This also covers Enter at the outer prompt: after an inner diameter of 3 the old default of
    // 1 is refused.
    if (g_donutOut > g_donutIn) break;
    Cannot(L"外側の直径は内側の直径より大きくなければなりません。");
  }
  // The polyline runs along the middle of the ring. For diameters 0.5 and 1.0 its radius rm is
  // 0.375 and its width w 0.25, which covers 0.25 to 0.5 from the centre. An inner diameter of 0
  // gives a filled disc.
  double w = (g_donutOut - g_donutIn) / 2, rm = (g_donutOut + g_donutIn) / 4;
  for (;;) {
    AcGePoint3d c;
    rc = GetPt(L"\nドーナツの中心を指定 または <終了>: ", nullptr, 0, nullptr, c);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    // A bulge of 1 is a half circle, so two vertices on opposite sides close the ring.
    std::vector<PlVertex> pv = {{c - AcGeVector3d(rm, 0, 0), 1, w, w}, {c + AcGeVector3d(rm, 0, 0), 1, w, w}};
    if (MakePolyline(pv, true).isNull()) return RTERROR;
  }
}

// ---- POINT ----

int Point() {
  tvx_transcript_append(L"\n現在の点のモード:  PDMODE=" + std::to_wstring(tvx_sysvar_int(L"PDMODE")) +
                        L"  PDSIZE=" + LenText(tvx_sysvar_real(L"PDSIZE")));
  AcGePoint3d p;
  if (GetPt(L"\n点を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
  return Append(new AcDbPoint(p)).isNull() ? RTERROR : RTNORM;
}

// ---- TEXT / DTEXT ----

}  // namespace

namespace tvxhost {

// A null prompt marks the two forms that take both ends of the baseline. DefaultTextJustify relies
// on the first row being the left one.
const TextJustify kTextJustify[] = {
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

const TextJustify* FindTextJustify(const std::wstring& kw) {
  // A whole keyword matches its row; a single letter matches only the rows with long names, so "M"
  // finds MIDDLE and not ML. The long names begin with different letters, so a letter has one
  // match at most.
  for (const auto& j : kTextJustify)
    if (kw == j.kw || (std::wstring(j.kw).size() > 2 && kw.size() == 1 && kw[0] == j.kw[0])) return &j;
  return nullptr;
}

const TextJustify* DefaultTextJustify() {
  return &kTextJustify[0];
}

// On a cancel kw keeps its old value; otherwise it becomes the upper-case answer, ready for
// FindTextJustify.
int AskTextJustify(std::wstring& kw) {
  acedInitGet(RSG_NONULL, L"Left Center Right Align Middle Fit TL TC TR ML MC MR BL BC BR");
  wchar_t buf[64] = L"";
  int rc = acedGetKword(
      L"\nオプションを入力 "
      L"[左寄せ(L)/中心(C)/右寄せ(R)/両端揃え(A)/中央(M)/フィット(F)/左上(TL)/上中心(TC)/"
      L"右上(TR)/左中央(ML)/中央(MC)/右中央(MR)/左下(BL)/下中心(BC)/右下(BR)]: ",
      buf);
  if (rc != RTCAN) kw = Upper(buf);
  return rc;
}

int AskTextJustifyPoints(const TextJustify& just, AcGePoint3d& p, AcGePoint3d& p2) {
  // One point is enough for these forms, and p2 is left alone.
  if (just.prompt) return GetPt(just.prompt, nullptr, RSG_NONULL, nullptr, p) == RTNORM ? RTNORM : RTCAN;
  if (GetPt(L"\n文字列の基線の 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
  for (;;) {
    if (GetPt(L"\n文字列の基線の 2 点目を指定: ", nullptr, RSG_NONULL, &p, p2) != RTNORM) return RTCAN;
    // The two points give the text its direction, so they must not coincide.
    if ((p2 - p).length() > 1e-10) return RTNORM;
    Say(L"値は 0 以外でなければなりません。");
  }
}

}  // namespace tvxhost

namespace {

// The angle of the last text in UCS terms, offered as the next default. Aligned and fitted texts
// do not change it.
double g_textRotation = 0;

// Settles style, justification, height and angle in that order, then asks for the text itself.
// TEXT places one line; DTEXT goes on with further lines below until an empty one.
int TextCommand(bool dynamic) {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  AcDbObjectId style = db->textstyle();
  const TextJustify* just = DefaultTextJustify();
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
      // A height above 0 in the style is fixed and is shown; otherwise TEXTSIZE is what the height
      // prompt will offer.
      tvx_transcript_append(L"\n現在の文字スタイル:  \"" + name + L"\"  文字の高さ:  " +
                            LenText(h > 0 ? h : RealVar(L"TEXTSIZE", db->textsize())));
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
      // An empty answer keeps the style, and the loop shows the current one again.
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
        // The choice holds for this command only; the drawing's current style is not changed.
        style = id;
      }
      continue;
    }
    // After "Justify" the second prompt replaces kw with the form chosen. A form typed straight at
    // the first prompt skips that step and goes to the same lookup.
    if ((kw == L"J" || kw == L"JUSTIFY") && AskTextJustify(kw) == RTCAN) return RTCAN;
    just = FindTextJustify(kw);
    if (!just || AskTextJustifyPoints(*just, p, p2) != RTNORM) return RTCAN;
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
  // TEXTSIZE offers the height and keeps the one answered (once the command gets that far, so that
  // an Esc leaves the drawing as it was).
  bool askedHeight = false;
  // A height is asked only when the style leaves it open, and not for the aligned form, which has
  // its two points.
  if (fixed <= 0 && !aligned) {
    double def = RealVar(L"TEXTSIZE", db->textsize()), v;
    int r =
        GetDist((L"\n高さを指定 <" + LenText(def) + L">: ").c_str(), nullptr, RSG_NOZERO | RSG_NONEG, &p, v);
    if (r == RTCAN) return RTCAN;
    height = r == RTNORM ? v : def;
    askedHeight = true;
  }
  double rot = g_textRotation;
  if (aligned || fit) {
    rot = Ang(p, p2);
  } else {
    double v;
    int r = GetAngle((L"\n文字列の角度を指定 <" + AngText(rot) + L">: ").c_str(), nullptr, 0, &p, v);
    if (r == RTCAN) return RTCAN;
    if (r == RTNORM) rot = v;
    // Stored before the UCS angle is added, so the next prompt offers it as it was typed.
    g_textRotation = rot;
  }
  if (aligned && height <= 0) height = RealVar(L"TEXTSIZE", db->textsize());
  // An angle typed or taken as default is in the UCS; the points of aligned and fit are in the world.
  if (!aligned && !fit) rot += UcsXAngle();
  // The step to the next line is 5/3 of the height, downwards as seen by the text. A height of 3
  // at angle 0 gives (0,-5); at 90 degrees the lines move to the right.
  AcGeVector3d lineStep = Rot(AcGeVector3d(0, -1, 0), rot) * (height * 5.0 / 3.0);
  for (int line = 0;; ++line) {
    wchar_t text[1024] = L"";
    // TEXTEVAL 0 (the default) takes a text that starts with "(" or "!" as it stands.
    int r = RealVar(L"TEXTEVAL", 0) == 1 ? acedGetString(1, L"\n文字列を入力: ", text)
                                            : tvx_get_text_literal(L"\n文字列を入力: ", text, std::size(text));
    if (r == RTCAN) return RTCAN;
    // Written once, after the first text answer, even if that answer is empty.
    if (askedHeight && line == 0) SetRealVar(L"TEXTSIZE", height);
    if (!*text) return RTNORM;  // an empty line ends the command without a text
    AcDbText* t = new AcDbText(p, text, style, height, rot);
    t->setHorizontalMode(just->h);
    t->setVerticalMode(just->v);
    AcDbObjectId id = Append(t);
    if (id.isNull()) return RTERROR;
    AcDbText* w = nullptr;
    // Append has closed the text, so it is opened again by its id for what could not be set
    // before.
    if (acdbOpenObject(w, id, AcDb::kForWrite) == Acad::eOk) {
      w->setTextStyle(style);  // the drawing's defaults put the current style back
      if (just->h != AcDb::kTextLeft || just->v != AcDb::kTextBase) {
        // Any form but the plain left baseline is placed by its alignment point. The two-point
        // forms also need the position, as the start of their baseline.
        w->setAlignmentPoint(aligned || fit ? p2 : p);
        if (aligned || fit) w->setPosition(p);
        w->adjustAlignment(db);
      }
      w->close();
    }
    if (!dynamic) return RTNORM;
    p = p + lineStep;
    // Both ends move together, so each further aligned or fitted line keeps the same length and
    // direction.
    p2 = p2 + lineStep;
  }
}

int Text() {
  return TextCommand(false);
}
int DText() {
  return TextCommand(true);
}

// Its one instance registers the commands while the program's globals are being built. RECTANGLE
// and DOUGHNUT are second names for commands already listed.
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
    // Puts the remembered options back to their starting values. These repeat the initialisers
    // above, so a changed default has to be changed in both places. The per-drawing continuation
    // is not part of it.
    tvx_register_session_reset([] {
      g_rect = RectModes{};
      g_xlineOffset = -1;
      g_donutIn = 0.5;
      g_donutOut = 1.0;
      g_textRotation = 0;
    });
  }
} g_registrar;

}  // namespace
