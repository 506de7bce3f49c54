#include "text_module.h"

void Tvx_CmdPrefix() {}
void Tvx_CmdSuffix() {}
