// Helpers around a command's drag: the drag-mode reactor of a command object, reading items and texts
// from the command line without a prompt, and resolving a pick nested in block references.
//
// CDrag::DragGen, CDrag::SaveHqGeom and CDrag::RestoreHqGeom live in cdrag.h.
#pragma once

#include "cdrag.h"
#include "host.h"

// Gives the object a drag-mode reactor pointing at it unless it has one: 1 when it has one afterwards,
// 0 when the reactor could not be created.
int Tvx_AttachDragModeReactor(CDrag& drag);
// Deletes the object's reactor (if any), then has the GUI reset its drag mode; that call's result.
int Tvx_DetachDragModeReactor(CDrag& drag);

// Text buffer of Tvx_ReadText: 132 characters and the terminator.
constexpr int kTvxReadTextSize = 133;
// An integer, then a text that ends at a space (at most 132 characters), both without a prompt. The
// text goes to `text` (empty when none was read); the integer is returned (0 when none was read).
int Tvx_ReadItemText(CString& text);
// The integer alone (0 when none was read).
int Tvx_ReadItem();
// The text alone; the result of acedGetString.
int Tvx_ReadText(TCHAR text[kTvxReadTextSize]);

// `path` lists the containers from the outermost block reference down to the picked object. Gives
// the object as `entity`, the matrix that maps its own coordinates through all its containers to
// world coordinates, and (for a path of two or more) the ids visited. False for an empty path or
// an id that does not open.
bool Tvx_GetPathEntityTransform(const AcDbObjectIdArray& path, AcGeMatrix3d& matrix, AcDbObjectId& entity,
                                AcDbObjectIdArray& outPath);
