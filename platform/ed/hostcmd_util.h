// Small helpers shared by the host-command files (hostcmds_*.cpp): the current drawing, the
// current UCS, keyword answers, messages, selections and new entities.
#pragma once

#include <cmath>

#include <cwctype>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/input.h"
#include "ed/lastprompt.h"
#include "ed/pickfirst.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace tvxhost {

inline AcDbDatabase* CurDb() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->database() : nullptr;
}

// An edit command's move, turn, scale or mirror of an object: its extended-data world points,
// displacements, directions, distances and scale factors follow it (a library call to transformBy
// alone leaves them).
inline Acad::ErrorStatus TransformWithXData(AcDbEntity* e, const AcGeMatrix3d& m) {
  Acad::ErrorStatus es = e->transformBy(m);
  if (es == Acad::eOk) e->xDataTransformBy(m);
  return es;
}

// A length or an angle in the drawing's units and precision (LUNITS/LUPREC, AUNITS/AUPREC), as
// the host's own prompts and reports show them.
inline std::wstring LenText(double v) {
  wchar_t buf[64] = L"";
  acdbRToS(v, -1, -1, buf);
  return buf;
}

inline std::wstring AngText(double a) {
  wchar_t buf[64] = L"";
  acdbAngToS(a, -1, -1, buf);
  return buf;
}

inline std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// The current UCS as a matrix (identity when none can be read).
inline AcGeMatrix3d Ucs() {
  AcGeMatrix3d m;
  if (acedGetCurrentUCS(m) != RTNORM) m = AcGeMatrix3d::kIdentity;
  return m;
}

// The angle of the current UCS's X axis in the world XY plane: texts made in the UCS read along it.
inline double UcsXAngle() {
  AcGeVector3d x = Ucs() * AcGeVector3d::kXAxis;
  return std::atan2(x.y, x.x);
}

inline void ToUcs(const AcGePoint3d& w, ads_point out) {
  AcGePoint3d u = Ucs().inverse() * w;
  out[0] = u.x, out[1] = u.y, out[2] = u.z;
}

// Passes an input result through; a keyword answer is read (upper case) into *kw.
inline int GetKw(int rc, std::wstring* kw) {
  if (rc == RTKWORD && kw) {
    wchar_t buf[256] = L"";
    acedGetInput(buf);
    *kw = Upper(buf);
  }
  return rc;
}

// A point in world coordinates (the optional base, for the rubber band, also in world
// coordinates); keywords as GetKw. RTNORM, RTKWORD, RTNONE or RTCAN.
inline int GetPt(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d* base,
                 AcGePoint3d& out, std::wstring* kw = nullptr) {
  acedInitGet(flags, kws);
  ads_point b, p;
  if (base) ToUcs(*base, b);
  int rc = acedGetPoint(base ? b : nullptr, prompt, p);
  if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
  return GetKw(rc, kw);
}

// A distance or an angle in UCS terms from an optional world base point; keywords as GetKw.
inline int GetDist(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d* base, double& out,
                   std::wstring* kw = nullptr) {
  acedInitGet(flags, kws);
  ads_point b;
  if (base) ToUcs(*base, b);
  return GetKw(acedGetDist(base ? b : nullptr, prompt, &out), kw);
}

inline int GetAngle(const wchar_t* prompt, const wchar_t* kws, int flags, const AcGePoint3d* base, double& out,
                    std::wstring* kw = nullptr) {
  acedInitGet(flags, kws);
  ads_point b;
  if (base) ToUcs(*base, b);
  return GetKw(acedGetAngle(base ? b : nullptr, prompt, &out), kw);
}

// Deep clones into the current space (extended data kept, 1005 handles translated); the copies in
// the order of the originals.
inline std::vector<AcDbObjectId> Clone(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = CurDb();
  if (!db || ids.empty()) return out;
  AcDbObjectIdArray arr;
  for (const auto& id : ids) arr.append(id);
  AcDbIdMapping map;
  if (db->deepCloneObjects(arr, db->currentSpaceId(), map) != Acad::eOk) return out;
  for (const auto& id : ids) {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    if (map.compute(pair) && !pair.value().isNull()) out.push_back(pair.value());
  }
  return out;
}

