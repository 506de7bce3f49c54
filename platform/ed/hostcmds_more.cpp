// More host commands: -GROUP, SELECT, PEDIT, JOIN, DIVIDE, MEASURE, -RENAME, -PURGE, AREA, CHANGE,
// UCS, VIEW. As with the editing commands, nothing in the drawing changes until the last answer, so
// Esc leaves the drawing as it was; the command processor makes each run one undo group.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/graphics.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
// Ends meet when closer than this (the host joins only touching ends).
constexpr double kJoinTol = 1e-8;

// Picks one entity; asks again after a miss. RTNORM, RTCAN, or RTNONE on Enter.
int PickOne(const wchar_t* prompt, AcDbObjectId& id, AcGePoint3d& pick) {
  for (;;) {
    ads_name en;
    ads_point pt;
    int rc = acedEntSel(prompt, en, pt);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      if (acdbGetObjectId(id, en) != Acad::eOk) continue;
      pick = Ucs() * AcGePoint3d(pt[0], pt[1], pt[2]);
      return RTNORM;
    }
    resbuf rb;
    if (acedGetVar(L"ERRNO", &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint == 52) return RTNONE;
    Say(L"オブジェクトが見つかりません。");
  }
}

int AskText(const wchar_t* prompt, std::wstring& out, bool spaces = false) {
  wchar_t buf[512] = L"";
  int rc = acedGetString(spaces ? 1 : 0, prompt, buf);
  if (rc == RTNORM) out = buf;
  if (rc == RTNORM && out.empty()) return RTNONE;
  return rc;
}

AcDbObjectId AppendLike(AcDbEntity* ent, const AcDbEntity* like) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  AcDbObjectId owner = like && !like->ownerId().isNull() ? like->ownerId() : db->currentSpaceId();
  if (like) {
    ent->setPropertiesFrom(like);
  } else {
    ent->setDatabaseDefaults(db);
  }
  if (AppendToSpace(owner, ent, &id) == Acad::eOk) ent->close();
  return id;
}

void EraseIds(const std::vector<AcDbObjectId>& ids) {
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
}

// ---- -GROUP ----

AcDbObjectId FindGroup(const std::wstring& name) {
  AcDbDictionary* d = nullptr;
  AcDbObjectId id;
  if (CurDb()->getGroupDictionary(d, AcDb::kForRead) != Acad::eOk) return id;
  d->getAt(Upper(name).c_str(), id);
  if (id.isNull()) d->getAt(name.c_str(), id);
  d->close();
  return id;
}

