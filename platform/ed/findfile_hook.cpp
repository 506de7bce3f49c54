// The database's file search (AcDbHostApplicationServices::findFile, used by acdbLoadLineTypeFile)
// is the editor's support-path search, as on the host: a bare name is looked for in the drawing's
// folder, the current folder and the "ACAD" support folders; the answer is a Windows-form path.
// Inserts of one drawing into another reach the editor's reactors as otherInsert.
#include <string>

#include "db/dbdatabase.h"
#include "ed/editor.h"
#include "ed/sysvars.h"

namespace {

bool FindOnSupportPath(const ACHAR* name, std::wstring& found) {
  ACHAR path[1024];
  if (acedFindFile(name, path, 1024) != RTNORM) return false;
  found = path;
  return true;
}

void OtherInsert(AcDbDatabase* to, AcDbIdMapping& map, AcDbDatabase* from) {
  tvx_fire_other_insert(to, map, from);
}

struct InstallHook {
  InstallHook() {
    acdbHostApplicationServices()->tvxSetFindFileHook(&FindOnSupportPath);
    acdbHostApplicationServices()->tvxSetInsertHook(&OtherInsert);
  }
} g_installHook;

}  // namespace
