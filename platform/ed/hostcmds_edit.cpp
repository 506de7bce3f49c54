// The host's editing commands: ERASE, OOPS, COPY, MOVE, ROTATE, SCALE, MIRROR, OFFSET, EXPLODE,
// LIST, BREAK, COLOR, CHPROP, -LAYER, -LINETYPE. Objects are chosen with the selection functions (picks,
// windows, "L", "P", tokens); nothing changes until the last answer, so Esc leaves the drawing as it was.
// Copies go through the database's deep clone (extended data kept, 1005 handles translated).
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <sstream>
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
#include "win/paths.h"
#include "ed/hostcmd_util.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-10;

int GetPt(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d* base, AcGePoint3d& out,
          std::wstring* kw = nullptr) {
  acedInitGet(flags, kws);
  ads_point b, p;
  if (base) ToUcs(*base, b);
  int rc = acedGetPoint(base ? b : nullptr, prompt, p);
  if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
  return GetKw(rc, kw);
}

// The objects of one "Select objects" round: RTNORM, RTCAN, or RTNONE when nothing was chosen.
int Select(std::vector<AcDbObjectId>& ids, bool single = false) {
  ads_name ss;
  int rc = acedSSGet(single ? L":S" : nullptr, nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNONE;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
  }
  acedSSFree(ss);
  if (ids.empty()) return RTNONE;
  // Objects on locked layers stay as they are.
  std::vector<AcDbObjectId> open;
  int locked = 0;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbLayerTableRecord* l = nullptr;
    bool isLocked = false;
    if (acdbOpenObject(l, e->layerId(), AcDb::kForRead) == Acad::eOk) {
      isLocked = l->isLocked();
      l->close();
    }
    e->close();
    if (isLocked) {
      ++locked;
    } else {
      open.push_back(id);
    }
  }
  if (locked) tvx_transcript_append(L"\n" + std::to_wstring(locked) + L" 個はロックされた画層上にあります。");
  ids = open;
  return ids.empty() ? RTNONE : RTNORM;
}

int SelectOrNothing(std::vector<AcDbObjectId>& ids) {
  int rc = Select(ids);
  if (rc == RTNONE) tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  return rc;
}

bool Transform(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  bool ok = true;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->transformBy(m) != Acad::eOk) ok = false;
    e->close();
  }
  return ok;
}

// ---- ERASE / OOPS ----

std::vector<AcDbObjectId> g_lastErased;

void SetErased(const std::vector<AcDbObjectId>& ids, bool erase) {
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    e->erase(erase);
    e->close();
  }
}

int Erase() {
  std::vector<AcDbObjectId> ids;
  int rc = Select(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  SetErased(ids, true);
  g_lastErased = ids;
  return RTNORM;
}

int Oops() {
  if (g_lastErased.empty()) {
    tvx_transcript_append(L"\n元に戻す削除はありません。");
    return RTNORM;
  }
  SetErased(g_lastErased, false);
  g_lastErased.clear();
  return RTNORM;
}

// ---- MOVE / COPY ----

// Base point and second point; Enter at the second uses the base as a displacement.
int Displacement(AcGePoint3d& base, AcGeVector3d& d, bool* multipleAsked, const wchar_t* basePrompt,
                 const wchar_t* baseKws) {
  for (;;) {
    std::wstring kw;
    int rc = GetPt(basePrompt, baseKws, RSG_NONULL, nullptr, base, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      if (multipleAsked && (kw[0] == L'M' || kw[0] == L'O')) {
        acedInitGet(RSG_NONULL, L"Single Multiple");
        wchar_t buf[32] = L"";
        int r = acedGetKword(L"\nコピー モードのオプションを入力 [一度(S)/複数(M)] <複数>: ", buf);
        if (r == RTCAN) return RTCAN;
        *multipleAsked = Upper(buf)[0] == L'M';
        continue;
      }
      if (kw[0] == L'D') {
        AcGePoint3d p;
        if (GetPt(L"\n変位を指定 <0.0000, 0.0000, 0.0000>: ", nullptr, 0, nullptr, p) == RTCAN) return RTCAN;
        base = AcGePoint3d::kOrigin;
        d = p - base;
        return RTKWORD;
      }
    }
    break;
  }
  AcGePoint3d q;
  int rc = GetPt(L"\n目的点を指定 または <1 点目を変位として使用>: ", nullptr, 0, &base, q);
  if (rc == RTCAN) return RTCAN;
  d = rc == RTNONE ? base - AcGePoint3d::kOrigin : q - base;
  return RTNORM;
}

int Move() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  AcGeVector3d d;
  rc = Displacement(base, d, nullptr, L"\n基点を指定 または [変位(D)] <変位>: ", L"Displacement");
  if (rc == RTCAN) return RTCAN;
  Transform(ids, AcGeMatrix3d::translation(d));
  return RTNORM;
}

