// The drawing's system dictionary: the ordinary dictionary "TVXSYSVAR" in the named-objects
// dictionary, whose xrecords keep the drawing-level values of the modules (the frame type last
// placed, the current object scale...).
#pragma once

#include "host.h"

#define TVX_SYSVAR_DICT L"TVXSYSVAR"

// The dictionary open for write, created when missing; null when the database gives none.
AcDbDictionary* Tvx_OpenSysVarDictForWrite(AcDbDatabase* db);
// The string of the first group-1 item of the record; false when the dictionary, the record or
// such an item is missing.
bool Tvx_ReadSysVarText(AcDbDatabase* db, const TCHAR* record, CString* text);
// Replaces the record's whole data by one group-1 item with the text, creating dictionary and
// record when missing; true when stored.
bool Tvx_WriteSysVarText(AcDbDatabase* db, const TCHAR* record, const TCHAR* text);
