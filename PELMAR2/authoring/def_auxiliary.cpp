// Auxiliary construction lines and circles: the 23 drawing tools of the a40_hojdef palette, the
// lines clipped to the drawing limits, and the deletion of auxiliary geometry no construction uses.
#include "def_auxiliary.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "def_choice.h"
#include "def_host.h"
#include "ed/menucmd.h"
#include "geo2d.h"
#include "tvx_bind.h"

namespace {

// Draws construction lines and circles and deletes the unused ones. PelmarDef_AuxiliaryLines asks
// for a key, RunTool starts the tool for it, and the tool repeats its rounds of points, picks and
// numbers until an input ends it. Inputs and geometry are handled in the current UCS;
// Def_MakeAuxiliaryLine and Def_MakeAuxiliaryCircle take world coordinates and make the entities.
// A picked shape stays highlighted until Release. Geo2d_Tolerance is global, so the code that
// compares points or forms a line from them sets it first.
constexpr double kPi = 3.141592653589793;
constexpr int kAuxColour = 134;
const wchar_t kNoLine[] = L"\n下書き線が作成できません.";
const wchar_t kNoCircle[] = L"\n下書き円が作成できません.";

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// The systems are numbered as in acedTrans, 0 for the world and 1 for the current UCS. With vector
// set the input is a direction and the origin is left out. A failed transformation hands the input
// on unchanged.
void Trans(const double in[3], int from, int to, bool vector, double out[3]) {
  resbuf f, t;
  f.restype = RTSHORT;
  f.resval.rint = static_cast<short>(from);
  t.restype = RTSHORT;
  t.resval.rint = static_cast<short>(to);
  ads_point p = {in[0], in[1], in[2]};
  if (acedTrans(p, &f, &t, vector ? 1 : 0, out) != RTNORM)
    for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// The point is taken to lie in the plane z = 0 of the UCS, and the world z of the result is
// dropped.
Geo2d_Point ToWorld(Geo2d_Point p) {
  double in[3] = {p.x, p.y, 0}, out[3];
  Trans(in, 1, 0, false, out);
  return {out[0], out[1]};
}

Geo2d_Point ToUcs(const double world[3]) {
  double out[3];
  Trans(world, 0, 1, false, out);
  return {out[0], out[1]};
}

// On false, x and y keep what the caller put there, which lets Def_MakeAuxiliaryLine preset its
// defaults. The type is checked because the union holds a point only for these two types.
bool GetPoint2(const wchar_t* name, double* x, double* y) {
  resbuf rb;
  rb.restype = RTNONE;
  if (acedGetVar(name, &rb) != RTNORM) return false;
  if (rb.restype != RTPOINT && rb.restype != RT3DPOINT) return false;
  *x = rb.resval.rpoint[0];
  *y = rb.resval.rpoint[1];
  return true;
}

bool HasLinetype(const wchar_t* name) {
  resbuf* rb = acdbTblSearch(L"LTYPE", name, 0);
  if (!rb) return false;
  acutRelRb(rb);
  return true;
}

// An entity can be made with a linetype only when the drawing has it, so this runs before
// acdbEntMake. The command loads DRAFT from the linetype file PELMAR and is skipped when the
// linetype is there.
void LoadDraft() {
  if (!HasLinetype(L"DRAFT"))
    acedCommandS(RTSTR, L"LINETYPE", RTSTR, L"L", RTSTR, L"DRAFT", RTSTR, L"PELMAR", RTSTR, L"", RTNONE);
}

// LASTPOINT is kept in UCS coordinates, so tools pass their points as entered and not through
// ToWorld. The next relative input starts from it.
void SetLastPoint(Geo2d_Point ucs) {
  resbuf rb;
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = ucs.x;
  rb.resval.rpoint[1] = ucs.y;
  rb.resval.rpoint[2] = 0;
  acedSetVar(L"LASTPOINT", &rb);
}

bool Same(Geo2d_Point a, Geo2d_Point b) {
  Geo2d_Tolerance = 1e-7;
  return Geo2d_SamePoint(a, b);
}

// Tools work in the current coordinate system, so their directions are measured from its X axis;
// only the finished points go to world coordinates.

// ---- inputs ------------------------------------------------------------------------------------

// An input's end: RTNORM goes on; RTCAN or RTNONE ends the tool (cancelled), others fail.
int Ended(int rc) {
  return rc == RTCAN || rc == RTNONE ? kDefCancel : kDefError;
}

int GetPt(const wchar_t* prompt, Geo2d_Point* p, const Geo2d_Point* base = nullptr) {
  acedMenuCmd(L"S=PELMAR_CATCH");
  acedMenuCmd(L"S=Retn_Prev_Menu");
  ads_point pt, from = {base ? base->x : 0, base ? base->y : 0, 0};
  int rc = acedGetPoint(base ? from : nullptr, prompt, pt);
  // On any other answer *p stays as it was, and the code travels up to Repeat, which decides how
  // the tool ends.
  if (rc != RTNORM) return rc;
  *p = {pt[0], pt[1]};
  return RTNORM;
}

// A point different from the earlier ones; the alert of the one it equals asks again.
int GetOtherPt(const wchar_t* prompt, Geo2d_Point* p, std::initializer_list<std::pair<Geo2d_Point, const wchar_t*>> others) {
  for (;;) {
    int rc = GetPt(prompt, p);
    if (rc != RTNORM) return rc;
    // The first entry that matches supplies the alert, so the order of the list decides which
    // message appears.
    const wchar_t* refused = nullptr;
    for (const auto& [q, alert] : others)
      if (!refused && Same(*p, q)) refused = alert;
    if (!refused) return RTNORM;
    acutPrintf(refused);
  }
}

// A tool's rounds, one after the other until an input ends one: RTNORM goes round again, any
// other answer ends the tool (see Ended).
template <class Round>
int Repeat(Round round) {
  // A round must answer RTNORM even when its construction fails, so that the user can try again;
  // any other code leaves the tool.
  for (;;) {
    int rc = round();
    if (rc != RTNORM) return Ended(rc);
  }
}

// A first point and a second one apart from it.
int GetTwoPoints(Geo2d_Point* a, Geo2d_Point* b) {
  int rc = GetPt(L"\n一点目を指示:", a);
  if (rc != RTNORM) return rc;
  return GetOtherPt(L"\n二点目を指示:", b, {{*a, L"\n一点目と同じ点は指示できません."}});
}

// With a base point one click gives the distance from it. Without one the user types a number or
// shows two points.
int GetDist(const wchar_t* prompt, const Geo2d_Point* base, double* d) {
  acedMenuCmd(L"S=SCREEN");
  acedMenuCmd(L"S=Retn_Prev_Menu");
  ads_point from = {base ? base->x : 0, base ? base->y : 0, 0};
  return acedGetDist(base ? from : nullptr, prompt, d);
}

// A picked line or circle in the coordinate system's terms.
struct Shape {
  wchar_t kind = 0;  // 'S' or 'C'
  Geo2d_Line line = {0, 0, 0, 0};
  Geo2d_Point a = {0, 0}, b = {0, 0};  // a line's two points
  Geo2d_Circle circle = {0, 0, 0};
  Geo2d_Point pick = {0, 0};
  // Stays zero until a pick succeeds, and Release passes over such a shape.
  ads_name entity = {0, 0};
};

const resbuf* Group(const resbuf* list, int code) {
  for (; list; list = list->rbnext)
    if (list->restype == code) return list;
  return nullptr;
}

// Fills the shape from the entity and gives false for a type it does not handle. The shape may be
// half filled by then, so the callers work on a local one and copy it when all is well.
bool ShapeOf(const ads_name ent, Shape* s) {
  resbuf* list = acdbEntGet(ent);
  if (!list) return false;
  const resbuf* t = Group(list, 0);
  std::wstring type = t && t->resval.rstring ? Upper(t->resval.rstring) : L"";
  bool ok = false;
  const resbuf* p10 = Group(list, 10);
  const resbuf* p11 = Group(list, 11);
  if (type == L"LINE" && p10 && p11) {
    s->kind = L'S';
    s->a = ToUcs(p10->resval.rpoint);
    s->b = ToUcs(p11->resval.rpoint);
    ok = true;
  } else if ((type == L"XLINE" || type == L"RAY") && p10 && p11) {
    s->kind = L'S';
    s->a = ToUcs(p10->resval.rpoint);
    // Group 11 of an XLINE or RAY is a direction, so the second point is the base plus that
    // direction: base (10, 20) with (1, 0) gives (11, 20).
    double end[3] = {p10->resval.rpoint[0] + p11->resval.rpoint[0], p10->resval.rpoint[1] + p11->resval.rpoint[1],
                     p10->resval.rpoint[2] + p11->resval.rpoint[2]};
    s->b = ToUcs(end);
    ok = true;
  } else if ((type == L"CIRCLE" || type == L"ARC") && p10 && Group(list, 40)) {
    s->kind = L'C';
    double c[3];
    resbuf from, to;
    // A circle's centre is stored in the entity's own system, so the entity name is the source
    // here, unlike the world points of the lines above.
    from.restype = RTENAME;
    ads_name_set(ent, from.resval.rlname);
    to.restype = RTSHORT;
    to.resval.rint = 1;
    ads_point in = {p10->resval.rpoint[0], p10->resval.rpoint[1], p10->resval.rpoint[2]};
    if (acedTrans(in, &from, &to, 0, c) != RTNORM)
      for (int i = 0; i < 3; ++i) c[i] = in[i];
    s->circle = {c[0], c[1], Group(list, 40)->resval.rreal};
    ok = true;
  }
  // The groups belong to the list, so whatever is needed from it has been copied by now.
  acutRelRb(list);
  if (ok && s->kind == L'S') {
    int found = 0;
    Geo2d_Tolerance = 1e-7;
    // A line is accepted only if its equation can be formed from the two points; the tools rely on
    // line being set for kind S.
    ok = Geo2d_LineFromPoints(s->a.x, s->a.y, s->b.x, s->b.y, &found, &s->line) && found;
  }
  if (ok) ads_name_set(ent, s->entity);
  return ok;
}

// Picks a line ("S"), a circle ("C") or either ("SC"); a miss asks again, Enter or Esc ends.
int PickShape(const wchar_t* prompt, const wchar_t* kinds, Shape* s) {
  acedMenuCmd(L"S=PELMAR_ELMPICK");
  acedMenuCmd(L"S=Retn_Prev_Menu");
  const bool lines = std::wcschr(kinds, L'S') != nullptr, circles = std::wcschr(kinds, L'C') != nullptr;
  for (;;) {
    acedMenuCmd(L"S=snapf");
    ads_name ent;
    ads_point pt;
    // Cleared first, so that the value read after the pick belongs to this pick and not to an
    // earlier one.
    Def_SetShort(L"ERRNO", 0);
    int rc = acedEntSel(prompt, ent, pt);
    acedMenuCmd(L"S=snapf");
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) {
      int err = 0;
      Def_GetShort(L"ERRNO", &err);
      // These two cases end the pick as Enter does. Other failures count as a miss and ask again.
      if (err == 52 || rc == RTNONE) return RTNONE;
      continue;
    }
    Shape got;
    if (!ShapeOf(ent, &got) || (got.kind == L'S' && !lines) || (got.kind == L'C' && !circles)) {
      acutPrintf(lines && circles ? L"\n直線,円,円弧以外は選択できません."
                 : lines          ? L"\n直線以外は選択できません."
                                  : L"\n円,円弧以外は選択できません.");
      continue;
    }
    got.pick = {pt[0], pt[1]};
    *s = got;
    // Mode 3 highlights the entity. Whoever gets the shape has to undo this through Release, also
    // when a later input of the round is cancelled.
    acedRedraw(s->entity, 3);
    return RTNORM;
  }
}

// The same entity is recognised by both halves of its name. When the pick is cancelled, the shapes
// picked earlier are still highlighted and the caller releases them.
int PickOtherShape(const wchar_t* prompt, const wchar_t* kinds, Shape* s, std::initializer_list<std::pair<const Shape*, const wchar_t*>> others) {
  for (;;) {
    int rc = PickShape(prompt, kinds, s);
    if (rc != RTNORM) return rc;
    const wchar_t* refused = nullptr;
    for (const auto& [o, alert] : others)
      if (!refused && o->entity[0] == s->entity[0] && o->entity[1] == s->entity[1]) refused = alert;
    if (!refused) return RTNORM;
    acutPrintf(refused);
  }
}

// Mode 4 takes the highlight off again.
void Release(std::initializer_list<const Shape*> shapes) {
  for (const Shape* s : shapes)
    if (s->entity[0] || s->entity[1]) acedRedraw(s->entity, 4);
}

// The near-a-line input: the line at the point (a selection there, else growing crossing boxes),
// the foot of the perpendicular from the point and the side of the point.
int PickNearLine(Shape* s, Geo2d_Point* foot, int* side) {
  for (;;) {
    Geo2d_Point p;
    int rc = GetPt(L"\n線の近くを指示:", &p);
    if (rc != RTNORM) return rc;
    ads_point at = {p.x, p.y, 0};
    ads_name ss;
    bool found = false;
    ads_name ent;
    // A selection at the exact point comes first and takes whatever it finds; if that is no line,
    // the check further down refuses it and asks for a new point.
    if (acedSSGet(nullptr, at, nullptr, nullptr, ss) == RTNORM) {
      found = acedSSName(ss, 0, ent) == RTNORM;
      acedSSFree(ss);
    }
    double view = 0;
    Def_GetReal(L"VIEWSIZE", &view);
    for (int i = 1; i < 50 && !found; ++i) {
      // The half width grows with the zoom and the step: at a view height of 100 it goes from 0.16
      // to 7.84 in 49 steps. The nearest lines are thus met first, and entities that are no lines
      // are passed over.
      double h = view * 0.0016 * i;
      ads_point lo = {p.x - h, p.y - h, 0}, hi = {p.x + h, p.y + h, 0};
      if (acedSSGet(L"C", lo, hi, nullptr, ss) != RTNORM) continue;
      Adesk::Int32 n = 0;
      acedSSLength(ss, &n);
      for (Adesk::Int32 k = 0; k < n && !found; ++k) {
        ads_name e;
        Shape probe;
        if (acedSSName(ss, k, e) == RTNORM && ShapeOf(e, &probe) && probe.kind == L'S') {
          ads_name_set(e, ent);
          found = true;
        }
      }
      acedSSFree(ss);
    }
    if (!found) {
      acutPrintf(L"\n直線が見つかりません.");
      continue;
    }
    Shape got;
    if (!ShapeOf(ent, &got) || got.kind != L'S') {
      acutPrintf(L"\n直線以外は選択できません.");
      continue;
    }
    got.pick = p;
    *s = got;
    // t is the place of the foot along the line, 0 at a and 1 at b. For a = (0, 0), b = (10, 0)
    // and the point (4, 3) it is 0.4, so the foot is (4, 0). It is not limited to that range, so
    // the foot may lie beyond the ends.
    double t = ((p.x - s->a.x) * (s->b.x - s->a.x) + (p.y - s->a.y) * (s->b.y - s->a.y)) /
               ((s->b.x - s->a.x) * (s->b.x - s->a.x) + (s->b.y - s->a.y) * (s->b.y - s->a.y));
    *foot = {s->a.x + t * (s->b.x - s->a.x), s->a.y + t * (s->b.y - s->a.y)};
    // The cross product is positive to the left of the direction from a to b; the example gives 30
    // and side 1. A point on the line counts as left.
    double cross = (s->b.x - s->a.x) * (p.y - s->a.y) - (s->b.y - s->a.y) * (p.x - s->a.x);
    *side = cross >= 0 ? 1 : -1;
    acedRedraw(s->entity, 3);
    return RTNORM;
  }
}

// Splits at the commas outside parentheses; false for unbalanced parentheses.
bool SplitList(const std::wstring& text, std::vector<std::wstring>* parts) {
  int depth = 0;
  std::wstring part;
  for (wchar_t c : text) {
    if (c == L'(') ++depth;
    // A closing parenthesis before its opening one takes the depth below zero and ends the split
    // at once.
    if (c == L')' && --depth < 0) return false;
    // A comma inside parentheses belongs to an expression: "10,f(2,3),5" gives the three parts
    // "10", "f(2,3)" and "5".
    if (c == L',' && depth == 0) {
      parts->push_back(part);
      part.clear();
      continue;
    }
    part += c;
  }
  if (depth != 0) return false;
  // The last part has no comma after it. It is added even when empty, so an empty text gives one
  // empty part.
  parts->push_back(part);
  return true;
}

// The number list: RTNORM with at least one value, or RTNONE for nothing (the tool ends).
int GetList(const wchar_t* prompt, std::vector<double>* values) {
  acedMenuCmd(L"S=SCREEN");
  acedMenuCmd(L"S=Retn_Prev_Menu");
  wchar_t text[133] = L"";
  // The 1 allows spaces in the input, so that Enter alone ends it. The buffer holds 132 characters
  // and the terminator.
  int rc = acedGetString(1, prompt, text, 133);
  if (rc != RTNORM) return rc;
  values->clear();
  // A list that cannot be evaluated answers like an empty input, and Ended makes a cancelled tool
  // of it.
  return Def_EvaluateList(text, values) ? RTNORM : RTNONE;
}

// ---- drawing -----------------------------------------------------------------------------------

bool LineThrough(Geo2d_Point p, double angle) {
  // The second point lies one unit away and gives just the direction, as the line is extended to
  // the limits later. Both points are transformed by themselves, so an angle measured in the UCS
  // comes out right in the world.
  Geo2d_Point q = {p.x + std::cos(angle), p.y + std::sin(angle)};
  return Def_MakeAuxiliaryLine(ToWorld(p), ToWorld(q));
}

bool CircleAt(Geo2d_Point c, double r) {
  return Def_MakeAuxiliaryCircle(ToWorld(c), r);
}

// The circle is read only when both ok and found are nonzero, so callers may pass one that their
// calculation left unset.
bool DrawCircle(const Geo2d_Circle& c, int ok, int found) {
  if (!ok || !found) {
    acutPrintf(kNoCircle);
    return false;
  }
  return CircleAt({c.x, c.y}, c.r);
}

// The foot of the perpendicular from the centre. On a tangent this is the point where the line
// touches the circle.
Geo2d_Point Foot(const Geo2d_Circle& c, const Geo2d_Line& line) {
  Geo2d_Point p = {c.x, c.y};
  Geo2d_FootOfCentre(c.x, c.y, c.r, line, &p);
  return p;
}

// For the vertical line a = 1, b = 0 this gives -pi/2. Reversing the signs of the equation turns
// the direction round, which makes no difference to a line drawn to both sides.
double Direction(const Geo2d_Line& line) {
  // The line a x + b y + c = 0 runs along (b, -a).
  return std::atan2(-line.a, line.b);
}

// ---- tools --------------------------------------------------------------------------------------

int ToolAxis(double angle) {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    // The result is not needed: a failure has printed its message, and the round goes on either
    // way.
    LineThrough(p, angle);
    SetLastPoint(p);
    return RTNORM;
  });
}

