// Files on the support path, small block utilities and text helpers the parts dialogs share.
#pragma once

#include "host.h"
#include "tvx_tempblock.h"  // Tvx_ClearPickfirst

// Every file with the extension (".pld") in the support folders (the "ACAD" value), sorted by
// Tvx_ComparePathsByName; true.
bool Tvx_FindSupportFiles(const wchar_t* extension, CStringArray& out);
// By file name without extension, then folder, then drive; -1, 0 or 1.
int Tvx_ComparePathsByName(const CString& a, const CString& b);
int Tvx_FindStringNoCase(const CString& text, const CStringArray& items);
CString& Tvx_JoinComma(CString& out, const CStringArray& items);
// The given id, or the object the handle names when the id is null; null for an erased object.
AcDbObjectId& Tvx_ResolveId(AcDbObjectId& out, AcDbObjectId id, const wchar_t* handle);
bool Tvx_AddEmptyBlock(const wchar_t* name, AcDbObjectId& id);
// Appends the entity to the named block (made empty in the working drawing when missing), with a
// message on the command line when it cannot; the caller keeps an entity that was not appended.
bool Tvx_AppendToBlock(const wchar_t* name, AcDbEntity* entity, AcDbObjectId& id, AcDbDatabase* db);
// Erases the block when nothing refers to it; a block in use stays.
void Tvx_EraseBlockIfUnreferenced(AcDbObjectId block);
void Tvx_EraseBlockIfUnreferencedByName(const wchar_t* name, AcDbDatabase* db);

// The transaction manager of the current document.
AcDbTransactionManager* Tvx_CurTransactionManager();
// Copies the object-scale records (both or neither) of the source to the target in one transaction;
// false when only one of them is on the source or an object cannot be got.
bool Tvx_CopyObjectScaleXData(AcDbObjectId target, AcDbObjectId source);
