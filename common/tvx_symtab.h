// Symbol-table records by name and a record's name, entities added to model space, and the faint
// grey of drawing previews.
#pragma once

#include <vector>

#include "host.h"

// The layer / line type of that name in the drawing: eOk and its id, the lookup's error
// (eKeyNotFound when missing), or eNullObjectPointer without a drawing.
Acad::ErrorStatus Tvx_FindLayerId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db);
Acad::ErrorStatus Tvx_FindLinetypeId(AcDbObjectId& id, const TCHAR* name, AcDbDatabase* db);
// The non-empty names of the drawing's text / dimension styles in table order; empty without a
// drawing or when the table cannot be opened.
std::vector<CString> Tvx_TextStyleNames(AcDbDatabase* db);
std::vector<CString> Tvx_DimStyleNames(AcDbDatabase* db);
// A new copy of the record's name (the caller frees it with acutDelString); eOk, or the error of
// opening the record with name left null.
Acad::ErrorStatus Tvx_GetRecordName(ACHAR*& name, AcDbObjectId recordId);

// Appends the entity to the working drawing's model space and closes it; on failure (no drawing,
// model space not open for write, the append refused) deletes it. The new id, or null on failure.
AcDbObjectId Tvx_AddToModelSpace(AcDbEntity* entity);
// The preview grey: RGB 188,188,188 when the "Background" environment colour's lightness is at
// least 27 percent, else (and when the value is missing) RGB 51,51,51.
void Tvx_GetGhostColor(AcCmColor& colour);
// True when the open table holds a record of that name.
bool Tvx_SymbolTableHas(const AcDbSymbolTable* table, const TCHAR* name);