void ListGroups() {
  AcDbDictionary* d = nullptr;
  if (CurDb()->getGroupDictionary(d, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* it = d->newIterator();
  for (; it && !it->done(); it->next()) {
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (!g->isAnonymous()) Say(std::wstring(it->name()) + L"  " + g->description());
    g->close();
  }
  delete it;
  d->close();
}

// Asks for the name of an existing group ("?" lists them).
int AskGroup(const wchar_t* prompt, AcDbObjectId& id, std::wstring& name) {
  for (;;) {
    int rc = AskText(prompt, name);
    if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNONE;
    if (name == L"?") {
      ListGroups();
      continue;
    }
    id = FindGroup(name);
    if (!id.isNull()) return RTNORM;
    Say(L"グループ " + name + L" は存在しません。");
  }
}

bool ValidGroupName(const std::wstring& n) {
  if (n.empty() || n.size() > 255) return false;
  return n.find_first_of(L"<>/\\\":;?*|,=`") == std::wstring::npos;
}

int GroupCommand() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring kw;
  for (;;) {
    acedInitGet(0, L"? Order Add Remove Explode REName Selectable Create");
    wchar_t buf[64] = L"";
    int rc = acedGetKword(
        L"\nオプションを入力 "
        L"[グループ一覧(?)/順序(O)/追加(A)/除去(R)/分解(E)/名前変更(REN)/選択可能(S)/作成(C)] "
        L"<作成>: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    kw = rc == RTNONE ? L"CREATE" : Upper(buf);
    if (kw == L"?") {
      ListGroups();
      return RTNORM;
    }
    break;
  }
  if (kw == L"CREATE") {
    std::wstring name, desc;
    bool anonymous = false;
    for (;;) {
      int rc = AskText(L"\nグループ名を入力 または [?]: ", name);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) return RTNORM;
      if (name == L"?") {
        ListGroups();
        continue;
      }
      if (name == L"*") {
        anonymous = true;
        break;
      }
      if (!ValidGroupName(name)) {
        Say(L"無効なグループ名です。");
        continue;
      }
      if (!FindGroup(name).isNull()) {
        Say(L"グループ " + name + L" は既に存在します。");
        continue;
      }
      break;
    }
    int rc = AskText(L"\nグループの説明を入力: ", desc, true);
    if (rc == RTCAN) return RTCAN;
    std::vector<AcDbObjectId> ids;
    rc = SelectUnlocked(ids, nullptr, false);
    if (rc == RTCAN) return RTCAN;
    AcDbGroup* g = new AcDbGroup(desc.c_str(), true);
    if (anonymous) g->setAnonymous();
    AcDbDictionary* d = nullptr;
    if (db->getGroupDictionary(d, AcDb::kForWrite) != Acad::eOk) {
      delete g;
      return RTERROR;
    }
    AcDbObjectId gid;
    Acad::ErrorStatus es = d->setAt(anonymous ? L"*" : Upper(name).c_str(), g, gid);
    d->close();
    if (es != Acad::eOk) {
      delete g;
      return RTERROR;
    }
    for (const auto& id : ids) g->append(id);
    g->close();
    return RTNORM;
  }
  AcDbObjectId gid;
  std::wstring name;
  int rc =
      AskGroup(kw == L"RENAME" ? L"\n古いグループ名を入力 または [?]: " : L"\nグループ名を入力 または [?]: ",
               gid, name);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  if (kw == L"ADD" || kw == L"REMOVE") {
    std::vector<AcDbObjectId> ids;
    if (kw == L"REMOVE") Say(L"グループから除去するオブジェクトを選択...");
    rc = SelectUnlocked(ids, nullptr, false);
    if (rc == RTCAN) return RTCAN;
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, gid, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    for (const auto& id : ids) {
      if (kw == L"ADD" && !g->has(id)) g->append(id);
      if (kw == L"REMOVE" && g->has(id)) g->remove(id);
    }
    // A group left with no objects is removed, as the host does.
    if (g->numEntities() == 0) g->erase();
    g->close();
  } else if (kw == L"EXPLODE") {
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, gid, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    g->clear();
    g->erase();
    g->close();
  } else if (kw == L"RENAME") {
    std::wstring to;
    for (;;) {
      rc = AskText(L"\nグループの新しい名前を入力 または [?]: ", to);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) return RTNORM;
      if (to == L"?") {
        ListGroups();
        continue;
      }
      if (!ValidGroupName(to)) {
        Say(L"無効なグループ名です。");
        continue;
      }
      if (!FindGroup(to).isNull()) {
        Say(L"グループ " + to + L" は既に存在します。");
        continue;
      }
      break;
    }
    AcDbDictionary* d = nullptr;
    if (db->getGroupDictionary(d, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    const ACHAR* old = nullptr;
    AcDbGroup* g = nullptr;
    std::wstring oldKey;
    if (acdbOpenObject(g, gid, AcDb::kForRead) == Acad::eOk) {
      old = g->name();
      oldKey = old ? old : L"";
      g->close();
    }
    d->setName(oldKey.c_str(), Upper(to).c_str());
    d->close();
  } else if (kw == L"SELECTABLE") {
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, gid, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    g->setSelectable(!g->isSelectable());
    Say(std::wstring(L"このグループは ") + (g->isSelectable() ? L"選択可能" : L"選択不可") + L" です。");
    g->close();
  } else {
    Say(L"このオプションは使用できません。");
  }
  return RTNORM;
}

// ---- SELECT ----

// The chosen objects become the previous selection set (the selection functions keep it).
int SelectCommand() {
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) acedSSFree(ss);
  return RTNORM;
}

std::wstring Fmt(double v);

// ---- polylines as PEDIT and JOIN edit them ----

// Flags the host stores on the vertices (VERTEX group 70) and on the polyline (POLYLINE group 70)
// of a 2D polyline; group 75 names the spline kind.
constexpr int kVxExtra = 1, kVxTangent = 2, kVxSplineFit = 8, kVxFrame = 16;
constexpr int kPlClosed = 1, kPlCurveFit = 2, kPlSplineFit = 4, kPlLtGen = 128;
constexpr int kQuadSpline75 = 5, kCubicSpline75 = 6;

struct Vtx {
  AcGePoint2d p;
  double bulge = 0, w0 = 0, w1 = 0;
  bool hasTangent = false;
  double tangent = 0;  // direction in the polyline's plane, radians
  int flags = 0;       // only for the vertices written out
};
struct Seg {
  AcGePoint2d a, b;
  double bulge = 0, w0 = 0, w1 = 0;
};

enum FitKind { kNoFit = 0, kArcFit = 1, kQuadSpline = 2, kCubicSpline = 3 };

// A polyline while PEDIT works on it: the vertices the user edits (for a fitted curve its frame:
// the original vertices of a fit, the control vertices of a spline) and how the curve is made.
struct PlState {
  std::vector<Vtx> frame;
  bool closed = false, ltgen = false;
  int fit = kNoFit;
  double elevation = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::vector<AcDbObjectId> joined;     // pieces joined in, erased when the command ends
  std::vector<std::vector<Vtx>> split;  // open pieces split off by a vertex break
};

// Groups of an object as its DXF writer gives them, to read fields the API has no getter for.
TvxDxfItems GroupsOf(const AcDbObject* o) {
  TvxDxfItems items;
  o->tvxDxfOut(items);
  return items;
}
const TvxDxfItem* GroupAfter(const TvxDxfItems& items, const wchar_t* marker, short code) {
  bool in = false;
  for (const auto& it : items) {
    if (it.code == 100) in = it.str == marker;
    if (in && it.code == code) return &it;
  }
  return nullptr;
}
int IntAfter(const TvxDxfItems& items, const wchar_t* marker, short code) {
  const TvxDxfItem* it = GroupAfter(items, marker, code);
  return it ? static_cast<int>(it->i) : 0;
}
// Writes fields the API has no setter for (vertex and polyline flags, tangents) as DXF groups.
void SetGroups(AcDbObject* o, const wchar_t* marker, TvxDxfItems items) {
  items.insert(items.begin(), TvxDxfItem::S(100, marker));
  o->assertWriteEnabled();
  size_t pos = 0;
  o->tvxDxfIn(items, pos);
}

// Reads a lightweight or 2D polyline; false for other entities.
bool ReadPolyline(AcDbEntity* e, PlState& s) {
  s = PlState();
  if (auto* pl = AcDbPolyline::cast(e)) {
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      Vtx v;
      pl->getPointAt(i, v.p);
      pl->getBulgeAt(i, v.bulge);
      pl->getWidthsAt(i, v.w0, v.w1);
      s.frame.push_back(v);
    }
    s.closed = pl->isClosed();
    s.ltgen = pl->hasPlinegen();
    s.elevation = pl->elevation();
    s.normal = pl->normal();
    return true;
  }
  auto* p2 = AcDb2dPolyline::cast(e);
  if (!p2) return false;
  TvxDxfItems head = GroupsOf(p2);
  int pf = IntAfter(head, L"AcDb2dPolyline", 70);
  s.closed = (pf & kPlClosed) != 0;
  s.ltgen = (pf & kPlLtGen) != 0;
  if (pf & kPlSplineFit) {
    s.fit = IntAfter(head, L"AcDb2dPolyline", 75) == kQuadSpline75 ? kQuadSpline : kCubicSpline;
  } else if (pf & kPlCurveFit) {
    s.fit = kArcFit;
  }
  s.elevation = p2->elevation();
  s.normal = p2->normal();
  AcDbObjectIterator* it = p2->vertexIterator();
  for (; it && !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    if (p2->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    TvxDxfItems items = GroupsOf(v);
    int vf = IntAfter(items, L"AcDb2dVertex", 70);
    bool keep = s.fit >= kQuadSpline ? (vf & kVxFrame) != 0
                                     : !(vf & kVxFrame) && !(s.fit == kArcFit && (vf & kVxExtra));
    if (keep) {
      Vtx x;
      x.p = AcGePoint2d(v->position().x, v->position().y);
      x.bulge = s.fit == kNoFit ? v->bulge() : 0;
      x.w0 = v->startWidth();
      x.w1 = v->endWidth();
      if (vf & kVxTangent) {
        const TvxDxfItem* t = GroupAfter(items, L"AcDb2dVertex", 50);
        x.hasTangent = true;
        x.tangent = t ? t->v[0] * kPi / 180 : 0;
      }
      s.frame.push_back(x);
    }
    v->close();
  }
  delete it;
  return true;
}

AcGeVector2d Unit(const AcGeVector2d& v, const AcGeVector2d& fallback = AcGeVector2d(1, 0)) {
  double l = v.length();
  return l < 1e-12 ? fallback : v / l;
}
double Cross(const AcGeVector2d& a, const AcGeVector2d& b) {
  return a.x * b.y - a.y * b.x;
}
// The bulge of the arc from a to b that leaves a along t.
double BulgeFrom(const AcGeVector2d& t, const AcGePoint2d& a, const AcGePoint2d& b) {
  AcGeVector2d c = b - a;
  if (c.length() < 1e-12) return 0;
  double ang = std::atan2(Cross(t, c), t.dotProduct(c));
  double bulge = std::tan(ang / 2);
  return std::fabs(bulge) < 1e-12 ? 0 : bulge;
}

// Direction of travel at x on the circle through a, x, c (or a, b, x / x, b, c), given as the
// three points in travel order and which of them x is; a straight run goes along its chord.
AcGeVector2d CircleTangent(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, int which) {
  AcGeVector2d ab = b - a, bc = c - b;
  double cr = Cross(ab, bc);
  const AcGePoint2d& x = which == 0 ? a : which == 1 ? b : c;
  AcGeVector2d chord = which == 0 ? ab : which == 1 ? c - a : bc;
  if (std::fabs(cr) < 1e-12 * std::max(1.0, ab.length() * bc.length())) return Unit(chord);
  // Circumcentre from the perpendicular bisectors.
  double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  AcGePoint2d o((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
  AcGeVector2d r = x - o;
  AcGeVector2d t(-r.y, r.x);
  if (cr < 0) t = -t;
  return Unit(t, Unit(chord));
}

// The arc fit: every pair of neighbouring vertices is joined by two tangent arcs that meet at an
// extra vertex; each vertex keeps its tangent (its own, or that of the circle through it and its
// neighbours).
std::vector<Vtx> ArcFit(const std::vector<Vtx>& f, bool closed) {
  size_t n = f.size();
  if (n < 2) return f;
  auto at = [&](long i) { return f[static_cast<size_t>((i % long(n) + long(n)) % long(n))].p; };
  std::vector<AcGeVector2d> tan(n);
  for (size_t i = 0; i < n; ++i) {
    if (f[i].hasTangent) {
      tan[i] = AcGeVector2d(std::cos(f[i].tangent), std::sin(f[i].tangent));
    } else if (closed && n > 2) {
      tan[i] = CircleTangent(at(long(i) - 1), at(long(i)), at(long(i) + 1), 1);
    } else if (n == 2) {
      tan[i] = Unit(f[1].p - f[0].p);
    } else if (i == 0) {
      tan[i] = CircleTangent(f[0].p, f[1].p, f[2].p, 0);
    } else if (i == n - 1) {
      tan[i] = CircleTangent(f[n - 3].p, f[n - 2].p, f[n - 1].p, 2);
    } else {
      tan[i] = CircleTangent(f[i - 1].p, f[i].p, f[i + 1].p, 1);
    }
  }
  std::vector<Vtx> out;
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    size_t j = (i + 1) % n;
    AcGePoint2d p0 = f[i].p, p1 = f[j].p;
    AcGeVector2d t0 = tan[i], t1 = tan[j], v = p1 - p0;
    Vtx first = f[i], extra;
    first.flags = f[i].hasTangent ? kVxTangent : 0;
    double mid = (f[i].w0 + f[i].w1) / 2;
    first.w1 = mid;
    extra.w0 = mid;
    extra.w1 = f[i].w1;
    extra.flags = kVxExtra;
    double vv = v.dotProduct(v);
    if (vv < 1e-24) {
      first.bulge = 0;
      out.push_back(first);
      continue;
    }
    // Biarc with equal tangent lengths d: |(p0 + d t0) - (p1 - d t1)| = 2d.
    double denom = 2 * (1 - t0.dotProduct(t1)), vt = v.dotProduct(t0 + t1), d;
    if (denom < 1e-12) {
      double vt1 = v.dotProduct(t1);
      d = vt1 > 1e-12 ? vv / (4 * vt1) : std::sqrt(vv) / 2;
    } else {
      d = (-vt + std::sqrt(vt * vt + denom * vv)) / denom;
    }
    AcGePoint2d q0 = p0 + t0 * d, q1 = p1 - t1 * d;
    AcGePoint2d joint((q0.x + q1.x) / 2, (q0.y + q1.y) / 2);
    AcGeVector2d tj = Unit(q1 - q0, Unit(v));
    first.bulge = BulgeFrom(t0, p0, joint);
    extra.p = joint;
    extra.bulge = BulgeFrom(tj, joint, p1);
    out.push_back(first);
    out.push_back(extra);
  }
  if (!closed) {
    Vtx last = f[n - 1];
    last.bulge = 0;
    last.flags = last.hasTangent ? kVxTangent : 0;
    out.push_back(last);
  }
  return out;
}

// A point of the B-spline of degree p over the knots (de Boor).
AcGePoint2d DeBoor(int p, const std::vector<double>& knots, const std::vector<AcGePoint2d>& cp, double u) {
  size_t k = static_cast<size_t>(p);
  while (k + 1 < cp.size() && u >= knots[k + 1]) ++k;
  std::vector<AcGePoint2d> d;
  for (int j = 0; j <= p; ++j) d.push_back(cp[k - p + j]);
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      size_t i = k - p + j;
      double den = knots[i + p + 1 - r] - knots[i];
      double alpha = den == 0 ? 0 : (u - knots[i]) / den;
      d[j] =
          AcGePoint2d((1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y);
    }
  }
  return d[p];
}

// The spline fit: the frame (control vertices, flagged as such) followed by the points of the
// uniform B-spline it controls, SPLINESEGS segments per span; an open frame's curve runs from its
// first to its last vertex, a closed one is periodic. Widths taper from the first to the last.
std::vector<Vtx> SplineFit(const std::vector<Vtx>& f, bool closed, int degree, int segsPerSpan) {
  std::vector<Vtx> out;
  for (Vtx v : f) {
    v.bulge = 0;
    v.hasTangent = false;
    v.flags = kVxFrame;
    out.push_back(v);
  }
  size_t n = f.size();
  int p = std::min<int>(degree, static_cast<int>(n) - 1);
  if (closed && n < 3) closed = false;
  std::vector<AcGePoint2d> cp;
  for (const auto& v : f) cp.push_back(v.p);
  std::vector<double> knots;
  double domain;
  if (closed) {
    for (int j = 0; j < p; ++j) cp.push_back(f[j].p);
    for (size_t i = 0; i < cp.size() + p + 1; ++i) knots.push_back(double(i) - p);
    domain = double(n);
  } else {
    for (int j = 0; j <= p; ++j) knots.push_back(0);
    for (size_t j = 1; j + p < n; ++j) knots.push_back(double(j));
    for (int j = 0; j <= p; ++j) knots.push_back(double(n - p));
    domain = double(n - p);
  }
  int spans = static_cast<int>(domain + 0.5);
  int count = spans * std::max(1, segsPerSpan);
  // The width at the last vertex is the end width of the last segment.
  double wa = f.front().w0, wb = closed ? f.front().w0 : f[n - 2].w1;
  int last = closed ? count - 1 : count;
  for (int k = 0; k <= last; ++k) {
    double u = domain * k / count;
    Vtx v;
    v.p = k == count && !closed ? f.back().p : k == 0 && !closed ? f.front().p : DeBoor(p, knots, cp, u);
    v.w0 = wa + (wb - wa) * u / domain;
    v.w1 = wa + (wb - wa) * std::min(domain, domain * (k + 1) / count) / domain;
    if (k == last && !closed) v.w1 = v.w0;
    v.flags = kVxSplineFit;
    out.push_back(v);
  }
  return out;
}

// The vertices as stored, and the polyline's group 70 and 75.
std::vector<Vtx> Stored(const PlState& s, int& flags70, int& type75) {
  flags70 = (s.closed ? kPlClosed : 0) | (s.ltgen ? kPlLtGen : 0);
  type75 = 0;
  if (s.fit == kArcFit && s.frame.size() > 1) {
    flags70 |= kPlCurveFit;
    return ArcFit(s.frame, s.closed);
  }
  if (s.fit >= kQuadSpline && s.frame.size() > 1) {
    flags70 |= kPlSplineFit;
    type75 = s.fit == kQuadSpline ? kQuadSpline75 : kCubicSpline75;
    return SplineFit(s.frame, s.closed, s.fit == kQuadSpline ? 2 : 3,
                     std::abs(tvx_sysvar_int(L"SPLINESEGS", 8)));
  }
  std::vector<Vtx> out = s.frame;
  for (auto& v : out) v.flags = v.hasTangent ? kVxTangent : 0;
  if (!s.closed && !out.empty()) out.back().bulge = 0;
  return out;
}

// The segments of the curve (spline frames left out).
std::vector<Seg> SegmentsOfState(const PlState& s) {
  int f70, t75;
  std::vector<Vtx> v = Stored(s, f70, t75);
  v.erase(std::remove_if(v.begin(), v.end(), [](const Vtx& x) { return (x.flags & kVxFrame) != 0; }),
          v.end());
  std::vector<Seg> out;
  size_t n = v.size();
  size_t segs = s.closed ? n : (n ? n - 1 : 0);
  for (size_t i = 0; i < segs && n > 1; ++i)
    out.push_back({v[i].p, v[(i + 1) % n].p, v[i].bulge, v[i].w0, v[i].w1});
  return out;
}

void SetVertexGroups(AcDb2dVertex* v, const Vtx& x) {
  TvxDxfItems items{TvxDxfItem::I(70, x.flags)};
  if (x.flags & kVxTangent) items.push_back(TvxDxfItem::R(50, x.tangent * 180 / kPi));
  SetGroups(v, L"AcDb2dVertex", items);
}

// A new entity (not in the drawing) holding the state: a 2D polyline when heavy.
AcDbEntity* MakePolyline(const PlState& s, bool heavy) {
  int f70, t75;
  std::vector<Vtx> v = Stored(s, f70, t75);
  if (!heavy) {
    auto* pl = new AcDbPolyline();
    for (unsigned i = 0; i < v.size(); ++i) pl->addVertexAt(i, v[i].p, v[i].bulge, v[i].w0, v[i].w1);
    pl->setClosed(s.closed);
    pl->setPlinegen(s.ltgen);
    pl->setElevation(s.elevation);
    pl->setNormal(s.normal);
    return pl;
  }
  AcGePoint3dArray pts;
  AcGeDoubleArray bulges;
  for (const auto& x : v) pts.append(AcGePoint3d(x.p.x, x.p.y, s.elevation)), bulges.append(x.bulge);
  auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, s.elevation, s.closed, 0, 0, &bulges);
  pl->setNormal(s.normal);
  for (size_t i = 0; i < v.size() && i < pl->m_pending.size(); ++i) {
    pl->m_pending[i]->setStartWidth(v[i].w0);
    pl->m_pending[i]->setEndWidth(v[i].w1);
    SetVertexGroups(pl->m_pending[i], v[i]);
  }
  SetGroups(pl, L"AcDb2dPolyline", {TvxDxfItem::I(70, f70), TvxDxfItem::I(75, t75)});
  return pl;
}

