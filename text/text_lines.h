// Texts as lines of an editor: what TEXTEDIT and TXED show of a dimension (its measured value
// between "<" and ">") and take back from it.
#pragma once

#include <string>

#include "host.h"

// A dimension's text as a line: "<>" for an empty text, the value put into a leading "<>" (the
// first "<" directly followed by ">").
std::wstring Tvx_DimLineShown(const std::wstring& text, const std::wstring& value);
// Back from a line: what lies between the first "<" and the next ">" after it is removed.
std::wstring Tvx_DimLineBack(const std::wstring& line);
// The line without trailing white space.
std::wstring Tvx_TrimRight(const std::wstring& line);

// The dimension's measurement (group 42) moved 5e-10 away from zero, in the current units: angles
// of the two angular kinds with their DIMADEC, all others with their DIMDEC.
CString Tvx_DimMeasuredText(const AcDbDimension* dimension);
// A dimension's line as the editors show it.
std::wstring Tvx_DimEditLine(const AcDbDimension* dimension);
