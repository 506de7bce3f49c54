// Module state of the conversion, shared by TVX_TOACAD, its dialog and the engine TVX_TOACAD2.
// Everything runs on the host's command thread, so there are no locks.
#pragma once

#include <vector>

#include "host.h"

class CCnvDlg;

struct TvxBatchReportEntry {
  CString name;  // file name without folder
  int version;   // drawing-version code; 0 or below: NG
  CString reason;  // why an NG drawing was left out, when it was not for its version
};

extern CCnvDlg* g_pCnvDlg;
extern int g_nPickKind;
extern CStringArray g_aPickValues;
extern CString g_strPickDimVar;
extern CString g_strWorkCvtPath;
extern CString g_strOutputFolder;
extern CString g_strBatchFolder;
extern int g_nOutFileType;
extern AcApDocument* g_pBatchStartDoc;
extern long long g_nBatchRemaining;
extern std::vector<TvxBatchReportEntry>* g_aBatchReport;
extern CRect g_rcCnvDlg;

// The values of the entity for the pick kind (1..9) into g_aPickValues; false when none.
bool GetPickedEntityValues(AcDbObjectId id, int kind, const CString& dimVar);
// Inside TVX_TOACAD's loop: the requested pick, then the first open condition or result dialog
// (arrow, dimension, font, line type, layer, value) gets the values and comes back.
void ServePick();
void AddBatchReportEntry(const TCHAR* path, int version);
void FreeBatchReport();
void PrintBatchReport();

// TVX_TOACAD2.
void ConvertDrawing();
// TVX_TOACAD.
void Tvx_CmdToAcad();

// Engine pieces the tests reach directly.
int CreateOrUpdateLayer(const TCHAR* name, const TCHAR* linetype, int color);
void SetDimTextHeight(AcDbDimension* dim, const TCHAR* size);
void SetMTextHeight(AcDbMText* mtext, const TCHAR* size);
void SetTextHeight(AcDbText* text, const TCHAR* size);
// The selection-filter list of an object section's rule (kind 0..3) with its condition items;
// the caller releases it.
resbuf* BuildSectionFilter(int kind, resbuf* items, bool all);
