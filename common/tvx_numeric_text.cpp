#include "tvx_numeric.h"
#include "tvx_settings.h"

#include "db/dbdatabase.h"
#include "db/units.h"

// Number and angle texts -------------------------------------------------------------------------

namespace {
// Runs a formatting call with the working drawing's DIMZIN set and restores it; without a working
// drawing nothing changes.
template <typename Fn>
int WithDimzin(Adesk::Int16 dimzin, Fn fn) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db) return fn();
  Adesk::Int16 old = db->dimzin();
  db->setDimzin(dimzin);
  int status = fn();
  db->setDimzin(old);
  return status;
}
template <typename Fn>
int WithDimzin8(Fn fn) {
  return WithDimzin(8, fn);
}
}  // namespace

int Tvx_RToS(double value, int unit, int precision, TCHAR* out, size_t size) {
  return WithDimzin8([&] { return acdbRToS(value, unit, precision, out, size); });
}

int Tvx_AngToS(double angle, int unit, int precision, TCHAR* out, size_t size) {
  return WithDimzin8([&] { return acdbAngToS(angle, unit, precision, out, size); });
}

CString Tvx_FormatDistNoZin(double value) {
  TCHAR out[128] = L"";
  WithDimzin(0, [&] { return acdbRToS(value, -1, -1, out, 128); });
  return out;
}

CString Tvx_FormatAngleNoZin(double angle) {
  TCHAR out[128] = L"";
  WithDimzin(0, [&] { return acdbAngToS(angle, -1, -1, out, 128); });
  return out;
}
