// Library drawings of the parts folders: the parts information a drawing carries in its own
// dictionary, the parts folder, folder and file searches, and inserting a drawing as a block.
#pragma once

#include "host.h"
#include "parts_info_def.h"

// The database of the drawing: an open document's (isOpenDoc set), else the file read into a new
// database the caller deletes; null when the file cannot be read.
AcDbDatabase* Tvx_OpenDrawingDatabase(const wchar_t* path, bool& isOpenDoc);
// Embeds the items' names and values in the drawing ("TVXPARTSINFO" / "TVX_PARTSINFXLIST"): a
// drawing read from its file is saved with a backup, an open document only changed in memory.
bool Tvx_WritePartsInfoToDwg(const wchar_t* path, const CPartsItemList& items, bool& isOpenDoc);
// Clears every item's value and fills it from the pairs embedded in the drawing.
bool Tvx_ReadPartsInfoFromDwg(const wchar_t* path, const CPartsItemList& items);

// "BLOCK\PARTS\" in the folder of the GUI module (else of this module), with the final backslash.
CString& Tvx_GetPartsFolder(CString& out);
// True when the pattern ("folder\*.dwg") matches a file whose extension is exactly the pattern's.
bool Tvx_PatternHasFiles(const wchar_t* pattern);
// The folder that directly holds the file ("Bolts" for C:\Lib\Bolts\M10.dwg; "" in a drive root).
CString& Tvx_GetLastFolderName(CString& out, const wchar_t* path);
// The shell's folder chooser, opened at the start folder; the chosen folder with a final
// backslash in the buffer (false when cancelled or too long for it).
bool Tvx_BrowseFolder(HWND owner, const wchar_t* start, wchar_t* buffer, int length);

// The drawing's model space as the block of its name (an existing block is used as it is unless
// redefined, and its references then insert the new definition).
bool Tvx_InsertPartsDrawingBlock(const wchar_t* file, bool redefine, AcDbObjectId existing, AcDbObjectId& block);
// Erases the objects of the list from position `before` on that the drawing can purge, pass after
// pass until none is left to purge.
void Tvx_PurgeAddedObjects(int before, const AcDbObjectIdArray& ids);
