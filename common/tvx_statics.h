// Objects with static lifetime that every module linking the common library gets: the null
// sub-entity path of whole-entity highlights, the module's DPI record, its per-document data and
// the module globals that the editing and section-property commands take over.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

class CSsGetData;

// Highlights of the whole entity address it through this path (null object, no sub-entity).
extern const AcDbFullSubentPath g_tvxNullSubentPath;

// The module's DPI record: all zero (mode 0, values unscaled) until the entry point calls Init.
extern CTvxDpi g_tvxDpi;

// The module's per-document record (one per open document, created empty on first use, dropped
// with the document).
struct TvxModuleDocData {
  CSsGetData* m_pActiveSsData = nullptr;  // selection data of a running removal step, else null
};
// The record of a document (null: the current one); null only without a document. The manager
// behind it joins the document manager on first use (not at static construction: the host is not
// up yet when a program linking the library starts) and leaves it when the module goes.
TvxModuleDocData* Tvx_GetDocData(AcApDocument* doc = nullptr);

// Draft line types of the editing commands ("DRAFT" until they read the line-type settings).
extern CString g_tvxDraftLtype1;
extern CString g_tvxDraftLtype2;
// Paths of the section-property commands (empty until they start).
extern CString g_tvxSectionPaths[6];
// Annotation re-link of the editing commands.
extern AcDbObjectId g_tvxRelinkFrom1, g_tvxRelinkTo1;
extern AcDbObjectId g_tvxRelinkFrom2, g_tvxRelinkTo2;
extern CString g_tvxRelinkText;