int Copy() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  int copymode = tvx_sysvar_int(L"COPYMODE", 0);
  bool multiple = copymode == 0;
  tvx_transcript_append(std::wstring(L"\n現在の設定:  コピー モード = ") + (multiple ? L"複数" : L"一度"));
  AcGePoint3d base;
  AcGeVector3d d;
  rc = Displacement(base, d, &multiple, L"\n基点を指定 または [変位(D)/モード(O)] <変位>: ",
                    L"Displacement mOde Multiple");
  if (rc == RTCAN) return RTCAN;
  Transform(Clone(ids), AcGeMatrix3d::translation(d));
  // A displacement typed at the second prompt, or Single mode, makes one copy.
  if (rc == RTKWORD || !multiple) return RTNORM;
  for (;;) {
    AcGePoint3d q;
    std::wstring kw;
    int r = GetPt(L"\n2 点目を指定 または [終了(E)/元に戻す(U)] <終了>: ", L"Exit Undo", 0, &base, q, &kw);
    if (r == RTCAN) return RTCAN;  // copies made so far stay, as on the host
    if (r == RTNONE || (r == RTKWORD && kw[0] == L'E')) return RTNORM;
    if (r == RTKWORD) continue;
    Transform(Clone(ids), AcGeMatrix3d::translation(q - base));
  }
}

// ---- ROTATE / SCALE ----

