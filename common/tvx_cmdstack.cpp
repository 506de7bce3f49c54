#include "tvx_cmdstack.h"

#include "ed/commands.h"
#include "ed/rxsys.h"

AcEdCommandStack* Tvx_CommandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
}
