#include "tvx_symbolsvc.h"

#include <cwchar>

#include "tvx_bind.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

int Tvx_StripTrailingBackslash(TCHAR* path) {
  if (!path) return 0;
  size_t n = std::wcslen(path);
  while (n > 0 && path[n - 1] == L'\\') path[--n] = L'\0';
  return static_cast<int>(n);
}

double Tvx_GetSymbolScale(TCHAR* scaleText, double* dimScale) {
  TCHAR text[kTvxScaleTextLen] = L"";
  Tvx_GetCurScaleText(text);
  text[kTvxScaleTextLen - 1] = L'\0';
  double dim = Tvx_GetDimScale();
  if (scaleText) std::wcscpy(scaleText, text);
  if (dimScale) *dimScale = dim;
  if (!text[0] || _wcsicmp(text, L"DWGSCALE") == 0) return dim;
  return dim * Tvx_GetScaleFactor(text);
}

bool Tvx_GetUserBlockIds(AcDbDatabase* db, AcDbObjectIdArray& ids) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    record->getName(name);
    if (name && name[0] != L'*') ids.append(record->objectId());
    record->close();
  }
  delete it;
  table->close();
  return true;
}
