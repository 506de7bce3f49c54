// The host's file-navigation dialog, answered from the event stream.
#pragma once

#include "ed/resbuf.h"

// Flags: bit 0 (1) a save dialog, else an open dialog; the others are kept as given. A "file PATH"
// event answers it (the extension added when the name has none); anything else cancels. RTNORM
// with *result a list of one RTSTR the caller releases, RTCAN when cancelled.
TVX_PLATFORM_API int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext,
                                          const ACHAR* dlgname, int flags, resbuf** result);
