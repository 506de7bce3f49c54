// Platform side of two host behaviours the host commands rely on: an object replaced under its id
// by one of another class (BREAK: circle -> arc, xline -> ray), and UNDO BEgin steps inside an
// open undo group.
#pragma once

#include "db/dbdatabase.h"

// Puts `to` (not in a database) in the place of `from` (open for write): it takes the id, handle,
// owner, extension dictionary and extended data and is open for write afterwards; `from` leaves the
// database and is the caller's to delete. Undo puts `from` back under the id.
TVX_PLATFORM_API Acad::ErrorStatus tvx_hand_over(AcDbObject* from, AcDbObject* to);

// An UNDO BEgin while a group is already open is a step of it: the open group stays what a later
// undo takes back whole, and the step records its own changes besides, so that U while the step
// is open takes back only the step (and ends it). Ending the step leaves its changes in the group.
TVX_PLATFORM_API void tvx_undo_begin_step(AcDbDatabase* db);
TVX_PLATFORM_API void tvx_undo_end_step(AcDbDatabase* db);
TVX_PLATFORM_API bool tvx_undo_take_back_step(AcDbDatabase* db);
TVX_PLATFORM_API int tvx_undo_step_count(AcDbDatabase* db);
// The marks UNDO Back can still go back to (UNDOMARKS).
TVX_PLATFORM_API int tvx_undo_mark_count(AcDbDatabase* db);

// An UNDO BEgin/End group inside a command's group (no explicit group open around it) is an own
// step: when the command ends, each own step, also an empty one, is a group of the journal; changes
// made outside the steps go with the step before them (before the first step: with the first).
// U inside the command takes back the open own step and ends it (result 2), else the last closed
// step with the changes since (result 1); 0 when the command's group holds no own step, so that U
// takes back the whole open group.
TVX_PLATFORM_API void tvx_undo_begin_own_step(AcDbDatabase* db);
TVX_PLATFORM_API bool tvx_undo_end_own_step(AcDbDatabase* db);
TVX_PLATFORM_API bool tvx_undo_own_step_open(AcDbDatabase* db);
TVX_PLATFORM_API int tvx_undo_take_back_in_command(AcDbDatabase* db, std::wstring* name);
// UNDO with a number inside such a command: an open own step that holds nothing yet is ended
// and not counted (*endedOpen set); each count takes back the last step (result 1; 2 when it was
// the open step, which is ended) with the changes since, and, when that changed something, the
// empty steps right before it as well: a dialog that ends a step and begins the next around each
// of its actions undoes one action per count. 0 as above.
TVX_PLATFORM_API int tvx_undo_take_back_changed_in_command(AcDbDatabase* db, std::wstring* name, bool* endedOpen);