int Rotate() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  if (GetPt(L"\n基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
  bool copy = false;
  for (;;) {
    double a;
    std::wstring kw;
    rc = GetAngle(L"\n回転角度を指定 または [コピー(C)/参照(R)] <0>: ", L"Copy Reference", 0, &base, a, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) a = 0;
    if (rc == RTKWORD && kw[0] == L'C') {
      copy = true;  // the copies are made with the answer, so that Esc leaves nothing behind
      tvx_transcript_append(L"\n選択したオブジェクトのコピーを回転します。");
      continue;
    }
    if (rc == RTKWORD) {
      double ref, now;
      if (GetAngle(L"\n参照する角度を指定 <0>: ", nullptr, 0, nullptr, ref) == RTCAN) return RTCAN;
      // Two points answer the reference angle; the new angle may be given by a point.
      std::wstring k2;
      int r = GetAngle(L"\n新しい角度を指定 または [点(P)] <0>: ", L"Points", 0, &base, now, &k2);
      if (r == RTCAN) return RTCAN;
      if (r == RTNONE) now = 0;
      if (r == RTKWORD) {
        AcGePoint3d p1, p2;
        if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
        if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
        now = std::atan2(p2.y - p1.y, p2.x - p1.x);
      }
      a = now - ref;
    }
    if (copy) ids = Clone(ids);
    Transform(ids, AcGeMatrix3d::rotation(a, Ucs() * AcGeVector3d::kZAxis, base));
    return RTNORM;
  }
}

int Scale() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  if (GetPt(L"\n基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
  bool copy = false;
  for (;;) {
    double f;
    std::wstring kw;
    rc = GetDist(L"\n尺度を指定 または [コピー(C)/参照(R)] <1.0000>: ", L"Copy Reference",
                 RSG_NOZERO | RSG_NONEG, &base, f, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) f = 1;
    if (rc == RTKWORD && kw[0] == L'C') {
      copy = true;
      tvx_transcript_append(L"\n選択したオブジェクトのコピーを尺度変更します。");
      continue;
    }
    if (rc == RTKWORD) {
      double ref, now;
      int r = GetDist(L"\n参照する長さを指定 <1.0000>: ", nullptr, RSG_NOZERO | RSG_NONEG, nullptr, ref);
      if (r == RTCAN) return RTCAN;
      if (r == RTNONE) ref = 1;
      r = GetDist(L"\n新しい長さを指定 または [点(P)] <1.0000>: ", L"Points", RSG_NOZERO | RSG_NONEG, &base,
                  now);
      if (r == RTCAN) return RTCAN;
      if (r == RTNONE) now = 1;
      if (r == RTKWORD) {
        AcGePoint3d p1, p2;
        if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
        if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
        now = (p2 - p1).length();
      }
      if (now < kEps) {
        tvx_transcript_append(L"\n値は正でなければなりません。");
        continue;
      }
      f = now / ref;
    }
    if (copy) ids = Clone(ids);
    Transform(ids, AcGeMatrix3d::scaling(f, base));
    return RTNORM;
  }
}

// ---- MIRROR ----

// With MIRRTEXT 0 text stays readable: its place is mirrored, its direction is the mirrored one
// turned half round when that is nearer the old direction.
void KeepTextReadable(AcDbObjectId id, double oldRotation, double lineAngle) {
  AcDbText* t = nullptr;
  if (acdbOpenObject(t, id, AcDb::kForWrite) != Acad::eOk) return;
  t->mirrorInX(!t->isMirroredInX());
  double a = 2 * lineAngle - oldRotation, b = a + kPi;
  auto dist = [&](double x) { return std::fabs(std::remainder(x - oldRotation, 2 * kPi)); };
  double r = std::fmod(dist(a) <= dist(b) + 1e-12 ? a : b, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  if (2 * kPi - r < 1e-12) r = 0;
  t->setRotation(r);
  if (!t->isDefaultAlignment()) t->adjustAlignment(CurDb());
  t->close();
}

int Mirror() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d p1, p2;
  if (GetPt(L"\n対称軸の 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
  for (;;) {
    if (GetPt(L"\n対称軸の 2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
    if ((p2 - p1).length() > kEps) break;
    tvx_transcript_append(L"\n2 点が一致しています。");
  }
  acedInitGet(0, L"Yes No");
  wchar_t buf[16] = L"";
  rc = acedGetKword(L"\n元のオブジェクトを削除しますか? [はい(Y)/いいえ(N)] <いいえ>: ", buf);
  if (rc == RTCAN) return RTCAN;
  bool eraseSource = Upper(buf) == L"YES" || Upper(buf) == L"Y";
  std::vector<double> rotations;
  for (const auto& id : ids) {
    AcDbText* t = nullptr;
    double r = 0;
    if (acdbOpenObject(t, id, AcDb::kForRead) == Acad::eOk) {
      r = t->rotation();
      t->close();
    }
    rotations.push_back(r);
  }
  std::vector<AcDbObjectId> targets = eraseSource ? ids : Clone(ids);
  // A reflection in the plane through the axis and the UCS Z axis (mirroring in a 3D line would
  // turn the objects over instead).
  AcGeVector3d z = Ucs() * AcGeVector3d::kZAxis;
  AcGeMatrix3d m = AcGeMatrix3d::mirroring(AcGePlane(p1, (p2 - p1).crossProduct(z).normal()));
  Transform(targets, m);
  if (tvx_sysvar_int(L"MIRRTEXT", 0) == 0) {
    double la = std::atan2(p2.y - p1.y, p2.x - p1.x);
    for (size_t i = 0; i < targets.size() && i < rotations.size(); ++i) {
      AcDbEntity* e = nullptr;
      bool text = false;
      if (acdbOpenObject(e, targets[i], AcDb::kForRead) == Acad::eOk) {
        text = AcDbText::cast(e) != nullptr;
        e->close();
      }
      if (text) KeepTextReadable(targets[i], rotations[i], la);
    }
  }
  return RTNORM;
}

// ---- EXPLODE / OFFSET ----

// Appends new entities (already carrying their properties) to the current space.
void AppendAll(AcArray<AcDbEntity*>& parts) {
  AcDbDatabase* db = CurDb();
  for (int i = 0; i < parts.length(); ++i) {
    AcDbBlockTableRecord* space = nullptr;
    if (db && acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) == Acad::eOk) {
      if (space->appendAcDbEntity(parts[i]) == Acad::eOk) {
        parts[i]->close();
        parts[i] = nullptr;
      }
      space->close();
    }
    delete parts[i];
  }
}

// One selection round, as the host's EXPLODE takes it when programs run it (".EXPLODE" "L" ends
// without an Enter).
int Explode() {
  std::vector<AcDbObjectId> ids;
  int rc = Select(ids, true);
  if (rc == RTNONE) tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  int refused = 0;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcArray<AcDbEntity*> parts;
    if (e->explode(parts) != Acad::eOk || parts.length() == 0) {
      ++refused;
      e->close();
      continue;
    }
    e->erase();
    e->close();
    AppendAll(parts);
  }
  if (refused) tvx_transcript_append(L"\n" + std::to_wstring(refused) + L" 個は分解できませんでした。");
  return RTNORM;
}

// The offset of a curve to the side of a point: the candidate (+d or -d) nearest the point.
bool OffsetToSide(AcDbObjectId id, double d, const AcGePoint3d& side) {
  AcDbCurve* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) return false;
  AcArray<AcDbEntity*> best;
  double bestDist = 1e300;
  for (double s : {d, -d}) {
    AcArray<AcDbEntity*> out;
    if (c->getOffsetCurves(s, out) != Acad::eOk || out.length() == 0) {
      for (int i = 0; i < out.length(); ++i) delete out[i];
      continue;
    }
    double dist = 1e300;
    for (int i = 0; i < out.length(); ++i) {
      AcGePoint3d q;
      if (auto* oc = AcDbCurve::cast(out[i]))
        if (oc->getClosestPointTo(side, q) == Acad::eOk) dist = std::min(dist, (q - side).length());
    }
    if (dist < bestDist) {
      for (int i = 0; i < best.length(); ++i) delete best[i];
      best = out;
      bestDist = dist;
    } else {
      for (int i = 0; i < out.length(); ++i) delete out[i];
    }
  }
  c->close();
  if (best.length() == 0) return false;
  AppendAll(best);
  return true;
}

double g_offsetDist = -1;  // OFFSETDIST: negative is "Through"

int Offset() {
  std::wstring def = g_offsetDist < 0 ? L"通過点" : std::to_wstring(g_offsetDist);
  double d = g_offsetDist;
  for (;;) {
    std::wstring kw;
    double v;
    int rc = GetDist((L"\nオフセット距離を指定 または [通過点(T)/削除(E)/画層(L)] <" + def + L">: ").c_str(),
                     L"Through Erase Layer", RSG_NOZERO | RSG_NONEG, nullptr, v, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) d = v;
    if (rc == RTKWORD && kw[0] == L'T') d = -1;
    if (rc == RTKWORD && kw[0] != L'T') {
      tvx_transcript_append(L"\nこのオプションは使用できません。");
      continue;
    }
    break;
  }
  g_offsetDist = d;
  for (;;) {
    ads_name en;
    ads_point pp;
    acedInitGet(0, L"Exit Undo");
    int rc = acedEntSel(L"\nオフセットするオブジェクトを選択 または [終了(E)/元に戻す(U)] <終了>: ", en, pp);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) return RTNORM;
    if (rc != RTNORM) {
      resbuf e{};
      acedGetVar(L"ERRNO", &e);
      if (e.resval.rint == 52) return RTNORM;
      tvx_transcript_append(L"\nオブジェクトが選択されていません。");
      continue;
    }
    AcDbObjectId id;
    acdbGetObjectId(id, en);
    AcDbEntity* ent = nullptr;
    bool curve = false;
    if (acdbOpenObject(ent, id, AcDb::kForRead) == Acad::eOk) {
      curve = AcDbCurve::cast(ent) != nullptr;
      ent->close();
    }
    if (!curve) {
      tvx_transcript_append(L"\nこのオブジェクトはオフセットできません。");
      continue;
    }
    AcGePoint3d side;
    std::wstring kw;
    rc = GetPt(d < 0 ? L"\n通過点を指定 または [終了(E)/複数(M)/元に戻す(U)] <終了>: "
                     : L"\nオフセットする側の点を指定 または [終了(E)/複数(M)/元に戻す(U)] <終了>: ",
               L"Exit Multiple Undo", 0, nullptr, side, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    double dist = d;
    if (d < 0) {
      AcDbCurve* c = nullptr;
      AcGePoint3d q;
      if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
        c->getClosestPointTo(side, q);
        c->close();
      }
      dist = (q - side).length();
    }
    if (dist < kEps || !OffsetToSide(id, dist, side)) tvx_transcript_append(L"\nオフセットできません。");
  }
}

// ---- BREAK ----

// Removes the part of a curve between two points (projected onto it); the same point twice splits
// an open curve. A circle keeps the arc from the second point counter-clockwise to the first.
int Break() {
  AcDbObjectId id;
  AcGePoint3d p1, p2;
  for (;;) {
    ads_name en;
    ads_point pp;
    int rc = acedEntSel(L"\nオブジェクトを選択: ", en, pp);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      acdbGetObjectId(id, en);
      p1 = Ucs() * AcGePoint3d(pp[0], pp[1], pp[2]);
      break;
    }
    resbuf e{};
    acedGetVar(L"ERRNO", &e);
    if (e.resval.rint == 52) return RTNORM;
    tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  }
  std::wstring kw;
  int rc = GetPt(L"\n2 点目を指定 または [1 点目(F)]: ", L"First", RSG_NONULL, &p1, p2, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) {
    if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
    if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
  }
  AcDbCurve* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  auto fail = [&](const wchar_t* msg) {
    c->close();
    tvx_transcript_append(msg);
    return RTNORM;
  };
  AcGePoint3d q1, q2;
  double t1, t2;
  if (c->getClosestPointTo(p1, q1) != Acad::eOk || c->getClosestPointTo(p2, q2) != Acad::eOk ||
      c->getParamAtPoint(q1, t1) != Acad::eOk || c->getParamAtPoint(q2, t2) != Acad::eOk)
    return fail(L"\nこのオブジェクトは部分削除できません。");
  bool same = (q2 - q1).length() < kEps;
  AcArray<AcDbEntity*> keep;
  if (auto* circle = AcDbCircle::cast(c)) {
    if (same) return fail(L"\n円弧を 360 度にすることはできません。");
    AcGePoint3d ctr = circle->center();
    auto ang = [&](const AcGePoint3d& q) {  // the host keeps arc angles in [0, 2pi)
      double a = std::atan2(q.y - ctr.y, q.x - ctr.x);
      return a < 0 ? a + 2 * kPi : a;
    };
    AcDbArc* arc = new AcDbArc(ctr, circle->normal(), circle->radius(), ang(q2), ang(q1));
    arc->setPropertiesFrom(circle);
    keep.append(arc);
  } else if (c->isClosed()) {
    return fail(L"\nこのオブジェクトは部分削除できません。");
  } else {
    if (t2 < t1) std::swap(t1, t2), std::swap(q1, q2);
    AcGeDoubleArray params;
    params.append(t1);
    if (!same) params.append(t2);
    AcArray<AcDbEntity*> pieces;
    if (c->getSplitCurves(params, pieces) != Acad::eOk)
      return fail(L"\nこのオブジェクトは部分削除できません。");
    for (int i = 0; i < pieces.length(); ++i) {
      auto* pc = AcDbCurve::cast(pieces[i]);
      AcGePoint3d a, b;
      bool middle = pc && pc->getStartPoint(a) == Acad::eOk && pc->getEndPoint(b) == Acad::eOk && !same &&
                    (a - q1).length() < 1e-9 && (b - q2).length() < 1e-9;
      if (middle) {
        delete pieces[i];
      } else {
        keep.append(pieces[i]);
      }
    }
  }
  c->erase();
  c->close();
  AppendAll(keep);
  return RTNORM;
}

// ---- LIST ----

std::wstring Fmt(double v) {
  wchar_t buf[64] = L"";
  acdbRToS(v, -1, -1, buf);
  return buf;
}

// Type, layer, space and handle of each object, then its points and sizes from its DXF view.
int List() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  for (const auto& id : ids) {
    ads_name en;
    if (acdbGetAdsName(en, id) != Acad::eOk) continue;
    resbuf* list = acdbEntGet(en);
    if (!list) continue;
    std::wstring type, layer, handle, body;
    for (resbuf* r = list; r; r = r->rbnext) {
      if (r->restype == 0) type = r->resval.rstring;
      if (r->restype == 8) layer = r->resval.rstring;
      if (r->restype == 5) handle = r->resval.rstring;
      if (r->restype >= 10 && r->restype <= 18) {
        const wchar_t* what = r->restype == 10 ? L"始点" : r->restype == 11 ? L"終点" : L"点";
        if (type == L"CIRCLE" || type == L"ARC") what = L"中心点";
        body += L"\n              " + std::wstring(what) + L" 点, X=" + Fmt(r->resval.rpoint[0]) + L"  Y=" +
                Fmt(r->resval.rpoint[1]) + L"  Z=" + Fmt(r->resval.rpoint[2]);
      }
      if (r->restype == 40 && (type == L"CIRCLE" || type == L"ARC"))
        body += L"\n            半径 " + Fmt(r->resval.rreal);
      if (r->restype == 40 && type == L"TEXT") body += L"\n            高さ " + Fmt(r->resval.rreal);
      if (r->restype == 1 && type == L"TEXT")
        body += L"\n            文字列 " + std::wstring(r->resval.rstring);
    }
    acutRelRb(list);
    tvx_transcript_append(
        L"\n                  " + type + L"      画層: \"" + layer +
        L"\"\n                            空間: モデル空間\n                   ハンドル = " + handle + body);
  }
  return RTNORM;
}

