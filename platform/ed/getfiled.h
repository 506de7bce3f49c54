// The host's file dialog acedGetFileD, answered from the event stream. Not in the umbrella header.
#pragma once

#include "ed/resbuf.h"

// The host's file dialog: answered by a `file PATH` event (the extension added when the name has
// none; with several paths the first), anything else (`cancel`, another event, no event) cancels.
// Either way the transcript gets "[UI] <title>: <path>" or "[UI] <title>: Cancel". RTNORM with
// result->restype RTSTR and resval.rstring a new string (acutDelString or free releases it); RTCAN
// with result->restype RTNONE when cancelled; RTERROR without a result buffer.
TVX_PLATFORM_API int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int flags,
                                  resbuf* result);