// Writes the state over the polyline in the drawing (same entity).
bool RewritePolyline(AcDbObjectId id, const PlState& s) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return false;
  int f70, t75;
  std::vector<Vtx> v = Stored(s, f70, t75);
  if (auto* pl = AcDbPolyline::cast(e)) {
    pl->reset(false, 0);
    for (unsigned i = 0; i < v.size(); ++i) pl->addVertexAt(i, v[i].p, v[i].bulge, v[i].w0, v[i].w1);
    pl->setClosed(s.closed);
    pl->setPlinegen(s.ltgen);
  } else if (auto* p2 = AcDb2dPolyline::cast(e)) {
    std::vector<AcDbObjectId> old;
    AcDbObjectIterator* it = p2->vertexIterator();
    for (; it && !it->done(); it->step()) old.push_back(it->objectId());
    delete it;
    for (const auto& vid : old) {
      AcDb2dVertex* ov = nullptr;
      if (p2->openVertex(ov, vid, AcDb::kForWrite) != Acad::eOk) continue;
      ov->erase();
      ov->close();
    }
    for (const auto& x : v) {
      auto* nv = new AcDb2dVertex(AcGePoint3d(x.p.x, x.p.y, s.elevation), x.bulge, x.w0, x.w1);
      SetVertexGroups(nv, x);
      AcDbObjectId nid;
      if (p2->appendVertex(nid, nv) != Acad::eOk) {
        delete nv;
        continue;
      }
      nv->close();
    }
    SetGroups(p2, L"AcDb2dPolyline", {TvxDxfItem::I(70, f70), TvxDxfItem::I(75, t75)});
  }
  e->close();
  return true;
}

// The segments of a line, an arc or an open polyline in the XY plane; false for others.
bool SegmentsOf(AcDbEntity* e, std::vector<Seg>& out) {
  if (auto* l = AcDbLine::cast(e)) {
    AcGePoint3d s = l->startPoint(), t = l->endPoint();
    if (std::fabs(s.z) > kJoinTol || std::fabs(t.z) > kJoinTol) return false;
    out.push_back({{s.x, s.y}, {t.x, t.y}});
    return true;
  }
  if (auto* a = AcDbArc::cast(e)) {
    if (!a->normal().isEqualTo(AcGeVector3d::kZAxis) || std::fabs(a->center().z) > kJoinTol) return false;
    double sweep = a->endAngle() - a->startAngle();
    while (sweep <= 0) sweep += 2 * kPi;
    AcGePoint3d s, t;
    a->getStartPoint(s);
    a->getEndPoint(t);
    out.push_back({{s.x, s.y}, {t.x, t.y}, std::tan(sweep / 4)});
    return true;
  }
  PlState s;
  if (!ReadPolyline(e, s) || s.closed || !s.normal.isEqualTo(AcGeVector3d::kZAxis) ||
      std::fabs(s.elevation) > kJoinTol)
    return false;
  out = SegmentsOfState(s);
  return !out.empty();
}

std::vector<Seg> Reversed(std::vector<Seg> segs) {
  std::reverse(segs.begin(), segs.end());
  for (auto& s : segs) {
    std::swap(s.a, s.b);
    std::swap(s.w0, s.w1);
    s.bulge = -s.bulge;
  }
  return segs;
}

bool Near(const AcGePoint2d& a, const AcGePoint2d& b) {
  return (a - b).length() <= kJoinTol;
}

// Joins the pieces whose ends touch an end of the open chain, repeatedly; the ids joined.
std::vector<AcDbObjectId> JoinInto(std::vector<Vtx>& chain, bool closed, const std::vector<AcDbObjectId>& ids,
                                   AcDbObjectId self) {
  std::vector<AcDbObjectId> used;
  if (closed || chain.size() < 2) return used;
  std::vector<std::pair<AcDbObjectId, std::vector<Seg>>> pieces;
  for (const auto& id : ids) {
    if (id == self) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    std::vector<Seg> segs;
    if (!IsLocked(e) && SegmentsOf(e, segs)) pieces.push_back({id, segs});
    e->close();
  }
  bool grew = true;
  while (grew) {
    grew = false;
    for (auto& piece : pieces) {
      if (piece.second.empty()) continue;
      if (Near(chain.front().p, chain.back().p)) break;
      std::vector<Seg> segs = piece.second;
      if (Near(segs.front().a, chain.back().p) || Near(segs.back().b, chain.back().p)) {
        if (!Near(segs.front().a, chain.back().p)) segs = Reversed(segs);
        for (const auto& s : segs) {
          chain.back().bulge = s.bulge;
          chain.back().w0 = s.w0;
          chain.back().w1 = s.w1;
          Vtx nv;
          nv.p = s.b;
          chain.push_back(nv);
        }
      } else if (Near(segs.back().b, chain.front().p) || Near(segs.front().a, chain.front().p)) {
        if (!Near(segs.back().b, chain.front().p)) segs = Reversed(segs);
        for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
          Vtx nv;
          nv.p = it->a;
          nv.bulge = it->bulge;
          nv.w0 = it->w0;
          nv.w1 = it->w1;
          chain.insert(chain.begin(), nv);
        }
      } else {
        continue;
      }
      used.push_back(piece.first);
      piece.second.clear();
      grew = true;
    }
  }
  return used;
}

// ---- PEDIT ----

AcGePoint2d PlanPoint(const AcGePoint3d& world) {
  return AcGePoint2d(world.x, world.y);
}

// The vertex-editing marker: an "X" at the marked vertex in the temporary graphics.
void DrawMarker(const PlState& s, size_t i) {
  if (i >= s.frame.size()) return;
  double h = tvx_sysvar_real(L"VIEWSIZE", 297) / 60;
  AcGePoint2d p = s.frame[i].p;
  for (int k = 0; k < 2; ++k) {
    ads_point a, b;
    ToUcs(AcGePoint3d(p.x - h, p.y + (k ? h : -h), s.elevation), a);
    ToUcs(AcGePoint3d(p.x + h, p.y - (k ? h : -h), s.elevation), b);
    acedGrDraw(a, b, 7, 0);
  }
}

// Reverses the frame: the vertices backwards, each segment with its bulge negated and its widths
// swapped.
void ReverseFrame(PlState& s) {
  std::vector<Vtx>& f = s.frame;
  size_t n = f.size();
  if (n < 2) return;
  std::vector<Vtx> out(f.rbegin(), f.rend());
  for (size_t i = 0; i < n; ++i) {
    if (!s.closed && i + 1 >= n) {
      out[i].bulge = out[i].w0 = out[i].w1 = 0;
      continue;
    }
    // Segment i of the reversed frame is segment n-2-i (or the closing one) run backwards.
    size_t from = s.closed ? (2 * n - 2 - i) % n : n - 2 - i;
    out[i].bulge = -f[from].bulge;
    out[i].w0 = f[from].w1;
    out[i].w1 = f[from].w0;
  }
  for (auto& v : out)
    if (v.hasTangent) v.tangent += kPi;
  f = out;
}

// The second mark of a vertex Break or Straighten: N/P move it, Go acts; false on eXit or Esc.
int SecondMark(const PlState& s, size_t first, size_t& second) {
  second = first;
  DrawMarker(s, second);
  for (;;) {
    acedInitGet(0, L"Next Previous Go eXit");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(L"\nオプションを入力 [次(N)/前(P)/実行(G)/終了(X)] <N>: ", buf);
    if (rc == RTCAN || Upper(buf) == L"EXIT") {
      DrawMarker(s, second);
      return rc == RTCAN ? RTCAN : RTNONE;
    }
    std::wstring kw = rc == RTNORM && *buf ? Upper(buf) : L"NEXT";
    if (kw == L"GO") {
      DrawMarker(s, second);
      return RTNORM;
    }
    size_t n = s.frame.size(), next = second;
    if (kw == L"NEXT") next = second + 1 < n ? second + 1 : (s.closed ? 0 : second);
    if (kw == L"PREVIOUS") next = second > 0 ? second - 1 : (s.closed ? n - 1 : 0);
    DrawMarker(s, second);
    second = next;
    DrawMarker(s, second);
  }
}