// ---- colours, layers, line types ----

// A colour answer: 1..255, BYLAYER (256), BYBLOCK (0), or the standard names; -1 when invalid.
int ParseColor(const std::wstring& text) {
  std::wstring s = Upper(text);
  if (s == L"BYLAYER" || s == L"BYL") return 256;
  if (s == L"BYBLOCK" || s == L"BYB") return 0;
  const wchar_t* names[] = {L"RED", L"YELLOW", L"GREEN", L"CYAN", L"BLUE", L"MAGENTA", L"WHITE"};
  for (int i = 0; i < 7; ++i)
    if (s == names[i]) return i + 1;
  wchar_t* end = nullptr;
  long n = std::wcstol(s.c_str(), &end, 10);
  if (!s.empty() && *end == 0 && n >= 1 && n <= 255) return static_cast<int>(n);
  return -1;
}

// A word answer with spaces ended by Enter; RTNORM with text, RTNONE, RTCAN.
int AskText(const std::wstring& prompt, std::wstring& out, bool spaces = false) {
  int rc = tvx_input_answer(prompt, spaces, &out);
  if (rc == RTKWORD) return RTNORM;
  return rc == RTCAN ? RTCAN : RTNONE;
}

int AskColor(const std::wstring& prompt, int& color) {
  for (;;) {
    std::wstring t;
    int rc = AskText(prompt, t);
    if (rc != RTNORM) return rc;
    color = ParseColor(t);
    if (color >= 0) return RTNORM;
    tvx_transcript_append(L"\n色の名前または番号 (1-255) が必要です。");
  }
}