int ToolAngles() {
  std::vector<double> angles;
  // The list is asked once, before the rounds, and then serves every point; ToolParallels and
  // ToolRadii do the same. If it is refused, the tool ends before its first round.
  int rc = GetList(L"\n角度を入力(複数指定可) ", &angles);
  if (rc != RTNORM) return Ended(rc);
  return Repeat([&] {
    Geo2d_Point p;
    rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    for (double a : angles) LineThrough(p, a * kPi / 180);
    SetLastPoint(p);
    return RTNORM;
  });
}

int ToolTangentFromPoint() {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape c;
    rc = PickShape(L"\n接する円を指示:", L"C", &c);
    if (rc != RTNORM) return rc;
    Geo2d_Line line;
    int found = 0;
    // Two tangents may lead from a point to a circle, and the place where the circle was picked
    // decides between them.
    int ok = Geo2d_TangentFromPointNearest(p.x, p.y, c.circle.x, c.circle.y, c.circle.r, c.pick, &found, &line);
    if (ok && found) {
      // The line is drawn through the given point, while LASTPOINT goes to the point of contact.
      Geo2d_Point t = Foot(c.circle, line);
      LineThrough(p, Direction(line));
      SetLastPoint(t);
    } else {
      acutPrintf(kNoLine);
    }
    Release({&c});
    return RTNORM;
  });
}

