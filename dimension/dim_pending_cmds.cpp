// Commands of the module whose bodies are not written yet: registered so that their names stay
// fixed, they do nothing when run.
#include "dim_commands.h"

void Cmd_ChDim() {}
