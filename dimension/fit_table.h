// The fit table: upper and lower deviations of the ISO fits by symbol and nominal size, read from
// "CFG\TOLERANCE.DAT" at the module's initialisation.
#pragma once

#include <string>
#include <vector>

#include "host.h"

struct CFitRow {
  std::wstring symbol;
  double lower = 0.0;  // size above which the row applies (excluded), mm
  double upper = 0.0;  // size up to which it applies (included), mm
  double upperDev = 0.0;  // mm
  double lowerDev = 0.0;  // mm
  std::wstring upperText;  // as written in the file, micrometres
  std::wstring lowerText;
};

// 0 loaded (also when the file cannot be opened), -1 stopped at a bad line. The name is looked up
// on the support path.
int Fit_Load(const TCHAR* name = L"CFG\\TOLERANCE.DAT");
// Parses the file's text (one row a line); the path is only for the messages. Same results.
int Fit_LoadText(const std::wstring& text, const TCHAR* path);
void Fit_Free();
const std::vector<CFitRow>& Fit_Rows();
int Fit_FindRow(const TCHAR* symbol, double size);
int Fit_GetDeviations(const TCHAR* symbol, double size, double* upper, double* lower, CString& upperText,
                      CString& lowerText);
int Fit_GetSymbolLists(CStringArray& shafts, CStringArray& holes);
// The deviation written into a dimension text from the file's micrometre text.
CString Fit_FormatDeviation(const TCHAR* micrometres, bool isUpper);

#define FIT_NONE L"なし"