double g_lastAngle = 0;  // degrees, offered again by the tangent at an angle

int ToolTangentAtAngle() {
  return Repeat([&] {
    wchar_t prompt[128];
    std::swprintf(prompt, 128, L"\n角度を入力(または二点を指示) <%g> ", g_lastAngle);
    acedMenuCmd(L"S=SCREEN");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    double angle = 0;
    int rc = acedGetAngle(nullptr, prompt, &angle);
    // Enter accepts the angle offered in the prompt, so here, unlike at the other inputs, it does
    // not end the tool.
    if (rc == RTNONE) {
      angle = g_lastAngle * kPi / 180;
    } else if (rc != RTNORM) {
      return rc;
    } else {
      // Kept in degrees because the prompt shows it: pi/6 is offered as 30 the next time.
      g_lastAngle = angle * 180 / kPi;
    }
    Shape c;
    rc = PickShape(L"\n接する円を指示:", L"C", &c);
    if (rc != RTNORM) return rc;
    Geo2d_Line line;
    int found = 0;
    int ok = Geo2d_TangentAtAngleNearest(c.circle.x, c.circle.y, c.circle.r, angle, c.pick, &found, &line);
    if (ok && found) {
      Geo2d_Point t = Foot(c.circle, line);
      // The entered angle is used as it is; the calculated line serves to find the point of
      // contact.
      LineThrough(t, angle);
      SetLastPoint(t);
    } else {
      acutPrintf(kNoLine);
    }
    Release({&c});
    return RTNORM;
  });
}

