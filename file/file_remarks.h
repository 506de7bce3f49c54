// Drawing remarks: the remarks record inside the drawing (TVXSYSVAR/TVX_SUMMARY), the summary
// stream beside the file, and the embedding of remarks into a drawing that is not open.
#pragma once

#include "host.h"

// The record's text: marker, summary (15), "<<", remarks (at most 256), blanks up to 303.
constexpr int kTvxRecordLength = 303;
constexpr int kTvxRemarksLength = 256;
CString Tvx_FormatSummaryRecord(const CString& summary, const CString& remarks);

// Summary and remarks of the first group-300 item of the record, without trailing blanks; 0 with
// both empty when there is none.
int Tvx_ReadSummaryRecord(AcDbDatabase* db, CString& summary, CString& remarks);
// The same for a drawing file (the open document's database, else the file read); the outputs are
// written only on 1.
int Tvx_ReadDrawingRemarks(const TCHAR* path, CString& summary, CString& remarks);
// Writes the record with the paper summary of the database and the remarks; the summary (at most
// 16 characters) is copied to `summaryOut` (17 characters) when given. 1 on success.
int Tvx_WriteSummaryRecord(AcDbDatabase* db, const TCHAR* remarks, TCHAR* summaryOut);

// Title and comments of the file's summary stream; 1 when at least one was found.
int Tvx_ReadSummaryStream(const TCHAR* folder, const TCHAR* fileName, CString& title, CString& comments);
// Writes title and comments into the stream, keeping the file's last-write time.
void Tvx_WriteSummaryStream(const TCHAR* folder, const TCHAR* fileName, const TCHAR* title, const TCHAR* comments);

// Writes the record into a drawing file (or, when it is open, into its database with a warning),
// keeping the file's times and its backup. 1 on success.
int Tvx_EmbedRemarks(const TCHAR* path, const TCHAR* remarks, TCHAR* summaryOut, HWND parent);

// "<folder>TVX一時ﾌｧｲﾙ（削除可）<name>.NNN", the first of 000 to 199 that is no non-empty file; empty
// (after the message) when all are taken.
CString Tvx_MakeTempName(const TCHAR* folder, const TCHAR* fileName);

// Keeps a drawing's backup file aside while a save made only to embed remarks writes a new one.
class CTvxBakKeeper {
 public:
  // -1 nothing done or failed, 0 read-only backup left alone, 1 moved aside in its folder, 2 copied
  // to the temporary folder, 3 there was none.
  int Prepare(const TCHAR* drawingPath);
  int Restore();
  int State() const { return m_nState; }
  const CString& ParkedPath() const { return m_strParked; }

 private:
  // Deletes the backups the save made, in whatever case (with `nonEmptyOnly`, empty ones stay).
  bool DeleteSavedBackups(bool nonEmptyOnly);
  int m_nState = -1;
  bool m_bExisted = false;
  CString m_strDrawing, m_strBackup, m_strParked;
};
