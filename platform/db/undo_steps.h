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
// is open takes back only the step (and ends it). Ending the step leaves its changes in the group,
// and the ended step stays a group of its own while the enclosing group is open: U then takes back
// that last ended step alone, as the host's U takes back the last UNDO BEgin/End group.
TVX_PLATFORM_API void tvx_undo_begin_step(AcDbDatabase* db);
TVX_PLATFORM_API void tvx_undo_end_step(AcDbDatabase* db);
TVX_PLATFORM_API bool tvx_undo_take_back_step(AcDbDatabase* db);
TVX_PLATFORM_API bool tvx_undo_take_back_ended_step(AcDbDatabase* db);
TVX_PLATFORM_API int tvx_undo_step_count(AcDbDatabase* db);