// Removes what lies between two marked vertices: the polyline is cut there (an open polyline may
// leave a second piece, which becomes a polyline of its own).
bool BreakAt(PlState& s, size_t a, size_t b) {
  if (a > b) std::swap(a, b);
  std::vector<Vtx>& f = s.frame;
  size_t n = f.size();
  if (s.closed) {
    std::vector<Vtx> out;
    for (size_t k = 0; k < n; ++k) {
      size_t i = (b + k) % n;
      out.push_back(f[i]);
      if (i == a && k > 0) break;
    }
    if (a == b) out.push_back(f[a]);
    out.back().bulge = 0;
    f = out;
    s.closed = false;
    return true;
  }
  if (b == 0 || a == n - 1 || (a == 0 && b == n - 1)) {
    Say(L"ポリラインの端点では分割できません。");
    return false;
  }
  std::vector<Vtx> first(f.begin(), f.begin() + long(a) + 1), second(f.begin() + long(b), f.end());
  if (first.size() > 1) first.back().bulge = 0;
  if (first.size() < 2) {
    f = second;
  } else {
    f = first;
    if (second.size() > 1) s.split.push_back(second);
  }
  return true;
}

// Straight segments between two marked vertices (the vertices between them go).
void StraightenBetween(PlState& s, size_t a, size_t b) {
  if (a > b) std::swap(a, b);
  if (a == b) {
    if (s.closed || a + 1 < s.frame.size()) s.frame[a].bulge = 0;
    return;
  }
  s.frame.erase(s.frame.begin() + long(a) + 1, s.frame.begin() + long(b));
  s.frame[a].bulge = 0;
}

// The vertex editing of PEDIT; RTCAN on Esc.
int EditVertices(PlState& s) {
  size_t cur = 0;
  DrawMarker(s, cur);
  for (;;) {
    acedInitGet(0, L"Next Previous Break Insert Move Regen Straighten Tangent Width eXit");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(
        L"\n頂点編集オプションを入力 [次(N)/前(P)/分割(B)/挿入(I)/移動(M)/再作図(R)/直線化(S)/接線(T)/"
        L"幅(W)/終了(X)] <N>: ",
        buf);
    if (rc == RTCAN) {
      DrawMarker(s, cur);
      return RTCAN;
    }
    std::wstring kw = rc == RTNORM && *buf ? Upper(buf) : L"NEXT";
    size_t n = s.frame.size();
    DrawMarker(s, cur);
    if (kw == L"EXIT") return RTNORM;
    if (kw == L"NEXT") {
      cur = cur + 1 < n ? cur + 1 : (s.closed ? 0 : cur);
    } else if (kw == L"PREVIOUS") {
      cur = cur > 0 ? cur - 1 : (s.closed ? n - 1 : 0);
    } else if (kw == L"BREAK" || kw == L"STRAIGHTEN") {
      size_t second;
      rc = SecondMark(s, cur, second);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) {
        if (kw == L"BREAK") {
          if (BreakAt(s, cur, second)) cur = 0;
        } else {
          StraightenBetween(s, cur, second);
          cur = std::min(cur, second);
        }
      }
    } else if (kw == L"INSERT" || kw == L"MOVE") {
      AcGePoint3d base(s.frame[cur].p.x, s.frame[cur].p.y, s.elevation);
      ads_point b, q;
      ToUcs(base, b);
      acedInitGet(RSG_NONULL, nullptr);
      rc = acedGetPoint(
          b, kw == L"INSERT" ? L"\n新しい頂点の位置を指定: " : L"\nマークした頂点の新しい位置を指定: ", q);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) {
        AcGePoint2d np = PlanPoint(Ucs() * AcGePoint3d(q[0], q[1], q[2]));
        if (kw == L"MOVE") {
          s.frame[cur].p = np;
        } else {
          Vtx v;
          v.p = np;
          v.w0 = v.w1 = s.frame[cur].w1;
          s.frame[cur].bulge = 0;
          s.frame.insert(s.frame.begin() + long(cur) + 1, v);
          ++cur;
        }
      }
    } else if (kw == L"TANGENT") {
      AcGePoint3d base(s.frame[cur].p.x, s.frame[cur].p.y, s.elevation);
      double a = 0;
      rc = GetAngle(L"\n頂点の接線の方向を指定: ", nullptr, RSG_NONULL, &base, a);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) {
        // The answer is in the UCS; the tangent is kept in the polyline's plane.
        AcGeVector3d d = Ucs() * AcGeVector3d(std::cos(a), std::sin(a), 0);
        s.frame[cur].hasTangent = true;
        s.frame[cur].tangent = std::atan2(d.y, d.x);
      }
    } else if (kw == L"WIDTH") {
      double w0 = s.frame[cur].w0, w1;
      rc = GetDist((L"\n次のセグメントの始点幅を指定 <" + Fmt(w0) + L">: ").c_str(), nullptr, RSG_NONEG,
                   nullptr, w0);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) w0 = s.frame[cur].w0;
      w1 = w0;
      rc = GetDist((L"\n次のセグメントの終点幅を指定 <" + Fmt(w0) + L">: ").c_str(), nullptr, RSG_NONEG,
                   nullptr, w1);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) w1 = w0;
      s.frame[cur].w0 = w0;
      s.frame[cur].w1 = w1;
    }
    // "Regen" only redraws: the curve follows the frame whenever it is written.
    if (cur >= s.frame.size()) cur = s.frame.empty() ? 0 : s.frame.size() - 1;
    DrawMarker(s, cur);
  }
}