int Color() {
  std::wstring cur = tvx_sysvar_string(L"CECOLOR");
  int c;
  int rc = AskColor(L"\n新しいオブジェクトの色を指定 <" + cur + L">: ", c);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  std::wstring v = c == 256 ? L"BYLAYER" : c == 0 ? L"BYBLOCK" : std::to_wstring(c);
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(v.c_str());
  return acedSetVar(L"CECOLOR", &rb) == RTNORM ? RTNORM : RTERROR;
}

AcDbObjectId FindRecord(bool layer, const std::wstring& name) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  if (!db) return id;
  if (layer) {
    AcDbLayerTable* t = nullptr;
    if (db->getLayerTable(t, AcDb::kForRead) == Acad::eOk) {
      t->getAt(name.c_str(), id);
      t->close();
    }
  } else {
    AcDbLinetypeTable* t = nullptr;
    if (db->getLinetypeTable(t, AcDb::kForRead) == Acad::eOk) {
      t->getAt(name.c_str(), id);
      t->close();
    }
  }
  return id;
}

AcDbObjectId NewLayer(const std::wstring& name) {
  AcDbObjectId id = FindRecord(true, name);
  if (!id.isNull()) return id;
  AcDbDatabase* db = CurDb();
  AcDbLayerTable* t = nullptr;
  if (!db || db->getLayerTable(t, AcDb::kForWrite) != Acad::eOk) return id;
  AcDbLayerTableRecord* r = new AcDbLayerTableRecord;
  if (r->setName(name.c_str()) != Acad::eOk || t->add(id, r) != Acad::eOk) {
    delete r;
    t->close();
    tvx_transcript_append(L"\n無効な画層名です: " + name);
    return AcDbObjectId();
  }
  r->close();
  t->close();
  return id;
}

