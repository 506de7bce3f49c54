// Small helpers shared by the host-command files (hostcmds_*.cpp): the current drawing, the
// current UCS and keyword answers.
#pragma once

#include <cwctype>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/input.h"

namespace tvxhost {

inline AcDbDatabase* CurDb() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->database() : nullptr;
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

}  // namespace tvxhost
