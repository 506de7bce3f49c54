// Small services of the configuration module: line lists, number texts, settings under formatted
// keys, recursive registry deletion and number-to-text.
#pragma once

#include <climits>

#include "host.h"

// Line lists: lines separated by line feeds. The line at the index (0 first); empty for a null or
// empty text, a negative index or too few lines.
CString Tvx_GetNthLine(const TCHAR* text, int index);
// The text with the line at the index replaced; lines beyond the end are added empty. A null or
// empty text, a null new line or a negative index give the text unchanged; a one-line text is
// replaced only at index 0. The result never ends with the line feed of its last line.
CString Tvx_SetNthLine(const TCHAR* text, int index, const TCHAR* line);

// Not empty, half-width digits with at most one "." (no sign, exponent or grouping).
bool Tvx_IsDecimalText(const TCHAR* text);
// a..z to A..Z in place; every other character stays.
void Tvx_ToUpperAscii(TCHAR* text);

// "GisyakuDimColorT", -1 when missing.
int Tvx_GetGisyakuDimColor();

// Common settings under a key formatted with one integer ("TvxLineType/Par%03d").
CString Tvx_CfgFmtKey(const TCHAR* format, int index);
void Tvx_SetCfgFmtText(const TCHAR* format, int index, const TCHAR* text);
void Tvx_SetCfgFmtInt(const TCHAR* format, int index, int value);
void Tvx_DeleteCfgFmt(const TCHAR* format, int index);
// Moves one setting from the old key to the new one; a missing value takes the default. Without a
// default (null, respectively kTvxNoCfgInt) a missing value stores nothing: 0.
constexpr int kTvxNoCfgInt = INT_MIN;
int Tvx_MoveCfgText(const TCHAR* oldFormat, const TCHAR* newFormat, int oldIndex, int newIndex, const TCHAR* def);
void Tvx_MoveCfgInt(const TCHAR* oldFormat, const TCHAR* newFormat, int oldIndex, int newIndex, int def);

// Deletes the key below the root with everything below it: 1 when it is gone (also when it never
// existed), 0 when a key could not be deleted (what was deleted stays deleted) or the path does not
// fit the working buffer of 2,600 characters.
int Tvx_RegDeleteTree(HKEY root, const TCHAR* path);

// The number in the current linear units with LUPREC raised to 8 for the call; at most 80
// characters.
CString Tvx_RealToText(double value);
