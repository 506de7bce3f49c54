#include "dim_reactors.h"

#include "dim_docdata.h"
#include "tvx_xdata.h"

void CfuncEdReactor::commandCancelled(const ACHAR* cmdStr) {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->NoteCommandCancelled();
}

void CfuncReactor::Unlink(AcDbObjectId id, const TCHAR* appName) {
  if (!id.isNull()) Tvx_RemoveXdata(id, appName);
}
