// Host commands that work on closed areas (BOUNDARY, -HATCH/-BHATCH, REGION) and SPLINE. A boundary around
// an internal point is found in the plan view from the lines, arcs, circles and lightweight
// polylines of the current space: the curves are cut at their crossings and the smallest face
// around the point is walked, keeping it on the left. Islands inside that face are not searched.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ge/curve_math.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMerge = 1e-7;  // ends closer than this are one vertex

void Say(const std::wstring& text) {
  tvx_transcript_append(L"\n" + text);
}

struct Edge {
  AcGePoint2d a, b;
  double bulge = 0;
};

// The edges of one curve piece: lines, arcs (a circle as two halves) and polyline segments.
void PieceEdges(const tvxge::Curve& c, std::vector<Edge>& out) {
  auto p2 = [](const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); };
  double sign = c.normal().z < 0 ? -1 : 1;
  switch (c.type()) {
    case tvxge::CurveType::kLineSeg:
      out.push_back({p2(c.startPoint()), p2(c.endPoint()), 0});
      break;
    case tvxge::CurveType::kCircle:
      out.push_back({p2(c.pointAt(0)), p2(c.pointAt(kPi)), sign});
      out.push_back({p2(c.pointAt(kPi)), p2(c.pointAt(0)), sign});
      break;
    case tvxge::CurveType::kArc:
      out.push_back(
          {p2(c.startPoint()), p2(c.endPoint()), sign * std::tan((c.endParam() - c.startParam()) / 4)});
      break;
    case tvxge::CurveType::kPolyline: {
      const auto& v = c.vertices();
      const auto& b = c.bulges();
      size_t n = c.isClosed() ? v.size() : v.size() - 1;
      for (size_t i = 0; i < n && v.size() > 1; ++i)
        out.push_back({p2(v[i]), p2(v[(i + 1) % v.size()]), (i < b.size() ? b[i] : 0) * sign});
      break;
    }
    default:
      break;
  }
}

tvxge::Curve EdgeCurve(const Edge& e) {
  return tvxge::Curve::polyline({AcGePoint3d(e.a.x, e.a.y, 0), AcGePoint3d(e.b.x, e.b.y, 0)}, {e.bulge},
                                false);
}

// Lines, arcs, circles and polylines of the current space (or of the given ids) in the XY plane.
std::vector<tvxge::Curve> Curves(const std::vector<AcDbObjectId>* only) {
  std::vector<tvxge::Curve> out;
  std::vector<AcDbObjectId> ids;
  if (only) {
    ids = *only;
  } else {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, CurDb()->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
    space->close();
  }
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(e) || AcDbArc::cast(e) || AcDbCircle::cast(e) || AcDbPolyline::cast(e)) {
      tvxge::Curve c;
      if (AcDbCurve::cast(e)->tvxCurve(c) && c.isValid()) {
        AcGeExtents3d x = c.extents();
        bool flat = std::fabs(x.minPoint().z) < 1e-9 && std::fabs(x.maxPoint().z) < 1e-9 &&
                    (c.type() == tvxge::CurveType::kLineSeg || c.normal().isParallelTo(AcGeVector3d::kZAxis));
        if (flat) out.push_back(c);
      }
    }
    e->close();
  }
  return out;
}

