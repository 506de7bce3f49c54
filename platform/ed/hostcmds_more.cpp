// More host commands: -GROUP, SELECT, PEDIT, JOIN, DIVIDE, MEASURE. As with the editing commands,
// nothing in the drawing changes until the last answer, so Esc leaves the drawing as it was; the
// command processor makes each run one undo group.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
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

void Say(const std::wstring& text) {
  tvx_transcript_append(L"\n" + text);
}

bool IsLocked(AcDbEntity* e) {
  AcDbLayerTableRecord* l = nullptr;
  bool locked = false;
  if (acdbOpenObject(l, e->layerId(), AcDb::kForRead) == Acad::eOk) {
    locked = l->isLocked();
    l->close();
  }
  return locked;
}

// One "Select objects" run; objects on locked layers are left out. RTNORM, RTCAN or RTNONE.
int Select(std::vector<AcDbObjectId>& ids, bool skipLocked = true) {
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNONE;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  int locked = 0;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk) continue;
    bool l = skipLocked && IsLocked(ent);
    ent->close();
    if (l) {
      ++locked;
    } else {
      ids.push_back(id);
    }
  }
  acedSSFree(ss);
  if (locked) Say(std::to_wstring(locked) + L" 個はロックされた画層上にあります。");
  return ids.empty() ? RTNONE : RTNORM;
}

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
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId owner = like && !like->ownerId().isNull() ? like->ownerId() : db->currentSpaceId();
  if (acdbOpenObject(space, owner, AcDb::kForWrite) != Acad::eOk) {
    delete ent;
    return id;
  }
  if (like) {
    ent->setPropertiesFrom(like);
  } else {
    ent->setDatabaseDefaults(db);
  }
  Acad::ErrorStatus es = space->appendAcDbEntity(id, ent);
  space->close();
  if (es != Acad::eOk) {
    delete ent;
    return AcDbObjectId();
  }
  ent->close();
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
        L"\nオプションを入力 [グループ一覧(?)/順序(O)/追加(A)/除去(R)/分解(E)/名前変更(REN)/選択可能(S)/作成(C)] "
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
    rc = Select(ids, false);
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
  int rc = AskGroup(kw == L"RENAME" ? L"\n古いグループ名を入力 または [?]: " : L"\nグループ名を入力 または [?]: ", gid,
                    name);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  if (kw == L"ADD" || kw == L"REMOVE") {
    std::vector<AcDbObjectId> ids;
    if (kw == L"REMOVE") Say(L"グループから除去するオブジェクトを選択...");
    rc = Select(ids, false);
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

// ---- polyline chains (PEDIT join, JOIN) ----

struct Vtx {
  AcGePoint2d p;
  double bulge = 0, w0 = 0, w1 = 0;
};
struct Seg {
  AcGePoint2d a, b;
  double bulge = 0, w0 = 0, w1 = 0;
};

// The segments of a line, an arc or an open lightweight polyline in the XY plane; false for others.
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
  if (auto* pl = AcDbPolyline::cast(e)) {
    if (pl->isClosed() || !pl->normal().isEqualTo(AcGeVector3d::kZAxis) || std::fabs(pl->elevation()) > kJoinTol)
      return false;
    for (unsigned i = 0; i + 1 < pl->numVerts(); ++i) {
      Seg s;
      pl->getPointAt(i, s.a);
      pl->getPointAt(i + 1, s.b);
      pl->getBulgeAt(i, s.bulge);
      pl->getWidthsAt(i, s.w0, s.w1);
      out.push_back(s);
    }
    return !out.empty();
  }
  return false;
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
          chain.push_back({s.b});
        }
      } else if (Near(segs.back().b, chain.front().p) || Near(segs.front().a, chain.front().p)) {
        if (!Near(segs.back().b, chain.front().p)) segs = Reversed(segs);
        for (auto it = segs.rbegin(); it != segs.rend(); ++it) chain.insert(chain.begin(), {it->a, it->bulge, it->w0, it->w1});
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

void FillPolyline(AcDbPolyline* pl, const std::vector<Vtx>& v, bool closed) {
  pl->reset(false, 0);
  for (unsigned i = 0; i < v.size(); ++i) pl->addVertexAt(i, v[i].p, v[i].bulge, v[i].w0, v[i].w1);
  pl->setClosed(closed);
}

// ---- PEDIT ----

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
  std::vector<Vtx> chain;
  bool closed = false, converted = false;
  if (auto* pl = AcDbPolyline::cast(ent)) {
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      Vtx v;
      pl->getPointAt(i, v.p);
      pl->getBulgeAt(i, v.bulge);
      pl->getWidthsAt(i, v.w0, v.w1);
      chain.push_back(v);
    }
    closed = pl->isClosed();
  } else {
    std::vector<Seg> segs;
    bool ok = (AcDbLine::cast(ent) || AcDbArc::cast(ent)) && SegmentsOf(ent, segs);
    ent->close();
    ent = nullptr;
    if (!ok) {
      Say(L"選択されたオブジェクトはポリラインに変換できません。");
      return RTNORM;
    }
    Say(L"選択されたオブジェクトはポリラインではありません。");
    for (;;) {
      acedInitGet(0, L"Yes No");
      wchar_t buf[16] = L"";
      rc = acedGetKword(L"\nポリラインに変換しますか? <Y> ", buf);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM && Upper(buf)[0] == L'N') return RTNORM;
      break;
    }
    chain.push_back({segs[0].a, segs[0].bulge});
    chain.push_back({segs[0].b});
    converted = true;
  }
  if (ent) ent->close();
  std::vector<AcDbObjectId> joined;
  bool changed = converted;
  for (;;) {
    acedInitGet(0, closed ? L"Open Join Width Edit Fit Spline Decurve Ltype Reverse Undo eXit"
                          : L"Close Join Width Edit Fit Spline Decurve Ltype Reverse Undo eXit");
    wchar_t buf[32] = L"";
    rc = acedGetKword(closed ? L"\nオプションを入力 [開く(O)/結合(J)/幅(W)/頂点編集(E)/フィット(F)/スプライン(S)/"
                               L"スプライン解除(D)/線種生成(L)/反転(R)/元に戻す(U)]: "
                             : L"\nオプションを入力 [閉じる(C)/結合(J)/幅(W)/頂点編集(E)/フィット(F)/スプライン(S)/"
                               L"スプライン解除(D)/線種生成(L)/反転(R)/元に戻す(U)]: ",
                      buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = rc == RTNORM ? Upper(buf) : L"EXIT";
    if (kw == L"EXIT") break;
    if (kw == L"CLOSE" || kw == L"OPEN") {
      closed = kw == L"CLOSE";
      changed = true;
    } else if (kw == L"JOIN") {
      if (closed) {
        Say(L"ポリラインが閉じているため結合できません。");
        continue;
      }
      std::vector<AcDbObjectId> ids;
      rc = Select(ids);
      if (rc == RTCAN) return RTCAN;
      for (const auto& j : joined) ids.erase(std::remove(ids.begin(), ids.end(), j), ids.end());
      std::vector<AcDbObjectId> used = JoinInto(chain, closed, ids, id);
      joined.insert(joined.end(), used.begin(), used.end());
      // A chain whose ends meet after joining is closed, as the host does.
      if (chain.size() > 2 && Near(chain.front().p, chain.back().p)) {
        chain.pop_back();
        closed = true;
      }
      Say(std::to_wstring(used.size()) + L" 個のセグメントがポリラインに追加されました");
      if (!used.empty()) changed = true;
    } else if (kw == L"WIDTH") {
      double w = 0;
      acedInitGet(RSG_NONEG | RSG_NONULL, nullptr);
      rc = acedGetDist(nullptr, L"\nすべてのセグメントの新しい幅を指定: ", &w);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      for (auto& v : chain) v.w0 = v.w1 = w;
      changed = true;
    } else if (kw == L"REVERSE") {
      std::vector<Vtx> r(chain.rbegin(), chain.rend());
      size_t n = r.size();
      // Segment i of the reversed chain is segment n-2-i (or the closing one) run backwards.
      std::vector<Vtx> out = r;
      for (size_t i = 0; i < n; ++i) {
        size_t from = closed ? (n - 2 - i + n) % n : n - 2 - i;
        if (!closed && i + 1 >= n) {
          out[i].bulge = out[i].w0 = out[i].w1 = 0;
          continue;
        }
        out[i].bulge = -chain[from].bulge;
        out[i].w0 = chain[from].w1;
        out[i].w1 = chain[from].w0;
      }
      chain = out;
      changed = true;
    } else if (kw == L"UNDO") {
      Say(L"元に戻す操作はありません。");
    } else {
      Say(L"このオプションは使用できません。");
    }
  }
  if (!changed) return RTNORM;
  if (converted) {
    AcDbEntity* src = nullptr;
    if (acdbOpenObject(src, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
    auto* pl = new AcDbPolyline();
    FillPolyline(pl, chain, closed);
    AcDbObjectId nid = AppendLike(pl, src);
    src->close();
    if (nid.isNull()) return RTERROR;
    EraseIds({id});
  } else {
    AcDbPolyline* pl = nullptr;
    if (acdbOpenObject(pl, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    FillPolyline(pl, chain, closed);
    pl->close();
  }
  EraseIds(joined);
  return RTNORM;
}

// ---- JOIN ----

// Lines along one line join into one line; lines, arcs and open polylines that meet end to end
// join into a polyline.
int Join() {
  AcDbObjectId src;
  AcGePoint3d pick;
  int rc = PickOne(L"\n一度に結合するソース オブジェクトまたは複数のオブジェクトを選択: ", src, pick);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  Say(L"結合するオブジェクトを選択:");
  std::vector<AcDbObjectId> ids;
  rc = Select(ids);
  if (rc == RTCAN) return RTCAN;
  ids.erase(std::remove(ids.begin(), ids.end(), src), ids.end());
  AcDbEntity* s = nullptr;
  if (acdbOpenObject(s, src, AcDb::kForRead) != Acad::eOk) return RTNORM;
  if (IsLocked(s)) {
    s->close();
    Say(L"オブジェクトはロックされた画層上にあります。");
    return RTNORM;
  }
  if (auto* line = AcDbLine::cast(s)) {
    AcGePoint3d a = line->startPoint(), b = line->endPoint();
    AcGeVector3d dir = b - a;
    double len = dir.length();
    s->close();
    if (len <= kJoinTol) return RTNORM;
    dir /= len;
    double lo = 0, hi = len;
    std::vector<AcDbObjectId> used;
    // Collinear lines that overlap or touch the growing extent join it.
    bool grew = true;
    std::vector<std::pair<AcDbObjectId, std::pair<double, double>>> cands;
    for (const auto& id : ids) {
      AcDbLine* l = nullptr;
      if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
      AcGePoint3d p = l->startPoint(), q = l->endPoint();
      bool locked = IsLocked(l);
      l->close();
      AcGeVector3d ap = p - a, aq = q - a;
      if (locked || ap.crossProduct(dir).length() > kJoinTol || aq.crossProduct(dir).length() > kJoinTol) continue;
      double t0 = ap.dotProduct(dir), t1 = aq.dotProduct(dir);
      cands.push_back({id, {std::min(t0, t1), std::max(t0, t1)}});
    }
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
    if (used.empty()) {
      Say(L"オブジェクトを結合できません。");
      return RTNORM;
    }
    AcDbLine* w = nullptr;
    if (acdbOpenObject(w, src, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    w->setStartPoint(a + dir * lo);
    w->setEndPoint(a + dir * hi);
    w->close();
    EraseIds(used);
    Say(std::to_wstring(used.size()) + L" 本の線分をソースに結合しました");
    return RTNORM;
  }
  std::vector<Seg> segs;
  bool ok = SegmentsOf(s, segs);
  s->close();
  if (!ok) {
    Say(L"オブジェクトを結合できません。");
    return RTNORM;
  }
  std::vector<Vtx> chain;
  for (const auto& g : segs) chain.push_back({g.a, g.bulge, g.w0, g.w1});
  chain.push_back({segs.back().b});
  std::vector<AcDbObjectId> used = JoinInto(chain, false, ids, src);
  if (used.empty()) {
    Say(L"オブジェクトを結合できません。");
    return RTNORM;
  }
  bool closed = false;
  if (chain.size() > 2 && Near(chain.front().p, chain.back().p)) {
    chain.pop_back();
    closed = true;
  }
  AcDbEntity* like = nullptr;
  if (acdbOpenObject(like, src, AcDb::kForRead) != Acad::eOk) return RTERROR;
  auto* pl = new AcDbPolyline();
  FillPolyline(pl, chain, closed);
  AppendLike(pl, like);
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

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"-GROUP", GroupCommand);
    tvx_register_host_command(L"GROUP", GroupCommand);
    tvx_register_host_command(L"SELECT", SelectCommand);
    tvx_register_host_command(L"PEDIT", Pedit);
    tvx_register_host_command(L"JOIN", Join);
    tvx_register_host_command(L"DIVIDE", Divide);
    tvx_register_host_command(L"MEASURE", Measure);
  }
} g_registrar;

}  // namespace
