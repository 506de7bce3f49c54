#include "tvx_numeric.h"
#include "tvx_settings.h"

#include "db/dbdatabase.h"
#include "db/units.h"

// Number and angle texts -------------------------------------------------------------------------

namespace {
// Runs a formatting call with the working drawing's DIMZIN 8 and restores it; without a working
// drawing nothing changes.
template <typename Fn>
int WithDimzin8(Fn fn) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db) return fn();
  Adesk::Int16 old = db->dimzin();
  db->setDimzin(8);
  int status = fn();
  db->setDimzin(old);
  return status;
}
}  // namespace

int Tvx_RToS(double value, int unit, int precision, TCHAR* out, size_t size) {
  return WithDimzin8([&] { return acdbRToS(value, unit, precision, out, size); });
}

int Tvx_AngToS(double angle, int unit, int precision, TCHAR* out, size_t size) {
  return WithDimzin8([&] { return acdbAngToS(angle, unit, precision, out, size); });
}
