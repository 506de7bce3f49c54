#include "tvx_settings.h"

#include <cmath>
#include <cstdlib>

#include "db/dbdatabase.h"
#include "db/units.h"
#include "tvx_bind.h"

// Reals travel as the text of acdbRToS in the drawing's units (unit mode -1) with LUPREC raised to
// at least 4 and at most 8; they are read back with a decimal conversion of the leading number.
namespace {

int ClampPrecision(int luprec) {
  return luprec < 4 ? 4 : (luprec > 8 ? 8 : luprec);
}
int LuprecOf(AcDbDatabase* db) {
  return ClampPrecision(db ? db->luprec() : 4);
}

AcDbDatabase* WorkingDatabase() {
  return Tvx_WorkingDatabase();
}

AcDbDatabase* CurrentDocDatabase() {
  AcApDocument* doc = Tvx_CurDocument();
  return doc ? doc->database() : nullptr;
}

AcApDocument* Resolve(AcApDocument* doc) {
  return doc ? doc : Tvx_CurDocument();
}
// A stored text that is no finite number ("nan", "inf", "1e999") reads as the default.
double TextToReal(const TCHAR* text, double def) {
  double v = std::wcstod(text, nullptr);
  return std::isfinite(v) ? v : def;
}

double ReadReal(bool common, AcApDocument* doc, const TCHAR* key, double def) {
  TCHAR value[256] = L"0";
  TCHAR defText[256] = L"";
  acdbRToS(def, -1, LuprecOf(WorkingDatabase()), defText, 256);
  int found = common ? thunk_tvx_getcfgCmn(key, value, defText)
                     : thunk_tvx_getcfgLoc(Resolve(doc), key, value, defText);
  return found == 1 ? TextToReal(value, def) : def;
}

int WriteReal(bool common, AcApDocument* doc, const TCHAR* key, double v) {
  TCHAR value[512] = L"";
  acdbRToS(v, -1, LuprecOf(common ? WorkingDatabase() : CurrentDocDatabase()), value, 512);
  return common ? thunk_tvx_setcfgCmn(key, value) : thunk_tvx_setcfgLoc(Resolve(doc), key, value);
}

}  // namespace

double Tvx_GetCfgDocReal(AcApDocument* doc, const TCHAR* key, double def) {
  return ReadReal(false, doc, key, def);
}
int Tvx_SetCfgDocReal(AcApDocument* doc, const TCHAR* key, double value) {
  return WriteReal(false, doc, key, value);
}
double Tvx_GetCfgCurReal(const TCHAR* key, double def) {
  return ReadReal(false, nullptr, key, def);
}
int Tvx_SetCfgCurReal(const TCHAR* key, double value) {
  return WriteReal(false, nullptr, key, value);
}
double Tvx_GetCfgCmnReal(const TCHAR* key, double def) {
  return ReadReal(true, nullptr, key, def);
}
int Tvx_SetCfgCmnReal(const TCHAR* key, double value) {
  return WriteReal(true, nullptr, key, value);
}
int Tvx_RealToTextBuf(double value, int unitMode, int precision, TCHAR* out) {
  return acdbRToS(value, unitMode, precision, out, 256);
}
int Tvx_RealToTextCur(double value, int precision, TCHAR* out) {
  return acdbRToS(value, -1, precision, out, 512);
}