// The curves cut at every crossing, as edges. Only pairs whose extents overlap are intersected
// (a sweep along X), so large drawings stay fast.
std::vector<Edge> Edges(const std::vector<tvxge::Curve>& curves) {
  std::vector<Edge> out;
  size_t n = curves.size();
  std::vector<AcGeExtents3d> box(n);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) box[i] = curves[i].extents(), order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return box[a].minPoint().x < box[b].minPoint().x; });
  std::vector<std::vector<double>> params(n);
  const double pad = 1e-9;
  for (size_t oi = 0; oi < n; ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < n; ++oj) {
      size_t j = order[oj];
      if (box[j].minPoint().x > box[i].maxPoint().x + pad) break;
      if (box[j].minPoint().y > box[i].maxPoint().y + pad || box[j].maxPoint().y < box[i].minPoint().y - pad)
        continue;
      for (const auto& p : tvxge::intersect(curves[i], curves[j], tvxge::Extend::kOnBothOperands)) {
        double t;
        if (curves[i].paramAt(p, t)) params[i].push_back(t);
        if (curves[j].paramAt(p, t)) params[j].push_back(t);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const tvxge::Curve& c = curves[i];
    if (c.type() == tvxge::CurveType::kPolyline)
      for (int k = 1; k < c.numSegments(); ++k) params[i].push_back(k);
    std::sort(params[i].begin(), params[i].end());
    if (params[i].empty()) {
      PieceEdges(c, out);
      continue;
    }
    for (const auto& piece : c.split(params[i])) PieceEdges(piece, out);
  }
  // Pieces too short to walk are dropped.
  std::erase_if(out, [](const Edge& e) { return (e.a - e.b).length() < kMerge; });
  return out;
}

double Heading(const Edge& e, bool forward) {
  AcGeVector2d chord = forward ? e.b - e.a : e.a - e.b;
  double b = forward ? e.bulge : -e.bulge;
  return std::atan2(chord.y, chord.x) - 2 * std::atan(b);
}

// The loop around the point as polyline vertices and bulges (counter-clockwise); false when the
// point lies in no closed area.
bool FindLoop(const AcGePoint2d& pt, const std::vector<Edge>& edges, std::vector<AcGePoint2d>& verts,
              std::vector<double>& bulges) {
  if (edges.empty()) return false;
  // Vertices by position.
  // Vertices in a grid of cells of the merge distance: a point looks in its cell and the neighbours.
  std::vector<AcGePoint2d> nodes;
  std::map<std::pair<long long, long long>, std::vector<int>> grid;
  auto cell = [](double v) { return static_cast<long long>(std::floor(v / kMerge)); };
  auto node = [&](const AcGePoint2d& p) {
    long long cx = cell(p.x), cy = cell(p.y);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = grid.find({cx + dx, cy + dy});
        if (it == grid.end()) continue;
        for (int i : it->second)
          if ((nodes[i] - p).length() < kMerge) return i;
      }
    nodes.push_back(p);
    int id = static_cast<int>(nodes.size() - 1);
    grid[{cx, cy}].push_back(id);
    return id;
  };
  struct Half {
    int edge;
    bool fwd;
    int from, to;
    double heading;
  };
  std::vector<Half> halves;
  std::vector<std::vector<int>> outgoing;
  for (size_t i = 0; i < edges.size(); ++i) {
    int a = node(edges[i].a), b = node(edges[i].b);
    halves.push_back({static_cast<int>(i), true, a, b, Heading(edges[i], true)});
    halves.push_back({static_cast<int>(i), false, b, a, Heading(edges[i], false)});
  }
  outgoing.resize(nodes.size());
  for (size_t h = 0; h < halves.size(); ++h) outgoing[halves[h].from].push_back(static_cast<int>(h));
  // The nearest edge to the right of the point, walked upwards, has the point on its left.
  double far = 1e9;
  tvxge::Curve ray = tvxge::Curve::lineSeg(AcGePoint3d(pt.x, pt.y, 0), AcGePoint3d(pt.x + far, pt.y, 0));
  int start = -1;
  double best = far;
  for (size_t i = 0; i < edges.size(); ++i) {
    tvxge::Curve c = EdgeCurve(edges[i]);
    for (const auto& p : tvxge::intersect(ray, c, tvxge::Extend::kOnBothOperands)) {
      double d = p.x - pt.x;
      if (d <= 0 || d >= best) continue;
      double t;
      if (!c.paramAt(p, t)) continue;
      AcGeVector3d tan = c.firstDeriv(t);
      if (std::fabs(tan.y) < 1e-12) continue;  // grazing a vertex or running along the ray
      best = d;
      start = static_cast<int>(2 * i + (tan.y > 0 ? 0 : 1));
    }
  }
  if (start < 0) return false;
  std::vector<int> walk;
  int cur = start;
  for (size_t steps = 0; steps <= halves.size(); ++steps) {
    walk.push_back(cur);
    const Half& h = halves[cur];
    // Arriving heading: the tangent at the end of the half edge.
    const Edge& e = edges[h.edge];
    double arrive = Heading(e, h.fwd) + 4 * std::atan(h.fwd ? e.bulge : -e.bulge);
    double back = arrive + kPi;
    int next = -1;
    double bestTurn = 1e9;
    for (int o : outgoing[h.to]) {
      double turn = std::fmod(back - halves[o].heading, 2 * kPi);
      if (turn <= 1e-9) turn += 2 * kPi;
      if (halves[o].edge == h.edge && halves[o].fwd != h.fwd) turn = 2 * kPi + 1;  // back the same way
      if (turn < bestTurn) {
        bestTurn = turn;
        next = o;
      }
    }
    if (next < 0) return false;
    if (next == start) break;
    cur = next;
    if (steps == halves.size()) return false;
  }
  // Dangling pieces are walked out and back: they are no part of the boundary.
  std::vector<int> loop;
  for (int w : walk)
    if (std::find(walk.begin(), walk.end(), w ^ 1) == walk.end()) loop.push_back(w);
  // A clockwise walk went round the outside of everything: the point is in no closed area.
  double area = 0;
  for (int w : loop) {
    const Edge& e = edges[halves[w].edge];
    AcGePoint2d a = halves[w].fwd ? e.a : e.b, b = halves[w].fwd ? e.b : e.a;
    double bulge = halves[w].fwd ? e.bulge : -e.bulge;
    area += (a.x * b.y - b.x * a.y) / 2;
    if (bulge != 0) {
      double th = 4 * std::atan(bulge), c = (b - a).length(), r = c / (2 * std::sin(th / 2));
      area += r * r * (th - std::sin(th)) / 2;
    }
    verts.push_back(a);
    bulges.push_back(bulge);
  }
  return area > 1e-12;
}