int ToolCommonTangent() {
  return Repeat([&] {
    Shape a, b;
    int rc = PickShape(L"\n一番目の接する円を指示:", L"C", &a);
    if (rc != RTNORM) return rc;
    rc = PickOtherShape(L"\n二番目の接する円を指示:", L"C", &b, {{&a, L"\n一番目と同じ要素は指示できません."}});
    if (rc != RTNORM) {
      // The second pick was cancelled, but the first circle is still highlighted.
      Release({&a});
      return rc;
    }
    Geo2d_Line line;
    int found = 0;
    // Two circles can have up to four common tangents; the two picks together choose one.
    int ok = Geo2d_CommonTangentNearest(a.circle, b.circle, a.pick, b.pick, &found, &line);
    if (ok && found) {
      Geo2d_Point t1 = Foot(a.circle, line), t2 = Foot(b.circle, line);
      LineThrough(t1, Direction(line));
      SetLastPoint(t2);
    } else {
      acutPrintf(kNoLine);
    }
    Release({&a, &b});
    return RTNORM;
  });
}

int ToolToLine(bool perpendicular) {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape l;
    rc = PickShape(L"\n直線を指示:", L"S", &l);
    if (rc != RTNORM) return rc;
    // For a line from (0, 0) to (1, 1) the parallel runs at 45 degrees and the perpendicular at
    // 135.
    double angle = std::atan2(l.b.y - l.a.y, l.b.x - l.a.x) + (perpendicular ? kPi / 2 : 0);
    LineThrough(p, angle);
    SetLastPoint(p);
    Release({&l});
    return RTNORM;
  });
}

int ToolTwoPoints() {
  return Repeat([&] {
    Geo2d_Point a, b;
    int rc = GetTwoPoints(&a, &b);
    if (rc != RTNORM) return rc;
    // The two points just fix the line, which is drawn across the whole limits and not from one
    // point to the other.
    Def_MakeAuxiliaryLine(ToWorld(a), ToWorld(b));
    SetLastPoint(b);
    return RTNORM;
  });
}