int Pedit() {
  AcDbObjectId id;
  AcGePoint3d pick;
  int rc = PickOne(L"\nポリラインを選択: ", id, pick);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk) return RTNORM;
  if (IsLocked(ent)) {
    ent->close();
    Say(L"オブジェクトはロックされた画層上にあります。");
    return RTNORM;
  }
  PlState s;
  bool converted = false, heavy = AcDb2dPolyline::cast(ent) != nullptr;
  if (!ReadPolyline(ent, s)) {
    std::vector<Seg> segs;
    bool ok = (AcDbLine::cast(ent) || AcDbArc::cast(ent)) && SegmentsOf(ent, segs);
    ent->close();
    ent = nullptr;
    if (!ok) {
      Say(L"選択されたオブジェクトはポリラインに変換できません。");
      return RTNORM;
    }
    Say(L"選択されたオブジェクトはポリラインではありません。");
    acedInitGet(0, L"Yes No");
    wchar_t buf[16] = L"";
    rc = acedGetKword(L"\nポリラインに変換しますか? <Y> ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM && Upper(buf)[0] == L'N') return RTNORM;
    Vtx a, b;
    a.p = segs[0].a;
    a.bulge = segs[0].bulge;
    b.p = segs[0].b;
    s.frame = {a, b};
    converted = true;
    // PLINETYPE 0: the host's PEDIT builds the older 2D polyline.
    heavy = tvx_sysvar_int(L"PLINETYPE", 2) == 0;
  }
  if (ent) ent->close();
  const PlState original = s;
  std::vector<PlState> undo;
  for (;;) {
    acedInitGet(0, s.closed ? L"Open Join Width Edit Fit Spline Decurve Ltype Reverse Undo eXit"
                            : L"Close Join Width Edit Fit Spline Decurve Ltype Reverse Undo eXit");
    wchar_t buf[32] = L"";
    rc = acedGetKword(
        s.closed ? L"\nオプションを入力 [開く(O)/結合(J)/幅(W)/頂点編集(E)/フィット(F)/スプライン(S)/"
                   L"スプライン解除(D)/線種生成(L)/反転(R)/元に戻す(U)]: "
                 : L"\nオプションを入力 [閉じる(C)/結合(J)/幅(W)/頂点編集(E)/フィット(F)/スプライン(S)/"
                   L"スプライン解除(D)/線種生成(L)/反転(R)/元に戻す(U)]: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = rc == RTNORM ? Upper(buf) : L"EXIT";
    if (kw == L"EXIT") break;
    if (kw == L"UNDO") {
      if (undo.empty()) {
        Say(L"元に戻す操作はありません。");
      } else {
        s = undo.back();
        undo.pop_back();
      }
      continue;
    }
    PlState before = s;
    if (kw == L"CLOSE" || kw == L"OPEN") {
      s.closed = kw == L"CLOSE";
    } else if (kw == L"JOIN") {
      if (s.closed) {
        Say(L"ポリラインが閉じているため結合できません。");
        continue;
      }
      std::vector<AcDbObjectId> ids;
      rc = SelectUnlocked(ids);
      if (rc == RTCAN) return RTCAN;
      for (const auto& j : s.joined) ids.erase(std::remove(ids.begin(), ids.end(), j), ids.end());
      // Joining works on the curve as drawn: a fitted polyline is straightened first, as the host does.
      if (s.fit != kNoFit) {
        for (auto& v : s.frame) v.bulge = 0;
        s.fit = kNoFit;
      }
      std::vector<AcDbObjectId> used = JoinInto(s.frame, s.closed, ids, id);
      s.joined.insert(s.joined.end(), used.begin(), used.end());
      // A chain whose ends meet after joining is closed, as the host does.
      if (s.frame.size() > 2 && Near(s.frame.front().p, s.frame.back().p)) {
        s.frame.pop_back();
        s.closed = true;
      }
      Say(std::to_wstring(used.size()) + L" 個のセグメントがポリラインに追加されました");
      if (used.empty()) s = before;
    } else if (kw == L"WIDTH") {
      double w = 0;
      acedInitGet(RSG_NONEG | RSG_NONULL, nullptr);
      rc = acedGetDist(nullptr, L"\nすべてのセグメントの新しい幅を指定: ", &w);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      for (auto& v : s.frame) v.w0 = v.w1 = w;
    } else if (kw == L"EDIT") {
      if (s.frame.empty()) continue;
      rc = EditVertices(s);
      if (rc == RTCAN) return RTCAN;
    } else if (kw == L"FIT") {
      for (auto& v : s.frame) v.bulge = 0;
      s.fit = kArcFit;
    } else if (kw == L"SPLINE") {
      for (auto& v : s.frame) v.bulge = 0;
      s.fit = tvx_sysvar_int(L"SPLINETYPE", 6) == 5 ? kQuadSpline : kCubicSpline;
    } else if (kw == L"DECURVE") {
      for (auto& v : s.frame) v.bulge = 0;
      s.fit = kNoFit;
    } else if (kw == L"LTYPE") {
      acedInitGet(0, L"ON OFF");
      wchar_t lb[16] = L"";
      rc = acedGetKword((std::wstring(L"\nポリライン線種生成オプションを入力 [オン(ON)/オフ(OFF)] <") +
                         (s.ltgen ? L"オン" : L"オフ") + L">: ")
                            .c_str(),
                        lb);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM && *lb) s.ltgen = Upper(lb) == L"ON";
    } else if (kw == L"REVERSE") {
      ReverseFrame(s);
    } else {
      Say(L"このオプションは使用できません。");
      continue;
    }
    undo.push_back(before);
  }
  bool changed = converted || s.closed != original.closed || s.ltgen != original.ltgen ||
                 s.fit != original.fit || !s.joined.empty() || !s.split.empty() ||
                 s.frame.size() != original.frame.size();
  for (size_t i = 0; !changed && i < s.frame.size(); ++i) {
    const Vtx &a = s.frame[i], &b = original.frame[i];
    changed = a.p != b.p || a.bulge != b.bulge || a.w0 != b.w0 || a.w1 != b.w1 ||
              a.hasTangent != b.hasTangent || a.tangent != b.tangent;
  }
  if (!changed) return RTNORM;
  // A fitted curve is kept only by the 2D polyline: a lightweight one becomes one.
  bool needHeavy = heavy || s.fit != kNoFit;
  AcDbEntity* src = nullptr;
  if (acdbOpenObject(src, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
  AcDbObjectId result = id;
  if (converted || needHeavy != heavy) {
    AcDbEntity* made = MakePolyline(s, needHeavy);
    resbuf* xd = src->xData();
    if (xd) made->setXData(xd);
    acutRelRb(xd);
    result = AppendLike(made, src);
    if (result.isNull()) {
      src->close();
      return RTERROR;
    }
  } else if (!s.joined.empty()) {
    // The joined polyline is the drawing's last entity (programs read it with "L" or entlast).
    src->close();
    std::vector<AcDbObjectId> copy = Clone({id});
    if (copy.empty() || !RewritePolyline(copy[0], s)) return RTERROR;
    result = copy[0];
    if (acdbOpenObject(src, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
  }
  for (const auto& piece : s.split) {
    PlState p = s;
    p.frame = piece;
    p.closed = false;
    AppendLike(MakePolyline(p, needHeavy), src);
  }
  src->close();
  if (result == id) {
    if (!RewritePolyline(id, s)) return RTERROR;
  } else {
    EraseIds({id});
  }
  EraseIds(s.joined);
  return RTNORM;
}

// ---- JOIN ----

// Arcs of the source's circle that touch or overlap it widen it; a whole turn gives the circle.
// The number of arcs joined, or -1 when the arcs closed into a circle (the circle's id in *circle).
int JoinArcs(AcDbObjectId src, const std::vector<AcDbObjectId>& ids, AcDbObjectId* circle) {
  AcDbArc* a = nullptr;
  if (acdbOpenObject(a, src, AcDb::kForRead) != Acad::eOk) return 0;
  AcGePoint3d c = a->center();
  AcGeVector3d n = a->normal();
  double r = a->radius(), s0 = a->startAngle(), lo = 0, hi = a->endAngle() - s0;
  a->close();
  while (hi <= 0) hi += 2 * kPi;
  const double tol = kJoinTol / std::max(r, 1e-9);
  struct Cand {
    AcDbObjectId id;
    double start, sweep;
  };
  std::vector<Cand> cands;
  for (const auto& id : ids) {
    AcDbArc* o = nullptr;
    if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) continue;
    bool same = !IsLocked(o) && (o->center() - c).length() <= kJoinTol &&
                std::fabs(o->radius() - r) <= kJoinTol && o->normal().isEqualTo(n);
    double st = o->startAngle() - s0, sw = o->endAngle() - o->startAngle();
    o->close();
    if (!same) continue;
    while (st < 0) st += 2 * kPi;
    while (st >= 2 * kPi) st -= 2 * kPi;
    while (sw <= 0) sw += 2 * kPi;
    cands.push_back({id, st, sw});
  }
  std::vector<AcDbObjectId> used;
  bool grew = true;
  while (grew && hi - lo < 2 * kPi - tol) {
    grew = false;
    for (auto& cd : cands) {
      if (cd.id.isNull()) continue;
      // The candidate as it lies after the union's end or before its start (one turn back).
      if (cd.start <= hi + tol) {
        hi = std::max(hi, cd.start + cd.sweep);
      } else if (cd.start + cd.sweep - 2 * kPi >= lo - tol) {
        lo = std::min(lo, cd.start - 2 * kPi);
      } else {
        continue;
      }
      used.push_back(cd.id);
      cd.id = AcDbObjectId();
      grew = true;
    }
  }
  if (used.empty()) return 0;
  if (hi - lo >= 2 * kPi - tol) {
    AcDbEntity* like = nullptr;
    if (acdbOpenObject(like, src, AcDb::kForRead) != Acad::eOk) return 0;
    *circle = AppendLike(new AcDbCircle(c, n, r), like);
    like->close();
    used.push_back(src);
    EraseIds(used);
    return -1;
  }
  AcDbArc* w = nullptr;
  if (acdbOpenObject(w, src, AcDb::kForWrite) != Acad::eOk) return 0;
  w->setStartAngle(s0 + lo);
  w->setEndAngle(s0 + hi);
  w->close();
  EraseIds(used);
  return static_cast<int>(used.size());
}

// Collinear lines that overlap or touch the source widen it; the number joined.
int JoinLines(AcDbObjectId src, const std::vector<AcDbObjectId>& ids) {
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, src, AcDb::kForRead) != Acad::eOk) return 0;
  AcGePoint3d a = line->startPoint(), b = line->endPoint();
  line->close();
  AcGeVector3d dir = b - a;
  double len = dir.length();
  if (len <= kJoinTol) return 0;
  dir /= len;
  double lo = 0, hi = len;
  std::vector<std::pair<AcDbObjectId, std::pair<double, double>>> cands;
  for (const auto& id : ids) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3d p = l->startPoint(), q = l->endPoint();
    bool locked = IsLocked(l);
    l->close();
    AcGeVector3d ap = p - a, aq = q - a;
    if (locked || ap.crossProduct(dir).length() > kJoinTol || aq.crossProduct(dir).length() > kJoinTol)
      continue;
    double t0 = ap.dotProduct(dir), t1 = aq.dotProduct(dir);
    cands.push_back({id, {std::min(t0, t1), std::max(t0, t1)}});
  }
  std::vector<AcDbObjectId> used;
  bool grew = true;
  while (grew) {
    grew = false;
    for (auto& c : cands) {
      if (c.first.isNull()) continue;
      if (c.second.first > hi + kJoinTol || c.second.second < lo - kJoinTol) continue;
      lo = std::min(lo, c.second.first);
      hi = std::max(hi, c.second.second);
      used.push_back(c.first);
      c.first = AcDbObjectId();
      grew = true;
    }
  }
  if (used.empty()) return 0;
  AcDbLine* w = nullptr;
  if (acdbOpenObject(w, src, AcDb::kForWrite) != Acad::eOk) return 0;
  w->setStartPoint(a + dir * lo);
  w->setEndPoint(a + dir * hi);
  w->close();
  EraseIds(used);
  return static_cast<int>(used.size());
}

// Lines along one line join into one line, arcs of one circle into one arc (or the circle);
// otherwise lines, arcs and open polylines that meet end to end join into a polyline.
int Join() {
  AcDbObjectId src;
  AcGePoint3d pick;
  int rc = PickOne(L"\n一度に結合するソース オブジェクトまたは複数のオブジェクトを選択: ", src, pick);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcDbEntity* s = nullptr;
  if (acdbOpenObject(s, src, AcDb::kForRead) != Acad::eOk) return RTNORM;
  bool locked = IsLocked(s), isLine = AcDbLine::cast(s) != nullptr, isArc = AcDbArc::cast(s) != nullptr;
  s->close();
  if (locked) {
    Say(L"オブジェクトはロックされた画層上にあります。");
    return RTNORM;
  }
  Say(L"結合するオブジェクトを選択:");
  std::vector<AcDbObjectId> ids;
  rc = SelectUnlocked(ids);
  if (rc == RTCAN) return RTCAN;
  ids.erase(std::remove(ids.begin(), ids.end(), src), ids.end());
  if (isArc && ids.empty()) {
    // An arc alone may be closed into its circle.
    acedInitGet(0, L"cLose");
    wchar_t buf[16] = L"";
    rc = acedGetKword(L"\n円弧を円に変換するには [閉じる(L)] <終了>: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM || Upper(buf) != L"CLOSE") return RTNORM;
    AcDbArc* a = nullptr;
    if (acdbOpenObject(a, src, AcDb::kForRead) != Acad::eOk) return RTERROR;
    AcDbObjectId cid = AppendLike(new AcDbCircle(a->center(), a->normal(), a->radius()), a);
    a->close();
    if (cid.isNull()) return RTERROR;
    EraseIds({src});
    Say(L"円弧を円に変換しました。");
    return RTNORM;
  }
  if (isLine) {
    int n = JoinLines(src, ids);
    if (n > 0) {
      Say(std::to_wstring(n) + L" 本の線分をソースに結合しました");
      return RTNORM;
    }
  }
  if (isArc) {
    AcDbObjectId circle;
    int n = JoinArcs(src, ids, &circle);
    if (n < 0) {
      Say(L"円弧を円に変換しました。");
      return RTNORM;
    }
    if (n > 0) {
      Say(std::to_wstring(n) + L" 個の円弧をソースに結合しました");
      return RTNORM;
    }
  }
  // Not along it: pieces meeting end to end become a polyline.
  if (acdbOpenObject(s, src, AcDb::kForRead) != Acad::eOk) return RTNORM;
  std::vector<Seg> segs;
  bool ok = SegmentsOf(s, segs);
  PlState st;
  bool heavy = AcDb2dPolyline::cast(s) != nullptr;
  if (auto* pl = AcDbPolyline::cast(s)) st.ltgen = pl->hasPlinegen();
  s->close();
  if (!ok) {
    Say(L"オブジェクトを結合できません。");
    return RTNORM;
  }
  for (const auto& g : segs) {
    Vtx v;
    v.p = g.a;
    v.bulge = g.bulge;
    v.w0 = g.w0;
    v.w1 = g.w1;
    st.frame.push_back(v);
  }
  Vtx end;
  end.p = segs.back().b;
  st.frame.push_back(end);
  std::vector<AcDbObjectId> used = JoinInto(st.frame, false, ids, src);
  if (used.empty()) {
    Say(L"オブジェクトを結合できません。");
    return RTNORM;
  }
  if (st.frame.size() > 2 && Near(st.frame.front().p, st.frame.back().p)) {
    st.frame.pop_back();
    st.closed = true;
  }
  AcDbEntity* like = nullptr;
  if (acdbOpenObject(like, src, AcDb::kForRead) != Acad::eOk) return RTERROR;
  AppendLike(MakePolyline(st, heavy), like);
  like->close();
  used.push_back(src);
  EraseIds(used);
  Say(std::to_wstring(used.size()) + L" 個のオブジェクトを 1 つのポリラインに変換しました");
  return RTNORM;
}

// ---- DIVIDE / MEASURE ----

// Points along the curve at the given distances from its start.
int PlacePoints(AcDbObjectId id, const std::vector<double>& dists) {
  AcDbCurve* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
  std::vector<AcGePoint3d> pts;
  for (double d : dists) {
    AcGePoint3d p;
    if (c->getPointAtDist(d, p) == Acad::eOk) pts.push_back(p);
  }
  c->close();
  for (const auto& p : pts) {
    auto* pt = new AcDbPoint(p);
    AcDbObjectId pid = AppendLike(pt, nullptr);
    (void)pid;
  }
  return RTNORM;
}

int PickCurve(const wchar_t* prompt, AcDbObjectId& id, AcGePoint3d& pick, double& length, bool& closed) {
  for (;;) {
    int rc = PickOne(prompt, id, pick);
    if (rc != RTNORM) return rc;
    AcDbCurve* c = nullptr;
    if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
      double end = 0;
      bool ok = !AcDbXline::cast(c) && !AcDbRay::cast(c) && c->getEndParam(end) == Acad::eOk &&
                c->getDistAtParam(end, length) == Acad::eOk;
      closed = c->isClosed();
      c->close();
      if (ok && length > 0) return RTNORM;
    }
    Say(L"このオブジェクトは分割できません。");
  }
}

