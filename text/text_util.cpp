/*
 * Shared helpers for reading typed values, adding entities to model space and changing system
 * variables for the length of a run. The keeper saves a value in Set before it changes the
 * variable, and nothing here calls Restore by itself.
 */
#include "text_util.h"

#include <cmath>
#include <cwchar>

#include "tvx_drafting.h"
#include "tvx_sysvars.h"

int Tvx_TextValue(const TCHAR* text, double* value) {
  if (!text || !*text) return 0;
  TCHAR* end = nullptr;
  double plain = std::wcstod(text, &end);
  while (end && (*end == L' ' || *end == L'\t')) ++end;
  // "2.5 " is taken here; "3*4" stops at the "*" and goes to the calculator, as does an infinity.
  if (end != text && end && !*end && std::isfinite(plain)) {
    *value = plain;
    return 1;
  }
  TCHAR out[256] = L"";
  double computed = 0;
  if (Tvx_EvalCalText(text, out, 256, &computed) != 1 || !std::isfinite(computed)) return 0;
  *value = computed;
  return 1;
}

AcDbObjectId Tvx_TextAppendToModelSpace(AcDbEntity* entity) {
  AcDbObjectId id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  AcDbBlockTableRecord* space = nullptr;
  if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk) {
    // The null id tells the caller that it still owns the entity.
    if (space->appendAcDbEntity(id, entity) != Acad::eOk) id = AcDbObjectId::kNull;
    space->close();
  }
  table->close();
  return id;
}

void TvxSysVarKeeper::Set(const TCHAR* name, int wanted) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT || rb.resval.rint == wanted) return;
  // With no slot left the variable stays as it is, since its old value could not be put back.
  if (m_count >= 4) return;
  m_saved[m_count++] = {name, rb.resval.rint};
  Tvx_SetShortVar(name, wanted);
}

void TvxSysVarKeeper::Restore() {
  // Backwards, so that a variable set twice ends with the value saved first.
  for (int i = m_count - 1; i >= 0; --i) Tvx_SetShortVar(m_saved[i].name, m_saved[i].value);
  m_count = 0;
}