int AskPoint(const wchar_t* prompt, const wchar_t* kws, AcGePoint2d& out, std::wstring* kw) {
  acedInitGet(0, kws);
  ads_point p;
  int rc = GetKw(acedGetPoint(nullptr, prompt, p), kw);
  if (rc == RTNORM) {
    AcGePoint3d w = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    out = AcGePoint2d(w.x, w.y);
  }
  return rc;
}

AcDbObjectId Append(AcDbEntity* ent) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete ent;
    return id;
  }
  ent->setDatabaseDefaults(db);
  if (space->appendAcDbEntity(id, ent) != Acad::eOk) {
    delete ent;
    id = AcDbObjectId();
  } else {
    ent->close();
  }
  space->close();
  return id;
}

const wchar_t* kNoBoundary = L"有効な境界が見つかりません。";

// ---- BOUNDARY ----

// Advanced options (boundary set, islands, style, associativity...): their answers are read; the
// search always uses the current space and builds a polyline, the hatch is never associative.
int SkipAdvanced(int* style = nullptr) {
  for (;;) {
    acedInitGet(0, L"Boundary Retain Island Style Associativity Gap Object Create eXit");
    wchar_t buf[64] = L"";
    int rc = acedGetKword(
        L"\nオプションを入力 "
        L"[境界セット(B)/保持(R)/島検出(I)/スタイル(S)/関連付け(A)/ギャップ許容差(G)/オブジェクト タイプ(O)/"
        L"終了(X)] <終了>: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = rc == RTNORM ? Upper(buf) : L"EXIT";
    if (kw == L"EXIT") return RTNORM;
    wchar_t val[256] = L"";
    rc = acedGetString(0, (L"\n" + kw + L" の値を入力: ").c_str(), val);
    if (rc == RTCAN) return RTCAN;
    // Island style: Normal, Outer, Ignore.
    wchar_t c = static_cast<wchar_t>(std::towupper(val[0]));
    if (kw == L"STYLE" && style && (c == L'N' || c == L'O' || c == L'I'))
      *style = c == L'N' ? 0 : c == L'O' ? 1 : 2;
  }
}

int Boundary() {
  // Each point is searched when picked (a failure is reported and the prompt comes again); the
  // polylines are appended when the points end.
  std::vector<std::vector<AcGePoint2d>> loopsV;
  std::vector<std::vector<double>> loopsB;
  std::vector<Edge> edges;
  bool edgesReady = false;
  for (;;) {
    std::wstring kw;
    AcGePoint2d p;
    int rc = AskPoint(loopsV.empty() ? L"\n内側の点を指定 または [詳細設定(A)]: " : L"\n内側の点を指定: ",
                      L"Advanced", p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      if (SkipAdvanced() == RTCAN) return RTCAN;
      continue;
    }
    if (rc != RTNORM) break;
    if (!edgesReady) edges = Edges(Curves(nullptr)), edgesReady = true;
    std::vector<AcGePoint2d> v;
    std::vector<double> b;
    if (!FindLoop(p, edges, v, b)) {
      Say(kNoBoundary);
      continue;
    }
    loopsV.push_back(v);
    loopsB.push_back(b);
  }
  int made = 0;
  for (size_t k = 0; k < loopsV.size(); ++k) {
    auto* pl = new AcDbPolyline();
    for (unsigned i = 0; i < loopsV[k].size(); ++i) pl->addVertexAt(i, loopsV[k][i], loopsB[k][i]);
    pl->setClosed(true);
    if (!Append(pl).isNull()) ++made;
  }
  Say(L"BOUNDARY は " + std::to_wstring(made) + L" 個のポリラインを作成しました");
  return RTNORM;
}

// ---- -HATCH / -BHATCH ----

int Hatch() {
  // Defaults from the hatch pattern variables.
  std::wstring pattern = Upper(tvx_sysvar_string(L"HPNAME"));
  if (pattern.empty() || pattern == L".") pattern = L"ANSI31";
  double scale = 1, angle = tvx_sysvar_real(L"HPANG", 0.0);
  int style = 0;
  std::vector<std::vector<AcGePoint2d>> loopsV;
  std::vector<std::vector<double>> loopsB;
  std::vector<Edge> edges;
  bool edgesReady = false;
  for (;;) {
    std::wstring kw;
    AcGePoint2d p;
    int rc = AskPoint(L"\n内側の点を指定 または [プロパティ(P)/オブジェクトを選択(S)/詳細設定(A)]: ",
                      L"Properties Select Advanced", p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) break;
    if (rc == RTNORM) {
      if (!edgesReady) edges = Edges(Curves(nullptr)), edgesReady = true;
      std::vector<AcGePoint2d> v;
      std::vector<double> b;
      if (!FindLoop(p, edges, v, b)) {
        Say(kNoBoundary);
        continue;
      }
      loopsV.push_back(v);
      loopsB.push_back(b);
    } else if (kw == L"PROPERTIES") {
      wchar_t buf[256] = L"";
      rc = acedGetString(
          0, (L"\nパターン名を入力 または [?/ソリッド(S)/ユーザ定義(U)] <" + pattern + L">: ").c_str(), buf);
      if (rc == RTCAN) return RTCAN;
      std::wstring name = Upper(buf);
      if (name == L"S") name = L"SOLID";
      if (!name.empty()) pattern = name;
      if (pattern != L"SOLID") {
        acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
        rc = acedGetReal((L"\nパターンの尺度を指定 <" + std::to_wstring(scale) + L">: ").c_str(), &scale);
        if (rc == RTCAN) return RTCAN;
        double a = angle;
        rc = acedGetAngle(nullptr, L"\nパターンの角度を指定 <0>: ", &a);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) angle = a;
      }
    } else if (kw == L"SELECT") {
      ads_name ss;
      rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      Adesk::Int32 n = 0;
      acedSSLength(ss, &n);
      std::vector<AcDbObjectId> ids;
      for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name e;
        AcDbObjectId id;
        if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
      }
      acedSSFree(ss);
      for (const auto& c : Curves(&ids)) {
        if (!c.isClosed()) continue;
        std::vector<Edge> es;
        PieceEdges(c, es);
        std::vector<AcGePoint2d> v;
        std::vector<double> b;
        for (const auto& e : es) v.push_back(e.a), b.push_back(e.bulge);
        loopsV.push_back(v);
        loopsB.push_back(b);
      }
    } else if (kw == L"ADVANCED") {
      if (SkipAdvanced(&style) == RTCAN) return RTCAN;
    }
  }
  if (loopsV.empty()) return RTNORM;
  auto* h = new AcDbHatch();
  h->setNormal(AcGeVector3d::kZAxis);
  h->setElevation(0);
  h->setAssociative(false);
  h->setHatchStyle(static_cast<AcDbHatch::HatchStyle>(style));
  if (pattern != L"SOLID" && tvx_sysvar_int(L"HPDOUBLE", 0)) h->setPatternDouble(true);
  if (pattern == L"SOLID") {
    h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  } else {
    h->setPatternAngle(angle);
    h->setPatternScale(scale);
    h->setPattern(AcDbHatch::kPreDefined, pattern.c_str());
  }
  for (size_t i = 0; i < loopsV.size(); ++i) {
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    for (const auto& p : loopsV[i]) v.append(p);
    for (double x : loopsB[i]) b.append(x);
    h->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, v, b);
  }
  Append(h);
  return RTNORM;
}

