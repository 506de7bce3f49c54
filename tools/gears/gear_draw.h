// The involute gear's outline from the dialog's checked values: one tooth of flank, tip and root
// arcs and fillets, mirrored and repeated around the centre, grouped on request, with two centre
// lines; scaled to the current object scale, turned to the UCS and dragged to its place.
#pragma once

#include "gear_dialog.h"

// IVGDR: the dialog, then the drawing after OK.
void Tvx_CmdInvGearDraw();

void Gear_Draw(const CInvGearData& data);
