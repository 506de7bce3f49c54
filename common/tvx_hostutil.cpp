#include "tvx_numeric.h"

#include "db/dbads.h"
#include "db/dbdatabase.h"
#include "db/dbmain.h"
#include "ed/coords.h"
#include "ed/ssget.h"
#include "mfc/host_automation.h"
#include "tvx_settings.h"

// Coordinate systems ----------------------------------------------------------------------------

namespace {
int Trans(const ads_point in, int from, int to, int displacement, ads_point out) {
  resbuf rbFrom, rbTo;
  rbFrom.restype = RTSHORT;
  rbFrom.resval.rint = from;
  rbTo.restype = RTSHORT;
  rbTo.resval.rint = to;
  ads_point copy = {in[X], in[Y], in[Z]};
  return acedTrans(copy, &rbFrom, &rbTo, displacement, out);
}
}  // namespace

int Tvx_UcsToWcs(ads_point out, const ads_point point) {
  return Trans(point, 1, 0, 0, out);
}
int Tvx_WcsToUcs(ads_point out, const ads_point point) {
  return Trans(point, 0, 1, 0, out);
}
int Tvx_UcsToWcsVector(ads_point out, const ads_point vector) {
  return Trans(vector, 1, 0, 1, out);
}

// Highlight, last entity, handles -----------------------------------------------------------------

namespace {
bool HighlightOn() {
  resbuf rb;
  return acedGetVar(L"HIGHLIGHT", &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint == 1;
}

bool HighlightName(const ads_name name, int flag) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return false;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk || !entity) return false;
  if (flag) {
    entity->highlight();
  } else {
    entity->unhighlight();
  }
  entity->close();
  return true;
}
}  // namespace

int Tvx_HighlightSelSet(const ads_name ss, int flag) {
  if (flag && !HighlightOn()) return 0;
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM) return 0;
  int done = 0;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name name;
    if (acedSSName(ss, i, name) == RTNORM && HighlightName(name, flag)) ++done;
  }
  return done;
}

bool Tvx_HighlightEntity(const ads_name entity, int flag) {
  if (flag && !HighlightOn()) return false;
  return HighlightName(entity, flag);
}

bool Tvx_EntLast(ads_name entity) {
  ads_name last;
  if (acdbEntLast(last) != RTNORM) return false;
  ads_name next;
  while (acdbEntNext(last, next) == RTNORM) ads_name_set(next, last);
  ads_name_set(last, entity);
  return true;
}

bool Tvx_HandleToId(const TCHAR* handle, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db || !handle) return false;
  AcDbObjectId found;
  if (db->getAcDbObjectId(found, false, AcDbHandle(handle)) != Acad::eOk || found.isNull()) return false;
  if (found.isErased()) return true;
  id = found;
  return true;
}

Acad::ErrorStatus Tvx_GetBlockId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db) {
  if (!db) return Acad::eNullObjectPointer;
  AcDbBlockTable* table = nullptr;
  Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = table->getAt(name, id);
  table->close();
  return es;
}

void Tvx_InvokeAcadAppMethod() {
  IDispatch* app = acedGetIDispatch(true);
  if (!app) return;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXCEPINFO excep{};
  app->Invoke(24, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, nullptr, &excep, nullptr);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  app->Release();
}