// A message line in the transcript.
inline void Say(const std::wstring& text) {
  tvx_transcript_append(L"\n" + text);
}

// A message that a module driving the command reads back from LASTPROMPT.
inline void SayLast(const std::wstring& msg) {
  Say(msg);
  tvx_lastprompt_message(msg, true);
}

// Whether the entity's layer is locked.
inline bool IsLocked(const AcDbEntity* e) {
  AcDbLayerTableRecord* l = nullptr;
  bool locked = false;
  if (acdbOpenObject(l, e->layerId(), AcDb::kForRead) == Acad::eOk) {
    locked = l->isLocked();
    l->close();
  }
  return locked;
}

// The objects of a selection set, in its order, appended to ids.
inline void AppendSetIds(const ads_name ss, std::vector<AcDbObjectId>& ids) {
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
  }
}

// One acedSSGet (same arguments); on RTNORM the chosen objects are appended to ids. The result of
// acedSSGet.
inline int SelectIds(std::vector<AcDbObjectId>& ids, const ACHAR* mode = nullptr, const void* pt1 = nullptr,
                     const void* pt2 = nullptr, const resbuf* filter = nullptr) {
  ads_name ss;
  int rc = acedSSGet(mode, pt1, pt2, filter, ss);
  if (rc != RTNORM) return rc;
  AppendSetIds(ss, ids);
  acedSSFree(ss);
  return RTNORM;
}

// One "Select objects" round (acedSSGet with `mode`); objects on locked layers stay as they are:
// they are left out (unless !skipLocked) and a message counts them. RTNORM, RTCAN, or RTNONE when
// nothing is left.
inline int SelectUnlocked(std::vector<AcDbObjectId>& ids, const ACHAR* mode = nullptr,
                          bool skipLocked = true) {
  std::vector<AcDbObjectId> chosen;
  // Objects picked at the idle prompt are the selection; nothing is asked.
  if (mode || !tvx_pick_first_take(chosen)) {
    int rc = SelectIds(chosen, mode);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNONE;
  }
  int locked = 0;
  for (const auto& id : chosen) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    bool skip = skipLocked && IsLocked(e);
    e->close();
    if (skip) {
      ++locked;
    } else {
      ids.push_back(id);
    }
  }
  if (locked) Say(std::to_wstring(locked) + L" 個はロックされた画層上にあります。");
  return ids.empty() ? RTNONE : RTNORM;
}

// Appends a new entity to a block (a space); the entity stays open for the caller. When that fails
// the entity is deleted. The result of the append (or of opening the space).
inline Acad::ErrorStatus AppendToSpace(AcDbObjectId space, AcDbEntity* ent, AcDbObjectId* id = nullptr) {
  AcDbBlockTableRecord* rec = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(rec, space, AcDb::kForWrite);
  if (es == Acad::eOk) {
    AcDbObjectId added;
    es = rec->appendAcDbEntity(added, ent);
    rec->close();
    if (es == Acad::eOk && id) *id = added;
  }
  if (es != Acad::eOk) delete ent;
  return es;
}

// A justification of TEXT and -ATTDEF: its keyword, the alignment modes and the prompt for its
// point (null: two points of the base line, for aligned and fitted text).
struct TextJustify {
  const wchar_t* kw;
  AcDb::TextHorzMode h;
  AcDb::TextVertMode v;
  const wchar_t* prompt;
};
// The justification of an upper-case keyword (a one-letter answer names a long keyword), or null.
const TextJustify* FindTextJustify(const std::wstring& kw);
// Left, on the base line: the default.
const TextJustify* DefaultTextJustify();
// Asks which justification ("J"): RTCAN, or the keyword (upper case) in kw.
int AskTextJustify(std::wstring& kw);
// Asks for the point of a justification (p), or for the two ends of the base line (p, p2) of
// aligned and fitted text. RTNORM, or RTCAN.
int AskTextJustifyPoints(const TextJustify& just, AcGePoint3d& p, AcGePoint3d& p2);

}  // namespace tvxhost