// The layers named in a list ("A,B", wildcards); a message for a name that matches none.
std::vector<AcDbObjectId> Layers(const std::wstring& list) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = CurDb();
  AcDbLayerTable* t = nullptr;
  if (!db || db->getLayerTable(t, AcDb::kForRead) != Acad::eOk) return out;
  AcDbLayerTableIterator* it = nullptr;
  t->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    AcDbLayerTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* n = nullptr;
    r->getName(n);
    if (n && acutWcMatch(n, list.c_str()) == RTNORM) out.push_back(id);
    r->close();
  }
  delete it;
  t->close();
  if (out.empty()) tvx_transcript_append(L"\n一致する画層が見つかりません: " + list);
  return out;
}

int Layer() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  const wchar_t* prompt =
      L"\nオプションを入力 [?/作成(M)/現在(S)/新規作成(N)/オン(ON)/オフ(OFF)/色(C)/線種(L)/フリーズ(F)/"
      L"フリーズ解除(T)/ロック(LO)/ロック解除(U)]: ";
  for (;;) {
    acedInitGet(0, L"? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock");
    wchar_t buf[64] = L"";
    int rc = acedGetKword(prompt, buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) return RTNORM;
    std::wstring kw = Upper(buf), name;
    if (kw == L"?") continue;
    if (kw == L"COLOR" || kw == L"LTYPE") {
      int color = 7;
      AcDbObjectId lt;
      if (kw == L"COLOR") {
        if ((rc = AskColor(L"\n色の名前または番号 (1-255) を入力: ", color)) == RTCAN) return RTCAN;
        if (rc != RTNORM) continue;
      } else {
        std::wstring ltn;
        if ((rc = AskText(L"\n線種名を入力 または [?] <Continuous>: ", ltn)) == RTCAN) return RTCAN;
        if (rc != RTNORM) ltn = L"Continuous";
        lt = FindRecord(false, ltn);
        if (lt.isNull()) {
          tvx_transcript_append(L"\n線種 \"" + ltn +
                                L"\" が見つかりません。-LINETYPE でロードしてください。");
          continue;
        }
      }
      std::wstring curName;
      {
        AcDbLayerTableRecord* cl = nullptr;
        if (acdbOpenObject(cl, db->clayer(), AcDb::kForRead) == Acad::eOk) {
          const ACHAR* n = nullptr;
          cl->getName(n);
          if (n) curName = n;
          cl->close();
        }
      }
      if ((rc = AskText(L"\n画層名のリストを入力 <" + curName + L">: ", name)) == RTCAN) return RTCAN;
      if (rc != RTNORM) name = curName;
      for (const auto& id : Layers(name)) {
        AcDbLayerTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (kw == L"COLOR") {
          AcCmColor c;
          c.setColorIndex(static_cast<Adesk::UInt16>(color));
          r->setColor(c);
        } else {
          r->setLinetypeObjectId(lt);
        }
        r->close();
      }
      continue;
    }
    rc = AskText(kw == L"MAKE" || kw == L"SET" ? L"\n画層名を入力: " : L"\n画層名のリストを入力: ", name);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) continue;
    if (kw == L"NEW") {
      size_t s = 0;
      while (s <= name.size()) {
        size_t e = name.find(L',', s);
        if (e == std::wstring::npos) e = name.size();
        if (e > s) NewLayer(name.substr(s, e - s));
        s = e + 1;
      }
    } else if (kw == L"MAKE" || kw == L"SET") {
      AcDbObjectId id = kw == L"MAKE" ? NewLayer(name) : FindRecord(true, name);
      if (id.isNull()) {
        tvx_transcript_append(L"\n画層 \"" + name + L"\" が見つかりません。");
        continue;
      }
      AcDbLayerTableRecord* r = nullptr;
      bool frozen = false;
      if (acdbOpenObject(r, id, AcDb::kForRead) == Acad::eOk) {
        frozen = r->isFrozen();
        r->close();
      }
      if (frozen) {
        tvx_transcript_append(L"\nフリーズされた画層を現在の画層にすることはできません。");
        continue;
      }
      db->setClayer(id);
    } else {
      for (const auto& id : Layers(name)) {
        if (kw == L"FREEZE" && id == db->clayer()) {
          tvx_transcript_append(L"\n現在の画層はフリーズできません。");
          continue;
        }
        AcDbLayerTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (kw == L"ON" || kw == L"OFF") r->setIsOff(kw == L"OFF");
        if (kw == L"FREEZE" || kw == L"THAW") r->setIsFrozen(kw == L"FREEZE");
        if (kw == L"LOCK" || kw == L"UNLOCK") r->setIsLocked(kw == L"LOCK");
        r->close();
      }
    }
  }
}

