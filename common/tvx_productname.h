// The product caption shared by the modules' message boxes.
#pragma once

#include "host.h"

// The full product name (thunk_getTvxProductName) followed directly by "2019".
CString Tvx_GetProductNameYear();
