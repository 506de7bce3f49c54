// acedRToS over the database's formatting.
#include "ed/rtos.h"

#include "db/units.h"

int acedRToS(double value, int unit, int prec, ACHAR* str, size_t len) {
  return acdbRToS(value, unit, prec, str, len);
}
