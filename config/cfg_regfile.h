// Settings files: groups of the registry settings written as REGEDIT4 text and read back into the
// same or another profile, mapping keys of older versions to the current one.
//
// Files are in the ANSI code page with CR LF line ends. Lines are read whole (no fixed line or
// value buffer), so long values come back as they were written.
#pragma once

#include <cstdio>

#include "host.h"
#include "mfc/collections.h"

class AcDbLayout;

struct TvxSettingsGroup {
  const TCHAR* display;  // part of the file name, shown by the dialogs
  const TCHAR* subKey;   // below the profile key
};
// The six groups in file and dialog order; the import records a group as 1 << index.
constexpr int kTvxSettingsGroups = 6;
extern const TvxSettingsGroup kTvxSettingsGroupTable[kTvxSettingsGroups];
// The index of the group whose plot devices need their own handling.
constexpr int kTvxPlotGroup = 4;
// The version the files are mapped to.
constexpr int kTvxRegCurrentVersion = 2019;

// "<folder of TvxGUI.ARX>CFG\"; false when the module is not found.
bool Tvx_GetCfgFolder(CString& folder);

// "\" doubled and a line feed written as "\n"; the unescape reverses it (anything else stays).
void Tvx_EscapeRegText(CString& text);
void Tvx_UnescapeRegText(CString& text);
// Hexadecimal digits read from the right; other characters count a place and add nothing.
int Tvx_ParseHexText(const TCHAR* text);

// The key block of the path below HKEY_CURRENT_USER and, recursively, of its sub-keys; 1 when a
// value was found anywhere in the subtree.
int Tvx_WriteRegKeyText(const TCHAR* keyPath, FILE* file);
// One value line of a key block, by the value's type (nothing for a type the files do not carry).
void Tvx_WriteRegValueLine(FILE* file, const TCHAR* name, DWORD type, const BYTE* data, DWORD size);
// A whole file: 0 when it cannot be created, else 1 when a value was written.
int Tvx_ExportRegTree(const TCHAR* keyPath, const TCHAR* filePath);

// The product version the file's first product header names; -1 without one.
int Tvx_GetRegFileVersion(const TCHAR* path);
// Reads the file into the registry, keys mapped to the current version and the target profile
// unless version and profile are the file's own; 1 when the file held a "REGEDIT" line.
int Tvx_LoadRegFile(const TCHAR* path, int currentVersion, int fileVersion, const TCHAR* target,
                    const TCHAR* source);
// A group's file (versions 2007 to 2019 only); 1 when it was read.
int Tvx_ImportRegGroup(const TCHAR* path, const TCHAR* group, const TCHAR* target, const TCHAR* source);

// ---- the plot group: configurations carried only for devices this machine has ----

// A paper entry: exactly ten fields split at ",", all but the last trimmed.
bool Tvx_SplitPaperEntry(const CString& value, CStringArray& fields);
// The entry with its paper name turned into the layout device's display name, "NOTFUND" when the
// device does not know it; any other text unchanged.
CString Tvx_ToLocaleMediaField(AcDbLayout* layout, const CString& value);
// The entry with its display name turned back into the canonical name at the same place.
CString Tvx_ToCanonicalMediaField(const CString& value, const CStringArray& canonical, const CStringArray& display);
bool Tvx_GetMediaNameLists(AcDbLayout* layout, CStringArray& canonical, CStringArray& display);
// 0 when the layout has (or now has) the device, else the failing status.
int Tvx_SetLayoutPlotDevice(AcDbLayout* layout, const TCHAR* device);
// Appends "<path>\<name>" for each direct sub-key; -1 with the list emptied on a failure.
int Tvx_GetSubKeyPaths(HKEY root, const TCHAR* path, CStringArray& paths);
int Tvx_WritePlotKeyText(const TCHAR* keyPath, FILE* file, CStringArray& missing);
bool Tvx_WritePlotConfigKey(const TCHAR* subKeyPath, FILE* file, AcDbLayout* layout, const CStringArray& devices,
                            CStringArray& missing);
int Tvx_ExportPlotTree(const TCHAR* keyPath, const TCHAR* filePath, CStringArray& missing);
bool Tvx_ConvertPlotConfigKey(const TCHAR* subKeyPath, AcDbLayout* layout);
// True only when the file was read and every configuration resolved; devices that are missing
// here are appended to `missing`.
bool Tvx_ImportPlotGroup(const TCHAR* path, const TCHAR* group, const TCHAR* target, const TCHAR* source,
                         CStringArray& missing);
