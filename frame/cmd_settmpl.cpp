// SETTMPL: registered with the module's table; saving the frame as a template waits for the host's
// file dialog (acedGetFileD) in the platform.
#include "frame_module.h"

void Tvx_SetTemplate() {}