int AskBlockOption() {
  Say(L"ブロックの配置はこのコマンドでは使用できません。");
  return RTNORM;
}

int Divide() {
  AcDbObjectId id;
  AcGePoint3d pick;
  double len = 0;
  bool closed = false;
  int rc = PickCurve(L"\n分割するオブジェクトを選択: ", id, pick, len, closed);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  int n = 0;
  for (;;) {
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, L"Block");
    rc = acedGetInt(L"\n分割数を入力 または [ブロック(B)]: ", &n);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) return AskBlockOption();
    if (rc == RTNORM && n >= 2 && n <= 32767) break;
    Say(L"2 から 32767 までの整数を入力してください。");
  }
  // A closed curve gets a point at each of the n divisions, an open one at the n-1 inner ones.
  std::vector<double> d;
  for (int i = closed ? 0 : 1; i < n; ++i) d.push_back(len * i / n);
  return PlacePoints(id, d);
}

int Measure() {
  AcDbObjectId id;
  AcGePoint3d pick;
  double len = 0;
  bool closed = false;
  int rc = PickCurve(L"\nメジャーするオブジェクトを選択: ", id, pick, len, closed);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  double step = 0;
  for (;;) {
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, L"Block");
    ads_point base;
    ToUcs(pick, base);
    rc = acedGetDist(base, L"\n間隔の長さを指定 または [ブロック(B)]: ", &step);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) return AskBlockOption();
    if (rc == RTNORM && step > 0) break;
  }
  // Measured from the end nearer the pick point (closed curves from their start).
  bool fromEnd = false;
  if (!closed) {
    AcDbCurve* c = nullptr;
    if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
      AcGePoint3d s, e;
      c->getStartPoint(s);
      c->getEndPoint(e);
      fromEnd = pick.distanceTo(e) < pick.distanceTo(s);
      c->close();
    }
  }
  std::vector<double> d;
  for (int i = 1; step * i < len - 1e-9 && i < 32768; ++i) d.push_back(fromEnd ? len - step * i : step * i);
  return PlacePoints(id, d);
}

// ---- symbol tables (-RENAME, -PURGE) ----

struct TableKind {
  const wchar_t* kw;    // the keyword answer
  const wchar_t* what;  // its name in messages
  AcDbObjectId (AcDbDatabase::*table)() const;
};
const TableKind kTables[] = {
    {L"BLOCK", L"ブロック", &AcDbDatabase::blockTableId},
    {L"DIMSTYLE", L"寸法スタイル", &AcDbDatabase::dimStyleTableId},
    {L"LAYER", L"画層", &AcDbDatabase::layerTableId},
    {L"LTYPE", L"線種", &AcDbDatabase::linetypeTableId},
    {L"STYLE", L"文字スタイル", &AcDbDatabase::textStyleTableId},
    {L"UCS", L"UCS", &AcDbDatabase::UCSTableId},
    {L"VIEW", L"ビュー", &AcDbDatabase::viewTableId},
};

const TableKind* KindOf(const std::wstring& kw) {
  for (const auto& k : kTables)
    if (kw == k.kw) return &k;
  return nullptr;
}

// Records the host never renames or purges.
bool IsFixedName(const TableKind& k, const std::wstring& name) {
  std::wstring n = Upper(name);
  if (!n.empty() && n[0] == L'*') return true;
  if (std::wstring(k.kw) == L"LAYER") return n == L"0" || n == L"DEFPOINTS";
  if (std::wstring(k.kw) == L"LTYPE") return n == L"CONTINUOUS" || n == L"BYLAYER" || n == L"BYBLOCK";
  if (std::wstring(k.kw) == L"STYLE" || std::wstring(k.kw) == L"DIMSTYLE") return n == L"STANDARD";
  return false;
}

AcDbObjectId RecordId(const TableKind& k, const std::wstring& name) {
  AcDbSymbolTable* t = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(t, (CurDb()->*k.table)(), AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name.c_str(), id);
  t->close();
  return id;
}

int Rename() {
  std::wstring kw;
  for (;;) {
    acedInitGet(RSG_NONULL, L"Block Dimstyle LAyer LType Style Ucs VIew");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(
        L"\n名前を変更するオブジェクトを入力 "
        L"[ブロック(B)/寸法スタイル(D)/画層(LA)/線種(LT)/文字スタイル(S)/UCS(U)/"
        L"ビュー(V)]: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      kw = Upper(buf);
      break;
    }
  }
  const TableKind* k = KindOf(kw);
  if (!k) return RTNORM;
  std::wstring what = k->what, from, to;
  AcDbObjectId id;
  for (;;) {
    int rc = AskText((L"\n古い" + what + L"名を入力: ").c_str(), from);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    id = RecordId(*k, from);
    if (id.isNull()) {
      Say(L"*" + what + L"名 \"" + from + L"\" が見つかりません。");
      continue;
    }
    if (IsFixedName(*k, from)) {
      Say(L"*" + what + L" \"" + from + L"\" の名前は変更できません。");
      continue;
    }
    break;
  }
  for (;;) {
    int rc = AskText((L"\n新しい" + what + L"名を入力: ").c_str(), to);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (to.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring::npos || to.size() > 255) {
      Say(L"無効な名前です。");
      continue;
    }
    AcDbObjectId other = RecordId(*k, to);
    if (!other.isNull() && other != id) {
      Say(what + L" \"" + to + L"\" は既に存在します。");
      continue;
    }
    break;
  }
  AcDbSymbolTableRecord* r = nullptr;
  if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  Acad::ErrorStatus es = r->setName(to.c_str());
  r->close();
  if (es != Acad::eOk) Say(L"名前を変更できませんでした。");
  return RTNORM;
}

// The records of the table that nothing refers to and whose names match the pattern.
std::vector<AcDbObjectId> Purgeable(const TableKind& k, const std::wstring& pattern) {
  AcDbDatabase* db = CurDb();
  std::vector<AcDbObjectId> out;
  AcDbSymbolTable* t = nullptr;
  if (acdbOpenObject(t, (db->*k.table)(), AcDb::kForRead) != Acad::eOk) return out;
  std::vector<AcDbObjectId> all = t->tvxRecords();
  t->close();
  AcDbObjectIdArray ids;
  for (const auto& id : all) {
    AcDbSymbolTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring name = r->getName() ? r->getName() : L"";
    r->close();
    if (IsFixedName(k, name) || acutWcMatch(name.c_str(), pattern.c_str()) != RTNORM) continue;
    // The current layer, line type, text style and dimension style stay.
    if (id == db->clayer() || id == db->celtype() || id == db->textstyle() || id == db->dimstyle()) continue;
    ids.append(id);
  }
  if (db->purge(ids) != Acad::eOk) return out;
  for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i]);
  return out;
}

int Purge() {
  std::wstring kw;
  for (;;) {
    acedInitGet(RSG_NONULL, L"Blocks Dimstyles LAyers LTypes STyles All");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(
        L"\n名前削除する未使用オブジェクトのタイプを入力 [ブロック(B)/寸法スタイル(D)/画層(LA)/線種(LT)/"
        L"文字スタイル(ST)/すべて(A)]: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      kw = Upper(buf);
      break;
    }
  }
  std::wstring pattern;
  int rc = AskText(L"\n名前削除する名前を入力 <*>: ", pattern);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) pattern = L"*";
  bool confirm = false;
  {
    acedInitGet(0, L"Yes No");
    wchar_t buf[16] = L"";
    rc = acedGetKword(L"\n名前削除する各名前を確認しますか? [はい(Y)/いいえ(N)] <N>: ", buf);
    if (rc == RTCAN) return RTCAN;
    confirm = rc == RTNORM && Upper(buf)[0] == L'Y';
  }
  std::vector<const TableKind*> kinds;
  auto add = [&](const wchar_t* name) { kinds.push_back(KindOf(name)); };
  if (kw == L"BLOCKS" || kw == L"ALL") add(L"BLOCK");
  if (kw == L"DIMSTYLES" || kw == L"ALL") add(L"DIMSTYLE");
  if (kw == L"LAYERS" || kw == L"ALL") add(L"LAYER");
  if (kw == L"LTYPES" || kw == L"ALL") add(L"LTYPE");
  if (kw == L"STYLES" || kw == L"ALL") add(L"STYLE");
  // Answers first (nothing changes before the last one), then the erasures; a block used only
  // inside a purged block becomes purgeable in the next round.
  std::vector<std::pair<const TableKind*, AcDbObjectId>> chosen, declined;
  int total = 0;
  for (bool again = true; again;) {
    again = false;
    for (const TableKind* k : kinds) {
      for (const auto& id : Purgeable(*k, pattern)) {
        if (std::find(declined.begin(), declined.end(), std::make_pair(k, id)) != declined.end()) continue;
        AcDbSymbolTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
        std::wstring name = r->getName();
        r->close();
        if (confirm) {
          acedInitGet(0, L"Yes No");
          wchar_t buf[16] = L"";
          rc = acedGetKword(
              (L"\n" + std::wstring(k->what) + L" \"" + name + L"\" を名前削除しますか? <N>: ").c_str(), buf);
          if (rc == RTCAN) {
            // Esc puts back what this run erased so far.
            for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
              AcDbObject* o = nullptr;
              if (acdbOpenObject(o, it->second, AcDb::kForWrite, true) == Acad::eOk) {
                o->erase(false);
                o->close();
              }
            }
            return RTCAN;
          }
          if (rc != RTNORM || Upper(buf)[0] != L'Y') {
            declined.push_back({k, id});
            continue;
          }
        }
        Say(std::wstring(k->what) + L" \"" + name + L"\" を名前削除しています。");
        // A purged block takes its entities with it, so the blocks they insert may follow.
        AcDbBlockTableRecord* btr = nullptr;
        if (acdbOpenObject(btr, id, AcDb::kForRead) == Acad::eOk) {
          AcDbBlockTableRecordIterator* it = nullptr;
          btr->newIterator(it);
          std::vector<AcDbObjectId> ents;
          for (; it && !it->done(); it->step()) {
            AcDbObjectId eid;
            if (it->getEntityId(eid) == Acad::eOk) ents.push_back(eid);
          }
          delete it;
          btr->close();
          EraseIds(ents);
          for (const auto& e : ents) chosen.push_back({k, e});
        }
        AcDbObject* o = nullptr;
        if (acdbOpenObject(o, id, AcDb::kForWrite) == Acad::eOk) {
          o->erase();
          o->close();
          chosen.push_back({k, id});
          ++total;
          again = true;
        }
      }
    }
  }
  if (total == 0) {
    Say(L"名前削除する未使用のオブジェクトがありません。");
  } else {
    Say(std::to_wstring(total) + L" 個のオブジェクトを名前削除しました。");
  }
  return RTNORM;
}

