/*
 * Validates welding-symbol records and follows a leader's link to its symbol. Weld_GetParentSymbol
 * turns the stored handle into an object id, fetches the symbol's data and lets Weld_HasSymbolData
 * decide whether the link counts.
 */
#include "tvx_weldxdata.h"

#include "tvx_numeric.h"
#include "tvx_xdata.h"

const TCHAR* Weld_GetSymAppName() {
  return L"TVX_WELDSYM";
}

const TCHAR* Weld_GetArrowsListAppName() {
  return L"TVX_WELDARROWSLIST";
}

const TCHAR* Weld_GetChildAppName() {
  return L"TVX_WELDCHILD";
}

bool Weld_HasSymbolData(const resbuf* symXdata) {
  TCHAR value[256];
  if (!symXdata || !Tvx_GetXdataText(symXdata, L"MYHANDLE", value)) return false;
  for (const TCHAR* key : {L"WELDSYMU", L"WELDSYMD", L"WELDTYPE"}) {
    value[0] = 0;
    if (!Tvx_GetXdataText(symXdata, key, value) || !value[0]) return false;
  }
  return true;
}

bool Weld_GetParentSymbol(const resbuf* childXdata, TCHAR* ownerHandle, size_t size) {
  if (!childXdata || !Tvx_GetXdataText(childXdata, L"WELDPARTS", ownerHandle, size)) return false;
  AcDbObjectId id;
  Tvx_HandleToId(ownerHandle, id);
  if (id.isNull()) return false;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* sym = obj->xData(Weld_GetSymAppName());
  // The list from xData belongs to the caller, so it outlives the close. The object has to be
  // closed by the time Tvx_RemoveXdata opens it for write.
  obj->close();
  if (!sym) return false;
  bool complete = Weld_HasSymbolData(sym);
  acutRelRb(sym);
  if (!complete) Tvx_RemoveXdata(id, Weld_GetSymAppName());
  return complete;
}