int ToolParallels(bool cumulative) {
  std::vector<double> distances;
  int rc = GetList(L"\n距離を入力(複数指定可) ", &distances);
  if (rc != RTNORM) return Ended(rc);
  return Repeat([&] {
    Shape l;
    Geo2d_Point foot;
    int side = 1;
    rc = PickNearLine(&l, &foot, &side);
    if (rc != RTNORM) return rc;
    double angle = std::atan2(l.b.y - l.a.y, l.b.x - l.a.x);
    // The unit normal on the side where the user pointed: a level line from left to right with
    // side -1 gives (0, -1). A negative distance therefore goes to the opposite side.
    double nx = -std::sin(angle) * side, ny = std::cos(angle) * side;
    double at = 0;
    Geo2d_Point last = foot;
    for (double d : distances) {
      // The input 10,20,5 draws lines at 10, 20 and 5 from the picked line, or, when cumulative,
      // at 10, 30 and 35.
      at = cumulative ? at + d : d;
      last = {foot.x + nx * at, foot.y + ny * at};
      LineThrough(last, angle);
    }
    SetLastPoint(last);
    Release({&l});
    return RTNORM;
  });
}

int ToolAnglesFromLine() {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape l;
    rc = PickShape(L"\n角度の基準になる直線を指示:", L"S", &l);
    if (rc != RTNORM) return rc;
    std::vector<double> angles;
    rc = GetList(L"\n角度を入力(複数指定可) ", &angles);
    // Released before the result is tested, so that a cancelled list leaves no highlight either.
    Release({&l});
    if (rc != RTNORM) return rc;
    double base = std::atan2(l.b.y - l.a.y, l.b.x - l.a.x);
    // The angles count from the picked line: at a base of 30 degrees the input 15 draws at 45. The
    // list is asked anew in each round, as the line may change.
    for (double a : angles) LineThrough(p, base + a * kPi / 180);
    SetLastPoint(p);
    return RTNORM;
  });
}

int ToolRadii() {
  std::vector<double> radii;
  int rc = GetList(L"\n半径を入力(複数指定可) ", &radii);
  if (rc != RTNORM) return Ended(rc);
  return Repeat([&] {
    Geo2d_Point c;
    rc = GetPt(L"\n中心を指示:", &c);
    if (rc != RTNORM) return rc;
    for (double r : radii) {
      // A radius of zero or less gets the message, and the other values of the list are still
      // drawn.
      if (r > 0)
        CircleAt(c, r);
      else
        acutPrintf(kNoCircle);
    }
    SetLastPoint(c);
    return RTNORM;
  });
}

int ToolCentreThrough() {
  return Repeat([&] {
    Geo2d_Point c;
    int rc = GetPt(L"\n中心を指示:", &c);
    if (rc != RTNORM) return rc;
    double r = 0;
    for (;;) {
      rc = GetDist(L"\n通る点を指示:", &c, &r);
      if (rc != RTNORM) return rc;
      // A distance this small counts as the centre itself; the question is repeated without losing
      // the centre.
      if (r > 1e-7) break;
      acutPrintf(L"\n中心と同じ点は指示できません.");
    }
    CircleAt(c, r);
    SetLastPoint(c);
    return RTNORM;
  });
}

int ToolTwoPointsRadius() {
  return Repeat([&] {
    Geo2d_Point a, b;
    int rc = GetTwoPoints(&a, &b);
    if (rc != RTNORM) return rc;
    double r = 0;
    rc = GetDist(L"\n半径を入力(または二点を指示):", nullptr, &r);
    if (rc != RTNORM) return rc;
    double half = std::hypot(b.x - a.x, b.y - a.y) / 2;
    Geo2d_Tolerance = 1e-7;
    // Compared within the tolerance, so a radius that falls short of half the distance by rounding
    // alone is accepted. A radius that is really too small starts the round again from the first
    // point.
    if (Geo2d_Sign(r - half) < 0) {
      acutPrintf(L"半径が小さすぎて円が作成できません.");
      return RTNORM;
    }
    // The height of the centre above the middle of the chord. The 0 keeps a negative value out of
    // the root when the radius is just under half. Points (0, 0) and (6, 0) with radius 5 give
    // half 3, height 4 and the centre (3, 4).
    double h = r > half ? std::sqrt(r * r - half * half) : 0;
    // The division needs two distinct points, which GetTwoPoints has made sure of.
    double ux = (b.x - a.x) / (2 * half), uy = (b.y - a.y) / (2 * half);
    // On the left of the direction from the first point to the second.
    Geo2d_Point c = {(a.x + b.x) / 2 - uy * h, (a.y + b.y) / 2 + ux * h};
    CircleAt(c, r);
    SetLastPoint(b);
    return RTNORM;
  });
}

int ToolThreePoints() {
  return Repeat([&] {
    Geo2d_Point a, b, c;
    int rc = GetTwoPoints(&a, &b);
    if (rc != RTNORM) return rc;
    rc = GetOtherPt(L"\n三点目を指示:", &c, {{a, L"\n一点目と同じ点は指示できません."}, {b, L"\n二点目と同じ点は指示できません."}});
    if (rc != RTNORM) return rc;
    Geo2d_Circle circles[1];
    int count = 0;
    int ok = Geo2d_CircleFrom3Points(a, b, c, &count, circles);
    // With points on one line there is no circle; the count is then what keeps DrawCircle from
    // using the array.
    DrawCircle(circles[0], ok, count);
    SetLastPoint(c);
    return RTNORM;
  });
}

const wchar_t kElement[] = L"SC";

int ToolPointElementRadius() {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n一点目を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape e;
    rc = PickShape(L"\n接する直線,円,円弧を指示:", kElement, &e);
    if (rc != RTNORM) return rc;
    double r = 0;
    rc = GetDist(L"\n半径を入力(または二点を指示):", nullptr, &r);
    if (rc != RTNORM) {
      // The element is highlighted by now, so leaving at the radius has to release it first.
      Release({&e});
      return rc;
    }
    Geo2d_Circle c;
    int found = 0;
    // Several circles can meet the conditions, and the place of the pick on the element selects
    // the nearest.
    int ok = e.kind == L'S' ? Geo2d_CirclePointLineRadiusNearest(p, e.line, r, e.pick, &found, &c)
                            : Geo2d_CirclePointCircleRadiusNearest(p, e.circle, r, e.pick, &found, &c);
    DrawCircle(c, ok, found);
    SetLastPoint(p);
    Release({&e});
    return RTNORM;
  });
}

