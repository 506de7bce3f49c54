// DXF text and the platform's native drawing container (".dwg", ".dwt"). Platform internals; the
// product uses AcDbDatabase::readDwgFile, saveAs and dxfOut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbdatabase.h"

// The whole drawing as ASCII DXF R2018 (UTF-8, CRLF).
TVX_PLATFORM_API std::string tvxWriteDxf(AcDbDatabase* db, AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT);
// Where tvxWriteDxfTo puts the text, piece by piece.
struct TvxDxfSink {
  virtual ~TvxDxfSink() = default;
  // false: the text cannot be kept (the writing stops and fails).
  virtual bool write(const char* data, size_t size) = 0;
  // Drops everything written so far: the text is written again from its start.
  virtual bool restart() = 0;
};
// tvxWriteDxf's text, handed to `sink` as it is made, so that a large drawing's text is never
// whole in memory. false when the sink failed.
TVX_PLATFORM_API bool tvxWriteDxfTo(AcDbDatabase* db, AcDb::AcDbDwgVersion version, TvxDxfSink& sink);
// How many threads besides the caller's make the text of model space's entities, in runs of
// `perRun` entities (-1: what the machine spares, at most six; 0: none, the caller makes it all).
// The text is the same whatever the setting; a model space of one run is made by the caller.
TVX_PLATFORM_API void tvxSetDxfWriteWorkers(int workers, size_t perRun = 64);
// Reads DXF text into db, replacing its contents only when the whole text was read. On failure
// db is unchanged and error names the line ("line 12: bad group code 'x'").
// errorLine (when given) receives the line of the failure, 0 on success.
TVX_PLATFORM_API Acad::ErrorStatus tvxReadDxf(AcDbDatabase* db, std::string_view text, std::wstring& error,
                                              int* errorLine = nullptr);
// Called (when set) before each piece of a DXF file's text is read into the reader's memory, with
// the bytes read so far: where another program may change the file under the reading (tests).
TVX_PLATFORM_API extern void (*tvxDxfFileReadHook)(std::uint64_t readSoFar);
// The native container: the version identification at byte 0, the preview directory whose address
// is at byte 13 (a header entry, then a BMP), then the DXF.
TVX_PLATFORM_API std::string tvxWriteContainer(AcDbDatabase* db,
                                               AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT);
// Extracts the DXF of a container; false (with the reason) for anything else.
TVX_PLATFORM_API bool tvxContainerDxf(const std::string& bytes, std::string& dxf, std::wstring& error);
// The identification of a version ("AC1032").
TVX_PLATFORM_API const char* tvxVersionId(AcDb::AcDbDwgVersion version);
// The version a file's identification names, as the writer writes it.
TVX_PLATFORM_API AcDb::AcDbDwgVersion tvxVersionOfId(std::string_view id);
// Whether a drawing file has a preview image (acdbGetPreviewBitmapFromDwg answers from this).
TVX_PLATFORM_API bool acdbGetPreviewBitmapFromDwg(const ACHAR* pszDwgfilename, void* pBitmap = nullptr,
                                                  void* pPalette = nullptr);
// The preview image of a drawing: its current space fitted with a margin, drawn in its colours on
// the host's black background, 8 bits a pixel with the colour indexes' table (a plain background when
// there is nothing to fit: no entities, extents not finite or huge). Drawn by the plot engine's
// walk (ed/plotengine.cpp); the native container is saved with a fresh one.
constexpr int kTvxPreviewWidth = 256, kTvxPreviewHeight = 192;
TVX_PLATFORM_API std::string tvxDrawingPreviewDib(AcDbDatabase* db);
// Makes the drawing's preview image (a DIB) from its extents: stored with the drawing.
TVX_PLATFORM_API Acad::ErrorStatus acdbMakeDrawingPreview(AcDbDatabase* pDb,
                                                          const void* pPreviewProgress = nullptr);
