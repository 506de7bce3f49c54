// The host's command stack as a module reaches it at load and unload.
#pragma once

#include "host.h"

// The system registry's command stack entry; null when the entry is missing or is no command
// stack, in which case the module registers nothing.
AcEdCommandStack* Tvx_CommandStack();