// ---- AREA ----

void SetReal(const wchar_t* name, double v) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = v;
  tvx_sysvar_set_internal(name, &rb, true);
}

std::wstring Fmt(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.4f", v);
  return buf;
}

int Area() {
  std::wstring kw;
  AcGePoint3d first;
  int rc;
  for (;;) {
    acedInitGet(0, L"Object Add Subtract");
    ads_point p;
    rc = GetKw(acedGetPoint(nullptr,
                            L"\n最初のコーナー点を指定 または [オブジェクト(O)/面積加算(A)/面積減算(S)] "
                            L"<オブジェクト(O)>: ",
                            p),
               &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || (rc == RTKWORD && kw == L"OBJECT")) {
      kw = L"OBJECT";
      break;
    }
    if (rc == RTNORM) {
      first = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
      break;
    }
    Say(L"面積加算/面積減算モードはこのコマンドでは使用できません。");
  }
  double area = 0, perimeter = 0;
  if (kw == L"OBJECT") {
    for (;;) {
      AcDbObjectId id;
      AcGePoint3d pick;
      rc = PickOne(L"\nオブジェクトを選択: ", id, pick);
      if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
      AcDbCurve* c = nullptr;
      if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
        double end = 0;
        bool ok = !AcDbXline::cast(c) && !AcDbRay::cast(c) && c->getArea(area) == Acad::eOk &&
                  c->getEndParam(end) == Acad::eOk && c->getDistAtParam(end, perimeter) == Acad::eOk;
        bool circle = AcDbCircle::cast(c) != nullptr, closed = c->isClosed();
        c->close();
        if (ok) {
          area = std::fabs(area);
          Say(L"面積 = " + Fmt(area) +
              (circle   ? L"、円周 = "
               : closed ? L"、周長 = "
                        : L"、長さ = ") +
              Fmt(perimeter));
          break;
        }
      }
      Say(L"選択されたオブジェクトには面積がありません。");
    }
  } else {
    std::vector<AcGePoint3d> pts{first};
    for (;;) {
      acedInitGet(0, L"Undo Total");
      ads_point b, p;
      ToUcs(pts.back(), b);
      rc = GetKw(acedGetPoint(b,
                              pts.size() < 3 ? L"\n次の点を指定 または [元に戻す(U)]: "
                                             : L"\n次の点を指定 または [元に戻す(U)/合計(T)] <合計>: ",
                              p),
                 &kw);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTKWORD && kw == L"UNDO") {
        if (pts.size() > 1) pts.pop_back();
        continue;
      }
      if (rc == RTNONE || rc == RTKWORD) {
        if (pts.size() >= 3) break;
        Say(L"少なくとも 3 点が必要です。");
        continue;
      }
      pts.push_back(Ucs() * AcGePoint3d(p[0], p[1], p[2]));
    }
    // Measured in the plane of the current UCS.
    AcGeMatrix3d toUcs = Ucs().inverse();
    for (size_t i = 0; i < pts.size(); ++i) {
      AcGePoint3d a = toUcs * pts[i], b = toUcs * pts[(i + 1) % pts.size()];
      area += a.x * b.y - b.x * a.y;
      perimeter += pts[i].distanceTo(pts[(i + 1) % pts.size()]);
    }
    area = std::fabs(area) / 2;
    Say(L"面積 = " + Fmt(area) + L"、周長 = " + Fmt(perimeter));
  }
  SetReal(L"AREA", area);
  SetReal(L"PERIMETER", perimeter);
  return RTNORM;
}

// ---- UCS ----

// The UCS before each change, per drawing, for "P" (the host keeps ten).
std::vector<AcGeMatrix3d>& UcsHistory() {
  static std::map<AcDbDatabase*, std::vector<AcGeMatrix3d>> byDb;
  return byDb[CurDb()];
}

void SetUcs(const AcGeMatrix3d& m) {
  auto& h = UcsHistory();
  h.push_back(Ucs());
  if (h.size() > 10) h.erase(h.begin());
  acedSetCurrentUCS(m);
}

AcGeMatrix3d Axes(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) {
  AcGeVector3d xn = x.normal(), z = x.crossProduct(y).normal(), yn = z.crossProduct(xn);
  AcGeMatrix3d m;
  m.setCoordSystem(o, xn, yn, z);
  return m;
}

void AskUcsPoint(const wchar_t* prompt, const AcGePoint3d& base, AcGePoint3d& out, int& rc) {
  ads_point b, p;
  ToUcs(base, b);
  acedInitGet(0, nullptr);
  rc = acedGetPoint(b, prompt, p);
  if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
}

int UcsCommand() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring kw;
  AcGePoint3d origin;
  int rc;
  for (;;) {
    acedInitGet(0,
                L"Face NAmed OBject Previous View World X Y Z ZAxis New Origin Save Restore Delete ? 3point");
    ads_point p;
    rc = GetKw(
        acedGetPoint(
            nullptr,
            L"\nUCS の原点を指定 または [面(F)/名前(NA)/オブジェクト(OB)/前(P)/ビュー(V)/ワールド(W)/X/Y/Z/Z "
            L"軸(ZA)] <ワールド>: ",
            p),
        &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) kw = L"WORLD";
    if (rc == RTNORM) {
      origin = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
      kw = L"3POINT";
    }
    if (kw == L"NEW") continue;  // the older prompt's "New" leads to the same options
    if (kw == L"NAMED") {
      acedInitGet(RSG_NONULL, L"Restore Save Delete ?");
      wchar_t buf[32] = L"";
      rc = acedGetKword(L"\nオプションを入力 [復元(R)/保存(S)/削除(D)/?]: ", buf);
      if (rc == RTCAN) return RTCAN;
      kw = Upper(buf);
    }
    break;
  }
  AcGeMatrix3d cur = Ucs();
  AcGePoint3d o = cur * AcGePoint3d::kOrigin;
  AcGeVector3d x = cur * AcGeVector3d::kXAxis, y = cur * AcGeVector3d::kYAxis, z = cur * AcGeVector3d::kZAxis;
  if (kw == L"WORLD") {
    SetUcs(AcGeMatrix3d::kIdentity);
  } else if (kw == L"PREVIOUS") {
    auto& h = UcsHistory();
    if (h.empty()) {
      Say(L"これ以上前の UCS はありません。");
      return RTNORM;
    }
    acedSetCurrentUCS(h.back());
    h.pop_back();
  } else if (kw == L"ORIGIN" || kw == L"3POINT") {
    if (kw == L"ORIGIN") {
      ads_point p;
      acedInitGet(RSG_NONULL, nullptr);
      rc = acedGetPoint(nullptr, L"\n新しい原点を指定 <0,0,0>: ", p);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) return RTNORM;
      origin = cur * AcGePoint3d(p[0], p[1], p[2]);
      SetUcs(Axes(origin, x, y));
      return RTNORM;
    }
    AcGePoint3d px, py;
    AskUcsPoint(L"\nX 軸上の点を指定 または <適用>: ", origin, px, rc);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) {
      SetUcs(Axes(origin, x, y));
      return RTNORM;
    }
    AcGeVector3d nx = px - origin;
    AskUcsPoint(L"\nXY 平面上の点を指定 または <適用>: ", origin, py, rc);
    if (rc == RTCAN) return RTCAN;
    AcGeVector3d ny = rc == RTNORM ? py - origin : z.crossProduct(nx);
    if (nx.length() < 1e-12 || nx.crossProduct(ny).length() < 1e-12) {
      Say(L"3 点が一直線上にあるため、UCS を定義できません。");
      return RTNORM;
    }
    SetUcs(Axes(origin, nx, ny));
  } else if (kw == L"X" || kw == L"Y" || kw == L"Z") {
    double a = kPi / 2;
    acedInitGet(0, nullptr);
    rc = acedGetAngle(nullptr, (L"\n" + kw + L" 軸回りの回転角度を指定 <90>: ").c_str(), &a);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) a = kPi / 2;
    AcGeVector3d axis = kw == L"X" ? x : kw == L"Y" ? y : z;
    AcGeMatrix3d r = AcGeMatrix3d::rotation(a, axis, o);
    SetUcs(Axes(o, r * x, r * y));
  } else if (kw == L"SAVE" || kw == L"RESTORE" || kw == L"DELETE" || kw == L"?") {
    AcDbUCSTable* t = nullptr;
    if (kw == L"?") {
      if (db->getUCSTable(t, AcDb::kForRead) != Acad::eOk) return RTERROR;
      for (const auto& id : t->tvxRecords()) {
        AcDbUCSTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
        Say(std::wstring(L"現在の UCS 名: ") + r->getName());
        r->close();
      }
      t->close();
      return RTNORM;
    }
    std::wstring name;
    const wchar_t* prompt = kw == L"SAVE" ? L"\n現在の UCS を保存する名前を入力 または [?]: "
                            : kw == L"RESTORE" ? L"\n復元する UCS の名前を入力 または [?]: "
                                               : L"\n削除する UCS の名前を入力 <なし>: ";
    for (;;) {
      rc = AskText(prompt, name);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNONE) return RTNORM;
      if (kw == L"SAVE" && name.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring::npos) {
        Say(L"無効な名前です。");
        continue;
      }
      break;
    }
    if (db->getUCSTable(t, AcDb::kForRead) != Acad::eOk) return RTERROR;
    AcDbObjectId id;
    t->getAt(name.c_str(), id);
    t->close();
    if (kw == L"SAVE") {
      if (!id.isNull()) {
        acedInitGet(0, L"Yes No");
        wchar_t buf[16] = L"";
        rc = acedGetKword((L"\nUCS \"" + name + L"\" は既に存在します。置き換えますか? <N>: ").c_str(), buf);
        if (rc == RTCAN) return RTCAN;
        if (rc != RTNORM || Upper(buf)[0] != L'Y') return RTNORM;
        AcDbUCSTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
        r->setOrigin(o);
        r->setXAxis(x);
        r->setYAxis(y);
        r->close();
        return RTNORM;
      }
      auto* r = new AcDbUCSTableRecord();
      r->setName(name.c_str());
      r->setOrigin(o);
      r->setXAxis(x);
      r->setYAxis(y);
      if (db->getUCSTable(t, AcDb::kForWrite) != Acad::eOk) {
        delete r;
        return RTERROR;
      }
      if (t->add(r) != Acad::eOk) {
        delete r;
      } else {
        r->close();
      }
      t->close();
      return RTNORM;
    }
    if (id.isNull()) {
      Say(L"UCS \"" + name + L"\" が見つかりません。");
      return RTNORM;
    }
    if (kw == L"RESTORE") {
      AcDbUCSTableRecord* r = nullptr;
      if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
      AcGeMatrix3d m = Axes(r->origin(), r->xAxis(), r->yAxis());
      r->close();
      SetUcs(m);
    } else {
      AcDbObject* r = nullptr;
      if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
      r->erase();
      r->close();
    }
  } else {
    Say(L"このオプションは使用できません。");
  }
  return RTNORM;
}

