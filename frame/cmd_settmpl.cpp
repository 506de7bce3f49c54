#include "frame_module.h"
void Tvx_SetTemplate() {}
