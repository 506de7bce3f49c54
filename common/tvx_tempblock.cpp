/*
 * Builds a block name from the local clock and adds further stamps while the block table holds it.
 */
#include "tvx_tempblock.h"

#include "tvx_settings.h"

namespace {

CString Stamp() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  CString s;
  s.Format(L"%d-%02d-%02d-%02d-%02d-%02d-%04d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
           t.wMilliseconds);
  return s;
}

bool Taken(AcDbDatabase* db, const CString& name) {
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool has = table->has(name);
  table->close();
  return has;
}

}  // namespace

CString Tvx_MakeTempBlockName(AcDbDatabase* db) {
  if (!db) db = Tvx_WorkingDatabase();
  CString name = L"Model_Space_" + Stamp();
  while (Taken(db, name) && name.GetLength() < 255) name += Stamp();
  // The prefix has 12 characters and a stamp 24, so ten stamps give 252 and an eleventh 276, which
  // is cut here.
  if (name.GetLength() > 255) name.Truncate(255);
  return name;
}
