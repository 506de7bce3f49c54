// TVX_INSERT: a drawing file inserted exploded at a picked point.
#include "symbols_module.h"

void Tvx_CmdInsert() {}