// CHPROP: colour, layer, line type, line-type scale of the selected objects; Enter ends.
int Chprop() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  struct Change {
    int color = -1;
    AcDbObjectId layer, ltype;
    double ltscale = -1;
  } ch;
  for (;;) {
    acedInitGet(0, L"Color LAyer LType ltScale");
    wchar_t buf[32] = L"";
    rc = acedGetKword(L"\n変更するプロパティを入力 [色(C)/画層(LA)/線種(LT)/線種尺度(S)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) break;
    std::wstring kw = Upper(buf), t;
    if (kw == L"COLOR") {
      int c;
      if ((rc = AskColor(L"\n新しい色 [TrueColor(T)/カラーブック(CO)] <BYLAYER>: ", c)) == RTCAN)
        return RTCAN;
      ch.color = rc == RTNORM ? c : 256;
    } else if (kw == L"LAYER") {
      if ((rc = AskText(L"\n新しい画層名を入力 <0>: ", t)) == RTCAN) return RTCAN;
      if (rc != RTNORM) t = L"0";
      AcDbObjectId id = FindRecord(true, t);
      if (id.isNull()) {
        tvx_transcript_append(L"\n画層 \"" + t + L"\" が見つかりません。");
        continue;
      }
      ch.layer = id;
    } else if (kw == L"LTYPE") {
      if ((rc = AskText(L"\n新しい線種名を入力 <ByLayer>: ", t)) == RTCAN) return RTCAN;
      if (rc != RTNORM) t = L"ByLayer";
      AcDbObjectId id = FindRecord(false, t);
      if (id.isNull()) {
        tvx_transcript_append(L"\n線種 \"" + t + L"\" が見つかりません。");
        continue;
      }
      ch.ltype = id;
    } else {
      double s;
      if ((rc = GetDist(L"\n新しい線種尺度を指定 <1.0000>: ", nullptr, RSG_NOZERO | RSG_NONEG, nullptr, s)) ==
          RTCAN)
        return RTCAN;
      ch.ltscale = rc == RTNORM ? s : 1.0;
    }
  }
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (ch.color >= 0) e->setColorIndex(static_cast<Adesk::UInt16>(ch.color));
    if (!ch.layer.isNull()) e->setLayer(ch.layer);
    if (!ch.ltype.isNull()) e->setLinetype(ch.ltype);
    if (ch.ltscale > 0) e->setLinetypeScale(ch.ltscale);
    e->close();
  }
  return RTNORM;
}

// ---- -LINETYPE ----

// One definition of a .LIN file: "*NAME,description" then "A,dash,dash,...". Text and shape
// elements in brackets are kept out of the dash list (they do not change the pattern's length).
struct LinDef {
  std::wstring name, description;
  std::vector<double> dashes;
};

std::vector<LinDef> ReadLin(const std::wstring& file) {
  std::vector<LinDef> out;
  std::ifstream in(tvx_to_posix(file), std::ios::binary);
  if (!in) return out;
  std::stringstream buf;
  buf << in.rdbuf();
  std::string bytes = buf.str();
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::wstringstream text(tvx_from_utf8(bytes));
  std::wstring line;
  while (std::getline(text, line)) {
    while (!line.empty() && (line.back() == L'\r' || line.back() == L' ')) line.pop_back();
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'*') {
      size_t comma = line.find(L',');
      out.push_back({line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1),
                     comma == std::wstring::npos ? L"" : line.substr(comma + 1),
                     {}});
      continue;
    }
    if (out.empty() || line.size() < 2 || (line[0] != L'A' && line[0] != L'a')) continue;
    std::wstring rest = line.substr(2), item;
    int depth = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
      wchar_t ch = i < rest.size() ? rest[i] : L',';
      if (ch == L'[') ++depth;
      if (ch == L']') --depth;
      if (ch == L',' && depth == 0) {
        if (!item.empty() && item[0] != L'[') {
          wchar_t* end = nullptr;
          double v = std::wcstod(item.c_str(), &end);
          if (end != item.c_str()) out.back().dashes.push_back(v);
        }
        item.clear();
      } else if (ch != L' ') {
        item += ch;
      }
    }
  }
  return out;
}

