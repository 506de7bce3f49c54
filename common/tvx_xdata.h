// Keyed extended data (a key is a 1000 text, the group after it the value), handles as text, the
// numbering-text split of balloons, the drawing-version checks of TvxFile.arx and the drawing
// background environment value.
#pragma once

#include "host.h"

#define TVX_MODULE_FILE L"TvxFile.arx"

// The key's value as text (1070 "%d", 1040 "%.3f", strings as stored; at most 255 characters), or
// the default (null reads as empty) when the key is absent.
CString Tvx_GetXdataString(const resbuf* xdata, const TCHAR* key, const TCHAR* def);
// The value's leading decimal integer (blanks and a sign allowed: a stored real 2.5 gives 2, a
// text without digits 0), or the default when the key is absent.
int Tvx_GetXdataInt(const resbuf* xdata, const TCHAR* key, int def);
// The live object whose handle is the key's value in the working drawing; the null id when the key
// is absent, the handle names nothing or the object is erased.
AcDbObjectId Tvx_GetXdataHandleId(const resbuf* xdata, const TCHAR* key);
// True when Tvx_GetXdataHandleId would give the expected id (an absent key matches only the null
// id). out (256 characters, may be null) takes the stored handle text when the key is present.
bool Tvx_XdataHandleIs(const resbuf* xdata, const TCHAR* key, AcDbObjectId expected, TCHAR* out);
// Tvx_GetXdataHandleId; text is emptied, then takes the entity's string when it is a text entity
// (attributes and attribute definitions included).
AcDbObjectId Tvx_GetXdataTextEntity(const resbuf* xdata, const TCHAR* key, CString& text);
// The object's hexadecimal handle, "0" for the null id.
CString Tvx_IdToHandleText(AcDbObjectId id);
// Removes one application's extended data from the object (the others stay), with the current
// document locked for the change. Nothing for the null id; nothing is reported.
void Tvx_RemoveXdata(AcDbObjectId id, const TCHAR* appName);

// Splits a numbering text (at most 79 characters) into prefix, number and suffix. With a "%", the
// number is the run of digits right after the last "%" ("No.%5" -> "No.", "5", ""); otherwise the
// run of digits that ends at the last digit ("A-12B" -> "A-", "12", "B"). Each out buffer holds at
// least as many characters as the text (and one for the terminator).
void Tvx_SplitNumberText(const TCHAR* text, TCHAR* prefix, TCHAR* number, TCHAR* suffix);

// TvxFile.arx's drawing-version code of a file; -1 when the module or export is missing.
int thunk_tvx_GetAcadFileVer(const TCHAR* path);
// TvxFile.arx's answer whether the drawing can be opened (report mode passed on); false when the
// module or export is missing.
bool thunk_tvx_IsExecutableFile(const TCHAR* path, int reportMode);

// Reads the host environment value "Background" (the drawing area's colour as a decimal RGB
// number) into out (4000 characters); the host's status.
int Tvx_GetBackgroundEnv(TCHAR* out);
