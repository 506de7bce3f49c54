// The selection exports' command objects and their pick-and-highlight routines.
#pragma once

#include "cdrag.h"

// Work-object form: highlights the acceptable object under the cursor (the first of the work
// object's pick-box list) in the record. 1 when an object lay under the cursor, accepted or not.
int TvxSelectAndHilight(CDrag* work, TvxSelectInfo* info, const AcGePoint3d& point,
                        const wchar_t* draftLineType, int draftColor);
// Keep form: the object to keep stays highlighted while the cursor passes over it.
int TvxSelectAndHilight(CDrag* work, const AcDbObjectId& keep, TvxSelectInfo* info, const AcGePoint3d& point,
                        const wchar_t* draftLineType, int draftColor);

// The GUI's base-point input mode; 0 when the GUI or its export is missing (after the message).
unsigned char thunk_bIsKitenMode();
// Toggles DynSelMode with the Ctrl key during the point-or-object picks; never swallows.
bool Tvx_EntselFilterWinMsg(MSG* msg);

// Highlights or unhighlights one object as a whole (on only while HIGHLIGHT is 1).
void Tvx_HighlightWhole(const AcDbObjectId& id, int flag);
