// Small functions of the GUI module shared by its command line, toolbars and reactors.
#pragma once

#include "host.h"

// The common integer setting "DynSelMode", default 1.
int Tvx_GetDynSelMode();
// The document, or the host's current document when none is given.
AcApDocument* Tvx_GetDocOrCurrent(AcApDocument* doc);
// TVX_ZmE (local name Tvx_ZoomE): the view of the drawing limits, whole and centred.
void Tvx_ZoomE();
