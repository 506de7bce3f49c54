// The paper size and scale of a drawing: its limits (LIMMAX) divided by DIMSCALE matched against the
// A and B series, lying or upright, and the texts the file list and the batch chooser show.
#pragma once

#include "host.h"

// The result of the last paper-size detection.
struct TvxPaperSize {
  int index = -1;        // row of the paper table, -1 when none matched
  int orientation = 0;   // 0 landscape, 1 portrait
  int width = 0, height = 0;
  double scale = 0.0;    // DIMSCALE
  double limits[2] = {0.0, 0.0};
  CString scaleText;     // "1/2", "2/1"; empty for a scale of 0 or at most -1
  CString separator = L"/";
  CString paperName;     // "A0" ... "B5" or "?"
};
// The common setting TvxScSym (default "/") into the record's separator.
void Tvx_LoadScaleSeparator(TvxPaperSize& record);
// Reads LIMMAX and DIMSCALE of the database (null: the working one) and detects; 1 on a match.
int Tvx_DetectPaperSize(TvxPaperSize& record, AcDbDatabase* db);
// The detection on the record's limits and scale.
bool Tvx_MatchPaperSize(TvxPaperSize& record);
// "A3横 1/2", or "?    1/2" when no size matched.
CString Tvx_PaperSummaryText(const TvxPaperSize& record);
// The detection on a drawing file: the open document's database when the host has that file open
// (compared without case), else the file read into a scratch database. 0 when it cannot be read.
int Tvx_DetectPaperSizeOfFile(const TCHAR* path, TvxPaperSize& record);

// The database of the open document with that file (case-insensitive); null when none.
AcDbDatabase* Tvx_FindOpenDatabase(const TCHAR* path);
// Reads a drawing file into a new scratch database (".DWG"/".DWT" natively, others as DXF); null
// when it cannot be read. The caller deletes it.
AcDbDatabase* Tvx_ReadScratchDatabase(const TCHAR* path);
// The upper-cased last four characters of a path.
CString Tvx_UpperExtension4(const TCHAR* path);
