// Commands whose own behaviour is not in this module yet: registered so that their names are
// taken, they do nothing when run.
#include "construct_module.h"

void Tvx_CmdLineLA() {}
void Tvx_CmdUdrw() {}
void Tvx_CmdOdrw() {}
