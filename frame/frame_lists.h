// The three list files of the drawing-frame module in the configuration folder: frame types with
// their templates ("TX_PTYPE.DAT"), user paper sizes ("TX_PSIZE.DAT") and drawing scales
// ("TX_SCALE.DAT"). Text files in the ANSI code page with CR LF line ends, read a line of at most
// 254 characters at a time with trailing white space dropped.
#pragma once

#include "host.h"

// One frame type: its name and its template lines ("横 A3 420.0 297.0 \"path\""), at most 100. A
// line's key is its text before the first double quote.
class CFrmDt {
 public:
  static constexpr int kMaxLines = 100;
  // Index of the first line that begins with the key of `line` (case ignored); -1 when none.
  int FindLine(const CString& line) const;
  // With remove: deletes the line found (1) or finds none (0). Without: a line without a quote
  // gets a trailing blank; it replaces the line found (1) or is appended while fewer than 100 are
  // kept (0), else dropped (0).
  int SetLine(const CString& line, bool remove);

  CString m_name;
  CStringArray m_lines;
};

// The frame types in file order; the caller owns them (Tvx_FreeFrameTypes). An unreadable file
// gives none.
void Tvx_ReadFrameTypes(const TCHAR* path, CArray<CFrmDt*>& types);
void Tvx_FreeFrameTypes(CArray<CFrmDt*>& types);
// Writes "####", the name and the lines of each type anew; template paths inside `guiFolder` are
// written relative ("..\" and the rest). False when the file cannot be opened for writing.
bool Tvx_WriteFrameTypes(const TCHAR* path, const CArray<CFrmDt*>& types, const CString& guiFolder);
// User papers ("450.0 320.0"): every line with a blank after its first character whose two
// numbers are paper sides (Tvx_PaperSides).
void Tvx_ReadUserPapers(const TCHAR* path, CStringArray& papers);
// The numbers before and after the first blank of a paper text; false without a blank or when one
// is no paper side (nan, inf, not above 0, past 100 m), which no frame or count of tenths can hold.
bool Tvx_PaperSides(const CString& text, double* w, double* h);
bool Tvx_PaperSide(double v);
bool Tvx_WriteUserPapers(const TCHAR* path, const CStringArray& papers);
// Scales as the list shows them ("1/2" with the separator); lines of at most 2 characters or whose
// first blank is missing or first are skipped.
void Tvx_ReadScaleList(const TCHAR* path, const CString& separator, CStringArray& scales);
// Each entry with its separator as a blank; entries that do not qualify are not written. Nothing
// is written for an empty list. False when the file cannot be opened.
bool Tvx_WriteScaleList(const TCHAR* path, const CStringArray& scales, const CString& separator);

// A template path of a line ("..\x" or absolute, quotes removed) made absolute against the folder.
CString Tvx_AbsoluteTemplatePath(const CString& quotedOrPlain, const CString& guiFolder);
