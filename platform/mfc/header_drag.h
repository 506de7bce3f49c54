// The header's drag notifications: a column dragged to another place starts with HDN_BEGINDRAG
// and ends with HDN_ENDDRAG, whose item carries the new position (HDI_ORDER, iOrder). The list
// takes the new order unless the parent answers TRUE to either.
#pragma once

#include "mfc/commctrl.h"

#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDI_ORDER 0x0080
