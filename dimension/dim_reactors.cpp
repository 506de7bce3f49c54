#include "dim_reactors.h"

#include "dim_docdata.h"

void CfuncEdReactor::commandCancelled(const ACHAR* cmdStr) {
  if (CDocData* data = Dim_GetDocData(nullptr)) data->NoteCommandCancelled();
}