// ---- REGION ----

int Region() {
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNORM;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  std::vector<AcDbObjectId> ids;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
  }
  acedSSFree(ss);
  AcDbVoidPtrArray curves, regions;
  std::vector<AcDbObjectId> used;
  for (const auto& id : ids) {
    AcDbCurve* c = nullptr;
    if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) continue;
    if (c->isClosed()) {
      curves.append(c);
      used.push_back(id);
    } else {
      c->close();
    }
  }
  Acad::ErrorStatus es = used.empty() ? Acad::eInvalidInput : AcDbRegion::createFromCurves(curves, regions);
  std::vector<AcDbEntity*> likes;
  for (int i = 0; i < curves.length(); ++i) likes.push_back(static_cast<AcDbEntity*>(curves[i]));
  if (es != Acad::eOk || regions.length() == 0) {
    for (auto* c : likes) c->close();
    Say(L"0 個のループが抽出されました。\n0 個のリージョンが作成されました。");
    return RTNORM;
  }
  for (int i = 0; i < regions.length(); ++i) {
    auto* r = static_cast<AcDbRegion*>(regions[i]);
    if (i < static_cast<int>(likes.size())) r->setPropertiesFrom(likes[i]);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, likes[0]->ownerId(), AcDb::kForWrite) == Acad::eOk) {
      AcDbObjectId rid;
      if (space->appendAcDbEntity(rid, r) == Acad::eOk) {
        r->close();
      } else {
        delete r;
      }
      space->close();
    } else {
      delete r;
    }
  }
  for (auto* c : likes) {
    c->upgradeOpen();
    c->erase();
    c->close();
  }
  Say(std::to_wstring(used.size()) + L" 個のループが抽出されました。\n" + std::to_wstring(regions.length()) +
      L" 個のリージョンが作成されました。");
  return RTNORM;
}