int ToolCentreElement() {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n中心を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape e;
    rc = PickShape(L"\n接する直線,円,円弧を指示:", kElement, &e);
    if (rc != RTNORM) return rc;
    Geo2d_Circle c[1];
    // About a given centre one circle touches a line, but two can touch another circle, from
    // inside and from outside. This is why the pick goes to the second calculation alone.
    int found = 0, ok;
    if (e.kind == L'S')
      ok = Geo2d_CircleCentreTouchingLine(p, e.line, &found, c);
    else
      ok = Geo2d_CircleCentreTouchingCircleNearest(p, e.circle, e.pick, &found, c);
    DrawCircle(c[0], ok, found);
    SetLastPoint(p);
    Release({&e});
    return RTNORM;
  });
}

int ToolTwoPointsElement() {
  return Repeat([&] {
    Geo2d_Point a, b;
    int rc = GetTwoPoints(&a, &b);
    if (rc != RTNORM) return rc;
    Shape e;
    rc = PickShape(L"\n接する直線,円,円弧を指示:", kElement, &e);
    if (rc != RTNORM) return rc;
    Geo2d_Circle c;
    int found = 0;
    int ok = e.kind == L'S' ? Geo2d_Circle2PointsLineNearest(a, b, e.line, e.pick, &found, &c)
                            : Geo2d_Circle2PointsCircleNearest(a, b, e.circle, e.pick, &found, &c);
    DrawCircle(c, ok, found);
    SetLastPoint(b);
    Release({&e});
    return RTNORM;
  });
}

// When this fails, neither shape is left highlighted, so callers can return without a Release of
// their own.
int PickTwo(Shape* a, Shape* b) {
  int rc = PickShape(L"\n一番目の接する直線,円,円弧を指示:", kElement, a);
  if (rc != RTNORM) return rc;
  rc = PickOtherShape(L"\n二番目の接する直線,円,円弧を指示:", kElement, b, {{a, L"\n一番目と同じ要素は指示できません."}});
  if (rc != RTNORM) Release({a});
  return rc;
}

// The straights first, then the circles, each in pick order.
void Ordered(std::initializer_list<Shape*> in, std::vector<Shape*>* out) {
  // The calculations take lines before circles. A circle picked first and a line second come out
  // as line, circle; the pointers lead to the caller's shapes, so the pick of a shape moves along
  // with it.
  for (wchar_t kind : {L'S', L'C'})
    for (Shape* s : in)
      if (s->kind == kind) out->push_back(s);
}

int ToolPointTwoElements() {
  return Repeat([&] {
    Geo2d_Point p;
    int rc = GetPt(L"\n通る点を指示:", &p);
    if (rc != RTNORM) return rc;
    Shape a, b;
    rc = PickTwo(&a, &b);
    if (rc != RTNORM) return rc;
    std::vector<Shape*> o;
    Ordered({&a, &b}, &o);
    Geo2d_Circle c;
    int found = 0, ok;
    // After the sorting, a circle in the first place means that both are circles, so three cases
    // are enough.
    if (o[0]->kind == L'S' && o[1]->kind == L'S')
      ok = Geo2d_CirclePoint2LinesNearest(p, o[0]->line, o[1]->line, o[0]->pick, o[1]->pick, &found, &c);
    else if (o[0]->kind == L'S')
      ok = Geo2d_CirclePointLineCircleNearest(p, o[0]->line, o[1]->circle, o[0]->pick, o[1]->pick, &found, &c);
    else
      ok = Geo2d_CirclePoint2CirclesNearest(p, o[0]->circle, o[1]->circle, o[0]->pick, o[1]->pick, &found, &c);
    DrawCircle(c, ok, found);
    SetLastPoint(p);
    Release({&a, &b});
    return RTNORM;
  });
}

int ToolTwoElementsRadius() {
  return Repeat([&] {
    Shape a, b;
    int rc = PickTwo(&a, &b);
    if (rc != RTNORM) return rc;
    double r = 0;
    rc = GetDist(L"\n半径を入力(または二点を指示):", nullptr, &r);
    if (rc != RTNORM) {
      Release({&a, &b});
      return rc;
    }
    std::vector<Shape*> o;
    Ordered({&a, &b}, &o);
    Geo2d_Circle c = {0, 0, 0};
    int found = 0, ok;
    if (o[0]->kind == L'S' && o[1]->kind == L'S') {
      Geo2d_Circle circles[4];
      // Up to four circles of one radius touch two crossing lines. This call returns them all, and
      // the one nearest to both picks is chosen below.
      ok = Geo2d_FilletCircles2Lines(o[0]->line, o[1]->line, r, o[0]->pick, o[1]->pick, &found, circles);
      if (ok && found) {
        Geo2d_Point refs[2] = {o[0]->pick, o[1]->pick};
        int k = Geo2d_NearestCircle(found, circles, 2, refs);
        // An index outside the circles found falls back to the first one.
        c = circles[k >= 0 && k < found ? k : 0];
      }
    } else if (o[0]->kind == L'S') {
      ok = Geo2d_CircleLineCircleRadiusNearest(o[0]->line, o[1]->circle, r, o[0]->pick, o[1]->pick, &found, &c);
    } else {
      ok = Geo2d_Circle2CirclesRadiusNearest(o[0]->circle, o[1]->circle, r, o[0]->pick, o[1]->pick, &found, &c);
    }
    DrawCircle(c, ok, found);
    Release({&a, &b});
    return RTNORM;
  });
}

