// Undo grouping through the host's own UNDO and U commands, sent with acedCommandS from inside the
// running command. Each function reads UNDOCTL once before it sends anything (bit 4: UNDO Auto on,
// bit 8: a group is open), so that a group that is not open is never closed and no group is opened
// while Auto is off. The quiet forms set CMDECHO to 0 for the call and restore it.
#pragma once

#include "host.h"

// Step boundary: "._UNDO" "E" when a group is open, then "._UNDO" "BE" when Auto is on.
void Tvx_UndoNextGroup();
int Tvx_UndoNextGroupQuiet();  // the restoring call's status
// With a group open: cancels the pending command, then "._UNDO" "E".
void Tvx_UndoEnd();
void Tvx_UndoEndQuiet();
// Closes an open group, then "U" (takes the last step back).
void Tvx_UndoBack();
void Tvx_UndoGroupEndAndBack();
// Switches UNDO Auto on when it is off (flag 0), else flag 1; gives the flag's address.
BYTE* Tvx_UndoAutoOn(BYTE* flag);
// Switches Auto off again when Tvx_UndoAutoOn switched it on (flag 0).
void Tvx_UndoAutoRestore(BYTE flag);
