// The database's file search (AcDbHostApplicationServices::findFile, used by acdbLoadLineTypeFile)
// is the editor's support-path search, as on the host: a bare name is looked for in the drawing's
// folder, the current folder and the "ACAD" support folders; the answer is a Windows-form path.
#include <string>

#include "db/dbdatabase.h"
#include "ed/sysvars.h"

namespace {

bool FindOnSupportPath(const ACHAR* name, std::wstring& found) {
  ACHAR path[1024];
  if (acedFindFile(name, path, 1024) != RTNORM) return false;
  found = path;
  return true;
}

struct InstallHook {
  InstallHook() { acdbHostApplicationServices()->tvxSetFindFileHook(&FindOnSupportPath); }
} g_installHook;

}  // namespace