bool AddLinetype(const LinDef& d) {
  AcDbDatabase* db = CurDb();
  AcDbLinetypeTable* t = nullptr;
  if (!db || db->getLinetypeTable(t, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbLinetypeTableRecord* r = nullptr;
  bool isNew = t->getAt(d.name.c_str(), r, AcDb::kForWrite) != Acad::eOk;
  if (isNew) {
    r = new AcDbLinetypeTableRecord;
    r->setName(d.name.c_str());
  }
  r->setComments(d.description.c_str());
  r->setNumDashes(static_cast<int>(d.dashes.size()));
  double len = 0;
  for (size_t i = 0; i < d.dashes.size(); ++i) {
    r->setDashLengthAt(static_cast<int>(i), d.dashes[i]);
    len += std::fabs(d.dashes[i]);
  }
  r->setPatternLength(len);
  bool ok = true;
  if (isNew) {
    AcDbObjectId id;
    ok = t->add(id, r) == Acad::eOk;
    if (!ok) delete r;
  }
  if (ok) r->close();
  t->close();
  return ok;
}

int Linetype() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  for (;;) {
    acedInitGet(0, L"? Create Load Set");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(L"\nオプションを入力 [?/作成(C)/ロード(L)/現在(S)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) return RTNORM;
    std::wstring kw = Upper(buf), names, file;
    if (kw == L"LOAD") {
      if ((rc = AskText(L"\nロードする線種を入力: ", names)) == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      if ((rc = AskText(L"\n線種ファイル名を入力 <acadiso.lin>: ", file, true)) == RTCAN) return RTCAN;
      if (rc != RTNORM) file = L"acadiso.lin";
      if (file.size() > 1 && file.front() == L'"' && file.back() == L'"')
        file = file.substr(1, file.size() - 2);
      size_t slash = file.find_last_of(L"\\/");
      if (file.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) file += L".lin";
      wchar_t found[1024] = L"";
      if (acedFindFile(file.c_str(), found) != RTNORM) {
        tvx_transcript_append(L"\nファイルが見つかりません: " + file);
        continue;
      }
      int loaded = 0;
      for (const auto& d : ReadLin(found)) {
        if (acutWcMatch(d.name.c_str(), names.c_str()) != RTNORM) continue;
        if (AddLinetype(d)) {
          ++loaded;
          tvx_transcript_append(L"\n線種 " + d.name + L" がロードされました。");
        }
      }
      if (!loaded) tvx_transcript_append(L"\n線種 \"" + names + L"\" がファイルに見つかりません。");
    } else if (kw == L"SET") {
      if ((rc = AskText(L"\n現在のオブジェクトの線種名を指定 または [?] <ByLayer>: ", names)) == RTCAN)
        return RTCAN;
      if (rc != RTNORM) names = L"ByLayer";
      AcDbObjectId id = FindRecord(false, names);
      if (id.isNull()) {
        tvx_transcript_append(L"\n線種 \"" + names +
                              L"\" が見つかりません。-LINETYPE でロードしてください。");
        continue;
      }
      db->setCeltype(id);
    } else if (kw == L"CREATE") {
      tvx_transcript_append(L"\nこのオプションは使用できません。");
    }
  }
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"ERASE", Erase);
    tvx_register_host_command(L"OOPS", Oops);
    tvx_register_host_command(L"MOVE", Move);
    tvx_register_host_command(L"COPY", Copy);
    tvx_register_host_command(L"ROTATE", Rotate);
    tvx_register_host_command(L"SCALE", Scale);
    tvx_register_host_command(L"MIRROR", Mirror);
    tvx_register_host_command(L"EXPLODE", Explode);
    tvx_register_host_command(L"LIST", List);
    tvx_register_host_command(L"BREAK", Break);
    tvx_register_host_command(L"OFFSET", Offset);
    tvx_register_host_command(L"COLOR", Color);
    tvx_register_host_command(L"COLOUR", Color);
    tvx_register_host_command(L"CHPROP", Chprop);
    tvx_register_host_command(L"LAYER", Layer);
    tvx_register_host_command(L"-LAYER", Layer);
    tvx_register_host_command(L"LINETYPE", Linetype);
    tvx_register_host_command(L"-LINETYPE", Linetype);
  }
} g_registrar;

}  // namespace
