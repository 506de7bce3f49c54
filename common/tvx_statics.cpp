#include "tvx_statics.h"

const AcDbFullSubentPath g_tvxNullSubentPath;
CTvxDpi g_tvxDpi;

CString g_tvxDraftLtype1 = L"DRAFT";
CString g_tvxDraftLtype2 = L"DRAFT";
CString g_tvxSectionPaths[6];
AcDbObjectId g_tvxRelinkFrom1, g_tvxRelinkTo1;
AcDbObjectId g_tvxRelinkFrom2, g_tvxRelinkTo2;
CString g_tvxRelinkText;

TvxModuleDocData* Tvx_GetDocData(AcApDocument* doc) {
  static AcApDataManager<TvxModuleDocData> manager;
  if (!doc) doc = acDocManager->curDocument();
  return doc ? &manager.docData(doc) : nullptr;
}