// ---- SPLINE ----

// LASTPROMPT carries these prompts: a module that drives SPLINE reads its state from them.
int Spline() {
  std::vector<AcGePoint3d> pts;  // world
  double tol = 0;
  bool closed = false;
  AcGeVector3d t0, t1;
  auto ask = [](const wchar_t* prompt, const wchar_t* kws, const AcGePoint3d* base, AcGePoint3d& out,
                std::wstring& kw) {
    acedInitGet(0, kws);
    ads_point b, p;
    if (base) ToUcs(*base, b);
    int rc = GetKw(acedGetPoint(base ? b : nullptr, prompt, p), &kw);
    if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    return rc;
  };
  for (;;) {
    std::wstring kw;
    AcGePoint3d p;
    int rc;
    if (pts.empty()) {
      rc = ask(L"\n1 点目を指定 または [オブジェクト(O)]: ", L"Object", nullptr, p, kw);
    } else if (pts.size() == 1) {
      rc = ask(L"\n次の点を指定: ", L"Undo", &pts.back(), p, kw);
    } else {
      rc = ask(L"\n次の点を指定 または [閉じる(C)/フィット許容差(F)] <開始接線方向>: ", L"Close Fit Undo",
               &pts.back(), p, kw);
    }
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      if (!pts.empty() && pts.back().distanceTo(p) < 1e-10) {
        Say(L"点が重複しています。");
        continue;
      }
      pts.push_back(p);
      continue;
    }
    if (rc == RTNONE) {
      if (pts.size() < 2) {
        Say(L"点を指定してください。");
        continue;
      }
      break;
    }
    if (kw == L"UNDO") {
      if (!pts.empty()) pts.pop_back();
    } else if (kw == L"OBJECT") {
      Say(L"このオプションは使用できません。");
    } else if (kw == L"FIT") {
      acedInitGet(RSG_NONEG, nullptr);
      double t = tol;
      rc = acedGetDist(nullptr, L"\nフィット許容差を指定 <0.0000>: ", &t);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) tol = t;
    } else if (kw == L"CLOSE") {
      closed = true;
      break;
    }
  }
  // Tangents: a point gives the direction from it to the first fit point (start) or from the last
  // fit point to it (end); Enter leaves the end free.
  auto tangent = [&](const wchar_t* prompt, const AcGePoint3d& base, bool start, AcGeVector3d& out) {
    std::wstring kw;
    AcGePoint3d p;
    int rc = ask(prompt, nullptr, &base, p, kw);
    if (rc == RTNORM && p.distanceTo(base) >= 1e-6) out = (start ? base - p : p - base).normal();
    return rc;
  };
  int rc;
  if (closed) {
    rc = tangent(L"\n接線方向を指定: ", pts.front(), true, t0);
    if (rc == RTCAN) return RTCAN;
  } else {
    if ((rc = tangent(L"\n開始接線方向を指定: ", pts.front(), true, t0)) == RTCAN) return RTCAN;
    if ((rc = tangent(L"\n終了接線方向を指定: ", pts.back(), false, t1)) == RTCAN) return RTCAN;
  }
  AcDbSpline* sp = nullptr;
  if (closed) {
    tvxge::Curve c = tvxge::Curve::fitSpline(pts, t0.isZeroLength() ? AcGeVector3d::kIdentity : t0,
                                             t0.isZeroLength() ? AcGeVector3d::kIdentity : t0, true);
    if (!c.isValid()) {
      Say(L"スプラインを作成できません。");
      return RTNORM;
    }
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    for (const auto& q : c.controlPoints()) ctrl.append(q);
    for (double k : c.knots()) knots.append(k);
    for (double w : c.weights()) weights.append(w);
    sp = new AcDbSpline(c.degree(), c.isRational(), true, c.isPeriodic(), ctrl, knots, weights);
  } else {
    AcGePoint3dArray fit;
    for (const auto& q : pts) fit.append(q);
    sp = new AcDbSpline(fit, t0, t1, 4, tol);
  }
  if (Append(sp).isNull()) Say(L"スプラインを作成できません。");
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"BOUNDARY", Boundary);
    tvx_register_host_command(L"-BOUNDARY", Boundary);
    tvx_register_host_command(L"-HATCH", Hatch);
    tvx_register_host_command(L"-BHATCH", Hatch);
    tvx_register_host_command(L"HATCH", Hatch);
    tvx_register_host_command(L"BHATCH", Hatch);
    tvx_register_host_command(L"REGION", Region);
    tvx_register_host_command(L"SPLINE", Spline);
  }
} g_registrar;

}  // namespace
