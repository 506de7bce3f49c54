// Small helpers shared by the host-command files (hostcmds_*.cpp): the current drawing, the
// current UCS and keyword answers.
#pragma once

#include <cwctype>
#include <string>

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

}  // namespace tvxhost