int ToolThreeElements() {
  return Repeat([&] {
    Shape a, b, d;
    int rc = PickTwo(&a, &b);
    if (rc != RTNORM) return rc;
    rc = PickOtherShape(L"\n三番目の接する直線,円,円弧を指示:", kElement, &d,
                        {{&a, L"\n一番目と同じ要素は指示できません."}, {&b, L"\n二番目と同じ要素は指示できません."}});
    if (rc != RTNORM) {
      Release({&a, &b});
      return rc;
    }
    std::vector<Shape*> o;
    Ordered({&a, &b, &d}, &o);
    Geo2d_Circle c;
    int found = 0, ok;
    int lines = 0;
    // As the lines come first, their number tells which entries hold a line: with 1, o[0] is the
    // line and o[1] and o[2] are circles.
    for (Shape* s : o) lines += s->kind == L'S';
    if (lines == 3)
      ok = Geo2d_Circle3LinesNearest(o[0]->line, o[1]->line, o[2]->line, o[0]->pick, o[1]->pick, o[2]->pick, &found, &c);
    else if (lines == 2)
      ok = Geo2d_Circle2LinesCircleNearest(o[0]->line, o[1]->line, o[2]->circle, o[0]->pick, o[1]->pick, o[2]->pick,
                                           &found, &c);
    else if (lines == 1)
      ok = Geo2d_CircleLine2CirclesNearest(o[0]->line, o[1]->circle, o[2]->circle, o[0]->pick, o[1]->pick,
                                           o[2]->pick, &found, &c);
    else
      ok = Geo2d_Circle3CirclesNearest(o[0]->circle, o[1]->circle, o[2]->circle, o[0]->pick, o[1]->pick, o[2]->pick,
                                       &found, &c);
    DrawCircle(c, ok, found);
    Release({&a, &b, &d});
    return RTNORM;
  });
}

int ToolWhole() {
  return Repeat([&] {
    Shape e;
    int rc = PickShape(L"\n直線,円弧を指示:", kElement, &e);
    if (rc != RTNORM) return rc;
    // A line is drawn again across the whole limits, and an arc becomes its full circle.
    if (e.kind == L'S') {
      Def_MakeAuxiliaryLine(ToWorld(e.a), ToWorld(e.b));
      SetLastPoint(e.b);
    } else {
      CircleAt({e.circle.x, e.circle.y}, e.circle.r);
      SetLastPoint({e.circle.x, e.circle.y});
    }
    Release({&e});
    return RTNORM;
  });
}

// The answer 0 is kept for a key without a tool, and the caller then shows the list of valid keys.
// A tool answers with the result of Ended.
int RunTool(wchar_t key) {
  acedRedraw(nullptr, 0);
  switch (key) {
    case L'1': return ToolAxis(0);
    case L'2': return ToolAxis(kPi / 2);
    case L'3': return ToolAngles();
    case L'4': return ToolTangentFromPoint();
    case L'5': return ToolTangentAtAngle();
    case L'6': return ToolCommonTangent();
    case L'7': return ToolToLine(true);
    case L'8': return ToolToLine(false);
    case L'9': return ToolTwoPoints();
    case L'A': return ToolParallels(false);
    case L'B': return ToolParallels(true);
    case L'C': return ToolAnglesFromLine();
    case L'D': return ToolRadii();
    case L'E': return ToolCentreThrough();
    case L'F': return ToolTwoPointsRadius();
    case L'G': return ToolThreePoints();
    case L'H': return ToolPointElementRadius();
    case L'I': return ToolCentreElement();
    case L'J': return ToolTwoPointsElement();
    case L'K': return ToolPointTwoElements();
    case L'L': return ToolTwoElementsRadius();
    case L'M': return ToolThreeElements();
    case L'N': return ToolWhole();
    default: return 0;
  }
}

}  // namespace

// All or nothing: one part that cannot be calculated makes the whole list fail, and *values then
// keeps its old content.
bool Def_EvaluateList(const std::wstring& text, std::vector<double>* values) {
  std::vector<std::wstring> parts;
  if (!SplitList(text, &parts)) return false;
  using Calc = int (*)(const wchar_t*, double*);
  // The calculator is looked up by name when it is needed, and without it no list is accepted.
  Calc calc = Tvx_Bind<Calc>(TVX_MODULE_DLL, "dll_tvxlt_calc", nullptr);
  if (!calc) return false;
  std::vector<double> out;
  for (const std::wstring& part : parts) {
    double v = 0;
    if (!calc(part.c_str(), &v)) return false;
    out.push_back(v);
  }
  if (out.empty()) return false;
  *values = out;
  return true;
}

bool Def_ClipToLimits(Geo2d_Point a, Geo2d_Point b, double x1, double y1, double x2, double y2, Geo2d_Point* from,
                      Geo2d_Point* to) {
  // The points a and b merely fix the direction; the two results lie on the border of the
  // rectangle, whichever way and however far off the points are.
  int found = 0;
  Geo2d_Line line;
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_LineFromPoints(a.x, a.y, b.x, b.y, &found, &line) || !found) return false;
  // The corners may come in any order.
  const double lx = std::fmin(x1, x2), hx = std::fmax(x1, x2), ly = std::fmin(y1, y2), hy = std::fmax(y1, y2);
  // The tolerance follows the size of the rectangle: at a width of 420 it is 0.000042.
  const double tol = 1e-7 * std::fmax(1.0, std::fmax(hx - lx, hy - ly));
  std::vector<Geo2d_Point> hits;
  // A line through a corner meets two borders at the same place. The diagonal of the rectangle
  // gives four hits, of which two remain.
  auto add = [&](Geo2d_Point p) {
    for (const Geo2d_Point& q : hits)
      if (std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol) return;
    hits.push_back(p);
  };
  // Bottom, top (x within the limits), left, right (y within).
  for (double y : {ly, hy})
    if (std::fabs(line.a) > 1e-12) {
      // Solves a x + b y + c = 0 for x. A level line has a = 0 and is left to the side borders: y
      // = 100 in limits 420 wide gives (0, 100) and (420, 100).
      double x = -(line.b * y + line.c) / line.a;
      if (x >= lx - tol && x <= hx + tol) add({x, y});
    }
  for (double x : {lx, hx})
    if (std::fabs(line.b) > 1e-12) {
      double y = -(line.a * x + line.c) / line.b;
      if (y >= ly - tol && y <= hy + tol) add({x, y});
    }
  // A line that just touches a corner has one hit and counts as missing the rectangle.
  if (hits.size() < 2) return false;
  *from = hits[0];
  *to = hits[1];
  return true;
}

