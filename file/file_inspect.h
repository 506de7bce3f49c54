// Drawing-file inspection: the release that wrote a drawing file (from its first 128 bytes), its
// save format, and the module's paper-size record.
#pragma once

#include <cstddef>

#include "host.h"
#include "tvx_papersize.h"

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
// The module's record, with the separator read at load.
TvxPaperSize& Tvx_ModulePaperSize();
// The list's paper column for a drawing file (at most 16 characters); 0 with an empty text when
// the drawing cannot be read.
int Tvx_GetPaperScaleText(const TCHAR* path, TCHAR* out, std::size_t size);

// The exports other modules call (through thunk_tvx_GetAcadFileVer and the like).
TVX_EXPORT int dll_tvx_GetAcadFileVer(const TCHAR* path);
TVX_EXPORT int dll_tvx_GetAcadFileVerTypeDXF(const TCHAR* path);
// 1 when the drawing can be read; report mode 1 alerts, 2 prints the reason, others stay silent.
TVX_EXPORT int dll_tvx_IsExecutableFile(const TCHAR* path, int reportMode);
