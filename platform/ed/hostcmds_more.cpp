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
  int rc =
      AskGroup(kw == L"RENAME" ? L"\n古いグループ名を入力 または [?]: " : L"\nグループ名を入力 または [?]: ",
               gid, name);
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
    if (pl->isClosed() || !pl->normal().isEqualTo(AcGeVector3d::kZAxis) ||
        std::fabs(pl->elevation()) > kJoinTol)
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
        for (auto it = segs.rbegin(); it != segs.rend(); ++it)
          chain.insert(chain.begin(), {it->a, it->bulge, it->w0, it->w1});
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
    rc = acedGetKword(
        closed ? L"\nオプションを入力 [開く(O)/結合(J)/幅(W)/頂点編集(E)/フィット(F)/スプライン(S)/"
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
    AcDbEntity* made = nullptr;
    if (tvx_sysvar_int(L"PLINETYPE", 2) == 0) {
      // PLINETYPE 0: the host's PEDIT builds the older 2D polyline.
      AcGePoint3dArray pts;
      AcGeDoubleArray bulges;
      for (const auto& v : chain) pts.append(AcGePoint3d(v.p.x, v.p.y, 0)), bulges.append(v.bulge);
      made = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0.0, closed, chain[0].w0, chain[0].w1, &bulges);
    } else {
      auto* pl = new AcDbPolyline();
      FillPolyline(pl, chain, closed);
      made = pl;
    }
    AcDbObjectId nid = AppendLike(made, src);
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
      if (locked || ap.crossProduct(dir).length() > kJoinTol || aq.crossProduct(dir).length() > kJoinTol)
        continue;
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
    if (!used.empty()) {
      AcDbLine* w = nullptr;
      if (acdbOpenObject(w, src, AcDb::kForWrite) != Acad::eOk) return RTERROR;
      w->setStartPoint(a + dir * lo);
      w->setEndPoint(a + dir * hi);
      w->close();
      EraseIds(used);
      Say(std::to_wstring(used.size()) + L" 本の線分をソースに結合しました");
      return RTNORM;
    }
    // Not along it: lines meeting end to end become a polyline.
    if (acdbOpenObject(s, src, AcDb::kForRead) != Acad::eOk) return RTNORM;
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
      AcGePoint3d q;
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
  int rc = Select(ids);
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
