// Reading the linked leader annotation records ("TVXLEADER" on a leader, "TVXLEADERCHILD" on each
// of its parts).
#pragma once

#include "host.h"

// True when the object is the only text of a chamfer note (type "CHMFER" without regard to case).
bool Leader_IsChamferSingleText(AcDbObjectId object);