bool Def_MakeAuxiliaryLine(Geo2d_Point a, Geo2d_Point b) {
  // These limits stand in for a variable that cannot be read, as GetPoint2 then leaves them alone.
  double x1 = 0, y1 = 0, x2 = 420, y2 = 297;
  GetPoint2(L"LIMMIN", &x1, &y1);
  GetPoint2(L"LIMMAX", &x2, &y2);
  Geo2d_Point from, to;
  // A line that misses the limits rectangle draws nothing.
  if (!Def_ClipToLimits(a, b, x1, y1, x2, y2, &from, &to)) {
    acutPrintf(kNoLine);
    return false;
  }
  LoadDraft();
  double p[3] = {from.x, from.y, 0}, q[3] = {to.x, to.y, 0};
  resbuf* list = acutBuildList(RTDXF0, L"LINE", 62, kAuxColour, 6, L"DRAFT", 10, p, 11, q, RTNONE);
  int rc = list ? acdbEntMake(list) : RTERROR;
  // acdbEntMake does not take over the list, so it is freed here after success and failure alike.
  acutRelRb(list);
  if (rc != RTNORM) {
    acutPrintf(kNoLine);
    return false;
  }
  return true;
}

bool Def_MakeAuxiliaryCircle(Geo2d_Point centre, double r) {
  LoadDraft();
  // The list has no extrusion direction, so the circle lies parallel to the world XY plane and its
  // centre can be given in world coordinates.
  double c[3] = {centre.x, centre.y, 0};
  resbuf* list = acutBuildList(RTDXF0, L"CIRCLE", 62, kAuxColour, 6, L"DRAFT", 10, c, 40, r, RTNONE);
  // A radius of zero or less is refused here and ends with the same message as a failed entity.
  int rc = list && r > 0 ? acdbEntMake(list) : RTERROR;
  acutRelRb(list);
  if (rc != RTNORM) {
    acutPrintf(kNoCircle);
    return false;
  }
  return true;
}

int PelmarDef_AuxiliaryLines(int page) {
  // USERI5 holds the menu page while the tools run. Its former value comes back through restore,
  // which has to be called on every way out of the loop, together with the tablet menu.
  int saved = 0;
  bool hasSaved = Def_GetShort(L"USERI5", &saved);
  Def_SetShort(L"USERI5", page);
  acedMenuCmd(L"T2=TABLET2_HOJO");
  auto restore = [&]() {
    acedMenuCmd(L"T2=TABLET2");
    if (hasSaved) Def_SetShort(L"USERI5", saved);
  };
  for (;;) {
    acedMenuCmd(page == 1 ? L"S=PELMAR_DRAW_HOJ2" : L"S=PELMAR_DRAW_HOJ");
    std::wstring key;
    int rc = Def_ChooseAuxiliary(&key);
    if (rc == kDefChoiceCancelled) {
      restore();
      acedRedraw(nullptr, 0);
      return kDefOk;
    }
    if (rc != kDefChoiceOk) {
      restore();
      return kDefError;
    }
    key = Upper(key);
    // The key was made upper case, so "a" starts the same tool as "A". An empty or longer input
    // counts as unknown.
    rc = key.size() == 1 ? RunTool(key[0]) : 0;
    if (rc == 0) {
      acutPrintf(L"\n入力可能な番号は１から９までの整数値とＡからＮまでの英文字です.");
      // The page is read back from USERI5, so the next round shows the menu for the value held
      // there now.
      Def_GetShort(L"USERI5", &page);
      continue;
    }
    if (rc == kDefOk) {
      restore();
      return kDefOk;
    }
    // A cancelled tool answers kDefCancel and passes these tests, so the choice of a tool comes up
    // again.
    if (rc == kDefError) {
      restore();
      return kDefError;
    }
  }
}

int PelmarDef_DeleteAuxiliary() {
  acedMenuCmd(L"S=PELMAR_SELECT");
  acedMenuCmd(L"S=Retn_Prev_Menu");
  acutPrintf(L"\n削除する下書き線,下書き円を指示:");
  ads_name ss;
  // A selection that is empty or cancelled is no error; there is nothing to delete.
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return kDefOk;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  int result = kDefOk;
  for (Adesk::Int32 i = 0; i < n && result == kDefOk; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    resbuf* list = acdbEntGet(ent);
    if (!list) continue;
    const resbuf* t = Group(list, 0);
    const resbuf* lt = Group(list, 6);
    std::wstring type = t && t->resval.rstring ? Upper(t->resval.rstring) : L"";
    std::wstring linetype = lt && lt->resval.rstring ? Upper(lt->resval.rstring) : L"";
    // Type and linetype have been copied into strings, so the list can go before the entity is
    // analysed and erased.
    acutRelRb(list);
    // The linetype marks auxiliary geometry; other entities in the selection stay untouched.
    if (linetype != L"DRAFT" && linetype != L"HOJO") continue;
    if (type == L"LINE" || type == L"XLINE" || type == L"RAY") {
      StraightItem* s = nullptr;
      // The analysis is used to find the model item of the line. It may add one for a line not yet
      // known, which is removed again below.
      if (Def_AnalyseLine(ent, 0, &s) != kDefOk) {
        result = kDefError;
        // Leaves the loop instead of returning, so that the selection set is still freed.
        break;
      }
      // An item with a number is in use by a construction, so its line stays in the drawing.
      if (s && !Def_IsEnd(s) && s->number) continue;
      // The model item goes before its entity. A line without length has no item and is simply
      // erased.
      if (s && !Def_IsEnd(s)) Def_RemoveStraightItem(s);
      acdbEntDel(ent);
    } else if (type == L"CIRCLE" || type == L"ARC") {
      CircleItem* c = nullptr;
      if (Def_AnalyseCircle(ent, 0, &c) != kDefOk) {
        result = kDefError;
        break;
      }
      if (c && !Def_IsEnd(c) && c->number) continue;
      if (c && !Def_IsEnd(c)) Def_RemoveCircleItem(c);
      acdbEntDel(ent);
    }
  }
  acedSSFree(ss);
  return result;
}
