// Drawing-file inspection: the release that wrote a drawing file (from its first 128 bytes), its
// save format, and the paper size and scale of a drawing.
#pragma once

#include <cstddef>

#include "host.h"

// The first 128 bytes of a drawing file hold its identification.
constexpr std::size_t kTvxHeaderBlockSize = 128;

// Release codes of the block of a native drawing (".dwg", ".dwt") and of a DXF file: a code of the
// version table, 0 for an unknown "AC" + four digits, -1 for no identification. `size` below 128
// gives -1.
int Tvx_DwgHeaderVersion(const unsigned char* block, std::size_t size);
int Tvx_DxfHeaderVersion(const unsigned char* block, std::size_t size);
// Reads the first 128 bytes; false when the file cannot be opened or is shorter.
bool Tvx_ReadHeaderBlock(const TCHAR* path, unsigned char (&block)[kTvxHeaderBlockSize]);

// The host's save-format number of the file for the file list: base of the identification plus 0
// (".DWG"), 1 (".DXF") or 2 (".DWT"); 0 when unknown or unreadable.
int Tvx_GetListVersionCode(const TCHAR* path);
// The save-format number of a block already read, for the extension's offset.
int Tvx_ListVersionCodeOfHeader(const unsigned char* block, std::size_t size, int offset);

// The file name of the document whose database is the working one; 1 when not empty.
int Tvx_GetWorkingDocFileName(CString& out);
// The database of the open document with that file (case-insensitive); null when none.
AcDbDatabase* Tvx_FindOpenDatabase(const TCHAR* path);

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
// The module's record, with the separator read at load.
TvxPaperSize& Tvx_ModulePaperSize();
void Tvx_LoadScaleSeparator(TvxPaperSize& record);
// Reads LIMMAX and DIMSCALE of the database (null: the working one) and detects; 1 on a match.
int Tvx_DetectPaperSize(TvxPaperSize& record, AcDbDatabase* db);
// The detection on the record's limits and scale.
bool Tvx_MatchPaperSize(TvxPaperSize& record);
// "A3横 1/2", or "?    1/2" when no size matched.
CString Tvx_PaperSummaryText(const TvxPaperSize& record);
// The list's paper column for a drawing file (at most 16 characters); 0 with an empty text when
// the drawing cannot be read.
int Tvx_GetPaperScaleText(const TCHAR* path, TCHAR* out, std::size_t size);

// Reads a drawing file into a new scratch database (".DWG"/".DWT" natively, others as DXF); null
// when it cannot be read. The caller deletes it.
AcDbDatabase* Tvx_ReadScratchDatabase(const TCHAR* path);
// The upper-cased last four characters of a path.
CString Tvx_UpperExtension4(const TCHAR* path);

// The exports other modules call (through thunk_tvx_GetAcadFileVer and the like).
TVX_EXPORT int dll_tvx_GetAcadFileVer(const TCHAR* path);
TVX_EXPORT int dll_tvx_GetAcadFileVerTypeDXF(const TCHAR* path);
// 1 when the drawing can be read; report mode 1 alerts, 2 prints the reason, others stay silent.
TVX_EXPORT int dll_tvx_IsExecutableFile(const TCHAR* path, int reportMode);