// ---- VIEW ----

void ViewNow(double& cx, double& cy, double& h, double& w) {
  resbuf ctr, screen;
  acedGetVar(L"VIEWCTR", &ctr);
  acedGetVar(L"SCREENSIZE", &screen);
  cx = ctr.resval.rpoint[0];
  cy = ctr.resval.rpoint[1];
  h = tvx_sysvar_real(L"VIEWSIZE", 1.0);
  double aspect = screen.resval.rpoint[1] > 0 ? screen.resval.rpoint[0] / screen.resval.rpoint[1] : 1.0;
  w = h * aspect;
}

void SetViewNow(double cx, double cy, double h, double w) {
  resbuf screen;
  acedGetVar(L"SCREENSIZE", &screen);
  double aspect = screen.resval.rpoint[1] > 0 ? screen.resval.rpoint[0] / screen.resval.rpoint[1] : 1.0;
  resbuf ctr{};
  ctr.restype = RT3DPOINT;
  ctr.resval.rpoint[0] = cx;
  ctr.resval.rpoint[1] = cy;
  tvx_sysvar_set_internal(L"VIEWCTR", &ctr, true);
  SetReal(L"VIEWSIZE", std::max(h, aspect > 0 ? w / aspect : h));
}

int ViewCommand() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring kw;
  for (;;) {
    acedInitGet(RSG_NONULL, L"? Delete Orthographic Restore Save sEttings Window");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(
        L"\nオプションを入力 [一覧(?)/削除(D)/正投影(O)/復元(R)/保存(S)/設定(E)/ウィンドウ(W)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      kw = Upper(buf);
      break;
    }
  }
  AcDbViewTable* t = nullptr;
  if (kw == L"?") {
    if (db->getViewTable(t, AcDb::kForRead) != Acad::eOk) return RTERROR;
    for (const auto& id : t->tvxRecords()) {
      AcDbSymbolTableRecord* r = nullptr;
      if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
      Say(r->getName());
      r->close();
    }
    t->close();
    return RTNORM;
  }
  if (kw != L"SAVE" && kw != L"WINDOW" && kw != L"RESTORE" && kw != L"DELETE") {
    Say(L"このオプションは使用できません。");
    return RTNORM;
  }
  std::wstring name;
  const wchar_t* prompt = kw == L"RESTORE"  ? L"\n復元するビューの名前を入力 または [?]: "
                          : kw == L"DELETE" ? L"\n削除するビューの名前を入力: "
                                            : L"\n保存するビューの名前を入力: ";
  for (;;) {
    int rc = AskText(prompt, name);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (name.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring::npos) {
      Say(L"無効な名前です。");
      continue;
    }
    break;
  }
  if (db->getViewTable(t, AcDb::kForRead) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  t->getAt(name.c_str(), id);
  t->close();
  if (kw == L"RESTORE" || kw == L"DELETE") {
    if (id.isNull()) {
      Say(L"ビュー \"" + name + L"\" が見つかりません。");
      return RTNORM;
    }
    if (kw == L"DELETE") {
      AcDbObject* r = nullptr;
      if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
      r->erase();
      r->close();
      return RTNORM;
    }
    AcDbViewTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
    AcGePoint2d c = r->centerPoint();
    double h = r->height(), w = r->width();
    r->close();
    SetViewNow(c.x, c.y, h, w);
    return RTNORM;
  }
  double cx, cy, h, w;
  ViewNow(cx, cy, h, w);
  if (kw == L"WINDOW") {
    ads_point a, b;
    acedInitGet(RSG_NONULL, nullptr);
    int rc = acedGetPoint(nullptr, L"\n1 つ目のコーナーを指定: ", a);
    if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
    acedInitGet(RSG_NONULL, nullptr);
    rc = acedGetCorner(a, L"\nもう一方のコーナーを指定: ", b);
    if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
    AcGePoint3d p = Ucs() * AcGePoint3d(a[0], a[1], a[2]), q = Ucs() * AcGePoint3d(b[0], b[1], b[2]);
    cx = (p.x + q.x) / 2, cy = (p.y + q.y) / 2, w = std::fabs(q.x - p.x), h = std::fabs(q.y - p.y);
    if (w <= 0 || h <= 0) {
      Say(L"ウィンドウの大きさが 0 です。");
      return RTNORM;
    }
  }
  AcDbViewTableRecord* r = nullptr;
  bool fresh = id.isNull();
  if (fresh) {
    r = new AcDbViewTableRecord();
    r->setName(name.c_str());
  } else if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) {
    return RTERROR;
  }
  r->setCenterPoint(AcGePoint2d(cx, cy));
  r->setHeight(h);
  r->setWidth(w);
  if (fresh) {
    if (db->getViewTable(t, AcDb::kForWrite) != Acad::eOk || t->add(r) != Acad::eOk) {
      if (t) t->close();
      delete r;
      return RTERROR;
    }
    t->close();
  }
  r->close();
  return RTNORM;
}

// ---- CHANGE ----

int ColorNumber(const std::wstring& text) {
  static const wchar_t* names[] = {L"RED", L"YELLOW", L"GREEN", L"CYAN", L"BLUE", L"MAGENTA", L"WHITE"};
  std::wstring u = Upper(text);
  if (u == L"BYLAYER") return 256;
  if (u == L"BYBLOCK") return 0;
  for (int i = 0; i < 7; ++i)
    if (u == names[i]) return i + 1;
  wchar_t* end = nullptr;
  long n = std::wcstol(u.c_str(), &end, 10);
  return (!u.empty() && *end == 0 && n >= 1 && n <= 255) ? static_cast<int>(n) : -1;
}

int Change() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectUnlocked(ids);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) {
    Say(L"オブジェクトが選択されていません。");
    return RTNORM;
  }
  std::wstring kw;
  AcGePoint3d to;
  for (;;) {
    acedInitGet(0, L"Properties");
    ads_point p;
    rc = GetKw(acedGetPoint(nullptr, L"\n変更点を指定 または [プロパティ(P)]: ", p), &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTNORM) to = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    break;
  }
  if (rc == RTNORM) {
    // Lines: the end nearer the point moves to it; circles: the radius passes through it.
    for (const auto& id : ids) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
      if (auto* l = AcDbLine::cast(e)) {
        if (l->startPoint().distanceTo(to) < l->endPoint().distanceTo(to)) {
          l->setStartPoint(to);
        } else {
          l->setEndPoint(to);
        }
      } else if (auto* c = AcDbCircle::cast(e)) {
        AcGePoint3d cen = c->center();
        double r = AcGeVector2d(to.x - cen.x, to.y - cen.y).length();
        if (r > 0) c->setRadius(r);
      }
      e->close();
    }
    return RTNORM;
  }
  // Properties: the answers are gathered, then applied together.
  int color = -1;
  AcDbObjectId layer, ltype;
  double ltscale = -1;
  AcDbDatabase* db = CurDb();
  for (;;) {
    acedInitGet(0, L"Color LAyer LType ltScale");
    wchar_t buf[32] = L"";
    rc = acedGetKword(L"\n変更するプロパティを入力 [色(C)/画層(LA)/線種(LT)/線種尺度(S)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) break;
    std::wstring k = Upper(buf), text;
    if (k == L"COLOR") {
      for (;;) {
        rc = AskText(L"\n新しい色を入力 [TrueColor(T)/ColorBook(CO)] <ByLayer>: ", text);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNONE) text = L"BYLAYER";
        if ((color = ColorNumber(text)) >= 0) break;
        Say(L"色の名前または番号 (1-255) が無効です。");
      }
    } else if (k == L"LAYER") {
      for (;;) {
        rc = AskText(L"\n新しい画層名を入力 <0>: ", text);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNONE) text = L"0";
        AcDbLayerTable* t = nullptr;
        if (db->getLayerTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(text.c_str(), layer);
          t->close();
        }
        if (!layer.isNull()) break;
        Say(L"画層 \"" + text + L"\" が見つかりません。");
      }
    } else if (k == L"LTYPE") {
      for (;;) {
        rc = AskText(L"\n新しい線種名を入力 <ByLayer>: ", text);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNONE) text = L"ByLayer";
        AcDbLinetypeTable* t = nullptr;
        if (db->getLinetypeTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(text.c_str(), ltype);
          t->close();
        }
        if (!ltype.isNull()) break;
        Say(L"線種 \"" + text + L"\" が見つかりません。-LINETYPE でロードしてください。");
      }
    } else if (k == L"LTSCALE") {
      acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
      double s = 1;
      rc = acedGetReal(L"\n新しい線種尺度を指定 <1.0000>: ", &s);
      if (rc == RTCAN) return RTCAN;
      ltscale = rc == RTNORM ? s : 1.0;
    }
  }
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (color >= 0) e->setColorIndex(static_cast<Adesk::UInt16>(color));
    if (!layer.isNull()) e->setLayer(layer);
    if (!ltype.isNull()) e->setLinetype(ltype);
    if (ltscale > 0) e->setLinetypeScale(ltscale);
    e->close();
  }
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"-GROUP", GroupCommand);
    tvx_register_host_command(L"GROUP", GroupCommand);
    tvx_register_host_command(L"SELECT", SelectCommand);
    tvx_register_host_command(L"PEDIT", Pedit);
    tvx_register_host_command(L"JOIN", Join);
    tvx_register_host_command(L"DIVIDE", Divide);
    tvx_register_host_command(L"MEASURE", Measure);
    tvx_register_host_command(L"-RENAME", Rename);
    tvx_register_host_command(L"RENAME", Rename);
    tvx_register_host_command(L"-PURGE", Purge);
    tvx_register_host_command(L"PURGE", Purge);
    tvx_register_host_command(L"AREA", Area);
    tvx_register_host_command(L"CHANGE", Change);
    tvx_register_host_command(L"UCS", UcsCommand);
    tvx_register_host_command(L"-VIEW", ViewCommand);
    tvx_register_host_command(L"VIEW", ViewCommand);
  }
} g_registrar;

}  // namespace
