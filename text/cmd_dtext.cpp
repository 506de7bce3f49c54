#include "text_module.h"

void Tvx_CmdDText() {}
