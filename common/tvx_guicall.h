// One call of a GUI LISP function for the modules that keep their own wrappers with their own
// failure texts.
#pragma once

#include "host.h"

// acedInvoke with the list (released here, as is the answer); 1 on RTNORM, else 0 after printing
// the failure text (null: nothing).
int Tvx_InvokeGui(resbuf* args, const TCHAR* failure);
